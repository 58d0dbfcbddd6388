// Player identities and the player record: clear, initialise, copy, compare,
// the random face and cloth of a new player, the take-over of a record read
// from a memory card, the first-job hints and the complete-talk bits.
#include "m_private.h"
#include "frame/m_common_data.h"
#include "villagers/m_npc_record.h"
#include "m_home.h"
#include "save/m_land.h"
#include "field/m_field_conv.h"
#include "sdk/os.h"
#include "libcq/qrand.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Holds the record read from a card. For a visitor it stays in use as the current record itself,
// so it must not be cleared or reloaded while common_data.now_private points here.
Private_info g_foreigner_private;

// Of the player core and the submenu: dress a record, and the collections.
void mPlib_change_player_cloth_info_lv2(Private_info* priv, u16 cloth);
s32 mSM_CHECK_ALL_FISH_GET(void);
s32 mSM_CHECK_ALL_INSECT_GET(void);

static const u16 mPr_boy_cloth_table[8] = {0x2400, 0x2401, 0x2402, 0x2403, 0x2404, 0x2405, 0x2406, 0x2407};
static const u16 mPr_girl_cloth_table[8] = {0x2408, 0x2409, 0x240A, 0x240B, 0x240C, 0x240D, 0x240E, 0x240F};

// Truncation gives 0 to n-1 as long as fqrand stays below 1: with n = 8, 0.99 becomes 7.92 and
// then 7. The table lookups below rely on that bound.
static s32 draw(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }

// Names have a fixed length, padded with spaces and without a terminating zero, so they must not
// be handed to C string functions.
void mPr_ClearPlayerName(u8* name) { std::memset(name, ' ', PLAYER_NAME_LEN); }

void mPr_CopyPlayerName(u8* dst, const u8* src) { std::memcpy(dst, src, PLAYER_NAME_LEN); }

s32 mPr_NullCheckPlayerName(const u8* name) {
    for (int i = 0; i < PLAYER_NAME_LEN; i++) {
        if (name[i] != ' ') return 0;
    }
    return 1;
}

// Two empty names count as different. This keeps cleared records from matching each other in every
// identity comparison built on this one.
s32 mPr_CheckCmpPlayerName(const u8* a, const u8* b) {
    if (mPr_NullCheckPlayerName(a) || mPr_NullCheckPlayerName(b)) return 0;
    return std::memcmp(a, b, PLAYER_NAME_LEN) == 0;
}

s32 mPr_GetPlayerName(u8* buf, s32 player_no) {
    const Private_info* priv;
    // A number that passes the check does not index the resident records. The current record
    // supplies the name instead, and only if the current player number passes the same check. When
    // 0 is returned, buf is left untouched.
    if (!mLd_PlayerManKindCheckNo(static_cast<u8>(player_no))) {
        priv = &Save_Get(private_info)[player_no];
        if (mPr_NullCheckPersonalID(&priv->personal_id)) return 0;
    } else {
        if (!mLd_PlayerManKindCheckNo(common_data.player_no)) return 0;
        priv = common_data.now_private;
        if (priv == nullptr) return 0;
    }
    mPr_CopyPlayerName(buf, priv->personal_id.player_name);
    return 1;
}

// Both signs are needed: a record with a town id but a blank name does not count as empty.
// mPr_InitPrivateInfo creates that state, as it sets the town and leaves the name alone.
s32 mPr_NullCheckPersonalID(const Personal_id* pid) {
    return pid->land_id == 0xFFFF && mPr_NullCheckPlayerName(pid->player_name);
}

void mPr_ClearPersonalID(Personal_id* pid) {
    mPr_ClearPlayerName(pid->player_name);
    mLd_ClearLandName(pid->land_name);
    pid->player_id = 0xFFFF;
    pid->land_id = 0xFFFF;
}

void mPr_ClearAnyPersonalID(Personal_id* pid, s32 count) {
    for (s32 i = 0; i < count; i++) mPr_ClearPersonalID(&pid[i]);
}

