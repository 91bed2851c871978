# The two commands a newcomer needs: `make run` and `make test`.

JOBS ?= $(shell nproc)

.PHONY: run test setup build-release build-asan format-check clean

run: build-release
	@./build/release/wedge

test: build-release build-asan
	ctest --preset release -j $(JOBS)
	ctest --preset asan -j $(JOBS)

setup:
	@tools/setup.sh

build-release: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

format-check:
	@git ls-files '*.h' '*.cc' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
