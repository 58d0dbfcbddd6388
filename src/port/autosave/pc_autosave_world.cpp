// What the autosave reads of the running game.
#include "pc_autosave.h"
#include "pc_autosave_hooks.h"

#include "frame/game.h"
#include "frame/m_common_data.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "message/m_msg.h"
#include "frame/m_play.h"
#include "player_records/m_private.h"
#include "pc_main.h"
#include "pc_port_menus.h"
#include "sdk/vi.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstring>
#include "player_records/m_private_types.h"

Actor* get_player_actor_withoutCheck(Game_play* play);
s32 mPlib_get_player_actor_main_index(Game_play* play);
s32 mFI_CheckInIsland(void);
s32 mCD_PC_AutoSaveSnapshot(u8* image, Game_play* play);
s32 mCD_PC_FirstSave(void);
void mCD_PC_SetFirstSaveWriter(void (*writer)(s32 slot));
s32 mCD_PC_FirstSaveDue(void);
s32 mCD_PC_PatchTraveller(u8* image);
void aMR_PC_StorageIntoCopy(u8* image, u32 size);
void pc_mp_game_name_utf8(const u8* name, char* out, size_t size);

namespace {

// A deterministic run counts time in frames of a sixtieth of a second, as its
// console clock does: the timer, the quiet run and the waits between saves
// then end on the same frame in every run, however fast the frames go, and
// the saves write the same bytes.
u32 ticks() {
    if (g_pc_deterministic) return static_cast<u32>(static_cast<u64>(pc_frame_counter) * 1000 / 60);
    return SDL_GetTicks();
}
Game_play* play_of(void* game) {
    Game* g = static_cast<Game*>(game);
    return g->exec == play_main ? reinterpret_cast<Game_play*>(g) : nullptr;
}
s32 change_requested(Game_play* play) { return play->change_request != 0; }
s32 paused() { return g_pc_paused; }
s32 message_hidden() {
    Msg_window* w = mMsg_Get_base_window_p();
    return w == nullptr || mMsg_Check_MainHide(w);
}
s32 submenu_open(Game_play* play) { return play->submenu.open_flag != 0; }
s32 field_id() { return mFI_GetFieldId(); }
s32 on_island() { return mFI_CheckInIsland(); }
s32 scene_no() { return Save_Get(scene_no); }
s32 has_player_actor(Game_play* play) { return get_player_actor_withoutCheck(play) != nullptr; }
s32 player_action(Game_play* play) { return mPlib_get_player_actor_main_index(play); }
s32 title_demo() { return mEv_CheckTitleDemo(); }
s32 last_scene() { return common_data.last_scene_no; }
s32 player_no() { return common_data.now_private ? common_data.player_no : -1; }
void own_town(u16* id, u8* name) {
    const Personal_id& pid = common_data.now_private->personal_id;
    *id = pid.land_id;
    memcpy(name, pid.land_name, LAND_NAME_LEN);
}
void notify(const char* text) { pc_gui_notify(text); }
s32 first_save(void (*into_new_file)(s32 slot)) {
    mCD_PC_SetFirstSaveWriter(into_new_file);
    const s32 made = mCD_PC_FirstSave();
    mCD_PC_SetFirstSaveWriter(nullptr);
    return made;
}

const PCAutosaveWorld kGame = {
    ticks,        play_of,   change_requested, paused,           message_hidden,
    submenu_open, field_id,  on_island,        scene_no,         has_player_actor,
    player_action, title_demo, last_scene,     player_no,        own_town,
    mCD_PC_AutoSaveSnapshot, first_save,       mCD_PC_FirstSaveDue, mCD_PC_PatchTraveller,
    aMR_PC_StorageIntoCopy, pc_mp_game_name_utf8, notify,
};

}  // namespace

const PCAutosaveWorld* pc_autosave_game_world(void) { return &kGame; }
