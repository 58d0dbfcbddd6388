// Memory talk: the villager speaks of a player it remembers, shows a letter
// a remembered player wrote to it (or a stock letter when it has none to
// show), tells what another player did lately, and hums the tune of the
// town where it met the remembered player.
#include "ac_quest_manager.h"

#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_handbill.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_talk_info.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_town_tune.h"

#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

void mNpc_AnimalMail2Mail(Mail* dst, const Animal_mail* src, const Personal_id* sender, const Animal_info* recipient);
u8 mNpc_GetPaperType(void);

namespace {

// Each entry is the first number of a message block for one looks value. In the memory block,
// offsets 0, 2 and 4 belong to the three meeting classes, 6 to the wider retry and 8 to the
// listening player's own memory. For the first eight numbers an odd offset means that the memory
// holds no letter.
const s32 l_normal2_memory[6] = {4998, 7288, 6326, 7401, 10547, 3405};
const s32 l_normal2_letter[6] = {4972, 7147, 6301, 7263, 10521, 2578};
const s32 l_normal_other_action[6] = {13211, 11212, 19475, 10122, 13249, 19525};

// Static because aQMgr_get_memory_mail_secret returns its address, and info->mail keeps pointing
// at it after the decider has returned. The next stock letter overwrites it.
Animal_mail l_secret_mail;
Mail show_mail;
u8 l_melody[16];

// A looks value outside 0-5 falls back to entry 0, so looks 7 in l_normal2_memory gives 4998.
s32 base(const s32 (&table)[6], s32 looks) { return table[looks >= 0 && looks < 6 ? looks : 0]; }
Msg_window* window() { return mMsg_Get_base_window_p(); }
const Personal_id* player_id() {
    return common_data.now_private != nullptr ? &common_data.now_private->personal_id : nullptr;
}

// Bit 0 of flags marks a memory whose mail can be shown. The getters and aQMgr_decide_msg_memory
// test it before they hand the mail out.
bool keeps_letter(const Animal_memory& m) { return (m.flags & 1) != 0; }

// Free entries fail first, so an unused slot is not taken for a stranger. With no current player
// there is nobody to leave out, and each used memory passes.
bool not_player_memory(const Animal_memory& m, const Personal_id* player) {
    if (mNpc_CheckFreeAnimalMemory(&m)) return false;
    return player == nullptr || !mPr_CheckCmpPersonalID(&m.player, player);
}

// Both the town name and the id must be valid. Without this test a meeting with no town recorded
// would count as one in another town, because it does not match this one.
bool placed(const Animal_memory& m) { return !mLd_NullCheckLandName(m.talk_land_name) && mLd_CheckId(m.talk_land_id); }

bool this_land(const u8* name, u16 id) {
    // The name and the id must both match, so a town of the same name with another id counts as a
    // different town.
    return mLd_CheckCmpLandName(name, Save_Get(land_name)) && id == Save_Get(land_id);
}

// The three classes of a remembered meeting, and any placed one.
bool other_land_memory(const Animal_memory& m) { return !this_land(m.talk_land_name, m.talk_land_id); }
// The meeting was in this town but the player lives elsewhere. A given memory passes exactly one
// of the three class tests: the first takes other meeting places, and the other two split the rest
// by the player's home town.
bool this_land_other_player(const Animal_memory& m) {
    return this_land(m.talk_land_name, m.talk_land_id) && !this_land(m.player.land_name, m.player.land_id);
}
bool this_land_this_player(const Animal_memory& m) {
    return this_land(m.talk_land_name, m.talk_land_id) && this_land(m.player.land_name, m.player.land_id);
}
bool any_memory(const Animal_memory&) { return true; }

typedef bool (*memory_test)(const Animal_memory& m);

// A uniform pick among the memories that pass: count them, draw a rank.
template <typename Pass>
Animal_memory* pick(Animal_memory* memories, s32 count, Pass pass) {
    s32 n = 0;
    for (s32 i = 0; i < count; i++) n += pass(memories[i]) ? 1 : 0;
    if (n == 0) return nullptr;
    // With three passing memories a draw of 0.7 gives r = 2, the third of them. The test must
    // answer the same in both loops, or the rank would no longer fit the count.
    s32 r = static_cast<s32>(fqrand() * static_cast<f32>(n));
    for (s32 i = 0; i < count; i++) {
        // The short circuit lowers r just for memories that pass, so rejected entries do not use
        // up the rank.
        if (pass(memories[i]) && r-- == 0) return &memories[i];
    }
    return nullptr;
}

Animal_memory* get_memory(const Personal_id* player, Animal_memory* memories, s32 count, memory_test test) {
    return pick(memories, count,
                [&](const Animal_memory& m) { return not_player_memory(m, player) && placed(m) && test(m); });
}

// The index is also the message class: aQMgr_decide_msg_memory adds twice this index to the base,
// so the order here must follow the message block.
const memory_test get_memory_proc[3] = {other_land_memory, this_land_other_player, this_land_this_player};

// ---- letter getters ---------------------------------------------------------

s32 friendship_of(const Animal_memory* mine) { return mine != nullptr ? mine->friendship : 0; }

// Records which memory owns the letter, so that the decider can name its writer. On null
// info->memory is left as it was, and aQMgr_decide_msg_letter clears it itself.
Animal_mail* take(Normal_info* info, Animal_memory* m) {
    if (m == nullptr) return nullptr;
    info->memory = m;
    return &m->mail;
}

Animal_mail* aQMgr_get_memory_mail_rnd(Normal_info* info, Animal_memory* memories, s32 count, Animal_memory*) {
    const Personal_id* player = player_id();
    return take(info, pick(memories, count, [&](const Animal_memory& m) {
                    return not_player_memory(m, player) && keeps_letter(m);
                }));
}

// Refuses when the best friend is the player now listening, since the villager would otherwise
// show that player their own letter.
Animal_mail* aQMgr_get_memory_mail_best_friend(Normal_info* info, Animal_memory* memories, s32 count,
                                               Animal_memory* mine) {
    const s32 idx = mNpc_GetAnimalMemoryBestFriend(memories, count);
    if (idx < 0 || !keeps_letter(memories[idx]) || &memories[idx] == mine) return nullptr;
    return take(info, &memories[idx]);
}

Animal_mail* aQMgr_get_memory_mail_more_friend(Normal_info* info, Animal_memory* memories, s32 count,
                                               Animal_memory* mine) {
    const s32 f = friendship_of(mine);
    // The comparison is strict, so the listening player's own memory cannot pass and needs no
    // separate test. A player with no memory yet counts as friendship 0, and a writer then needs
    // at least 1.
    return take(info, pick(memories, count, [&](const Animal_memory& m) {
                    return !mNpc_CheckFreeAnimalMemory(&m) && keeps_letter(m) && m.friendship > f;
                }));
}

Animal_mail* aQMgr_get_memory_mail_over_friendship(Normal_info* info, Animal_memory* memories, s32 count,
                                                   Animal_memory*) {
    const Personal_id* player = player_id();
    return take(info, pick(memories, count, [&](const Animal_memory& m) {
                    return not_player_memory(m, player) && keeps_letter(m) && m.friendship >= 80;
                }));
}

Animal_mail* aQMgr_get_memory_mail_less_friendship(Normal_info* info, Animal_memory* memories, s32 count,
                                                   Animal_memory*) {
    const Personal_id* player = player_id();
    Animal_memory* m = pick(memories, count, [&](const Animal_memory& c) {
        return not_player_memory(c, player) && keeps_letter(c) && c.friendship < 40;
    });
    if (m == nullptr) return nullptr;
    // The villager does not show its best friend's letter as a poor one.
    if (mNpc_GetAnimalMemoryBestFriend(memories, count) == m - memories) {
        info->memory = nullptr;
        return nullptr;
    }
    return take(info, m);
}

Animal_mail* get_memory_mail_secret(Normal_info* info, Animal_memory*, s32, Animal_memory*) {
    return aQMgr_get_memory_mail_secret(info);
}

typedef Animal_mail* (*get_mail)(Normal_info* info, Animal_memory* memories, s32 count, Animal_memory* mine);
// The position is both the random draw and the offset added to the letter message base, so
// reordering the getters would pair letters with the wrong text.
const get_mail get_mail_proc[6] = {
    aQMgr_get_memory_mail_rnd,           aQMgr_get_memory_mail_best_friend,    aQMgr_get_memory_mail_more_friend,
    aQMgr_get_memory_mail_over_friendship, aQMgr_get_memory_mail_less_friendship, get_memory_mail_secret,
};

}  // namespace

