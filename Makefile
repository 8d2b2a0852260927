# Thin wrapper over CMake. `make play` and `make test` are the two commands of the README.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
RELEASE_BUILD ?= build-release
WEB_BUILD ?= build-web
FUZZ_SECONDS ?= 10
# Debian's Emscripten finds its node modules only here.
export NODE_PATH ?= /usr/share/nodejs

.PHONY: deps build release play test test-main test-asan fuzz-smoke bench assets clean web
.PHONY: deps-play deps-package package pot

# The packages each task needs: play asks for the compiler, CMake and the game's libraries only.
deps:
	@tools/install_deps.sh test

deps-play:
	@tools/install_deps.sh play

deps-package:
	@tools/install_deps.sh package

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(BUILD) -j $(JOBS)

release: deps-play
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DSILLVANE_BUILD_TESTS=OFF -DSILLVANE_BUILD_BENCH=OFF
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target sillvane

play: release
	$(RELEASE_BUILD)/sillvane

# A .deb of the release build ($(RELEASE_BUILD)/sillvane_<version>_<arch>.deb): sudo dpkg -i it,
# sudo dpkg -r sillvane removes it.
package: deps-package release
	cd $(RELEASE_BUILD) && cpack -G DEB

# Regenerates localization/ui.pot from the list of text keys and merges it into the catalogues.
pot:
	python3 tools/i18n/make_pot.py --merge

test: deps web test-main test-asan fuzz-smoke
	@# One closing line for the whole run (ctest's own lines scroll away under the fuzz output).
	@cat $(BUILD)/ctest-summary.txt $(ASAN_BUILD)/ctest-summary.txt | awk '{p += $$1; f += $$2} END {printf "tests: %d passed, %d failed\n", p, f}'

test-main: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) | tee ctest.log
	@sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2 \1/p' $(BUILD)/ctest.log | awk '{print $$1 - $$2, $$2}' > $(BUILD)/ctest-summary.txt

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSILLVANE_SANITIZE=ON -DSILLVANE_BUILD_BENCH=OFF -DSILLVANE_BUILD_TOOLS=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) -L 'unit|integration' | tee ctest.log
	@sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2 \1/p' $(ASAN_BUILD)/ctest.log | awk '{print $$1 - $$2, $$2}' > $(ASAN_BUILD)/ctest-summary.txt

fuzz-smoke: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSILLVANE_BUILD_FUZZ=ON -DSILLVANE_SANITIZE=ON -DSILLVANE_BUILD_TESTS=OFF -DSILLVANE_BUILD_BENCH=OFF -DSILLVANE_BUILD_TOOLS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@set -e; for f in fuzz/*.cpp; do \
	  [ -e "$$f" ] || continue; \
	  name=$$(basename $$f .cpp); \
	  echo "fuzz smoke: $$name ($(FUZZ_SECONDS) s)"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  $(FUZZ_BUILD)/$$name -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 $(FUZZ_BUILD)/corpus/$$name $$( [ -d fuzz/corpus/$$name ] && echo fuzz/corpus/$$name ) 2>&1 | tail -n 2; \
	done

bench: deps
	cmake -S . -B $(RELEASE_BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DSILLVANE_BUILD_TESTS=OFF
	cmake --build $(RELEASE_BUILD)-bench -j $(JOBS) --target sillvane_bench
	$(RELEASE_BUILD)-bench/sillvane_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

# The browser build: build-web/site (the page and everything it loads) and build-web/sillvane-web.zip.
web: deps
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WEB_BUILD) -j $(JOBS)

assets: build
	cmake --build $(BUILD) -j $(JOBS) --target assets

# Pictures of the room, the plant views, the save notice and the interface to look at, one folder
# each under $(PREVIEWS).
PREVIEWS ?= $(BUILD)/previews
.PHONY: previews
previews: build
	cmake --build $(BUILD) -j $(JOBS) --target sillvane_previews
	$(BUILD)/sillvane_previews $(PREVIEWS)

clean:
	rm -rf $(WEB_BUILD) $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(RELEASE_BUILD) $(RELEASE_BUILD)-bench
