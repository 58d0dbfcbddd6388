// Letters from the player's mother, the letter of a villager who moved here
// from the player's own town, and the list of towns the player visited.
#include "player_records/m_house_records.h"

#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "field/m_field_services.h"
#include "frame/m_common_data.h"
#include "services/gfxprint.h"
#include "libcq/qrand.h"
#include "message/m_handbill.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "save/m_land.h"
#include "villagers/m_birthday.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc_mail.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_post_office.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Picks and delivers the mother's letters, writes the moved villager's letter, and keeps the list
// of visited towns in order. mPr_SendMailFromMother compares the stored day with today, then tries
// the first letter, the letters tied to a date and the random ones, in that order. What it picks
// goes through mPr_SendMotherMailPost, into the house mailbox or else to the post office. The
// per-player record in the save remembers the last handled day and which letters went out. Both
// kinds of letter are built in the shared l_mpr_mail, so each one must be handed on before the
// next is built.
void mPr_ClearMotherMailInfo(u8* record);
void mPr_SendMailFromMother(void);
s32 mPr_SendMotherMailPost(const Personal_id* pid, s32 player_no, u16 present, s32 paper, s32 letter_no);
s32 mPr_GetMotherMailPaperType(s32 month, s32 day);
s32 mPr_GetMotherMailMonthlyNotSendNum(const u8* bits, s32 month);
void mPr_SetMotherMailMonthlyAll(u8* bits, s32 month);
void mPr_GetMotherMailMonthlyData(s32* letter_no, u16* present, s32 month);
s32 mPr_GetMotherMailNormalNotSendNum(const u8* bits);
void mPr_SetMotherMailNormal(u8* bits, s32 index);
s32 mPr_CheckMotherMailNormal(const u8* bits, s32 index);
void mPr_GetMotherMailNormalData(const u8* bits, s32* letter_no, u16* present, s32* index, s32 unsent);
void mPr_SendForeingerAnimalMail(Private_info* priv);
void mPr_SetNewMap(Private_map_info* map, s32 count);
void mPr_RenewalMapInfo(Private_map_info* map, s32 count, const u8* land_info);
void mPr_PushMapInfo(Private_map_info* map, s32 count);
s32 mPr_GetMapFreeIdx(const Private_map_info* map, s32 count);
s32 mPr_GetLandMapIdx(const Private_map_info* map, s32 count, const u8* land_info);
void mPr_PrintMapInfo_debug(gfxprint* printer);

