// The byte rules at growing sizes: SplitParameters on command lines and
// FindEnvironmentValue on environment blocks from 1 KiB to 64 KiB, BuildArgumentString
// (plain values, and values that fill each other's placeholders), ReplaceAll alone and
// BuildCommandLine with argument values up to 30,000 bytes. Each case reports its fitted complexity (benchmark's oN), and at the end
// the cost of every size against the size one eighth of it: a rule that grows linearly
// costs about 8 times as much there, and no more than about 10 times.

#include <benchmark/benchmark.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "launcher/argument_string.h"
#include "rules/build_command_line.h"
#include "rules/environment_value.h"
#include "rules/split_command_line.h"
#include "tests/reference/plain_rounds.h"

namespace {

constexpr std::int64_t kSmallestBlock = 1 << 10;
constexpr std::int64_t kLargestBlock = 1 << 16;
constexpr std::int64_t kLargestValue = 30000;
constexpr double kLinearLimit = 10.0;  // the cost at 8 times the size, at most

// `pattern` repeated until the text holds exactly `size` bytes.
std::string Repeated(std::string_view pattern, std::size_t size) {
    std::string text;
    text.reserve(size + pattern.size());
    while (text.size() < size) {
        text.append(pattern);
    }
    text.resize(size);
    return text;
}

// Every kind of token the splitting knows: plain, quoted with blanks inside, joined
// stretches, doubled quotes, empty quotes, tabs and control bytes as separators.
std::string CommandLineOfSize(std::size_t size) {
    std::string line = "prog ";
    line += Repeated("4711 \"Q 2\" ab\"cd ef\"gh \"a\"\"b\" \"\" x\ty\x01z ", size - line.size());
    return line;
}

// Entries with short and long names (254, 255 and 300 bytes, beyond the name limit),
// entries without "=", and the wanted name last, so the walk crosses the whole block.
std::string EnvironmentBlockOfSize(std::size_t size) {
    const std::string wanted = std::string("USERDOMAIN=qrVan", 16) + '\0';
    std::string entries;
    const std::string longNames[] = {std::string(254, 'N'), std::string(255, 'M'),
                                     std::string(300, 'L')};
    for (int i = 0; entries.size() + wanted.size() + 1 < size; ++i) {
        const std::string name = i % 16 == 0 ? longNames[(i / 16) % 3]
                                             : "VARIABLE_" + std::to_string(i);
        entries += name;
        if (i % 7 != 3) {
            entries.append("=some value ").append(std::to_string(i));
        }
        entries += '\0';
    }
    std::string block = entries.substr(0, size - wanted.size() - 1);
    block.back() = '\0';
    return block + wanted + '\0';
}

// A parameter value with blanks and "%" signs that are no placeholder of the six.
std::string ValueOfSize(std::size_t size) {
    return Repeated("C:\\Data\\in put%9 50% ", size);
}

struct ParameterValues {
    std::vector<std::string> values;
};

HostOperations HostWithParameters(ParameterValues& parameters) {
    HostOperations host{};
    host.context = &parameters;
    host.ParameterCount = [](void* context) {
        return static_cast<int>(static_cast<ParameterValues*>(context)->values.size());
    };
    host.Parameter = [](void* context, int index) {
        const auto& values = static_cast<ParameterValues*>(context)->values;
        return index >= 1 && index <= static_cast<int>(values.size())
                   ? values[static_cast<std::size_t>(index - 1)]
                   : std::string();
    };
    return host;
}

void FinishCase(benchmark::State& state, std::int64_t bytesPerRound) {
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * bytesPerRound);
}

void BM_SplitParameters(benchmark::State& state) {
    const std::string line = CommandLineOfSize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(SplitParameters(line));
    }
    FinishCase(state, state.range(0));
}

void BM_FindEnvironmentValue(benchmark::State& state) {
    const std::string block = EnvironmentBlockOfSize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindEnvironmentValue(block, "userdomain", kSingleByteText));
    }
    FinishCase(state, state.range(0));
}

// Six parameters of the given size each: every placeholder takes a long value. At 30,000
// bytes the argument string would have 180 KB, past what any Windows takes: it is
// measured without being built.
void BM_BuildArgumentString(benchmark::State& state) {
    ParameterValues parameters{
        std::vector<std::string>(6, ValueOfSize(static_cast<std::size_t>(state.range(0))))};
    const HostOperations host = HostWithParameters(parameters);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildArgumentString(host));
    }
    FinishCase(state, 6 * state.range(0));
}

