# The two entry points: `make run` builds and starts the program, `make test` builds and runs every test.
.PHONY: run test bench
run:
	scripts/run-program.sh
test:
	scripts/run-tests.sh
bench:
	scripts/run-bench.sh
