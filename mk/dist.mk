# The release archive, and the check that two clean builds give the same bytes.

.PHONY: dist test-reproducible

dist: windows
	scripts/make-dist.sh build/win32 build/win64 dist

test-reproducible: deps
	scripts/check-reproducible.sh

TEST_STEPS += test-reproducible