// Parameters 1 to 3 of the given size each, filling each other's placeholders ("%2%2...",
// "%3%3...", "%4%4..."), parameter 4 empty: the plain rounds would grow with the cube of
// the size, the result is the short line of no parameters.
void BM_FeedingChain(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    ParameterValues parameters{
        {Repeated("%2", size), Repeated("%3", size), Repeated("%4", size), std::string()}};
    const HostOperations host = HostWithParameters(parameters);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildArgumentString(host));
    }
    FinishCase(state, 3 * state.range(0));
}

// A text of the given size with an occurrence every 32 bytes.
void BM_ReplaceAll(benchmark::State& state) {
    const std::string text =
        Repeated("%3 and the rest of thirty-two..", static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReplaceAll(text, "%3", "C:\\Data"));
    }
    FinishCase(state, state.range(0));
}

void BM_BuildCommandLine(benchmark::State& state) {
    const std::string path = "C:\\Program Files\\Product Folder\\KXMain.exe";
    const std::string arguments = ValueOfSize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildCommandLine(path, arguments));
    }
    FinishCase(state, state.range(0));
}

// The fastest of the repetitions: on a shared machine every disturbance only adds time,
// so the minimum is the steadiest measure of the rule's own cost.
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

// Block sizes: 1 KiB to 64 KiB, doubling. Value sizes: 30,000 bytes halved down to 468.
void BlockSizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t size = kSmallestBlock; size <= kLargestBlock; size *= 2) {
        b->Arg(size);
    }
    b->Complexity(benchmark::oN)->ComputeStatistics("min", Fastest);
}

void ValueSizes(benchmark::internal::Benchmark* b) {
    for (int shift = 6; shift >= 0; --shift) {
        b->Arg(kLargestValue >> shift);
    }
    b->Complexity(benchmark::oN)->ComputeStatistics("min", Fastest);
}

BENCHMARK(BM_SplitParameters)->Apply(BlockSizes);
BENCHMARK(BM_FindEnvironmentValue)->Apply(BlockSizes);
BENCHMARK(BM_BuildArgumentString)->Apply(ValueSizes);
BENCHMARK(BM_FeedingChain)->Apply(ValueSizes);
BENCHMARK(BM_ReplaceAll)->Apply(ValueSizes);
BENCHMARK(BM_BuildCommandLine)->Apply(ValueSizes);

// Keeps the measures that count (the fastest of the repetitions when the run repeats,
// else the one measurement, and the fitted complexity) and prints them as one table per
// case when every case has run, the repetitions of the cases being interleaved.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            Case& entry = cases_[run.run_name.function_name];
            if ((single || fastest) && !run.error_occurred) {
                entry.nanoseconds[std::stoll(run.run_name.args)] = run.GetAdjustedCPUTime();
            } else if (run.report_big_o) {
                entry.coefficient = run.GetAdjustedCPUTime();
            } else if (run.report_rms) {
                entry.rms = run.GetAdjustedCPUTime();
            }
        }
    }

    // Prints every case's times, its fit and each size against one eighth of it;
    // returns how many size steps grew faster than kLinearLimit allows.
    int PrintTables() const {
        int over = 0;
        for (const auto& [name, entry] : cases_) {
            std::printf("%s: fitted %.2f N ns (rms %.0f%%)\n", name.c_str(), entry.coefficient,
                        entry.rms * 100.0);
            for (const auto& [size, time] : entry.nanoseconds) {
                std::printf("  %6lld bytes %12.0f ns", static_cast<long long>(size), time);
                // The sizes are halvings of one size, so an eighth is three shifts away.
                const auto eighth = entry.nanoseconds.find(size >> 3);
                if (eighth != entry.nanoseconds.end()) {
                    const double ratio = time / eighth->second;
                    over += ratio > kLinearLimit ? 1 : 0;
                    std::printf("   x%.2f against %lld bytes%s", ratio,
                                static_cast<long long>(size >> 3),
                                ratio > kLinearLimit ? "  (above linear)" : "");
                }
                std::printf("\n");
            }
        }
        return over;
    }

private:
    struct Case {
        std::map<std::int64_t, double> nanoseconds;
        double coefficient = 0;
        double rms = 0;
    };
    std::map<std::string, Case> cases_;
};

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Keep freed memory in the process: otherwise glibc hands the larger tables back to
    // the system after every round and the next round pays page faults for them, a cost
    // of the benchmark's loop (and of this machine's kernel), not of the rule.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("CPU time of each byte rule (the fastest of the repetitions), and each size "
                "against one eighth of it (linear: about 8, at most %.0f)\n",
                kLinearLimit);
    const int over = reporter.PrintTables();
    std::printf(over == 0 ? "Every case grows linearly.\n"
                          : "%d size steps grew faster than linear.\n",
                over);
    benchmark::Shutdown();
    return 0;
}
