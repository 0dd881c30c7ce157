#include "tests/e2e/driver/launch.h"

#include <algorithm>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>

#include "host/windows/owned_handle.h"
#include "host/windows/windows_api.h"
// After <windows.h>, which it needs.
#include <psapi.h>

#include "tests/e2e/driver/debug_strings.h"
#include "tests/e2e/driver/message_boxes.h"
#include "tests/support/wide_text.h"

namespace {

// Far above any run's real length (the longest case sleeps 1.5 s).
constexpr DWORD kRunBoundMilliseconds = 30000;
constexpr DWORD kPollMilliseconds = 10;
// Far above any run's real need (the launcher takes under 10 MiB), far below the machine's.
constexpr std::size_t kRunBoundWorkingSet = std::size_t{512} << 20;

std::string EnvironmentBlockOf(const std::vector<std::string>& entries) {
    std::string block;
    for (const std::string& entry : entries) {
        block.append(entry).append(1, '\0');
    }
    if (entries.empty()) {
        block.append(1, '\0');
    }
    return block.append(1, '\0');
}

// The entries of an environment block, each without its zero.
template <typename Char>
std::vector<std::basic_string<Char>> EntriesOf(const Char* block) {
    std::vector<std::basic_string<Char>> entries;
    for (const Char* entry = block; *entry != Char{};
         entry += std::char_traits<Char>::length(entry) + 1) {
        entries.emplace_back(entry);
    }
    return entries;
}

bool IsLeftOut(const std::string& entry) {
    std::string name = entry.substr(0, entry.find('=', 1));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; });
    return name == "USERDOMAIN" || name.rfind("PROBE_", 0) == 0;
}

void ReadImageRange(HANDLE process, LaunchRecord& record) {
    HMODULE image = nullptr;
    DWORD needed = 0;
    MODULEINFO info{};
    if (EnumProcessModules(process, &image, sizeof(image), &needed) &&
        GetModuleInformation(process, image, &info, sizeof(info))) {
        record.imageStart = reinterpret_cast<std::uintptr_t>(info.lpBaseOfDll);
        record.imageEnd = record.imageStart + info.SizeOfImage;
    }
}

std::size_t WorkingSetPeak(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return GetProcessMemoryInfo(process, &counters, sizeof(counters)) ? counters.PeakWorkingSetSize
                                                                      : 0;
}

double SecondsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// Every box appears at the same place on the screen and is read from its pixels, so one
// run at a time may have a box showing: a run holds this from its start until its box
// has been answered and has gone from the screen (or it has ended), and again whenever
// another box of it appears. Runs may go on in parallel outside it; a process under
// Wine takes seconds to end once it has shown a window. One turn for every test program
// on the screen, not only this one: ctest runs the suites side by side, and a box of one
// suite over another's spoils the other's reading of its icon. A mutex named in the
// session, so the Wine server (or Windows) hands the turn on as each holder lets go; one
// that ended while holding it leaves it abandoned, which the next one takes.
class ScreenTurn {
public:
    void lock() { WaitForSingleObject(Mutex(), INFINITE); }
    void unlock() { ReleaseMutex(Mutex()); }

private:
    static HANDLE Mutex() {
        static const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\launcher-e2e-screen");
        return mutex;
    }
};

ScreenTurn& ScreenLock() {
    static ScreenTurn turn;
    return turn;
}

std::vector<HWND> NewBoxes(DWORD processId, const std::vector<HWND>& answered) {
    std::vector<HWND> boxes = MessageBoxesOf(processId);
    std::erase_if(boxes, [&](HWND box) {
        return std::find(answered.begin(), answered.end(), box) != answered.end();
    });
    return boxes;
}

void AnswerBoxes(HANDLE process, const std::vector<HWND>& boxes, std::vector<HWND>& answered,
                 const LaunchRequest& request, LaunchRecord& record) {
    for (HWND box : boxes) {
        if (answered.empty()) {
            ReadImageRange(process, record);
        }
        record.boxes.push_back(ReadMessageBox(box, request.unicode));
        RECT place;
        if (request.beforeOk && GetWindowRect(box, &place)) {
            request.beforeOk(ScreenPlace{place.left, place.top, place.right - place.left,
                                         place.bottom - place.top});
        }
        answered.push_back(box);
        PressOk(box);
    }
}

bool AnyShowing(const std::vector<HWND>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(), [](HWND box) { return IsWindowVisible(box); });
}

