# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The front door: every target installs what it needs and is missing first,
# no more (scripts/install-deps tells the tiers): make run only what builds
# and runs the game, make test what the tests need too.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
RELEASE_BUILD ?= build-release
CLANG_BUILD ?= build-clang
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# CI's builds, which nobody debugs, leave the debug information out
# (NO_DEBUG_INFO=1, for make test and make test-clang): it takes a quarter of
# the compiler's time, and the compilers make the same code without it. The
# flags after dpkg-buildflags' -g are RelWithDebInfo's own, given each time
# so that the build folder's cache keeps no earlier choice.
NO_DEBUG_INFO ?=
RELWITHDEBINFO_FLAGS = "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g$(if $(NO_DEBUG_INFO),0) -DNDEBUG"
# Every build made here treats a warning as an error, and registers the tests
# that need desktops, a screen reader and Debian's package tools; a plain
# cmake configure (a packager's) does neither.
WERROR     = -DKZ_WERROR=ON
DESKTOP_TESTS = -DKZ_DESKTOP_TESTS=ON
# The package's version, as dpkg-buildpackage names the package after it: the
# changelog's (a packaging test checks it against project() in CMakeLists.txt).
# Read when used, after the tools that read it are installed.
VERSION    = $(shell dpkg-parsechangelog -S Version)
DEB        = $(BUILD)/kolom-zet_$(VERSION)_$(shell dpkg --print-architecture).deb
# Every build made here has the flags Debian's package is built with
# (dpkg-buildflags, hardened as debian/hardening.mk says), so the tests run
# the program as it ships. CMake reads no CPPFLAGS: they go with CXXFLAGS.
# The flags are read here, before any target runs: where dpkg-buildflags is
# missing (dpkg-dev, in a fresh system), what the game needs goes in first.
ifeq (,$(shell command -v dpkg-buildflags))
ifneq (,$(filter-out clean deb-name,$(or $(MAKECMDGOALS),all)))
$(info Makefile: dpkg-buildflags is missing: installing what the game needs first)
$(shell scripts/install-deps run >&2)
endif
endif
include debian/hardening.mk
KZ_BUILDFLAG = $(shell DEB_BUILD_MAINT_OPTIONS="$(DEB_BUILD_MAINT_OPTIONS)" \
                 DEB_CFLAGS_MAINT_APPEND="$(DEB_CFLAGS_MAINT_APPEND)" \
                 DEB_CXXFLAGS_MAINT_APPEND="$(DEB_CXXFLAGS_MAINT_APPEND)" dpkg-buildflags --get $(1))
DEB_FLAGS := "-DCMAKE_CXX_FLAGS=$(call KZ_BUILDFLAG,CPPFLAGS) $(call KZ_BUILDFLAG,CXXFLAGS)" \
             "-DCMAKE_EXE_LINKER_FLAGS=$(call KZ_BUILDFLAG,LDFLAGS)" \
             "-DCMAKE_SHARED_LINKER_FLAGS=$(call KZ_BUILDFLAG,LDFLAGS)"
# The package is built from a copy of the work tree's files in here:
# dpkg-buildpackage writes its results next to the source folder.
DEB_SRC    = $(BUILD)/deb-src

.PHONY: all deps deps-run deps-test deps-clang deps-package deps-roots deps-windows build run test bench \
        test-asan fuzz package deb-name check-reproducible check-package build-release test-clang \
        lint-package lint-licence lint test-debian13 test-unstable test-cross \
        qt-windows build-windows windows check-reproducible-windows test-windows clean

all: build

# Every tier; the targets below install theirs.
deps:
	@scripts/install-deps all

deps-run deps-test deps-clang deps-package deps-roots deps-windows: deps-%:
	@scripts/install-deps $*

# The tests and the benchmarks (built so that they keep compiling; make bench
# runs them) with everything the game needs.
build: deps-test
	cmake -S . -B $(BUILD) -DBUILD_TESTING=ON -DKZ_BUILD_BENCH=ON $(CMAKE_FLAGS) $(RELWITHDEBINFO_FLAGS) $(DEB_FLAGS) \
	  $(WERROR) $(DESKTOP_TESTS)
	cmake --build $(BUILD) -j $(JOBS)

