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

# The demo needs only Octave: it builds the Octave module and runs examples/.
demo:
	./build-support/install-deps.sh --demo
	./build-support/run-demo.sh $(BUILD)

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target quorvane_bench
	$(BUILD)/bench/quorvane_bench

# One archive of every platform's module, the help file and an install note.
dist: all
	cmake --build $(BUILD) --target dist

clean:
	rm -rf $(BUILD)
