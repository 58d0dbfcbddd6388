// The villager who leaves and the goodbye letters.
#include "m_npc_remove.h"
#include "m_npc_house.h"
#include "m_npc_added.h"
#include "m_npc_name.h"
#include "m_npc_mail.h"
#include "m_mail.h"
#include "m_quest_items.h"

#include "frame/m_common_data.h"
#include "villagers/m_npc_sick_types.h"
#include "message/m_handbill.h"
#include "player_records/m_private.h"
#include "services/gfxprint.h"
#include "services/m_time.h"
#include "libcq/qrand.h"
#include "pc_main.h"

#include <cstring>
#include <initializer_list>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Chooses the villager who moves out, takes that record out of the town and sends the goodbye
// letters. The choice is a chain of pickers; each answers a record index, or -1 to pass the
// decision to the next, and skips two excluded indexes. A forced removal first copies the leaver's
// identity and one bit per registered player into a static goodbye record, since the villager
// record is cleared afterwards. Sending drops a player's bit once that letter is delivered, so the
// remaining bits show who is still owed one.
s32 mHS_get_arrange_idx(s32 player);

namespace {

mNpc_goodby_mail l_mnpc_goodby_mail;
Mail l_npc_mail;

// An exclusion of -1 matches no index, so callers pass it when there is nobody to spare.
bool occupied(const Animal_info* a, s32 i, s32 ex1, s32 ex2) {
    return i != ex1 && i != ex2 && !mNpc_CheckFreeAnimalPersonalID(&a[i].id);
}

// The r-th member (r = truncate(fqrand x count)) of a set of record indexes.
s32 pick(const bool* set) {
    s32 count = 0;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) count += set[i];
    if (count == 0) return -1;
    s32 r = static_cast<s32>(fqrand() * static_cast<f32>(count));
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (set[i] && r-- == 0) return i;
    }
    return -1;
}

// The villager named in the sick record, whatever its level.
s32 sick_index(void) {
    const Sick_animal& sick = Save_Get(sick_animal);
    if (mNpc_CheckFreeAnimalPersonalID(&sick.id)) return -1;
    return mNpc_SearchAnimalPersonalID_com(&sick.id, Save_Get(animals), ANIMAL_NUM_MAX);
}

// Null when no player is loaded or the loaded one has no identity yet; the callers then leave out
// the tests that depend on the player.
const Personal_id* current_player(void) {
    const Private_info* p = common_data.now_private;
    if (p == nullptr || mPr_NullCheckPersonalID(&p->personal_id)) return nullptr;
    return &p->personal_id;
}

const Animal_memory* memory_of(const Animal_info* a, const Personal_id* player) {
    for (const Animal_memory& m : a->memory) {
        if (mPr_CheckCmpPersonalID(&m.player, player) == 1) return &m;
    }
    return nullptr;
}

// Recognises the all-0xFF time that clearing a memory writes, which must not be fed to the
// interval arithmetic.
bool time_cleared(const lbRTC_time& t) {
    const u8* b = reinterpret_cast<const u8*>(&t);
    for (size_t i = 0; i < sizeof t; i++) {
        if (b[i] != 0xFF) return false;
    }
    return true;
}

}  // namespace

// Answers the looks value held by the most villagers, or 6 when the lead is shared or the town is
// empty.
s32 mNpc_GetMaxLooks(const Animal_info* animals) {
    s32 count[6] = {};
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (mNpc_CheckFreeAnimalPersonalID(&animals[i].id)) continue;
        const u8 looks = animals[i].id.looks;
        // Looks outside 0-5 are counted as 0, which keeps the index inside the six counters.
        count[looks > 5 ? 0 : looks]++;
    }
    s32 best = 6, best_n = 0;
    bool shared = false;
    for (s32 l = 0; l < 6; l++) {
        if (count[l] > best_n) {
            best = l;
            best_n = count[l];
            // A new leader cancels an earlier tie. Counts of 2, 2, 3 set shared at the second
            // value and reset it at the third, so the answer is 2; counts of 3, 2, 3 end shared
            // and answer 6.
            shared = false;
        } else if (count[l] == best_n && best_n > 0) {
            shared = true;
        }
    }
    return shared || best_n == 0 ? 6 : best;
}

