// The game start on the memory card: the start data for the chosen start
// condition, and for a town that goes on, the town written back at once,
// with the traveller's passport file erased or rewritten beside it.
#include "m_card_game_start.h"

#include "frame/game.h"
#include "frame/graph.h"
#include "services/lb_rtc.h"
#include "libcq/qrand.h"
#include "m_card.h"
#include "m_card_file.h"
#include "m_card_pc_hooks.h"
#include "m_card_work.h"
#include "frame/m_common_data.h"
#include "m_flashrom.h"
#include "m_land.h"
#include "player_records/m_private.h"
#include "m_start_data_init.h"
#include "frame/play_neighbours.h"
#include "sound/s_audio.h"
#include "start_neighbours.h"
#include "sdk/os.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Carries a game start through a table of steps, one per call, with c->step as the index and
// l_mcd_game_start keeping the arguments and choices between calls. Conditions 0 and 2 only make
// the start data. Conditions 1, 3 and 4 also find the town's card, repair the town if needed and
// write its main part. Under condition 3 the passport in the other slot is then erased or
// rewritten. The backup part is written last, so a failed passport step can still put the old
// backup over the main part.
alignas(32) u8 l_mcd_foreigner_file[mCD_FOREIGNER_FILE_SIZE];
s32 l_mcd_keep_startCond = 0;
mCD_game_start_t l_mcd_game_start;

// Points into the record itself, not at a copy: a change made through it reaches the card once the
// checksum is renewed and the record written.
Private_info* mCD_GetSaveFilePrivateP(void) {
    return reinterpret_cast<Private_info*>(l_mcd_foreigner_file + mCD_FOREIGNER_PRIVATE);
}

namespace {

constexpr s32 kNoSound = 2;
// Equals the number of entries in kSteps, so it is the first step number with no function behind
// it.
constexpr s32 kDone = 10;
// Indexed by the start condition, which mCD_InitGameStart_set_args keeps within 0-5.
constexpr s32 kModes[6] = {mSDI_MODE_NEW, mSDI_MODE_FROM, mSDI_MODE_NEW_PLAYER,
                           mSDI_MODE_PAK, mSDI_MODE_PAK,  mSDI_MODE_PAK};
enum { ACTION_NONE = 0, ACTION_ERASE = 1, ACTION_REWRITE = 2 };
mCD_game_start_t& l_gs = l_mcd_game_start;

bool slot_ok(s32 slot) { return slot == 0 || slot == 1; }
// The town and the passport sit in opposite slots, so the town's slot alone gives the passport's.
s32 other(s32 slot) { return slot == 0 ? 1 : 0; }

// A card result of a passport step as a save error code.
s32 passport_code(s32 result) {
    // No input gives 0, so a failed passport step cannot be reported as a success: -13 becomes 4,
    // -3 becomes 22, and a result not listed here becomes 2.
    if (result == -13 || result == -6) return mCD_RESULT_BROKEN;
    if (result == -3 || result == -2) return mCD_RESULT_NO_CARD;
    return mCD_RESULT_IO;
}

// Has to run before the image is made in step 5, or the new times would miss the save. The land
// time keeps its old value while mCD_castingoff_mura_chk gives 1.
void stamp_save_times(void) {
    Save_Get(save_hard_time) = lbRTC_HardTime();
    if (mCD_castingoff_mura_chk() != 1) Save_Get(land_hard_time) = lbRTC_HardTime();
}

// Takes the loaded passport's player (sanitised) as the current player; its
// villager comes along only when the records know it.
bool take_traveller(void) {
    if (!mPr_LoadPak_and_SetPrivateInfo2(nullptr, l_gs.player_no)) {
        OSReport("game start: the passport's player is not usable here\n");
        return false;
    }
    return true;
}

void copy_villager_out(Animal_info* animal) {
    // A missing villager record is no failure; the start goes on with the player only.
    if (animal == nullptr) {
        OSReport("game start: the passport's villager has no record to go to; the player comes alone\n");
        return;
    }
    std::memcpy(animal, l_mcd_foreigner_file + mCD_FOREIGNER_ANIMAL, mCD_FOREIGNER_ANIMAL_SIZE);
    // The two pieces land back to back, 1,664 + 1,865 = 3,529 bytes, so the target must have room
    // for both.
    std::memcpy(reinterpret_cast<u8*>(animal) + mCD_FOREIGNER_ANIMAL_SIZE,
                l_mcd_foreigner_file + mCD_FOREIGNER_ANIMAL_DATA, mCD_FOREIGNER_ANIMAL_DATA_SIZE);
}

}  // namespace

