// The medicine quest's start and end outside the talk: at a start of play a
// villager may fall sick (one in twenty, when nothing stands in the way), and
// after its recovery the player who brought the most doses is named for the
// reward. The letter contest's judging of the player's letter and the reply.
#include "m_npc_mail.h"
#include "m_quest_contest.h"

#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "m_mail.h"
#include "m_npc_name.h"
#include "m_quest_items.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "field/m_field_services.h"
#include "player_records/m_home.h"
#include "player_records/m_shop.h"
#include "m_npc_record.h"
#include "m_npc_sick.h"
#include "m_quest.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// Starts and settles two contest quests kept in the villagers' own `contest` records. For the
// sickness, a check and a random choice lead to a fresh record at progress 2; once the villager is
// well, the most frequent giver is written in and progress drops to 1. For the letter contest,
// receiving a letter stores sender, rank and reward in the record, and a later daily pass builds
// the reply from them and puts it in the sender's mailbox. In both, an empty `player` means that
// nobody has been named yet.
constexpr s32 kSickKind = 8;
constexpr s32 kNoCalendarEvent = 119;
constexpr s32 kSickDays = 10;

s32 draw(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }

}  // namespace

// Returns 1 when a sickness may begin, changing no record itself. Apart from the draw, it needs an
// empty sick record, no sick quest already running, a villager with a free contest and a day
// without a calendar event.
s32 mQst_CheckOccurSick(const Sick_animal* rec, const Animal_info* animals, s32 count) {
    if (rec == nullptr || animals == nullptr) return 0;
    // A player still on the first job meets no sick villager; a visitor always may.
    if (mLd_PlayerManKindCheck() == 0 && mEv_CheckFirstJob() == 1) return 0;
    // The draw gives 0 to 99 and the five values 0 to 4 pass, which is 5 in 100.
    if (draw(100) > 4) return 0;
    if (mNpc_GetSickAnimalIdx_com(rec) != -1 || !mNpc_CheckFreeAnimalPersonalID(&rec->id)) return 0;
    if (mQst_GetOccuredContestIdx(kSickKind) != -1 || mQst_GetFreeContestIdx(animals, count) == -1) return 0;
    return mEv_check_calendar_event(&common_data.time.now_time, 0) == kNoCalendarEvent ? 1 : 0;
}

// Gathers the villagers that qualify and draws one evenly; -1 means there is no current player or
// no candidate.
s32 mQst_DecideSickAnimalIdx(void) {
    const Private_info* p = common_data.now_private;
    if (p == nullptr) return -1;
    const Animal_info* animals = Save_Get(animals);
    const u8 leaving = Save_Get(remove_animal_no);
    s32 candidates[ANIMAL_NUM_MAX];
    s32 n = 0;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        const Animal_info& a = animals[i];
        // `leaving` counts only when it is a valid index; a value of ANIMAL_NUM_MAX or more
        // excludes nobody.
        if (mNpc_CheckFreeAnimalPersonalID(&a.id) || (leaving < ANIMAL_NUM_MAX && i == leaving)) continue;
        if (a.id.npc_id == p->present_state || !mQst_CheckFreeQuest(&a.contest.info)) continue;
        candidates[n++] = i;
    }
    if (n == 0) return -1;
    s32 r = draw(n);
    // Keeps the index inside the filled part of `candidates` should the scaled draw come out as n.
    if (r >= n) r = n - 1;
    return candidates[r];
}

void mQst_OccurSick(void) {
    if (!mQst_CheckOccurSick(&Save_Get(sick_animal), Save_Get(animals), ANIMAL_NUM_MAX)) return;
    const s32 b = mQst_DecideSickAnimalIdx();
    // The earlier check may pass on a villager that the choice then rules out, such as the one
    // leaving, so -1 has to be caught before indexing.
    if (b < 0) return;
    Animal_info& a = Save_Get(animals)[b];
    const lbRTC_time& now = common_data.time.now_time;
    mNpc_InitSickAnimal(&Save_Get(sick_animal), &a.id, &now);
    Quest_contest* c = &a.contest;
    // Cleared first because the setters below keep whatever bits they do not own.
    mQst_ClearContest(c);
    mQst_set_type(&c->info, mQst_TYPE_CONTEST);
    mQst_set_kind(&c->info, kSickKind);
    mQst_set_progress(&c->info, 2);
    mQst_set_use_limit(&c->info, 1);
    // The limit is ten days from now, so a sickness beginning on the 3rd runs to the 13th.
    c->info.limit = now;
    lbRTC_Add_DD(&c->info.limit, kSickDays);
    c->item = mQst_MEDICINE;
}

