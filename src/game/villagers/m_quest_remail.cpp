// The letter contest's reply: the villager who judged a resident's letter
// answers it in the player's mailbox at a start of play on a later day.
#include "frame/m_common_data.h"
#include "field/m_field_conv.h"
#include "message/m_handbill.h"
#include "player_records/m_home.h"
#include "m_npc_record.h"
#include "m_npc_name.h"

#include <cstring>

// Goes through the town's villagers, picks the letter contests whose reply is still owed, and
// writes the reply straight into a free slot of the player's mailbox. mQst_SendRemailAll chooses
// the contests and keeps the reply state, mQst_SendRemail finds the house and the slot, and
// mQst_GetRemailData fills the letter. The contest record carries the outcome from run to run: a
// sent reply is marked so that it is not sent twice, while a refused one stays eligible.
void mQst_GetRemailData(Mail* mail, const Personal_id* player, const Animal_personal_id* villager, s32 rank,
                        u16 reward);
s32 mQst_SendRemail(Quest_contest* contest, const Animal_info* villager);
void mQst_SendRemailAll(void);

namespace {

// The contest's letter bytes: the reward item, the letter's rank and the
// reply's state (1 sent, 2 refused and waiting).
constexpr s32 kReward = 0, kRank = 2, kReplyState = 3;
constexpr s32 kLetterContest = 4;
constexpr s32 kReplyLetterBase = 117;
constexpr u8 kReplyPaper = 22;

// The low byte comes first: bytes 0x34 and 0x12 give item 0x1234.
u16 reward_of(const Quest_contest* c) { return static_cast<u16>(c->sub_data[kReward] | c->sub_data[kReward + 1] << 8); }

}  // namespace

void mQst_GetRemailData(Mail* mail, const Personal_id* player, const Animal_personal_id* villager, s32 rank,
                        u16 reward) {
    mMl_clear_mail(mail);
    u8 name[ANIMAL_NAME_LEN];
    mNpc_GetNpcWorldNameAnm(name, villager);
    mHandbill_Set_free_str(6, name, ANIMAL_NAME_LEN);
    if (reward != 0) {
        u8 item[10];
        mIN_copy_name_str(item, reward);
        mHandbill_Set_free_str(0, item, sizeof(item));
    }
    const s32 looks = villager->looks < 6 ? villager->looks : 0;
    // Six letters per rank, one per looks value: rank 2 with looks 3 loads 117 + 12 + 3 = 132. A
    // rank outside 0-11 counts as 0, which keeps the number within 117-188.
    mMl_load_mail_data2(mail, kReplyLetterBase + 6 * (rank >= 0 && rank <= 11 ? rank : 0) + looks);
    mail->type = 0;
    mail->letter_kind = 0;
    mMl_set_to_plname(&mail->to, player);
    mMl_set_mail_name_npcinfo(&mail->from, villager);
    mail->paper = kReplyPaper;
    mail->present = reward;
}

s32 mQst_SendRemail(Quest_contest* contest, const Animal_info* villager) {
    if (contest == nullptr || villager == nullptr || mPr_NullCheckPersonalID(&contest->player)) return 0;
    const s32 player_no = mPr_GetPrivateIdx(&contest->player);
    if (player_no < 0) return 0;
    const s32 house = mHS_get_arrange_idx(player_no);
    if (house < 0 || house > 3) return 0;
    Home_info* home = &Save_Get(homes)[house];
    // The house must carry this same resident's id, or the letter would land in another player's
    // mailbox.
    if (!mPr_CheckCmpPersonalID(&home->personal_id, &contest->player)) return 0;
    const s32 slot = mMl_chk_mail_free_space(home->mailbox, MAIL_BOX_NUM);
    if (slot < 0) return 0;
    mQst_GetRemailData(&home->mailbox[slot], &contest->player, &villager->id, contest->sub_data[kRank],
                       reward_of(contest));
    return 1;
}

void mQst_SendRemailAll(void) {
    const lbRTC_time& now = common_data.time.now_time;
    for (Animal_info& a : Save_Get(animals)) {
        if (mNpc_CheckFreeAnimalPersonalID(&a.id)) continue;
        Quest_contest* c = &a.contest;
        if (mQst_type(&c->info) != mQst_TYPE_CONTEST || mQst_kind(&c->info) != kLetterContest) continue;
        if (mQst_progress(&c->info) != 1 || mPr_NullCheckPersonalID(&c->player) || c->sub_kind != 2) continue;
        if (c->sub_data[kReplyState] == 1) continue;
        // The limit lies two days after the letter's day, so a limit on the 10th means the 8th,
        // and a run on the 8th is skipped. The subtraction works on a copy and leaves the record's
        // limit alone.
        lbRTC_time written = c->info.limit;
        lbRTC_Sub_DD(&written, 2);
        if (written.day == now.day && written.month == now.month && written.year == now.year) continue;
        if (mQst_SendRemail(c, &a)) {
            lbRTC_Add_DD(&c->info.limit, 2);
            c->sub_data[kReplyState] = 1;
        } else {
            // A full mailbox: tried again at the next start of play.
            c->sub_data[kReplyState] = 2;
        }
    }
}
