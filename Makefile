# The two set-up commands of the README: `make run` and `make test`.
# Both install missing system packages first (scripts/setup.sh).

JOBS ?= $(shell nproc)

.PHONY: run test setup build build-asan bench clean

setup:
	@scripts/setup.sh

build: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

run: build
	./build/release/src/app/zelvaret

test: build build-asan
	ctest --preset release -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: build
	scripts/run-benchmarks.sh

clean:
	rm -rf build