# Only the game, in the same build folder: no test and no benchmark.
run: deps-run
	cmake -S . -B $(BUILD) -DBUILD_TESTING=OFF -DKZ_BUILD_BENCH=OFF $(CMAKE_FLAGS) $(RELWITHDEBINFO_FLAGS) $(DEB_FLAGS) $(WERROR)
	cmake --build $(BUILD) -j $(JOBS) --target kolom-zet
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
# At -O1, as the sanitizers' own guides advise, and with line tables only
# (-g1): what a report's stack needs, at a fraction of the compiler's time.
ASAN_BUILD_FLAGS = "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
test-asan: deps-test
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) $(ASAN_BUILD_FLAGS) $(DEB_FLAGS) $(WERROR) $(DESKTOP_TESTS) \
	  -DKZ_SANITIZE=ON -DKZ_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) \
	  ctest --output-on-failure -j $(JOBS) -LE packaging

# libFuzzer on the rules and the computer's choice for FUZZ_SECONDS. New
# inputs go to $(FUZZ_BUILD)/corpus, the committed tests/fuzz/corpus is only
# read, and a failing input is saved as $(FUZZ_BUILD)/crash-<hash>.
fuzz: deps-test deps-clang
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) $(WERROR) -DCMAKE_CXX_COMPILER=clang++ -DKZ_FUZZ=ON \
	  -DKZ_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target board_fuzz
	mkdir -p $(FUZZ_BUILD)/corpus
	$(FUZZ_BUILD)/tests/fuzz/board_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=128 -timeout=10 \
	  -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus tests/fuzz/corpus

bench: build
	scripts/run-benchmarks $(BUILD)

