#!/usr/bin/env python3
"""Checks a town file written to a card folder: size, the two equal image
copies, game code, version, checksums, the diary's checksum, the comment
lines and the zero tail, and reports the banner and icon pictures.  Usage:
check_card.py [--between-parts] [--pictures] FOLDER [TOWN_NAME_BYTES_HEX].
--between-parts accepts a file caught between the writes of its main and
backup parts: the two copies may differ, each is still checked.  --pictures
reports the banner and icon pictures and their palettes (how many of their
bytes are set) and fails a town file where one of them is blank (all zero),
as a save from a disc without those resources leaves them.  Exit status 0
when every check passes; each failure is printed."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import os
import struct
import sys

from card_layout import (BACKUP, COMMENT_LEN, DIARY, DIARY_SIZE, FILE, GAME_CODE, HEADER_LAND_ID,
                         LAND_ID, MAIN, PART, PICTURES, SAVE_AREA, SIZE, TITLE, VERSION, ZERO_TAIL, word_sum)


def picture_report(data, errors):
    """One line on the banner, the icon and their palettes: how many of their
    bytes are set; a blank one is an error."""
    parts = []
    for name, at, size in PICTURES:
        area = data[at:at + size]
        parts.append("%s %d of %d bytes set" % (name, sum(1 for b in area if b), size))
        if not any(area):
            errors.append("the %s is blank" % name)
    print("pictures: " + ", ".join(parts))


def copy_problems(img):
    """What the checks find wrong with one copy of the town image: version,
    game code, land id, checksum, the bytes after the save area."""
    problems = []
    version, = struct.unpack_from("<i", img, 0)
    if version != VERSION:
        problems.append("version %d" % version)
    if img[4:8] != GAME_CODE:
        problems.append("game code %r" % img[4:8])
    land_id, = struct.unpack_from("<H", img, HEADER_LAND_ID)
    own_id, = struct.unpack_from("<H", img, LAND_ID)
    if land_id >> 8 != 0x30 or land_id != own_id:
        problems.append("land id %#x (town %#x)" % (land_id, own_id))
    if word_sum(img) != 0:
        problems.append("checksum %#x" % word_sum(img))
    if any(img[SAVE_AREA:]):
        problems.append("bytes after the save area are not zero")
    return problems


def usable_copy(data):
    """The copy of the town image the game goes on with (the main copy, else
    the backup, as it mends the other from it), or None when the file is of
    the wrong size or both copies fail the checks."""
    if len(data) != SIZE:
        return None
    for at in (MAIN, BACKUP):
        img = data[at:at + PART]
        if not copy_problems(img):
            return img
    return None


def main():
    flags = {a for a in sys.argv[1:] if a.startswith("--")}
    sys.argv[1:] = [a for a in sys.argv[1:] if not a.startswith("--")]
    between_parts = "--between-parts" in flags
    pictures = "--pictures" in flags
    if flags - {"--between-parts", "--pictures"} or len(sys.argv) < 2:
        print("usage: check_card.py [--between-parts] [--pictures] FOLDER [TOWN_NAME_BYTES_HEX]")
        return 2
    folder = sys.argv[1]
    errors = []
    if not os.path.isfile(os.path.join(folder, FILE)):
        print("no town file in %s" % folder)
        return 1
    with open(folder + "/" + FILE, "rb") as f:
        data = f.read()
    if len(data) != SIZE:
        print("size %#x, not %#x" % (len(data), SIZE))
        return 1
    main_img, backup_img = data[MAIN:MAIN + PART], data[BACKUP:BACKUP + PART]
    if main_img != backup_img and not between_parts:
        # Not damage: a save writes the main copy, then the backup, so a kill
        # between the two leaves the backup one save older; the copies are
        # still checked one by one below.
        errors.append("main and backup copies differ: the backup is older, as a save stopped between its two "
                      "writes leaves it (not damage; the next save makes them equal; --between-parts accepts it)")
    for name, img in (("main", main_img), ("backup", backup_img)):
        errors += ["%s: %s" % (name, problem) for problem in copy_problems(img)]
    if any(data[ZERO_TAIL:]):
        errors.append("the last 0x6000 bytes are not zero")
    line1 = data[0:COMMENT_LEN]
    if line1 != TITLE.ljust(COMMENT_LEN, b"\0"):
        errors.append("comment line 1 %r" % line1)
    line2 = data[COMMENT_LEN:2 * COMMENT_LEN]
    text = line2.rstrip(b"\0")
    try:
        decoded = text.decode("shift_jis")
    except UnicodeDecodeError as e:
        decoded = None
        errors.append("comment line 2 is not Shift-JIS: %s" % e)
    if decoded is not None and not (decoded.startswith("\uff62") and decoded.endswith("\uff63村の記録")):
        errors.append("comment line 2 %r" % decoded)
    if len(sys.argv) > 2 and decoded is not None:
        name = bytes.fromhex(sys.argv[2]).decode("shift_jis")
        if decoded != "\uff62" + name + "\uff63村の記録":
            errors.append("comment line 2 %r, town %r" % (decoded, name))
    if word_sum(data[DIARY:DIARY + DIARY_SIZE]) != 0:
        errors.append("diary checksum")
    if any(data[DIARY + DIARY_SIZE:MAIN]):
        errors.append("bytes after the diary are not zero")
    if pictures:
        picture_report(data, errors)
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