s32 mCD_InitGameStart_take_traveller(s32 player_no) {
    std::memcpy(mPr_GetForeignerP(), mCD_GetSaveFilePrivateP(), sizeof(Private_info));
    copy_villager_out(mNpc_GetInAnimalP());
    // Set before take_traveller, which reads the player number from the control record and not
    // from an argument.
    l_gs.player_no = player_no;
    return take_traveller() ? 1 : 0;
}

namespace {

s32 gs_get_area(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // True only on the first call of the first try, so later tries do not repeat it.
    // mCD_InitGameStart_bg sets the flag back to 1 when it hands out the final answer.
    if (m->area_tries == 0 && c->step == 0) SoftResetEnable = 0;
    return mCD_bg_get_area_common(m, c, mCD_FILE_LAND, l_gs.sound);
}

}  // namespace

s32 mCD_InitGameStart_bg_get_slot(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!m->cards[0].workArea || !m->cards[1].workArea || !m->buf) return -1;
    // These conditions write no town, so they go straight to making the data and need no card.
    if (l_gs.cond == 0 || l_gs.cond == 2) {
        c->step = 4;
        return 1;
    }
    if (mCD_get_this_land_slot_no_game_start(m) == 1 && slot_ok(m->slot)) {
        l_gs.town_slot = m->slot;
        c->step++;
        return 1;
    }
    // The code is left on the card's entry because on_failure takes the answer from there; with no
    // valid slot the answer is the general IO code.
    if (slot_ok(m->slot)) m->cards[m->slot].code = mCD_RESULT_NOT_FOUND;
    return -1;
}

s32 mCD_InitGameStart_bg_check_repair_land(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // Both tests must pass. A broken town whose repair data cannot be loaded skips the repair and
    // goes on to step 4.
    const bool repair = mCD_check_broken_land(m) == 1 && mCD_repair_load_land(m) == 1;
    c->step = repair ? 3 : 4;
    return 1;
}

s32 mCD_InitGameStart_bg_repair_land(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // Only 0 keeps this step; a repair that has ended moves on, whatever its result.
    if (mCD_repair_land(m) == 0) return 0;
    c->step = 4;
    return 1;
}

