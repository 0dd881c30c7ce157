#include "tests/e2e/driver/box_picture.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The pixels of a screen rectangle, copied into a top-down 32-bit bitmap.
std::vector<std::uint32_t> ScreenPixels(const RECT& place, BITMAPINFOHEADER& header) {
    header = BITMAPINFOHEADER{};
    header.biSize = sizeof(header);
    header.biWidth = place.right - place.left;
    header.biHeight = -(place.bottom - place.top);
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(header.biWidth) *
                                      static_cast<std::size_t>(-header.biHeight));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, header.biWidth, -header.biHeight);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, header.biWidth, -header.biHeight, screen, place.left, place.top, SRCCOPY);
    SelectObject(memory, previous);
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(-header.biHeight), pixels.data(),
              reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace

bool SaveBoxPicture(HWND window, const std::string& path) {
    RECT place;
    if (!GetWindowRect(window, &place) || place.right <= place.left || place.bottom <= place.top) {
        return false;
    }
    BITMAPINFOHEADER header;
    const std::vector<std::uint32_t> pixels = ScreenPixels(place, header);
    const DWORD pixelBytes = static_cast<DWORD>(pixels.size() * sizeof(pixels[0]));
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = file.bfOffBits + pixelBytes;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(&file, sizeof(file), 1, out) == 1 &&
                         std::fwrite(&header, sizeof(header), 1, out) == 1 &&
                         std::fwrite(pixels.data(), 1, pixelBytes, out) == pixelBytes;
    return std::fclose(out) == 0 && written;
}
