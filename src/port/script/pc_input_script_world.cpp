// What the input script reads of the game and calls of the port's layers.
// The ground's height is full touch's (the ground under trees and fixtures);
// the player and the NPCs are found in the play scene's lists, a villager's
// house in its record and the answers in the choice window.
#include "actors/m_actor.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "services/m_lib.h"
#include "menus/pc_touch_full.h"
#include "pc_gfx_backend.h"
#include "pc_input_script_internal.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "pc_touch_world_hooks.h"
#include "pc_input_script_hooks.h"
#include "pc_minimap_hooks.h"

#include <cmath>
#include "villagers/m_npc_record_types.h"

namespace {

s32 in_play() { return gamePT && gamePT->exec == play_main; }
s32 player_xz(f32* x, f32* z) {
    if (!in_play()) return 0;
    Actor* player = reinterpret_cast<Game_play*>(gamePT)->actor_info.list[ACTOR_PART_PLAYER].head;
    if (player == nullptr) return 0;
    *x = player->world.position.x;
    *z = player->world.position.z;
    return 1;
}
// The first NPC of the play scene's NPC part with the name id.
s32 npc_pos(u16 name_id, f32* pos) {
    if (!in_play() || name_id == 0) return 0;
    for (Actor* a = reinterpret_cast<Game_play*>(gamePT)->actor_info.list[ACTOR_PART_NPC].head; a != nullptr;
         a = a->next) {
        if (a->fg_name != name_id) continue;
        pos[0] = a->world.position.x;
        pos[1] = a->world.position.y;
        pos[2] = a->world.position.z;
        return 1;
    }
    return 0;
}
// The centre of the unit of the villager's house: its record keeps the block
// (1-based) and the unit in front of the house, one row below the centre.
s32 villager_home(u16 npc_id, f32* x, f32* z) {
    for (const Animal_info& a : Save_Get(animals)) {
        if (npc_id == 0 || a.id.npc_id != npc_id || a.home_block_x == 0xFF || a.home_ut_z == 0) continue;
        *x = 640.0f * a.home_block_x + 40.0f * a.home_ut_x + 20.0f;
        *z = 640.0f * a.home_block_z + 40.0f * (a.home_ut_z - 1) + 20.0f;
        return 1;
    }
    return 0;
}
// The ground's height under a point of the field (NaN outside a play scene).
f32 ground_y(f32 x, f32 z) {
    if (!in_play()) return NAN;
    return pc_touch_world_real()->ground_y(x, 0.0f, z);
}
s32 world_to_window(const f32* pos, f32* x, f32* y) {
    xyz_t p = {pos[0], pos[1], pos[2]};
    return pc_touch_world_to_window(gamePT, &p, x, y);
}
s32 choice_state() { return mChoice_check_main_index(mChoice_Get_base_window_p()); }
s32 choice_count() { return mChoice_Get_base_window_p()->count; }
// Puts the cursor on answer n, as a touch on that row does.
void choice_select(s32 n) {
    mChoice* cw = mChoice_Get_base_window_p();
    if (n >= 0 && n < cw->count) cw->selected = n;
}
// Off the screen: hidden, or closed into its wait (a talk that keeps its
// window there to the end of the scene is over for the player).
s32 message_hidden() {
    mMsg_Window_c* w = mMsg_Get_base_window_p();
    return !w || mMsg_Check_main_hide(w) || mMsg_Check_main_wait(w);
}
s32 submenu_open() { return in_play() && reinterpret_cast<Game_play*>(gamePT)->submenu.open_flag != 0; }
void read_pixels(s32 w, s32 h, u8* rgb) { pc_gfx_read_pixels(0, 0, w, h, 0, rgb); }
s32 play_frames() { return in_play() ? static_cast<s32>(gamePT->frame_counter) : -1; }

const PCScriptWorld kReal = {
    in_play,          player_xz,          npc_pos,
    villager_home,    ground_y,           world_to_window,
    choice_state,     choice_count,       choice_select,
    message_hidden,   submenu_open,       read_pixels,
    pc_touch_finger_down, pc_touch_finger_move, pc_touch_finger_up,
    pc_typing_key,    pc_typing_toggle_korean, pc_typing_system_editing,
    pc_typing_system_text, pc_gui_wants_keyboard, pc_minimap_request_toggle,
    pc_autosave_quit, play_frames,
};

}  // namespace

const PCScriptWorld* pc_input_script_real_world(void) { return &kReal; }
