# Top-level entry points. Both targets install what is missing, configure and build first.
PRESET ?= default
BUILD_DIR := build/$(PRESET)

.PHONY: all deps build demo test check bench clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

demo: build
	@mkdir -p out
	$(BUILD_DIR)/app/ostrake export scenes/sample.scene.json -o out/sample.xml

test: build
	@ctest --preset $(PRESET)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer (clang), with a short run
# of each fuzz target; no report is allowed (scripts/run-check-tests says how a crash of the
# sanitizer runtime itself is told apart).
check: deps
	@cmake --preset check >/dev/null
	@cmake --build --preset check
	@scripts/run-check-tests

bench: build
	@cmake --build --preset $(PRESET) --target benchmarks

clean:
	@rm -rf build out
