#!/usr/bin/env bash
# Builds the Debian package from the built tree, unpacks it into a scratch root and runs the
# unpacked programs as someone who installed it would: the command line's version and help, and
# the client, with a fresh home and no --data-dir, twice. Skipped (77) without the packaging tools.
set -euo pipefail
source_dir=$1
build_dir=$2
version=$3

for tool in cpack dpkg-deb dpkg-shlibdeps lintian rsvg-convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing; scripts/deps installs the packaging tools"
        exit 77
    fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
expect_line() { # output line
    grep -qxF -- "$2" <<<"$1" || fail "expected the line \"$2\" in:"$'\n'"$1"
}

deb=$(PACKAGE_DIR=$scratch/package BUILD_DIR=$build_dir "$source_dir/scripts/package" | tail -n 1)
root=$scratch/root
dpkg-deb -x "$deb" "$root"
# The workbook writer is loaded at run time, out of shlibdeps' sight: the package must name it.
dpkg-deb -f "$deb" Depends | grep -q "libxlsxwriter" || fail "the package does not depend on libxlsxwriter"
bin=$root/usr/bin

for program in chenglan-client chenglan-cli chenglan-bankd; do
    expect_line "$("$bin/$program" --version)" "$program $version"
    "$bin/$program" --help | grep -q "^用法: $program " || fail "$program --help shows no usage"
done
help=$("$bin/chenglan-cli" --help)
grep -q "^  refdata " <<<"$help" || fail "chenglan-cli --help lists no refdata command"
expect_line "$("$bin/chenglan-cli" capitals 1234.5)" "壹仟贰佰叁拾肆元伍角"
# The drawing helper is found from the unpacked program: it answers with its own usage.
if "$bin/chenglan-cli" browse 2>"$scratch/browse.err"; then fail "browse without a file succeeded"; fi
grep -q "无法启动" "$scratch/browse.err" && fail "chenglan-cli could not start its drawing helper"

# The client as a user who just installed it: a new home, no data folder yet.
home=$scratch/home
data=$home/.local/share/chenglan-client
run_client() {
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
        CHENGLAN_QUIT_WHEN_SHOWN=1 timeout 60 "$bin/chenglan-client"
}
mkdir -p "$home"
first=$(run_client) || fail "the client did not start: $first"
expect_line "$first" "data folder: $data"
expect_line "$first" "window: 中国澄岚银行网银企业客户端V$version"
expect_line "$first" "payers: 2"
shipped=$root/usr/share/chenglan
for file in param/ClientSys.ini param/Menu.ini param/UBank.xml; do
    cmp -s "$shipped/$file" "$data/$file" || fail "$file was not seeded"
done
cmp -s "$shipped/books/Payer.xml" "$data/param/Payer.xml" || fail "the demo payer book was not seeded"
cmp -s "$shipped/dfdk/代发工资模板.xml" "$data/dfdk/代发工资模板.xml" || fail "the demo templates were not seeded"

# The clerk keeps one payer of the two; the next start keeps that book and reads it.
LC_ALL=C sed -i 's#</PayerList><PayerList>.*</PayerList>#</PayerList>#' "$data/param/Payer.xml"
cp "$data/param/Payer.xml" "$scratch/changed.xml"
second=$(run_client) || fail "the client did not start again: $second"
expect_line "$second" "payers: 1"
cmp -s "$scratch/changed.xml" "$data/param/Payer.xml" || fail "the second start changed the clerk's book"

echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes"
