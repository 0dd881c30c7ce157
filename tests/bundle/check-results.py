#!/usr/bin/env python3
"""Checks the test bundle's JUnit file against what run-tests.cmd printed.

    check-results.py RESULTS.xml CONSOLE

RESULTS.xml is the JUnit file run-tests.cmd wrote, CONSOLE its console output. Each
testsuite of the file is a suite of the run: failed when a testcase in it failed, skipped
when every testcase in it was skipped, else passed. The file agrees with the console
when it holds the suites the console names, in that order, each with the outcome the
console gives it, and when the closing line "N passed, N failed, N skipped" counts them.
Exit code 0 when they agree and no suite failed, 1 when they agree and a suite failed,
2 when they disagree (or the file cannot be read); the reason goes to stderr.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

SUITE_LINE = re.compile(r"^([a-z0-9-]+): (passed|skipped|FAILED)(?:$|[:,])")
CLOSING_LINE = re.compile(r"^(\d+) passed, (\d+) failed, (\d+) skipped$")


def junit_outcomes(path):
    root = ElementTree.parse(path).getroot()
    outcomes = []
    for suite in root.iter("testsuite"):
        cases = suite.findall("testcase")
        failed = any(case.find("failure") is not None or case.find("error") is not None
                     for case in cases)
        skipped = bool(cases) and all(case.find("skipped") is not None for case in cases)
        outcome = "failed" if failed or not cases else "skipped" if skipped else "passed"
        outcomes.append((suite.get("name"), outcome))
    return outcomes


def console_outcomes(path):
    with open(path, encoding="utf-8", errors="replace") as console:
        lines = [line.rstrip("\r\n") for line in console]
    outcomes = []
    for line in lines:
        match = SUITE_LINE.match(line)
        if match:
            outcomes.append((match.group(1), {"FAILED": "failed"}.get(match.group(2),
                                                                     match.group(2))))
    closing = CLOSING_LINE.match(lines[-1]) if lines else None
    counts = tuple(int(n) for n in closing.groups()) if closing else None
    return outcomes, counts


def main(results, console):
    try:
        in_file = junit_outcomes(results)
    except (OSError, ElementTree.ParseError) as error:
        print(f"check-results: cannot read {results}: {error}", file=sys.stderr)
        return 2
    on_console, counts = console_outcomes(console)
    if counts is None:
        print(f"check-results: {console} does not end with the closing line", file=sys.stderr)
        return 2
    counted = tuple(sum(1 for _, outcome in in_file if outcome == kind)
                    for kind in ("passed", "failed", "skipped"))
    if in_file != on_console:
        print(f"check-results: {results} says {in_file}, the console {on_console}",
              file=sys.stderr)
        return 2
    if counted != counts:
        print(f"check-results: {results} counts {counted} (passed, failed, skipped), "
              f"the closing line {counts}", file=sys.stderr)
        return 2
    failed = [name for name, outcome in in_file if outcome == "failed"]
    if failed:
        print(f"check-results: failed: {', '.join(failed)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
