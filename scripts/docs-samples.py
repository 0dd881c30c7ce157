#!/usr/bin/env python3
"""Keeps the documentation's samples of program output true to real runs.

    docs-samples.py check|write [--root DIR] FILE...

A sample is a block of a document that shows what a program printed. It is marked by a
line of its own just before it:

    <!-- sample: KIND ARGUMENT... -->

In Markdown the block is the fenced block that follows the marker; in plain text it runs
to a line `<!-- end of sample -->` (both marker lines carry the block's indentation, and
make-dist.sh drops them from the shipped text). KIND names the run the block comes from
(see SOURCES below); each reads what that run left under the build tree, with the parts
that vary from run to run (temporary folders, build paths) put in a fixed form. Every
picture a Markdown file shows from docs/ must match the one `make screenshots` draws
now (a copy of it under build/samples/screenshots), pixel for pixel. A table after a
marker `<!-- explains: demo-trace -->` must have a row for every line of the demo's
traces, and each of its rows must name a line the launcher's trace wording holds; in
plain text (USAGE.txt) such a table runs to a line `<!-- end of table -->`, each line
that starts without a blank is a row, its forms separated by " / ", and every piece of
wording in launcher/trace_texts.h must stand in one of its rows, so that every line the
launcher can trace is explained.

A figure is a number in the running text that a run produces (a program's size, a count,
a time). In Markdown it stands between two markers on one line:

    <!-- figure: KIND ARGUMENT... -->47,616<!-- /figure -->

and is compared with what this run gives (see FIGURES below). Plain text, which ships,
holds no figure markers.

check fails, with a diff, when a block differs from its run, when the run is missing, or
when a marker names no known run; write rewrites the blocks (and copies the pictures)
from the latest runs.
"""

import argparse
import difflib
import glob
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

MARKER = re.compile(r"^(\s*)<!-- sample: (.+?) -->\s*$")
FIGURE = re.compile(r"(?<!`)<!-- figure: (.+?) -->(.*?)<!-- /figure -->")
END_OF_TABLE = "<!-- end of table -->"
EXPLAINS = re.compile(r"^<!-- explains: (\S+) -->\s*$")
END = "<!-- end of sample -->"
PICTURE = re.compile(r"!\[[^\]]*\]\((docs/[^)]+\.png)\)")


class MissingRun(Exception):
    """The run a sample comes from has left nothing to compare with."""


