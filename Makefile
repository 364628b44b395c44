# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The front door: every target installs what it needs and is missing first,
# in its recipe, no more (scripts/install-deps tells the tiers: make run only
# what builds and runs the game, make test what the tests need too), then
# runs its build: a CMake preset (CMakePresets.json; HACKING.md shows them),
# each in a folder of its own. A workflow preset takes no switches, so the
# parallel jobs and the flags reach CMake and CTest through the environment.
BUILD      = build
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
# CI's builds, which nobody debugs, leave the debug information out
# (NO_DEBUG_INFO=1, for make test and make test-clang: the presets
# test-nodebug and clang-nodebug): it takes a quarter of the compiler's time,
# and the compilers make the same code without it.
NO_DEBUG_INFO ?=
NODEBUG    = $(if $(NO_DEBUG_INFO),-nodebug)
TEST_BUILD = $(if $(NO_DEBUG_INFO),build-test-nodebug,$(BUILD))
PRESET_ENV = CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) CTEST_PARALLEL_LEVEL=$(JOBS)
# Every build made here has the flags Debian's package is built with
# (dpkg-buildflags, hardened as debian/hardening.mk says), so the tests run
# the program as it ships: make buildflags prints them as the shell's exports,
# read in the recipe, once what the tier installs is there. The presets hand
# CPPFLAGS to the compiler with CXXFLAGS, as debhelper does.
WITH_FLAGS = eval "$$($(MAKE) -s --no-print-directory buildflags)" && $(PRESET_ENV)
ifneq (,$(filter buildflags,$(MAKECMDGOALS)))
include debian/hardening.mk
endif
# The package's version, as dpkg-buildpackage names the package after it: the
# changelog's (a packaging test checks it against project() in CMakeLists.txt).
# Read when used, after the tools that read it are installed.
VERSION    = $(shell dpkg-parsechangelog -S Version)
DEB        = $(BUILD)/kolom-zet_$(VERSION)_$(shell dpkg --print-architecture).deb
# The package is built from a copy of the work tree's files in here:
# dpkg-buildpackage writes its results next to the source folder.
DEB_SRC    = $(BUILD)/deb-src
# A copy of the work tree's files, committed or not, that git tracks or would
# add, into the folder $(1).
copy-tree = mkdir -p $(1) && git ls-files -z --cached --others --exclude-standard | \
  tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C $(1)

.PHONY: all deps deps-run deps-test deps-clang deps-deb deps-package deps-roots deps-windows build run test bench \
        test-asan fuzz package deb-name buildflags check-reproducible check-package build-release test-clang \
        lint-package lint-licence lint test-debian13 test-unstable test-cross \
        qt-windows build-windows windows check-reproducible-windows test-windows clean

all: build

# Every tier; the targets below install theirs.
deps:
	@scripts/install-deps all

deps-run deps-test deps-clang deps-deb deps-package deps-roots deps-windows: deps-%:
	@scripts/install-deps $*

# The flags of every build here, as the shell's exports (eval "$(make -s
# buildflags)" gives them to a preset run by hand).
buildflags:
	@dpkg-buildflags --export=sh

# The tests and the benchmarks (built so that they keep compiling; make bench
# runs them) with everything the game needs.
build: deps-test
	$(WITH_FLAGS) cmake --preset test$(NODEBUG)
	$(PRESET_ENV) cmake --build --preset test$(NODEBUG)

# Only the game, in a folder of its own: no test and no benchmark.
run: deps-run
	$(WITH_FLAGS) cmake --workflow --preset game
	build-game/app/kolom-zet

test: deps-test
	$(WITH_FLAGS) cmake --workflow --preset test$(NODEBUG)

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (LeakSanitizer included), in its own build folder: the end-to-end tests run
# this build's program, so it too runs sanitized. The packaging tests are left
# out: they check the release package's files, and packing a sanitized tree
# takes minutes.
test-asan: deps-test
	$(WITH_FLAGS) cmake --workflow --preset asan

# libFuzzer on the rules and the computer's choice for FUZZ_SECONDS. New
# inputs go to build-fuzz/corpus, the committed tests/fuzz/corpus is only
# read, and a failing input is saved as build-fuzz/crash-<hash>.
fuzz: deps-test deps-clang
	$(PRESET_ENV) cmake --workflow --preset fuzz
	mkdir -p build-fuzz/corpus
	build-fuzz/tests/fuzz/board_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=128 -timeout=10 \
	  -print_final_stats=1 -artifact_prefix=build-fuzz/ build-fuzz/corpus tests/fuzz/corpus

