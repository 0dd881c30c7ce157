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

# Runs the launcher under Wine on a demo product folder and shows what the target received.
demo: windows
	demo/run-demo.sh

TEST_STEPS += test-windows
