#!/usr/bin/env bash
# Builds the libFuzzer targets as `make fuzz` does and runs each for SECONDS,
# then prints per target the executions, executions per second, coverage and
# any crash with the command that reproduces it. Not part of the tests.
#
#   tools/fuzz_all.sh [--built] SECONDS [TARGET...]
#
# JOBS (default 3) is passed to the build; --built skips it (`make fuzz`
# runs every target for a few seconds that way after building them, so a
# target that cannot start is seen at once). Everything a run makes lies under
# build-fuzz/runs/TARGET/: seeds/ (made here from the fixture builders, never
# checked in), corpus/ (what the fuzzer keeps; later runs go on from it),
# log and any crash-*, leak-*, oom-* or timeout-* input.
set -u -o pipefail

case "${1:-}" in
    --help|-h)
        echo "usage: $0 [--built] SECONDS [TARGET...]"
        echo
        sed -n '2,/^set -u/{/^set -u/d;s/^# \{0,1\}//;p}' "$0"
        exit 0;;
esac
built=0
if [ "${1:-}" = --built ]; then
    built=1
    shift
fi
if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -eq 0 ]; then
    echo "usage: $0 [--built] SECONDS [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
tools=$root/tools
py=${PYTHON:-python3}

mkdir -p "$build"
if [ $built -eq 0 ]; then
    make -C "$root" fuzz-build JOBS="${JOBS:-3}" >"$build/make.log" 2>&1 || {
        echo "build failed; see $build/make.log" >&2
        tail -20 "$build/make.log" >&2
        exit 1
    }
fi

# --- Seed corpora -------------------------------------------------------------
# Each function fills the folder it is given; a builder that fails leaves
# the target without that seed, which the summary shows as a smaller corpus.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

seed_disc() {
    "$py" "$tools/make_disc.py" "$1/plain.iso" --file a.txt=text:alpha --file dir/b.bin=zero:300 \
        --dol-section text0=0x80003100:hex:4e800020 >/dev/null &&
        "$py" "$tools/make_ciso.py" "$1/plain.iso" "$1/small.ciso" --block-size 0x800 >/dev/null
}
seed_archive() {
    "$py" "$tools/make_rarc.py" "$1/plain.arc" --root disc --file a.txt=text:alpha \
        --file dir/b.bin=zero:100 >/dev/null &&
        "$py" "$tools/make_rarc.py" "$1/packed.szs" --root disc --file a.txt=text:alpha --pack yaz0 >/dev/null
}
seed_decomp() {
    printf 'abcabcabcabcabcabc0123456789abcabcabc' >"$tmp/plain.bin"
    "$py" "$tools/yaz0.py" "$tmp/plain.bin" "$1/a.yaz0" >/dev/null &&
        "$py" "$tools/yay0.py" "$tmp/plain.bin" "$1/a.yay0" >/dev/null
}
seed_aram_decomp() {
    # The first byte picks the bytes to drop; the stream follows.
    seed_decomp "$tmp" || return 1
    { printf '\000'; cat "$tmp/a.yaz0"; } >"$1/whole"
    { printf '\200'; cat "$tmp/a.yaz0"; } >"$1/offset"
}
seed_font() {
    "$py" "$tools/make_font.py" "$1/latin.bfn" '{"blocks": [
        {"kind": "INF1", "type": 0, "ascent": 8, "width": 8, "default": 0},
        {"kind": "WID1", "first": 32, "last": 126},
        {"kind": "MAP1", "method": 0, "first": "0x20", "last": "0x7E"},
        {"kind": "GLY1", "first": 32, "last": 126, "cell_width": 8, "cell_height": 8}]}' \
        "$1/sjis.bfn" '{"blocks": [
        {"kind": "INF1", "type": 2, "ascent": 8, "width": 8, "default": 9},
        {"kind": "MAP1", "method": 0, "first": "0x8260", "last": "0x8279"},
        {"kind": "MAP1", "method": 1, "first": "0x889F", "last": "0x88FC", "entries": [2, 3]}]}' >/dev/null
}
seed_relmap() {
    # u16 map length (little-endian), a flags byte, the map, then the module.
    "$py" "$tools/make_relmap.py" "$tmp/map.bin" --record 1,1,1,0,0,4,0 --record 1,2,2,0,8,4,16 >/dev/null || return 1
    "$py" - "$tmp/map.bin" "$1/records" <<'PY'
import sys
m = open(sys.argv[1], "rb").read()
open(sys.argv[2], "wb").write(len(m).to_bytes(2, "little") + b"\x02" + m + bytes(range(64)))
PY
}
seed_kestro_cart() {
    local m
    for m in 0 1 2 3 4 7 9 66; do
        "$py" "$tools/make_nes.py" "$1/mapper$m.nes" --mapper "$m" --prg-kb 32 --chr-kb 8 >/dev/null || return 1
    done
}
seed_settings_ini() {
    printf '[Graphics]\nwindow_width = 1280\nwindow_height = 720\nfullscreen = 0\nmsaa = 4\n[Paths]\nrom_dir = rom\n' \
        >"$1/graphics.ini"
    printf '# comment\nvsync=1\nmaster_volume = 80\nmp_name = Player\nui_scale=2\n' >"$1/misc.ini"
}
seed_keybindings_ini() {
    printf '[Keyboard]\nA = X\nB = C\nStart = Return\nStickUp = W\nMap = Mouse1\n[Gamepad]\nA = a\nL = lefttrigger\n' \
        >"$1/bindings.ini"
}
seed_tex_decode() {
    # Header: format pick, width and height - 1 (little-endian), palette
    # format, count - 1, flags; then palette and texels.
    "$py" - "$1" <<'PY'
import os, sys
for pick, w, h in [(0, 8, 8), (6, 4, 4), (7, 8, 8), (9, 8, 4), (10, 16, 16)]:
    head = bytes([pick, w - 1, 0, h - 1, 0, 1, 15, 0])
    body = bytes((i * 37) & 0xFF for i in range(32 + w * h * 4))
    open(os.path.join(sys.argv[1], "fmt%d" % pick), "wb").write(head + body)
PY
}
seed_sound_bank() {
    # The first byte picks the kind; a blob of offsets pointing inside itself.
    "$py" - "$1" <<'PY'
import os, sys
blob = b"".join((0x20 + 4 * (i % 16)).to_bytes(4, "big") for i in range(96))
open(os.path.join(sys.argv[1], "bank"), "wb").write(b"\x00" + blob)
open(os.path.join(sys.argv[1], "wsys"), "wb").write(b"\x01" + blob)
PY
}

