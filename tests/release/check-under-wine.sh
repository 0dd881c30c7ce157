#!/usr/bin/env bash
# The Wine part of check-release.sh, run inside scripts/with-wine-display.sh: each of the
# signed, branded programs shows the brand it was given (BRAND_* in the environment), and
# runs the end-to-end suite's typical case; each trace tool shows the brand's product,
# company and icon with its own description, and prints the trace of both launchers.
#   check-under-wine.sh LAUNCHER_EXE LAUNCHER64_EXE LAUNCHER_TRACE_EXE LAUNCHER_TRACE64_EXE
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
# Wine reads its command-line arguments in the locale's character set: the names are UTF-8.
export LC_ALL=C.UTF-8

company=(--no-company)
[[ -z "${BRAND_COMPANY:-}" ]] || company=("--company=$BRAND_COMPANY")
status=0
for row in "$1 win32" "$2 win64"; do
    read -r program arch <<<"$row"
    build="$here/build/$arch"
    wine "$here/build/win32/tests/windows/branding_check.exe" "$program" "--icon=$BRAND_ICON" \
        "--product=$BRAND_PRODUCT" "--description=$BRAND_DESCRIPTION" "${company[@]}" || status=1
    wine "$build/tests/e2e/e2e_tests.exe" "--launcher=$program" \
        "--probe=$build/tests/windows/probe_target.exe" \
        "--crash-program=$build/tests/e2e/e2e_crash_program.exe" \
        --gtest_filter='TypicalRunTest.*' --gtest_brief=1 || status=1
    # Either tool runs either launcher.
    for tool in "$3" "$4"; do
        wine "$here/build/win32/tests/e2e/launcher_trace_tests.exe" "--trace-tool=$tool" \
            "--launcher=$program" "--probe=$build/tests/windows/probe_target.exe" \
            "--crash-program=$build/tests/e2e/e2e_crash_program.exe" \
            --gtest_filter='LauncherTraceTest.WritesUtf8WhenRedirected' --gtest_brief=1 || status=1
    done
done
for tool in "$3" "$4"; do
    wine "$here/build/win32/tests/windows/branding_check.exe" "$tool" "--icon=$BRAND_ICON" \
        "--product=$BRAND_PRODUCT" "--description=Runs the launcher and prints its trace" \
        "${company[@]}" || status=1
done
exit $status
