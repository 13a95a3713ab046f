# The two commands of the README: `make run` and `make test`. Both install what they need.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
SANITIZE_BUILD ?= build-sanitize

.PHONY: run test build deps configure bench screenshots fuzz format clean demo package sanitize

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/call-console

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of
# its own: any undefined behaviour, memory fault or leak fails the test (tests/lsan.supp and
# tests/ubsan.supp list what third-party code is let through, and why).
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) -DCALLCONSOLE_SANITIZE=ON -DCALLCONSOLE_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package, in $(BUILD)/call-console_<version>_<arch>.deb.
package: build
	cmake --build $(BUILD) --target package

bench: build
	scripts/run-benchmarks $(BUILD)

screenshots: build
	scripts/screenshots $(BUILD)

fuzz: deps
	scripts/fuzz

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)

demo: build
	scripts/demo $(BUILD)
