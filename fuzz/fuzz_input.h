#pragma once
// How the fuzz targets read their input. A target that needs two texts takes them from
// one input: the bytes before the first zero byte, and the bytes after it (empty when
// the input holds no zero byte). Neither part holds the separating zero.

#include <cstddef>
#include <cstdint>
#include <string_view>

inline std::string_view InputBytes(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

struct TwoTexts {
    std::string_view first;
    std::string_view second;
};

inline TwoTexts SplitAtFirstZero(std::string_view input) {
    const std::size_t zero = input.find('\0');
    if (zero == std::string_view::npos) {
        return TwoTexts{input, std::string_view()};
    }
    return TwoTexts{input.substr(0, zero), input.substr(zero + 1)};
}