s32 mNpc_GetMinSex(void) {
    s32 count[2] = {};
    for (const Animal_info& a : Save_Get(animals)) {
        if (mNpc_CheckFreeAnimalPersonalID(&a.id)) continue;
        const s32 sex = mNpc_GetLooks2Sex(a.id.looks);
        if (sex == 0 || sex == 1) count[sex]++;
    }
    // The sex of the larger group.
    if (count[0] > count[1]) return 0;
    if (count[1] > count[0]) return 1;
    return 2;
}

// Sorts the candidates by two facts: whether the villager keeps a letter from the current player,
// and whether it has the town's most common looks. Villagers with neither are in no class and
// cannot be chosen here.
s32 mNpc_DecideRemoveAnimalNo_letter_looks(Animal_info* animals, s32 ex1, s32 ex2) {
    const s32 m = mNpc_GetMaxLooks(animals);
    const Personal_id* player = current_player();
    bool cls[4][ANIMAL_NUM_MAX] = {};
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (!occupied(animals, i, ex1, ex2)) continue;
        const bool max_looks = animals[i].id.looks == m;
        const Animal_memory* mem = player != nullptr ? memory_of(&animals[i], player) : nullptr;
        if (mem != nullptr && (mem->flags & 1)) {
            cls[max_looks ? 2 : 1][i] = true;
        } else if (max_looks) {
            cls[3][i] = true;
        }
    }
    // Letter and common looks first, then letter alone, then common looks alone; the first class
    // with a member supplies the draw.
    for (s32 c : {2, 1, 3}) {
        const s32 r = pick(cls[c]);
        if (r >= 0) return r;
    }
    return -1;
}

s32 mNpc_DecideRemoveAnimalNo_sex(Animal_info* animals, s32 ex1, s32 ex2) {
    const s32 s = mNpc_GetMinSex();
    // A tie between the sexes, an empty town included, leaves this picker without an answer.
    if (s == 2) return -1;
    bool set[ANIMAL_NUM_MAX] = {};
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        set[i] = occupied(animals, i, ex1, ex2) && mNpc_GetLooks2Sex(animals[i].id.looks) != s;
    }
    return pick(set);
}

// Fills in the pending leaver once. It does nothing with five villagers or fewer, or when
// remove_no already holds a choice; 255 means none, and it stays 255 if all three pickers fail.
void mNpc_SetRemoveAnimalNo(u8* remove_no, Animal_info* animals, s32 exclude) {
    if (mNpc_GetAnimalNum() <= 5 || *remove_no != 255) return;
    // The villager in the sick record is spared by every picker below; -1 spares nobody.
    const s32 ex2 = sick_index();
    s32 r = mNpc_DecideRemoveAnimalNo_letter_looks(animals, exclude, ex2);
    if (r == -1) r = mNpc_DecideRemoveAnimalNo_sex(animals, exclude, ex2);
    if (r == -1) r = mNpc_DecideRemoveAnimalNo(animals, exclude, ex2);
    if (r != -1) *remove_no = static_cast<u8>(r);
    if (r != -1) pc_log("[PC] villagers: villager %d is to move out\n", static_cast<int>(r));
}

