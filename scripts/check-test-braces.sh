#!/usr/bin/env bash
# Fails when a test puts a GoogleTest assertion as the whole unbraced body of an `if` with no `else`:
#   if (held) EXPECT_TRUE(reused);
# The assertion macros expand to an if-else of their own, so gcc warns of an ambiguous else there
# (-Wdangling-else), while clang, which builds and runs the suite, does not. A gcc build of every test
# would cost a third of CI's time; this finds the one construction gcc's warnings have named in tests.
# Braces around the assertion mend it. Usage: scripts/check-test-braces.sh [FILE...] (default: tests/).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$#" -eq 0 ]; then
  mapfile -t files < <(find tests -name '*.cpp' -o -name '*.h' | sort)
else
  files=("$@")
fi

awk '
  function code(s) { sub(/\/\/.*$/, "", s); gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
  # What follows the condition of an `if (` that starts the line, or "\001" when the condition does
  # not end on this line.
  function afterCondition(s,    i, depth, c) {
    if (!match(s, /^(\} *)?(else +)?if *\(/)) return ""
    depth = 0
    for (i = RSTART + RLENGTH - 1; i <= length(s); ++i) {
      c = substr(s, i, 1)
      if (c == "(") ++depth
      else if (c == ")" && --depth == 0) return code(substr(s, i + 1))
    }
    return "\001"
  }
  function flush(    n, i, j, rest, body, next1) {
    n = count
    for (i = 1; i <= n; ++i) {
      rest = afterCondition(lines[i])
      if (rest == "\001" || lines[i] !~ /^(\} *)?(else +)?if *\(/) continue
      if (rest ~ /^(EXPECT|ASSERT)_[A-Z0-9_]+\(/) {
        body = i
      } else if (rest == "" && i < n && lines[i + 1] ~ /^(EXPECT|ASSERT)_[A-Z0-9_]+\(/) {
        body = i + 1
      } else {
        continue
      }
      # The statement after the assertion (it may run over a few lines): an else there binds plainly.
      next1 = ""
      for (j = body; j <= n && j <= body + 4; ++j)
        if (lines[j] ~ /;$/) { next1 = (j < n) ? lines[j + 1] : ""; break }
      if (next1 ~ /^(\} *)?else( |\{|$)/) continue
      printf "%s:%d: an assertion as the unbraced body of an if; gcc warns of an ambiguous else: add braces\n", file, numbers[i]
      bad = 1
    }
  }
  FNR == 1 { if (NR > 1) flush(); count = 0; file = FILENAME }
  { line = code($0); if (line == "") next; lines[++count] = line; numbers[count] = FNR }
  END { flush(); exit bad }
' "${files[@]}"
