# `make bench`: the launch cost under Wine for both programs, then the growth of the byte
# rules (native, optimised). Benchmarks, not tests: `make test` only builds them, so they
# are not in TEST_STEPS.

.PHONY: bench bench-launch bench-rules

BENCH_NATIVE_DIR := build/bench-native

# One after the other, so neither disturbs the other's timing.
bench:
	@$(MAKE) --no-print-directory bench-launch && $(MAKE) --no-print-directory bench-rules

bench-launch: windows
	bench/run-launch-cost.sh

bench-rules: deps
	cmake -S . -B $(BENCH_NATIVE_DIR) -DCMAKE_BUILD_TYPE=Release -DLAUNCHER_BUILD_TESTS=OFF
	cmake --build $(BENCH_NATIVE_DIR) -j $(JOBS) --target byte_rules_benchmark
	$(BENCH_NATIVE_DIR)/bench/byte_rules_benchmark --benchmark_min_time=0.1 \
	    --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
