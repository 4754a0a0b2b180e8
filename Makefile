# Velmora's commands. `make test` and `make bench` install what is missing first.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
DEBUG_DIR := build/debug
RELEASE_DIR := build/release
SOURCE_DIRS := platform engine catalogue helper model kit map screens uninstaller onboarding shell widget tests bench

PREFIX ?= /usr/local
DESTDIR ?=
# The install rules read both from the environment, never from the recipe's text, so a path with
# quotes, spaces or a line break reaches them as it is and no shell reads it as a command.
export PREFIX DESTDIR

.PHONY: deps test build-debug bench format format-check tidy clean screenshots run install uninstall

deps:
	@scripts/install-deps

build-debug: deps
	@cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON >/dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS)

test: build-debug format-check tidy
	@cd $(DEBUG_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
		-DVELMORA_BENCH=ON >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

# Installs what is missing, builds the Release program and starts it.
run: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target velmora
	@$(RELEASE_DIR)/bin/velmora

# Builds the Release programs for PREFIX and installs them under DESTDIR (empty: the system):
# the programs, desktop entries, the icon and the session-bus service file.
install: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
		"-DCMAKE_INSTALL_PREFIX=$$PREFIX" >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)
	@scripts/installed-files install $(RELEASE_DIR) "$$PREFIX" "$$DESTDIR"

# Removes what `make install` with the same PREFIX and DESTDIR put in place (each install keeps
# its own list in the Release build folder).
uninstall:
	@scripts/installed-files uninstall $(RELEASE_DIR) "$$PREFIX" "$$DESTDIR"

# Renders every screen and component, light and dark, into build/screenshots/*.png.
screenshots: deps
	@cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON >/dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS) --target velmora-screenshots
	@QT_QPA_PLATFORM=offscreen $(DEBUG_DIR)/bin/velmora-screenshots build/screenshots $(SCENES)

# Sources that clang-format should see: every C++ file under our folders.
FORMAT_FILES = $(shell find $(SOURCE_DIRS) -type f \( -name '*.cpp' -o -name '*.hpp' \) 2>/dev/null)

format:
	@clang-format -i $(FORMAT_FILES)

format-check:
	@clang-format --dry-run --Werror $(FORMAT_FILES)

# clang-tidy over our own sources with .clang-tidy; sources unchanged since they passed are skipped.
# Fails on any finding.
tidy: build-debug
	@scripts/tidy $(DEBUG_DIR) $(JOBS)

clean:
	rm -rf build
