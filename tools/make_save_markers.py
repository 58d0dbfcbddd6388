#!/usr/bin/env python3
"""Writes a town save image (0x2E000 bytes) with a distinct marker value in
each named field of the player, villager, house and letter records, at the
field's place in the image, and a manifest listing name, size and value.

The image is little-endian, as the memory card file holds it. Usage:
    make_save_markers.py IMAGE MANIFEST
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import struct
import sys

IMAGE_SIZE = 0x2E000
PRIVATE, PRIVATE_SIZE = 448, 9888
HOMES, HOME_SIZE = 41792, 14432
ANIMALS, ANIMAL_SIZE = 115024, 1664
MAIL_SIZE = 186

FMT = {1: "<B", 2: "<H", 4: "<I", 8: "<Q"}

# (name, offset, size): record fields relative to their record.
PERSONAL = [("player_name0", 0, 1), ("land_name0", 6, 1), ("player_id", 12, 2), ("land_id", 14, 2)]
ANIMAL_ID = [("npc_id", 0, 2), ("land_id", 2, 2), ("land_name0", 4, 1), ("looks", 11, 1), ("name0", 12, 1),
             ("name_id", 18, 1)]
QUEST_INFO = [("type_kind", 0, 1), ("state", 1, 1), ("limit_year", 8, 2)]
MAIL = [("to_id", 12, 2), ("to_kind", 16, 1), ("from_id", 30, 2), ("from_kind", 34, 1), ("present", 36, 2),
        ("type", 38, 1), ("name_pos", 39, 1), ("letter_kind", 40, 1), ("paper", 41, 1), ("header0", 42, 1),
        ("body0", 56, 1), ("footer0", 166, 1), ("footer19", 185, 1)]
PRIVATE_FIELDS = [("sex", 16, 1), ("face", 17, 1), ("converted", 18, 1), ("reset_count", 19, 1),
                  ("museum_mail0", 20, 1), ("pocket0", 100, 2), ("pocket14", 128, 2), ("ticket_month", 130, 1),
                  ("pocket_cond0", 132, 1), ("money", 148, 4), ("loan", 152, 4), ("equip", 2164, 2),
                  ("mail_header_common", 2166, 1), ("backpattern", 4080, 2), ("in_town", 4082, 1),
                  ("first_job_hint", 4083, 1), ("cloth_idx", 4084, 2), ("cloth", 4086, 2),
                  ("destiny_kind", 4116, 1), ("birthday_year", 4118, 2), ("ftr_order0", 4122, 2),
                  ("heard_melody0", 4164, 4), ("reset_code", 4196, 4), ("complete_talk", 4226, 1),
                  ("birthday_card_year", 4228, 2), ("ftr_collect0", 4232, 4), ("ftr_collect40", 4392, 4),
                  ("wall_collect0", 4412, 4), ("carpet_collect0", 4424, 4), ("paper_collect0", 4436, 4),
                  ("music_collect0", 4444, 4), ("music_byte23", 4467, 1), ("map0_id", 4474, 2),
                  ("bank", 4532, 4), ("design0", 4544, 1), ("design_order0", 8896, 1), ("state_flags", 8904, 4),
                  ("calendar_last_year", 9008, 2), ("trophy", 9012, 4), ("sunburn_rank", 9032, 1),
                  ("present_state", 9048, 2), ("kanji_level", 9051, 1), ("trophy2", 9056, 4),
                  ("letter_card0", 9064, 1), ("birthday_msg0", 9120, 1), ("birthday_msg_flags", 9800, 2),
                  ("pwd_info0", 9804, 1), ("music_live_version", 9864, 2)]
PRIVATE_FIELDS += [("personal." + n, o, s) for n, o, s in PERSONAL]
PRIVATE_FIELDS += [("delivery0." + n, 156 + o, s) for n, o, s in QUEST_INFO]
PRIVATE_FIELDS += [("delivery14.item", 156 + 14 * 88 + 84, 2), ("delivery0.flag", 156 + 86, 1),
                   ("delivery0.target.npc_id", 156 + 12, 2), ("delivery0.client.looks", 156 + 32 + 11, 1),
                   ("delivery0.former_target.name_id", 156 + 52 + 18, 1), ("delivery0.land_name2", 156 + 78, 1),
                   ("errand0.item", 1476 + 52, 2), ("errand0.pocket_chain", 1476 + 54, 1),
                   ("errand0.chain_id2.npc_id", 1476 + 56 + 40, 2), ("errand4.chain_num", 1476 + 4 * 120 + 116, 1),
                   ("lost_quest.item", 2076 + 84, 2), ("remail.looks_good", 4176 + 16, 1),
                   ("foreigner_animal.npc_id", 4200, 2), ("foreigner_animal.land_name0", 4220, 1),
                   ("remember_animal.npc_id", 4088, 2)]
PRIVATE_FIELDS += [("mailbox0." + n, 2220 + o, s) for n, o, s in MAIL]
PRIVATE_FIELDS += [("mailbox9.type", 2220 + 9 * MAIL_SIZE + 38, 1)]
ANIMAL_FIELDS = [("id." + n, o, s) for n, o, s in ANIMAL_ID]
ANIMAL_FIELDS += [("memory0.player_id", 24 + 12, 2), ("memory0.last_talk_year", 24 + 22, 2),
                  ("memory0.talk_land_id", 24 + 30, 2), ("memory0.tune", 24 + 32, 8),
                  ("memory0.friendship", 24 + 40, 1), ("memory0.flags", 24 + 41, 1),
                  ("memory0.mail.type", 24 + 42, 1), ("memory0.mail.present", 24 + 44, 2),
                  ("memory0.mail.body0", 24 + 42 + 19, 1), ("memory0.mail.date_year", 24 + 42 + 150, 2),
                  ("memory0.action_talk", 24 + 196, 4), ("memory6.friendship", 24 + 6 * 200 + 40, 1),
                  ("home_block_x", 1425, 1), ("home_block_z", 1426, 1), ("home_ut_x", 1427, 1),
                  ("home_ut_z", 1428, 1), ("word_ending0", 1429, 1), ("contest.type_kind", 1436, 1),
                  ("contest.item", 1448, 2), ("contest.player_id", 1450 + 12, 2), ("contest.sub_kind", 1466, 1),
                  ("contest.sub0", 1468, 1), ("parent.land_id", 1472 + 14, 2),
                  ("previous_land_name0", 1488, 1), ("previous_land_id", 1494, 2), ("feel", 1496, 1),
                  ("cloth", 1498, 2), ("in_house", 1502, 1), ("arrival", 1503, 1), ("moved", 1504, 1),
                  ("cloth_design", 1505, 1), ("umbrella", 1506, 1), ("present_cloth", 1508, 2),
                  ("relations0", 1510, 1), ("relations14", 1524, 1), ("hp_mail0", 1526, 1), ("race", 1638, 1)]
HOME_FIELDS = [("owner_id", 12, 2), ("mark_year", 24, 2), ("hint_bits", 28, 4), ("flags", 32, 1),
               ("order_day", 34, 1), ("order_month", 35, 1), ("order_year", 36, 2), ("size", 38, 1),
               ("order_flags", 39, 1), ("roof_color", 40, 1), ("order_roof_color", 41, 1),
               ("next_roof_color", 42, 1), ("flag_design", 43, 1), ("room0.item0", 48, 2),
               ("room0.layer1.item0", 48 + 552, 2), ("room0.carpet", 48 + 2208, 1),
               ("room0.wallpaper", 48 + 2209, 1), ("room2.tempo", 48 + 2 * 2216 + 2210, 2),
               ("mailbox0.type", 6696 + 38, 1), ("mailbox9.present", 6696 + 9 * MAIL_SIZE + 36, 2),
               ("wobblet_keep0", 8556, 2), ("wobblet_text0", 8588, 1), ("wobblet_proceeds", 8664, 4),
               ("alarm3", 8671, 1), ("goki0", 8672, 1), ("cottage.room.carpet", 8736 + 1048 + 2208, 1),
               ("island_animal.npc_id", 8736 + 3872, 2), ("island.host", 8736 + 5628, 4)]
TOWN_FIELDS = [("land_name0", 20, 1), ("land_id", 28, 2), ("scene_no", 40, 4), ("now_npc_max", 44, 1),
               ("remove_animal_no", 45, 1), ("last_remove_animal.npc_id", 139984, 2),
               ("last_remove_land_name0", 140004, 1), ("house_arrange", 140702, 1), ("town_tune", 142088, 8),
               ("npc_have_appeared0", 143190, 1), ("npc_have_appeared31", 143221, 1), ("keep_house3", 143275, 1),
               ("remove_history_year", 143276, 2), ("monument_set", 148620, 1), ("monument_order0", 185984, 1),
               ("monument_num", 185992, 4)]


def fields():
    for n, o, s in TOWN_FIELDS:
        yield "town." + n, o, s
    for p in (0, 3):
        for n, o, s in PRIVATE_FIELDS:
            yield "private%d.%s" % (p, n), PRIVATE + p * PRIVATE_SIZE + o, s
    for h in (0, 3):
        for n, o, s in HOME_FIELDS:
            yield "home%d.%s" % (h, n), HOMES + h * HOME_SIZE + o, s
    for a in (0, 14):
        for n, o, s in ANIMAL_FIELDS:
            yield "animal%d.%s" % (a, n), ANIMALS + a * ANIMAL_SIZE + o, s


def main():
    image = bytearray(IMAGE_SIZE)
    used = {}
    lines = []
    for k, (name, offset, size) in enumerate(fields()):
        for b in range(offset, offset + size):
            if b in used:
                sys.exit("%s overlaps %s at %d" % (name, used[b], b))
            used[b] = name
        # Every byte of a marker is non-zero and differs from its neighbours.
        value = 0
        for b in range(size):
            value |= (((k * 7 + b * 3) % 251) + 1) << (8 * b)
        struct.pack_into(FMT[size], image, offset, value)
        lines.append("%s %d %d" % (name, size, value))
    if max(used) >= 0x2D800:
        sys.exit("a field lies past the save data")
    with open(sys.argv[1], "wb") as f:
        f.write(image)
    with open(sys.argv[2], "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
