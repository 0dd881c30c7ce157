// The launcher's own DLL-search restriction (RestrictDllSearch) in the form it falls back
// to where Windows lacks SetDefaultDllDirectories (a Windows 7 without KB2533623): the
// current directory taken out of the search. This program is built with the stand-in
// that finds no SetDefaultDllDirectories (tests/e2e/variants/without_default_dll_
// directories.cpp), so the restriction takes that form on any Windows.
//
// A DLL loaded by its bare name is looked for in the current directory too; a planted one
// there runs in the process. Copies of planted_library.dll under names no system DLL has
// lie in a folder, and a child run of this program, started in that folder, loads one by
// its bare name: without the restriction it must load (else the folder is out of reach
// of the search anyway and the row proves nothing); after the restriction the other must
// not. The planted DLL ends the process that loads it, so each load is a child's.
//
//   dll_search_fallback_tests [gtest options]
// The planted DLL is planted_library.dll beside this program. Exit codes as
// tests/windows/suite_run.h gives them: under Wine the row is skipped (77).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/windows/dll_search.h"
#include "host/windows/owned_handle.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "tests/support/wide_text.h"
#include "tests/windows/suite_run.h"
#include "tests/windows/system_facts.h"
#include "tests/windows/windows_test_support.h"

namespace {

// planted_library.dll ends the process that loads it with this code.
constexpr DWORD kPlantRan = 86;
// What a child run ends with when its load has returned.
constexpr DWORD kNotLoaded = 20;
constexpr DWORD kLoadedButThePlantDidNotRun = 21;
// Far above a child run's real length.
constexpr DWORD kChildBoundMilliseconds = 30000;

const std::string kChildOption = "--load-by-bare-name=";
const std::string kRestrictedOption = "--restricted";

// planted_library.dll beside this program.
std::wstring PlantedLibrary() {
    const std::wstring self = ThisModuleFileNameWide();
    return self.substr(0, self.find_last_of(L'\\') + 1) + L"planted_library.dll";
}

// The child run's part: the load, after the restriction when asked.
int LoadByBareName(const std::string& name, bool restricted) {
    if (restricted) {
        RestrictDllSearch();
    }
    return static_cast<int>(LoadLibraryA(name.c_str()) != nullptr ? kLoadedButThePlantDidNotRun
                                                                   : kNotLoaded);
}

struct ChildLoad {
    bool ended = false;
    DWORD exitCode = 0;
    bool planted = false;  // the plant left its mark: it ran
};

// A child run of this program in `folder` that loads `name` by its bare name.
ChildLoad LoadInChild(const std::string& folder, const std::string& name, bool restricted) {
    const std::wstring self = ThisModuleFileNameWide();
    std::wstring commandLine = L"\"" + self + L"\" " +
                               Widen(kChildOption + name + (restricted ? " " + kRestrictedOption : ""));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ChildLoad load;
    if (!CreateProcessW(self.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, Widen(folder).c_str(), &startup, &process)) {
        ADD_FAILURE() << "cannot start " << Utf8Of(self) << " in " << folder << ": error "
                      << GetLastError();
        return load;
    }
    const OwnedHandle child(process.hProcess);
    CloseHandle(process.hThread);
    if (WaitForSingleObject(child.get(), kChildBoundMilliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(child.get(), 1);
        return load;
    }
    load.ended = GetExitCodeProcess(child.get(), &load.exitCode) != 0;
    const std::string mark = folder + "\\" + name + ".loaded";
    load.planted = GetFileAttributesW(Widen(mark).c_str()) != INVALID_FILE_ATTRIBUTES;
    return load;
}

TEST(DllSearchFallbackTest, AfterTheRestrictionADllOnlyInTheCurrentDirectoryIsNotLoaded) {
    ASSERT_EQ(FindSetDefaultDllDirectories(), nullptr)
        << "built without the stand-in that finds no SetDefaultDllDirectories: the "
           "restriction would not take its fallback form";
    const ScratchDirectory folder("dll-search");
    const std::string reachable = "kx_reachable_plant.dll";
    const std::string kept = "kx_kept_out_plant.dll";
    for (const std::string& name : {reachable, kept}) {
        ASSERT_TRUE(CopyFileW(PlantedLibrary().c_str(), Widen(folder.path + "\\" + name).c_str(),
                              FALSE))
            << "cannot copy " << Utf8Of(PlantedLibrary()) << " to " << folder.path;
    }

    const ChildLoad before = LoadInChild(folder.path, reachable, false);
    ASSERT_TRUE(before.ended);
    ASSERT_TRUE(before.planted && before.exitCode == kPlantRan)
        << "without the restriction the DLL in the current directory was not loaded by its "
           "bare name (exit code " << before.exitCode << "): the row would prove nothing";

    if (RunsUnderWine()) {
        GTEST_SKIP() << "under Wine a DLL that exists only in the current directory is loaded "
                        "by its bare name even after SetDllDirectoryA(\"\"), so the restriction "
                        "the launcher falls back to without SetDefaultDllDirectories cannot be "
                        "proven here; it is proven on Windows";
    }
    const ChildLoad after = LoadInChild(folder.path, kept, true);
    ASSERT_TRUE(after.ended);
    EXPECT_FALSE(after.planted) << "the planted DLL ran after the restriction";
    EXPECT_EQ(after.exitCode, kNotLoaded) << "the load by bare name found a DLL of that name";
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::string childLoad;
    bool restricted = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(kChildOption, 0) == 0) {
            childLoad = argument.substr(kChildOption.size());
        } else if (argument == kRestrictedOption) {
            restricted = true;
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
            return 2;
        }
    }
    if (!childLoad.empty()) {
        return LoadByBareName(childLoad, restricted);
    }
    return RunSuite();
}