class Runs:
    """The outputs the runs of `make test` (and `make bench`) left under ROOT."""

    def __init__(self, root):
        self.root = root
        self.samples = os.path.join(root, "build", "samples")

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def read(self, path, made_by, errors="strict"):
        if not os.path.isfile(path):
            raise MissingRun(f"{os.path.relpath(path, self.root)} is missing: run {made_by}")
        with open(path, encoding="utf-8", errors=errors) as file:
            return file.read().replace("\r\n", "\n").split("\n")[:-1] or [""]

    def one(self, pattern, made_by):
        found = sorted(glob.glob(self.path(pattern)))
        if not found:
            raise MissingRun(f"nothing matches {pattern}: run {made_by}")
        return found[-1]

    # The console output of run-tests.cmd, from the bundle's run under Wine 8 (or, with
    # wine10, under Wine 10).
    def bundle(self, arch, part="all", wine="wine8"):
        if wine not in ("wine8", "wine10"):
            raise ValueError(f"bundle runs under wine8 or wine10, not {wine!r}")
        folder = "bundle" if wine == "wine8" else "bundle-wine10"
        out = self.one(f"build/samples/{folder}/launcher-tests-*-{arch}.out", "make test-windows")
        # Wine's own notes on its error stream (winevdm's, on a damaged program that a
        # test starts, and its cmd's on a path past its limit) are no part of what the
        # script prints on Windows. The folder's name comes in the console's code page,
        # not UTF-8, and is put in a fixed form, where the script names it and where it
        # names the JUnit file in it.
        lines = [re.sub(r"^(JUnit results: ).*\\(test-results\.xml)$", r"\1<folder>\\\2",
                        re.sub(r"^(Testing \S+ in ).*$", r"\1<folder>\\", line))
                 for line in self.read(out, "make test-windows", errors="replace")
                 if not line.startswith("winevdm: ") and line != "File name is too long."]
        if part == "last":
            return lines[-1:]
        if part != "all":
            raise ValueError(f"bundle takes 'all' or 'last', not {part!r}")
        return lines

    # The file names in the release archive that the reproducibility check made.
    def release_files(self):
        archive = self.one("build/reproducible/first/dist/launcher-[0-9]*.zip",
                           "make test-reproducible")
        with zipfile.ZipFile(archive) as packed:
            return packed.namelist()

    # make demo's output: "== program" heads, then one "-- title" block for each run,
    # found here by the last part of the folder it was started in ("   in FOLDER").
    def demo_runs(self):
        runs = {}
        arch = None
        current = None
        for line in self.read(self.path("build", "demo", "output.txt"), "make demo"):
            head = re.match(r"^== .*\\(win32|win64)\\launcher\.exe$", line)
            if head:
                arch = head.group(1)
                continue
            if line.startswith("-- "):
                current = [line]
                continue
            if current is None:
                continue
            folder = re.match(r"^   in .*\\([^\\]+)$", line)
            if folder:
                runs[(arch, folder.group(1))] = current
            if line == "":
                current = None
            elif not line.startswith("   its picture: "):
                current.append(fixed_domain(line))
        return runs

    def demo_run(self, arch, folder):
        runs = self.demo_runs()
        if (arch, folder) not in runs:
            raise MissingRun(f"make demo's output has no run of {arch} in {folder!r}")
        return runs[(arch, folder)]

    def demo(self, arch, *folder):
        return self.demo_run(arch, " ".join(folder))

    def demo_trace(self, arch, *folder):
        return trace_of(self.demo_run(arch, " ".join(folder)))

    def demo_tool(self, arch, *folder):
        return tool_lines_of(self.demo_run(arch, " ".join(folder)))

    def demo_box(self, arch, *folder):
        run = self.demo_run(arch, " ".join(folder))
        lines = [line.strip() for number, line in enumerate(run)
                 if line.startswith("   the user sees a message box: ")
                 or number and run[number - 1].startswith("   the user sees a message box")]
        if not lines:
            raise MissingRun(f"make demo's run of {arch} in {' '.join(folder)!r} showed no box")
        return lines

    # The launch cost as this run's `make bench-launch` recorded it (make test-docs runs
    # it), its build paths relative to the project.
    def launch_cost(self):
        return self.read(os.path.join(self.samples, "launch-cost.txt"), "make test-docs")

    # The programs of the release archive that the reproducibility check made: name, size.
    def release_sizes(self):
        archive = self.one("build/reproducible/first/dist/launcher-[0-9]*.zip",
                           "make test-reproducible")
        with zipfile.ZipFile(archive) as packed:
            return {entry.filename: entry.file_size for entry in packed.infolist()}

    # Any output a run keeps under build/samples/ (a path below it).
    def output(self, relative):
        return self.read(os.path.join(self.samples, relative), "make test")


# A line launcher-trace prints: the milliseconds since its start, two blanks, the line.
TOOL_LINE = re.compile(r"^ *\d+ ms  (\S.*)$")


def tool_lines_of(run):
    """What launcher-trace printed in a demo run: the command typed, then its lines."""
    return [line[3:] for line in run if line.startswith("   > ")] + \
        [line[5:] for line in run if TOOL_LINE.match(line[5:])]


def trace_of(run):
    """The lines of a demo run's trace, as the launcher sent them (launcher-trace's own
    lines and times left out)."""
    lines = []
    for line in run:
        shown = TOOL_LINE.match(line[5:])
        if shown and shown.group(1).startswith("launcher: "):
            lines.append(shown.group(1))
    return lines


def without_varying(kind, lines):
    """The lines of a sample or its run, with what varies from run to run in them in a
    fixed form: launcher-trace's times and the process id Windows gave; the bench's date,
    the machine's processors and load, and every measured time, ratio and working set (its
    words, sizes and imports stay)."""
    if kind == "launch-cost":
        return [re.sub(r" +", " ", re.sub(r"\d+\.\d+", "#.#",
                       re.sub(r"\d+ processors?,", "N processors,",
                              re.sub(r"\d{4}-\d\d-\d\d \d\d:\d\d UTC", "<date>", line))))
                for line in lines]
    if kind != "demo-tool":
        return lines
    return [re.sub(r"(as process |after )\d+", r"\1N",
                   re.sub(r"^ *\d+ ms  ", "N ms  ", line)) for line in lines]


def fixed_domain(line):
    """USERDOMAIN is the machine's own: Wine takes it from the host's name."""
    return re.sub(r"(USERDOMAIN (?:admits|does not admit) the developer candidates: ).*$",
                  r"\1<domain>", line)


SOURCES = {
    "bundle": Runs.bundle,
    "release-files": Runs.release_files,
    "demo": Runs.demo,
    "demo-trace": Runs.demo_trace,
    "demo-box": Runs.demo_box,
    "demo-tool": Runs.demo_tool,
    "launch-cost": Runs.launch_cost,
    "output": Runs.output,
}


