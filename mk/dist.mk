# The release archive, the check that two clean builds give the same bytes, and the check
# of a signed and branded release.
#   make dist   dist/launcher-<version>.zip from the programs built in build/dist; takes
#               BRAND_ICON, BRAND_PRODUCT, BRAND_COMPANY, BRAND_DESCRIPTION (branding) and
#               SIGN_PKCS12, SIGN_PASSWORD, SIGN_TIMESTAMP_URL (signing), as make variables
#               or from the environment: make hands both on to the scripts' environment.

.PHONY: dist test-reproducible test-release

dist: deps
	scripts/build-shipped.sh build/dist
	scripts/make-dist.sh build/dist/win32 build/dist/win64 dist

test-reproducible: deps
	scripts/check-reproducible.sh

# Signs and brands with a throwaway certificate and icon, and runs the result under Wine.
test-release: windows
	tests/release/check-release.sh
