#pragma once
// Every file name, text and style the launcher uses. Nothing configures them.

#include <array>
#include <string_view>

inline constexpr std::string_view kMarkerFileName = "ImpTrusk.hrb";

inline constexpr std::array<std::string_view, 4> kRegularCandidates = {
    "KXServer64.exe", "KXMain64.exe", "KXClient64.exe", "KXMain.exe"};

// Accepted only when no regular candidate exists and the domain holds the marker below.
inline constexpr std::array<std::string_view, 3> kDeveloperCandidates = {
    "KXClientD64.exe", "KXMainD64.exe", "KXMainD.exe"};

inline constexpr std::string_view kDeveloperDomainVariable = "USERDOMAIN";
inline constexpr std::string_view kDeveloperDomainMarker = "qrVan";

inline constexpr std::string_view kArgumentPrefix = "//NOFULLSCREEN /V2 ";
inline constexpr std::string_view kCommandTemplate =
    "-ni /EXEC:LoadDllFkt(AFZImpTruskAFZ~AFZUpdateTruskWebAFZ) %1 %2 %3 %4 %5 %6";
inline constexpr int kPlaceholderCount = 6;

inline constexpr std::string_view kErrorCaption = "Fehler !";
inline constexpr unsigned kErrorStyle = 0x10;  // MB_ICONERROR with one OK button
inline constexpr std::string_view kMarkerMissingSuffix = " nicht gefunden !";
inline constexpr std::string_view kNoTargetMessage = "Kann die KXMain.EXE nicht finden !";