# Figures: the numbers in the running text that a run produces.

def thousands(number):
    return f"{number:,}"


def suite_lines(runs, arch):
    return [line for line in runs.bundle(arch)
            if re.match(r"^[a-z0-9-]+: (passed|skipped|FAILED)", line)]


def listed_tests(runs):
    """The unit suite's tests, as `launcher_unit_tests --gtest_list_tests` lists them."""
    return runs.output("unit-tests.txt")


def figure_size(runs, document, program):
    sizes = runs.release_sizes()
    if program not in sizes:
        raise MissingRun(f"the release archive holds no {program}")
    return thousands(sizes[program])


def figure_suites(runs, document, arch):
    return str(len(suite_lines(runs, arch)))


def figure_unit_tests(runs, document):
    return thousands(sum(1 for line in listed_tests(runs) if line.startswith("  ")))


def figure_unit_groups(runs, document):
    return str(sum(1 for line in listed_tests(runs) if line and not line.startswith(" ")))


def figure_ctest_entries(runs, document, preset):
    return str(len([line for line in runs.output(f"ctest-{preset}.txt") if line]))


def figure_files(runs, document, folder):
    """The files under a folder of the project, as committed with this run's sources."""
    return str(sum(len(names) for _, _, names in os.walk(runs.path(folder))))


def figure_release_files(runs, document):
    return str(len(runs.release_files()))


BENCH_TARGETS = re.compile(r"^\s*b/a: time ([\d.]+), peak working set ([\d.]+)\s+"
                           r"\(targets: time at most ([\d.]+), working set at most ([\d.]+)\)")


BENCH_GOAL = re.compile(r"^\s*f/b: time ([\d.]+),.*\(goal: at most ([\d.]+)\)")


def bench_line(document, arch, pattern, what):
    """The numbers of the line `pattern` matches in the document's own launch-cost
    sample, in its section for `arch`."""
    bits = {"win32": "32-bit", "win64": "64-bit"}[arch]
    section = None
    for line in document:
        head = re.search(r"Launch cost under Wine, (\d\d-bit)", line)
        if head:
            section = head.group(1)
        shown = pattern.match(line)
        if shown and section == bits:
            return list(map(float, shown.groups()))
    raise MissingRun(f"the document's launch-cost sample states no {what} for {bits}")


def figure_bench_targets(runs, document, arch):
    """"met" or "missed": the launcher against the direct start (b/a), as the document's
    own launch-cost sample shows it, against its targets, so that the words next to it
    can never hide a miss."""
    duration, memory, duration_target, memory_target = bench_line(
        document, arch, BENCH_TARGETS, "targets")
    return "met" if duration <= duration_target and memory <= memory_target else "missed"


def figure_bench_goal(runs, document, arch):
    """"met" or "missed": the launcher through launcher-trace against the launcher alone
    (f/b), as the document's own launch-cost sample shows it, against its goal."""
    ratio, goal = bench_line(document, arch, BENCH_GOAL, "goal")
    return "met" if ratio <= goal else "missed"


def check_test_minutes(shown):
    """make test's time so far (its documentation check is its last step) against the
    range the text gives, "A to B"; only inside make test, which sets the start. A time
    outside the range is said, not counted as a difference; a range not written
    "A to B" is one."""
    bounds = re.fullmatch(r"(\d+) to (\d+)", shown)
    if not bounds:
        return f"make test's time must read 'A to B' (minutes), not {shown!r}"
    started = os.environ.get("LAUNCHER_TEST_STARTED", "")
    if not started.isdigit():
        print("docs: make test's time not compared: this check runs outside make test")
        return None
    minutes = (int(time.time()) - int(started)) / 60
    low, high = map(int, bounds.groups())
    print(f"docs: this make test took {minutes:.1f} min up to its documentation check")
    # Said, never failed: a run's time depends on the machine and its load, and on
    # whether this run installed the packages first.
    if not low <= minutes <= high:
        print(f"docs: note: this make test took {minutes:.1f} min, outside the {low} to "
              f"{high} min the text gives: if runs take that long now, give their range")
    return None


FIGURES = {
    "size": figure_size,
    "suites": figure_suites,
    "unit-tests": figure_unit_tests,
    "unit-groups": figure_unit_groups,
    "ctest-entries": figure_ctest_entries,
    "release-file-count": figure_release_files,
    "files": figure_files,
    "bench-targets": figure_bench_targets,
    "bench-goal": figure_bench_goal,
}


