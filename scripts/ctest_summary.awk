# The short account of a ctest run that scripts/test prints, from ctest's
# whole output (run with --output-on-failure): each failing test in full
# (its result line and the output ctest printed after it, up to the next
# test's line), one line a test binary from ctest's label summary
# ("core_test: 120 tests, 1.2 s"; each binary labels its tests with its
# name), the list of failed tests, and ctest's closing line last.
/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { failing = ($0 !~ / Passed +[0-9.]+ sec$/) }
/^ +Start +[0-9]+: / { failing = 0 }
/^[0-9]+% tests passed/ { failing = 0; closing = $0; next }
/^Label Time Summary:/ { labels = 1; next }
labels && /^ *$/ { labels = 0 }
labels && /sec\*proc/ {
  line = $0; gsub(/[()]/, "", line); split(line, f, " +")
  binaries = binaries sprintf("%s: %s %s, %s s\n", f[1], f[5], f[6], f[3]); next
}
/^The following tests FAILED:/ { list = 1; failed = $0 "\n"; next }
list && /^[ \t]+[0-9]+ - / { failed = failed $0 "\n"; next }
list { list = 0 }
failing { print }
END { printf "%s%s", binaries, failed; if (closing != "") print closing }
