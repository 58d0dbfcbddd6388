// What the multiplayer reads of the running game: the play scene, the
// current player and the loaded town, where the player stands, and the save
// layer's town file.
#include "pc_mp_game.h"
#include "pc_mp_regions.h"
#include "pc_mp_villagers.h"
#include "pc_mp_world_hooks.h"

#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player_records/m_private.h"
#include "save/m_card_pc_hooks.h"
#include "save/m_flashrom.h"
#include "m_save_image_hooks.h"

#include <cstdio>
#include <cstring>
#include "player_records/m_private_types.h"

s32 mFI_CheckInIsland(void);
s32 mCD_GetThisLandSlotNo(void);

namespace {

void* play_of(void* game) {
    Game* g = static_cast<Game*>(game);
    return g->exec == play_main ? game : nullptr;
}
bool has_player() { return common_data.now_private != nullptr; }
void player_name(u8 out[6]) { memcpy(out, common_data.now_private->personal_id.player_name, 6); }
bool town(u8 name[6], u16* land_id) {
    if (common_data.save.save.land_present == 0) return false;
    memcpy(name, common_data.save.save.land_name, 6);
    *land_id = common_data.save.save.land_id;
    return true;
}
s32 scene() { return Save_Get(scene_no); }
bool outside() {
    return Save_Get(scene_no) == 7 && (mFI_GetFieldId() & 0xF000) == 0 && !mFI_CheckInIsland();
}
bool foreigner() { return common_data.player_no == 4; }
bool first_job() { return mEv_CheckFirstJob() != 0; }
bool trip_pending() { return mCD_PC_TripPending() != 0 || mCD_PC_CardBusy() != 0; }
void snapshot(u8* image) { mCD_PC_SnapshotSave(image); }
bool image_ok(const u8* image) {
    if (mFRm_CheckLandImage(image) == 0) {
        printf("[MP] the host's town: its header, version or checksum is wrong\n");
        return false;
    }
    if (const char* problem = mFRm_LandIndexProblem(image)) {
        printf("[MP] the host's town: %s\n", problem);
        return false;
    }
    return true;
}
// A scene starts with its fade-in asked for and makes the wipe at its first
// step; a frame that runs no step (paused) has not made it yet.
bool wipe_running(void* play) {
    const Game_play* p = static_cast<const Game_play*>(play);
    return p->wipe_state != 0 || p->change_request != 0;
}
s32 land_slot() {
    const s32 slot = mCD_GetThisLandSlotNo();
    return slot == 1 ? 1 : 0;
}

}  // namespace

void pc_mp_world_install(void) {
    g_pc_mp_world = PcMpWorld{play_of,   has_player,   player_name,         town,     scene,    outside,  foreigner,
                              first_job, trip_pending, mCD_PC_LandFileInfo, snapshot, image_ok, land_slot,
                              wipe_running};
    // The shared town's villagers and saved regions read the same game.
    pc_mp_villagers_world_install();
    pc_mp_regions_world_install();
}
