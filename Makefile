# Two commands for a player: `make play` and `make test`. Each installs what is missing first.
.PHONY: play build test bench soak fuzz deps contact-sheet art format clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

deps:
	@scripts/install-deps

build/build.ninja: | deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEBREAKER_TESTS=OFF

build: deps build/build.ninja
	cmake --build build -j $(JOBS)

play: build
	./build/game/tidebreaker

build-test/build.ninja: | deps
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTIDEBREAKER_SANITIZE=ON

test: deps build-test/build.ninja
	scripts/check-format
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS) --label-exclude soak $(CTEST_ARGS)

build-bench/build.ninja: | deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEBREAKER_TESTS=OFF -DTIDEBREAKER_BENCH=ON

bench: deps build-bench/build.ninja
	cmake --build build-bench -j $(JOBS)
	scripts/run-bench build-bench

# The bot's two-hour play under the sanitizers, invariants checked after every frame (about half
# an hour); `make test` runs a two-minute one.
soak: deps build-test/build.ninja
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -L '^soak$$'

# libFuzzer over the high-score loader and the scenario reader, FUZZ_SECONDS each. It needs clang
# and its fuzzer runtime, which nothing else does: they are installed here when missing.
FUZZ_SECONDS ?= 60
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
fuzz: deps
	@echo 'extern "C" int LLVMFuzzerTestOneInput(const char *, unsigned long) { return 0; }' | \
	  clang++ -x c++ -fsanitize=fuzzer -o /dev/null - 2>/dev/null || { \
	  echo "fuzz: installing clang and its fuzzer runtime"; \
	  $(SUDO) apt-get update -qq && $(SUDO) apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev; }
	cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS) --target fuzz_high_scores fuzz_scenario_script
	fuzz/run-fuzzers build-fuzz $(FUZZ_SECONDS)

# Rewrites every C++ file of the tree to .clang-format.
format:
	git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format -i

# Regenerates every picture from our own generator, and the review sheet.
art:
	python3 assets/tools/make_art.py

contact-sheet:
	mkdir -p build
	python3 assets/tools/contact_sheet.py build/contact-sheet.png
	@echo "wrote build/contact-sheet.png"

clean:
	rm -rf build build-test build-bench build-fuzz