namespace {

s32 gs_make_data(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 cond = l_gs.cond;
    // Condition 3 reads the passport from a card, while condition 4 expects its record in memory
    // already.
    if (cond == 3) {
        if (!mCD_LoadPrivate_idx(m, mPr_GetForeignerP(), mNpc_GetInAnimalP(), l_gs.card_idx)) return -1;
        if (!take_traveller()) return -1;
        const mCD_card_private_t& row = l_mcd_card_private_table[l_gs.card_idx];
        // The erase and rewrite steps find the passport file by the name kept here.
        mCD_SetCardPrivateTable(&l_mcd_card_private, &row.pid, row.name);
    } else if (cond == 4) {
        if (!mCD_InitGameStart_take_traveller(l_gs.player_no)) return -1;
    }
    mSDI_StartDataInit(gamePT, l_gs.player_no, kModes[cond]);
    l_mcd_keep_startCond = cond;

    // Nothing goes to a card, so the start ends here, with slot 0 and a clean code for the caller.
    if (cond == 0 || cond == 2) {
        c->step = kDone;
        m->slot = 0;
        m->cards[0].code = 0;
        return 1;
    }
    if (cond == 1) {
        if (l_gs.player_no < 0 || l_gs.player_no >= PLAYER_NUM) return -1;
        Private_info* priv = &Save_Get(private_info)[l_gs.player_no];
        if (!mPr_CheckPrivate(&priv->personal_id)) return -1;
        // The reset marks are set before step 5 builds the image, so the saved town carries them.
        // If the start fails, mCD_InitGameStart_clear_reset takes them back in memory.
        mCD_SetResetInfo(priv);
        mCD_SetResetCode(priv);
        // The saved image gets 0 here; the last step sets the current player's in_town to 1 in
        // memory, after the image was taken.
        if (common_data.player_decoy_flag) priv->in_town = 0;
        l_gs.action = ACTION_NONE;
        stamp_save_times();
        c->step++;
        return 1;
    }
    if (cond == 5) return -1;
    // A player who passes this test keeps the passport, so the record takes the same reset marks
    // and a fresh copy of the player. Otherwise the passport is no longer needed and is erased.
    // Under condition 4 neither happens, as there is no card file to act on.
    if (mLd_PlayerManKindCheckNo(static_cast<u8>(l_gs.player_no))) {
        mCD_SetResetInfo(mCD_GetSaveFilePrivateP());
        mCD_SetResetCode(mCD_GetSaveFilePrivateP());
        mCD_SetResetInfo(common_data.now_private);
        mCD_SetResetCode(common_data.now_private);
        // The passport carries the same player as the one now playing.
        if (common_data.now_private) std::memcpy(mCD_GetSaveFilePrivateP(), common_data.now_private, sizeof(Private_info));
        l_gs.action = cond == 3 ? ACTION_REWRITE : ACTION_NONE;
    } else {
        mCD_SetResetInfo(common_data.now_private);
        mCD_SetResetCode(common_data.now_private);
        mRmTp_SetDefaultLightSwitchData(3);
        l_gs.action = cond == 3 ? ACTION_ERASE : ACTION_NONE;
    }
    stamp_save_times();
    c->step++;
    return 1;
}

}  // namespace

s32 mCD_InitGameStart_bg_set_data(mCD_memMgr* m, mCD_proc_ctrl* c) {
    m->part_row = mCD_FILE_LAND;
    m->length = mCD_get_size(mCD_FILE_LAND);
    std::memset(m->buf, 0, m->length);
    mCD_MakeLandImage(m->buf);
    // The buffer is reused for the passport or for the old backup, so the image is kept aside for
    // the backup write.
    std::memcpy(l_keepSave, m->buf, COMMON_DATA_SAVE_IMAGE_SIZE);
    c->step++;
    return 1;
}

// The main part goes first while the backup still holds the old town, so one whole copy exists at
// each moment. Busy and failed results pass straight to the caller.
s32 mCD_InitGameStart_bg_write_main(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = mCD_write_whole_land_part(m, mCD_FILE_LAND);
    if (r != 1) return r;
    if (l_gs.action == ACTION_ERASE) {
        m->part_row = mCD_FILE_PASSPORT;
        m->slot = other(l_gs.town_slot);
        c->step = 7;
    } else if (l_gs.action == ACTION_REWRITE) {
        std::memset(m->buf, 0, mCD_get_size(mCD_FILE_PASSPORT));
        // Comes after the last change to the record and before the copy; the other order would put
        // an outdated sum on the card.
        mCD_SetForeignerChecksum();
        std::memcpy(m->buf + mCD_PASSPORT_RECORD, l_mcd_foreigner_file, mCD_PASSPORT_RECORD_SIZE);
        const Private_info* p = mCD_GetSaveFilePrivateP();
        mCD_set_passport_icon(m->buf, p->sex, p->face);
        m->part_row = mCD_FILE_PASSPORT;
        m->slot = other(l_gs.town_slot);
        c->step = 8;
    } else {
        m->part_row = mCD_FILE_LAND_BACKUP;
        c->step = 9;
    }
    return 1;
}

