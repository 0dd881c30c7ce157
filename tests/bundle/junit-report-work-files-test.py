#!/usr/bin/env python3
"""The bundle's JUnit file from work files that hold awkward text, one row a text.

    junit-report-work-files-test.py JUNIT_REPORT_EXE [WINE_RUN]

For each row, the work files run-tests.cmd leaves for junit_report.exe: suites.txt, a
suite that passed, one that failed, one that was skipped; the failed suite's GoogleTest
report holds the row's text in a failure's message and its CDATA section, as GoogleTest
1.12 writes them (the rule is written out below), followed by a test that passed; its
log, and the skipped suite's reason, hold the text as the program printed it. Each row
passes when the JUnit file parses with Python's XML parser, holds all three suites and
both test cases of the failed one, shows the text with every character XML 1.0 has no
place for as "\\uXXXX" (the rest as it was), and check-results.py finds it agreeing with
the console run-tests.cmd would have printed. WINE_RUN (scripts/wine-run.sh beside this
clone's tests unless given) starts the program.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))

ROWS = [
    ("U+FFFE", "before \ufffe after"),
    ("U+FFFF", "before \uffff after"),
    ("a closing testcase tag", "expected </testcase> in the report"),
    ("the end of a CDATA section", "a[b[0]]> c ]]]]>>"),
    ("an ampersand", "salt & pepper &amp; &#x1B;"),
    ("a less-than sign", "1 < 2 <testcase name=\"x\"> <![CDATA["),
    ("control characters", "nul\x00 bell\x07 escape\x1b[31m delete\x7f"),
]


def allowed_in_xml(c):
    code = ord(c)
    return (c in "\t\n\r" or 0x20 <= code <= 0xD7FF or 0xE000 <= code <= 0xFFFD
            or 0x10000 <= code <= 0x10FFFF)


def visible(text):
    """The text as the JUnit file must show it: each character XML has no place for as
    \\uXXXX."""
    return "".join(c if allowed_in_xml(c) else "\\u%04X" % ord(c) for c in text)


def gtest_valid(c):
    # GoogleTest drops the control characters XML has no place for, and nothing else.
    return ord(c) >= 0x20 or c in "\t\n\r"


def gtest_attribute(text):
    out = []
    for c in text:
        if c in "\t\n\r":
            out.append("&#x%02X;" % ord(c))
        elif gtest_valid(c):
            out.append({"<": "&lt;", ">": "&gt;", "&": "&amp;", "'": "&apos;",
                        '"': "&quot;"}.get(c, c))
    return "".join(out)


def gtest_cdata(text):
    kept = "".join(c for c in text if gtest_valid(c))
    return "<![CDATA[" + kept.replace("]]>", "]]>]]&gt;<![CDATA[") + "]]>"


def gtest_report(message):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<testsuites tests="2" failures="1" disabled="0" errors="0" name="AllTests">\n'
            '  <testsuite name="Awkward" tests="2" failures="1" disabled="0" skipped="0" '
            'errors="0">\n'
            '    <testcase name="Fails" status="run" result="completed" time="0" '
            'classname="Awkward">\n'
            f'      <failure message="{gtest_attribute(message)}" type="">'
            f'{gtest_cdata(message)}</failure>\n'
            '    </testcase>\n'
            '    <testcase name="PassesAfterIt" status="run" result="completed" time="0" '
            'classname="Awkward" />\n'
            '  </testsuite>\n'
            '</testsuites>\n')


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def run_row(exe, wine_run, root, label, text):
    folder = os.path.join(root, "".join(c if c.isalnum() else "-" for c in label))
    os.mkdir(folder)
    work = os.path.join(folder, "work-")
    log = f"[ RUN      ] Awkward.Fails\nx.cpp:1: Failure\n{text}\n"
    files = {
        "suites.txt": "unit 0\nlaunch 1\ntrace 77\n",
        "unit.log": "",
        "unit.xml": '<testsuites><testsuite name="Plain" tests="1">'
                    '<testcase name="Passes" status="run" result="completed" classname="Plain" />'
                    '</testsuite></testsuites>\n',
        "launch.log": log,
        "launch.xml": gtest_report(text),
        "trace.log": f"skipped: {text}\n",
    }
    for name, content in files.items():
        with open(work + name, "w", encoding="utf-8", errors="surrogatepass", newline="") as f:
            f.write(content)
    results = os.path.join(folder, "test-results.xml")
    subprocess.run([wine_run, exe, windows_path(results), windows_path(work)], check=True,
                   stdin=subprocess.DEVNULL)
    console = os.path.join(folder, "console")
    with open(console, "w", encoding="utf-8", errors="surrogatepass") as f:
        f.write(f"unit: passed\n{log}launch: FAILED, exit code 1\n"
                f"trace: skipped: {text}\n1 passed, 1 failed, 1 skipped\n")

    faults = []
    try:
        root_element = ElementTree.parse(results).getroot()
    except ElementTree.ParseError as error:
        return [f"Python's XML parser: {error}"]
    suites = {suite.get("name"): suite for suite in root_element.iter("testsuite")}
    if list(suites) != ["unit", "launch", "trace"]:
        faults.append(f"suites {list(suites)}")
    launch = suites.get("launch")
    cases = [case.get("name") for case in launch.findall("testcase")] if launch is not None else []
    if cases != ["Fails", "PassesAfterIt"]:
        faults.append(f"the failed suite's test cases are {cases}")
    failure = root_element.find(".//failure")
    kept = "".join(c for c in text if gtest_valid(c))
    if failure is None or failure.get("message") != visible(kept):
        faults.append(f"failure message {failure.get('message') if failure is not None else None!r}"
                      f", not {visible(kept)!r}")
    if failure is not None and failure.text != visible(kept):
        faults.append(f"failure text {failure.text!r}, not {visible(kept)!r}")
    out = root_element.find(".//system-out")
    if out is None or out.text != visible(log):
        faults.append(f"system-out {out.text if out is not None else None!r}, not {visible(log)!r}")
    skipped = root_element.find(".//skipped")
    if skipped is None or skipped.get("message") != visible(text):
        faults.append(f"skip reason {skipped.get('message') if skipped is not None else None!r}"
                      f", not {visible(text)!r}")
    check = subprocess.run([sys.executable, os.path.join(HERE, "check-results.py"), results,
                            console], capture_output=True, text=True)
    # Agreeing, with the failed suite: exit code 1.
    if check.returncode != 1:
        faults.append(f"check-results.py ended with {check.returncode}: {check.stderr.strip()}")
    return faults


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    exe = sys.argv[1]
    wine_run = sys.argv[2] if len(sys.argv) == 3 else os.path.join(HERE, "..", "..", "scripts",
                                                                   "wine-run.sh")
    failed = 0
    with tempfile.TemporaryDirectory() as root:
        for label, text in ROWS:
            faults = run_row(exe, wine_run, root, label, text)
            print(f"{label}: {'passed' if not faults else 'FAILED'}")
            for fault in faults:
                print(f"    {fault}")
            failed += bool(faults)
    print(f"junit_report work files: {len(ROWS) - failed} of {len(ROWS)} rows passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
