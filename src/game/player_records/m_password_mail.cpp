// The password letters kept in the villager records and their answers.
#include "m_password_mail.h"

#include "m_password.h"
#include "m_private.h"
#include "m_shop.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "message/m_handbill.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_island.h"
#include "villagers/m_npc_mail.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_sick.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// A stored password is split in two: its first 20 bytes sit in the slot from byte 8 on, behind the
// arrival time, and the last 5 go to hp_mail_tail. The asserts tie the split to the 25-byte
// restored record and to four tails, so a change to one size stops the build.
constexpr s32 SLOT_PASSWORD = 20;
static_assert(SLOT_PASSWORD + mMpswd_HP_MAIL_TAIL == mMpswd_RESTORE_LEN, "slot and tail hold the whole password");
static_assert(sizeof(Animal_info::hp_mail_tail) == 4 * mMpswd_HP_MAIL_TAIL, "one tail per slot");

// Copied out rather than cast, since a byte buffer promises no alignment for the struct.
lbRTC_time slot_time(const u8* slot) {
    lbRTC_time t;
    std::memcpy(&t, slot, sizeof t);
    return t;
}
// A slot cleared to zeros has day and year 0 and so counts as empty; there is no separate flag.
bool slot_used(const u8* slot) {
    const lbRTC_time t = slot_time(slot);
    return t.day != 0 && t.year != 0;
}
s32 looks_of(const Animal_info* v) { return v->id.looks; }

// Which kinds take the name of the character the password names as the
// letter's sender.
const u8 exchange_name_str_flg[8] = {0, 1, 1, 0, 0, 0, 1, 0};

}  // namespace

// Wipes n adjoining slots but not their tails, which are a separate array the caller has to clear.
void mMpswd_ClearHPMail(void* slots, s32 n) {
    if (slots == nullptr || n <= 0) return;
    std::memset(slots, 0, static_cast<size_t>(n) * mMpswd_HP_MAIL_SIZE);
}

void mMpswd_AllClearHPMailPlayerIdx(s32 player) {
    if (player < 0 || player > 3) return;
    for (Animal_info& a : Save_Get(animals)) {
        mMpswd_ClearHPMail(a.hp_mail[player], 1);
        std::memset(a.hp_mail_tail[player], 0, mMpswd_HP_MAIL_TAIL);
    }
}

// Undoes the split made on receipt, giving back the 25 bytes that mMpswd_password reads. It
// doesn't test whether the slot is in use.
void mMpswd_get_slot_password(const Animal_info* villager, s32 slot, u8* restored) {
    std::memcpy(restored, villager->hp_mail[slot] + 8, SLOT_PASSWORD);
    std::memcpy(restored + SLOT_PASSWORD, villager->hp_mail_tail[slot], mMpswd_HP_MAIL_TAIL);
}

// Every check comes before the first write, so a refused letter leaves the slot as it was. The
// slot is chosen by the sender's index, 0 to 3, within the addressed villager, so a second
// password from the same player to the same villager replaces the first and restarts its wait.
s32 mMpswd_ReceiveHPMail(Mail* letter) {
    if (letter == nullptr || letter->from.kind != mMl_NAME_PLAYER) return 0;
    const s32 player = mPr_GetPrivateIdx(&letter->from.personal_id);
    if (player < 0 || player > 3) return 0;
    u8 restored[mMpswd_RESTORE_LEN];
    if (!mMpswd_restore_code(restored, letter->body)) return 0;
    Animal_personal_id to;
    if (!mMl_get_npcinfo_from_mail_name(&to, &letter->to)) return 0;
    const s32 idx = mNpc_SearchAnimalinfo(Save_Get(animals), to.npc_id, ANIMAL_NUM_MAX);
    if (idx < 0 || idx >= ANIMAL_NUM_MAX) return 0;
    Animal_info& a = Save_Get(animals)[idx];
    std::memcpy(a.hp_mail[player], &common_data.time.now_time, sizeof(lbRTC_time));
    std::memcpy(a.hp_mail[player] + 8, restored, SLOT_PASSWORD);
    std::memcpy(a.hp_mail_tail[player], restored + SLOT_PASSWORD, mMpswd_HP_MAIL_TAIL);
    return 1;
}