namespace {

// The passport step failed: the old backup goes back over the new main part
// when it is a good copy of this town.
s32 roll_back(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // Saved before m->slot turns to the town's card, because the final report must name the
    // passport's slot and error.
    l_gs.passport_slot = m->slot;
    l_gs.passport_err = passport_code(m->cards[m->slot].result);
    m->cards[m->slot].code = l_gs.passport_err;
    m->part_row = mCD_FILE_LAND_BACKUP;
    std::memset(m->buf, 0, m->length);
    m->slot = l_gs.town_slot;
    m->cards[m->slot].code = l_gs.passport_err;
    s32 result = 0;
    // A foreground read, so the old backup is in the buffer at once. It must have a zero checksum
    // and belong to this town before it may replace the main part.
    if (mCD_load_file(m->buf, mCD_FILE_LAND_BACKUP, m->slot, &result) == 1 &&
        mFRm_ReturnCheckSum(m->buf, COMMON_DATA_SAVE_IMAGE_SIZE) == 0) {
        u16 id;
        std::memcpy(&id, m->buf + 28, 2);
        if (mLd_CheckId(id) && mLd_CheckThisLand(m->buf + 20, id)) {
            // The main row in step 9 is the sign of a roll-back; a normal start arrives there with
            // the backup row.
            m->part_row = mCD_FILE_LAND;
            c->step = 9;
            return 1;
        }
    }
    // With no good backup the new main part stays, and the failure is reported at once.
    m->slot = l_gs.passport_slot;
    return -1;
}

// From here on the start counts as done: the passport has changed on its card, so passport_done
// makes on_failure answer 0 even if the backup write fails. The buffer may hold passport data, so
// the town image is put back first.
void passport_handled(mCD_memMgr* m, mCD_proc_ctrl* c) {
    m->part_row = mCD_FILE_LAND_BACKUP;
    std::memcpy(m->buf, l_keepSave, COMMON_DATA_SAVE_IMAGE_SIZE);
    m->slot = l_gs.town_slot;
    m->passport_done = 1;
    c->step = 9;
}

s32 gs_erase_passport(mCD_memMgr* m, mCD_proc_ctrl* c) {
    mCD_memMgr_card& card = m->cards[m->slot];
    // An answer of 0 means still busy, and the step number is unchanged, so the next call comes
    // back here.
    const s32 r = mCD_erase_file_bg(l_mcd_card_private.name, m->slot, &card.result);
    if (r == 0) return 0;
    if (r == 1) {
        passport_handled(m, c);
        return 1;
    }
    return roll_back(m, c);
}

s32 gs_write_passport(mCD_memMgr* m, mCD_proc_ctrl* c) {
    mCD_memMgr_card& card = m->cards[m->slot];
    const s32 size = static_cast<s32>(mCD_get_size(mCD_FILE_PASSPORT));
    // Length and file size are equal and the offset is 0, so the whole 0x8000-byte file is
    // written, pictures and record together.
    const s32 r = mCD_write_comp_bg(m->buf, l_mcd_card_private.name, size, size, 0, m->slot, &card.result);
    if (r == 0) return 0;
    if (r == 1) {
        passport_handled(m, c);
        return 1;
    }
    return roll_back(m, c);
}

}  // namespace

s32 mCD_InitGameStart_bg_write_bk(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 row = m->part_row;
    const s32 r = mCD_write_whole_land_part(m, row);
    if (r == 0) return 0;
    // Whether the old town was written back or not, the answer is the passport's error, since that
    // is what stopped the start.
    if (row == mCD_FILE_LAND) {
        // The roll-back ended: report the passport's failure.
        m->slot = l_gs.passport_slot;
        m->cards[m->slot].code = l_gs.passport_err;
        return -1;
    }
    if (r != 1) {
        // The main part is good; the old backup stays whole.
        OSReport("game start: the town's backup part was not written (card result %d)\n", m->cards[m->slot].result);
        return -1;
    }
    Private_info* priv = common_data.now_private;
    // The image was built in step 5, so these changes stay in memory and do not reach the parts
    // just written.
    if (common_data.player_decoy_flag && priv != nullptr && mPr_CheckPrivate(&priv->personal_id)) {
        priv->in_town = 1;
        priv->equip = 0;
    }
    c->step = kDone;
    return 1;
}