void mPr_CopyPersonalID(Personal_id* dst, const Personal_id* src) { std::memcpy(dst, src, sizeof(Personal_id)); }

// The ids are compared before the names, and all four parts must agree. A cleared identity does
// not even match itself, because the name comparison refuses empty names.
s32 mPr_CheckCmpPersonalID(const Personal_id* a, const Personal_id* b) {
    return a->land_id == b->land_id && a->player_id == b->player_id && mLd_CheckCmpLandName(a->land_name, b->land_name) &&
           mPr_CheckCmpPlayerName(a->player_name, b->player_name);
}

// Only the high byte of the town id is tested: 0x3012 passes, while the cleared 0xFFFF gives 0xFF
// and fails.
s32 mPr_CheckPrivate(const Personal_id* pid) { return pid != nullptr && (pid->land_id >> 8) == 0x30; }

s32 mPr_CheckCmpPrivate(const Private_info* a, const Private_info* b) {
    return mPr_CheckCmpPersonalID(&a->personal_id, &b->personal_id);
}

u32 mPr_visit_flag_get(void) {
    const Private_info* p = common_data.now_private;
    return p != nullptr ? p->state_flags : 0;
}

void mPr_visit_flag_set(u32 flags) {
    if (common_data.now_private != nullptr) common_data.now_private->state_flags = flags;
}

void mPr_destiny_set(u8 kind) {
    Private_info* p = common_data.now_private;
    if (p == nullptr) return;
    // The whole current time is stored, but readers depend on the kind: with kind 0 the date
    // counts as absent.
    p->destiny = common_data.time.now_time;
    p->destiny_kind = kind;
}

s32 mPr_destiny_get(s32* year, s32* month, s32* day) {
    const Private_info* p = common_data.now_private;
    // The three outputs are written only when 1 is returned; on 0 the caller's variables keep
    // their old values.
    if (p == nullptr || p->destiny_kind == 0) return 0;
    *year = p->destiny.year;
    *month = p->destiny.month;
    *day = p->destiny.day;
    return 1;
}

void mPr_destiny_clear(void) {
    Private_info* p = common_data.now_private;
    if (p == nullptr || p->destiny_kind == 0) return;
    pc_log("[PC] fortune: %d of %04d-%02d-%02d gone\n", p->destiny_kind, p->destiny.year, p->destiny.month,
           p->destiny.day);
    // Clearing the kind is enough. The old date stays in the record, but mPr_destiny_get no longer
    // hands it out.
    p->destiny_kind = 0;
}

s32 mPr_GetPrivateIdx(const Personal_id* pid) {
    // An empty identity belongs to nobody, so it gives -1 just as an unknown player does.
    if (mPr_NullCheckPersonalID(pid)) return -1;
    for (s32 i = 0; i < PLAYER_NUM; i++) {
        if (mPr_CheckCmpPersonalID(pid, &Save_Get(private_info)[i].personal_id)) return i;
    }
    return -1;
}

void mPr_ClearPrivateBirthday(lbRTC_ymd* birthday) {
    birthday->year = 0xFFFF;
    birthday->month = 0xFF;
    birthday->day = 0xFF;
}

void mPr_ClearAnimalMemory(mPr_animal_memory_t* memory) {
    mNpc_ClearAnimalPersonalID(&memory->id);
    mLd_ClearLandName(memory->land_name);
}

void mPr_ClearMapInfo(Private_map_info* map, s32 count) {
    for (s32 i = 0; i < count; i++) {
        mLd_ClearLandName(map[i].land_name);
        map[i].land_id = 0;
    }
}

void mMsm_ClearRecord(u8* museum_mail) { std::memset(museum_mail, 0, 78); }

// The zero fill must come first, because the date, the names and looks_good have cleared values
// other than zero.
void mNpc_ClearRemail(Remail_info* remail) {
    std::memset(remail, 0, sizeof(*remail));
    remail->date.year = 0xFFFF;
    remail->date.month = 0xFF;
    remail->date.day = 0xFF;
    mNpc_ClearBufSpace1(remail->name, ANIMAL_NAME_LEN);
    mLd_ClearLandName(remail->land_name);
    remail->looks_good = 0xFE;
}