Animal_mail* aQMgr_get_memory_mail_secret(Normal_info* info) {
    // Picks one of 15 consecutive handbills: a draw near 0 gives 34 and one just below 1 gives 48.
    const s32 h = 34 + static_cast<s32>(fqrand() * 15.0f);
    u8 header[mHandbill_HEADER_LEN];
    u8 footer[mHandbill_FOOTER_LEN];
    u8 body[mHandbill_BODY_LEN];
    s32 pos = 0;
    mHandbill_Load_HandbillFromRom(header, &pos, footer, body, h);
    // The fill comes before the copies, so whatever the 10 header bytes and 16 footer bytes do not
    // cover stays as spaces.
    std::memset(l_secret_mail.header, mFont_SPACE, sizeof(l_secret_mail.header));
    std::memset(l_secret_mail.footer, mFont_SPACE, sizeof(l_secret_mail.footer));
    std::memcpy(l_secret_mail.header, header, 10);
    std::memcpy(l_secret_mail.body, body, sizeof(l_secret_mail.body));
    std::memcpy(l_secret_mail.footer, footer, 16);
    l_secret_mail.header_name_pos = static_cast<u8>(pos);
    l_secret_mail.type = 0;
    l_secret_mail.present = 0;
    l_secret_mail.paper = mNpc_GetPaperType();
    // No remembered player wrote this letter. The null memory makes the decider skip the name
    // strings and makes aQMgr_show_kept_letter blank the sender's name.
    info->memory = nullptr;
    return &l_secret_mail;
}

