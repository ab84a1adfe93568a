#!/usr/bin/env bash
# Runs every benchmark briefly and prints one table: each figure, the reference measured in
# the same run, their ratio, the goal and whether it is met.
#
#   bench/run.sh [BUILD_DIR]          (default: build)
#
#   BENCH_REPETITIONS=5 BENCH_MIN_TIME=0.5 bench/run.sh    longer, steadier runs
#
# Programs built on Google Benchmark run with their repetitions interleaved in random order;
# their figures are the median repetitions (real time), read from --benchmark_out. The other
# programs alternate figure and reference round after round themselves and print
# "RESULT <key> <value> <unit> [note]" lines.
#
# A row of the table is one line of ROWS below:
#   <program> <figure> <reference> <op> <goal> <what>
# <figure> and <reference> name a benchmark (Google Benchmark) or a RESULT key of <program>;
# with a reference the goal bounds the ratio figure / reference, with "-" the figure itself.
# <op> is <= or >=, or "info" (goal "-") for a row shown to explain another.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
REPS=${BENCH_REPETITIONS:-3}
MIN_TIME=${BENCH_MIN_TIME:-0.2}

ROWS=$(cat <<'END'
bank_slip     retorno_341         separacao_341         <= 3     CNAB 400 return of 341 read by its rule, against splitting the file into lines
bank_slip     retorno_104         separacao_104         <= 3     CNAB 240 return of 104 read by its rule, against splitting the file into lines
bank_slip     codbar_min          -                     >= 1e6   bar code + typeable line, slowest of the 30 bank rules
bank_slip     mem_104_1000        -                     <= 2048  104 CNAB 240 return, memory per title, 1 000 titles
bank_slip     mem_104_3000        -                     <= 2048  104 CNAB 240 return, memory per title, 3 000 titles
bank_slip     mem_104_10000       -                     <= 2048  104 CNAB 240 return, memory per title, 10 000 titles
bank_slip     mem_104_30000       -                     <= 2048  104 CNAB 240 return, memory per title, 30 000 titles
invoice_print impressao           leitura               <= 1.5   invoice printed to capture, against reading its rows
report        BM_LayoutAndPdf     BM_Layout             <= 2.5   listing report to PDF, against its layout alone
report        BM_LayoutAndPaint   BM_Layout             info -   listing painted to a device that draws nothing (the renderer's share of the PDF)
db            BM_DataSetFirst100  BM_RawSqliteFirst100  <= 1.1   dataset 100-row page over 1 M rows, against raw sqlite3 kept prepared
catalogue     BM_ListaPagina1     BM_SqlitePagina1      <= 1.5   catalogue list page 1 (100 000 materials), against raw sqlite3
catalogue     BM_ListaPagina10    BM_SqlitePagina10     <= 1.5   catalogue list page 10, against raw sqlite3
webhook       BM_SaveWithPost     BM_SaveWithoutPost    <= 3     webhook save with post, against the save alone
soap          BM_EngineWrite      BM_QtWrite            <= 1.5   SOAP reply of 10 000 records written, against QXmlStreamWriter
soap          BM_EngineRead       BM_QtRead             <= 1.5   SOAP reply of 10 000 records read, against QXmlStreamReader
slip_layouts  boleto              pagina_lista          <= 2     a slip to PDF, against a listing page to PDF
translator    tradutor_4n         tradutor_n            <= 10    translator, a text four times as long (4x, not 16x), the construct that grows most
translator    tradutor_recusa     -                     <= 10000 translator, refusing a rewrite nested too deep (slowest, ms)
END
)

OUT=$(mktemp -d "${TMPDIR:-/tmp}/quirmak_bench_XXXXXX")
trap 'rm -rf "$OUT"' EXIT
VALUES="$OUT/values"   # <program> <key> <value> <unit> [note]
: >"$VALUES"

# A program that prints RESULT lines. With "-n N" first it runs N times and each figure is the
# median of its N runs (for a program that times each side once).
run_plain() {
    local times=1
    if [ "$1" = "-n" ]; then times=$2; shift 2; fi
    local name=$1; shift
    if [ ! -x "$1" ]; then echo "  $name: $1 not built" >&2; return; fi
    echo "  $name ..." >&2
    local rc=0 i
    : >"$OUT/$name.out"
    for ((i = 0; i < times; ++i)); do
        "$@" >>"$OUT/$name.out" 2>"$OUT/$name.err" || rc=$?
    done
    awk -v p="$name" '
        $1 == "RESULT" {
            k = $2; n[k]++; x[k, n[k]] = $3; u[k] = $4
            note = ""; for (i = 5; i <= NF; ++i) note = note " " $i; nt[k] = note
            if (!(k in seen)) { seen[k] = 1; order[++keys] = k }
        }
        END {
            for (j = 1; j <= keys; ++j) {
                k = order[j]; m = n[k]
                for (a = 1; a <= m; ++a) for (b = a + 1; b <= m; ++b)
                    if (x[k, b] < x[k, a]) { t = x[k, a]; x[k, a] = x[k, b]; x[k, b] = t }
                med = (m % 2) ? x[k, (m + 1) / 2] : (x[k, m / 2] + x[k, m / 2 + 1]) / 2
                printf "%s %s %.6g %s%s\n", p, k, med, u[k], nt[k]
            }
        }' "$OUT/$name.out" >>"$VALUES"
    reported "$name" $rc
}

# A program that reported nothing shows why. (Some end with a status other than 0 when a goal
# of theirs is missed: that is no failure here.)
reported() {
    grep -q "^$1 " "$VALUES" && return
    echo "  $1 reported nothing (exit $2):" >&2
    tail -5 "$OUT/$1.err" >&2
}

# A Google Benchmark program: median repetitions, in milliseconds.
run_gbench() {
    local name=$1; shift
    if [ ! -x "$1" ]; then echo "  $name: $1 not built" >&2; return; fi
    echo "  $name ..." >&2
    "$@" --benchmark_repetitions="$REPS" --benchmark_enable_random_interleaving=true \
        --benchmark_min_time="$MIN_TIME" --benchmark_report_aggregates_only=true \
        --benchmark_out="$OUT/$name.csv" --benchmark_out_format=csv >"$OUT/$name.out" 2>"$OUT/$name.err"
    local rc=$?
    [ -f "$OUT/$name.csv" ] && awk -F, -v p="$name" '
        $1 ~ /_median"?$/ {
            n = $1; gsub(/"/, "", n); sub(/_median$/, "", n); sub(/\/min_time:[0-9.]+/, "", n)
            f = ($5 == "ns") ? 1e-6 : ($5 == "us") ? 1e-3 : ($5 == "s") ? 1e3 : 1
            printf "%s %s %.6g ms\n", p, n, $3 * f
        }' "$OUT/$name.csv" >>"$VALUES"
    reported "$name" $rc
}

echo "load before: $(uptime | sed 's/.*load average/load average/')  ($(nproc) cores)" >&2
run_plain  bank_slip     "$BUILD/bench/bank_slip/bench_bank_slip" 50000 100000 5
run_plain  invoice_print "$BUILD/bench/invoice_print/qk_invoice_print_bench" 100 15
run_gbench report        "$BUILD/bench/report/report_bench" --benchmark_filter='BM_Layout'
run_gbench db            "$BUILD/bench/db/qk_db_bench"
run_gbench catalogue     "$BUILD/bench/catalogue/catalogue_bench"
run_gbench webhook       "$BUILD/bench/webhook/webhook_bench"
run_gbench soap          "$BUILD/bench/soap/soap_bench"
run_plain -n 3 slip_layouts "$BUILD/bench/slip_layouts/slip_bench" 200
run_plain  translator    "$BUILD/bench/translator/translator_bench" 5
echo "load after:  $(uptime | sed 's/.*load average/load average/')" >&2

echo "$ROWS" | awk -v values="$VALUES" '
    BEGIN {
        while ((getline line < values) > 0) {
            split(line, f, " ")
            k = f[1] SUBSEP f[2]; v[k] = f[3]; u[k] = f[4]
            note = line; for (i = 1; i <= 4; ++i) sub(/^[^ ]+ /, "", note)
            nt[k] = (length(f) > 4) ? note : ""
        }
        fmt = "%-84s %14s %14s %7s %10s  %s\n"
        printf fmt, "what", "figure", "reference", "ratio", "goal", "result"
        line = ""; for (i = 0; i < 140; ++i) line = line "-"; print line
    }
    function shown(x, unit) {
        if (unit == "titles/s") return sprintf("%.2f M/s", x / 1e6)
        if (unit == "B/title") return sprintf("%.0f B", x)
        if (unit == "ms" && ref == "-" && x >= 1) return sprintf("%.0f ms", x)
        if (unit == "ms" && x < 1) return sprintf("%.1f us", x * 1000)
        return sprintf("%.2f %s", x, unit)
    }
    NF >= 6 {
        prog = $1; fig = $2; ref = $3; op = $4; goal = $5
        what = $0; for (i = 1; i <= 5; ++i) sub(/^[ \t]*[^ \t]+[ \t]+/, "", what)
        kf = prog SUBSEP fig; kr = prog SUBSEP ref
        if (!(kf in v) || (ref != "-" && !(kr in v))) {
            printf fmt, what, "-", "-", "-", op " " goal, "missing (" prog " reported no " fig ")"; next
        }
        x = v[kf] + 0
        if (ref == "-") {
            figure = shown(x, u[kf]); reference = "-"; ratio = "-"; cmp = x
            g = (u[kf] == "titles/s") ? sprintf("%g M/s", goal / 1e6) : (u[kf] == "B/title") ? goal " B" : goal " " u[kf]
        } else {
            y = v[kr] + 0
            figure = shown(x, u[kf]); reference = shown(y, u[kr]); cmp = (y > 0) ? x / y : 1e99
            ratio = sprintf("%.2f", cmp); g = goal "x"
        }
        met = (op == "<=") ? (cmp <= goal + 0) : (cmp >= goal + 0)
        if (op == "info") { result = "(explains the row above)"; g = "-" }
        else { result = met ? "met" : "not met"; g = op " " g }
        if (nt[kf] != "") result = result " (" nt[kf] ")"
        printf fmt, what, figure, reference, ratio, g, result
    }'
