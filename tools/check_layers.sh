#!/usr/bin/env bash
# Keeps the source layers pointing down; bottom up: platform/, state/, simulation/, rendering/,
# shell/. Reads only the `#include "..."` lines and fails, naming the file and the include, when a
# file includes a header of a layer above its own (or by a path that names no layer), or when
# units (a header with its .cpp) include each other around a circle. Plain bash and POSIX awk,
# which every Debian has, so the check needs nothing installed.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
layers=(platform state simulation rendering shell)
files=$(find "${layers[@]}" -name '*.h' -o -name '*.cpp' | LC_ALL=C sort)
awk -v order="${layers[*]}" '
function layer(file,   top) {
  top = file; sub(/\/.*/, "", top); return (top in rank) ? rank[top] : -1
}
function unit(file) { sub(/\.(h|cpp)$/, "", file); return file }
# Depth first from u; a neighbour still on the path closes a circle, printed edge by edge.
function visit(u,   list, n, i, v, k) {
  mark[u] = 1; stack[++depth] = u
  n = split(next_units[u], list, " ")
  for (i = 1; i <= n; i++) {
    v = list[i]
    if (mark[v] == 1) {
      print "include cycle:"
      for (k = depth; stack[k] != v; k--) {}
      for (; k < depth; k++) print "  " why[stack[k], stack[k + 1]]
      print "  " why[u, v]
      failed = 1
    } else if (!mark[v]) visit(v)
  }
  mark[u] = 2; depth--
}
BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
/^[ \t]*#[ \t]*include[ \t]*"/ {
  header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
  if (layer(header) < 0) {
    print FILENAME ": includes \"" header "\", which names no layer folder"
    failed = 1
    next
  }
  if (layer(header) > layer(FILENAME)) {
    print FILENAME ": includes \"" header "\" from a layer above its own"
    failed = 1
  }
  from = unit(FILENAME); to = unit(header)
  if (from != to && !((from, to) in why)) {
    why[from, to] = FILENAME " includes \"" header "\""
    next_units[from] = next_units[from] " " to
    units[from] = 1
  }
}
END {
  for (u in units) if (!mark[u]) visit(u)
  exit failed
}' $files
