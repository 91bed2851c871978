# The two commands a newcomer needs: `make run` and `make test`.

JOBS ?= $(shell nproc)

FUZZ_SECONDS ?= 60

.PHONY: run test setup build-release build-asan fuzz format-check clean

run: build-release
	@./build/release/wedge

test: build-release build-asan fuzz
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

# The record reader's fuzz target, run for a bounded time from the seeds in
# the repository; what it learns stays in build/fuzz.
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@mkdir -p build/fuzz/corpus
	./build/fuzz/tests/io/record_reader_fuzz -max_total_time=$(FUZZ_SECONDS) \
	  -timeout=5 -print_final_stats=1 -artifact_prefix=build/fuzz/ \
	  build/fuzz/corpus tests/io/fuzz_corpus

format-check:
	@git ls-files '*.h' '*.cc' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