void mPr_ClearPrivateInfo(Private_info* priv) {
    // Everything is zeroed before the parts with their own empty values are set; run later, this
    // would wipe the 0xFFFF ids, the blank names and the default cloth. mPr_InitPrivateInfo does
    // no such fill and keeps whatever fields it does not set.
    std::memset(priv, 0, sizeof(*priv));
    mPr_ClearPersonalID(&priv->personal_id);
    priv->sex = 0;
    mQst_ClearDelivery(priv->delivery, mPr_DELIVERY_NUM);
    mQst_ClearDelivery(&priv->lost_quest, 1);
    mQst_ClearErrand(priv->errand, mPr_ERRAND_NUM);
    mMl_clear_mail_box(priv->mailbox, MAIL_BOX_NUM);
    mMl_clear_mail_header_common(&priv->mail_header_common);
    priv->cloth_idx = 1;
    priv->cloth = 0x2401;
    mNpc_ClearAnimalPersonalID(&priv->remember_animal);
    mPr_ClearPrivateBirthday(&priv->birthday);
    priv->backpattern = 0x24E2;
    mNpc_ClearRemail(&priv->remail);
    mPr_ClearAnimalMemory(&priv->foreigner_animal);
    mPr_ClearMapInfo(priv->map, mPr_MAP_NUM);
    mMsm_ClearRecord(priv->museum_mail);
    priv->state_flags = 1;
}

s32 mPr_GetRandomFace(void) { return draw(8); }

s32 mPr_GetRandomOriginalFace(void) {
    const Private_info* residents = Save_Get(private_info);
    s32 n = 0;
    for (s32 i = 0; i < PLAYER_NUM; i++) {
        if (!mPr_NullCheckPersonalID(&residents[i].personal_id)) n++;
    }
    // The draw covers as many values as there are free faces, then steps past taken ones. With
    // residents on faces 2 and 3 and a draw of 2, the first pass moves to 3 and the second to 4,
    // which is free. One pass per resident is enough, since each step leaves a taken face behind.
    s32 face = draw(8 - n);
    for (s32 pass = 0; pass < n; pass++) {
        for (s32 i = 0; i < PLAYER_NUM; i++) {
            if (!mPr_NullCheckPersonalID(&residents[i].personal_id) && residents[i].face == face) {
                // The mask wraps face 7 round to 0.
                face = (face + 1) & 7;
                break;
            }
        }
    }
    return face;
}

u16 mPr_GetRandomCloth(s32 sex) {
    // Only sex 1 selects the girls' table; every other value takes the boys'.
    const u16* table = sex == 1 ? mPr_girl_cloth_table : mPr_boy_cloth_table;
    return table[draw(8)];
}

// True when a resident record already holds the id.
static bool mPr_resident_holds_id(u16 id) {
    for (s32 i = 0; i < PLAYER_NUM; i++) {
        if (Save_Get(private_info)[i].personal_id.player_id == id) return true;
    }
    return false;
}

