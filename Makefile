# The two commands of the README: `make run` plays, `make test` passes the tests.
# Both install what is missing first.
BUILD ?= build
SAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
PKG_BUILD ?= build-package
WEB_BUILD ?= build-web
WEB_PORT ?= 8047
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
WERROR ?= $(if $(CI),ON,OFF)
CONFIGURE = cmake -S . -DQUORVIX_WERROR=$(WERROR)

.PHONY: all deps configure build run test sanitize release fuzz bench package web run-web test-web format clean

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
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/e2e/lsan.supp:print_suppressions=0 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# Every fuzz target, built with clang, run for FUZZ_SECONDS each over its corpus in fuzz/corpus/.
# Warnings are gcc's to enforce (the builds above); clang's extra ones do not stop fuzzing.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DQUORVIX_WERROR=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DQUORVIX_FUZZ=ON -DQUORVIX_TESTS=OFF -DQUORVIX_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	@scripts/install-deps --bench
	bench/run $(BUILD)

# Everything but the benchmarks compiled as shipped (-O3), where the optimiser finds more to warn
# about; only compiled: the tests run in the builds above. In the package's folder, with its
# settings, so a package made next compiles nothing again.
release: deps
	@$(CONFIGURE) -B $(PKG_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUORVIX_TESTS=ON \
	  -DQUORVIX_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
	@cmake --build $(PKG_BUILD) -j $(JOBS)

# A Debian package, $(PKG_BUILD)/package/quorvix_VERSION_ARCH.deb: a Release build of the game
# alone (no tests, no benchmarks), stripped, with its assets, menu entry, icons, metadata,
# manual page and copyright file.
package: deps
	@$(CONFIGURE) -B $(PKG_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUORVIX_TESTS=OFF \
	  -DQUORVIX_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
	@cmake --build $(PKG_BUILD) -j $(JOBS) --target quorvix desktop_icons man_page
	@cd $(PKG_BUILD) && cpack -G DEB

# The browser version in $(WEB_BUILD)/web (page, JS, wasm, data), and the node runner of the
# headless script in $(WEB_BUILD)/node. The libraries are built once into a cache outside the
# clone (scripts/web-prefix).
web:
	@JOBS=$(JOBS) WERROR=$(WERROR) scripts/build-web $(BUILD) $(WEB_BUILD)

# Serves the page on 127.0.0.1 and prints its address.
run-web: web
	@echo "Quorvix: http://127.0.0.1:$(WEB_PORT)/"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/web

# The browser test in Chromium and the node runs compared with the desktop's.
test-web: web
	web/test/run $(BUILD) $(WEB_BUILD)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(PKG_BUILD) $(WEB_BUILD)
