# `make run` builds and starts the program, `make test` builds and runs every test,
# `make install` installs it under PREFIX (default /usr/local; PREFIX=~/.local for one user),
# `make uninstall` removes what every install put there, `make deb` builds the Debian package.
PREFIX ?= /usr/local
.PHONY: run test bench install uninstall deb
run:
	scripts/run-program.sh
test:
	scripts/run-tests.sh
bench:
	scripts/run-bench.sh
install:
	scripts/install.sh "$(PREFIX)"
uninstall:
	scripts/install.sh --uninstall "$(PREFIX)"
deb:
	scripts/build-deb.sh
