# Two commands for a player: `make play` and `make test`. Each installs what is missing first.
.PHONY: play build test bench deps contact-sheet art clean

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
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS) --label-exclude soak $(CTEST_ARGS)

build-bench/build.ninja: | deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEBREAKER_TESTS=OFF -DTIDEBREAKER_BENCH=ON

bench: deps build-bench/build.ninja
	cmake --build build-bench -j $(JOBS)
	scripts/run-bench build-bench

# Regenerates every picture from our own generator, and the review sheet.
art:
	python3 assets/tools/make_art.py

contact-sheet:
	mkdir -p build
	python3 assets/tools/contact_sheet.py build/contact-sheet.png
	@echo "wrote build/contact-sheet.png"

clean:
	rm -rf build build-test build-bench
