#pragma once
// What the launcher gives, written out as the tests expect to see it. Spelled out here
// rather than taken from the launcher's own texts (launcher/launcher_texts.h), so that a
// change to those fails the tests instead of moving them along.

#include <string>

// The argument string up to its first placeholder: the prefix and the template's head.
inline const std::string kArgumentHead =
    "//NOFULLSCREEN /V2 -ni /EXEC:LoadDllFkt(AFZImpTruskAFZ~AFZUpdateTruskWebAFZ)";

// The second message: no program to start.
inline const std::string kNoTarget = "Kann die KXMain.EXE nicht finden !";
