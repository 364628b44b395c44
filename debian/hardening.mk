# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The hardening the package is built with, read by debian/rules and by the
# Makefile's own builds, so that the tests run the program as it ships.
# hardening=+all is everything dpkg-buildflags knows. Debian 13's dpkg also
# asks for stack-clash protection and, on amd64, for control-flow protection
# (CET); Debian 12's asks for neither, though its GCC 12 has both: they are
# appended where this dpkg-buildflags leaves them out.
export DEB_BUILD_MAINT_OPTIONS = hardening=+all

# (What dpkg-buildflags gives by itself: a caller may have exported the
# appended flags already.)
kz_dpkg_cxxflags := $(shell DEB_CFLAGS_MAINT_APPEND= DEB_CXXFLAGS_MAINT_APPEND= \
                      DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
kz_host_arch := $(shell dpkg-architecture -qDEB_HOST_ARCH 2>/dev/null)
kz_hardening_append :=
ifeq (,$(findstring -fstack-clash-protection,$(kz_dpkg_cxxflags)))
ifneq (,$(filter $(kz_host_arch),amd64 arm64 i386 ppc64el s390x))
kz_hardening_append += -fstack-clash-protection
endif
endif
ifeq (,$(findstring -fcf-protection,$(kz_dpkg_cxxflags)))
ifneq (,$(filter $(kz_host_arch),amd64 i386))
kz_hardening_append += -fcf-protection
endif
endif
export DEB_CFLAGS_MAINT_APPEND = $(strip $(kz_hardening_append))
export DEB_CXXFLAGS_MAINT_APPEND = $(strip $(kz_hardening_append))
