# The Windows programs: cross-built for 32- and 64-bit, tested under Wine and Xvfb.

.PHONY: windows win32 win64 test-windows windows-tests demo

win32 win64: deps
	cmake --preset $@
	cmake --build --preset $@ -j $(JOBS)

windows: win32 win64

# The Windows test bundle: dist/launcher-tests-<version>-win32.zip and -win64.zip, around
# the release archive that RELEASE_ARCHIVE names (an archive, or the folder that holds
# launcher-<version>.zip); without it, make dist makes one in dist/.
windows-tests: windows $(if $(RELEASE_ARCHIVE),,dist)
	scripts/make-windows-tests.sh build/win32 build/win64 "$(or $(RELEASE_ARCHIVE),dist)" dist

# One Wine prefix and one display for the whole run; the Wine server stays up between
# test programs so each one starts quickly. The suites the bundle carries run once, from
# the bundle as a deployer runs it (tests/bundle/run-under-wine.sh); ctest runs the rest
# (those labelled "bundle" are the same suites, for a developer's ctest run). The bundle
# is made around the release archive that the reproducibility check made, where that ran;
# it runs on a 1024x768 screen, as an ordinary Windows machine has, and its JUnit file is
# checked against its console, once on a run with a suite made to fail.
test-windows: windows
	scripts/with-wine-display.sh sh -c 'ctest --preset win32 -LE bundle && ctest --preset win64 -LE bundle'
	$(MAKE) --no-print-directory windows-tests \
	    RELEASE_ARCHIVE=$(firstword $(wildcard build/reproducible/first/dist/launcher-[0-9]*.zip))
	version=$$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/win32/CMakeCache.txt) && \
	    BUNDLE_OUTPUT_DIR=$(CURDIR)/$(SAMPLE_RUNS)/bundle WINE_SCREEN=1024x768 scripts/with-wine-display.sh sh -c \
	        'tests/bundle/run-under-wine.sh "$$1" "$$2" && tests/bundle/check-results-test.sh "$$1"' sh \
	        dist/launcher-tests-$$version-win32.zip dist/launcher-tests-$$version-win64.zip

# Builds the two launchers and what the demo needs (no test suite), runs each in four
# folders under Wine and shows every outcome with its trace (demo/run-demo.sh).
demo: deps
	JOBS=$(JOBS) demo/run-demo.sh