namespace {

// The letter work record shared by the player-record letters.
Mail l_mpr_mail;

constexpr s32 FIRST_LETTER = 1671;
constexpr u16 FIRST_PRESENT = 0x2E01;
// Goes into the mail record as it stands, unlike the values in paper_table, which have 1 taken off
// before use.
constexpr s32 FIRST_PAPER = 17;
// The everyday letters are numbers 300 to 355, right below the dated ones that start at 356. Their
// bits fill bytes 0 to 6 exactly, so a larger count would run into the monthly bits.
constexpr s32 NORMAL_NUM = 56;
// Indexed by month - 1 and counted from 1: January's 13 is returned as paper 12.
constexpr u8 paper_table[12] = {13, 49, 32, 12, 62, 14, 19, 11, 59, 46, 47, 17};
// First letter number per season, in the order spring, summer, autumn, winter. Summer has twelve
// letters (402 to 413) because August draws from eight; the other seasons have six.
constexpr s32 mail_start_no_table[4] = {396, 402, 390, 414};
// Offset of a month inside its season's letters, January first: March, June, September and
// December open a season and have 0, and the two months after them have 2 and 4.
constexpr s32 month_start_idx[12] = {2, 4, 0, 2, 4, 0, 2, 4, 0, 2, 4, 0};
constexpr u16 may_2_item_table[1] = {0x2468};
constexpr u16 december_2_item_table[6] = {0x246B, 0x246C, 0x246D, 0x248F, 0x2490, 0x249B};

// The cast truncates, so while fqrand stays below 1 the result runs from 0 to n - 1: with n = 2,
// 0.49 gives 0 and 0.5 gives 1. With n = 0 it gives 0.
s32 draw(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }

u8* bits_of(Mother_mail_info* info) { return info->bits; }

// Marks the day as handled: mPr_SendMailFromMother returns early while the stored date equals
// today. Callers that skip this after a failed delivery leave the day open for another try.
void store_today(Mother_mail_info* info, const lbRTC_time& now) {
    info->year = now.year;
    info->month = now.month;
    info->day = now.day;
}

// Bits count from the lowest bit of each byte: bit 70 is bit 6 of byte 8. There is no range check,
// so callers must keep i inside the record.
bool bit_at(const u8* bits, s32 i) { return (bits[i >> 3] >> (i & 7)) & 1; }
void set_bit_at(u8* bits, s32 i) { bits[i >> 3] |= static_cast<u8>(1u << (i & 7)); }

// The monthly bits follow the 56 everyday bits; the byte after them holds
// the August bit (0) and the first-letter bit (1).
constexpr s32 MONTHLY_BIT0 = 56;
// 56 everyday bits and 12 months of 2 bits make 80 bits, bytes 0 to 9, so the flags sit in byte
// 10, the last of the 11 bytes that mPr_ClearMotherMailInfo zeroes.
constexpr s32 FLAG_BYTE = 10;

void get_mother_mail(Mail* mail, const Personal_id* pid, u16 present, s32 paper, s32 letter_no) {
    mMl_clear_mail(mail);
    s32 pos = 0;
    mHandbill_Load_HandbillFromRom2(mail->header, MAIL_HEADER_LEN, &pos, mail->footer, MAIL_FOOTER_LEN, mail->body,
                                    MAIL_BODY_LEN, letter_no);
    // The loader receives pos by address, so it can be stored only after the load.
    mail->header_name_pos = static_cast<u8>(pos);
    mail->type = 0;
    mail->letter_kind = 4;
    mMl_set_to_plname(&mail->to, pid);
    mail->present = present;
    mail->paper = static_cast<u8>(paper);
}

// Returns 0 only when the first letter went out earlier. A failed delivery also returns 1, which
// holds back the other letters, but sets neither the day nor the flag, so the next call tries this
// letter again.
s32 mPr_SendMotherMailFirst(Mother_mail_info* info, const lbRTC_time& now) {
    if ((info->bits[FLAG_BYTE] & 2) != 0) return 0;
    Private_info* priv = common_data.now_private;
    if (mPr_SendMotherMailPost(&priv->personal_id, common_data.player_no, FIRST_PRESENT, FIRST_PAPER, FIRST_LETTER)) {
        store_today(info, now);
        info->bits[FLAG_BYTE] |= 2;
    }
    return 1;
}

// Returns 1 once a dated letter is chosen, delivered or not, so no random letter replaces it. On
// failure the day stays open and a later call the same day tries again, with a fresh draw between
// the two texts.
s32 mPr_SendMotherMailDate(Mother_mail_info* info, const lbRTC_time& now) {
    const s32 r = draw(2);
    s32 letter = -1;
    u16 present = 0;
    // The first match wins, so the birthday letter replaces the one for a day equal to its month
    // when both fall together.
    if (mBm_check_birthday(-1)) {
        letter = 388 + r;
        present = 0x11FC;
    } else if (now.day == now.month) {
        // Two letters per month, 356 to 379. On 10 October the offset is 18 + r, so r = 0 gives
        // letter 374 with present 0x2805 and r = 1 gives 375 without one.
        letter = 356 + 2 * (now.month - 1) + r;
        if (now.month == 1)
            present = 0x2101;
        else if (2 * (now.month - 1) + r == 18)
            present = 0x2805;
    } else if (now.month == 4 && now.day == 1) {
        letter = 384 + r;
    } else if (mEv_check_status(23, 1)) {
        letter = 380 + r;
    } else if (mEv_check_status(26, 1)) {
        letter = 382 + r;
    } else if (now.month == 12 && now.day == 24) {
        letter = 386 + r;
        mSP_SelectRandomItem_New(nullptr, &present, 1, nullptr, 0, 0, 8, 0);
    }
    if (letter < 0) return 0;
    const s32 paper = mPr_GetMotherMailPaperType(now.month, now.day);
    if (mPr_SendMotherMailPost(&common_data.now_private->personal_id, common_data.player_no, present, paper, letter))
        store_today(info, now);
    return 1;
}

void mPr_SendMotherMailNormal(Mother_mail_info* info, const lbRTC_time& now) {
    // A 20 in 100 chance, rolled once per day, because the day is stored below whatever the
    // outcome.
    if (draw(100) < 20) {
        u8* bits = bits_of(info);
        const s32 unsent = mPr_GetMotherMailNormalNotSendNum(bits);
        const s32 month_left = mPr_GetMotherMailMonthlyNotSendNum(bits, now.month);
        if (unsent == 0) {
            // Every everyday letter went out: the pool starts again.
            const u8 first = bits[FLAG_BYTE] & 2;
            // Zeroes the monthly and August bits along with the everyday ones, so those letters
            // can come again too. The first-letter bit is saved around it, otherwise the first
            // letter would be sent a second time.
            std::memset(bits, 0, 11);
            bits[FLAG_BYTE] |= first;
        }
        const Personal_id* pid = &common_data.now_private->personal_id;
        const s32 paper = mPr_GetMotherMailPaperType(now.month, now.day);
        s32 letter = 0;
        u16 present = 0;
        // An unsent monthly letter goes before the everyday pool. month_left was counted before
        // any restart of the pool above.
        if (month_left <= 0) {
            s32 index = 0;
            mPr_GetMotherMailNormalData(bits, &letter, &present, &index, unsent);
            // The bit is set only after delivery, so a letter that found no room stays in the pool
            // for a later draw.
            if (mPr_SendMotherMailPost(pid, common_data.player_no, present, paper, letter))
                mPr_SetMotherMailNormal(bits, index);
        } else {
            mPr_GetMotherMailMonthlyData(&letter, &present, now.month);
            if (mPr_SendMotherMailPost(pid, common_data.player_no, present, paper, letter))
                mPr_SetMotherMailMonthlyAll(bits, now.month);
        }
    }
    // Stored even when nothing was rolled or delivery failed, unlike the first and dated letters:
    // there is no second try the same day.
    store_today(info, now);
}

void mPr_SendMotherMail(Mother_mail_info* info, const lbRTC_time& now) {
    if (mPr_SendMotherMailFirst(info, now)) return;
    if (mPr_SendMotherMailDate(info, now)) return;
    mPr_SendMotherMailNormal(info, now);
}

// An entry counts as free when either its id or its name fails the check, so a half-filled entry
// can be reused.
bool map_free(const Private_map_info& m) {
    return !mLd_CheckId(m.land_id) || mLd_NullCheckLandName(m.land_name);
}

}  // namespace