namespace {

// The order is fixed: steps set c->step to plain numbers such as 4, 7, 8 and 9, so an entry added
// or moved here means changing them too.
const mCD_proc_step kSteps[] = {gs_get_area,  mCD_InitGameStart_bg_get_slot,  mCD_InitGameStart_bg_check_repair_land,   mCD_InitGameStart_bg_repair_land,         gs_make_data,
                                mCD_InitGameStart_bg_set_data,  mCD_InitGameStart_bg_write_main, gs_erase_passport, gs_write_passport, mCD_InitGameStart_bg_write_bk};

// Turns a failed step into the caller's slot and answer. The reset marks go first in either case;
// the villager lists are cleared only for a real failure with a valid slot.
void on_failure(mCD_memMgr* m, s32* out_slot, s32* answer) {
    mCD_InitGameStart_clear_reset();
    if (m->passport_done) {
        *out_slot = m->slot;
        *answer = 0;
        return;
    }
    *answer = mCD_RESULT_IO;
    if (slot_ok(m->slot)) {
        *out_slot = m->slot;
        mCD_InitGameStart_clear_villager_lists();
        // A code of 0 would read as success, so a step that failed without setting one is reported
        // as IO.
        const s32 code = m->cards[m->slot].code;
        *answer = code != 0 ? code : mCD_RESULT_IO;
    }
}

}  // namespace

void mCD_InitGameStart_release(mCD_memMgr* m, bool load_ruvex) {
    sAdo_SysLevStop(71);
    mCD_ClearMemMgr_com2(m);
    if (load_ruvex) mCD_load_ruvex_file();
}

// The limit on the condition also keeps the kModes lookup in bounds.
void mCD_InitGameStart_set_args(s32 player_no, s32 card_idx, s32 cond) {
    if (cond < 0 || cond > 5) cond = 0;
    l_gs.player_no = player_no;
    l_gs.card_idx = card_idx;
    l_gs.cond = cond;
    l_gs.sound = cond == 0 ? kNoSound : 0;
}

void mCD_InitGameStart_clear_reset(void) {
    // There may be no current player when the start fails early.
    if (common_data.now_private) common_data.now_private->reset_code = 0;
    mCD_GetSaveFilePrivateP()->reset_code = 0;
    common_data.reset_scold_flag = 0;
}

void mCD_InitGameStart_clear_villager_lists(void) {
    std::memset(common_data.npc_list, 0, sizeof(common_data.npc_list));
    std::memset(&common_data.island_npc_list, 0, sizeof(common_data.island_npc_list));
    std::memset(common_data.npc_schedule, 0, sizeof(common_data.npc_schedule));
}

// The arguments are stored again at each step, so the caller must repeat the same ones until the
// answer is no longer 25. Held answers are looked at first: 1 means keep waiting, and 2 releases
// the work and gives the stored answer.
s32 mCD_InitGameStart_bg(s32 player_no, s32 card_idx, s32 cond, s32* out_slot) {
    mCD_memMgr* m = &l_memMgr;
    mCD_proc_ctrl* c = &m->ctrl_a;
    m->calls++;
    s32 held = 0;
    switch (mCD_HeldAnswer(m, &held, out_slot)) {
    case 1: return mCD_RESULT_BUSY;
    case 2:
        mCD_InitGameStart_release(m, held == 0);
        SoftResetEnable = 1;
        return held;
    }
    // Keeps a finished step number from indexing past the ten entries of kSteps.
    if (c->step > 9) {
        mCD_ClearMemMgr_com2(m);
        return 0;
    }
    mCD_InitGameStart_set_args(player_no, card_idx, cond);
    const s32 a = kSteps[c->step](m, c);
    s32 answer;
    if (a == 1 && c->step == kDone) {
        *out_slot = m->slot;
        answer = 0;
    } else if (a == -1) {
        on_failure(m, out_slot, &answer);
    } else {
        // Also covers a step that has just moved on: its successor runs on the next call.
        return mCD_RESULT_BUSY;
    }
    // With no looping sound there is nothing to wait for, so the answer goes out at once.
    if (l_gs.sound == kNoSound) {
        mCD_InitGameStart_release(m, true);
        SoftResetEnable = 1;
        return answer;
    }
    // An answer of 25 would make the caller wait for ever, so it is changed to 22 before it is
    // held.
    if (mCD_HoldAnswer(m, answer == mCD_RESULT_BUSY ? mCD_RESULT_NO_CARD : answer, *out_slot)) return mCD_RESULT_BUSY;
    mCD_InitGameStart_release(m, answer == 0);
    SoftResetEnable = 1;
    return answer;
}

