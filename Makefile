# The two commands of the README: `make run` plays, `make test` passes the tests.
# Both install what is missing first.
BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
WERROR ?= $(if $(CI),ON,OFF)
CONFIGURE = cmake -S . -DQUORVIX_WERROR=$(WERROR)

.PHONY: all deps configure build run test sanitize bench format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game and its assets, not the tests.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target quorvix
	$(BUILD)/app/quorvix $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite once more under address and undefined-behaviour sanitizers.
sanitize: deps
	@$(CONFIGURE) -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUORVIX_SANITIZE=ON \
	  -DQUORVIX_BENCH=OFF >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	bench/run $(BUILD)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