void mPr_ClearMotherMailInfo(u8* record) {
    // Sets year to 0xFFFF and month and day to 0xFF, the values mPr_SendMailFromMother reads as a
    // record with no day noted yet.
    std::memset(record, 0xFF, 4);
    std::memset(record + 4, 0, 11);
}

void mPr_SendMailFromMother(void) {
    const s32 me = common_data.player_no;
    Private_info* priv = common_data.now_private;
    // These checks must come first, since me indexes the saved records just below.
    if (me >= PLAYER_NUM || priv == nullptr || mPr_NullCheckPersonalID(&priv->personal_id)) return;
    Mother_mail_info* info = &Save_Get(mother_mail)[me];
    const lbRTC_time now = common_data.time.now_time;
    if (info->year != 0xFFFF && info->month != 0xFF && info->day != 0xFF) {
        if (info->year == now.year && info->month == now.month && info->day == now.day) return;
        mPr_SendMotherMail(info, now);
        return;
    }
    // The first start only notes the day: the letters begin the next day.
    store_today(info, now);
}

s32 mPr_SendMotherMailPost(const Personal_id* pid, s32 player_no, u16 present, s32 paper, s32 letter_no) {
    // The house index can differ from the player number, so it is looked up, and the owner's id is
    // compared before that mailbox is used.
    const s32 house = mHS_get_arrange_idx(player_no);
    if (house < 0 || house > 3) return 0;
    Home_info* home = &Save_Get(homes)[house];
    if (!mPr_CheckCmpPersonalID(&home->personal_id, pid)) return 0;
    const s32 slot = mMl_chk_mail_free_space(home->mailbox, MAIL_BOX_NUM);
    if (slot >= 0) {
        get_mother_mail(&l_mpr_mail, pid, present, paper, letter_no);
        mMl_copy_mail(&home->mailbox[slot], &l_mpr_mail);
        return 1;
    }
    // The mailbox is full here. The post office is tried only while it holds at most 4 letters;
    // otherwise 0 tells the caller nothing was sent.
    if (mPO_get_keep_mail_sum() > 4) return 0;
    get_mother_mail(&l_mpr_mail, pid, present, paper, letter_no);
    return mPO_receipt_proc(&l_mpr_mail, 0);
}

