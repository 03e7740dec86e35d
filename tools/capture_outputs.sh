#!/usr/bin/env bash
# Captures what the programs write on a fresh sample installation, so that a
# restructuring can be checked to change nothing a user can observe:
#
#   tools/capture_outputs.sh BUILD OUT     (BUILD: a release build directory)
#   diff -r OUT-before OUT-after
#
# It writes the exports of every table for several stocks and the index
# average, the headless graphs of the first tables, the log of a batch
# analyzer run, and the stock files, parameter file, index average and log
# of a daily update from the sample's capture log.
set -euo pipefail
build="$(cd "$1" && pwd)"
out="$2"
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rm -rf "$out"
mkdir -p "$out/export" "$out/graph"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
cp -r "$src/sample/." "$root/"
"$build/tools/make_help" "$src/sample/help.txt" "$root/ZEB2" >/dev/null
"$build/tools/make_sample" "$root" >/dev/null
rm -f "$root/help.txt"
analyzer="$build/analyzer/analyzer"
updater="$build/updater/updater"

for table in 1 2 3 4 5 6 7 8 9 10; do
  for stock in 0 1 2 5 17 30; do
    "$analyzer" --root "$root" --export "$table" --stock "$stock" \
      >"$out/export/t$table-s$stock.csv" 2>"$out/export/t$table-s$stock.err" ||
      echo "exit $?" >>"$out/export/t$table-s$stock.err"
  done
done
for table in 1 2 3 4; do
  for stock in 1 17; do
    "$analyzer" --root "$root" --graph "$table" --stock "$stock" \
      --png "$out/graph/t$table-s$stock.png" 2>"$out/graph/t$table-s$stock.err" ||
      echo "exit $?" >>"$out/graph/t$table-s$stock.err"
  done
done
cp "$root/ZEB2/LOG.ZEB" "$out/export.log" 2>/dev/null || true

# A batch analyzer run, then a daily update from the sample's capture log.
rm -f "$root/ZEB2/LOG.ZEB"
"$analyzer" --root "$root" --graphics none '*' </dev/null >"$out/batch.out" 2>&1 ||
  echo "exit $?" >>"$out/batch.out"
cp "$root/ZEB2/LOG.ZEB" "$out/batch.log" 2>/dev/null || true
rm -f "$root/ZEB2/LOG.ZEB"
"$updater" --root "$root" '*' </dev/null >"$out/update.out" 2>&1 || echo "exit $?" >>"$out/update.out"
mkdir -p "$out/update"
cp -r "$root/ZEB2/DATA" "$out/update/DATA"
cp "$root/ZEB2/PARMS.ZEB" "$out/update/"
cp "$root/ZEB2/LOG.ZEB" "$out/update/LOG.ZEB" 2>/dev/null || true