void mPr_InitPrivateInfo(Private_info* priv) {
    // The face is chosen before the town id is written. If priv is itself a cleared resident slot,
    // it would otherwise count as a resident and its own face as taken.
    const s32 face = mPr_GetRandomOriginalFace();
    priv->personal_id.land_id = Save_Get(land_id);
    mLd_CopyLandName(priv->personal_id.land_name, Save_Get(land_name));
    // The draw gives at most 252, and the three passes add at most 1 each, so the candidate stays
    // within 255.
    s32 candidate = draw(253);
    bool matched = true;
    for (s32 pass = 0; pass < 3 && matched; pass++) {
        matched = false;
        for (s32 i = 0; i < PLAYER_NUM; i++) {
            // Each pass steps past one match and a pass without a match ends the search. With ids
            // 0xF005 and 0xF006 taken and a draw of 5, the candidate goes to 6, then 7, and the
            // third pass accepts it.
            if (Save_Get(private_info)[i].personal_id.player_id == (0xF000 | candidate)) {
                candidate++;
                matched = true;
                break;
            }
        }
    }
    // Three passes can still leave a resident's id: keep stepping without
    // further draws, within 0-255, until no resident holds it.
    for (s32 step = 0; matched && step < 256 && mPr_resident_holds_id(static_cast<u16>(0xF000 | candidate)); step++) {
        // The wrap from 255 to 0 keeps the id in range. At most four ids are taken, so a free one
        // turns up long before the 256 steps run out.
        candidate = (candidate + 1) & 0xFF;
    }
    priv->personal_id.player_id = static_cast<u16>(0xF000 | (candidate & 0xFF));
    priv->in_town = 1;
    // Sex 0 and a boys' cloth are only starting values; once the sex is set,
    // mPr_SetNowPrivateCloth draws again from the matching table.
    mPlib_change_player_cloth_info_lv2(priv, mPr_GetRandomCloth(0));
    priv->sex = 0;
    priv->loan = 100;
    priv->face = static_cast<s8>(face);
    // The designs start in their natural order, each position showing the design of the same
    // number.
    for (s32 k = 0; k < mPr_DESIGN_NUM; k++) priv->design_order[k] = static_cast<u8>(k);
}

// memmove also allows source and destination to overlap or be the same record.
void mPr_CopyPrivateInfo(Private_info* dst, const Private_info* src) { std::memmove(dst, src, sizeof(*dst)); }

Private_info* mPr_GetForeignerP(void) { return &g_foreigner_private; }

// An item a pocket can hold: furniture and items of known numbers, and the
// two design shirts.
static bool mPr_PocketItemKnown(u16 item) {
    // The design shirts need their own test first: their top digit is 15, so the kind range below
    // would reject them.
    if (item == 0xFE23 || item == 0xFE24) return true;
    const s32 kind = item >> 12;
    return kind >= 1 && kind <= 3 && !mNT_check_unknown(item);
}

// A record from a card holds whatever the card held: keep its values within
// what the game can show and use.
static void mPr_sanitise_card_record(Private_info* priv) {
    if (priv->money > 99999) {
        OSReport("player record: wallet %u over 99,999, kept at 99,999\n", priv->money);
        priv->money = 99999;
    }
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        const u16 item = priv->pockets[i];
        // Item 0 is a free slot and is left alone without a report.
        if (item != 0 && !mPr_PocketItemKnown(item)) {
            OSReport("player record: pocket %d held unknown item %04x, emptied\n", i, item);
            priv->pockets[i] = 0;
            // Only the condition goes with the item; the high four bits are kept, as in
            // mPr_SetPossessionItem.
            priv->pocket_cond[i] &= 0xF0;
        }
    }
    // Tells whether a quest header does not fit its slot. An unused slot passes, otherwise the
    // type must be the one this slot is for and the kind must be below that type's count. The type
    // test has to precede the table lookup: it ensures that counts is indexed only by the type the
    // caller named, not by a byte from the card.
    const auto bad_header = [](const Quest_info* q, u8 type) {
        const u8 t = mQst_type(q);
        if (t == mQst_TYPE_NONE) return false;
        if (t != type) return true;
        static const u8 counts[3] = {mQst_DELIVERY_KINDS, mQst_ERRAND_KINDS, mQst_CONTEST_KINDS};
        return mQst_kind(q) >= counts[t];
    };
    for (s32 i = 0; i < mPr_DELIVERY_NUM; i++) {
        if (bad_header(&priv->delivery[i].info, mQst_TYPE_DELIVERY)) {
            // The report comes before the clearing because it prints the type and kind that the
            // clearing removes.
            OSReport("player record: delivery %d of type %d kind %d cleared\n", i, mQst_type(&priv->delivery[i].info),
                     mQst_kind(&priv->delivery[i].info));
            mQst_ClearDelivery(&priv->delivery[i], 1);
        }
    }
    if (bad_header(&priv->lost_quest.info, mQst_TYPE_DELIVERY)) {
        OSReport("player record: lost-item quest cleared\n");
        mQst_ClearDelivery(&priv->lost_quest, 1);
    }
    for (s32 i = 0; i < mPr_ERRAND_NUM; i++) {
        if (bad_header(&priv->errand[i].info, mQst_TYPE_ERRAND)) {
            OSReport("player record: errand %d of type %d kind %d cleared\n", i, mQst_type(&priv->errand[i].info),
                     mQst_kind(&priv->errand[i].info));
            mQst_ClearErrand(&priv->errand[i], 1);
        }
    }
}

