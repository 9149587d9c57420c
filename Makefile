# SPDX-License-Identifier: MIT
# make help   this list: each target of the Makefile with its line here
# make run    build (in build-run/, without the tests) and start the calculator
# make build  build-run/ alone, without starting it (make alone does the same)
# make check  the quick loop: engine, tool and window tests, one X11 and one
#             Wayland end-to-end run (no root, no chroots, no Wine)
# make test   build and run every test, the plain ones on the other Debian release too,
#             stage by stage, with a table of the stages at the end
# make test-plain  make test's first stage: the plain build (build/) and its suite,
#             less the package tests
# make test-sanitize  its second: the suite with AddressSanitizer and
#             UndefinedBehaviorSanitizer (clang), with a short run of each fuzzer
# make test-windows  its third: the Windows build and its tests under Wine 10 (on
#             Debian 12 in the kept Debian 13 chroot, as root)
# make test-windows-run  the Windows build and its tests here (Debian 13)
# make test-windows-wine  the Wine tests alone, on a Windows build made already
# make test-windows-other-wine  its fourth: those Wine tests again under Wine 8
# make test-other-release  its fifth: the plain suite in a kept chroot of the other
#             Debian release (as root)
# make test-testing  its sixth: Debian testing (forky), the plain build and suite in a
#             kept chroot of it, then its package built in a clean chroot and lintian
# make test-packages  its seventh, the package tests (after make test-plain): build, lintian,
#             piuparts (install, purge, the upgrade from Debian 12 to 13),
#             autopkgtest, README's install route on fresh roots
# make bench  build and run the benchmarks
# make profile  count the instructions of start-up and of a key (callgrind)
# make package  build the Debian source and binary packages (in build/debian/)
# make fuzz   run the fuzzers for FUZZ_SECONDS each (default 600)
# make windows  cross-build for Windows: folder, zip and installer (in build-windows/;
#             on Debian 12 in the kept Debian 13 chroot, through sudo)
# make windows-qt  build the Qt for Windows from Debian's source (when there is none)
# make mutate  mutation testing of a change: faults put into the lines changed since
#             BASE (default: the last tag, else the merge base with main), each run
#             against its file's tests (MUTANTS=N a sample, SEED=S repeats one,
#             IDS="ID ..." only those, JOBS=J)
# make configure  configure build/ (BUILD_DIR) with Debian's build flags, nothing more
# make clean  remove the build folders (not the kept chroots)
# Each installs the Debian packages it is missing first.
BUILD_DIR ?= build
# make run's own build: the tests' build (make check, make test) configures
# BUILD_DIR with the tests and warnings as errors, which a user's build
# should not get from it.
RUN_DIR ?= build-run
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
WINDOWS_DIR ?= build-windows
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
# Warnings are errors in the project's own test builds only; a build with
# other flags (a user's, a distribution's) only shows them.
WERROR_FLAGS = -DKALKULYATOR_WERROR=ON
# ctest on a build's folder, less the tests that do not yet hold on this
# Debian release (scripts/tests-not-yet says which, and why).
RUN_SUITE = not_yet=$$(scripts/tests-not-yet) && \
  ctest --output-on-failure --no-tests=error --parallel 2 $${not_yet:+-E "^($$not_yet)\$$"} --test-dir

.PHONY: all help run check test test-plain test-sanitize test-windows test-windows-run test-windows-wine \
        test-windows-other-wine test-other-release test-testing test-packages fuzz bench profile package \
        build configure clean windows windows-qt mutate

all: build