// Finds the villager the current player has gone longest without talking to. Villagers without a
// memory of the player, or with no recorded talk, are passed over, and a tie for the longest time
// answers -1 so that the next picker decides.
s32 mNpc_GetRemotenessAnimalIdx(Animal_info* animals, s32 ex1, s32 ex2) {
    const Personal_id* player = current_player();
    if (player == nullptr) return -1;
    s32 best = -1, best_dist = -1;
    bool shared = false;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (!occupied(animals, i, ex1, ex2)) continue;
        const Animal_memory* mem = memory_of(&animals[i], player);
        if (mem == nullptr || time_cleared(mem->last_talk)) continue;
        s32 d = lbRTC_IntervalTime(&common_data.time.now_time, &mem->last_talk);
        // A last talk later than the clock gives a negative interval; measuring it the other way
        // round makes the distance count regardless of direction.
        if (d < 0) d = lbRTC_IntervalTime(&mem->last_talk, &common_data.time.now_time);
        if (d > best_dist) {
            best = i;
            best_dist = d;
            shared = false;
        } else if (d == best_dist) {
            shared = true;
        }
    }
    return shared ? -1 : best;
}

s32 mNpc_GetMaxLooksAnimal(Animal_info* animals, s32 ex1, s32 ex2) {
    const s32 m = mNpc_GetMaxLooks(animals);
    // 6 stands for no single most common looks.
    if (m == 6) return -1;
    bool set[ANIMAL_NUM_MAX] = {};
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) set[i] = occupied(animals, i, ex1, ex2) && animals[i].id.looks == m;
    return pick(set);
}

// Draws among the villagers whose friendship, summed over all remembered players, is lowest. Free
// memories add nothing, so a villager who knows nobody has a sum of 0 and ranks below one with a
// positive sum.
s32 mNpc_GetTotalFriendshipMinAnimal(Animal_info* animals, s32 ex1, s32 ex2) {
    bool set[ANIMAL_NUM_MAX] = {};
    // Above any possible sum: seven memories of at most 127 make 889, so the first candidate
    // always replaces it.
    s32 min = 1905;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (!occupied(animals, i, ex1, ex2)) continue;
        s32 sum = 0;
        for (const Animal_memory& m : animals[i].memory) {
            if (!mPr_NullCheckPersonalID(&m.player)) sum += m.friendship;
        }
        if (sum < min) {
            // A lower sum makes the earlier members wrong, so the set restarts. Sums of 40, 25, 25
            // leave the second and third villagers to draw from.
            std::memset(set, 0, sizeof set);
            min = sum;
        }
        if (sum == min) set[i] = true;
    }
    return pick(set);
}

// Tries the longest silence, then the most common looks, then the lowest friendship, and last the
// general choice. The order matters because the first answer other than -1 ends the search.
s32 mNpc_GetGoodbyAnimalIdx(s32 exclude) {
    Animal_info* animals = Save_Get(animals);
    const s32 ex2 = sick_index();
    s32 r = mNpc_GetRemotenessAnimalIdx(animals, exclude, ex2);
    if (r == -1) r = mNpc_GetMaxLooksAnimal(animals, exclude, ex2);
    if (r == -1) r = mNpc_GetTotalFriendshipMinAnimal(animals, exclude, ex2);
    if (r == -1) r = mNpc_DecideRemoveAnimalNo(animals, exclude, ex2);
    return r;
}

// Writes the cleared date that mNpc_ForceRemove reads as no history, which holds off forced
// removal until a date is stored.
void mNpc_InitRemoveHistory(void) {
    lbRTC_ymd& h = Save_Get(remove_history);
    h.year = 0xFFFF;
    h.month = 0xFF;
    h.day = 0xFF;
}

