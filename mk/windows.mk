# The Windows programs: cross-built for 32- and 64-bit, tested under Wine and Xvfb.

.PHONY: windows win32 win64 test-windows demo

win32 win64: deps
	cmake --preset $@
	cmake --build --preset $@ -j $(JOBS)

windows: win32 win64

# One Wine prefix and one display for the whole run; the Wine server stays up between
# test programs so each one starts quickly.
test-windows: windows
	scripts/with-wine-display.sh sh -c 'ctest --preset win32 && ctest --preset win64'

# Builds the two launchers and what the demo needs (no test suite), runs each in four
# folders under Wine and shows every outcome with its trace (demo/run-demo.sh).
demo: deps
	JOBS=$(JOBS) demo/run-demo.sh