def check_figures(lines, runs, name, write, problems):
    """Compares (or, writing, replaces) every figure in `lines`; True if any changed."""
    changed = False
    for number, line in enumerate(lines):
        pieces = []
        last = 0
        for figure in FIGURE.finditer(line):
            kind, *arguments = figure.group(1).split()
            shown = figure.group(2)
            where = f"{name}:{number + 1}: figure {figure.group(1)!r}"
            if name.endswith(".txt"):
                problems.append(f"{where}: plain text ships as it is: no figure markers")
                continue
            if kind == "make-test-minutes":
                problem = check_test_minutes(shown)
                if problem:
                    problems.append(f"{where}: {problem}")
                continue
            if kind not in FIGURES:
                problems.append(f"{where}: no figure is known as {kind!r} "
                                f"(known: make-test-minutes, {', '.join(sorted(FIGURES))})")
                continue
            try:
                expected = FIGURES[kind](runs, lines, *arguments)
            except (MissingRun, TypeError, KeyError) as missing:
                problems.append(f"{where}: {missing}")
                continue
            if expected == shown:
                continue
            if write:
                pieces.append(line[last:figure.start(2)] + expected)
                last = figure.end(2)
                continue
            problems.append(f"{where} reads {shown!r}, this run gives {expected!r}")
        if pieces:
            lines[number] = "".join(pieces) + line[last:]
            changed = True
    return changed


def expected_lines(runs, marked):
    kind, *arguments = marked.split()
    if kind not in SOURCES:
        raise MissingRun(f"no run is known as {kind!r} (known: {', '.join(sorted(SOURCES))})")
    try:
        return SOURCES[kind](runs, *arguments)
    except (TypeError, ValueError) as error:
        raise MissingRun(f"{marked!r}: {error}") from error


def blocks(lines):
    """(marker index, first line, end line, indent, marked) for each sample in a document."""
    for index, line in enumerate(lines):
        marker = MARKER.match(line)
        if not marker:
            continue
        indent, marked = marker.group(1), marker.group(2)
        start = index + 1
        if start < len(lines) and lines[start].strip().startswith("```"):
            fence = lines[start].strip()[:3]
            end = next((i for i in range(start + 1, len(lines))
                        if lines[i].strip() == fence), None)
            first = start + 1
        else:
            end = next((i for i in range(start, len(lines))
                        if lines[i] == indent + END), None)
            first = start
        yield index, first, end, indent, marked


def trace_wording(root):
    """The text of every trace constant in launcher/trace_texts.h."""
    path = os.path.join(root, "launcher", "trace_texts.h")
    with open(path, encoding="utf-8") as file:
        source = file.read()
    texts = []
    for value in re.findall(r"=\s*((?:\"(?:[^\"\\]|\\.)*\"\s*)+);", source):
        texts.append("".join(re.findall(r"\"((?:[^\"\\]|\\.)*)\"", value)))
    return texts


PLACEHOLDER = r"…|\.\.\.|<[^>]+>|\b[NM]\b"


def row_pattern(form):
    """A trace line's form as a table writes it (`chosen: …`, `error N`) as a pattern."""
    pattern = ""
    for piece in re.split(f"({PLACEHOLDER})", form):
        if piece in ("…", "...") or piece.startswith("<"):
            pattern += ".*"
        elif piece in ("N", "M"):
            pattern += r"\d+"
        else:
            pattern += re.escape(piece)
    return pattern


def table_rows(lines, index, plain):
    """(line number, forms) for each row of the table after the marker at `index`: in
    Markdown the backticked forms of a row's first cell; in plain text each line that
    starts without a blank, its forms separated by " / ", up to the end of the table."""
    rows = []
    for number in range(index + 1, len(lines)):
        line = lines[number]
        if plain:
            if line == END_OF_TABLE:
                return rows
            if line.strip() and not line[0].isspace():
                rows.append((number, line.strip().split(" / ")))
            continue
        if not line.startswith("|"):
            if rows:
                break
            continue
        forms = re.findall(r"`([^`]+)`", line.split("|")[1])
        if forms:
            rows.append((number, forms))
    if plain:
        return None
    return rows