// Fills slots 14 to 19 in order: the player's home town, the player's name, the town of the
// meeting, then year, month and day of the last talk. The memory, letter and other-action topics
// share this layout.
void aQMgr_set_free_str_memory(const Animal_memory* m) {
    if (m == nullptr) return;
    mLd_SetFreeStrLandMuraName(m->player.land_name, 14);
    mMsg_Set_free_str(window(), 15, m->player.player_name,
                      mMsg_Get_Length_String(m->player.player_name, PLAYER_NAME_LEN));
    mLd_SetFreeStrLandMuraName(m->talk_land_name, 16);
    aQMgr_set_number_free_str_add_nen(m->last_talk.year, 17);
    aQMgr_set_number_free_str_add_gatu(m->last_talk.month, 18);
    aQMgr_set_number_free_str_add_nichi(m->last_talk.day, 19);
}

s32 aQMgr_decide_msg_memory(Quest_manager_actor* m, s32 looks) {
    Normal_info* info = aQMgr_get_normal_info();
    Animal_info* a = mNpc_NpcAnimalInfo(*m->client);
    const Personal_id* player = player_id();
    if (a == nullptr) return -1;
    const s32 M = base(l_normal2_memory, looks);
    s32 msg = -1;
    // Draws one meeting class first and widens to any placed memory if that class is empty, so a
    // class with few memories has the same chance as a full one.
    const s32 k = mQst_GetRandom(3);
    Animal_memory* mem = get_memory(player, a->memory, ANIMAL_MEMORY_NUM, get_memory_proc[k < 0 || k > 2 ? 0 : k]);
    if (mem != nullptr) {
        msg = M + 2 * k;
    } else {
        mem = get_memory(player, a->memory, ANIMAL_MEMORY_NUM, any_memory);
        if (mem != nullptr) msg = M + 6;
    }
    if (mem != nullptr) {
        if (keeps_letter(*mem)) {
            info->mail = &mem->mail;
        } else {
            // The odd number is the wording without a letter. For looks 1, class 1 and no letter
            // the result is 7288 + 2 + 1 = 7291.
            msg++;
        }
    } else {
        const s32 mine = player != nullptr ? mNpc_GetAnimalMemoryIdx(player, a->memory, ANIMAL_MEMORY_NUM) : -1;
        // With no other player to speak of, the villager may speak of the listener, from
        // friendship 81 up. info->memory stays null here, so no strings are set and
        // aQMgr_order_play_memory_melody does nothing.
        if (mine >= 0 && a->memory[mine].friendship > 80) msg = M + 8;
    }
    info->memory = mem;
    if (msg == -1) {
        // Clears both pointers on refusal, so that the next topic drawn in this conversation does
        // not inherit a memory or letter from this one.
        info->memory = nullptr;
        info->mail = nullptr;
    } else if (mem != nullptr) {
        aQMgr_set_free_str_memory(mem);
    }
    return msg;
}

s32 aQMgr_decide_msg_letter(Quest_manager_actor* m, s32 looks) {
    Normal_info* info = aQMgr_get_normal_info();
    Animal_info* a = mNpc_NpcAnimalInfo(*m->client);
    if (a == nullptr) return -1;
    const Personal_id* player = player_id();
    const s32 mine_idx = player != nullptr ? mNpc_GetAnimalMemoryIdx(player, a->memory, ANIMAL_MEMORY_NUM) : -1;
    Animal_memory* mine = mine_idx >= 0 ? &a->memory[mine_idx] : nullptr;
    s32 k = mQst_GetRandom(6);
    if (k < 0 || k > 5) k = 0;
    Animal_mail* mail = get_mail_proc[k](info, a->memory, ANIMAL_MEMORY_NUM, mine);
    if (mail == nullptr) {
        info->memory = nullptr;
        // The three friendship-based choices fall back to a random letter, and k becomes 0 so that
        // the text matches the letter found. A refused 0 has already tried the random pick, and a
        // refused 4 ends the topic.
        if (k >= 1 && k <= 3) {
            mail = aQMgr_get_memory_mail_rnd(info, a->memory, ANIMAL_MEMORY_NUM, mine);
            k = 0;
        }
    }
    if (mail == nullptr) return -1;
    info->mail = mail;
    // The stock letter has no memory behind it, so there are no names or dates to set.
    if (info->memory != nullptr) aQMgr_set_free_str_memory(info->memory);
    return base(l_normal2_letter, looks) + k;
}

