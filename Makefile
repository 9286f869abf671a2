# Thin wrapper over CMake and CTest.
#   make run    installs what is needed, builds and starts the designer
#   make test   installs what is needed, builds and runs the whole test suite headless,
#               once normally and once under AddressSanitizer + UndefinedBehaviorSanitizer
#   make check  the normal test pass only (quicker while developing)
#   make bench  builds the benchmarks and runs them

BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: setup build run check test test-sanitize bench clean

setup:
	@bash tools/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/led-layout-designer

check: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-sanitize: setup
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j$(JOBS)

test:
	$(MAKE) check
	$(MAKE) test-sanitize

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
