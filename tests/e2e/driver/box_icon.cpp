#include "tests/e2e/driver/box_icon.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int kIconSize = 32;
using Pixels = std::vector<std::uint32_t>;

// A 32x32 top-down 32-bit bitmap selected into a memory DC, removed on every path.
class PixelCanvas {
public:
    PixelCanvas() : dc_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = kIconSize;
        info.bmiHeader.biHeight = -kIconSize;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        previous_ = SelectObject(dc_, bitmap_);
    }
    ~PixelCanvas() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    HDC dc() const { return dc_; }

    // The colours without the unused top byte, which drawing leaves undefined.
    Pixels Read() const {
        GdiFlush();
        const auto* bits = static_cast<const std::uint32_t*>(bits_);
        Pixels pixels(bits, bits + kIconSize * kIconSize);
        for (std::uint32_t& pixel : pixels) {
            pixel &= 0xFFFFFF;
        }
        return pixels;
    }

private:
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    void* bits_ = nullptr;
};

Pixels ScreenPixels(int x, int y) {
    const PixelCanvas canvas;
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.dc(), 0, 0, kIconSize, kIconSize, screen, x, y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return canvas.Read();
}

Pixels FacePixels() {
    const PixelCanvas canvas;
    const RECT all{0, 0, kIconSize, kIconSize};
    FillRect(canvas.dc(), &all, GetSysColorBrush(COLOR_3DFACE));
    return canvas.Read();
}

Pixels StandardIconPixels(LPCSTR icon) {
    const PixelCanvas canvas;
    const RECT all{0, 0, kIconSize, kIconSize};
    FillRect(canvas.dc(), &all, GetSysColorBrush(COLOR_3DFACE));
    DrawIconEx(canvas.dc(), 0, 0, LoadIconA(nullptr, icon), kIconSize, kIconSize, 0, nullptr,
               DI_NORMAL);
    return canvas.Read();
}

struct StandardIcon {
    BoxIcon kind;
    Pixels pixels;
};

const std::array<StandardIcon, 4>& StandardIcons() {
    static const std::array<StandardIcon, 4> icons = {
        StandardIcon{BoxIcon::Error, StandardIconPixels(IDI_HAND)},
        StandardIcon{BoxIcon::Warning, StandardIconPixels(IDI_EXCLAMATION)},
        StandardIcon{BoxIcon::Information, StandardIconPixels(IDI_ASTERISK)},
        StandardIcon{BoxIcon::Question, StandardIconPixels(IDI_QUESTION)},
    };
    return icons;
}

struct IconSearch {
    HWND control = nullptr;
};

BOOL CALLBACK KeepIconControl(HWND child, LPARAM context) {
    char className[16] = {};
    GetClassNameA(child, className, sizeof(className));
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    if (lstrcmpiA(className, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
        IsWindowVisible(child)) {
        reinterpret_cast<IconSearch*>(context)->control = child;
        return FALSE;
    }
    return TRUE;
}

bool WhollyOnTheScreen(const RECT& place) {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return place.left >= left && place.top >= top &&
           place.left + kIconSize <= left + GetSystemMetrics(SM_CXVIRTUALSCREEN) &&
           place.top + kIconSize <= top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

// A box wider or taller than the screen is centred on it, its icon off the screen's edge:
// the box is moved to the screen's top left corner, near which its icon lies, and the
// control's new place is read back.
RECT IconPlaceOnTheScreen(HWND box, HWND control) {
    RECT place;
    GetWindowRect(control, &place);
    if (!WhollyOnTheScreen(place)) {
        SetWindowPos(box, nullptr, GetSystemMetrics(SM_XVIRTUALSCREEN),
                     GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(control, &place);
    }
    return place;
}

}  // namespace

BoxIcon IconShownBy(HWND box) {
    IconSearch search;
    EnumChildWindows(box, KeepIconControl, reinterpret_cast<LPARAM>(&search));
    // The handle's value is meaningless here, but whether there is one is not.
    if (search.control == nullptr || SendMessageA(search.control, STM_GETICON, 0, 0) == 0) {
        return BoxIcon::None;
    }
    const RECT place = IconPlaceOnTheScreen(box, search.control);
    const Pixels face = FacePixels();
    // The box paints a moment after it appears: look until the pixels settle.
    int plainFaceSeen = 0;
    for (int attempt = 0; attempt < 60; ++attempt) {
        const Pixels shown = ScreenPixels(place.left, place.top);
        for (const StandardIcon& icon : StandardIcons()) {
            if (shown == icon.pixels) {
                return icon.kind;
            }
        }
        plainFaceSeen = shown == face ? plainFaceSeen + 1 : 0;
        if (plainFaceSeen == 3) {
            return BoxIcon::None;
        }
        Sleep(50);
    }
    return BoxIcon::Unrecognised;
}
