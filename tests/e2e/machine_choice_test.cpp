// Which program a folder that holds both builds starts: the first candidate that this
// Windows can run. On 64-bit Windows (Wine's usual prefix) that is the first candidate
// that exists, whatever its machine. On 32-bit Windows (a 32-bit-only prefix: the suite
// ThirtyTwoBitWindowsTest runs there, apart from the others) a 64-bit candidate is passed
// over as if it were absent, and the names decide nothing. A candidate whose PE header is
// damaged or cut off is chosen as before, and its start fails silently.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launcher_case.h"
#include "tests/windows/system_facts.h"

namespace {

struct MachineCase {
    std::string name;
    std::vector<DirectoryEntry> contents;  // besides the marker
    Ending expect;
    std::string candidate = "";  // the one started, or whose start fails
    std::vector<std::string> environment = {};
};

WORD NativeArchitecture() {
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    return info.wProcessorArchitecture;
}

// A damaged or cut-off header in front of a 32-bit program, which runs on either Windows:
// the damaged one is chosen all the same, and its start fails.
std::vector<MachineCase> WithDamagedHeaders(std::vector<MachineCase> rows) {
    for (const auto& [what, image] : {std::pair{"damaged", DamagedImage("KXMain64.exe")},
                                      std::pair{"cut off", TruncatedImage("KXMain64.exe")}}) {
        rows.push_back({std::string("a PE header ") + what + " is chosen, and its start fails",
                        {image, ProbeI386("KXMain.exe")}, Ending::StartFails, "KXMain64.exe"});
    }
    return rows;
}

void RunTable(const std::vector<MachineCase>& rows) {
    CaseBatch batch;
    for (const MachineCase& row : rows) {
        std::vector<DirectoryEntry> contents = {Marker()};
        contents.insert(contents.end(), row.contents.begin(), row.contents.end());
        batch.Add(contents).environment = row.environment;
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        EXPECT_EQ(outcomes[i], EndingOutcome(rows[i].expect, batch.places[i]->path,
                                             rows[i].candidate, kNoParameters));
    }
}

TEST(ThirtyTwoBitWindowsTest, A64BitCandidateIsPassedOver) {
    if (const std::string why = WhyNot32BitX86Windows(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    RunTable(WithDamagedHeaders({
        {"both builds: the 32-bit one starts",
         {ProbeAmd64("KXMain64.exe"), ProbeI386("KXMain.exe")}, Ending::Started, "KXMain.exe"},
        {"only the 64-bit build: the second message", {ProbeAmd64("KXMain64.exe")},
         Ending::NoTarget},
        {"every candidate 64-bit, the developer domain included",
         {ProbeAmd64("KXServer64.exe"), ProbeAmd64("KXMain.exe"), ProbeAmd64("KXMainD.exe")},
         Ending::NoTarget, "", {"USERDOMAIN=qrVan"}},
        {"names do not decide: a 32-bit KXServer64.exe starts",
         {ProbeI386("KXServer64.exe"), ProbeI386("KXMain.exe")}, Ending::Started,
         "KXServer64.exe"},
        {"every regular candidate 64-bit: a 32-bit developer candidate starts in the domain",
         {ProbeAmd64("KXServer64.exe"), ProbeAmd64("KXMain.exe"), ProbeAmd64("KXClientD64.exe"),
          ProbeI386("KXMainD.exe")},
         Ending::Started, "KXMainD.exe", {"USERDOMAIN=qrVan"}},
    }));
}

TEST(SixtyFourBitWindowsTest, EveryCandidateThatExistsRuns) {
    if (NativeArchitecture() != PROCESSOR_ARCHITECTURE_AMD64) {
        GTEST_SKIP() << "needs an x64 Windows, which runs both builds; this one is not";
    }
    RunTable(WithDamagedHeaders({
        {"both builds: the 64-bit one starts",
         {ProbeAmd64("KXMain64.exe"), ProbeI386("KXMain.exe")}, Ending::Started,
         "KXMain64.exe"},
        {"a 32-bit KXServer64.exe starts", {ProbeI386("KXServer64.exe"), ProbeAmd64("KXMain.exe")},
         Ending::Started, "KXServer64.exe"},
    }));
}

}  // namespace
