# Front door of the build. `make play` and `make test` install what is missing first.
#   make play                 build (release) and start the game
#   make test                 build (release) and run every test through CTest
#   make test SANITIZE=1      the same in an ASan + UBSan build
#   make bench                build and run the benchmarks
#   make soak                 the bot plays 1,000 levels (release) and 100 under the sanitizers,
#                             the rules' invariants checked every frame (not part of the tests)
#   make debug                a debug build
#   make test TARGETS=unit_tests CTEST_ARGS="-L unit"   build and run only the unit suites
#   make format               apply .clang-format to every C++ file of the tree
#   make format-check         fail when a C++ file is not in .clang-format's form (CI runs it)
#   make test CLANG=1         the same with clang and LLVM's libc++ (SANITIZE=1 too: clang's ASan + UBSan)
#   make fuzz                 every libFuzzer target for FUZZ_SECONDS each (FUZZ_TARGETS: some)
JOBS ?= $(shell nproc)
BUILD_TYPE ?= Release
# CLANG=1: clang with libc++ (the phone's compiler and library), in build/clang[-asan].
ifeq ($(CLANG),1)
CMAKE_FLAGS += -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKERBSIDE_LIBCXX=ON
endif
ifeq ($(SANITIZE),1)
BUILD_DIR ?= $(if $(filter 1,$(CLANG)),build/clang-asan,build/asan)
CMAKE_FLAGS += -DKERBSIDE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
else
BUILD_DIR ?= $(if $(filter 1,$(CLANG)),build/clang,build/$(shell echo $(BUILD_TYPE) | tr A-Z a-z))
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
endif
# The fuzz build: clang, libFuzzer, ASan and UBSan, in build/fuzz.
FUZZ_DIR ?= build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
CTEST_ARGS ?=
# Build only these targets (default: everything).
TARGETS ?=

.PHONY: deps configure build play test bench soak debug clean format format-check fuzz

deps:
	@bash scripts/install_deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) $(if $(TARGETS),--target $(TARGETS))

play: build
	$(BUILD_DIR)/app/kerbside $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

# SOAK_LEVELS and SOAK_SANITIZED_LEVELS set the two runs' ranges.
SOAK_LEVELS ?= 1-1000
SOAK_SANITIZED_LEVELS ?= 1-100
soak:
	@$(MAKE) build TARGETS=soak
	$(BUILD_DIR)/tools/soak/soak --levels $(SOAK_LEVELS)
	@$(MAKE) build TARGETS=soak SANITIZE=1 BUILD_DIR=build/asan
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp build/asan/tools/soak/soak --levels $(SOAK_SANITIZED_LEVELS) --warmup 20 --max-growth-mb 256

debug:
	@$(MAKE) build BUILD_TYPE=Debug

fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DKERBSIDE_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_all
	@bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf build

# The C++ files git knows of (a build folder or a stray file is not ours to judge).
FORMAT_FILES = $(shell git ls-files '*.h' '*.cpp')

format: deps
	@clang-format -i $(FORMAT_FILES)

format-check: deps
	@clang-format --dry-run -Werror $(FORMAT_FILES) && echo "format: every C++ file is in .clang-format's form"
