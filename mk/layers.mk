# The layers: only host/windows/ (and the tests' Windows programs) may reach a Windows
# header; scripts/check-layers.sh says which file does where another does.

.PHONY: test-layers

test-layers: deps
	scripts/check-layers.sh
