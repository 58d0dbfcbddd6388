# make run   installs what is missing, builds, starts the program in run/
# make demo  builds, makes the test disc and (the first time, or with
#            FRESH=1) a town on card A in run/demo/, plays the arrival in
#            that town and leaves the player to you
# make test  installs what is missing, builds with the sanitizers, runs ctest
#            (the test programs link the port and the game as one shared
#            library; SHARED_TEST_LIBS=OFF links each program statically)
# make fuzz  builds the libFuzzer targets (clang) and runs each a few seconds
#            on its corpus (not run by the tests)
# make bench builds and runs the benchmarks

JOBS    ?= $(shell nproc)
ARGS    ?=
SHARED_TEST_LIBS ?= ON
BUILD   := build
TBUILD  := build-test
FBUILD  := build-fuzz
BBUILD  := build-bench
GEN     := -G Ninja
SHELL   := /bin/bash

.PHONY: run demo test deps build build-test fuzz fuzz-build bench clean

deps:
	@missing=$$(for p in $$(grep -v '^#' packages.txt); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:" $$missing; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null; \
	  else \
	    echo "Missing packages. Run:"; echo "  sudo apt-get install -y" $$missing; exit 1; \
	  fi; \
	fi
	@command -v ccache >/dev/null || { [ "$$(id -u)" = 0 ] && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ccache >/dev/null 2>&1 || true; }
	@# The SDL back end of Dear ImGui is built from the source its package
	@# ships; where /usr/share/doc is left out, it is taken from the package
	@# file here, once, so that configuring works offline afterwards.
	@if [ ! -f /usr/share/doc/libimgui-dev/examples/backends/imgui_impl_sdl.cpp ] && \
	    [ ! -f /usr/share/imgui/backends/imgui_impl_sdl.cpp ] && \
	    [ ! -f .deps/imgui/root/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_sdl.cpp ]; then \
	  mkdir -p .deps/imgui && (cd .deps/imgui && apt-get download libimgui-dev && \
	    dpkg-deb -x libimgui-dev_*.deb root) || { echo "Could not unpack libimgui-dev into .deps/imgui"; exit 1; }; \
	fi

build: deps
	cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPI_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target PellavineIvra

# A program or tool that stops with a message of its own (status 1, or 2
# for an option it refuses) ends make without make's "Error" line under it:
# make prints that line after any failed recipe, so the recipe ends make by
# an interrupt instead (make's status is then 130). The recipe's shell
# outlives the interrupt's arrival and then ends well, so make, waiting for
# it, has no failure to report. Other failures, a crash among them, keep
# make's line and its status 2.
QUIET_FAIL = s=$$?; case $$s in 1|2) kill -INT $$PPID; sleep 1; exit 0;; esac; exit $$s

# Without a disc image the program's own message names run/rom/ (made here
# for it).
run: build
	@mkdir -p run/rom
	@[ -f run/PellavineIvra.relmap ] || python3 tools/make_relmap.py run/PellavineIvra.relmap
	@cd run && ../$(BUILD)/PellavineIvra $(ARGS) || { $(QUIET_FAIL); }

# The test disc is made for this very build (its relocation map names the
# program's addresses); card A keeps the town saved there, and gets a fresh
# demo town where it holds none or with FRESH=1. The fixed clock starts at
# the time the town was saved (clock.txt), so its date goes on.
DEMO := run/demo
demo: build
	@python3 tools/setup_demo.py $(BUILD)/PellavineIvra $(DEMO) $(if $(FRESH),--fresh) || { $(QUIET_FAIL); }
	@cd $(DEMO) && ../../$(BUILD)/PellavineIvra --deterministic $$(cat clock.txt) --autosave \
	  --input-script arrival.txt $(ARGS) || { $(QUIET_FAIL); }

build-test: deps
	cmake -S . -B $(TBUILD) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DPI_SANITIZE=ON -DPI_TESTS=ON \
	  -DPI_SHARED_TEST_LIBS=$(SHARED_TEST_LIBS)
	cmake --build $(TBUILD) -j $(JOBS)

test: build-test
	cd $(TBUILD) && \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
	xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS) --timeout 600

# Every target then runs FUZZ_SECONDS on its corpus, so that one that cannot
# start (or fails on its seeds) fails the target.
FUZZ_SECONDS ?= 3
fuzz: fuzz-build
	tools/fuzz_all.sh --built $(FUZZ_SECONDS)

fuzz-build: deps
	@command -v clang++ >/dev/null || { [ "$$(id -u)" = 0 ] && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang >/dev/null; }
	CC=clang CXX=clang++ cmake -S . -B $(FBUILD) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DPI_FUZZ=ON -DPI_TESTS=OFF
	cmake --build $(FBUILD) -j $(JOBS)

bench: deps
	cmake -S . -B $(BBUILD) $(GEN) -DCMAKE_BUILD_TYPE=Release -DPI_TESTS=OFF -DPI_BENCH=ON
	cmake --build $(BBUILD) -j $(JOBS)
	@# Every program runs, in the build folder (what they write, such as the
	@# shader cache, stays there); the drawing ones need a display, so without
	@# one they all run under one xvfb-run (software OpenGL) as the tests do.
	@# A failing program fails the target.
	@run=; if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  run="xvfb-run -a -s '-screen 0 1280x1024x24'"; export LIBGL_ALWAYS_SOFTWARE=1; fi; \
	export SDL_AUDIODRIVER=dummy; \
	cd $(BBUILD) && eval $$run '"$(CURDIR)/bench/run_all.sh"' '"$(CURDIR)/$(BBUILD)/bench"'

clean:
	rm -rf $(BUILD) $(TBUILD) $(FBUILD) $(BBUILD)