# The list at the top, with every rule of this file: a rule it does not
# describe, or a line for no rule, is said so (tests/make_help_test.sh).
help:
	@awk 'NR > 1 && !done && /^# make [a-z]/ { name = $$3; order[++n] = name; line = $$0; \
	    sub(/^# make [^ ]* */, "", line); text[name] = line; next } \
	  NR > 1 && !done && /^#  +/ { line = $$0; sub(/^# */, "", line); text[name] = text[name] "\n" line; next } \
	  NR > 1 && !done && /^#/ { note = note substr($$0, 3) "\n"; next } \
	  !done && NR > 1 { done = 1 } \
	  /^[a-z][a-z0-9_-]*:([^=]|$$)/ { rule = substr($$0, 1, index($$0, ":") - 1); if (!(rule in is_rule)) { is_rule[rule] = 1; rules[++r] = rule } } \
	  END { for (i = 1; i <= n; i++) { t = text[order[i]]; gsub(/\n/, "\n" sprintf("%-30s", ""), t); \
	          printf "%-30s%s%s\n", "make " order[i], t, (order[i] in is_rule) ? "" : " (no such target)" } \
	        for (i = 1; i <= r; i++) if (!(rules[i] in text) && rules[i] != "all") \
	          printf "%-30s(not described: add it to the list at the top of the Makefile)\n", "make " rules[i]; \
	        printf "%s", note }' Makefile

# The project's own builds carry Debian's hardened build flags (see
# cmake/DebianBuildFlags.cmake).
configure:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKALKULYATOR_DEBIAN_BUILD_FLAGS=ON $(CMAKE_FLAGS)

build:
	scripts/ensure-packages build
	$(MAKE) --no-print-directory configure BUILD_DIR=$(RUN_DIR) \
	  CMAKE_FLAGS="-DKALKULYATOR_TESTS=OFF -DKALKULYATOR_WERROR=OFF $(CMAKE_FLAGS)"
	cmake --build $(RUN_DIR)
	@echo "$(RUN_DIR)/ holds $$(du -sh $(RUN_DIR) | cut -f1)"

run: build
	$(RUN_DIR)/kalkulyator

# The quick loop for a change: the tests a Debian package build runs (no
# display server, no root) and one end-to-end run each on X11 and Wayland.
# make test stays everything, and is what CI runs.
check:
	scripts/ensure-packages check
	$(MAKE) --no-print-directory configure CMAKE_FLAGS="$(CMAKE_FLAGS) $(WERROR_FLAGS) -DKALKULYATOR_TESTS=ON"
	cmake --build $(BUILD_DIR)
	$(RUN_SUITE) $(BUILD_DIR) -L '^(build_time|check)$$'
	@echo "$(BUILD_DIR)/ holds $$(du -sh $(BUILD_DIR) | cut -f1)"

# Every test in the plain build, then again with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), with a short run of each fuzzer; the
# Windows tests; the plain suite again in a chroot of the other Debian
# release; the package tests. Each stage runs whatever the one before did,
# and scripts/test-stages prints a table of them at the end.
test:
	scripts/ensure-packages test chroot package
	BUILD_DIR=$(BUILD_DIR) scripts/test-stages

# The plain suite, less the package tests (test-packages).
test-plain:
	@scripts/client-versions
	$(MAKE) --no-print-directory configure CMAKE_FLAGS="$(CMAKE_FLAGS) $(WERROR_FLAGS) -DKALKULYATOR_TESTS=ON"
	cmake --build $(BUILD_DIR)
	$(RUN_SUITE) $(BUILD_DIR) -LE '^(package|testing)$$'

test-sanitize:
	@scripts/client-versions
	CC=clang CXX=clang++ $(MAKE) --no-print-directory configure BUILD_DIR=$(SANITIZE_DIR) BUILD_TYPE=RelWithDebInfo \
	  CMAKE_FLAGS="$(WERROR_FLAGS) -DKALKULYATOR_TESTS=ON -DKALKULYATOR_SANITIZE=ON -DKALKULYATOR_FUZZ=ON -DKALKULYATOR_FUZZ_SECONDS=60"
	cmake --build $(SANITIZE_DIR)
	$(RUN_SUITE) $(SANITIZE_DIR)

