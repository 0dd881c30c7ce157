// demo_observer.exe: runs launcher.exe for `make demo` the way the end-to-end suite does
// and shows what happened: the trace it sent (read as its debugger), each message box as
// read back from the screen (caption, icon, buttons, text; then closed with OK), its exit
// code, and what the demo target received when one started.
//
//   demo_observer.exe (LAUNCHER TITLE DIRECTORY COMMAND-LINE PICTURE)...
//
// Each group of five is one run of LAUNCHER in DIRECTORY with exactly COMMAND-LINE, all
// of them in any script: they reach the launcher through the wide calls, and everything
// shown is UTF-8. The 64-bit observer watches 32-bit launchers as well.
// PICTURE, unless it is "-", names a PNG file for a picture of the run's first box: with
// the box on the screen, the observer writes its place (WIDTHxHEIGHT+LEFT+TOP) into
// PICTURE.wanted and waits until that file is gone; whoever took the picture from the
// screen removes it (run-demo.sh, with ImageMagick). The runs go on together (a box is on
// the screen alone all the same) and are shown in the order given, under a heading for
// each launcher. Exit code 0 when every run started and ended by itself.

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launch.h"
#include "tests/support/wide_text.h"

namespace {

struct DemoRun {
    std::string title;
    LaunchRequest request;
    std::string picture;
};

// Asks for a picture of the box at `place` and waits, within a bound, until it is taken.
void AskForPicture(const std::string& picture, const ScreenPlace& place) {
    // The box paints its frame and text a moment after its icon.
    Sleep(300);
    const std::wstring wanted = Widen(picture + ".wanted");
    const std::wstring writing = wanted + L".part";
    if (FILE* file = _wfopen(writing.c_str(), L"wb")) {
        std::fprintf(file, "%dx%d+%d+%d\n", place.width, place.height, place.left, place.top);
        std::fclose(file);
        MoveFileExW(writing.c_str(), wanted.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    for (int look = 0; look < 200 && GetFileAttributesW(wanted.c_str()) != INVALID_FILE_ATTRIBUTES;
         ++look) {
        Sleep(50);
    }
}

// What the demo target wrote into the folder it was started in; empty when none ran.
std::string ReceivedText(const std::string& directory) {
    std::string text;
    if (FILE* file = _wfopen(Widen(directory + "\\received.txt").c_str(), L"rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;) {
            text.append(buffer, n);
        }
        std::fclose(file);
    }
    return text;
}

void PrintIndented(const std::string& text, const char* indent) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::printf("%s%s\n", indent, line.c_str());
    }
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

bool Show(const DemoRun& run, const LaunchRecord& record) {
    std::printf("-- %s\n", run.title.c_str());
    std::printf("   started in  %s\n   as          %s\n", run.request.directory.c_str(),
                run.request.commandLine.c_str());
    if (!record.started) {
        std::printf("   Windows could not start the launcher: error %lu\n\n", record.startError);
        return false;
    }
    std::printf("   trace, as a debugger reads it:\n");
    for (const std::string& line : record.debugStrings) {
        PrintIndented(line, "     ");
    }
    for (const MessageBoxRecord& box : record.boxes) {
        std::printf("   message box read from the screen: %s\n     text: %s\n",
                    Described(box).c_str(), box.text.c_str());
    }
    if (!run.picture.empty() && !record.boxes.empty()) {
        std::printf("   its picture: %s\n", run.picture.c_str());
    }
    if (!record.ended) {
        std::printf("   the launcher did not end by itself and was stopped\n\n");
        return false;
    }
    std::printf("   launcher exit code: %lu\n", record.exitCode);
    const std::string received = ReceivedText(run.request.directory);
    if (received.empty()) {
        std::printf("   no program was started\n");
    } else {
        std::printf("   the target (KXMain.exe) received:\n");
        PrintIndented(received, "     ");
    }
    std::printf("\n");
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** wideArgv) {
    std::vector<std::string> argv;
    for (int i = 0; i < argc; ++i) {
        argv.push_back(Utf8Of(wideArgv[i]));
    }
    if (argc < 6 || (argc - 1) % 5 != 0) {
        std::fprintf(stderr, "usage: demo_observer (LAUNCHER TITLE DIRECTORY COMMAND-LINE "
                             "PICTURE)...\n");
        return 2;
    }
    std::vector<DemoRun> runs;
    for (int i = 1; i + 4 < argc; i += 5) {
        const LaunchRequest request{argv[i], argv[i + 3], argv[i + 2], CurrentEnvironment(true),
                                    true};
        DemoRun run{argv[i + 1], request, argv[i + 4]};
        run.request.readDebugStrings = true;
        if (run.picture == "-") {
            run.picture.clear();
        }
        runs.push_back(run);
    }
    std::vector<LaunchRecord> records(runs.size());
    std::vector<std::thread> threads;
    for (DemoRun& run : runs) {
        if (!run.picture.empty()) {
            auto asked = std::make_shared<bool>(false);
            run.request.beforeOk = [picture = run.picture, asked](const ScreenPlace& place) {
                if (!*asked) {
                    *asked = true;
                    AskForPicture(picture, place);
                }
            };
        }
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        threads.emplace_back([&, i] { records[i] = Launch(runs[i].request); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    bool allEnded = true;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i == 0 || runs[i].request.program != runs[i - 1].request.program) {
            std::printf("== %s\n\n", runs[i].request.program.c_str());
        }
        allEnded = Show(runs[i], records[i]) && allEnded;
    }
    std::fflush(stdout);
    return allEnded ? 0 : 1;
}