bench: build
	scripts/run-benchmarks $(TEST_BUILD)

# The Debian package, $(BUILD)/kolom-zet_<version>_<arch>.deb (and its
# -dbgsym package), built by dpkg-buildpackage from debian/ as a Debian
# developer builds it, unit and widget tests included (DEB_BUILD_OPTIONS=nocheck
# leaves them out). It installs only what dpkg-buildpackage needs (the deb
# tier), nothing of the tests' desktops.
package: deps-deb
	rm -rf $(DEB_SRC)
	$(call copy-tree,$(DEB_SRC)/kolom-zet)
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
# results.
REPROTEST_VARY = -all,+build_path,+time,+umask,+locales,+timezone,+home,+exec_path,+user_group
check-reproducible: deps-package package
	rm -rf $(BUILD)/reprotest
	mkdir -p $(BUILD)/reprotest/control/source-root
	cp $(DEB) $(subst kolom-zet_,kolom-zet-dbgsym_,$(DEB)) $(BUILD)/reprotest/control/
	$(call copy-tree,$(BUILD)/reprotest/kolom-zet)
	cd $(BUILD)/reprotest/kolom-zet && DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" \
	  reprotest --variations=$(REPROTEST_VARY) --min-cpus=$(JOBS) $(REPROTEST_OPTIONS) \
	    --control-build=../control --store-dir=../out . -- null

# The package built by sbuild in a fresh root of SUITE (this machine's
# release unless named: make check-package SUITE=trixie), from the source
# package of a copy of the work tree, and Debian's checks of it: lintian,
# autopkgtest, piuparts and hardening-check (scripts/check-package tells
# how). Its results and the roots' tarballs are kept in $(CHECK_DIR).
SUITE     ?= $(shell . /etc/os-release && echo $$VERSION_CODENAME)
CHECK_DIR  = $(BUILD)/check-package-$(SUITE)
check-package: deps-package
	rm -rf $(CHECK_DIR)/kolom-zet
	$(call copy-tree,$(CHECK_DIR)/kolom-zet)
	cd $(CHECK_DIR) && dpkg-source -b kolom-zet
	JOBS=$(JOBS) scripts/check-package $(CHECK_DIR)/kolom-zet_$(VERSION).dsc $(SUITE)

# What a Windows player downloads, from the one Kolom-Zet.exe of make
# build-windows: $(BUILD_WINDOWS)/kolom-zet-<version>-win64.zip and
# kolom-zet-<version>-win64-setup.exe (NSIS), dated SOURCE_DATE_EPOCH: by
# default the changelog's date, as dpkg-buildpackage dates the .deb.
SOURCE_DATE_EPOCH ?= $(shell dpkg-parsechangelog -S Timestamp)
# The folder of the preset windows.
BUILD_WINDOWS = build-windows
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
	$(WITH_FLAGS) cmake --workflow --preset release

# The whole tree built by clang++, and its tests. The end-to-end and packaging
# tests are left to the GCC build (make test): they check the same program's
# behaviour and files, and take most of the suite's time. This build draws with
# the portable pixel fills (KZ_SIMD=OFF), so the surface, painting and window
# tests also hold the path of targets without SSE2.
test-clang: deps-test deps-clang
	$(WITH_FLAGS) cmake --workflow --preset clang$(NODEBUG)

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
ROOT_MAKE = make test JOBS=$(JOBS)$(if $(NO_DEBUG_INFO), NO_DEBUG_INFO=1)
test-debian13: deps-roots
	scripts/debian-root trixie '$(ROOT_MAKE)'

test-unstable: deps-roots
	scripts/debian-root unstable '$(ROOT_MAKE)'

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
	KZ_QT_WINDOWS=$$(scripts/build-qt-windows --print-dir) cmake --preset windows $(WINDOWS_CMAKE_FLAGS)
	$(PRESET_ENV) cmake --build --preset windows
	scripts/check-windows-imports $(BUILD_WINDOWS)/Kolom-Zet.exe

# The unit and widget tests under Wine, and the end-to-end test on the Wine
# desktop, which installs the program with the installer that its fixture
# packs as make windows does; and what UI Automation reads of the program
# under Wine 10, in a fresh Debian 13 root (tests/uia).
test-windows: build-windows deps-roots
	ctest --preset windows -j $(JOBS)

clean:
	rm -rf $(BUILD) build-game build-test-nodebug build-asan build-fuzz build-release build-clang \
	  build-clang-nodebug $(BUILD_WINDOWS)