# The Debian package, $(BUILD)/kolom-zet_<version>_<arch>.deb (and its
# -dbgsym package), built by dpkg-buildpackage from debian/ as a Debian
# developer builds it, unit and widget tests included (DEB_BUILD_OPTIONS=nocheck
# leaves them out). The copy holds the work tree's files, committed or not,
# that git tracks or would add.
package: deps-test
	rm -rf $(DEB_SRC)
	mkdir -p $(DEB_SRC)/kolom-zet
	git ls-files -z --cached --others --exclude-standard | \
	  tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C $(DEB_SRC)/kolom-zet
	cd $(DEB_SRC)/kolom-zet && DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" \
	  dpkg-buildpackage -b -us -uc
	cp $(DEB_SRC)/*.deb $(DEB_SRC)/*.changes $(DEB_SRC)/*.buildinfo $(BUILD)/

# The package's file name, for scripts.
deb-name:
	@echo $(DEB)

# The package of make package against a second build by reprotest, with
# another build path, time, umask, locale, time zone, home and PATH (and user,
# where sudo has a user to switch to): diffoscope shows any difference. The
# second build takes the same DEB_BUILD_OPTIONS; $(BUILD)/reprotest holds the
# results. Named with check-package in one make, the package is built once.
REPROTEST_VARY = -all,+build_path,+time,+umask,+locales,+timezone,+home,+exec_path,+user_group
check-reproducible: deps-test deps-package package
	rm -rf $(BUILD)/reprotest
	mkdir -p $(BUILD)/reprotest/kolom-zet $(BUILD)/reprotest/control/source-root
	cp $(DEB) $(subst kolom-zet_,kolom-zet-dbgsym_,$(DEB)) $(BUILD)/reprotest/control/
	git ls-files -z --cached --others --exclude-standard | \
	  tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C $(BUILD)/reprotest/kolom-zet
	cd $(BUILD)/reprotest/kolom-zet && DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" \
	  reprotest --variations=$(REPROTEST_VARY) --min-cpus=$(JOBS) $(REPROTEST_OPTIONS) \
	    --control-build=../control --store-dir=../out . -- null

# Debian's checks of the package on this release: lintian, piuparts and
# autopkgtest (scripts/check-package tells how).
check-package: deps-package package
	scripts/check-package $(DEB:.deb=.changes)

# What a Windows player downloads, from the one Kolom-Zet.exe of make
# build-windows: $(BUILD_WINDOWS)/kolom-zet-<version>-win64.zip and
# kolom-zet-<version>-win64-setup.exe (NSIS), dated SOURCE_DATE_EPOCH: by
# default the changelog's date, as dpkg-buildpackage dates the .deb.
SOURCE_DATE_EPOCH ?= $(shell dpkg-parsechangelog -S Timestamp)
BUILD_WINDOWS ?= build-windows
# More switches for the Windows build's configure (-DBUILD_TESTING=OFF: the
# program alone).
WINDOWS_CMAKE_FLAGS ?=
WINDOWS_EXE   ?= $(BUILD_WINDOWS)/Kolom-Zet.exe
WINDOWS_ICON  ?= $(firstword $(wildcard icons/windows/*.ico icons/*.ico))
windows: build-windows
	SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) scripts/pack-windows $(WINDOWS_EXE) $(WINDOWS_ICON) \
	  $(VERSION) $(BUILD_WINDOWS)

# Two clones of the last commit at different paths must give the same zip
# and installer, byte for byte.
check-reproducible-windows: deps
	scripts/check-reproducible-windows

# The whole tree, tests and benchmarks included, as GCC builds it at -O3: the
# optimiser sees more and warns about more than at RelWithDebInfo. Nothing of
# it runs or ships, so it is built without debug information (-g0 after the
# -g of the flags), which takes a third of the compiler's time.
build-release: deps-test
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -DNDEBUG -g0" \
	  -DKZ_BUILD_BENCH=ON $(DEB_FLAGS) $(WERROR) $(DESKTOP_TESTS)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# The whole tree built by clang++, and its tests. The end-to-end and packaging
# tests are left to the GCC build (make test): they check the same program's
# behaviour and files, and take most of the suite's time. This build draws with
# the portable pixel fills (KZ_SIMD=OFF), so the surface, painting and window
# tests also hold the path of targets without SSE2.
test-clang: deps-test deps-clang
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(RELWITHDEBINFO_FLAGS) \
	  -DCMAKE_CXX_COMPILER=clang++ $(DEB_FLAGS) -DKZ_SIMD=OFF -DKZ_BUILD_BENCH=ON $(WERROR) $(DESKTOP_TESTS)
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE 'e2e|packaging'

# Lintian on the package: no tag may show but an overridden one.
lint-package: deps-package package
	lintian --pedantic -I -E --show-overrides --fail-on error,warning,info,pedantic $(DEB:.deb=.changes)

# Every file states its licence and copyright (REUSE).
lint-licence: deps-test
	reuse lint

lint: lint-package lint-licence

# make test in a fresh root of another Debian release, made by
# mmdebstrap, holding a clone of this checkout's last commit (scripts/debian-root
# tells how). Debian 13 is checked in CI; unstable moves from day to day, so
# only by hand.
test-debian13: deps-roots
	scripts/debian-root trixie 'make test JOBS=$(JOBS)'

test-unstable: deps-roots
	scripts/debian-root unstable 'make test JOBS=$(JOBS)'

# Cross builds for other Debian architectures (make test-cross ARCH=arm64, or
# ARCH="arm64 i386" for several, one after the other) in one fresh Debian 13
# root, the unit and widget tests of each run under qemu-user.
test-cross: deps-roots
	$(if $(ARCH),,$(error make test-cross needs ARCH=<Debian architecture>, for instance ARCH=arm64))
	scripts/debian-root trixie 'scripts/cross-test -j $(JOBS) $(ARCH)'

# Qt for Windows, static, built from Debian's qt6-base source once a machine
# and kept outside the work tree (KZ_QT_WINDOWS names another folder).
# Windows (docs/windows.md): only these targets install what they need
# beyond the Linux build's (the host's Qt tools, and the test tier's X
# desktops for the Wine one).
qt-windows: deps-test deps-windows
	JOBS=$(JOBS) scripts/build-qt-windows >/dev/null

# The game and its tests cross-built for 64-bit Windows, in $(BUILD_WINDOWS):
# $(BUILD_WINDOWS)/Kolom-Zet.exe, one file linked statically.
build-windows: qt-windows
	cmake -S . -B $(BUILD_WINDOWS) -DCMAKE_BUILD_TYPE=Release $(WERROR) $(WINDOWS_CMAKE_FLAGS) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DKZ_QT_WINDOWS=$$(scripts/build-qt-windows --print-dir)
	cmake --build $(BUILD_WINDOWS) -j $(JOBS)
	scripts/check-windows-imports $(BUILD_WINDOWS)/Kolom-Zet.exe

# The unit and widget tests under Wine, and the end-to-end test on the Wine
# desktop, which installs the program with the installer that its fixture
# packs as make windows does; and what UI Automation reads of the program
# under Wine 10, in a fresh Debian 13 root (tests/uia).
test-windows: build-windows deps-roots
	cd $(BUILD_WINDOWS) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(RELEASE_BUILD) $(CLANG_BUILD) $(BUILD_WINDOWS)
