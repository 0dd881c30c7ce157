#pragma once
// Bytes as lower-case hexadecimal and back: how the probe and the test fixtures pass
// arbitrary bytes (quotes, control bytes, 0x80..0xFF) through a line-based text file.

#include <string>

inline std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

// Reads pairs of hexadecimal digits; a trailing odd digit is ignored.
inline std::string Unhex(const std::string& hex) {
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}
