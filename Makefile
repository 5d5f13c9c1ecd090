# Greenhold's front door: `make run` plays the game, `make test` runs every
# test. Both install what is missing first (scripts/setup.sh).

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 30
RELEASE := build/release
ASAN := build/asan
FUZZ := build/fuzz
WEB := build/web
WEB_BUILD := build/web-build
# The page whose load times make bench measures this one's beside (a
# commit), built in a folder of its own: the page before the player's
# session, its saved games, dialogs and checks of own stories came in. Its
# goal: this page at most 10 % slower to its first prompt.
WEB_BASELINE ?= 501751e
WEB_BASELINE_DIR := build/web-baseline
# The page the autosave's figures are measured beside: the last one that
# wrote the whole game at every turn.
AUTOSAVE_BASELINE ?= 88b5d54
AUTOSAVE_BASELINE_DIR := build/web-autosave-baseline
# Debian's emscripten needs its own node modules on a newer node.
EMSDK_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: all setup build run play test test-release test-asan test-fuzz test-valgrind \
        check-story bench fuzz install uninstall format images clean deb test-package \
        web web-serve

all: build

setup:
	@bash scripts/setup.sh

build: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./$(RELEASE)/greenhold

# Quiet before the story: set-up and build output go to standard error, and
# a build with nothing to do says nothing.
play:
	@bash scripts/setup.sh >&2
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target greenhold-play > $(RELEASE)/play-build.log 2>&1; \
	  status=$$?; grep -v -e '] Built target ' -e '^g\?make\[[0-9]*\]: ' $(RELEASE)/play-build.log >&2; \
	  exit $$status
	@./$(RELEASE)/tools/greenhold-play --quiet

test: setup test-release test-asan test-fuzz test-valgrind check-story
	@echo "make test: all suites passed"

test-release: build web
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS) -LE e2e
	ctest --test-dir $(RELEASE) --output-on-failure -j 2 -L e2e

test-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS) -LE 'e2e|install|bench|package|web'

test-fuzz: setup
	@bash scripts/fuzz.sh $(FUZZ_SECONDS)

test-valgrind: build
	@bash scripts/valgrind_walkthrough.sh $(RELEASE)

check-story: build
	./$(RELEASE)/tools/check/greenhold-check

bench: build web
	./$(RELEASE)/tests/bench/greenhold_bench
	@bash tests/bench/instruction_counts.sh $(RELEASE)/tests/bench/greenhold_instruction_counts
	@bash tests/bench/check_figures.sh $(RELEASE)/tools/check/greenhold-check
	@bash tests/bench/terminal_figures.sh $(RELEASE)/tools/greenhold-play
	@if [ -f $(RELEASE)/tests/bench/frame_probe.so ]; then \
	  bash tests/bench/window_figures.sh $(RELEASE)/greenhold $(RELEASE)/tests/bench/frame_probe.so; \
	else echo "window figures: measured only in the SDL2 adapter build"; fi
	@JOBS=$(JOBS) bash tests/web/baseline_site.sh $(WEB_BASELINE) $(WEB_BASELINE_DIR)
	@node tests/web/bench.mjs $(WEB) $(WEB_BASELINE_DIR)/site
	@node $(WEB_BUILD)/greenhold-warning-figures.js tests/play/walkthrough.commands
	@JOBS=$(JOBS) bash tests/web/baseline_site.sh $(AUTOSAVE_BASELINE) $(AUTOSAVE_BASELINE_DIR)
	@node tests/web/autosave_bench.mjs $(WEB) $(AUTOSAVE_BASELINE_DIR)/site

fuzz: setup
	@bash scripts/fuzz.sh $(FUZZ_SECONDS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE) --prefix "$(PREFIX)"

uninstall:
	cmake -DMANIFEST=$(RELEASE)/install_manifest.txt -P cmake/install.cmake

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp' '*.c')

# The browser page in build/web, and the node build of greenhold-play beside
# its module in build/web-build.
web: setup
	@$(EMSDK_ENV) emcmake cmake -S web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DGREENHOLD_SITE_DIR=$(abspath $(WEB)) >/dev/null
	@$(EMSDK_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

web-serve: web
	@echo "Serving Greenhold's page on http://127.0.0.1:8000/ (Ctrl+C stops it)"
	@python3 -m http.server --bind 127.0.0.1 --directory $(WEB) 8000

images:
	bash scripts/make_images.sh

# The Debian package, in build/deb/ (its checks: make test-package).
deb: setup
	@JOBS=$(JOBS) bash scripts/make_deb.sh build/deb

test-package: build
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS) -L package

clean:
	rm -rf build
