# The documentation's samples of program output (README.md, dist-files/USAGE.txt): each
# block is compared with what a real run printed, by scripts/docs-samples.py.
#   make test-docs     runs the demo and draws the screenshots, then compares every sample
#                      with them and with what the earlier steps of make test kept: the
#                      bundle's console output, the release archive (part of make test)
#   make docs-samples  the same runs, then rewrites the samples and pictures from them;
#                      after make test, so the bundle's and the archive's are fresh too

.PHONY: docs-runs test-docs test-docs-checker docs-samples

SAMPLE_RUNS := build/samples
DOCUMENTS := README.md dist-files/USAGE.txt

docs-runs: win32
	@$(MAKE) --no-print-directory demo
	rm -rf $(SAMPLE_RUNS)/screenshots
	tests/e2e/capture-screenshots.sh build/win32 $(SAMPLE_RUNS)/screenshots

# The checker first, on fixtures of its own: a changed word must fail it.
test-docs-checker: deps
	tests/docs/check-docs-samples.sh

test-docs: test-docs-checker docs-runs
	scripts/docs-samples.py check $(DOCUMENTS)

docs-samples: docs-runs
	scripts/docs-samples.py write $(DOCUMENTS)