// Whether the loan kept in the slot goes back: the house changed while the
// player was away, or a statue came due.
static bool mPr_keep_loan(s32 player_no) {
    const s32 house = mHS_get_arrange_idx(player_no);
    if (!mHm_CheckKeepHouseSize(player_no)) return true;
    // Bits 3 to 5 of size_info are compared with 5: 0x28 shifted right by 3 gives 5 and keeps the
    // loan. A negative house index skips the lookup.
    return house >= 0 && ((Save_Get(homes)[house].size_info >> 3) & 7) == 5;
}

s32 mPr_LoadPak_and_SetPrivateInfo2(void*, s32 player_no) {
    Private_info* loaded = &g_foreigner_private;
    // The record must already be in g_foreigner_private. It is cleaned up before any comparison or
    // copy, so neither a resident slot nor a visitor's record receives the raw values.
    mPr_sanitise_card_record(loaded);
    Private_info* residents = Save_Get(private_info);
    s32 slot = -1;
    if (player_no >= 0 && player_no < PLAYER_NUM) {
        // With a resident's number given, the card must hold that very player. On a mismatch 0 is
        // returned, and the residents and the current player stay as they were.
        if (!mPr_CheckCmpPersonalID(&residents[player_no].personal_id, &loaded->personal_id)) return 0;
        slot = player_no;
    } else {
        for (s32 i = 0; i < PLAYER_NUM; i++) {
            if (mPr_CheckCmpPersonalID(&residents[i].personal_id, &loaded->personal_id)) {
                slot = i;
                break;
            }
        }
        if (slot < 0) {
            // An unknown player is a visitor: the game runs directly on the buffer, no resident
            // slot is touched, and number 4, one past the resident slots, marks the visit.
            common_data.now_private = loaded;
            common_data.player_no = 4;
            return 1;
        }
        // Bit 0 of the first museum byte is taken from the resident's slot and the rest from the
        // card: 0x06 with a resident's 0x01 gives 0x07. This must happen before the copy below
        // overwrites the slot. It applies only when the player was found by search.
        loaded->museum_mail[0] = static_cast<u8>((loaded->museum_mail[0] & ~1) | (residents[slot].museum_mail[0] & 1));
    }
    // The copy replaces the whole slot, so the loan has to be read beforehand to be available for
    // restoring.
    const u32 loan = residents[slot].loan;
    mPr_CopyPrivateInfo(&residents[slot], loaded);
    if (mPr_keep_loan(slot)) residents[slot].loan = loan;
    // The current record is now the slot in the save, not the buffer, so later changes to the
    // player go into the town's own data.
    common_data.now_private = &residents[slot];
    common_data.player_no = static_cast<u8>(slot);
    return 1;
}

void mPr_SetNowPrivateCloth(void) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) return;
    // The cloth follows the sex in the record, so the sex must be set before this is called.
    mPlib_change_player_cloth_info_lv2(priv, mPr_GetRandomCloth(priv->sex));
}

