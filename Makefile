# The two commands at the top of the README: `make demo` and `make test`. Both install
# what they need on a fresh Debian 12 machine first (as root).
#
# Each part of the test run is a target defined in a fragment under mk/; TEST_STEPS
# below names them in the order `make test` runs them.

JOBS ?= $(shell nproc)
export CTEST_PARALLEL_LEVEL ?= $(JOBS)

.PHONY: all deps native test test-native clean

all: native

deps:
	@scripts/install-deps.sh

native: deps
	cmake --preset native
	cmake --build --preset native -j $(JOBS)

test-native: native
	ctest --preset native

include mk/layers.mk mk/workflows.mk mk/windows.mk mk/dist.mk mk/robustness.mk mk/bench.mk mk/screenshots.mk \
    mk/docs.mk

# The order of `make test`: the cheap checks first, so a broken rule or a misplaced
# include fails in seconds; the Wine suites next; the documentation's samples last, as
# they compare with what the steps before them printed.
TEST_STEPS := \
    test-layers \
    test-workflows \
    test-native \
    test-reproducible \
    test-release \
    test-sanitizers \
    test-fuzz-short \
    test-windows \
    test-docs

# Sequential on purpose: each step builds on the tools the first one installed. The start
# is handed on, so the documentation check can hold the time against the README's.
test: export LAUNCHER_TEST_STARTED := $(shell date +%s)
test:
	@for step in $(TEST_STEPS); do $(MAKE) --no-print-directory $$step || exit 1; done

clean:
	rm -rf build dist
