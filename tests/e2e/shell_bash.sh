#!/usr/bin/env bash
# The bash integration: F1 into the browsed directory, Esc, the exit code, and after /DN
# the highlighted name on the command line, quoted and unexecuted, for awkward names.
source "$(dirname "$0")/shell_common.bash"
run_integration_suite bash
