#include "bench/process_run.h"

#include "host/windows/owned_handle.h"
#include "host/windows/windows_api.h"

#include <psapi.h>

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

std::size_t PeakWorkingSet(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return K32GetProcessMemoryInfo(process, &counters, sizeof(counters))
               ? counters.PeakWorkingSetSize
               : 0;
}

}  // namespace

ProcessRun RunProcess(const std::string& application, const std::string& commandLine,
                      const std::string& directory, Watch watch, const std::string& output) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    std::string writable = commandLine;
    ProcessRun run;

    LARGE_INTEGER before;
    QueryPerformanceCounter(&before);
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    const OwnedHandle file(output.empty()
                               ? nullptr
                               : CreateFileA(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                             &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                             nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        return run;
    }
    if (file.get() != nullptr) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = file.get();
        startup.hStdError = file.get();
    }
    if (!CreateProcessA(application.empty() ? nullptr : application.c_str(), writable.data(),
                        nullptr, nullptr, !output.empty(), NORMAL_PRIORITY_CLASS, nullptr,
                        directory.c_str(), &startup, &process)) {
        return run;
    }
    const OwnedHandle thread(process.hThread);
    const OwnedHandle started(process.hProcess);
    if (watch == Watch::kMemory) {
        do {
            const std::size_t peak = PeakWorkingSet(started.get());
            run.peakWorkingSet = peak > run.peakWorkingSet ? peak : run.peakWorkingSet;
        } while (WaitForSingleObject(started.get(), 1) == WAIT_TIMEOUT);
    } else {
        WaitForSingleObject(started.get(), INFINITE);
    }
    LARGE_INTEGER after;
    QueryPerformanceCounter(&after);

    run.started = true;
    run.milliseconds = Milliseconds(before, after);
    GetExitCodeProcess(started.get(), &run.exitCode);
    return run;
}