# The Debian source package built and lintian, for Debian 12 and 13, each
# in a fresh chroot of its release; its autopkgtests and piuparts' install
# and purge in fresh minbases of each, and piuparts' upgrade from 12 to 13:
# in the plain build (test-plain configures it). They run alone.
test-packages:
	@scripts/client-versions piuparts autopkgtest mmdebstrap
	@[ "$$(id -u)" != 0 ] || for release in bookworm trixie; do \
	  root=$$(scripts/debian-chroot base $$release) && printf 'the package tests'"'"' chroots: ' && \
	    scripts/debian-chroot run "$$root" --bind "$(CURDIR)" -- "$(CURDIR)/scripts/client-versions" lintian debhelper AppStream; \
	done
	$(RUN_SUITE) $(BUILD_DIR) -L package

# The Windows build and its tests under Wine 10, compared with the Linux
# tool (scripts/test-stages skips it, saying why, when there is no Qt for
# Windows). That Qt is 6.8, whose moc, rcc and uic Debian 13 has: on
# Debian 12 the build and its tests run in the kept Debian 13 chroot
# (scripts/test-other-release --windows, into build-windows-trixie/).
test-windows:
	@echo "Windows tests with the Qt for Windows from the $$(scripts/windows-build --find-qt)"
	@if [ "$$(. /etc/os-release && echo "$$VERSION_CODENAME")" = bookworm ]; then \
	  echo "Windows build and tests under Wine 10 in the Debian 13 chroot: the Qt for Windows is Qt 6.8, whose moc Debian 13 has"; \
	  scripts/test-other-release --windows $(CTEST_ARGS); \
	else \
	  scripts/client-versions Qt Wine && $(MAKE) --no-print-directory test-windows-run; \
	fi

# The tests that run under Wine (ctest label wine) again on the same build,
# under Wine 8: this machine's from Debian 12, the kept Debian 12 chroot's
# from Debian 13 (scripts/test-other-release --wine).
test-windows-other-wine:
	@if [ "$$(. /etc/os-release && echo "$$VERSION_CODENAME")" = bookworm ]; then \
	  echo "Windows tests under this machine's Wine, on the build from the Debian 13 chroot"; \
	  scripts/client-versions Wine; \
	  $(MAKE) --no-print-directory test-windows-wine WINDOWS_DIR=build-windows-trixie; \
	else \
	  echo "Windows tests under Wine 8, in the Debian 12 chroot, on the same build"; \
	  scripts/test-other-release --wine $(WINDOWS_DIR); \
	fi

test-windows-run:
	scripts/ensure-packages build windows windows-run
	$(MAKE) --no-print-directory configure
	cmake --build $(BUILD_DIR) --target kalkulyator-keys
	KALKULYATOR_WERROR=ON scripts/windows-build $(WINDOWS_DIR) --tests $(abspath $(BUILD_DIR))/kalkulyator-keys
	ctest --test-dir $(WINDOWS_DIR) --output-on-failure $(CTEST_ARGS)

# The Windows tests that run under Wine (ctest label wine), under this
# machine's Wine, on the Windows build in WINDOWS_DIR, made on another
# release: the Windows tool is compared with this machine's Linux one.
test-windows-wine:
	scripts/ensure-packages build windows-run
	$(MAKE) --no-print-directory configure
	cmake --build $(BUILD_DIR) --target kalkulyator-keys
	KALKULYATOR_LINUX_KEYS=$(abspath $(BUILD_DIR))/kalkulyator-keys \
	  ctest --test-dir $(WINDOWS_DIR) --output-on-failure -L wine

# The plain suite on the other Debian release (12 or 13), in a chroot of it
# that is made once and kept: build-<release>/.
test-other-release:
	scripts/ensure-packages chroot
	scripts/test-other-release

# Debian testing (forky), the next release: the plain build with warnings as
# errors and the plain suite in its kept chroot (scripts/test-other-release
# --release forky, build-forky/), then its package built in a clean chroot
# of it and lintian (ctest label testing, in BUILD_DIR). Both run whatever
# the first did.
test-testing:
	scripts/ensure-packages chroot
	@status=0; scripts/test-other-release --release forky || status=$$?; \
	$(MAKE) --no-print-directory configure CMAKE_FLAGS="$(CMAKE_FLAGS) $(WERROR_FLAGS) -DKALKULYATOR_TESTS=ON" >/dev/null && \
	  $(RUN_SUITE) $(BUILD_DIR) -L '^testing$$' || status=$$?; \
	exit $$status

