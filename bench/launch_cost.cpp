// launch_cost.exe: what a start through launcher.exe costs, measured under Wine against
// the floor and against a batch file that does the same job. In one run it starts,
// interleaved and many times over:
//   (a) the target directly, with the command line the launcher would give it;
//   (b) launcher.exe in a product folder (the marker and the target as KXMain.exe);
//   (c) cmd.exe with a batch file that does the launcher's common path in that folder;
//   (d) launcher.exe with a feeding chain: parameters 1 to 3 fill each other's
//       placeholders a thousand times (the plain rounds would hold 2 GB), parameter 4
//       empty, so the target gets the short line of no parameters;
//   (e) the same chain with parameter 4 one byte: 10^9 bytes, so nothing is started;
//   (f) launcher-trace.exe running (b) as a deployer does, its output to a file;
// and prints the median and spread of each, the ratios to (a), what the trace tool adds
// to the launcher's run (f/b), and the peak working set of each started process (the
// target's, the launcher's, cmd.exe's, the tool's).
//
// Before timing, one check round proves each way really starts the target: the target
// must write received.txt into its current directory (the demo target does), and the
// launcher's start must hand it the same command line and directory as a direct start
// with the arguments the launcher's own code builds; (e) must start nothing and end with
// 0. A launcher that showed a message box instead would fail the check.
//
//   launch_cost.exe [--rounds N] [--warmup N] [--memory-rounds N] [--target PATH]
//                   [--folder PATH] [--launcher PATH]... [--trace-tool PATH]
// Defaults: 20 timed rounds after 3 warm-up rounds, then 5 rounds that sample the
// working set (see process_run.h); launcher.exe, launcher-trace.exe and demo_target.exe
// in the directory above this program; the folder launch-cost-folder beside this program.
// Each --launcher adds one launcher to compare (b, b2, ...); the first replaces the
// default and is the one that runs the feeding chains. Exit code 0 after the table, 1 when a check fails, 2 on a usage error.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/process_run.h"
#include "bench/sample_summary.h"
#include "host/windows/windows_api.h"
#include "launcher/argument_string.h"
#include "launcher/launcher_texts.h"
#include "rules/build_command_line.h"
#include "tests/reference/plain_rounds.h"

namespace {

// The launcher's parameters in every start: the typical run's "4711" and "Q 2".
const std::vector<std::string> kParameters = {"4711", "Q 2"};
constexpr std::string_view kParameterText = "4711 \"Q 2\"";
constexpr std::string_view kTargetName = "KXMain.exe";
constexpr std::string_view kBatchName = "launch.bat";
constexpr std::string_view kReceivedName = "received.txt";
constexpr std::string_view kTraceOutputName = "trace.txt";

struct Options {
    int rounds = 20;
    int warmup = 3;
    int memoryRounds = 5;
    std::string target;
    std::string folder;
    std::vector<std::string> launchers;
    std::string traceTool;
};

// The feeding chain's parameters 1 to 3: "%2", "%3" and "%4", a thousand times each.
std::vector<std::string> FeedingChain(const std::string& fourth) {
    std::vector<std::string> parameters;
    for (const char* placeholder : {"%2", "%3", "%4"}) {
        parameters.emplace_back();
        for (int i = 0; i < 1000; ++i) {
            parameters.back() += placeholder;
        }
    }
    parameters.push_back(fourth);
    return parameters;
}

// One way of starting the target, and what its runs measured.
struct Way {
    std::string label;
    std::string what;
    std::string application;
    std::string commandLine;
    // The direct start whose command line and directory the target must receive; empty
    // for the batch file, which is not compared, and for a way that starts nothing.
    std::string sameAs;
    bool startsNothing = false;
    std::string output;  // where its standard output goes; empty: where the bench's goes
    std::vector<double> milliseconds;
    std::vector<double> peakWorkingSet;
};

std::string FullPath(const std::string& path) {
    const DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    std::string full(size, '\0');
    const DWORD length = GetFullPathNameA(path.c_str(), size, full.data(), nullptr);
    full.resize(length < size ? length : 0);
    return full;
}

std::string ThisProgramDirectory() {
    std::string path(32768, '\0');
    path.resize(GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of('\\'));
}

bool ParseOptions(int argc, char** argv, Options& options) {
    const std::string here = ThisProgramDirectory();
    options.target = here + "\\..\\demo_target.exe";
    options.folder = here + "\\launch-cost-folder";
    options.traceTool = here + "\\..\\launcher-trace.exe";
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (option == "--rounds") {
            options.rounds = std::atoi(value.c_str());
        } else if (option == "--warmup") {
            options.warmup = std::atoi(value.c_str());
        } else if (option == "--memory-rounds") {
            options.memoryRounds = std::atoi(value.c_str());
        } else if (option == "--target") {
            options.target = value;
        } else if (option == "--folder") {
            options.folder = value;
        } else if (option == "--launcher") {
            options.launchers.push_back(value);
        } else if (option == "--trace-tool") {
            options.traceTool = value;
        } else {
            return false;
        }
    }
    if (options.launchers.empty()) {
        options.launchers.push_back(here + "\\..\\launcher.exe");
    }
    for (std::string& launcher : options.launchers) {
        launcher = FullPath(launcher);
    }
    options.target = FullPath(options.target);
    options.traceTool = FullPath(options.traceTool);
    options.folder = FullPath(options.folder);
    return options.rounds > 0 && options.warmup >= 0 && options.memoryRounds >= 0;
}

