// The launch sequence through the real program: the marker file, the priority list, the
// developer domain and the two messages, each row one case directory. Every run must end
// with exit code 0, show exactly the one box its row names (or none), and start exactly
// the candidate its row names (or nothing).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/driver/launcher_case.h"

namespace {

struct SequenceCase {
    std::string name;
    std::vector<DirectoryEntry> contents;
    std::vector<std::string> environment;  // USERDOMAIN is absent unless given here
    Ending expect;
    std::string started = "";  // the candidate expected to start
};

std::vector<DirectoryEntry> EveryCandidate() {
    return {Probe("KXServer64.exe"), Probe("KXMain64.exe"),  Probe("KXClient64.exe"),
            Probe("KXMain.exe"),     Probe("KXClientD64.exe"), Probe("KXMainD64.exe"),
            Probe("KXMainD.exe")};
}

std::vector<DirectoryEntry> With(std::vector<DirectoryEntry> entries,
                                 const std::vector<DirectoryEntry>& more) {
    entries.insert(entries.end(), more.begin(), more.end());
    return entries;
}

std::vector<SequenceCase> SequenceCases() {
    const std::string longValue(300, 'x');
    return {
        // The marker file.
        {"marker missing, no candidate", {}, {}, Ending::MarkerMissing},
        {"marker missing, every candidate there, developer domain", EveryCandidate(),
         {"USERDOMAIN=qrVan"}, Ending::MarkerMissing},
        {"a directory named like the marker", {Directory("ImpTrusk.hrb"), Probe("KXMain.exe")},
         {}, Ending::MarkerMissing},
        {"marker only", {Marker()}, {}, Ending::NoTarget},
        // The priority list.
        {"KXServer64.exe wins over every other candidate", With({Marker()}, EveryCandidate()),
         {"USERDOMAIN=qrVan"}, Ending::Started, "KXServer64.exe"},
        {"KXMain64.exe before KXClient64.exe and KXMain.exe",
         {Marker(), Probe("KXMain.exe"), Probe("KXClient64.exe"), Probe("KXMain64.exe")}, {},
         Ending::Started, "KXMain64.exe"},
        {"KXClient64.exe before KXMain.exe",
         {Marker(), Probe("KXMain.exe"), Probe("KXClient64.exe")}, {}, Ending::Started,
         "KXClient64.exe"},
        {"KXMain.exe alone", {Marker(), Probe("KXMain.exe")}, {}, Ending::Started, "KXMain.exe"},
        {"a directory named like the first candidate is passed over",
         {Marker(), Directory("KXServer64.exe"), Probe("KXMain.exe")}, {}, Ending::Started,
         "KXMain.exe"},
        // The developer domain, with only a developer candidate present.
        {"developer candidate, USERDOMAIN absent (similar names present)",
         {Marker(), Probe("KXMainD.exe")}, {"USERDOMAINX=qrVan", "X_USERDOMAIN=qrVan"},
         Ending::NoTarget},
        {"developer candidate, USERDOMAIN empty", {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN="}, Ending::NoTarget},
        {"developer candidate, USERDOMAIN is the marker", {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN=qrVan"}, Ending::Started, "KXMainD.exe"},
        {"developer candidate, marker at the start of USERDOMAIN", {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN=qrVanLab"}, Ending::Started, "KXMainD.exe"},
        {"developer candidate, marker in the middle of USERDOMAIN",
         {Marker(), Probe("KXMainD.exe")}, {"USERDOMAIN=Lab-qrVan-Nord"}, Ending::Started,
         "KXMainD.exe"},
        {"developer candidate, marker at the end of USERDOMAIN", {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN=LabqrVan"}, Ending::Started, "KXMainD.exe"},
        {"developer candidate, marker in upper case", {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN=QRVAN"}, Ending::NoTarget},
        {"developer candidate, marker in lower case", {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN=qrvan"}, Ending::NoTarget},
        {"developer candidate, variable name in lower case", {Marker(), Probe("KXMainD.exe")},
         {"userdomain=qrVan"}, Ending::Started, "KXMainD.exe"},
        {"developer candidate, the first USERDOMAIN entry decides",
         {Marker(), Probe("KXMainD.exe")}, {"UserDomain=Lab", "USERDOMAIN=qrVan"},
         Ending::NoTarget},
        {"developer candidate, marker ends at the value's 255th byte",
         {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN=" + longValue.substr(0, 250) + "qrVan" + longValue.substr(0, 45)},
         Ending::Started, "KXMainD.exe"},
        {"developer candidate, marker only partly within the value's first 255 bytes",
         {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN=" + longValue.substr(0, 251) + "qrVan" + longValue.substr(0, 44)},
         Ending::NoTarget},
        // The developer candidates among themselves and against the regular ones.
        {"KXClientD64.exe first of the developer candidates",
         {Marker(), Probe("KXMainD.exe"), Probe("KXMainD64.exe"), Probe("KXClientD64.exe")},
         {"USERDOMAIN=qrVan"}, Ending::Started, "KXClientD64.exe"},
        {"KXMainD64.exe before KXMainD.exe",
         {Marker(), Probe("KXMainD.exe"), Probe("KXMainD64.exe")}, {"USERDOMAIN=qrVan"},
         Ending::Started, "KXMainD64.exe"},
        {"a regular candidate wins in the developer domain",
         {Marker(), Probe("KXClientD64.exe"), Probe("KXMain.exe")}, {"USERDOMAIN=qrVan"},
         Ending::Started, "KXMain.exe"},
        {"developer domain, a directory named like a developer candidate is passed over",
         {Marker(), Directory("KXClientD64.exe"), Probe("KXMainD.exe")}, {"USERDOMAIN=qrVan"},
         Ending::Started, "KXMainD.exe"},
        {"developer domain, no developer candidate", {Marker()}, {"USERDOMAIN=qrVan"},
         Ending::NoTarget},
    };
}

TEST(LaunchSequenceTest, EveryRowEndsInItsOneOutcome) {
    const std::vector<SequenceCase> rows = SequenceCases();
    CaseBatch batch;
    for (const SequenceCase& row : rows) {
        batch.Add(row.contents).environment = row.environment;
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        EXPECT_EQ(outcomes[i], EndingOutcome(rows[i].expect, batch.places[i]->path,
                                             rows[i].started, kNoParameters));
    }
}

}  // namespace