s32 aQMgr_decide_msg_other_act(Quest_manager_actor* m, s32 looks) {
    Animal_info* a = mNpc_NpcAnimalInfo(*m->client);
    const Personal_id* player = player_id();
    if (a == nullptr || player == nullptr) return -1;
    const s32 mine = mNpc_GetAnimalMemoryIdx(player, a->memory, ANIMAL_MEMORY_NUM);
    Animal_memory* memories = a->memory;
    // The pointer difference is the memory's index, which leaves out the listener. When the
    // listener has no memory, mine is -1 and matches no index.
    auto told = [&](const Animal_memory& mem) {
        return &mem - memories != mine && !mNpc_CheckFreeAnimalMemory(&mem) && mNpc_GetActionTalkNum(&mem) > 0;
    };
    s32 n = 0;
    for (const Animal_memory& mem : a->memory) n += told(mem) ? 1 : 0;
    if (n == 0) return -1;
    s32 d = mQst_GetRandom(n);
    Animal_memory* chosen = nullptr;
    for (Animal_memory& mem : a->memory) {
        if (told(mem) && d-- == 0) {
            chosen = &mem;
            break;
        }
    }
    if (chosen == nullptr) return -1;
    // The action: the b-th of the memory's set bits 0-27.
    s32 bits = 0;
    for (s32 b = 0; b < 28; b++) bits += (chosen->action_talk >> b) & 1;
    // r is a rank among the set bits. With bits 2, 5 and 9 set and r = 1, the loop passes bit 2
    // and stops at bit 5, so looks 0 gives message 13211 + 5 = 13216.
    s32 r = mQst_GetRandom(bits);
    s32 bit = 0;
    for (s32 b = 0; b < 28; b++) {
        if (((chosen->action_talk >> b) & 1) != 0 && r-- == 0) {
            bit = b;
            break;
        }
    }
    // Unset once chosen, so that the villager does not draw the same action again from this
    // memory.
    mNpc_UnsetActionTalkMemory(chosen, bit);
    aQMgr_set_free_str_memory(chosen);
    return base(l_normal_other_action, looks) + bit;
}

// ---- the letter board and the tune ---------------------------------------------

const Mail* aQMgr_get_show_mail(void) { return &show_mail; }

// First half of showing a letter: the window is locked and asked to disappear, and step 2 waits
// for that before the board is opened over the talk.
void aQMgr_order_show_letter(Quest_manager_actor* m) {
    mMsg_Set_LockContinue(window());
    mMsg_request_main_disappear_wait_type2(window());
    m->wait_kind = aQMgr_WAIT_MSG_DISAPPEAR;
    m->talk_step = 2;
}

void aQMgr_show_kept_letter(Quest_manager_actor* m, Mail* mail, s32 board_mode) {
    const Normal_info* info = aQMgr_get_normal_info();
    // Cleared first because the same buffer is used for each showing. With no letter in the record
    // the board gets this empty mail.
    mMl_clear_mail(mail);
    if (info->mail != nullptr) {
        mNpc_AnimalMail2Mail(mail, info->mail, info->memory != nullptr ? &info->memory->player : nullptr,
                             mNpc_NpcAnimalInfo(*m->client));
    }
    // Has to follow the conversion, which fills the mail. A letter without a remembered writer
    // then shows spaces in place of a player name.
    if (info->memory == nullptr) std::memset(mail->from.personal_id.player_name, mFont_SPACE, PLAYER_NAME_LEN);
    mail->letter_kind = 0;
    if (m->submenu != nullptr) mSM_open_submenu_new(m->submenu, 12, board_mode, 0, mail);
    m->wait_kind = aQMgr_WAIT_HAND_ITEM;
    m->talk_step = 3;
    mMsg_Set_LockContinue(window());
}

// Uses the file's own buffer, so aQMgr_get_show_mail returns the letter that is on the board.
void aQMgr_talk_normal_open_letter(Quest_manager_actor* m) { aQMgr_show_kept_letter(m, &show_mail, 1); }

void aQMgr_order_play_memory_melody(Quest_manager_actor* m) {
    const Normal_info* info = aQMgr_get_normal_info();
    // The tune comes from the remembered meeting, so the stock letter and the talk about the
    // listener have none to play.
    if (info->memory == nullptr) return;
    mMld_TransformMelodyData_u64_2_u8(l_melody, info->memory->talk_land_tune);
    mMld_ActorMakeThisMelody(l_melody, *m->client);
}
