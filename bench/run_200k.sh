#!/usr/bin/env bash
# Runs the benchmarks of the large logbook (200,000 contacts, made at run time) and prints one
# table: what each measures, the measure, its baseline from the same run, their ratio, the
# target and whether it holds. Usage: bench/run_200k.sh [build folder]   (default: build)
# KESTREL_BENCH_CONTACTS=n runs them on n contacts instead. Needs jq; the comparison with an
# independent ADIF parser needs node and npm (npm ci installs the pinned parser in bench/node).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
bin=$build/bin
command -v jq >/dev/null || { echo "run_200k.sh needs jq (apt-get install jq)" >&2; exit 2; }
if [ ! -d "$here/node/node_modules/adif-parser-ts" ]; then
    if command -v npm >/dev/null; then
        (cd "$here/node" && npm ci --no-audit --no-fund >/dev/null) ||
            echo "npm ci in bench/node failed: the node comparison is left out" >&2
    else
        echo "npm is missing: the comparison with adif-parser-ts is left out" >&2
    fi
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {  # a benchmark program and its own flags
    local bench=$1
    shift
    [ -x "$bin/$bench" ] || { echo "$bin/$bench is not built" >&2; exit 2; }
    echo "running $bench ..." >&2
    "$bin/$bench" --benchmark_out="$out/$bench.json" --benchmark_out_format=json "$@" \
        >"$out/$bench.log" 2>&1 || echo "$bench failed; its output: $out/$bench.log" >&2
}
# The index rebuild (SF) at 200,000 records, within 5x of reading the file and std::sort of its keys.
run rebuild_bench --benchmark_filter='BM_Rebuild/records:200000/'
for bench in logbook_200k_bench reports_200k_bench kwadif_200k_bench memory_200k_bench; do
    run "$bench"
done

jq -r -s '
  def num: if . == null then "-" elif . >= 100 then (. * 10 | round / 10 | tostring)
           else (. * 1000 | round / 1000 | tostring) end;
  [.[].benchmarks[]] | .[] |
  if .error_occurred then
    [(.name | sub("/iterations:[0-9]+"; "")), "NOT MEASURED: " + (.error_message | gsub("\\s+"; " ") | .[0:150])] | @tsv
  elif .rebuild_ms != null then
    [(.name | sub("/iterations:[0-9]+"; "")), "ms, index rebuild (SF) | read the contact file, std::sort its keys",
     (.rebuild_ms | num), (.baseline_ms | num), (.ratio_to_baseline | num), "<= 5x",
     (if .ratio_to_baseline <= 5 then "pass" else "FAIL" end)] | @tsv
  elif .target != null then
    [(.name | sub("/iterations:[0-9]+"; "")), .label, (.measured | num),
     (if .baseline > 0 then (.baseline | num) else "-" end),
     (if .baseline > 0 then (.ratio | num) else "-" end),
     (if .target_is_bound == 1 then "<= " + (.target | num) else "<= " + (.target | num) + "x" end),
     (if .pass == 1 then "pass" else "FAIL" end)] | @tsv
  else empty end' "$out"/rebuild_bench.json "$out"/{logbook,reports,kwadif,memory}_200k_bench.json |
    awk -F'\t' 'BEGIN { printf "%-44s %-9s %-9s %-8s %-9s %-5s %s\n", "benchmark", "measured",
                        "baseline", "ratio", "target", "", "what | baseline" }
                NF == 2 { printf "%-44s %s\n", $1, $2; next }
                { printf "%-44s %-9s %-9s %-8s %-9s %-5s %s\n", $1, $3, $4, $5, $6, $7, $2 }'
