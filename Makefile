# The two set-up commands of the README: `make run` and `make test`.
# Both install missing system packages first (scripts/setup.sh).

JOBS ?= $(shell nproc)

.PHONY: run test setup build build-asan build-fuzz fuzz bench package soak tsan lint format clean

setup:
	@scripts/setup.sh

# Extra cache settings for the release and ASan builds, e.g.
# CMAKE_ARGS=-DZELVARET_WARNINGS_AS_ERRORS=ON (what CI uses).
CMAKE_ARGS ?=

build: setup
	cmake --preset release $(CMAKE_ARGS)
	cmake --build --preset release -j $(JOBS)

build-asan: setup
	cmake --preset asan $(CMAKE_ARGS)
	cmake --build --preset asan -j $(JOBS)

run: build
	./build/release/src/app/zelvaret

# The suites that drive real X servers, window managers and compositors run
# with fewer jobs:
# their waits for a window manager are generous, but a machine loaded with a
# dozen other servers makes them needlessly tight.
X_SUITES = x11|wayland|e2e
X_JOBS ?= 4

test: build build-asan
	ctest --preset release -j $(JOBS) -LE '$(X_SUITES)'
	ctest --preset release -j $(X_JOBS) -L '$(X_SUITES)'
	ctest --preset asan -j $(JOBS)

# The process backend's suites (labels posix and session: every one that
# starts the child reaper's thread, and their neighbours) under ThreadSanitizer,
# all but the sound player's: it runs inside the sound server's client library,
# which is not built for ThreadSanitizer and gives it reports of its own.
tsan: setup
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# The libFuzzer harnesses of fuzz/ (clang, ASan, UBSan), each run for
# FUZZ_SECONDS; `make test` replays their corpora with the other tests.
FUZZ_SECONDS ?= 60

build-fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

fuzz: build-fuzz
	scripts/run-fuzzers.sh $(FUZZ_SECONDS)

# The Debian package zelvaret_<version>_<arch>.deb, here in the top directory:
# install it with `apt install ./zelvaret_*.deb`.
package: build
	rm -f zelvaret_*.deb
	cd build/release && cpack -G DEB -B "$(CURDIR)/build/package"
	mv build/package/zelvaret_*.deb .

# clang-tidy over src/ with the checks of .clang-tidy.
lint: build
	scripts/lint.sh build/release

# clang-format over the C++ sources only (CMake files have their own layout).
format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

bench: build
	scripts/run-benchmarks.sh

# 300 kill -9 of a writer in the middle of its 10,000-record data file writes:
# the file is always whole, and the next start leaves no temporary file.
soak: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target zelvaret_soak_writer
	python3 tests/soak/kill_soak.py --writer build/release/tests/soak/zelvaret_soak_writer

clean:
	rm -rf build
