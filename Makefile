# Thin wrapper: every target runs the set-up (a no-op once the packages are in), configures and builds.
PRESET ?= release
JOBS   ?= $(shell n=$$(nproc); [ $$n -gt 8 ] && n=8; echo $$n)
BUILD  := build/$(PRESET)
ARGS   ?=

.PHONY: all setup configure build run test bench fuzz clean

all: build

setup:
	@bash scripts/setup

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/vrgames $(ARGS)

# The release build's tests, then, when no preset was named, the same tests built with Clang under
# the sanitizers, where the fuzzers run 10 s each over their corpora: `make test` runs every test.
test: build
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure
ifeq ($(origin PRESET),file)
	@$(MAKE) --no-print-directory PRESET=clang test
endif

bench: build
	@bash bench/run $(BUILD)

# Each fuzzer for a minute over its corpus; they live in the Clang build only.
fuzz:
	@$(MAKE) --no-print-directory PRESET=clang build
	@VR_FUZZ_SECONDS=60 ctest --test-dir build/clang -R '^fuzz\.' -j $(JOBS) --output-on-failure

clean:
	@rm -rf build