s32 mPr_GetMotherMailPaperType(s32 month, s32 day) {
    const Private_info* priv = common_data.now_private;
    // Tested first, so a birthday on 1 January gets paper 36 rather than 62.
    if (priv != nullptr && priv->birthday.month == month && priv->birthday.day == day) return 37 - 1;
    if (month == 1 && day == 1) return 63 - 1;
    if (month == 8 && day == 8) return 48 - 1;
    if (month == 12 && day == 24) return 23 - 1;
    if (month < 1 || month > 12) return 0;
    return paper_table[month - 1] - 1;
}

s32 mPr_GetMotherMailMonthlyNotSendNum(const u8* bits, s32 month) {
    if (month == 8) return (bits[FLAG_BYTE] & 1) ? 0 : 1;
    if (month < 1 || month > 12) return 0;
    const s32 b = MONTHLY_BIT0 + 2 * month - 2;
    // The month's first bit alone closes the month; otherwise the second bit lowers the count from
    // 2 to 1. August has a single flag instead of a pair.
    if (bit_at(bits, b)) return 0;
    return 2 - (bit_at(bits, b + 1) ? 1 : 0);
}

void mPr_SetMotherMailMonthly(u8* bits, s32 month, s32 which) {
    if (month == 8) {
        bits[FLAG_BYTE] |= 1;
    } else if (month >= 1 && month <= 12) {
        set_bit_at(bits, MONTHLY_BIT0 + 2 * month - 2 + (which & 1));
    }
}

// Closes the month after one delivered letter, so its other text is not sent until the pool
// restarts. In August both calls set the same flag.
void mPr_SetMotherMailMonthlyAll(u8* bits, s32 month) {
    mPr_SetMotherMailMonthly(bits, month, 0);
    mPr_SetMotherMailMonthly(bits, month, 1);
}

void mPr_GetMotherMailMonthlyData(s32* letter_no, u16* present, s32 month) {
    const s32 season = (month >= 3 && month <= 5) ? 0 : (month >= 6 && month <= 8) ? 1 : (month >= 9 && month <= 11) ? 2 : 3;
    // Example: in April the season start is 396 and the offset 2, so r = 1 gives letter 399.
    // August gives 406 to 413, ending just before winter's 414.
    const s32 r = draw(month == 8 ? 8 : 2);
    *letter_no = mail_start_no_table[season] + r + month_start_idx[(month - 1) % 12];
    *present = 0;
    // The present must fit the text, so it depends on the same r: in May only letter 401 carries
    // one, and in December 414 brings 0x2800 while 415 brings one of six.
    if (month == 5 && r == 1) {
        *present = may_2_item_table[0];
    } else if (month == 12) {
        *present = r == 0 ? 0x2800 : december_2_item_table[draw(6)];
    } else if (month == 10) {
        *present = 0x2805;
    }
}

