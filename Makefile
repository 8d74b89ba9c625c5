# Short names for the README's commands; CMake does the building.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all configure test demo bench dist deps clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

deps:
	./build-support/install-deps.sh

test: deps
	$(MAKE) all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The demo needs only Octave: it builds and installs the Octave package and
# runs the demo from the package's examples folder.
demo:
	./build-support/install-deps.sh --demo
	./build-support/run-demo.sh $(BUILD)

# The loop against the straightforward loop, then the same network called
# from Octave (package, MEX build, C++ with fresh outputs).
bench: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target quorvane_bench
	$(BUILD)/bench/quorvane_bench --benchmark_out=$(BUILD)/bench/bench.json --benchmark_out_format=json
	python3 bench/tables.py $(BUILD)/bench/bench.json
	cmake --build $(BUILD) -j $(JOBS) --target octave_speed

# The two downloads in $(BUILD)/dist/: the zip of every platform's module for
# MATLAB and the Octave package. Built in a tree of its own without tests or
# benchmarks, so that only what the archives hold is built.
dist:
	./build-support/install-deps.sh --dist
	cmake -S . -B $(BUILD)/dist-build -DQUORVANE_TESTS=OFF -DQUORVANE_BENCHMARKS=OFF \
	      -DQUORVANE_DIST_DIR=$(abspath $(BUILD))/dist $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD)/dist-build -j $(JOBS) --target dist

clean:
	rm -rf $(BUILD)
