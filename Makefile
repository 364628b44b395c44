# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The front door: every target installs what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
RELEASE_BUILD ?= build-release
CLANG_BUILD ?= build-clang
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Every build made here treats a warning as an error, and registers the tests
# that need desktops, a screen reader and Debian's package tools; a plain
# cmake configure (a packager's) does neither.
WERROR     = -DKZ_WERROR=ON
DESKTOP_TESTS = -DKZ_DESKTOP_TESTS=ON
# The version is written once, in project() of CMakeLists.txt.
VERSION   := $(shell sed -n 's/^project.KolomZet VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
DEB        = $(BUILD)/kolom-zet_$(VERSION)_$(shell dpkg --print-architecture).deb
# The package's files carry the time of the last commit, unless the caller
# gives one: the same source packs to the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || \
                       dpkg-parsechangelog -l packaging/changelog -S Timestamp)

.PHONY: all deps build run test bench test-asan fuzz package deb-name check-reproducible \
        build-release test-clang lint-package lint-licence lint test-debian13 test-unstable test-cross \
        deps-windows qt-windows build-windows test-windows clean \
        windows check-reproducible-windows

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(WERROR) $(DESKTOP_TESTS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/kolom-zet

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Any sanitizer report ends the program that hit it, and a leak is an error.
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1 \
                UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (LeakSanitizer included), in its own build folder. The environment is
# CTest's, which also lists each test program's cases by running it.
# The end-to-end test runs this build's program, so it too runs sanitized. The
# packaging tests are left out: they check the release package's files, and
# packing a sanitized tree takes minutes.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) $(WERROR) $(DESKTOP_TESTS) -DKZ_SANITIZE=ON -DKZ_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) \
	  ctest --output-on-failure -j $(JOBS) -LE packaging

# libFuzzer on the rules and the computer's choice for FUZZ_SECONDS. New
# inputs go to $(FUZZ_BUILD)/corpus, the committed tests/fuzz/corpus is only
# read, and a failing input is saved as $(FUZZ_BUILD)/crash-<hash>.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) $(WERROR) -DCMAKE_CXX_COMPILER=clang++ -DKZ_FUZZ=ON \
	  -DKZ_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target board_fuzz
	mkdir -p $(FUZZ_BUILD)/corpus
	$(FUZZ_BUILD)/tests/fuzz/board_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=128 -timeout=10 \
	  -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus tests/fuzz/corpus

bench: build
	scripts/run-benchmarks $(BUILD)

# The Debian package, $(BUILD)/kolom-zet_<version>_<arch>.deb.
package: build
	SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cmake --build $(BUILD) --target package

# The package's file name, for scripts.
deb-name:
	@echo $(DEB)

# Two clones of the last commit at different paths must build the same
# package, byte for byte.
check-reproducible: deps
	scripts/check-reproducible

# What a Windows player downloads, from the one Kolom-Zet.exe of make
# build-windows: $(BUILD_WINDOWS)/kolom-zet-<version>-win64.zip and
# kolom-zet-<version>-win64-setup.exe (NSIS), dated SOURCE_DATE_EPOCH.
BUILD_WINDOWS ?= build-windows
# More switches for the Windows build's configure (-DBUILD_TESTING=OFF: the
# program alone).
WINDOWS_CMAKE_FLAGS ?=
WINDOWS_EXE   ?= $(BUILD_WINDOWS)/app/Kolom-Zet.exe
WINDOWS_ICON  ?= $(firstword $(wildcard icons/windows/*.ico icons/*.ico))
windows: build-windows
	SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) scripts/pack-windows $(WINDOWS_EXE) $(WINDOWS_ICON) \
	  $(VERSION) $(BUILD_WINDOWS)

# Two clones of the last commit at different paths must give the same zip
# and installer, byte for byte.
check-reproducible-windows: deps
	scripts/check-reproducible-windows

# The whole tree, tests and benchmarks included, as GCC builds it at -O3: the
# optimiser sees more and warns about more than at RelWithDebInfo.
build-release: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release $(WERROR) $(DESKTOP_TESTS)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# The whole tree built by clang++, and its tests. The end-to-end and packaging
# tests are left to the GCC build (make test): they check the same program's
# behaviour and files, and take most of the suite's time. This build draws with
# the portable pixel fills (KZ_SIMD=OFF), so the surface, painting and window
# tests also hold the path of targets without SSE2.
test-clang: deps
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DKZ_SIMD=OFF $(WERROR) $(DESKTOP_TESTS)
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE 'e2e|packaging'

# Debian's checks of the package: no error and no warning may remain.
lint-package: package
	lintian --fail-on error,warning $(DEB)

# Every file states its licence and copyright (REUSE).
lint-licence: deps
	reuse lint

lint: lint-package lint-licence

# The README's make test in a fresh root of another Debian release, made by
# mmdebstrap, holding a clone of this checkout's last commit (scripts/debian-root
# tells how). Debian 13 is checked in CI; unstable moves from day to day, so
# only by hand.
test-debian13: deps
	scripts/debian-root trixie 'make test'

test-unstable: deps
	scripts/debian-root unstable 'make test'

# A cross build for another Debian architecture (make test-cross ARCH=arm64)
# in a fresh Debian 13 root, its unit and widget tests run under qemu-user.
test-cross: deps
	$(if $(ARCH),,$(error make test-cross needs ARCH=<Debian architecture>, for instance ARCH=arm64))
	scripts/debian-root trixie 'scripts/cross-test $(ARCH) $(JOBS)'

# Windows (docs/windows.md). Only these targets install what they need
# beyond the Linux build's.
deps-windows: deps
	@scripts/install-deps --windows

# Qt for Windows, static, built from Debian's qt6-base source once a machine
# and kept outside the work tree (KZ_QT_WINDOWS names another folder).
qt-windows: deps-windows
	JOBS=$(JOBS) scripts/build-qt-windows >/dev/null

# The game and its tests cross-built for 64-bit Windows, in $(BUILD_WINDOWS):
# $(BUILD_WINDOWS)/app/Kolom-Zet.exe, one file linked statically.
build-windows: qt-windows
	cmake -S . -B $(BUILD_WINDOWS) -DCMAKE_BUILD_TYPE=Release $(WERROR) $(WINDOWS_CMAKE_FLAGS) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DKZ_QT_WINDOWS=$$(scripts/build-qt-windows --print-dir) \
	  -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/lib/wine/wine64
	cmake --build $(BUILD_WINDOWS) -j $(JOBS)
	scripts/check-windows-imports $(BUILD_WINDOWS)/app/Kolom-Zet.exe

# The unit and widget tests under Wine, through CTest. The end-to-end tests
# (CTest label e2e: the Wine desktop, which installs the program with the
# installer of make windows) are left to a step of their own, here below.
test-windows: windows
	scripts/test-windows $(BUILD_WINDOWS) $(JOBS) -LE e2e
	cd $(BUILD_WINDOWS) && ctest --output-on-failure -L e2e

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(RELEASE_BUILD) $(CLANG_BUILD) $(BUILD_WINDOWS)
