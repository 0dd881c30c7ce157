# `make bench`: the launch cost under Wine for both programs, then the growth of the byte
# rules (native, optimised). Benchmarks, not tests: `make test` only builds them, so they
# are not in TEST_STEPS.
#   make bench ROUNDS=40   the number of timed rounds of each way to start (default 20)
# The launch cost's output, headed by the date, the machine's load and the rounds, is kept
# in build/samples/launch-cost.txt, its paths relative to this folder: the documentation
# check (make test-docs, which runs bench-launch) compares docs/developing.md's sample
# with it, and make docs-samples copies it there.

.PHONY: bench bench-launch bench-rules

BENCH_NATIVE_DIR := build/bench-native
ROUNDS ?= 20

# One after the other, so neither disturbs the other's timing.
bench:
	@$(MAKE) --no-print-directory bench-launch && $(MAKE) --no-print-directory bench-rules

# The Wine prefix first, so that the note of its making stays out of the record.
bench-launch: windows
	scripts/wine-prefix.sh
	{ echo "make bench ROUNDS=$(ROUNDS), $$(date -u '+%Y-%m-%d %H:%M UTC'), $$(wine --version)," \
	      "$$(nproc) processors, load average $$(cut -d' ' -f1-3 /proc/loadavg) at the start" && \
	  echo && bench/run-launch-cost.sh --rounds $(ROUNDS); } >build/launch-cost.txt
	mkdir -p $(SAMPLE_RUNS)
	ROOT='Z:$(subst /,\,$(CURDIR))' perl -pe 's/\Q$$ENV{ROOT}\E\\//g' build/launch-cost.txt \
	    >$(SAMPLE_RUNS)/launch-cost.txt
	cat $(SAMPLE_RUNS)/launch-cost.txt

bench-rules: deps
	cmake -S . -B $(BENCH_NATIVE_DIR) -DCMAKE_BUILD_TYPE=Release -DLAUNCHER_BUILD_TESTS=OFF
	cmake --build $(BENCH_NATIVE_DIR) -j $(JOBS) --target byte_rules_benchmark
	$(BENCH_NATIVE_DIR)/bench/byte_rules_benchmark --benchmark_min_time=0.1 \
	    --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
