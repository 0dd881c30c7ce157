#!/usr/bin/env bash
# Runs one fuzz target for a bounded time:
#   fuzz/run-fuzzer.sh BUILD_DIR TARGET SECONDS CORPUS_ROOT
# TARGET is the rule's name (split_command_line, find_environment_value, argument_string,
# build_command_line). The corpus grows in CORPUS_ROOT/TARGET, seeded from the committed
# fuzz/seeds/TARGET, which the run never writes. A broken property or a sanitizer report
# leaves the input in BUILD_DIR/artifacts/ and makes the script fail. The full log is
# BUILD_DIR/logs/TARGET.log; one summary line goes to stdout.
set -euo pipefail

if [[ $# -ne 4 ]]; then
    echo "usage: $0 BUILD_DIR TARGET SECONDS CORPUS_ROOT" >&2
    exit 2
fi
build_dir=$1 target=$2 seconds=$3 corpus_root=$4
seeds="$(cd "$(dirname "$0")" && pwd)/seeds/$target"
program="$build_dir/fuzz/${target}_fuzzer"
[[ -x "$program" ]] || { echo "$program not built (make fuzz-build)" >&2; exit 2; }
[[ -d "$seeds" ]] || { echo "no seeds in $seeds" >&2; exit 2; }

corpus="$corpus_root/$target"
log="$build_dir/logs/$target.log"
mkdir -p "$corpus" "$build_dir/artifacts" "$build_dir/logs"

status=0
"$program" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build_dir/artifacts/$target-" "$corpus" "$seeds" >"$log" 2>&1 || status=$?

runs=$(grep -o '^stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
echo "$target: ${seconds}s, ${runs:-?} runs, ${coverage:-cov: ?}, corpus $(ls "$corpus" | wc -l) files, exit $status"
if [[ $status -ne 0 ]]; then
    grep -E 'property broken|ERROR: |runtime error|SUMMARY' "$log" | head -20 >&2 || true
    echo "full log: $log" >&2
fi
exit "$status"