bool WriteFile(const std::string& path, std::string_view content) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    return std::fclose(file) == 0 && written;
}

std::string ReadFile(const std::string& path) {
    std::string content;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;) {
            content.append(buffer, n);
        }
        std::fclose(file);
    }
    return content;
}

using Parameters = std::vector<std::string>;

// The arguments launcher.exe builds from `parameters`, by the launcher's own code.
std::string LauncherArguments(const Parameters& parameters) {
    HostOperations host{};
    host.context = const_cast<Parameters*>(&parameters);
    host.ParameterCount = [](void* context) {
        return static_cast<int>(static_cast<Parameters*>(context)->size());
    };
    host.Parameter = [](void* context, int index) {
        const Parameters& values = *static_cast<Parameters*>(context);
        return index >= 1 && index <= static_cast<int>(values.size())
                   ? values[static_cast<std::size_t>(index - 1)]
                   : std::string();
    };
    return BuildArgumentString(host).value_or(std::string());
}

// The parameters as a command line gives them to the launcher: an empty one as "".
std::string ParameterText(const Parameters& parameters) {
    std::string text;
    for (const std::string& parameter : parameters) {
        text += (text.empty() ? "" : " ") + (parameter.empty() ? "\"\"" : parameter);
    }
    return text;
}

// The launcher's common path as a batch file: the marker, the first existing regular
// candidate, then the start with the same arguments (%~N drops the quotes of a
// parameter, as the launcher's splitting does). The developer domain is left out.
std::string BatchFile() {
    std::string batch = "@echo off\r\n";
    batch += "if not exist \"" + std::string(kMarkerFileName) + "\" exit /b 0\r\n";
    batch += "set target=\r\n";
    // Tested in reverse, so the first candidate of the list that exists wins.
    for (auto name = kRegularCandidates.rbegin(); name != kRegularCandidates.rend(); ++name) {
        batch += "if exist \"" + std::string(*name) + "\" set target=" + std::string(*name) + "\r\n";
    }
    batch += "if not defined target exit /b 0\r\n";
    std::string arguments(kCommandTemplate);
    for (int i = 1; i <= kPlaceholderCount; ++i) {
        arguments = ReplaceAll(arguments, "%" + std::to_string(i), "%~" + std::to_string(i));
    }
    batch += "\"%CD%\\%target%\" " + std::string(kArgumentPrefix) + arguments + "\r\n";
    return batch;
}

std::string CommandInterpreter() {
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("ComSpec", path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        return std::string(path, length);
    }
    const UINT system = GetSystemDirectoryA(path, MAX_PATH);
    return std::string(path, system < MAX_PATH ? system : 0) + "\\cmd.exe";
}

bool LayOutFolder(const Options& options) {
    CreateDirectoryA(options.folder.c_str(), nullptr);
    const std::string base = options.folder + "\\";
    return WriteFile(base + std::string(kMarkerFileName), "") &&
           CopyFileA(options.target.c_str(), (base + std::string(kTargetName)).c_str(), FALSE) &&
           WriteFile(base + std::string(kBatchName), BatchFile());
}

std::string BaseName(const std::string& path) {
    return path.substr(path.find_last_of('\\') + 1);
}

Way MakeWay(std::string label, std::string what, std::string application,
            std::string commandLine) {
    Way way;
    way.label = std::move(label);
    way.what = std::move(what);
    way.application = std::move(application);
    way.commandLine = std::move(commandLine);
    return way;
}

