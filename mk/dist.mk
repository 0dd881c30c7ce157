# The release archive, the check that two clean builds give the same bytes, and the check
# of a signed and branded release.
#   make dist   dist/launcher-<version>.zip from the programs built in build/dist
#               (scripts/make-dist.sh); takes BRAND_ICON, BRAND_PRODUCT, BRAND_COMPANY,
#               BRAND_DESCRIPTION (branding) and SIGN_PKCS12, SIGN_PASSWORD,
#               SIGN_TIMESTAMP_URL, SIGN_TIMEOUT_SECONDS, SIGN_CA_FILE (signing), as make
#               variables or from the environment.

.PHONY: dist test-reproducible test-release

DIST_BUILD_DIR ?= build/dist
DIST_DIR ?= dist

# make would expand a `$` in a setting (and run what `$(shell ...)` names) when it hands
# the setting on: each one given is handed on as its exact text instead.
DIST_SETTINGS := BRAND_ICON BRAND_PRODUCT BRAND_COMPANY BRAND_DESCRIPTION \
    SIGN_PKCS12 SIGN_PASSWORD SIGN_TIMESTAMP_URL SIGN_TIMEOUT_SECONDS SIGN_CA_FILE
$(foreach setting,$(DIST_SETTINGS),$(if $(filter undefined,$(origin $(setting))),,\
    $(eval override $(setting) := $$(value $(setting)))$(eval export $(setting))))

dist: deps
	scripts/make-dist.sh "$(DIST_BUILD_DIR)" "$(DIST_DIR)"

test-reproducible: deps
	scripts/check-reproducible.sh

# Signs and brands with a throwaway certificate and icon, and runs the result under Wine.
test-release: windows
	tests/release/check-release.sh