// Makes room in a full town by moving one villager out at once, provided at least ten days lie
// between the stored removal date and the clock.
void mNpc_ForceRemove(void) {
    if (mNpc_GetAnimalNum() != ANIMAL_NUM_MAX) return;
    const lbRTC_ymd h = Save_Get(remove_history);
    if (h.year == 0xFFFF || h.month == 0xFF || h.day == 0xFF) return;
    lbRTC_time since;
    mTM_ymd_2_time(&since, &h);
    const lbRTC_time& now = common_data.time.now_time;
    // The earlier date goes first whichever side the clock is on, so a clock set back behind the
    // stored date is measured too.
    const s32 days = lbRTC_IsOverTime(&since, &now) == 1 ? lbRTC_GetIntervalDays(&since, &now)
                                                          : lbRTC_GetIntervalDays(&now, &since);
    if (days < 10) return;
    const s32 exclude = Save_Get(scene_no) == 27 ? common_data.title_npc_pick : -1;
    const s32 r = mNpc_GetGoodbyAnimalIdx(exclude);
    if (r < 0 || r >= ANIMAL_NUM_MAX) return;
    Animal_info* leaver = &Save_Get(animals)[r];
    if (mNpc_CheckFreeAnimalPersonalID(&leaver->id)) return;
    // The steps up to the record clear all read the leaver: its house place, its identity for the
    // letters, and its id for the added-villager table. Moving the clear ahead of them would leave
    // them an empty record.
    mNpc_DestroyHouse(mNpc_HomeOf(leaver));
    mNpc_SetGoodbyAnimalMail_common(&l_mnpc_goodby_mail, leaver);
    mNpc_SendRegisteredGoodbyMail();
    if (mNpc_IsAddedId(leaver->id.npc_id))
        mAN_clear_compress_info_table(leaver->id.npc_id, &Save_Get(added_animals), common_data.add_animal_info);
    mNpc_ClearAnimalInfo(leaver);
    mNpc_SubNowNpcMax(&Save_Get(now_npc_max));
    mNpc_RenewRemoveHistory();
}

// ---- goodbye letters ----

mNpc_goodby_mail* mNpc_GetGoodbyMailP(void) { return &l_mnpc_goodby_mail; }

void mNpc_ClearGoodbyMail(mNpc_goodby_mail* record) {
    mNpc_ClearAnimalPersonalID(&record->villager);
    record->player_bits = 0;
}

void mNpc_FirstClearGoodbyMail(void) { mNpc_ClearGoodbyMail(&l_mnpc_goodby_mail); }

void mNpc_SetGoodbyAnimalMail_common(mNpc_goodby_mail* record, const Animal_info* leaver) {
    // Returns before the record is touched, so a free leaver does not wipe letters still waiting.
    if (leaver == nullptr || mNpc_CheckFreeAnimalPersonalID(&leaver->id)) return;
    mNpc_ClearGoodbyMail(record);
    mNpc_CopyAnimalPersonalID(&record->villager, &leaver->id);
    for (s32 i = 0; i < PLAYER_NUM; i++) {
        // Bit i stands for save slot i: players in slots 0 and 2 give binary 0101. Slots without a
        // player get no bit and are not visited when sending.
        if (!mPr_NullCheckPersonalID(&Save_Get(private_info)[i].personal_id)) record->player_bits |= 1 << i;
    }
}

void mNpc_SetGoodbyAnimalMail(const Animal_info* leaver) { mNpc_SetGoodbyAnimalMail_common(&l_mnpc_goodby_mail, leaver); }

s32 mNpc_SetGoodbyMailData(Mail* work, Private_info* player, const Animal_personal_id* leaver) {
    // A cleared identity has looks 6, which would run past the last group of letters.
    if (leaver->looks > 5) return 0;
    u8 name[ANIMAL_NAME_LEN];
    mHandbill_Set_free_str(0, player->personal_id.player_name, PLAYER_NAME_LEN);
    mNpc_GetNpcWorldNameAnm(name, leaver);
    mHandbill_Set_free_str(1, name, ANIMAL_NAME_LEN);
    mHandbill_Set_free_str(3, Save_Get(land_name), LAND_NAME_LEN);
    // The letter is written in the leaver's name; its record may be gone.
    static Animal_info writer;
    mNpc_ClearAnimalInfo(&writer);
    mNpc_CopyAnimalPersonalID(&writer.id, leaver);
    const s32 r = mQst_GetRandom(3);
    // Each looks value has a group of three letters starting at 526: looks 2 with r = 1 selects
    // 526 + 6 + 1 = 533.
    mNpc_LoadMailDataCommon2(work, &player->personal_id, &writer, 0, mNpc_GetPaperType(), 526 + 3 * leaver->looks + r);
    return 1;
}