seed_zaudio() {
    # No bank, no wave system (four zero length bytes), then a sequence whose
    # tracks each reopen two children at their own start and then loop on an
    # open past the data: a tree of failing tracks as deep as the pool allows.
    printf '\x00\x00\x00\x00\xc1\x00\x00\x00\x00\xc1\x01\x00\x00\x00\xc1\x02\xff\xff\xff\xc7\x00\x00\x0a' \
        >"$1/track_tree"
    # A print command whose text holds raw 0x01 bytes (the byte that marks
    # an argument's place) past the four arguments and eight kinds it keeps.
    printf '\x00\x00\x00\x00\xfbx\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01%%d\x00\x05\x80\x02' >"$1/print_raw_marks"
}
seed_mp_datagram() {
    # The first byte picks sender and socket; an empty datagram, a header
    # with no payload, and a leave from the guest as the host sees it.
    printf '\x00' >"$1/empty"
    printf '\x00OSM1\x01\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00\x00' >"$1/bare_discover"
    printf '\x06OSM1\x06\x00\x01\x05\x00\x00\x00\x00\x00\x00\x00\x00' >"$1/leave"
}
seed_mp_town_sync() {
    # The first byte picks slot and mode: the shortest message, then one
    # from slot 1 that speaks of this town (bit 32 puts its id in).
    printf '\x00\x00' >"$1/two_bytes"
    printf '\x21\x0c\x00\x00\x00\x00\x00\x1e\x0a\x05\x01\x06\x00\xea\x07' >"$1/clock"
}

# --- Runs ---------------------------------------------------------------------
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for b in "$build"/fuzz/fuzz_*; do
        [ -f "$b" ] && [ -x "$b" ] && targets+=("$(basename "$b")")
    done
fi

status=0
printf '%-26s %12s %10s %8s %8s  %s\n' target executions exec/s cov corpus result
for t in "${targets[@]}"; do
    bin=$build/fuzz/$t
    if [ ! -x "$bin" ]; then
        printf '%-26s not built\n' "$t"
        status=1
        continue
    fi
    dir=$build/runs/$t
    rm -rf "$dir/seeds"
    mkdir -p "$dir/seeds" "$dir/corpus"
    seeder=seed_${t#fuzz_}
    if declare -F "$seeder" >/dev/null; then
        "$seeder" "$dir/seeds" || echo "($t: a seed builder failed)" >&2
    fi
    log=$dir/log
    (cd "$dir" && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
        SDL_AUDIODRIVER=dummy "$bin" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$dir/" \
        -timeout=25 -rss_limit_mb=4096 "$dir/corpus" "$dir/seeds" >"$log" 2>&1)
    rc=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
    corp=$(grep -oE 'corp: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
    artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
    if [ $rc -eq 0 ] && [ -z "$artifact" ]; then
        result=ok
    else
        status=1
        what=$(grep -m1 -oE 'ERROR: [A-Za-z]+: [^ ]+( [^ ]+)?|deadly signal|runtime error: .*|ERROR: libFuzzer: [a-z-]+' "$log")
        result="CRASH (${what:-exit $rc})"
    fi
    printf '%-26s %12s %10s %8s %8s  %s\n' "$t" "${execs:--}" "${rate:--}" "${cov:--}" "${corp:--}" "$result"
    if [ -n "$artifact" ]; then
        echo "    reproduce: $bin $artifact"
        echo "    log:       $log"
    fi
done
exit $status
