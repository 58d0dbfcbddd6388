// The port's hooks into the town save (autosave, town sharing).
#include "m_card_pc_hooks.h"

#include "frame/game.h"
#include "frame/graph.h"
#include "services/lb_rtc.h"
#include "actors/m_actor.h"
#include "m_card.h"
#include "m_card_file.h"
#include "m_card_work.h"
#include "field/m_cockroach.h"
#include "frame/m_common_data.h"
#include "camera_events/m_event.h"
#include "m_flashrom.h"
#include "player_records/m_home.h"
#include "m_land.h"
#include "villagers/m_npc_friendship.h"
#include "frame/m_play.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"
#include "sdk/card.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

constexpr u8 kFirstSaveBit = 2;

// The current player's house, or null without one.
Home_info* player_home(void) {
    const s32 idx = mHS_get_arrange_idx(common_data.player_no);
    if (idx < 0 || idx > 3) return nullptr;
    return &Save_Get(homes)[idx];
}

bool player_of_this_town(const Private_info* priv) {
    return mLd_CheckThisLand(priv->personal_id.land_name, priv->personal_id.land_id) != 0;
}

bool owns_house(const Private_info* priv, const Home_info* home) {
    return !mPr_NullCheckPersonalID(&priv->personal_id) && mPr_CheckCmpPersonalID(&priv->personal_id, &home->personal_id);
}

bool met_villager(const Private_info* priv) { return mNpc_GetFriendAnimalNum(&priv->personal_id) > 0; }

// The refusals all three first-save questions share: no player, a visitor,
// the scolding visit, a trip, the first intro, another town, no house.
Home_info* common_checks(void) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr || common_data.player_no > 3 || common_data.reset_scold_flag || mCD_PC_TripPending() ||
        mEv_CheckFirstIntro() || !player_of_this_town(priv))
        return nullptr;
    return player_home();
}

void finish_image(u8* image) {
    mFRm_chk_t header;
    std::memcpy(&header, image, sizeof header);
    header.version = 6;
    mFRm_SetSaveCheckData(&header);
    header.checksum = 0;
    std::memcpy(image, &header, sizeof header);
    const u16 sum = mFRm_GetFlatCheckSum(image, COMMON_DATA_SAVE_IMAGE_SIZE, 0);
    std::memcpy(image + 18, &sum, 2);
}

}  // namespace

void mCD_PC_PutBackNames(u8* image) {
    if (gamePT != nullptr && gamePT->exec == play_main) {
        Actor_info_PC_restore_fgdata_copy(reinterpret_cast<Game_play*>(gamePT), image);
    }
}

void mCD_MakeLandImage(u8* image) {
    std::memset(image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    mCD_PC_SnapshotSave(image);
}

s32 mCD_PC_TripPending(void) { return l_keepSave_set; }

// Every procedure counts its calls in the work record, which its answer
// clears.
s32 mCD_PC_CardBusy(void) { return l_memMgr.calls != 0 ? 1 : 0; }

void mCD_PC_SnapshotSave(u8* image) {
    std::memcpy(image, common_data.save.image, COMMON_DATA_SAVE_DATA_SIZE);
    mCD_PC_PutBackNames(image);
    finish_image(image);
}

u32 mCD_PC_LandFileInfo(const char** name, u32* file_size, u32* main_offset, u32* backup_offset) {
    if (name) *name = "PellavineIvra_MURA";
    if (file_size) *file_size = mCD_LAND_FILE_SIZE;
    if (main_offset) *main_offset = mCD_get_offset(mCD_FILE_LAND);
    if (backup_offset) *backup_offset = mCD_get_offset(mCD_FILE_LAND_BACKUP);
    return COMMON_DATA_SAVE_IMAGE_SIZE;
}

s32 mCD_PC_AutoSaveSnapshot(u8* image, Game_play* play) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr || !Save_Get(card_save_flag) || common_data.player_no > 3) return 0;
    Home_info* home = common_checks();
    if (home == nullptr) return 0;
    const bool owner = owns_house(priv, home);
    if (!(home->flags & kFirstSaveBit) && mEv_CheckFirstJob() && (!owner || !met_villager(priv))) return 0;

    if (owner) home->flags |= kFirstSaveBit;
    mCkRh_SavePlayTime(common_data.player_no);
    Save_Get(save_hard_time) = lbRTC_HardTime();
    if (mCD_castingoff_mura_chk() != 1) Save_Get(land_hard_time) = lbRTC_HardTime();
    std::memcpy(image, common_data.save.image, COMMON_DATA_SAVE_DATA_SIZE);
    if (play != nullptr) Actor_info_PC_restore_fgdata_copy(play, image);
    finish_image(image);
    return 1;
}