// Answers 1 only when the letter has reached the mailbox or the post office; the caller keeps the
// player's bit on any 0.
s32 mNpc_SendGoodbyAnimalMailOne(Mail* work, Private_info* player, s32 player_no, const mNpc_goodby_mail* record) {
    const s32 house = mHS_get_arrange_idx(player_no);
    if (house < 0 || house > 3) return 0;
    Home_info* home = &Save_Get(homes)[house];
    // The house must belong to this very player, otherwise the letter would land in someone else's
    // mailbox.
    if (mPr_NullCheckPersonalID(&player->personal_id) ||
        mPr_CheckCmpPersonalID(&home->personal_id, &player->personal_id) != 1)
        return 0;
    const s32 free = mMl_chk_mail_free_space(home->mailbox, MAIL_BOX_NUM);
    if (free >= 0) {
        if (!mNpc_SetGoodbyMailData(work, player, &record->villager)) return 0;
        mMl_copy_mail(&home->mailbox[free], work);
        return 1;
    }
    // With the mailbox full the letter goes to the post office, but only while it keeps four
    // letters or fewer. The check comes before the letter is written, so no text is drawn for one
    // that cannot be sent.
    if (mPO_get_keep_mail_sum() > 4) return 0;
    if (!mNpc_SetGoodbyMailData(work, player, &record->villager)) return 0;
    return mPO_receipt_proc(work, 0) == 1 ? 1 : 0;
}

// Can be called repeatedly: each pass tries only the players whose bit is still set. With bits
// 0101 and only slot 0 delivered, 0100 remains for the next call.
void mNpc_SendGoodbyAnimalMail(mNpc_goodby_mail* record) {
    if (mNpc_CheckFreeAnimalPersonalID(&record->villager)) return;
    for (s32 i = 0; i < PLAYER_NUM; i++) {
        if (!((record->player_bits >> i) & 1)) continue;
        mMl_clear_mail(&l_npc_mail);
        if (mNpc_SendGoodbyAnimalMailOne(&l_npc_mail, &Save_Get(private_info)[i], i, record) == 1)
            record->player_bits &= static_cast<u8>(~(1 << i));
    }
    // Once nobody is owed a letter the identity is emptied too, and later calls return at the
    // first test.
    if (record->player_bits == 0) mNpc_ClearGoodbyMail(record);
}

void mNpc_PrintRemoveInfo(gfxprint* printer) {
    if (printer == nullptr) return;
    const u8 no = Save_Get(remove_animal_no);
    const Animal_info* in = mNpc_GetInAnimalP();
    gfxprint_color(printer, 200, 150, 50, 255);
    gfxprint_locate8x8(printer, 3, 10);
    if (mNpc_IsVillagerId(in->id.npc_id)) gfxprint_printf(printer, "%4x      %4x", no, in->id.npc_id);
    else gfxprint_printf(printer, "%4x      ----", no);
    // The line above starts at column 3 and leaves columns 7-12 blank between its two numbers;
    // this four-character field fills 8-11 of that gap.
    gfxprint_locate8x8(printer, 8, 10);
    // Keeps the value 255, no leaver chosen, from being used as a record index; dashes are printed
    // for it.
    if (no < ANIMAL_NUM_MAX) {
        const Animal_info* a = &Save_Get(animals)[no];
        if (mNpc_IsAddedId(a->id.npc_id)) {
            gfxprint_color(printer, 240, 250, 240, 255);
            // Added villagers show their name_id in decimal, the others their npc_id in
            // hexadecimal.
            gfxprint_printf(printer, "%4d", a->id.name_id);
        } else {
            gfxprint_printf(printer, "%4x", a->id.npc_id);
        }
    } else {
        gfxprint_printf(printer, "----");
    }
}
