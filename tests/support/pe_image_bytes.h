#pragma once
// The first bytes of a program file as a linker writes them, for tests of the PE header
// reading: a DOS header whose offset field points at the PE header, the signature, the
// file header with its machine, and an optional header.

#include <cstdint>
#include <string>

struct PeImageShape {
    std::uint16_t machine = 0x014C;
    std::uint32_t headerOffset = 0x80;
    std::uint16_t optionalMagic = 0x010B;  // PE32; PE32+ is 0x020B
    std::uint32_t directoryCount = 16;
    bool clrRuntimeHeader = false;  // a .NET image
};

inline void PutLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// The file's bytes up to the end of a 32-bit optional header with 16 directories.
inline std::string PeImageBytes(const PeImageShape& shape) {
    const std::size_t optional = shape.headerOffset + 4 + 20;
    std::string bytes(optional + 224, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    PutLittleEndian(bytes, 0x3C, shape.headerOffset, 4);
    bytes.replace(shape.headerOffset, 4, std::string("PE\0\0", 4));
    PutLittleEndian(bytes, shape.headerOffset + 4, shape.machine, 2);
    PutLittleEndian(bytes, shape.headerOffset + 4 + 16, 224, 2);  // size of the optional header
    PutLittleEndian(bytes, optional, shape.optionalMagic, 2);
    PutLittleEndian(bytes, optional + 92, shape.directoryCount, 4);
    if (shape.clrRuntimeHeader) {
        PutLittleEndian(bytes, optional + 96 + 14 * 8, 0x2008, 4);  // its address
        PutLittleEndian(bytes, optional + 96 + 14 * 8 + 4, 0x48, 4);  // its size
    }
    return bytes;
}
