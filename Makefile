# The two commands at the top of the README: `make demo` and `make test`. Both install
# what they need on a fresh Debian 12 machine first (as root).
#
# Each part of the test run lives in a fragment under mk/ and adds its step to
# TEST_STEPS; `make test` runs the steps in that order.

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

TEST_STEPS := test-native
include $(sort $(wildcard mk/*.mk))

# Sequential on purpose: each step builds on the tools the first one installed.
test:
	@for step in $(TEST_STEPS); do $(MAKE) --no-print-directory $$step || exit 1; done

clean:
	rm -rf build dist