std::vector<Way> WaysToStart(const Options& options) {
    std::vector<Way> ways;
    const std::string target = options.folder + "\\" + std::string(kTargetName);
    const std::string direct = BuildCommandLine(target, LauncherArguments(kParameters));
    ways.push_back(MakeWay("(a)", "target directly", "", direct));
    for (std::size_t i = 0; i < options.launchers.size(); ++i) {
        const std::string& launcher = options.launchers[i];
        ways.push_back(MakeWay(i == 0 ? "(b)" : "(b" + std::to_string(i + 1) + ")",
                               BaseName(launcher), launcher,
                               "\"" + launcher + "\" " + std::string(kParameterText)));
        ways.back().sameAs = direct;
    }
    const std::string interpreter = CommandInterpreter();
    ways.push_back(MakeWay("(c)", "cmd.exe batch file", interpreter,
                           "\"" + interpreter + "\" /c " + std::string(kBatchName) + " " +
                               std::string(kParameterText)));
    const std::string& launcher = options.launchers.front();
    const Parameters shrinks = FeedingChain("");
    ways.push_back(MakeWay("(d)", "feeding chain, shrinks", launcher,
                           "\"" + launcher + "\" " + ParameterText(shrinks)));
    ways.back().sameAs = BuildCommandLine(target, LauncherArguments(shrinks));
    ways.push_back(MakeWay("(e)", "feeding chain, too long", launcher,
                           "\"" + launcher + "\" " + ParameterText(FeedingChain("x"))));
    ways.back().startsNothing = true;
    ways.push_back(MakeWay("(f)", "(b) through launcher-trace", options.traceTool,
                           "\"" + options.traceTool + "\" --launcher \"" + launcher + "\" " +
                               std::string(kParameterText)));
    ways.back().sameAs = direct;
    ways.back().output = options.folder + "\\" + std::string(kTraceOutputName);
    return ways;
}

// Starts `application` with `commandLine` in the folder; what the target wrote, or the
// empty text when no target ran.
std::string StartAndRead(const Options& options, const std::string& application,
                         const std::string& commandLine, ProcessRun& run,
                         const std::string& output = "") {
    const std::string received = options.folder + "\\" + std::string(kReceivedName);
    DeleteFileA(received.c_str());
    run = RunProcess(application, commandLine, options.folder, Watch::kTime, output);
    const std::string got = ReadFile(received);
    DeleteFileA(received.c_str());
    return got;
}

// Starts each way once and checks that it started the target in the folder, or nothing
// when it must not; every launcher must hand the target exactly what the direct start
// with the same arguments handed it.
bool CheckRound(const Options& options, const std::vector<Way>& ways) {
    for (const Way& way : ways) {
        ProcessRun run;
        const std::string got =
            StartAndRead(options, way.application, way.commandLine, run, way.output);
        if (way.startsNothing) {
            if (!run.started || run.exitCode != 0 || !got.empty()) {
                std::printf("check failed: %s %s must start nothing and end with 0; it %s, "
                            "exit code %lu\n",
                            way.label.c_str(), way.what.c_str(),
                            got.empty() ? "started no target" : "started the target",
                            run.exitCode);
                return false;
            }
            continue;
        }
        if (!run.started || got.empty()) {
            std::printf("check failed: %s %s started no target (no %s in %s)\n  command line: %.200s\n",
                        way.label.c_str(), way.what.c_str(), std::string(kReceivedName).c_str(),
                        options.folder.c_str(), way.commandLine.c_str());
            return false;
        }
        if (way.sameAs.empty()) {
            continue;
        }
        ProcessRun directRun;
        const std::string direct = StartAndRead(options, "", way.sameAs, directRun);
        if (got != direct) {
            std::printf("check failed: %s %s handed the target\n%s\nwhere the direct start "
                        "handed it\n%s\n",
                        way.label.c_str(), way.what.c_str(), got.c_str(), direct.c_str());
            return false;
        }
    }
    return true;
}