s32 mPr_GetMotherMailNormalNotSendNum(const u8* bits) {
    s32 n = 0;
    for (s32 i = 0; i < NORMAL_NUM; i++) n += bit_at(bits, i) ? 0 : 1;
    return n;
}

void mPr_SetMotherMailNormal(u8* bits, s32 index) {
    if (index >= 0 && index < NORMAL_NUM) set_bit_at(bits, index);
}

s32 mPr_CheckMotherMailNormal(const u8* bits, s32 index) {
    return index >= 0 && index < NORMAL_NUM && bit_at(bits, index);
}

// Draws evenly among the clear bits; unsent should be their number. With bits 0 and 2 set and n =
// 1, index 1 uses up the count and index 3 is taken, giving letter 303.
void mPr_GetMotherMailNormalData(const u8* bits, s32* letter_no, u16* present, s32* index, s32 unsent) {
    s32 n = draw(unsent);
    s32 found = 0;
    for (s32 i = 0; i < NORMAL_NUM; i++) {
        if (bit_at(bits, i)) continue;
        found = i;
        if (n-- == 0) break;
    }
    *index = found;
    *letter_no = 300 + found;
    *present = 0;
    // These indexes belong to particular letters, so a present must move along with its letter
    // number if the order changes. The remaining letters carry none.
    switch (found) {
    case 1: case 16:
        mSP_SelectRandomItem_New(nullptr, present, 1, nullptr, 0, 2, 8, 0);
        break;
    case 3: case 21: case 22: case 47:
        *present = mFI_GetOtherFruit();
        break;
    case 12: *present = 0x2100; break;
    case 37: *present = 0x10E8; break;
    case 38: *present = 0x13B0; break;
    case 40: mSP_RandomUmbSelect(present, 1); break;
    default: break;
    }
}

void mPr_GetForeingerAnimalMail(Mail* mail, const Personal_id* pid, const mPr_animal_memory_t* animal) {
    // Three letters per looks value: looks 2 draws from 258 to 260.
    const s32 letter = 252 + 3 * animal->id.looks + draw(3);
    mHandbill_Set_free_str(0, pid->player_name, PLAYER_NAME_LEN);
    mHandbill_Set_free_str(1, animal->id.name, ANIMAL_NAME_LEN);
    // String 2 is the town name kept with the villager's memory, string 3 the town of the current
    // save.
    mHandbill_Set_free_str(2, animal->land_name, LAND_NAME_LEN);
    mHandbill_Set_free_str(3, Save_Get(land_name), LAND_NAME_LEN);
    mMl_load_mail_data2(mail, letter);
    mail->type = 0;
    mail->letter_kind = 0;
    mail->present = 0;
    mail->paper = mNpc_GetPaperType();
    // Works on a copy, so the sender can carry the town name from the memory while the id in the
    // player's record stays unchanged.
    Animal_personal_id from = animal->id;
    std::memcpy(from.land_name, animal->land_name, LAND_NAME_LEN);
    mMl_set_mail_name_npcinfo(&mail->from, &from);
    mMl_set_to_plname(&mail->to, pid);
    // Set after mMl_set_to_plname so that the kind ends up 0 whatever that call writes there.
    mail->to.kind = 0;
}

void mPr_SendForeingerAnimalMail(Private_info* priv) {
    if (common_data.player_no >= PLAYER_NUM || priv == nullptr) return;
    // With more than 4 letters held, this returns before the memory is cleared, so the letter can
    // still go out on a later call.
    if (mNpc_CheckFreeAnimalPersonalID(&priv->foreigner_animal.id) || mPO_get_keep_mail_sum() > 4) return;
    mMl_clear_mail(&l_mpr_mail);
    mPr_GetForeingerAnimalMail(&l_mpr_mail, &priv->personal_id, &priv->foreigner_animal);
    mPO_receipt_proc(&l_mpr_mail, 0);
    // Cleared last, because the letter is built from this memory; emptying it keeps the same
    // villager from writing again.
    mPr_ClearAnimalMemory(&priv->foreigner_animal);
}