namespace {

// These wrappers turn the checks' differing results into one sense: true means refuse.
bool cheat(const Mpswd_password* pw) { return mMpswd_password_zuru_check(pw) != 0; }
bool no_present(Mpswd_password* pw) { return mMpswd_check_present(pw) == 0; }
bool no_name(const Mpswd_password* pw) { return mMpswd_check_name(pw) == 0; }
bool no_code(const Mpswd_password* pw) { return mMpswd_check_npc_code(pw) == 0; }
bool bad_looks(const Animal_info* v) { return looks_of(v) > 5; }
bool old(const Mpswd_password* pw) { return pw->format == mMpswd_FORMAT_OLD; }

// The procs below return nonzero to refuse. Here the hit rate must be exactly 1 in an old password
// and exactly 4 in a new one.
s32 mMpswd_get_send_type_ruvex(Mpswd_password* pw, const Animal_info*) {
    const bool rate = old(pw) ? pw->hit_rate != 1 : pw->hit_rate != 4;
    return rate || cheat(pw) || no_present(pw) || no_name(pw);
}
s32 mMpswd_get_send_type_npc(Mpswd_password* pw, const Animal_info*) {
    return cheat(pw) || no_code(pw) || no_present(pw) || no_name(pw);
}
s32 mMpswd_get_send_type_scanla(Mpswd_password* pw, const Animal_info*) {
    return pw->npc_type == 2 || cheat(pw) || no_present(pw) || no_code(pw);
}
s32 mMpswd_get_send_type_magazine(Mpswd_password* pw, const Animal_info*) {
    return !mMpswd_CheckHit_Rate(pw->hit_rate, 3) || cheat(pw) || no_present(pw);
}
s32 mMpswd_get_send_type_user(Mpswd_password* pw, const Animal_info* v) {
    return cheat(pw) || no_present(pw) || no_name(pw) || bad_looks(v);
}
// Serves kinds 5 and 7 in the table, which carry no check of present or names here.
s32 mMpswd_get_send_type_scanla_mini(Mpswd_password* pw, const Animal_info* v) { return cheat(pw) || bad_looks(v); }
s32 mMpswd_get_send_type_new_npc(Mpswd_password* pw, const Animal_info* v) {
    return cheat(pw) || no_present(pw) || no_name(pw) || bad_looks(v);
}

// Indexed by the password's type, so the order must follow the mMpswd_TYPE values 0 to 7.
s32 (*const get_send_type_proc[8])(Mpswd_password*, const Animal_info*) = {
    mMpswd_get_send_type_ruvex, mMpswd_get_send_type_npc,          mMpswd_get_send_type_scanla,
    mMpswd_get_send_type_magazine, mMpswd_get_send_type_user,      mMpswd_get_send_type_scanla_mini,
    mMpswd_get_send_type_new_npc,  mMpswd_get_send_type_scanla_mini};

}  // namespace

// The type is tested before the table is indexed. A password that passes gets its outcome from its
// format alone.
s32 mMpswd_get_send_type(Mpswd_password* pw, const Animal_info* villager) {
    if (pw == nullptr || villager == nullptr || pw->type > 7) return mMpswd_SEND_NG;
    if (get_send_type_proc[pw->type](pw, villager)) return mMpswd_SEND_NG;
    return old(pw) ? mMpswd_SEND_OLD_OK : mMpswd_SEND_OK;
}