// Rounds of one start of each way; each round begins with the next way in turn, so no
// way always runs first or right after the same other one. `keep` false: warm-up only.
bool RunRounds(const Options& options, std::vector<Way>& ways, int rounds, Watch watch,
               bool keep) {
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < ways.size(); ++k) {
            Way& way = ways[(static_cast<std::size_t>(round) + k) % ways.size()];
            const ProcessRun run =
                RunProcess(way.application, way.commandLine, options.folder, watch, way.output);
            if (!run.started) {
                std::printf("%s %s did not start\n", way.label.c_str(), way.what.c_str());
                return false;
            }
            if (keep && watch == Watch::kTime) {
                way.milliseconds.push_back(run.milliseconds);
            } else if (keep) {
                way.peakWorkingSet.push_back(static_cast<double>(run.peakWorkingSet));
            }
        }
    }
    return true;
}

bool Measure(const Options& options, std::vector<Way>& ways) {
    return RunRounds(options, ways, options.warmup, Watch::kTime, false) &&
           RunRounds(options, ways, options.rounds, Watch::kTime, true) &&
           RunRounds(options, ways, options.memoryRounds, Watch::kMemory, true);
}

double FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        return 0;
    }
    return static_cast<double>(data.nFileSizeLow);
}

void PrintTable(const Options& options, const std::vector<Way>& ways) {
    const bool wide = sizeof(void*) == 8;
    std::printf("Launch cost under Wine, %s: %d interleaved rounds after %d warm-up rounds; "
                "peak working set: median of %d sampled rounds\n",
                wide ? "64-bit" : "32-bit", options.rounds, options.warmup, options.memoryRounds);
    std::printf("  target %s, started as %s in %s\n", options.target.c_str(),
                std::string(kTargetName).c_str(), options.folder.c_str());
    std::printf("  (b) with 4711 \"Q 2\"; (d), (e) with \"%%2\", \"%%3\", \"%%4\" a thousand times "
                "each, then \"\" or x\n");
    std::printf("  %-31s %9s %17s %17s %17s\n", "", "median", "p25 .. p75", "min .. max",
                "peak working set");
    const SampleSummary floor = Summarize(ways.front().milliseconds);
    const SampleSummary floorMemory = Summarize(ways.front().peakWorkingSet);
    for (const Way& way : ways) {
        const SampleSummary time = Summarize(way.milliseconds);
        const SampleSummary memory = Summarize(way.peakWorkingSet);
        std::printf("  %-4s %-26s %6.1f ms %7.1f .. %6.1f %7.1f .. %6.1f %11.2f MiB\n",
                    way.label.c_str(), way.what.c_str(), time.median, time.lowerQuartile,
                    time.upperQuartile, time.minimum, time.maximum,
                    memory.median / (1024.0 * 1024.0));
    }
    for (std::size_t i = 1; i < ways.size(); ++i) {
        const Way& way = ways[i];
        const SampleSummary time = Summarize(way.milliseconds);
        const SampleSummary memory = Summarize(way.peakWorkingSet);
        const std::string letter = way.label.substr(1, way.label.size() - 2);
        std::printf("  %s/a: time %.2f, peak working set %.3f", letter.c_str(),
                    time.median / floor.median, memory.median / floorMemory.median);
        if (way.label[1] == 'b' && !wide) {
            std::printf("   (targets: time at most 2.15, working set at most 1.05)");
        }
        std::printf("\n");
    }
    // What the trace tool adds to a run of the launcher: one more process start at least.
    const auto tool = std::find_if(ways.begin(), ways.end(), [](const Way& way) { return way.label == "(f)"; });
    if (tool != ways.end()) {
        std::printf("  f/b: time %.2f, the launcher through launcher-trace against the launcher "
                    "alone   (goal: at most 1.6)\n",
                    Summarize(tool->milliseconds).median / Summarize(ways[1].milliseconds).median);
    }
    for (const Way& way : ways) {
        if (way.label[1] == 'b' || way.label == "(f)") {
            const double size = FileSize(way.application);
            std::printf("  %-4s %s: %.0f bytes (%.1f KiB)\n", way.label.c_str(),
                        way.application.c_str(), size, size / 1024.0);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::printf("usage: launch_cost.exe [--rounds N] [--warmup N] [--memory-rounds N] "
                    "[--target PATH] [--folder PATH] [--launcher PATH]... [--trace-tool PATH]\n");
        return 2;
    }
    if (!LayOutFolder(options)) {
        std::printf("cannot lay out %s with %s\n", options.folder.c_str(), options.target.c_str());
        return 1;
    }
    std::vector<Way> ways = WaysToStart(options);
    if (!CheckRound(options, ways) || !Measure(options, ways)) {
        return 1;
    }
    PrintTable(options, ways);
    return 0;
}
