#!/usr/bin/env bash
# Remakes the differential corpus and LibreOffice's CSV of each file (expected/NAME.csv, UTF-8).
# Run once by hand after changing the corpus: make.sh BUILD_DIR. The test reads the kept CSV
# files and needs no LibreOffice.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:?build directory}/src/cli/chenglan-cli
cd "$here"
python3 make_corpus.py
printf '收款账号\t收款户名\t金额\t备注\n62220212345678901234\t北京澄岚科技有限公司\t100.50\t\n001234\t\t 两端有空格 \t=1+1\n\n%s\té ü ß\t𠀀\n' \
    "$(python3 -c 'print("长" * 9000)')" >ours.tsv
"$cli" sheet write ours97.xls <ours.tsv
"$cli" sheet write ours.xlsx <ours.tsv
rm ours.tsv
convert() { # format files...
    local profile
    profile=$(mktemp -d)
    soffice --headless "-env:UserInstallation=file://$profile" --convert-to "$@" >/dev/null 2>&1
    rm -rf "$profile"
}
mkdir -p lo
(cd lo && convert xls ../formulas.xlsx ../dates.xlsx ../strings.xlsx ../long_sparse.xlsx)
for f in lo/*.xls; do mv "$f" "lo_$(basename "$f")"; done
rmdir lo
mkdir -p expected
(cd expected && convert 'csv:Text - txt - csv (StarCalc):44,34,76' ../*.xls ../*.xlsx)
ls expected
