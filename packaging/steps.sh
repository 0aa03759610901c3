# Sourced by the scripts that run steps and checks (.ci/run, packaging/tests/*.sh,
# packaging/windows/tests/check.sh): how a step says how long it took and how a check fails.
# POSIX sh, but timed, which needs bash's SECONDS.

# timed LABEL COMMAND...: runs the command, then says "LABEL: COMMAND took N s".
timed() {
    timed_label=$1
    timed_start=$SECONDS
    shift
    "$@"
    echo "$timed_label: $* took $((SECONDS - timed_start)) s"
}

# fail MESSAGE: says "FAIL: MESSAGE" on the error output and counts it; finish ends the
# script with the verdict. Where fail_at_once is 1, the first failure ends the script.
failures=0
fail_at_once=${fail_at_once:-0}
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
    [ "$fail_at_once" -ne 1 ] || exit 1
}

# Ends the script: 1 after a failure, else 0, with the verdict.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
