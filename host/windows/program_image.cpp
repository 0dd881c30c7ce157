// ImageRunnable: reads a candidate's PE header, at most two small reads, and asks which
// machines this Windows runs. IsWow64Process2, IsWow64GuestMachineSupported and
// GetMachineTypeAttributes are newer than the oldest Windows the launcher runs on, so
// each is looked up by name, and the launcher falls back to what such a Windows runs.

#include <string>

#include "host/windows/function_by_name.h"
#include "host/windows/owned_handle.h"
#include "host/windows/wide_path.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "rules/program_image.h"

namespace {

using IsWow64Process2Function = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
using GuestSupportedFunction = HRESULT(WINAPI*)(USHORT, BOOL*);
using MachineAttributesFunction = HRESULT(WINAPI*)(USHORT, int*);

constexpr int kUserEnabled = 0x1;  // MACHINE_ATTRIBUTES: runs in user mode

std::uint16_t MachineOfArchitecture(WORD architecture) {
    switch (architecture) {
    case PROCESSOR_ARCHITECTURE_INTEL:
        return kMachineI386;
    case PROCESSOR_ARCHITECTURE_AMD64:
        return kMachineAmd64;
    case PROCESSOR_ARCHITECTURE_ARM:
        return kMachineArmNt;
    case PROCESSOR_ARCHITECTURE_ARM64:
        return kMachineArm64;
    case PROCESSOR_ARCHITECTURE_IA64:
        return kMachineIa64;
    default:
        return 0;
    }
}

std::uint16_t NativeMachine() {
    const auto isWow64Process2 = KernelFunction<IsWow64Process2Function>("IsWow64Process2");
    USHORT process = 0;
    USHORT native = 0;
    if (isWow64Process2 != nullptr && isWow64Process2(GetCurrentProcess(), &process, &native)) {
        return native;
    }
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    return MachineOfArchitecture(info.wProcessorArchitecture);
}

// Whether user-mode programs of `machine` run here through emulation, from the newest
// question this Windows answers; `assumed` where it answers none.
bool Emulated(std::uint16_t machine, bool assumed) {
    static const auto machineAttributes =
        KernelFunction<MachineAttributesFunction>("GetMachineTypeAttributes");
    static const auto guestSupported =
        KernelFunction<GuestSupportedFunction>("IsWow64GuestMachineSupported");
    int attributes = 0;
    if (machineAttributes != nullptr && machineAttributes(machine, &attributes) == S_OK) {
        return (attributes & kUserEnabled) != 0;
    }
    BOOL supported = FALSE;
    if (guestSupported != nullptr && guestSupported(machine, &supported) == S_OK) {
        return supported != FALSE;
    }
    return assumed;
}

SystemMachines MachinesOfThisWindows() {
    const SystemMachines assumed = AssumedSystemMachines(NativeMachine());
    SystemMachines system{assumed.native, {}};
    std::size_t count = 0;
    for (std::uint16_t machine : {kMachineI386, kMachineAmd64, kMachineArmNt, kMachineArm64}) {
        if (machine != system.native &&
            Emulated(machine, ImageRunsOn(ImageHeader{machine, false}, assumed))) {
            system.emulated[count++] = machine;
        }
    }
    return system;
}

// Up to `count` bytes at `offset`; fewer where the file ends or cannot be read.
std::string BytesAt(HANDLE file, std::uint32_t offset, std::size_t count) {
    LARGE_INTEGER position{};
    position.QuadPart = offset;
    std::string bytes(count, '\0');
    DWORD read = 0;
    if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN) ||
        !ReadFile(file, bytes.data(), static_cast<DWORD>(count), &read, nullptr)) {
        read = 0;
    }
    bytes.resize(read);
    return bytes;
}

}  // namespace

bool WindowsImageRunnable(void*, const std::string& path) {
    // A path too long for the ANSI call is opened in the form the wide call takes.
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const std::optional<std::wstring> wide = WideFormBeyondAnsiLimit(path);
    const HANDLE opened =
        wide ? CreateFileW(wide->c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr)
             : CreateFileA(path.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return true;
    }
    const OwnedHandle file(opened);
    const std::optional<std::uint32_t> offset =
        PeHeaderOffset(BytesAt(file.get(), 0, kDosHeaderSize));
    if (!offset) {
        return true;
    }
    const std::optional<ImageHeader> header =
        ImageHeaderOf(BytesAt(file.get(), *offset, kPeHeaderReadSize));
    static const SystemMachines system = MachinesOfThisWindows();
    return !header || ImageRunsOn(*header, system);
}
