# The two commands at the top of the README: `make demo` and `make test`. Both install
# what they need on a fresh Debian 12 machine first (as root).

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

test: test-native

clean:
	rm -rf build dist
