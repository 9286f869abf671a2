# Thin wrapper over CMake and CTest.
#   make run    installs what is needed, builds and starts the designer
#   make test   installs what is needed, builds with warnings as errors and runs the whole
#               test suite headless, once normally and once under AddressSanitizer +
#               UndefinedBehaviorSanitizer
#   make check  the normal test pass only (quicker while developing)
#   make bench  builds the benchmarks and runs every one (a few minutes); each prints a table
#               of medians against its bare-Qt floor. BENCH=operations runs only
#               bench/bench_operations; BENCH_ARGS="--sizes 1000 --only drag" passes options on.
#   make bench-quick  the same on a small subset of sizes and rounds (about a minute)
#   make fuzz   installs clang, builds the libFuzzer targets in build-fuzz/ (not part of test)
#   make fuzz-run  runs each fuzz target (or FUZZ_TARGET) for FUZZ_SECONDS from the fixtures
#   make test-slow  installs valgrind, builds, and runs tests as on a slow machine (not part of
#               test): tst_ItemLayers and tst_Export under valgrind, then the whole suite on one
#               CPU core that a busy loop shares (SLOW_JOBS tests at a time)
#   make install   builds and installs the programs, desktop entry, file type, icons and manual
#               page under PREFIX (default /usr/local), below DESTDIR when that is set
#   make package   builds the Debian package build/led-layout-designer_<version>_<arch>.deb

BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGET ?=
SLOW_JOBS ?= 1
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=
# Passed to CMake when set; the test targets set it, the build tree keeps it afterwards.
WERROR ?=
CONFIGURE_WERROR = $(if $(WERROR),-DWERROR=$(WERROR))

.PHONY: setup setup-test configure build run check test test-sanitize test-slow bench bench-quick fuzz fuzz-run \
	clean install package

setup:
	@bash tools/setup.sh

# What only the tests run, on top of the rest.
setup-test:
	@bash tools/setup.sh test

configure: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CONFIGURE_WERROR)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: configure
	cmake --build $(BUILD) -j$(JOBS) --target led-layout-designer
	./$(BUILD)/led-layout-designer

check: WERROR = ON
check: setup-test build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-sanitize: WERROR = ON
test-sanitize: setup-test
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON $(CONFIGURE_WERROR)
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	cd $(SANITIZE_BUILD) && $(CURDIR)/tools/sanitized-ctest.sh $(JOBS)

test:
	$(MAKE) check
	$(MAKE) test-sanitize

test-slow: WERROR = ON
test-slow: build
	@bash tools/setup.sh slow
	@bash tools/test-slow.sh $(BUILD) $(SLOW_JOBS)

# The programs and what a desktop needs of them; DESTDIR stages the files for a package.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package, its dependencies read from the programs by dpkg-shlibdeps.
package: build
	cd $(BUILD) && cpack -G DEB

BENCH ?= *
BENCH_ARGS ?=

# Only the programs of the sources there are now: CMake also keeps bench_*_autogen folders
# there, and programs whose source is gone stay behind in an older build folder.
bench: build
	@set -e; for b in $(BUILD)/bench/bench_$(BENCH); do \
		if [ -f "$$b" ] && [ -x "$$b" ] && [ -f "bench/$$(basename "$$b").cpp" ]; then \
			echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b" $(BENCH_ARGS); \
		fi; \
	done

bench-quick:
	@BENCH_QUICK=1 $(MAKE) --no-print-directory bench

fuzz:
	@bash tools/setup.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -DFUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j$(JOBS)

fuzz-run: fuzz
	@bash tools/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGET)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