def check_explained_table(lines, index, runs, name, problems):
    """The table after an `explains` marker: every row names a line the launcher's
    wording holds, every piece of that wording stands in a row, and a row explains every
    line the demo's runs traced."""
    kind = EXPLAINS.match(lines[index]).group(1)
    if kind != "demo-trace":
        problems.append(f"{name}:{index + 1}: no run is known as {kind!r} for a table")
        return
    rows = table_rows(lines, index, name.endswith(".txt"))
    if rows is None:
        problems.append(f"{name}:{index + 1}: the table has no line {END_OF_TABLE!r}")
        return
    wording = trace_wording(runs.root)
    for number, forms in rows:
        for form in forms:
            lead = re.split(PLACEHOLDER, form)[0].rstrip(" :,(")
            if lead and not any(text and (text.startswith(lead) or lead.startswith(text))
                                for text in wording):
                problems.append(f"{name}:{number + 1}: the trace has no line that begins "
                                f"{lead!r}")
    written = [form for _, forms in rows for form in forms]
    for text in dict.fromkeys(wording):
        if text.strip() and not any(text.strip() in form for form in written):
            problems.append(f"{name}:{index + 1}: no row of the table holds the trace's "
                            f"wording {text.strip()!r} (launcher/trace_texts.h)")
    patterns = [re.compile(row_pattern(form)) for form in written]
    try:
        traced = [line for run in runs.demo_runs().values() for line in trace_of(run)]
    except MissingRun as missing:
        problems.append(f"{name}:{index + 1}: {missing}")
        return
    for line in dict.fromkeys(traced):
        text = line.removeprefix("launcher: ")
        if not any(pattern.fullmatch(text) for pattern in patterns):
            problems.append(f"{name}:{index + 1}: no row of the table explains the traced "
                            f"line {line!r}")


def same_picture(first, second):
    result = subprocess.run(["compare", "-metric", "AE", first, second, "null:"],
                            capture_output=True, text=True)
    return result.returncode == 0 and result.stderr.strip() == "0", result.stderr.strip()


def check_pictures(text, runs, name, write, problems):
    for picture in dict.fromkeys(PICTURE.findall(text)):
        drawn = os.path.join(runs.samples, "screenshots", os.path.basename(picture))
        shown = runs.path(picture)
        if not os.path.isfile(drawn):
            problems.append(f"{name}: {picture}: no picture drawn by this build "
                            f"({os.path.relpath(drawn, runs.root)}): run make test-docs")
            continue
        same, differing = (False, "no such file") if not os.path.isfile(shown) \
            else same_picture(drawn, shown)
        if same:
            continue
        if write:
            shutil.copyfile(drawn, shown)
            print(f"{picture}: taken from this build's screenshot")
        else:
            problems.append(f"{name}: {picture} is not what this build shows "
                            f"({differing} pixels differ): run make docs-samples")


def process(path, runs, write):
    name = os.path.relpath(path, runs.root) if os.path.isabs(path) else path
    with open(path, encoding="utf-8", newline="") as file:
        text = file.read()
    lines = text.split("\n")
    problems = []
    replacements = []
    for index, first, end, indent, marked in blocks(lines):
        if end is None:
            problems.append(f"{name}:{index + 1}: sample {marked!r} has no end")
            continue
        try:
            expected = [indent + line if line else line for line in expected_lines(runs, marked)]
        except MissingRun as missing:
            problems.append(f"{name}:{index + 1}: sample {marked!r}: {missing}")
            continue
        kind = marked.split()[0]
        shown = without_varying(kind, lines[first:end])
        if shown == without_varying(kind, expected):
            continue
        if write:
            replacements.append((first, end, expected))
            continue
        # Only what differs for good: the times and ids that vary stay out of the diff.
        diff = difflib.unified_diff(shown, without_varying(kind, expected),
                                    f"{name}, from line {first + 1}", "what the run printed",
                                    lineterm="")
        problems.append(f"{name}:{index + 1}: sample {marked!r} differs from its run:\n"
                        + "\n".join(diff))
    for index, line in enumerate(lines):
        if EXPLAINS.match(line):
            check_explained_table(lines, index, runs, name, problems)
    if name.endswith(".md"):
        check_pictures(text, runs, name, write, problems)
    for first, end, expected in reversed(replacements):
        lines[first:end] = expected
    figures_changed = check_figures(lines, runs, name, write, problems)
    if replacements or figures_changed:
        with open(path, "w", encoding="utf-8", newline="") as file:
            file.write("\n".join(lines))
        print(f"{name}: {len(replacements)} sample(s) and the figures taken from their runs")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("mode", choices=["check", "write"])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("files", nargs="+")
    options = parser.parse_args()
    runs = Runs(os.path.abspath(options.root))
    problems = []
    count = figures = 0
    for path in options.files:
        problems += process(path, runs, options.mode == "write")
        with open(path, encoding="utf-8") as file:
            text = file.read()
        count += sum(1 for line in text.split("\n") if MARKER.match(line))
        figures += len(FIGURE.findall(text))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"docs: {len(problems)} place(s) where the documents and their runs differ",
              file=sys.stderr)
        return 1
    if options.mode == "check":
        print(f"docs: {count} samples and {figures} figures match their runs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
