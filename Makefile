# The two commands: `make run` and `make test`. Both install what is missing
# first, configure, and build.
JOBS ?= $(shell nproc)
RUN_DIR := build/run
TEST_DIR := build/test
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
# Seconds each fuzzer runs in `make fuzz`.
FUZZ_SECONDS ?= 180
ARGS ?=

.PHONY: run test bench fuzz soak deps clean instruments

run: deps
	cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONARK_TESTS=OFF
	cmake --build $(RUN_DIR) -j$(JOBS) --target tonark
	$(RUN_DIR)/tonark $(ARGS)

# The virtual instruments of tools/ (see the README), built beside the program.
instruments: deps
	cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONARK_TESTS=OFF
	cmake --build $(RUN_DIR) -j$(JOBS) --target tonark tonark_virtual_plotter tonark_virtual_densitometer

# Tests run with AddressSanitizer and UndefinedBehaviorSanitizer, in a build
# folder of their own.
test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DTONARK_SANITIZE=ON
	cmake --build $(TEST_DIR) -j$(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j$(JOBS)

bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DTONARK_TESTS=OFF -DTONARK_BENCH=ON
	cmake --build $(BENCH_DIR) -j$(JOBS)
	for b in $(BENCH_DIR)/bench_*; do $$b; done

# Every fuzzer (clang, libFuzzer, AddressSanitizer and UBSan) for FUZZ_SECONDS
# each; the corpus grows in tests/fuzz/corpus, crashes land in
# tests/fuzz/crashes, and `make test` replays both.
fuzz:
	scripts/install-deps fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTONARK_FUZZ=ON -DTONARK_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j$(JOBS) --target tonark_fuzzers
	scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)

# A million random keys through the program (500 streams of 2000), under
# AddressSanitizer and UBSan; a failing stream is kept, cut down, in
# tests/monkey/regressions.
SOAK_STREAMS ?= 500
SOAK_KEYS ?= 2000
soak: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DTONARK_SANITIZE=ON
	cmake --build $(TEST_DIR) -j$(JOBS) --target monkey_tests
	TONARK_MONKEY_STREAMS=$(SOAK_STREAMS) TONARK_MONKEY_KEYS=$(SOAK_KEYS) \
	  TONARK_MONKEY_SEED=$${SEED:-1000} $(TEST_DIR)/monkey_tests

deps:
	scripts/install-deps

clean:
	rm -rf build