template <typename StartupInfo, typename Text>
StartupInfo StartupInfoOf(const StartupRequest& request, Text& title) {
    StartupInfo startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = request.flags;
    startup.wShowWindow = request.showWindow;
    startup.lpTitle = title.empty() ? nullptr : title.data();
    startup.hStdInput = reinterpret_cast<HANDLE>(request.input);
    startup.hStdOutput = reinterpret_cast<HANDLE>(request.output);
    startup.dwX = request.x;
    startup.dwY = request.y;
    startup.dwXSize = request.width;
    startup.dwYSize = request.height;
    return startup;
}

// Creates the process of the program under test. Wine fails a creation when the new
// process ends before its start-up is complete, and starting launcher.exe has been seen
// failing once in a long run with nothing wrong in it; so a failed creation is tried
// once more, and the first failure's error goes to stderr. A program that cannot start
// fails both times. This is the driver's own start only: whatever the program then
// does, its own starts included, is never repeated.
bool CreateOnce(const LaunchRequest& request, const std::string& environment,
                PROCESS_INFORMATION& created) {
    const DWORD creation = CREATE_SUSPENDED |
                           (request.readDebugStrings ? DEBUG_ONLY_THIS_PROCESS : 0) |
                           request.priorityClass;
    const BOOL inherits = request.handsInheritableHandle ? TRUE : FALSE;
    if (request.unicode) {
        // CreateProcessW may write into the command line too.
        std::wstring commandLine = Widen(request.commandLine);
        std::wstring block = Widen(environment);
        std::wstring title = Widen(request.startup.title);
        STARTUPINFOW startup = StartupInfoOf<STARTUPINFOW>(request.startup, title);
        return CreateProcessW(Widen(request.program).c_str(), commandLine.data(), nullptr,
                              nullptr, inherits, CREATE_UNICODE_ENVIRONMENT | creation, block.data(),
                              Widen(request.directory).c_str(), &startup, &created);
    }
    // CreateProcessA may write into the command line: a fresh copy each time.
    std::string commandLine = request.commandLine;
    std::string block = environment;
    std::string title = request.startup.title;
    STARTUPINFOA startup = StartupInfoOf<STARTUPINFOA>(request.startup, title);
    return CreateProcessA(request.program.c_str(), commandLine.data(), nullptr, nullptr, inherits,
                          creation, block.data(), request.directory.c_str(), &startup, &created);
}

// Created suspended and put into `job` before it runs, so that every program it starts
// is in the job too (a Windows 7 whose driver already runs in a job refuses that: then
// the job stays empty).
bool CreateProgramProcess(const LaunchRequest& request, HANDLE job, PROCESS_INFORMATION& created,
                          unsigned long& error) {
    const std::string environment = EnvironmentBlockOf(request.environment);
    for (int attempt = 1;; ++attempt) {
        if (CreateOnce(request, environment, created)) {
            AssignProcessToJobObject(job, created.hProcess);
            ResumeThread(created.hThread);
            return true;
        }
        error = GetLastError();
        if (attempt == 2) {
            return false;
        }
        std::fprintf(stderr,
                     "e2e driver: CreateProcessA failed for %s (error %lu); trying once more\n",
                     request.program.c_str(), error);
    }
}

// An event any process started inheriting handles inherits; none unless `wanted`.
HANDLE InheritableEvent(bool wanted) {
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    return wanted ? CreateEventA(&inheritable, TRUE, FALSE, nullptr) : nullptr;
}

// The request as started: with the handed handle's value in its environment.
LaunchRequest WithHandedHandle(const LaunchRequest& request, HANDLE handed) {
    LaunchRequest started = request;
    if (handed != nullptr) {
        started.environment.push_back(
            "PROBE_HANDLE=" + std::to_string(reinterpret_cast<std::uintptr_t>(handed)));
    }
    return started;
}

// The program's creation and, when its debug strings are wanted, its debugger: then a
// thread of its own creates the process and takes its debug events until it has ended.
// A thread of its own, since a program stops at each debug event until its debugger lets
// it go on, and reading a box waits for the program's answer: on one thread the two
// could wait for each other forever.
class ProgramStart {
public:
    ProgramStart(const LaunchRequest& request, HANDLE job, PROCESS_INFORMATION& created,
                 LaunchRecord& record) {
        if (!request.readDebugStrings) {
            created_ = CreateProgramProcess(request, job, created, record.startError);
            return;
        }
        std::future<bool> made = creation_.get_future();
        debugger_ = std::thread([this, &request, job, &created, &record] {
            const bool ok = CreateProgramProcess(request, job, created, record.startError);
            creation_.set_value(ok);
            if (ok) {
                record.debugStrings = DebugStringsUntilEnd(created.hProcess);
            }
        });
        created_ = made.get();
    }
    ~ProgramStart() { Finish(); }
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    bool created() const { return created_; }