// Names the player with the most entries in `givers`. It acts once per sickness: after a player is
// written in, the empty-player test turns later calls away.
void mQst_SetRewardSick(void) {
    const s32 idx = mQst_GetOccuredContestIdx(kSickKind);
    if (idx < 0 || idx >= ANIMAL_NUM_MAX) return;
    const Sick_animal& rec = Save_Get(sick_animal);
    Quest_contest* c = &Save_Get(animals)[idx].contest;
    if (rec.level != mNpc_SICK_WELL || !mPr_NullCheckPersonalID(&c->player)) return;
    // Marks entries already added to an earlier giver's total, so that a repeated giver is not
    // counted again from a later start.
    bool counted[mNpc_SICK_GIVERS] = {};
    s32 best = -1, best_count = 0;
    for (s32 i = 0; i < mNpc_SICK_GIVERS; i++) {
        if (counted[i] || mPr_NullCheckPersonalID(&rec.givers[i])) continue;
        s32 count = 0;
        for (s32 k = i; k < mNpc_SICK_GIVERS; k++) {
            if (!counted[k] && mPr_CheckCmpPersonalID(&rec.givers[k], &rec.givers[i])) {
                counted[k] = true;
                count++;
            }
        }
        // The strict comparison lets the earlier giver win a tie: for A, B, B, A both have two and
        // A is named.
        if (count > best_count) {
            best = i;
            best_count = count;
        }
    }
    if (best < 0) return;
    mPr_CopyPersonalID(&c->player, &rec.givers[best]);
    mQst_set_progress(&c->info, 1);
}

// ---- the letter contest ----

namespace {

constexpr s32 kLetterKind = 4;
constexpr s32 kReplyFirst = 117;
constexpr s32 kReplyPaper = 22;
constexpr s32 kRankMax = 11;

u16 goods(s32 kind, s32 selector) {
    u16 item = 0;
    mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, kind, selector, 0);
    return item;
}

// The draw gives 0 to 3; odd values choose the wall and even ones the carpet, an even chance.
u16 wall_or_carpet(s32 selector) {
    return goods((mQst_GetRandom(4) & 1) != 0 ? mSP_KIND_WALL : mSP_KIND_CARPET, selector);
}

bool is_letter_contest(const Quest_contest* c) {
    return mQst_type(&c->info) == mQst_TYPE_CONTEST && mQst_kind(&c->info) == kLetterKind;
}

}  // namespace

// Joins the two bytes, low one first, as mQst_SetReceiveLetter splits them: 0x34 and 0x12 give
// 0x1234.
u16 mQst_GetLetterReward(const Quest_contest* c) {
    return static_cast<u16>(c->sub_data[0] | (c->sub_data[1] << 8));
}

// Ranks 0 to 2 fall to the default and give no item, which the reply takes as having no present.
u16 mQst_GetPresent(s32 rank) {
    switch (rank) {
        case 3: return goods(mSP_KIND_CLOTH, 8);
        case 4: return goods(mSP_KIND_FTR, 8);
        case 5: return wall_or_carpet(8);
        case 6: return Save_Get(town_fruit);
        case 7: return goods(mSP_KIND_CLOTH, 8);
        case 8: return goods(mSP_KIND_CLOTH, 2);
        case 9: return mFI_GetOtherFruit();
        case 10: return goods(mSP_KIND_FTR, 2);
        case 11: return wall_or_carpet(2);
        default: return 0;
    }
}

// Length gives 0 to 2, a nonzero judgement adds 3 and a present adds 6, so each combination has
// its own rank from 0 to 11. A count of 30 with both extras gives 1 + 3 + 6 = 10. The limits are
// exclusive: 16 still adds 0 and 48 still adds 1.
s32 mQst_GetMailRank(const u8* body, s32 present) {
    if (body == nullptr) return 0;
    u32 count = 0;
    const s32 judgement = mNpc_CheckNormalMail_length(&count, body);
    return (count > 48 ? 2 : count > 16 ? 1 : 0) + (judgement != 0 ? 3 : 0) + (present != 0 ? 6 : 0);
}

