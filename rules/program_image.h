#pragma once
// Which machine a program image is built for, read from the PE header at the start of
// its file, and whether a system runs programs of that machine. Pure functions over
// bytes: the host reads the file, in two reads of a fixed size, and tells the system's
// machines. Anything that is no readable PE header gives no answer here, and is left to
// the start of the program to decide.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The machine values of the PE file header.
inline constexpr std::uint16_t kMachineI386 = 0x014C;
inline constexpr std::uint16_t kMachineAmd64 = 0x8664;
inline constexpr std::uint16_t kMachineArmNt = 0x01C4;
inline constexpr std::uint16_t kMachineArm64 = 0xAA64;
inline constexpr std::uint16_t kMachineIa64 = 0x0200;

// The file's first bytes, which hold the offset of its PE header.
inline constexpr std::size_t kDosHeaderSize = 64;
// The bytes read at that offset: the signature, the file header, and a 32-bit optional
// header up to and including its CLR runtime directory.
inline constexpr std::size_t kPeHeaderReadSize = 4 + 20 + 216;

// Where the PE header begins, from the file's first kDosHeaderSize bytes; none unless
// they are a whole DOS header, which begins "MZ".
std::optional<std::uint32_t> PeHeaderOffset(std::string_view dosHeader);

struct ImageHeader {
    std::uint16_t machine = 0;
    // A 32-bit image with a CLR runtime header: .NET code, which the runtime may run as a
    // program of another machine (an "Any CPU" program runs as a 64-bit one).
    bool managed = false;
};

// The header read at the offset: none unless it begins with the signature "PE\0\0" and
// holds a whole file header. The optional header only tells whether the image is managed.
std::optional<ImageHeader> ImageHeaderOf(std::string_view peHeader);

struct SystemMachines {
    std::uint16_t native = 0;  // 0: unknown, and every image is left to the start
    // The machines besides the native one whose programs the system runs through its
    // emulation layer (WOW64, or the x64 emulation of ARM64 Windows); 0 marks an unused
    // entry.
    std::array<std::uint16_t, 4> emulated{};
};

// What a Windows that cannot be asked runs: every 64-bit Windows before 10 version 1709
// runs 32-bit x86 programs through WOW64; a 32-bit one runs only its own.
SystemMachines AssumedSystemMachines(std::uint16_t native);

// False exactly when the image's machine is neither the system's native machine nor one
// it emulates. A managed 32-bit x86 image is not bound to its machine and is left to the
// start.
bool ImageRunsOn(const ImageHeader& image, const SystemMachines& system);
