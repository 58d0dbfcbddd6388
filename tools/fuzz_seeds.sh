#!/usr/bin/env bash
# The fuzz targets' seed inputs, made from the fixture builders (never
# checked in), and the test build's run of a target on them.
#
#   tools/fuzz_seeds.sh TARGET DIR          fills DIR with TARGET's seeds
#   tools/fuzz_seeds.sh --run PROGRAM DIR   makes the seeds of the target
#                                           PROGRAM is (its file name) afresh
#                                           in DIR/seeds and runs PROGRAM on
#                                           them from DIR
#
# A target with no builder here has no seeds: libFuzzer and the test build's
# runner (fuzz/run_seeds_main.cpp) start it on the empty input alone. A
# builder that fails ends the script with 1. The inputs that once broke a
# target are among the seeds.
set -u -o pipefail

case "${1:-}" in
    --help|-h)
        echo "usage: $0 TARGET DIR | --run PROGRAM DIR"
        echo
        sed -n '2,/^set -u/{/^set -u/d;s/^# \{0,1\}//;p}' "$0"
        exit 0;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
tools=$root/tools
py=${PYTHON:-python3}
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
    # Each text given twice, the longer first: what the first left after the
    # second's end is no part of the setting.
    printf 'update_key = %s\nupdate_key = 12\nupdate_feed = http://127.0.0.1:8080/releases/feed\nupdate_feed = x\n' \
        0123456789abcdef0123456789abcdef >"$1/texts_twice.ini"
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

# The intake of an island villager's block, which a visiting player cannot
# take (the harness once counted it as lost).
seed_added_villager() {
    printf '\x7b\x00\x13\x00\x00\x00\x13\xff\xff\x2b\x00\xff\x00\x1d\xff\xff' >"$1/island"
    printf '\xff\xff\xff\xfb\xff\xff\xff\xff\xff\xff\xff\xff\x00\x11\x01\x00\x00\x03' >>"$1/island"
}

usage() {
    echo "usage: $0 TARGET DIR | --run PROGRAM DIR" >&2
    exit 2
}

make_seeds() {
    local seeder=seed_${1#fuzz_}
    mkdir -p "$2" || return 1
    if declare -F "$seeder" >/dev/null; then
        "$seeder" "$2"
    fi
}

if [ "${1:-}" = --run ]; then
    [ $# -eq 3 ] || usage
    program=$2
    dir=$3
    rm -rf "$dir"
    make_seeds "$(basename "$program")" "$dir/seeds" || {
        echo "$0: a seed builder of $(basename "$program") failed" >&2
        exit 1
    }
    cd "$dir" && exec "$program" "$dir/seeds"
fi
[ $# -eq 2 ] || usage
make_seeds "$1" "$2"