// ---- visited towns ----

void mPr_CopyMapInfo(Private_map_info* dst, const Private_map_info* src) { std::memcpy(dst, src, sizeof(*dst)); }

void mPr_SetMapThisLand(Private_map_info* entry) {
    if (entry == nullptr) return;
    std::memcpy(entry->land_name, Save_Get(land_name), LAND_NAME_LEN);
    entry->land_id = Save_Get(land_id);
}

s32 mPr_GetMapFreeIdx(const Private_map_info* map, s32 count) {
    for (s32 i = 0; i < count; i++)
        if (map_free(map[i])) return i;
    return -1;
}

s32 mPr_GetLandMapIdx(const Private_map_info* map, s32 count, const u8* land_info) {
    if (map == nullptr || land_info == nullptr) return -1;
    u16 id;
    // land_info is a town name of 8 bytes with the id right after it. memcpy reads the id without
    // requiring the byte pointer to be aligned.
    std::memcpy(&id, land_info + 8, sizeof(id));
    for (s32 i = 0; i < count; i++)
        if (mLd_CheckCmpLand(map[i].land_name, map[i].land_id, land_info, id)) return i;
    return -1;
}

s32 mPr_GetThisLandMapIdx(const Private_map_info* map, s32 count) {
    // Passes only the name's address, so it relies on the save keeping land_id directly behind the
    // 8 name bytes.
    return mPr_GetLandMapIdx(map, count, Save_Get(land_name));
}

// Drops the first entry, moves the others one place forward and clears the last. The copy must run
// upwards, or entries would be overwritten before they are moved.
void mPr_PushMapInfo(Private_map_info* map, s32 count) {
    if (count < 2) {
        mPr_ClearMapInfo(map, 1);
        return;
    }
    for (s32 i = 0; i < count - 1; i++) mPr_CopyMapInfo(&map[i], &map[i + 1]);
    mPr_ClearMapInfo(&map[count - 1], 1);
}

void mPr_SetNewMap(Private_map_info* map, s32 count) {
    // A town already listed keeps its place here; mPr_RenewalMapInfo is what moves one back.
    if (map == nullptr || mPr_GetThisLandMapIdx(map, count) != -1) return;
    const s32 free = mPr_GetMapFreeIdx(map, count);
    if (free != -1) {
        mPr_SetMapThisLand(&map[free]);
        return;
    }
    // The list is full, so the entry at the front is given up and this town takes the cleared last
    // place.
    mPr_PushMapInfo(map, count);
    mPr_SetMapThisLand(&map[count - 1]);
}

void mPr_RenewalMapInfo(Private_map_info* map, s32 count, const u8* land_info) {
    const s32 i = mPr_GetLandMapIdx(map, count, land_info);
    if (i < 0) return;
    // Copied before the push, which overwrites this slot.
    const Private_map_info keep = map[i];
    mPr_PushMapInfo(&map[i], count - i);
    // The kept town goes behind the last used entry, not to the end of the array: A, B, C, free
    // with A renewed becomes B, C, A, free.
    const s32 free = mPr_GetMapFreeIdx(map, count);
    if (free >= 0) map[free] = keep;
}

void mPr_PrintMapInfo_debug(gfxprint* printer) {
    if (common_data.now_private == nullptr) return;
    gfxprint_color(printer, 30, 100, 100, 255);
    gfxprint_locate8x8(printer, 3, 21);
    gfxprint_printf(printer, "%04x ", Save_Get(land_id));
    gfxprint_color(printer, 30, 200, 70, 255);
    for (s32 i = 0; i < mPr_MAP_NUM; i++) {
        // Four ids per row: entries 0 to 3 on row 22, entry 4 starts row 23.
        if (i % 4 == 0) gfxprint_locate8x8(printer, 3, 22 + i / 4);
        const Private_map_info& m = common_data.now_private->map[i];
        if (mLd_CheckId(m.land_id))
            gfxprint_printf(printer, "%04x ", m.land_id);
        else
            gfxprint_printf(printer, "**** ");
    }
}
