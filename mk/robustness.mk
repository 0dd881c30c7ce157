# Robustness: the native unit suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the libFuzzer targets in fuzz/ (each checks properties of a byte rule, not only
# that nothing crashes).
#   make test-sanitizers   build and run the asan preset
#   make test-fuzz-short   each target briefly, from the committed seeds (part of make test)
#   make fuzz              each target for FUZZ_SECONDS, corpus kept in build/fuzz/corpus;
#                          `make -j4 fuzz` runs the four at once

.PHONY: asan-build test-sanitizers fuzz-build test-fuzz-short fuzz

FUZZ_TARGETS := split_command_line find_environment_value argument_string build_command_line
FUZZ_SECONDS ?= 600
FUZZ_SHORT_SECONDS ?= 8

asan-build: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

test-sanitizers: asan-build
	ctest --preset asan

fuzz-build: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

# A fresh corpus each time, so every run of the test starts from the same seeds.
test-fuzz-short: fuzz-build
	rm -rf build/fuzz/short-corpus
	@for target in $(FUZZ_TARGETS); do \
	    fuzz/run-fuzzer.sh build/fuzz $$target $(FUZZ_SHORT_SECONDS) build/fuzz/short-corpus || exit 1; \
	done

fuzz: $(addprefix fuzz-run-,$(FUZZ_TARGETS))

.PHONY: $(addprefix fuzz-run-,$(FUZZ_TARGETS))
$(addprefix fuzz-run-,$(FUZZ_TARGETS)): fuzz-run-%: fuzz-build
	fuzz/run-fuzzer.sh build/fuzz $* $(FUZZ_SECONDS) build/fuzz/corpus