void mQst_SetReceiveLetter(Quest_contest* c, const Personal_id* sender, const u8* body, s32 present) {
    if (c == nullptr || sender == nullptr || !is_letter_contest(c)) return;
    // The first letter settles the contest; with a player recorded or progress no longer 2, later
    // letters change nothing.
    if (!mPr_NullCheckPersonalID(&c->player) || mQst_progress(&c->info) != 2) return;
    mPr_CopyPersonalID(&c->player, sender);
    mQst_set_progress(&c->info, 1);
    const s32 rank = mQst_GetMailRank(body, present);
    const u16 reward = mQst_GetPresent(rank);
    c->sub_data[mQst_LETTER_RANK] = static_cast<u8>(rank);
    c->sub_data[0] = static_cast<u8>(reward & 0xFF);
    c->sub_data[1] = static_cast<u8>(reward >> 8);
    c->sub_data[mQst_LETTER_REPLY] = 0;
}

// Builds the reply in `letter`, replacing its former contents. The villager's name goes to free
// string 6 and the item's name to free string 0 before the text is loaded.
void mQst_GetRemailData(Mail* letter, const Personal_id* player, const Animal_personal_id* villager, s32 rank,
                        u16 item) {
    if (letter == nullptr || player == nullptr || villager == nullptr) return;
    mMl_clear_mail(letter);
    u8 name[ANIMAL_NAME_LEN];
    mNpc_GetNpcWorldNameAnm(name, villager);
    mMsg_Set_free_str(mMsg_Get_base_window_p(), 6, name, mMsg_Get_Length_String(name, ANIMAL_NAME_LEN));
    if (item != 0) mQst_SetItemNameFreeStr(item, 0);
    if (rank < 0 || rank > kRankMax) rank = 0;
    const s32 looks = villager->looks < 6 ? villager->looks : 0;
    // Replies lie in groups of six, one per looks value, for each rank. Rank 10 with looks 3 loads
    // 117 + 60 + 3 = 180; the clamps above keep the number within 117 to 188.
    mMl_load_mail_data2(letter, kReplyFirst + 6 * rank + looks);
    letter->type = 0;
    letter->letter_kind = 0;
    mMl_set_to_plname(&letter->to, player);
    letter->to.kind = mMl_NAME_PLAYER;
    mMl_set_mail_name_npcinfo(&letter->from, villager);
    letter->paper = kReplyPaper;
    letter->present = item;
}

// Returns 1 once the reply is in the mailbox. It returns 0 when the sender has no player slot or
// house here, the house belongs to another, or the mailbox has no free space.
s32 mQst_SendRemail(Quest_contest* c, const Animal_info* villager) {
    if (c == nullptr || villager == nullptr || mPr_NullCheckPersonalID(&c->player)) return 0;
    const s32 player_no = mPr_GetPrivateIdx(&c->player);
    if (player_no < 0 || player_no >= PLAYER_NUM) return 0;
    const s32 house = mHS_get_arrange_idx(player_no);
    if (house < 0) return 0;
    Home_info* home = &Save_Get(homes)[house];
    if (!mPr_CheckCmpPersonalID(&home->personal_id, &c->player)) return 0;
    const s32 slot = mMl_chk_mail_free_space(home->mailbox, MAIL_BOX_NUM);
    if (slot < 0) return 0;
    // Being static it keeps the previous reply between calls, which mQst_GetRemailData clears
    // before filling it.
    static Mail letter;
    mQst_GetRemailData(&letter, &c->player, &villager->id, c->sub_data[mQst_LETTER_RANK], mQst_GetLetterReward(c));
    mMl_copy_mail(&home->mailbox[slot], &letter);
    return 1;
}

void mQst_SendRemailAll(void) {
    const lbRTC_time& now = common_data.time.now_time;
    for (Animal_info& a : Save_Get(animals)) {
        if (mNpc_CheckFreeAnimalPersonalID(&a.id)) continue;
        Quest_contest* c = &a.contest;
        if (!is_letter_contest(c) || mQst_progress(&c->info) != 1 || mPr_NullCheckPersonalID(&c->player)) continue;
        if (c->sub_kind != 2 || c->sub_data[mQst_LETTER_REPLY] == 1) continue;
        // Works on a copy, as the subtraction changes its argument and the real limit is still
        // needed.
        lbRTC_time sent = c->info.limit;
        lbRTC_Sub_DD(&sent, 2);
        if (lbRTC_IsEqualDate(sent.year, sent.month, sent.day, now.year, now.month, now.day) == 0) continue;
        if (mQst_SendRemail(c, &a)) {
            // A limit on the 12th has its reply sent on the 10th and then moves to the 14th. State
            // 1 prevents a second reply, while a failed try, state 2, can be repeated as long as
            // the date still matches.
            lbRTC_Add_DD(&c->info.limit, 2);
            c->sub_data[mQst_LETTER_REPLY] = 1;
        } else {
            c->sub_data[mQst_LETTER_REPLY] = 2;
        }
    }
}
