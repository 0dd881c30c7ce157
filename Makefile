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

# The order of `make test`: the cheap checks first, one after the other, so a broken rule
# or a misplaced include fails in seconds; then the builds and the Wine suites side by
# side, as many at once as JOBS allows, each part's output shown whole when it ends; the
# documentation's samples last, as they compare with what the steps before them printed
# (their runs, the demo and the pictures, go side by side with the rest).
TEST_FIRST := \
    test-layers \
    test-workflows \
    test-native
TEST_SIDE_BY_SIDE := \
    test-windows \
    test-reproducible \
    test-release \
    test-sanitizers \
    test-fuzz-short
TEST_LAST := \
    test-docs
TEST_STEPS := $(TEST_FIRST) $(TEST_SIDE_BY_SIDE) $(TEST_LAST)

# The start is handed on, so the documentation check can hold the time so far against the
# README's range.
test: export LAUNCHER_TEST_STARTED := $(shell date +%s)
test:
	@started=$$(date +%s); \
	for step in $(TEST_FIRST); do $(MAKE) --no-print-directory $$step || exit 1; done; \
	$(MAKE) --no-print-directory -j $(JOBS) --output-sync=target TEST_RUN=1 \
	    $(TEST_SIDE_BY_SIDE) $(TEST_LAST) || exit 1; \
	took=$$(($$(date +%s) - started)); \
	echo "make test took $$((took / 60)) min $$((took % 60)) s with JOBS=$(JOBS)"

# Within make test's one run of the rest: the bundle is made around the archive the
# reproducibility check made; the demo builds in the trees the Windows builds use, so after
# them; the samples are compared after every run they are taken from.
ifdef TEST_RUN
test-bundle-archives: | test-reproducible
docs-runs: | windows
test-docs: | $(TEST_SIDE_BY_SIDE)
endif

clean:
	rm -rf build dist
