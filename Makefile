# Thin wrapper over CMake. `make run` plays, `make test` builds and runs every suite.
JOBS      ?= $(shell nproc)
BUILD     ?= build
PACKAGES  := $(shell grep -v '^\#' deps/debian-packages.txt)

.PHONY: all deps configure build test run bench fuzz data clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	  $$SUDO apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi

# Release build for playing.
$(BUILD)/release/CMakeCache.txt:
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DKO_TESTS=OFF

build: deps $(BUILD)/release/CMakeCache.txt
	cmake --build $(BUILD)/release -j $(JOBS)

# Installation data: mkdata writes the tree the game runs in.
data: build
	$(BUILD)/release/tools/mkdata/mkdata $(BUILD)/release/data

run: data
	@if [ -x $(BUILD)/release/app/pinball ]; then \
	  cd $(BUILD)/release/data && ../app/pinball; \
	else \
	  echo "There is nothing to run yet: the game program is not built so far (see README.md)."; \
	fi

# Test build: sanitizers on, warnings are errors.
$(BUILD)/test/CMakeCache.txt:
	cmake -S . -B $(BUILD)/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKO_SANITIZE=ON -DKO_WERROR=ON

test: deps $(BUILD)/test/CMakeCache.txt
	cmake --build $(BUILD)/test -j $(JOBS)
	cd $(BUILD)/test && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DKO_TESTS=OFF -DKO_BENCH=ON
	cmake --build $(BUILD)/bench -j $(JOBS)
	@for b in $(BUILD)/bench/bench/bench_*; do [ -x $$b ] && $$b; done; true

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKO_TESTS=OFF -DKO_FUZZ=ON
	cmake --build $(BUILD)/fuzz -j $(JOBS)

clean:
	rm -rf $(BUILD)
