/*
 * Decides from raw header bytes whether a system can run a program image. PeHeaderOffset tells
 * where to read next, ImageHeaderOf turns those bytes into a machine and a managed flag, and
 * ImageRunsOn compares them with a SystemMachines, which AssumedSystemMachines can supply from the
 * native machine alone.
 */
#include "rules/program_image.h"

#include <algorithm>

namespace {

constexpr std::size_t kPeHeaderOffsetField = 0x3C;
constexpr std::size_t kFileHeaderEnd = 4 + 20;
constexpr std::size_t kOptionalHeaderStart = kFileHeaderEnd;
constexpr std::uint16_t kPe32Magic = 0x010B;
// In a 32-bit optional header: the number of data directories, and the directories.
constexpr std::size_t kDirectoryCountField = kOptionalHeaderStart + 92;
// A 64-bit optional header keeps its directories 16 bytes further on, so these offsets hold only
// after the magic has matched kPe32Magic.
constexpr std::size_t kDirectoriesStart = kOptionalHeaderStart + 96;
constexpr std::uint32_t kClrRuntimeDirectory = 14;

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    // Starts at the last byte, the most significant one: 64 86 becomes 0x8664. The caller makes
    // sure that the bytes exist.
    for (std::size_t i = width; i > 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i - 1]);
    }
    return value;
}

bool HasClrRuntimeHeader(std::string_view peHeader) {
    // Each directory takes 8 bytes, address then size: entry 14 starts at 120 + 112 = 232 and ends
    // at 240, exactly kPeHeaderReadSize.
    const std::size_t directory = kDirectoriesStart + 8 * kClrRuntimeDirectory;
    // The size test must come first, since the reads after it are unchecked.
    if (peHeader.size() < directory + 8 ||
        LittleEndian(peHeader, kOptionalHeaderStart, 2) != kPe32Magic ||
        LittleEndian(peHeader, kDirectoryCountField, 4) <= kClrRuntimeDirectory) {
        return false;
    }
    return LittleEndian(peHeader, directory, 4) != 0 &&
           LittleEndian(peHeader, directory + 4, 4) != 0;
}

}  // namespace

std::optional<std::uint32_t> PeHeaderOffset(std::string_view dosHeader) {
    if (dosHeader.size() < kDosHeaderSize || dosHeader.substr(0, 2) != "MZ") {
        return std::nullopt;
    }
    return LittleEndian(dosHeader, kPeHeaderOffsetField, 4);
}

std::optional<ImageHeader> ImageHeaderOf(std::string_view peHeader) {
    // The explicit length 4 keeps the two zero bytes in the comparison.
    if (peHeader.size() < kFileHeaderEnd ||
        peHeader.substr(0, 4) != std::string_view("PE\0\0", 4)) {
        return std::nullopt;
    }
    return ImageHeader{static_cast<std::uint16_t>(LittleEndian(peHeader, 4, 2)),
                       HasClrRuntimeHeader(peHeader)};
}

SystemMachines AssumedSystemMachines(std::uint16_t native) {
    SystemMachines system{native, {}};
    if (native == kMachineAmd64 || native == kMachineIa64 || native == kMachineArm64) {
        system.emulated[0] = kMachineI386;
    }
    return system;
}

bool ImageRunsOn(const ImageHeader& image, const SystemMachines& system) {
    // An unknown system refuses nothing.
    if (system.native == 0 || (image.managed && image.machine == kMachineI386)) {
        return true;
    }
    // Machine 0 must not be searched for, or it would match an unused entry of the list.
    return image.machine == system.native ||
           (image.machine != 0 && std::find(system.emulated.begin(), system.emulated.end(),
                                            image.machine) != system.emulated.end());
}
