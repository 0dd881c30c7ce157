// branding_check.exe: reads a program's icon and version names back the way Explorer and
// a shortcut find them, and compares them with what the build was given:
//   branding_check PROGRAM (--icon=ICO | --no-icon) --product=TEXT --description=TEXT
//                  (--company=TEXT | --no-company)
// The icon: the program's first icon group must list the .ico file's images, each with
// the file's own bytes, and the shell must find an icon in the program; with --no-icon it
// must hold no icon at all. The names: the version resource's ProductName, FileDescription
// and CompanyName (absent with --no-company) in its first translation. Texts are compared
// as UTF-16. Prints one line for each difference and ends with 1 when there is one.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/support/wide_text.h"
// After <windows.h>, which they need.
#include <shellapi.h>
#include <winver.h>

namespace {

using Bytes = std::vector<unsigned char>;

int differences = 0;

void Differs(const std::wstring& what) {
    std::fprintf(stderr, "branding_check: %s\n", Utf8Of(what).c_str());
    ++differences;
}

// A path that begins with "/" is a Unix path, reached through Wine's drive Z:.
std::wstring WindowsPathOf(std::wstring path) {
    if (!path.empty() && path.front() == L'/') {
        path = L"Z:" + path;
    }
    for (wchar_t& c : path) {
        c = c == L'/' ? L'\\' : c;
    }
    return path;
}

struct Expected {
    std::wstring program;
    std::optional<std::wstring> icon;
    std::wstring product;
    std::wstring description;
    std::optional<std::wstring> company;
};

bool TakeValue(const std::wstring& argument, const wchar_t* name, std::wstring& value) {
    const std::size_t length = std::wcslen(name);
    if (argument.compare(0, length, name) != 0) {
        return false;
    }
    value = argument.substr(length);
    return true;
}

std::optional<Expected> ParseArguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    Expected expected;
    bool iconSaid = false, companySaid = false, productSaid = false, descriptionSaid = false;
    for (int i = 1; i < count; ++i) {
        const std::wstring argument = arguments[i];
        std::wstring value;
        if (TakeValue(argument, L"--icon=", value)) {
            expected.icon = WindowsPathOf(value);
            iconSaid = true;
        } else if (argument == L"--no-icon") {
            iconSaid = true;
        } else if (TakeValue(argument, L"--company=", value)) {
            expected.company = value;
            companySaid = true;
        } else if (argument == L"--no-company") {
            companySaid = true;
        } else if (TakeValue(argument, L"--product=", expected.product)) {
            productSaid = true;
        } else if (TakeValue(argument, L"--description=", expected.description)) {
            descriptionSaid = true;
        } else if (expected.program.empty() && argument.rfind(L"--", 0) != 0) {
            expected.program = WindowsPathOf(argument);
        } else {
            std::fwprintf(stderr, L"branding_check: unknown argument %ls\n", argument.c_str());
            return std::nullopt;
        }
    }
    LocalFree(arguments);
    if (expected.program.empty() || !iconSaid || !companySaid || !productSaid || !descriptionSaid) {
        std::fprintf(stderr, "usage: branding_check PROGRAM (--icon=ICO | --no-icon) "
                             "--product=TEXT --description=TEXT (--company=TEXT | --no-company)\n");
        return std::nullopt;
    }
    return expected;
}

// ---- The icon ---------------------------------------------------------------------------

std::uint32_t LittleEndian(const Bytes& bytes, std::size_t at, int length) {
    std::uint32_t value = 0;
    for (int i = length - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// One image as the .ico file's directory describes it, and its bytes.
struct IconImage {
    Bytes entry;  // width, height, colours, reserved, planes, bit count: 8 bytes
    Bytes data;
};

// The images of a well-formed .ico file (the build has checked it).
std::vector<IconImage> IconFileImages(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<IconImage> images;
    if (bytes.size() < 6) {
        return images;
    }
    const std::uint32_t count = LittleEndian(bytes, 4, 2);
    for (std::uint32_t i = 0; i < count && 6 + 16 * (i + 1) <= bytes.size(); ++i) {
        const std::size_t entry = 6 + 16 * i;
        const std::uint32_t size = LittleEndian(bytes, entry + 8, 4);
        const std::uint32_t offset = LittleEndian(bytes, entry + 12, 4);
        if (static_cast<std::uint64_t>(offset) + size > bytes.size()) {
            break;
        }
        images.push_back(IconImage{Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(entry),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(entry + 8)),
                                   Bytes(bytes.begin() + offset, bytes.begin() + offset + size)});
    }
    return images;
}

Bytes ResourceBytes(HMODULE module, LPCWSTR type, LPCWSTR name) {
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const auto* data = loaded != nullptr ? static_cast<const unsigned char*>(LockResource(loaded))
                                         : nullptr;
    return data != nullptr ? Bytes(data, data + SizeofResource(module, found)) : Bytes();
}

BOOL CALLBACK KeepFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR context) {
    auto* first = reinterpret_cast<std::optional<std::uintptr_t>*>(context);
    // A group named by text rather than by number is not what the build writes.
    *first = IS_INTRESOURCE(name) ? reinterpret_cast<std::uintptr_t>(name) : 0;
    return FALSE;
}

