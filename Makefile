# The two commands a newcomer needs: `make run` and `make test`.

JOBS ?= $(shell nproc)

FUZZ_SECONDS ?= 60

.PHONY: run test check setup build-release build-asan web web-serve web-sizes-doc fuzz man-doc \
  faults faults-doc format-check whitespace-check clean

run: build-release
	@./build/release/wedge

test: build-release build-asan web fuzz
	ctest --preset release -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# What continuous integration runs: the format and whitespace checks, then
# every test.
check: format-check whitespace-check test

setup:
	@tools/setup.sh

build-release: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

# The page: the portable core built with Debian's emscripten into wedge.js
# and wedge.wasm, the page's own files from web/static, and the help and
# the documents written at build time (build/web-cmake/web/wasm/pages), all
# in build/web and nothing else there.
web: setup
	@NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
	@rm -rf build/web-cmake/web/wasm/pages  # written anew: no page of an old list stays
	@NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)
	@rm -rf build/web && mkdir -p build/web
	@cp build/web-cmake/web/wasm/wedge.js build/web-cmake/web/wasm/wedge.wasm build/web/
	@if [ -d web/static ]; then cp -R web/static/. build/web/; fi
	@cp -R build/web-cmake/web/wasm/pages/. build/web/
	@du -cb build/web/* | tail -n 1 | awk '{print "build/web: " $$1 " bytes"}'

# Rewrites the sizes of the page's files that docs/web.md quotes from the
# page just built.
web-sizes-doc: web
	@/usr/bin/python3 docs/tools/web_sizes.py build/web docs/web.md
	@$(MAKE) --no-print-directory web

# The page, served to this machine only at http://127.0.0.1:$(WEB_PORT)/;
# Ctrl-C stops the server.
WEB_PORT ?= 8000

web-serve: web
	@echo "the page: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	@/usr/bin/python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

# The field parser's fuzz target, run for a bounded time from the seeds in
# the repository; what it learns stays in build/fuzz.
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@mkdir -p build/fuzz/corpus
	@echo "fuzzing the field parser for $(FUZZ_SECONDS) s (log: build/fuzz/fuzz.log)"
	@./build/fuzz/tests/io/field_parsing_fuzz -max_total_time=$(FUZZ_SECONDS) \
	  -timeout=5 -print_final_stats=1 -artifact_prefix=build/fuzz/ \
	  build/fuzz/corpus tests/io/fuzz_corpus >build/fuzz/fuzz.log 2>&1 \
	  || { tail -n 60 build/fuzz/fuzz.log; exit 1; }
	@grep -E '^stat::number_of_executed_units|^Done' build/fuzz/fuzz.log || true

# Every call of the fault tests' reference runs failed with every kind of
# fault; `make test` fails the first call of every call site.
faults: build-release
	FAULT_MATRIX=full ctest --preset release -R 'Faults/Matrix' -j $(JOBS)

# Rewrites the tables of docs/faults.md from the cases of the fault tests.
faults-doc: build-release
	FAULT_DOC_UPDATE=1 ./build/release/tests/end_to_end/wedge_faults_test \
	  --gtest_filter='WedgeFaultCases.DocumentShowsTheCases'
	FAULT_DOC_UPDATE=1 ./build/release/tests/end_to_end/wedge_check_faults_test \
	  --gtest_filter='CheckFaultCases.DocumentShowsTheCases'

# Rewrites the man page's list of what to do when a flag fires from the
# flag table.
man-doc: build-release
	MAN_DOC_UPDATE=1 ./build/release/tests/check/check_test \
	  --gtest_filter='ManPage.WhatToDoWhenAFlagFiresIsTheFlagTable'

format-check: setup
	@git ls-files '*.h' '*.cc' | xargs clang-format --dry-run --Werror

# Every text file ends with a newline and has no trailing blanks; golden
# files and fuzz seeds keep their exact bytes and are skipped.
whitespace-check:
	@bad=0; for f in $$(git ls-files | grep -v -E '^(tests/end_to_end/golden|tests/io/fuzz_corpus)/|^examples/.*\.(screen|report)$$'); do \
	  if grep -q -I -n ' $$' "$$f"; then echo "$$f: trailing blank"; bad=1; fi; \
	  if [ -s "$$f" ] && [ -n "$$(tail -c1 "$$f")" ] && grep -q -I . "$$f"; then echo "$$f: no final newline"; bad=1; fi; \
	done; exit $$bad

clean:
	rm -rf build