namespace {

// The character the password names, its 5th and 6th characters blanked
// when they hold the codes 10 and 195.
void named_character(u8* name, const Mpswd_password* pw) {
    std::memset(name, ' ', 6);
    mMpswd_set_npc_name_str(name, mMpswd_get_pw_npc_name(pw), pw);
    if (name[4] == 10 && name[5] == 195) name[4] = name[5] = ' ';
}

// For npc_type 1 the code itself picks the message: code 3 gives 619. Otherwise the looks of the
// named character, not of the receiver, are added to one of three bases: 598 when the receiver is
// that character, 610 for an island villager, 604 for the rest.
s32 accepted_npc_msg(const Mpswd_password* pw, const Animal_info* v) {
    if (pw->npc_type == 1) return 616 + pw->npc_code;
    const s32 looks = mMpswd_get_pw_npc_looks(pw);
    const u16 rid = v->id.npc_id;
    // Receivers with ids 0xE0EC to 0xE0FF match only passwords of the npc_type 2 sort, by their
    // low 12 bits: 0xE0EE matches code 238. Other receivers match only npc_type 0, through their
    // receive number.
    const bool receiver_added = rid >= 0xE0EC && rid <= 0xE0FF;
    bool self;
    if (pw->npc_type == 0)
        self = !receiver_added && mMpswd_get_receive_npc_num(rid) == pw->npc_code;
    else
        self = receiver_added && (rid & 0xFFF) == pw->npc_code;
    if (self) return 598 + looks;
    if (pw->npc_type == 0 && mNpc_CheckIslandAnimalTableNo(static_cast<u16>(0xE000 + pw->npc_code))) return 610 + looks;
    return 604 + looks;
}

// Sets the free strings first, then loads the letter. String 5 isn't touched here, so a caller
// that needs it sets it beforehand. With present 0, string 4 is left alone too.
void common(Mail* letter, const Mpswd_password* pw, const Private_info* player, const Animal_info* v, s32 msg,
            const u8* name, u16 present, s32 rename, s32 strings) {
    mHandbill_Set_free_str(0, player->personal_id.player_name, 6);
    if (name != nullptr) mHandbill_Set_free_str(1, name, 6);
    if (strings) {
        mHandbill_Set_free_str(2, pw->land_name, 6);
        mHandbill_Set_free_str(3, pw->player_name, 6);
    }
    if (present != 0) {
        u8 item_name[10];
        mIN_copy_name_str(item_name, present);
        mHandbill_Set_free_str(4, item_name, 10);
    }
    mHandbill_Set_free_str(6, v->id.name, 6);
    mNpc_LoadMailDataCommon2(letter, &player->personal_id, v, present, mNpc_GetPaperType(), msg);
    // Done after the load, so that the load can't overwrite the sender's name or the letter kind.
    if (rename && pw->type <= 7 && exchange_name_str_flg[pw->type]) {
        if (name != nullptr) std::memcpy(letter->from.personal_id.player_name, name, 6);
        if (pw->npc_type == 1) letter->letter_kind = 11;
    }
}

}  // namespace