void CheckIcon(const Expected& expected) {
    HMODULE module = LoadLibraryExW(expected.program.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) {
        Differs(L"cannot open " + expected.program + L" for its resources");
        return;
    }
    std::optional<std::uintptr_t> group;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(14), KeepFirstName,
                       reinterpret_cast<LONG_PTR>(&group));
    const UINT shellIcons = ExtractIconExW(expected.program.c_str(), -1, nullptr, nullptr, 0);
    if (!expected.icon) {
        if (group || shellIcons != 0) {
            Differs(L"the program holds an icon, but none was given");
        }
        FreeLibrary(module);
        return;
    }
    const std::vector<IconImage> images = IconFileImages(*expected.icon);
    if (!group || *group == 0) {
        Differs(L"the program holds no icon group");
    } else if (shellIcons == 0) {
        Differs(L"the shell finds no icon in the program");
    } else {
        // GRPICONDIR: 6 bytes, then 14 bytes an image; each entry's first 12 bytes as in
        // the .ico file, then the id of the RT_ICON resource that holds its bytes.
        const Bytes directory =
            ResourceBytes(module, MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(*group));
        const std::size_t count = directory.size() >= 6 ? LittleEndian(directory, 4, 2) : 0;
        if (count != images.size() || directory.size() < 6 + 14 * count) {
            Differs(L"the icon group lists " + std::to_wstring(count) + L" images, the file " +
                    std::to_wstring(images.size()));
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t entry = 6 + 14 * i;
                const Bytes described(directory.begin() + static_cast<std::ptrdiff_t>(entry),
                                      directory.begin() + static_cast<std::ptrdiff_t>(entry + 8));
                const auto id = static_cast<WORD>(LittleEndian(directory, entry + 12, 2));
                const Bytes data = ResourceBytes(module, MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(id));
                if (described != images[i].entry || data != images[i].data) {
                    Differs(L"icon image " + std::to_wstring(i + 1) + L" differs from the file's");
                }
            }
        }
    }
    FreeLibrary(module);
}

// ---- The names --------------------------------------------------------------------------

void CheckNames(const Expected& expected) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(expected.program.c_str(), &ignored);
    std::vector<unsigned char> block(size);
    if (size == 0 || !GetFileVersionInfoW(expected.program.c_str(), 0, size, block.data())) {
        Differs(L"the program has no version resource");
        return;
    }
    const WORD* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(const_cast<WORD**>(&translation)), &length) ||
        length < 4) {
        Differs(L"the version resource has no translation");
        return;
    }
    wchar_t prefix[64];
    std::swprintf(prefix, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
    const auto value = [&](const wchar_t* name) -> std::optional<std::wstring> {
        wchar_t* text = nullptr;
        UINT characters = 0;
        if (!VerQueryValueW(block.data(), (std::wstring(prefix) + name).c_str(),
                            reinterpret_cast<void**>(&text), &characters)) {
            return std::nullopt;
        }
        // The count may or may not take in the terminating zero.
        return std::wstring(text, wcsnlen(text, characters));
    };
    const struct {
        const wchar_t* name;
        std::optional<std::wstring> expected;
    } rows[] = {{L"ProductName", expected.product},
                {L"FileDescription", expected.description},
                {L"CompanyName", expected.company}};
    for (const auto& row : rows) {
        const std::optional<std::wstring> found = value(row.name);
        if (found != row.expected) {
            Differs(std::wstring(row.name) + L": " +
                    (found ? L"\"" + *found + L"\"" : std::wstring(L"absent")) + L", expected " +
                    (row.expected ? L"\"" + *row.expected + L"\"" : std::wstring(L"none")));
        }
    }
}

}  // namespace

int main() {
    const std::optional<Expected> expected = ParseArguments();
    if (!expected) {
        return 2;
    }
    CheckIcon(*expected);
    CheckNames(*expected);
    if (differences == 0) {
        std::printf("branding_check: %s shows the icon and names it was given\n",
                    Utf8Of(expected->program).c_str());
    }
    return differences == 0 ? 0 : 1;
}
