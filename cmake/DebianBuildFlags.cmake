# SPDX-License-Identifier: MIT
# Debian's build flags, as dpkg-buildflags gives them for a package built with
# every hardening feature (hardening=+all: fortified functions, stack
# protector and clash protection, control-flow protection, read-only
# relocations bound at start). The project's own native builds only
# (KALKULYATOR_DEBIAN_BUILD_FLAGS, which the Makefile turns on): a Debian
# package build has them from dh already, with the packager's choice of
# hardening, and the sanitizer build and cross builds keep their own flags.

if(NOT KALKULYATOR_DEBIAN_BUILD_FLAGS OR CMAKE_CROSSCOMPILING OR KALKULYATOR_SANITIZE)
  return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
# A build asked for these flags stops without them, rather than coming out
# unhardened in silence.
if(NOT DPKG_BUILDFLAGS)
  message(FATAL_ERROR "KALKULYATOR_DEBIAN_BUILD_FLAGS is on, and there is no dpkg-buildflags: "
                      "install dpkg-dev (scripts/ensure-packages build does), or configure with "
                      "-DKALKULYATOR_DEBIAN_BUILD_FLAGS=OFF for a build without Debian's flags")
endif()

function(kalkulyator_debian_flag name output)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${name}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${name} failed")
  endif()
  set(${output} "${value}" PARENT_SCOPE)
endfunction()

kalkulyator_debian_flag(CPPFLAGS cppflags)
kalkulyator_debian_flag(CXXFLAGS cxxflags)
kalkulyator_debian_flag(LDFLAGS ldflags)
string(APPEND CMAKE_CXX_FLAGS " ${cppflags} ${cxxflags}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${ldflags}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${ldflags}")
message(STATUS "Debian build flags: ${cppflags} ${cxxflags} | ${ldflags}")