    // Once the program has ended: its debugger has taken the last event.
    void Finish() {
        if (debugger_.joinable()) {
            debugger_.join();
        }
    }

private:
    bool created_ = false;
    // A member, so it outlives the debugger's use of it: the thread is joined first.
    std::promise<bool> creation_;
    std::thread debugger_;
};

bool JobEmpty(HANDLE job) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    return !QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                      sizeof(accounting), nullptr) ||
           accounting.ActiveProcesses == 0;
}

// A program stopped at the bound may have started others, the probe among them, which
// would go on writing its record after the case was read: they are stopped too, and the
// case is read only once every one of them has ended (or, should Windows not end them, the
// driver says so).
void StopEveryProgramOf(HANDLE job) {
    TerminateJobObject(job, 1);
    for (DWORD waited = 0; !JobEmpty(job); waited += kPollMilliseconds) {
        if (waited > kRunBoundMilliseconds) {
            std::fprintf(stderr, "e2e driver: programs of a stopped run are still running\n");
            return;
        }
        Sleep(kPollMilliseconds);
    }
}

}  // namespace

LaunchRecord Launch(const LaunchRequest& request) {
    LaunchRecord record;
    std::unique_lock screen(ScreenLock());
    PROCESS_INFORMATION created{};
    // Made before the start and held until the run is over: the program may hand it on.
    const OwnedHandle handed(InheritableEvent(request.handsInheritableHandle));
    const LaunchRequest started = WithHandedHandle(request, handed.get());
    const OwnedHandle job(CreateJobObjectW(nullptr, nullptr));
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    ProgramStart program(started, job.get(), created, record);
    if (!program.created()) {
        return record;
    }
    record.started = true;
    const OwnedHandle thread(created.hThread);
    const OwnedHandle process(created.hProcess);
    std::vector<HWND> answered;
    for (;;) {
        if (WaitForSingleObject(process.get(), kPollMilliseconds) == WAIT_OBJECT_0) {
            record.ended = true;
            break;
        }
        const bool tooLarge = WorkingSetPeak(process.get()) > kRunBoundWorkingSet;
        if (tooLarge) {
            std::fprintf(stderr, "e2e driver: %s stopped, its working set past %zu MiB\n",
                         request.program.c_str(), kRunBoundWorkingSet >> 20);
        }
        if (tooLarge || SecondsSince(start) * 1000 > kRunBoundMilliseconds) {
            TerminateProcess(process.get(), 1);
            StopEveryProgramOf(job.get());
            break;
        }
        const std::vector<HWND> boxes = NewBoxes(created.dwProcessId, answered);
        if (!boxes.empty() && !screen.owns_lock()) {
            screen.lock();
        }
        AnswerBoxes(process.get(), boxes, answered, request, record);
        if (screen.owns_lock() && !answered.empty() && !AnyShowing(answered)) {
            screen.unlock();
        }
    }
    WaitForSingleObject(process.get(), INFINITE);
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (QueryInformationJobObject(job.get(), JobObjectBasicAccountingInformation, &accounting,
                                  sizeof(accounting), nullptr) &&
        accounting.TotalProcesses > 0) {
        record.programsStarted = static_cast<long>(accounting.TotalProcesses) - 1;
    }
    // Before the handles are closed: the debugger reads through the process handle.
    program.Finish();
    record.seconds = SecondsSince(start);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.get(), &exitCode);
    record.exitCode = exitCode;
    return record;
}

std::vector<std::string> CurrentEnvironment(bool unicode) {
    std::vector<std::string> entries;
    if (unicode) {
        LPWCH block = GetEnvironmentStringsW();
        for (const std::wstring& entry : EntriesOf(block)) {
            entries.push_back(Utf8Of(entry));
        }
        FreeEnvironmentStringsW(block);
    } else {
        LPCH block = GetEnvironmentStringsA();
        entries = EntriesOf(static_cast<const char*>(block));
        FreeEnvironmentStringsA(block);
    }
    return entries;
}

std::vector<std::string> NeutralEnvironment(bool unicode) {
    std::vector<std::string> entries = CurrentEnvironment(unicode);
    std::erase_if(entries, IsLeftOut);
    return entries;
}