s32 mCD_PC_FirstSaveDue(void) {
    Home_info* home = common_checks();
    if (home == nullptr) return 0;
    Private_info* priv = common_data.now_private;
    if (Save_Get(card_save_flag)) {
        if ((home->flags & kFirstSaveBit) || !mEv_CheckFirstJob() || !owns_house(priv, home)) return 0;
    }
    return met_villager(priv) ? 1 : 0;
}

namespace {
// The first save under way: it has passed its refusals and set the bit,
// and waits for its commit. Its house and the bit's old value, kept for a
// failure.
bool l_first_running;
s32 l_first_house;
u8 l_first_old_bit;
s32 l_first_calls;
void (*l_first_writer)(s32 slot);

// The writer handed to the town save for the calls of one first save only:
// the game's own saves from its menus never call it.
struct WriterLent {
    WriterLent() { mCD_SetSaveHomeWriter(l_first_writer); }
    ~WriterLent() { mCD_SetSaveHomeWriter(nullptr); }
};

// The last batch's commit still runs on its own thread.
bool commit_running() { return pc_card_batch_result(pc_card_batch_serial()) == CARD_RESULT_BUSY; }

s32 first_save_end(s32 answer) {
    l_first_running = false;
    Home_info* home = &Save_Get(homes)[l_first_house];
    if (answer == mCD_RESULT_BUSY) {
        // Given up on a card that never answered: the operation left half
        // way is dropped (its unfinished writes with it) and its batch
        // ended, or no save could reach the card again.
        mCD_ResetCardBgInfo();
        if (pc_card_batch_active()) pc_card_batch_end();
        Save_Get(card_save_flag) = 0;
        mCD_ClearMemMgr_com2(&l_memMgr);
        sAdo_SysLevStop(71);
        SoftResetEnable = 1;
    }
    if (answer == 0) return 1;
    home->flags = static_cast<u8>((home->flags & ~kFirstSaveBit) | l_first_old_bit);
    return 0;
}
}  // namespace

s32 mCD_PC_FirstSave(void) {
    // A save whose work record someone else cleared is over: it starts
    // again from its refusals.
    if (l_first_running && l_memMgr.calls == 0) l_first_running = false;
    if (!l_first_running) {
        Private_info* priv = common_data.now_private;
        if (priv == nullptr || Save_Get(card_save_flag)) return 0;
        Home_info* home = common_checks();
        if (home == nullptr || !owns_house(priv, home)) return 0;
        if (!(home->flags & kFirstSaveBit) && mEv_CheckFirstJob() && !met_villager(priv)) return 0;
        if ((l_memMgr.ctrl_a.step & 0xFF) != 0 || l_memMgr.buf != nullptr) return 0;
        l_first_running = true;
        l_first_house = static_cast<s32>(home - Save_Get(homes));
        l_first_old_bit = home->flags & kFirstSaveBit;
        l_first_calls = 0;
        home->flags |= kFirstSaveBit;
    }
    // The steps run to the commit within this call; the commit's file syncs
    // run on a thread of their own while the game's frames go on, and a
    // later call sees their end. Calls made while the commit runs are not
    // counted against the limit: giving up then would leave the thread
    // writing the file.
    s32 answer = mCD_RESULT_BUSY, slot = -1;
    const WriterLent lent;
    while (l_first_calls < 1000) {
        answer = mCD_SaveHome_bg(1, &slot);
        if (answer != mCD_RESULT_BUSY) break;
        if (commit_running()) return mCD_RESULT_BUSY;
        l_first_calls++;
    }
    return first_save_end(answer);
}

void mCD_PC_SetFirstSaveWriter(void (*writer)(s32 slot)) { l_first_writer = writer; }

s32 mCD_PC_PatchTraveller(u8* image) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr || common_data.player_no != 4 || priv != mPr_GetForeignerP() || image == nullptr ||
        mFRm_ReturnCheckSum(image, COMMON_DATA_SAVE_IMAGE_SIZE) != 0)
        return 0;
    for (s32 p = 0; p < PLAYER_NUM; p++) {
        u8* rec = image + SAVE_PRIVATE_OFFSET + PRIVATE_INFO_SIZE * p;
        Personal_id pid;
        std::memcpy(&pid, rec, sizeof pid);
        if (!mPr_CheckCmpPersonalID(&pid, &priv->personal_id)) continue;
        Private_info old;
        std::memcpy(&old, rec, sizeof old);
        Private_info patched = *priv;
        patched.bank = old.bank;
        patched.museum_mail[0] = static_cast<u8>((patched.museum_mail[0] & ~1) | (old.museum_mail[0] & 1));
        patched.in_town = 1;
        std::memcpy(rec, &patched, sizeof patched);
        std::memset(image + 18, 0, 2);
        const u16 sum = mFRm_GetFlatCheckSum(image, COMMON_DATA_SAVE_IMAGE_SIZE, 0);
        std::memcpy(image + 18, &sum, 2);
        return 1;
    }
    return 0;
}
