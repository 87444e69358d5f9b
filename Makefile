# A thin front for CMake. Each target installs the Debian packages that it lacks.
#
#   make              build/kavro and build/libkavro.so
#   make demo         liquidate April 2024 of the sample company and print the payslips
#   make test         every test; TYPE=Sanitized runs them under AddressSanitizer and UBSan, TYPE=Quick unoptimised
#   make test-server  the same tests on a throw-away PostgreSQL, through ODBC and through libpq
#   make bench        speed and memory; N=100000 for another size, DB=postgresql://... or DB=odbc:... for a server,
#                     TURNS=3 for the medians of three alternating turns, DELAY_MS=1 for each server at a distance too
#   make bench-server the same on SQLite and on a throw-away PostgreSQL, through ODBC and through libpq, side by side
#   make format, make check-format, make tidy, make clean

TYPE ?= Release
BUILD := $(if $(filter Release,$(TYPE)),build,build-$(TYPE))
PACKAGES := g++ cmake ninja-build ccache libsqlite3-dev unixodbc-dev libpq-dev libcli11-dev libgtest-dev libgmock-dev sqlite3
SERVER_PACKAGES := postgresql odbc-postgresql unixodbc
TEST_PACKAGES := sqlfluff
SOURCES = $(shell find include src tests bench tools -name '*.[ch]pp' -o -name '*.[ch]')
CTEST = ctest --test-dir $(BUILD) --output-on-failure --no-tests=error --parallel $(shell nproc)
APRIL := --db $(BUILD)/demo.db --type 01 --class 01 --year 2024 --month 04 --period 01
N ?= 1000 10000
TURNS ?= 1
BENCH = $(BUILD)/bench/kavro_bench --turns $(TURNS) $(if $(DELAY_MS),--delay $(DELAY_MS))

.PHONY: all configure everything demo test test-server bench bench-server format check-format tidy clean

all: configure
	@cmake --build $(BUILD) --target kavro

configure:
	@scripts/install-packages $(PACKAGES)
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE)

everything: configure
	@cmake --build $(BUILD)

demo: all
	@rm -f $(BUILD)/demo.db
	$(BUILD)/kavro init --db $(BUILD)/demo.db --sample
	$(BUILD)/kavro run $(APRIL) --yes
	$(BUILD)/kavro show $(APRIL)

test: everything
	@scripts/install-packages $(TEST_PACKAGES)
	$(CTEST)

test-server: everything
	@scripts/install-packages $(SERVER_PACKAGES)
	scripts/with-postgresql bash -c '$(CTEST) && KAVRO_TEST_SERVER=$$KAVRO_TEST_POSTGRESQL $(CTEST)'

# The shell takes DB's location from its environment, so that a password in it is not written into its command line.
bench: configure
	@cmake --build $(BUILD) --target kavro_bench
	@$(if $(DB),KAVRO_DB="$$DB",KAVRO_DB=) $(BENCH) $(N)

bench-server: configure
	@scripts/install-packages $(SERVER_PACKAGES)
	@cmake --build $(BUILD) --target kavro_bench
	@scripts/with-postgresql bash -c '$(BENCH) --on sqlite --on KAVRO_TEST_SERVER --on KAVRO_TEST_POSTGRESQL $(N)'

format:
	@scripts/install-packages clang-format
	@clang-format -i $(SOURCES)

check-format:
	@scripts/install-packages clang-format
	@clang-format --dry-run --Werror $(SOURCES)

tidy: configure
	@scripts/install-packages clang-tidy
	@cmake -S . -B build-tidy -G Ninja -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON > /dev/null
	@find src -name '*.cpp' | xargs -P $(shell nproc) -n 4 clang-tidy -p build-tidy --quiet

clean:
	rm -rf build build-*
