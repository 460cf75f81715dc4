# Thin wrapper: every target runs the set-up (a no-op once the packages are in), configures and builds.
PRESET ?= release
JOBS   ?= $(shell n=$$(nproc); [ $$n -gt 8 ] && n=8; echo $$n)
BUILD  := build/$(PRESET)
ARGS   ?=

.PHONY: all setup configure build run test bench fuzz clean web web-run web-test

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
	@$(MAKE) --no-print-directory web-test
endif

bench: build
	@bash bench/run $(BUILD)

# Each fuzzer for a minute over its corpus; they live in the Clang build only.
fuzz:
	@$(MAKE) --no-print-directory PRESET=clang build
	@VR_FUZZ_SECONDS=60 ctest --test-dir build/clang -R '^fuzz\.' -j $(JOBS) --output-on-failure

# The browser build: the libraries built with emscripten once (scripts/web-deps, outside the
# checkout), then the page in build/web. New libraries start the configuration afresh: what it
# found in the old ones is gone.
web: setup
	@prefix=$$(bash scripts/web-deps | tail -1) && \
	  export VRGAMES_WEB_PREFIX="$$prefix" NODE_PATH=/usr/share/nodejs && \
	  fresh=$$(grep -qxF "RECAST_INCLUDE_DIR:PATH=$$prefix/include/recastnavigation" build/web-build/CMakeCache.txt 2>/dev/null || echo --fresh) && \
	  cmake --preset web $$fresh >/dev/null && cmake --build build/web-build -j $(JOBS)

WEB_PORT ?= 8000
web-run: web
	@echo "The games are at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web >/dev/null

# The page played in headless Chromium (tests/web/run); part of `make test`.
web-test:
	@bash tests/web/run

clean:
	@rm -rf build
