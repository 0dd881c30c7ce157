# The Windows programs: cross-built for 32- and 64-bit, tested under Wine and Xvfb.

BUNDLE_ARCHES := win32 win64
BUNDLE_WINE8_RUNS := $(addprefix test-bundle-wine8-,$(BUNDLE_ARCHES))
BUNDLE_WINE10_RUNS := $(addprefix test-bundle-wine10-,$(BUNDLE_ARCHES))

.PHONY: windows win32 win64 test-windows windows-tests demo test-windows-suites \
    test-bundle-archives $(BUNDLE_WINE8_RUNS) $(BUNDLE_WINE10_RUNS) test-bundle-results

win32 win64: deps
	cmake --preset $@
	cmake --build --preset $@ -j $(JOBS)

windows: win32 win64

# The Windows test bundle: dist/launcher-tests-<version>-win32.zip and -win64.zip, around
# the release archive that RELEASE_ARCHIVE names (an archive, or the folder that holds
# launcher-<version>.zip); without it, make dist makes one in dist/.
windows-tests: windows $(if $(RELEASE_ARCHIVE),,dist)
	scripts/make-windows-tests.sh build/win32 build/win64 "$(or $(RELEASE_ARCHIVE),dist)" dist

# Wine 8 runs the suites through ctest; both Wines, Wine 8 and Wine 10 (the chroot make
# deps set up, scripts/wine10.sh), run the bundle's two archives as a deployer runs them
# (tests/bundle/run-under-wine.sh): from a fresh deep folder with cmd's syntax in its
# name, on a 1024x768 screen, as an ordinary Windows machine has. The suites the bundle
# carries run only from it (ctest's entries labelled "bundle" are the same suites, for a
# developer's ctest run). Each part has a Wine prefix, a Wine server and a display of its
# own, so make -j runs them side by side (make test does). The bundle is made around the
# release archive that the reproducibility check made, where that ran. Its JUnit file is
# checked against its console once more, on a run with a suite made to fail, under Wine 10.
test-windows: $(BUNDLE_WINE8_RUNS) $(BUNDLE_WINE10_RUNS) test-bundle-results test-windows-suites

test-windows-suites: windows
	scripts/with-wine-display.sh sh -c 'ctest --preset win32 -LE bundle && ctest --preset win64 -LE bundle'

BUNDLE_VERSION = $(shell sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/win32/CMakeCache.txt)
BUNDLE_RELEASE = $(firstword $(wildcard build/reproducible/first/dist/launcher-[0-9]*.zip))
bundle_archive = dist/launcher-tests-$(BUNDLE_VERSION)-$(1).zip

test-bundle-archives: windows
	$(if $(BUNDLE_RELEASE),,$(MAKE) --no-print-directory dist)
	scripts/make-windows-tests.sh build/win32 build/win64 "$(or $(BUNDLE_RELEASE),dist)" dist

# Wine 8's console output is kept for the README's samples.
$(BUNDLE_WINE8_RUNS): test-bundle-wine8-%: test-bundle-archives
	BUNDLE_OUTPUT_DIR=$(CURDIR)/$(SAMPLE_RUNS)/bundle WINEPREFIX=$(CURDIR)/build/wine-prefix-bundle-$* \
	    WINE_SCREEN=1024x768 scripts/with-wine-display.sh tests/bundle/run-under-wine.sh $(call bundle_archive,$*)

$(BUNDLE_WINE10_RUNS): test-bundle-wine10-%: test-bundle-archives
	BUNDLE_OUTPUT_DIR=$(CURDIR)/$(SAMPLE_RUNS)/bundle-wine10 WINEPREFIX=$(CURDIR)/build/wine10-prefix-$* \
	    WINE_SCREEN=1024x768 scripts/wine10.sh scripts/with-wine-display.sh \
	    tests/bundle/run-under-wine.sh $(call bundle_archive,$*)

# In the prefix of Wine 10's 32-bit run, after it.
test-bundle-results: test-bundle-wine10-win32
	WINEPREFIX=$(CURDIR)/build/wine10-prefix-win32 scripts/wine10.sh scripts/with-wine-display.sh \
	    tests/bundle/check-results-test.sh $(call bundle_archive,win32)

# Builds the two launchers and what the demo needs (no test suite), runs each in four
# folders under Wine and shows every outcome with its trace (demo/run-demo.sh).
demo: deps
	JOBS=$(JOBS) demo/run-demo.sh