s32 mMpswd_make_send_mail(Mail* letter, Mpswd_password* pw, const Private_info* player, const Animal_info* v,
                          s32 outcome) {
    if (letter == nullptr || pw == nullptr || player == nullptr || v == nullptr) return 0;
    // Messages come in runs of six, one per looks value, so a value above 5 falls back to 0 to
    // stay inside its run.
    const s32 looks = looks_of(v) <= 5 ? looks_of(v) : 0;
    u8 name[6];
    const u16 item = pw->present == 0xFFFF ? 0 : pw->present;
    if (outcome == mMpswd_SEND_NG) {
        // A refused password can have a type above 7, so the mask keeps the index in range: type 9
        // reads entry 1, giving 648 to 653.
        static const s32 ng_base[8] = {592, 648, 958, 684, 958, 958, 958, 958};
        common(letter, pw, player, v, ng_base[pw->type & 7] + looks, v->id.name, 0, 0, 0);
        return 1;
    }
    if (outcome == mMpswd_SEND_OK) {
        s32 msg;
        u16 present = 0;
        const u8* who = v->id.name;
        switch (pw->type) {
        case mMpswd_TYPE_RUVEX:
            msg = 586 + looks;
            present = item;
            break;
        case mMpswd_TYPE_NPC:
            named_character(name, pw);
            who = name;
            msg = accepted_npc_msg(pw, v);
            present = item;
            break;
        case mMpswd_TYPE_MAGAZINE:
            // A miss still gets an answer, from 678 on, but present stays 0.
            if (mMpswd_GetHit_magazine(pw->hit_rate)) {
                msg = 672 + looks;
                present = item;
            } else {
                msg = 678 + looks;
            }
            break;
        case mMpswd_TYPE_NEW_NPC: msg = 976 + looks; break;
        case mMpswd_TYPE_USER:
        case mMpswd_TYPE_CARD_MINI:
        case mMpswd_TYPE_MONUMENT:
            // The name is six spaces, so string 1 prints blank; the sender keeps its own name
            // because these kinds have flag 0.
            std::memset(name, ' ', 6);
            who = name;
            msg = 976 + looks;
            break;
        default: return 0;
        }
        common(letter, pw, player, v, msg, who, present, 1, 1);
        return 1;
    }
    if (outcome == mMpswd_SEND_OLD_OK) {
        // Old passwords are answered with the shop's furniture, not the present they name.
        const u16 furniture = mSP_get_old_password_furniture();
        s32 msg;
        const u8* who = v->id.name;
        if (pw->type == mMpswd_TYPE_RUVEX || pw->type == mMpswd_TYPE_MAGAZINE) {
            msg = (pw->type == mMpswd_TYPE_RUVEX ? 592 : 684) + looks;
            mHandbill_Set_free_str(5, v->word_ending, 4);
        } else {
            named_character(name, pw);
            who = name;
            // Here the code picks the message, not the looks: a villager with code 10 gets 992.
            // Codes up to 235 stay below the 1218 run.
            msg = pw->npc_type == 0 ? 982 + pw->npc_code : 1218 + pw->npc_code;
            if (pw->npc_type == 0) {
                u8 ending[4];
                std::memset(ending, ' ', sizeof ending);
                mMpswd_get_gobi_str_from_name(ending, static_cast<u16>(0xE000 + pw->npc_code));
                mHandbill_Set_free_str(5, ending, 4);
            }
        }
        common(letter, pw, player, v, msg, who, furniture, 1, 1);
        return 1;
    }
    return 0;
}

// A 0 from any step leaves the password in its slot for a later call; only a nonzero result from
// the final receipt lets the caller clear it.
s32 mMpswd_SendHPMail_analysis(const Private_info* player, const Animal_info* villager, s32 slot) {
    if (mPO_get_keep_mail_sum() > 4) return 0;
    u8 restored[mMpswd_RESTORE_LEN];
    mMpswd_get_slot_password(villager, slot, restored);
    Mpswd_password pw;
    mMpswd_password(&pw, restored);
    const s32 outcome = mMpswd_get_send_type(&pw, villager);
    Mail letter;
    if (!mMpswd_make_send_mail(&letter, &pw, player, villager, outcome)) return 0;
    // A sick villager writes no letter today; its answer waits in the slot.
    if (mNpc_CheckCmpSickAnimalName(villager->id.name)) return 0;
    return mPO_receipt_proc(&letter, 0);
}

void mMpswd_SendHPMail(void) {
    const lbRTC_time& now = common_data.time.now_time;
    for (Animal_info& a : Save_Get(animals)) {
        if (a.id.npc_id == 0) continue;
        for (s32 p = 0; p < 4; p++) {
            const Private_info& player = Save_Get(private_info)[p];
            if (mPr_NullCheckPersonalID(&player.personal_id) || !slot_used(a.hp_mail[p])) continue;
            const lbRTC_time got = slot_time(a.hp_mail[p]);
            // The interval is taken in both directions and summed, and an answer needs a total of
            // at least 1.
            const s32 days = lbRTC_GetIntervalDays(&got, &now) + lbRTC_GetIntervalDays(&now, &got);
            if (days < 1) continue;
            if (mMpswd_SendHPMail_analysis(&player, &a, p)) {
                // Slot and tail are cleared together, and only once the answer has been accepted.
                mMpswd_ClearHPMail(a.hp_mail[p], 1);
                std::memset(a.hp_mail_tail[p], 0, mMpswd_HP_MAIL_TAIL);
            }
        }
    }
}
