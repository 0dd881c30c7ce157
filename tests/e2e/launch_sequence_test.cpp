// The launch sequence through the real program: the marker file, the priority list, the
// developer domain and the two messages, each row one case directory. Every run must end
// with exit code 0, show exactly the one box its row names (or none), and start exactly
// the candidate its row names (or nothing).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/driver/launcher_case.h"

namespace {

enum class Expect { MarkerMissing, NoTarget, Started };

struct SequenceCase {
    std::string name;
    std::vector<DirectoryEntry> contents;
    std::vector<std::string> environment;  // USERDOMAIN is absent unless given here
    Expect expect;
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
        {"marker missing, no candidate", {}, {}, Expect::MarkerMissing},
        {"marker missing, every candidate there, developer domain", EveryCandidate(),
         {"USERDOMAIN=qrVan"}, Expect::MarkerMissing},
        {"a directory named like the marker", {Directory("ImpTrusk.hrb"), Probe("KXMain.exe")},
         {}, Expect::MarkerMissing},
        {"marker only", {Marker()}, {}, Expect::NoTarget},
        // The priority list.
        {"KXServer64.exe wins over every other candidate", With({Marker()}, EveryCandidate()),
         {"USERDOMAIN=qrVan"}, Expect::Started, "KXServer64.exe"},
        {"KXMain64.exe before KXClient64.exe and KXMain.exe",
         {Marker(), Probe("KXMain.exe"), Probe("KXClient64.exe"), Probe("KXMain64.exe")}, {},
         Expect::Started, "KXMain64.exe"},
        {"KXClient64.exe before KXMain.exe",
         {Marker(), Probe("KXMain.exe"), Probe("KXClient64.exe")}, {}, Expect::Started,
         "KXClient64.exe"},
        {"KXMain.exe alone", {Marker(), Probe("KXMain.exe")}, {}, Expect::Started, "KXMain.exe"},
        {"a directory named like the first candidate is passed over",
         {Marker(), Directory("KXServer64.exe"), Probe("KXMain.exe")}, {}, Expect::Started,
         "KXMain.exe"},
        // The developer domain, with only a developer candidate present.
        {"developer candidate, USERDOMAIN absent (similar names present)",
         {Marker(), Probe("KXMainD.exe")}, {"USERDOMAINX=qrVan", "X_USERDOMAIN=qrVan"},
         Expect::NoTarget},
        {"developer candidate, USERDOMAIN empty", {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN="}, Expect::NoTarget},
        {"developer candidate, USERDOMAIN is the marker", {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN=qrVan"}, Expect::Started, "KXMainD.exe"},
        {"developer candidate, marker at the start of USERDOMAIN", {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN=qrVanLab"}, Expect::Started, "KXMainD.exe"},
        {"developer candidate, marker in the middle of USERDOMAIN",
         {Marker(), Probe("KXMainD.exe")}, {"USERDOMAIN=Lab-qrVan-Nord"}, Expect::Started,
         "KXMainD.exe"},
        {"developer candidate, marker at the end of USERDOMAIN", {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN=LabqrVan"}, Expect::Started, "KXMainD.exe"},
        {"developer candidate, marker in upper case", {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN=QRVAN"}, Expect::NoTarget},
        {"developer candidate, marker in lower case", {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN=qrvan"}, Expect::NoTarget},
        {"developer candidate, variable name in lower case", {Marker(), Probe("KXMainD.exe")},
         {"userdomain=qrVan"}, Expect::Started, "KXMainD.exe"},
        {"developer candidate, the first USERDOMAIN entry decides",
         {Marker(), Probe("KXMainD.exe")}, {"UserDomain=Lab", "USERDOMAIN=qrVan"},
         Expect::NoTarget},
        {"developer candidate, marker ends at the value's 255th byte",
         {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN=" + longValue.substr(0, 250) + "qrVan" + longValue.substr(0, 45)},
         Expect::Started, "KXMainD.exe"},
        {"developer candidate, marker only partly within the value's first 255 bytes",
         {Marker(), Probe("KXMainD.exe")},
         {"USERDOMAIN=" + longValue.substr(0, 251) + "qrVan" + longValue.substr(0, 44)},
         Expect::NoTarget},
        // The developer candidates among themselves and against the regular ones.
        {"KXClientD64.exe first of the developer candidates",
         {Marker(), Probe("KXMainD.exe"), Probe("KXMainD64.exe"), Probe("KXClientD64.exe")},
         {"USERDOMAIN=qrVan"}, Expect::Started, "KXClientD64.exe"},
        {"KXMainD64.exe before KXMainD.exe",
         {Marker(), Probe("KXMainD.exe"), Probe("KXMainD64.exe")}, {"USERDOMAIN=qrVan"},
         Expect::Started, "KXMainD64.exe"},
        {"a regular candidate wins in the developer domain",
         {Marker(), Probe("KXClientD64.exe"), Probe("KXMain.exe")}, {"USERDOMAIN=qrVan"},
         Expect::Started, "KXMain.exe"},
        {"developer domain, a directory named like a developer candidate is passed over",
         {Marker(), Directory("KXClientD64.exe"), Probe("KXMainD.exe")}, {"USERDOMAIN=qrVan"},
         Expect::Started, "KXMainD.exe"},
        {"developer domain, no developer candidate", {Marker()}, {"USERDOMAIN=qrVan"},
         Expect::NoTarget},
    };
}

RunOutcome ExpectedOutcome(const SequenceCase& row, const std::string& directory) {
    switch (row.expect) {
    case Expect::MarkerMissing:
        return MarkerMissingOutcome(directory);
    case Expect::NoTarget:
        return NoTargetOutcome();
    case Expect::Started:
        break;
    }
    return StartedOutcome(directory, row.started, kArgumentHead + kNoParameters);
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
        EXPECT_EQ(outcomes[i], ExpectedOutcome(rows[i], batch.places[i]->path));
    }
}

}  // namespace
