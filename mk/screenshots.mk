# The screenshots in docs/ of the launcher's two messages and of the fatal failure report,
# taken from a virtual screen under Wine (tests/e2e/capture-screenshots.sh). Not part of
# `make test`; run it after a change to what the boxes show, and commit the PNG files.

.PHONY: screenshots

screenshots: win32
	tests/e2e/capture-screenshots.sh build/win32 docs