void mCD_SetForeignerChecksum(void) {
    u16 zero = 0;
    // The old sum lies inside the summed bytes, so it is zeroed first; otherwise it would be
    // counted into the new one.
    std::memcpy(l_mcd_foreigner_file, &zero, 2);
    const u16 sum = mFRm_GetFlatCheckSum(l_mcd_foreigner_file, mCD_PASSPORT_RECORD_SIZE, 0);
    std::memcpy(l_mcd_foreigner_file, &sum, 2);
}

// Looks for the passport of a table row in slot 0 and then slot 1, and gives 1 at the first record
// that passes all the tests. The player, the villager and the record in memory are left untouched
// until then, though the work buffer is overwritten.
s32 mCD_LoadPrivate_idx(mCD_memMgr* m, Private_info* priv, Animal_info* animal, s32 idx) {
    if (m->buf == nullptr || idx < 0 || idx >= mCD_CARD_PRIVATE_NUM) return 0;
    const mCD_card_private_t& row = l_mcd_card_private_table[idx];
    if (mPr_NullCheckPersonalID(&row.pid)) return 0;
    const u32 size = mCD_get_size(mCD_FILE_PASSPORT);
    if (m->length < size) return 0;
    // The table's name may use all 32 bytes, so the extra zero byte ends it as a string.
    char name[33] = {};
    std::memcpy(name, row.name, 32);
    for (s32 slot = 0; slot < 2; slot++) {
        std::memset(m->buf, 0, size);
        s32 result = 0;
        if (mCD_read_fg(m->buf, name, static_cast<s32>(size), 0, slot, &result) != 1) continue;
        const u8* rec = m->buf + mCD_PASSPORT_RECORD;
        if (mFRm_ReturnCheckSum(rec, mCD_PASSPORT_RECORD_SIZE) != 0) continue;
        Personal_id pid;
        std::memcpy(&pid, rec + mCD_FOREIGNER_PRIVATE, sizeof pid);
        // A file of the right name may belong to someone else, so the player inside must match the
        // row.
        if (!mPr_CheckCmpPersonalID(&pid, &row.pid)) continue;
        std::memcpy(priv, rec + mCD_FOREIGNER_PRIVATE, sizeof(Private_info));
        // The file holds 13,504 of the buffer's 16,384 bytes; clearing first leaves no old data in
        // the last 2,880.
        std::memset(l_mcd_foreigner_file, 0, sizeof(l_mcd_foreigner_file));
        std::memcpy(l_mcd_foreigner_file, rec, mCD_PASSPORT_RECORD_SIZE);
        if (animal != nullptr) {
            std::memcpy(animal, rec + mCD_FOREIGNER_ANIMAL, mCD_FOREIGNER_ANIMAL_SIZE);
            std::memcpy(reinterpret_cast<u8*>(animal) + mCD_FOREIGNER_ANIMAL_SIZE, rec + mCD_FOREIGNER_ANIMAL_DATA,
                        mCD_FOREIGNER_ANIMAL_DATA_SIZE);
        }
        return 1;
    }
    return 0;
}

// Fills the file up to where the record begins: 0x40 + 3,072 + 512 = 0xE40, and 0xE40 + 8 * 1,024
// + 512 = 0x3040. The title is copied without its terminator, so the buffer must be zeroed
// beforehand.
void mCD_set_passport_icon(u8* buf, s32 sex, s32 face) {
    if (sex != 0 && sex != 1) sex = 0;
    if (face < 0 || face > 7) face = 0;
    std::memcpy(buf, mCD_COMMENT_TITLE, std::strlen(mCD_COMMENT_TITLE));
    if (common_data.now_private) mCD_get_passport_comment1(buf + mCD_COMMENT_LEN, common_data.now_private->personal_id.player_name);
    mCD_set_bti_data(buf + 0x40, 19, 3072, 1, 512, 0);
    // Eight faces for each sex give the numbers 21 to 36: sex 1 with face 3 is 21 + 8 + 3 = 32.
    // The limits above keep the number in that range.
    mCD_set_bti_data(buf + 0xE40, 21 + 8 * sex + face, 1024, 8, 512, 1);
}
