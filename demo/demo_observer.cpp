// demo_observer.exe: the user at the screen for `make demo`, while launcher-trace shows
// what the launcher does. It waits for the message box of a running launcher.exe, reads
// it back from the screen (caption, icon, buttons, text) and says what it shows, has a
// picture of it taken, and closes it with OK, as a user would.
//
//   demo_observer.exe PICTURE
//
// PICTURE names a PNG file for the picture: with the box on the screen, the observer
// writes its place (WIDTHxHEIGHT+LEFT+TOP) into PICTURE.wanted and waits until that file
// is gone; whoever took the picture from the screen removes it (run-demo.sh, with
// ImageMagick). The 64-bit observer sees the boxes of 32-bit launchers as well. Exit
// code 0 when it closed a box, 1 when none came within its bound.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/message_boxes.h"
#include "tests/e2e/driver/running_processes.h"
#include "tests/support/wide_text.h"

namespace {

// Far above the time launcher-trace and the launcher take to show a box under Wine.
constexpr int kLooks = 600;
constexpr DWORD kLookMilliseconds = 50;

// Asks for a picture of the box at its place and waits, within a bound, until it is taken.
void AskForPicture(const std::string& picture, HWND box) {
    // The box paints its frame and text a moment after its icon.
    Sleep(300);
    RECT place{};
    GetWindowRect(box, &place);
    const std::wstring wanted = Widen(picture + ".wanted");
    const std::wstring writing = wanted + L".part";
    if (FILE* file = _wfopen(writing.c_str(), L"wb")) {
        std::fprintf(file, "%ldx%ld+%ld+%ld\n", place.right - place.left, place.bottom - place.top,
                     place.left, place.top);
        std::fclose(file);
        MoveFileExW(writing.c_str(), wanted.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    for (int look = 0; look < 200 && GetFileAttributesW(wanted.c_str()) != INVALID_FILE_ATTRIBUTES;
         ++look) {
        Sleep(50);
    }
}

// A box that a running launcher.exe shows; null when none does.
HWND LauncherBox() {
    for (const RunningProcess& process : RunningProcesses()) {
        if (CompareStringOrdinal(process.name.c_str(), -1, L"launcher.exe", -1, TRUE) == CSTR_EQUAL) {
            const std::vector<HWND> boxes = MessageBoxesOf(process.id);
            if (!boxes.empty()) {
                return boxes.front();
            }
        }
    }
    return nullptr;
}

std::string Described(const MessageBoxRecord& box) {
    std::ostringstream out;
    out << "caption \"" << box.caption << "\", ";
    PrintTo(box.icon, &out);
    for (const BoxButton& button : box.buttons) {
        out << ", button " << button.text;
    }
    out << (box.owned ? ", with an owner window" : ", no owner window");
    return out.str();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_observer PICTURE\n");
        return 2;
    }
    const std::string picture = Utf8Of(argv[1]);
    for (int look = 0; look < kLooks; ++look) {
        if (const HWND box = LauncherBox()) {
            const MessageBoxRecord record = ReadMessageBox(box, true);
            AskForPicture(picture, box);
            std::printf("   the user sees a message box: %s\n     text: %s\n   its picture: %s\n"
                        "   the user presses OK\n",
                        Described(record).c_str(), record.text.c_str(), picture.c_str());
            std::fflush(stdout);
            PressOk(box);
            return 0;
        }
        Sleep(kLookMilliseconds);
    }
    std::printf("   no message box came\n");
    return 1;
}