# The Qt for Windows is Qt 6.8, whose moc, rcc and uic Debian 13 has: on
# Debian 12 the same folder, zip and installer are built in the kept Debian
# 13 chroot (made on the first run), as the tree's owner.
windows:
	@if [ "$$(. /etc/os-release && echo "$$VERSION_CODENAME")" = bookworm ]; then \
	  echo "make windows: building in the kept Debian 13 chroot, whose moc is Qt 6.8's like the Qt for Windows"; \
	  scripts/ensure-packages chroot && $$([ "$$(id -u)" = 0 ] || echo sudo) \
	    env KALKULYATOR_WINDOWS_QT="$$KALKULYATOR_WINDOWS_QT" scripts/test-other-release --windows-build $(WINDOWS_DIR); \
	else \
	  scripts/ensure-packages windows && scripts/windows-build $(WINDOWS_DIR); \
	fi

windows-qt:
	scripts/ensure-packages windows windows-qt
	scripts/build-windows-qt build-windows-qt

# The fuzzers alone, as long as you like: make fuzz FUZZ_SECONDS=3600
fuzz:
	scripts/ensure-packages fuzz
	CC=clang CXX=clang++ $(MAKE) --no-print-directory configure BUILD_DIR=$(FUZZ_DIR) \
	  CMAKE_FLAGS="-DKALKULYATOR_SANITIZE=ON -DKALKULYATOR_TESTS=ON -DKALKULYATOR_FUZZ=ON -DKALKULYATOR_FUZZ_SECONDS=$(FUZZ_SECONDS)"
	cmake --build $(FUZZ_DIR) --target str_to_float_fuzzer key_machine_fuzzer float_to_str_fuzzer
	ctest --test-dir $(FUZZ_DIR) --output-on-failure -L fuzz --parallel 2

bench:
	scripts/ensure-packages bench
	$(MAKE) --no-print-directory configure CMAKE_FLAGS="$(CMAKE_FLAGS) -DKALKULYATOR_BENCHMARKS=ON"
	cmake --build $(BUILD_DIR)
	$(BUILD_DIR)/bench/kalkulyator-bench
	bench/startup/startup-bench.sh $(BUILD_DIR)/bench/startup-probe $(BUILD_DIR)/kalkulyator $(BUILD_DIR)/bench/startup-floor
	bench/latency/key-latency-bench.sh $(BUILD_DIR)/bench/key-latency-probe $(BUILD_DIR)/kalkulyator \
	  $(BUILD_DIR)/bench/key-latency-floor
	bench/journal/journal-memory-bench.sh $(BUILD_DIR)/bench/journal-memory

# Where start-up's and a key's instructions go, counted by callgrind: the
# counts hold on a busy machine, where the wall-clock figures of make bench
# do not. Profiles are kept in $(BUILD_DIR)/bench/callgrind.
profile:
	scripts/ensure-packages profile
	$(MAKE) --no-print-directory configure CMAKE_FLAGS="$(CMAKE_FLAGS) -DKALKULYATOR_BENCHMARKS=ON"
	cmake --build $(BUILD_DIR)
	bench/profile/instructions.sh $(BUILD_DIR)

# Mutation testing of a change (scripts/mutate): not part of make test, it
# takes a mutant's build and tests each. The report is $(BUILD_DIR)/mutate/report.md.
mutate:
	scripts/ensure-packages mutate
	BUILD_DIR=$(BUILD_DIR) scripts/mutate $(if $(BASE),--base $(BASE)) $(if $(MUTANTS),--mutants $(MUTANTS)) \
	  $(if $(SEED),--seed $(SEED)) $(if $(IDS),--ids "$(IDS)") $(if $(JOBS),--jobs $(JOBS))

# dpkg-buildpackage on debian/, with this machine's build dependencies.
package:
	scripts/ensure-packages package
	scripts/debian-package $(BUILD_DIR)/debian

clean:
	rm -rf $(BUILD_DIR) $(RUN_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WINDOWS_DIR)
