# The documentation's samples of program output and its figures (README.md, the files in
# docs/, dist-files/USAGE.txt): each is compared with what a real run printed, by
# scripts/docs-samples.py.
#   make test-docs     runs the demo, draws the screenshots, runs the launch-cost bench and
#                      lists the unit tests and the ctest entries, then compares every
#                      sample and figure with them and with what the earlier steps of make
#                      test kept: the bundle's console output, the release archive; inside
#                      make test it also holds make test's time so far against the range
#                      the README gives
#   make docs-samples  the same runs, then rewrites the samples and pictures from them;
#                      after make test, so the bundle's and the archive's are fresh too

.PHONY: docs-runs docs-bench test-docs test-docs-checker docs-samples

SAMPLE_RUNS := build/samples
DOCUMENTS := README.md $(wildcard docs/*.md) dist-files/USAGE.txt

docs-runs: native windows
	@$(MAKE) --no-print-directory demo
	rm -rf $(SAMPLE_RUNS)/screenshots
	tests/e2e/capture-screenshots.sh build/win32 $(SAMPLE_RUNS)/screenshots
	build/native/tests/launcher_unit_tests --gtest_list_tests | sed -n 's/ *#.*//; /^[A-Za-z0-9_/]*\.$$/p; /^  /p' \
	    >$(SAMPLE_RUNS)/unit-tests.txt
	for preset in win32 win64; do \
	    ctest --preset $$preset -N | sed -n 's/^ *Test *#[0-9]*: //p' >$(SAMPLE_RUNS)/ctest-$$preset.txt || exit 1; \
	done

# The launch cost, run by the check itself, after every other run of make test (which
# side by side would load the machine and fail its check rounds), in a Wine prefix of its
# own: the bench ends its Wine server, which no other run may share.
docs-bench: windows
	@WINEPREFIX=$(CURDIR)/build/wine-prefix-bench $(MAKE) --no-print-directory bench-launch

# The checker first, on fixtures of its own: a changed word must fail it.
test-docs-checker: deps
	tests/docs/check-docs-samples.sh

test-docs: test-docs-checker docs-runs
	@$(MAKE) --no-print-directory docs-bench
	scripts/docs-samples.py check $(DOCUMENTS)

docs-samples: docs-runs
	@$(MAKE) --no-print-directory docs-bench
	scripts/docs-samples.py write $(DOCUMENTS)
