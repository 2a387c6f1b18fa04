# Top-level entry points. Each installs what is missing (scripts/install-deps) and configures
# first, then builds what it needs.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
# What the command needs to run: the command, the plug-in library and the plug-in's resources
# (the host library comes with them). The test suite is the rest of the build.
COMMAND_TARGETS := ostrake_cli ostrake ostrake_resources

.PHONY: all deps configure build command demo test package check bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

command: configure
	@cmake --build --preset $(PRESET) --target $(COMMAND_TARGETS)

demo: command
	@mkdir -p out
	$(BUILD_DIR)/app/ostrake export scenes/sample.scene.json -o out/sample.xml

test: build
	@ctest --preset $(PRESET)

# The Debian package of the installation, in $(BUILD_DIR)/package/ (README: Installing).
package: command
	@cpack --config $(BUILD_DIR)/CPackConfig.cmake -B $(BUILD_DIR)/package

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