void mPr_RandomSetPlayerData_title_demo(void) {
    Private_info* priv = common_data.now_private;
    // All three random draws are made before the null test, so the random sequence advances
    // equally with or without a current record. Of the draws 0 to 3, the odd ones give sex 1.
    const s32 sex = draw(4) & 1;
    const u16 cloth = mPr_GetRandomCloth(sex);
    const s32 face = mPr_GetRandomFace();
    if (priv != nullptr) {
        priv->sex = static_cast<s8>(sex);
        mPlib_change_player_cloth_info_lv2(priv, cloth);
        priv->face = static_cast<s8>(face);
    }
    for (Home_info& home : Save_Get(homes)) home.flag_design = 0xFF;
}

void mPr_AddFirstJobHint(Private_info* priv) {
    // The low seven bits count the hints and bit 7 is a flag that stays set once reached. The
    // tenth hint turns 0x09 into 0x80, so the count starts again at 0; the next one gives 0x81.
    const s32 count = (priv->first_job_hint & 0x7F) + 1;
    priv->first_job_hint = count > 9 ? 0x80 : static_cast<u8>((priv->first_job_hint & 0x80) | count);
}

s32 mPr_GetFirstJobHintTime(const Private_info* priv) { return priv->first_job_hint & 0x7F; }

s32 mPr_CheckFirstJobHint(const Private_info* priv) { return priv != nullptr ? (priv->first_job_hint >> 7) & 1 : 0; }

void mPr_StartSetCompleteTalkInfo(void) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) return;
    // complete_talk uses two bits per kind: bit 0 for all fish and bit 2 for all insects caught,
    // with the bit above each telling that the talk about it took place. Bits are only added here,
    // never removed.
    if (mSM_CHECK_ALL_FISH_GET()) priv->complete_talk |= 1;
    if (mSM_CHECK_ALL_INSECT_GET()) priv->complete_talk |= 4;
}

// Kind 0 (fish) sets bit 1, value 2; kind 1 (insects) sets bit 3, value 8.
void mPr_SetCompleteTalk(u8* bits, s32 kind) { *bits |= static_cast<u8>(1 << (2 * kind + 1)); }

s32 mPr_GetCompleteTalk(u8 bits, s32 kind) { return (bits >> (2 * kind + 1)) & 1; }

void mPr_SetFishCompleteTalk(void) {
    if (common_data.now_private != nullptr) mPr_SetCompleteTalk(&common_data.now_private->complete_talk, 0);
}

void mPr_SetInsectCompleteTalk(void) {
    if (common_data.now_private != nullptr) mPr_SetCompleteTalk(&common_data.now_private->complete_talk, 1);
}

s32 mPr_CheckFishCompleteTalk(s32 player_no) {
    // This reads the resident records and not the current one, so a visitor's number 4 gives 0.
    if (player_no < 0 || player_no > 3) return 0;
    return (Save_Get(private_info)[player_no].complete_talk >> 1) & 1;
}

s32 mPr_CheckInsectCompleteTalk(s32 player_no) {
    if (player_no < 0 || player_no > 3) return 0;
    return (Save_Get(private_info)[player_no].complete_talk >> 3) & 1;
}

s32 mPr_GetTalkPermission(u8 bits, s32 kind) {
    // The talk is refused only when both bits of the kind are set. For fish the mask is 0x03, so
    // 0x01 still allows it and 0x03 does not; for insects the mask is 0x0C.
    const u8 both = static_cast<u8>(3 << (2 * kind));
    return (bits & both) == both ? 0 : 1;
}

s32 mPr_GetFishCompTalkPermission(void) {
    // mPr_GetTalkPermission also answers 1 when no bit is set, so the collection itself has to be
    // checked here first.
    if (!mSM_CHECK_ALL_FISH_GET() || common_data.now_private == nullptr) return 0;
    return mPr_GetTalkPermission(common_data.now_private->complete_talk, 0);
}

s32 mPr_GetInsectCompTalkPermission(void) {
    if (!mSM_CHECK_ALL_INSECT_GET() || common_data.now_private == nullptr) return 0;
    return mPr_GetTalkPermission(common_data.now_private->complete_talk, 1);
}
