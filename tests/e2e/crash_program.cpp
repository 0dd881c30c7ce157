// e2e_crash_program.exe: the launcher's own entry point and fatal failure report around
// a body that fails on purpose, chosen by the first parameter:
//   access   writes through an invalid address (an access violation)
//   memory   asks for more memory than any process can have, in one allocation
// Either way the fatal failure report must show its box and end the process with 217.
//   load     loads dwmapi.dll by its bare name, as system code does after the start,
//            and returns normally
// Any other parameter returns normally (exit code 0).

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "program/entry_point.h"

namespace {

// Read at run time, so the compiler can neither see the failure nor drop it.
volatile std::uintptr_t invalidAddress = 0x10;
volatile std::size_t enormousSize = SIZE_MAX / 2;
void* volatile allocation = nullptr;

void FailOnPurpose(const HostOperations& host) {
    const std::string how = host.Parameter(host.context, 1);
    if (how == "access") {
        *reinterpret_cast<volatile int*>(invalidAddress) = 1;
    } else if (how == "memory") {
        allocation = ::operator new(enormousSize);
    } else if (how == "load") {
        LoadLibraryA("dwmapi.dll");
    }
}

}  // namespace

int main() {
    EndProcess(RunProgram(FailOnPurpose));
}
