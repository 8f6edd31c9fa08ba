# Two commands for a player: `make play` and `make test`. Each installs what is missing first:
# `make play` what building and playing need, `make test` the test tools besides.
.PHONY: play build test bench soak fuzz deps deps-play deps-package install uninstall package package-check \
	contact-sheet art format clean windows windows-package windows-bench deps-windows web web-play web-bench deps-web

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Where `make install` puts the game; DESTDIR, when given, stages it under another root.
PREFIX ?= /usr/local

deps-play:
	@scripts/install-deps play

deps-package:
	@scripts/install-deps package

deps-windows:
	@scripts/install-deps windows

deps:
	@scripts/install-deps test

deps-web:
	@scripts/install-deps web

build/build.ninja: | deps-play
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEBREAKER_TESTS=OFF

build: deps-play build/build.ninja
	cmake --build build -j $(JOBS)

play: build
	./build/game/tidebreaker

# The optimised build into PREFIX: PREFIX/bin/tidebreaker, the program folder PREFIX/lib/tidebreaker
# and its pictures, sounds and page in PREFIX/share/tidebreaker, with the desktop entry, metainfo,
# icons and manual page under PREFIX/share. The prefix is set at configure time, so that the manual
# page names the real folders.
install: build
	cmake -S . -B build -DCMAKE_INSTALL_PREFIX="$(PREFIX)"
	cmake --build build -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install build

# Removes exactly what the last `make install` put in place (build/install_manifest.txt lists it).
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=build/install_manifest.txt -P scripts/uninstall.cmake

# The Debian package build-package/tidebreaker_VERSION_ARCH.deb: its own optimised build for /usr,
# with Debian's build flags (all its hardening) and the game where Debian puts games (/usr/games,
# /usr/lib/games, /usr/share/games). Configured at each run, so an older build-package/ gets the
# folders of today's package. Its time stamps are the last commit's (packaging/CMakeLists.txt), so
# packing the same build again gives the same file.
package: deps-package
	cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEBREAKER_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr -DTIDEBREAKER_LAUNCHER_DIR=games -DTIDEBREAKER_PROGRAM_DIR=lib/games/tidebreaker \
	  -DTIDEBREAKER_DATA_DIR=share/games/tidebreaker \
	  "-DCMAKE_CXX_FLAGS=$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS) $$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
	cmake --build build-package -j $(JOBS)
	cd build-package && cpack -G DEB

# The package, checked: lintian finds no error, and it holds what a player needs and no more.
package-check: package
	scripts/check-package build-package

# The Windows program folder build-windows/game/ (tidebreaker.exe, sound/mp.exe, unit_tests.exe and
# the files beside them), cross-built with mingw-w64. SDL and the libraries beside it are built
# from Debian's sources into build-windows/libs the first time, and kept.
windows: deps-windows
	JOBS=$(JOBS) scripts/build-windows-libs build-windows
	[ -f build-windows/build.ninja ] || cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake -DCMAKE_FIND_ROOT_PATH=$(CURDIR)/build-windows/libs
	cmake --build build-windows -j $(JOBS)

# The zip (unpack and play) and the installer of the Windows build, in build-windows/.
windows-package: windows
	scripts/package-windows build-windows

# The Windows game under wine against a bare SDL window built the same way: CPU, memory, frame pacing.
windows-bench: windows
	scripts/measure-wine-game build-windows

# The game as a page in build-web/: index.html, tidebreaker.js, .wasm and .data, and page/. The
# libraries come from Debian's sources, built once for WebAssembly and kept in build-web/libs/.
# Debian's emscripten finds its helpers only through Debian's Node folder.
WEB_ENV = NODE_PATH=/usr/share/nodejs
build-web/cmake/build.ninja: | deps-web
	scripts/build-web-libraries build-web
	$(WEB_ENV) emcmake cmake -S . -B build-web/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DTB_WEB_LIBS=$(CURDIR)/build-web/libs/prefix -DTB_WEB_OUT=$(CURDIR)/build-web

web: deps-web build-web/cmake/build.ninja
	scripts/build-web-libraries build-web
	$(WEB_ENV) cmake --build build-web/cmake -j $(JOBS) --target tidebreaker

# The page's figures in headless Chromium: download, load to splash, frame pacing, CPU.
web-bench: web
	scripts/measure-web build-web

# Serves build-web/ on 127.0.0.1 and opens the page in the player's browser.
web-play: web
	python3 scripts/serve-web build-web

build-test/build.ninja: | deps
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTIDEBREAKER_SANITIZE=ON

test: deps build-test/build.ninja
	scripts/check-format
	$(MAKE) --no-print-directory web
	$(MAKE) --no-print-directory windows-package
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS) --label-exclude soak $(CTEST_ARGS)
	$(MAKE) --no-print-directory package-check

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
	cmake --build build-fuzz -j $(JOBS) --target fuzz_high_scores fuzz_scenario_script fuzz_recording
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
	rm -rf build build-test build-bench build-fuzz build-package build-windows build-web
