# make run    build and start the calculator
# make test   build and run every test
# make bench  build and run the benchmarks
# make package  build a Debian package (in build/)
# Each installs the Debian packages it is missing first.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

.PHONY: all run test bench package build configure clean

all: build

configure:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build:
	scripts/ensure-packages build
	$(MAKE) --no-print-directory configure
	cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/kalkulyator

test:
	scripts/ensure-packages test
	$(MAKE) --no-print-directory configure CMAKE_FLAGS="$(CMAKE_FLAGS) -DKALKULYATOR_TESTS=ON"
	cmake --build $(BUILD_DIR)
	ctest --test-dir $(BUILD_DIR) --output-on-failure

bench:
	scripts/ensure-packages bench
	$(MAKE) --no-print-directory configure CMAKE_FLAGS="$(CMAKE_FLAGS) -DKALKULYATOR_BENCHMARKS=ON"
	cmake --build $(BUILD_DIR)
	$(BUILD_DIR)/bench/kalkulyator-bench

package:
	scripts/ensure-packages package
	$(MAKE) --no-print-directory configure CMAKE_FLAGS="$(CMAKE_FLAGS) -DCMAKE_INSTALL_PREFIX=/usr"
	cmake --build $(BUILD_DIR)
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
