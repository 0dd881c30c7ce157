# The screenshots in docs/ of the launcher's two messages and of the fatal failure report,
# taken from a virtual screen under Wine (tests/e2e/capture-screenshots.sh). `make test`
# draws them again and fails when they differ from the ones in docs/ (mk/docs.mk); run
# this (or `make docs-samples`) after a change to what the boxes show, and commit them.

.PHONY: screenshots

screenshots: win32
	tests/e2e/capture-screenshots.sh build/win32 docs
