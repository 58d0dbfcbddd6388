// Full-touch play: the whole window is the controller. Fingers become taps,
// drags and holds; taps are picked against the town through the frame's own
// projection and end as synthesised pad input (presses, a stick, a C-stick
// push, a forced facing). Shared by the finger and frame code, the picking,
// the walking plan, the tool strip, the HUD model and its drawing, and the
// upright layout. The game is reached only through the PCTouchWorld table,
// which tests replace by a fake town.
#pragma once
#include "pc_touch_hud.h"
#include "pc_types.h"

struct Game_play;
struct Submenu;
struct xyz_t;

// ---- What full touch asks of the game -------------------------------------

struct PCTouchPlayerState {
    f32 x, y, z;      // world position (feet)
    u16 yaw;          // facing
    s32 main_index;   // the player's current action
    u16 equipped;     // item in the hand, 0 none
    s32 handin;       // an item is held in the hand (not a tool)
};

struct PCTouchNpc {
    const void* actor;  // identity only
    f32 x, y, z;
    f32 reach;          // the actor's talk reach (55 unless it sets another)
    u16 name;
};

struct PCTouchChoiceWin {
    s32 state;      // 0 none, 2 shown
    s32 count;
    s32 selected;
    f32 x, y;       // centre-relative position fields
    f32 offset_x, offset_y;
    f32 scale;
};

struct PCTouchWorld {
    Game_play* (*play_of)(void* game);  // the state record as the play scene, or null
    Game_play* (*current_play)(void);
    bool (*title_demo)(Game_play* play);
    bool (*msg_open)(void);  // the message window exists and is not hidden
    s32 (*msg_main_index)(void);
    bool (*msg_window_pos)(f32* x, f32* y);
    bool (*choice)(PCTouchChoiceWin* out);  // false without a choice window
    void (*choice_select)(s32 index);
    s32 (*choice_text)(s32 index, const u8** bytes);  // length, bytes of a choice's text
    s32 (*submenu_type)(Game_play* play);             // kind while active, else 0
    s32 (*submenu_move_step)(Game_play* play);
    Submenu* (*submenu)(Game_play* play);
    bool (*board_reading)(Game_play* play);  // the letter board is being read
    bool (*player)(Game_play* play, PCTouchPlayerState* out);
    void (*player_face)(Game_play* play, u16 yaw);
    s32 (*item_kind)(u16 item);  // hand-item kind, -1 for none
    bool (*able_submenu)(Game_play* play);
    bool (*indoors_field)(void);  // the field-type byte is not 0
    u32 (*field_id)(void);
    bool (*radio_bgm)(void);       // the room's radio plays the exercise music
    bool (*exercise_event)(void);  // event 35 or 13 has status 16
    bool (*shrine_block)(f32 x, f32 z);
    const f32* (*view_proj)(Game_play* play);  // 4 x 4, rows, used with row vectors
    u16 (*camera_yaw)(Game_play* play);
    f32 (*ground_y)(f32 x, f32 y, f32 z);
    u16 (*unit_item)(f32 x, f32 z);  // the item layer's unit, 0 none
    bool (*buried)(f32 x, f32 z);
    s32 (*npcs)(Game_play* play, PCTouchNpc* out, s32 capacity);
    bool (*mailbox_yaw)(Game_play* play, f32 x, f32 z, u16* yaw);
    s32 (*scene)(void);
    bool (*reset_flag)(void);
    s32 (*room_camera_level)(Game_play* play, s32 zoom);  // 0-2
    bool (*camera_changeable)(Game_play* play);
    bool (*light_switch)(void);
    // The units (column, row) a furniture piece standing on unit (ux, uz) covers; count, at most 4.
    s32 (*footprint)(u16 item, s32 ux, s32 uz, s32* cols, s32* rows);
    bool (*talk_demo)(void);
    u16* (*pockets)(u8** conditions, u16** equipped);  // 15 items; null without a player record
    void (*set_pocket)(s32 pocket, u16 item, u8 condition);
    bool (*block_of)(f32 x, f32 z, s32* bx, s32* bz);
    bool (*block_exists)(s32 bx, s32 bz);
    bool (*block_base)(s32 bx, s32 bz, f32* x, f32* z, f32* height);
    // The game's text to UTF-8 outside Korean mode (the kanji pages, ruby, tags).
    s32 (*jp_text)(const u8* bytes, s32 length, char* out, s32 n);
};

// The world in use (the game's unless a test set another; null: the game's).
const PCTouchWorld* pc_touch_world(void);
void pc_touch_world_set(const PCTouchWorld* world);

// ---- Shared state queries ---------------------------------------------------

s32 pc_touch_full_on(void);
f32 pc_touch_shorter_side(void);
Game_play* pc_touch_play(void);
bool pc_touch_player(Game_play* play, PCTouchPlayerState* out);
bool pc_touch_title(void);
bool pc_touch_msg_open(void);
s32 pc_touch_submenu_type(Game_play* play);
bool pc_touch_steerable_index(s32 main_index);
bool pc_touch_seated_index(s32 main_index);
bool pc_touch_player_free(Game_play* play);
bool pc_touch_exercise_possible(Game_play* play);
// Milliseconds of the finger clock (SDL_GetTicks unless a test set another).
u32 pc_touch_ticks(void);

// ---- Synthesised input (finger and frame code) -----------------------------

s32 pc_round(f32 v);  // to nearest, ties to even
void pc_touch_press(u16 buttons, s32 delay);
void pc_touch_push_cstick(s8 x, s8 y, s32 frames);
void pc_touch_push_stick_after(s8 x, s8 y, s32 delay, s32 frames);
void pc_touch_set_stick(s8 x, s8 y, s32 dash);
void pc_touch_face(u16 yaw, u16 button);  // turn, then press a frame later
void pc_touch_face_cancel(void);
bool pc_touch_face_pending(void);
void pc_touch_camera_steps(s32 steps, s8 dx, s8 dy);
bool pc_touch_camera_busy(void);
void pc_touch_combo(u16 buttons, s32 frames);
s32 pc_touch_pad_wanted(void);
void pc_touch_pad_wanted_flip(void);
void pc_touch_full_game_frame(void* game);
s32 pc_touch_full_finger_down(s64 id, f32 x, f32 y);
void pc_touch_full_finger_move(s64 id, f32 x, f32 y);
s32 pc_touch_full_finger_up(s64 id);
void pc_touch_full_read(u16* buttons, s8* stick_x, s8* stick_y, s8* substick_x, s8* substick_y);
// Forgets fingers, synthesised input, the plan and the tool position (tests, a new run).
void pc_touch_full_reset(void);

// A finger's role, for the HUD's pressed state.
struct PCFullTouchFinger {
    s32 in_use;
    s64 id;
    f32 x, y, start_x, start_y, anchor_x, anchor_y;
    u32 down_time;
    s32 role;  // 0 none, 1 HUD icon, 2 tool strip, 3 world, 4 touch menu, 5 room editor
    s32 icon_kind, icon_param;
    s32 moved, held, on_player, a_held;
};
enum { PC_FULL_FINGERS = 10 };
const PCFullTouchFinger* pc_touch_full_fingers(void);
// The synthesised stick as it stands (tests).
void pc_touch_full_stick(s8* x, s8* y, s32* dash, s32* hold_a);

// ---- Projection and picking -------------------------------------------------

s32 pc_touch_world_to_window(void* play, const xyz_t* pos, f32* x, f32* y);
bool pc_touch_world_to_window_f(Game_play* play, f32 x, f32 y, f32 z, f32* wx, f32* wy);
bool pc_touch_window_to_plane(Game_play* play, f32* x, f32* z, f32 wx, f32 wy, f32 height);
bool pc_touch_window_to_ground(Game_play* play, f32* pos, f32 wx, f32 wy);
s16 pc_touch_yaw_to(f32 dx, f32 dz);
void pc_touch_stick_for_yaw(Game_play* play, u16 yaw, s8* sx, s8* sy, f32 magnitude);
bool pc_touch_hit_actor(Game_play* play, f32 ax, f32 ay, f32 az, f32 height, f32* dist2, f32 px, f32 py);
s32 pc_touch_choice_at(f32 x, f32 y);
u16 pc_touch_item_button(u16 item, bool indoors);
s32 pc_touch_obj_kind(u16 item);
f32 pc_touch_thing_height(u16 item);
void pc_touch_tap(Game_play* play, f32 x, f32 y);
bool pc_touch_indoors(void);

// ---- Walking to a target ----------------------------------------------------

struct PCTouchGoPlan {
    s32 mode;  // 0 none, 1 walk, 2 talk, 3 use
    f32 target_x, target_z;
    const void* actor;
    f32 arrive, act;
    u16 button;
    f32 object_x, object_z;
    s32 start_frame, stuck_frames;
    f32 last_x, last_z;
    s32 side_count, side_index;
    f32 side_x[4], side_z[4];
    u16 side_facing[4];
    s32 retry, retry_scene;
    s32 detour_frames, detours, detour_dir;
    s32 furniture;
};
PCTouchGoPlan* pc_touch_go(void);
void pc_touch_go_stop(void);
void pc_touch_go_to(s32 mode, u16 button, const void* actor, f32 x, f32 z, f32 arrive, f32 act);
void pc_touch_face_and_press(const PCTouchPlayerState* p, u16 button, f32 x, f32 z);
void pc_touch_talk_to(const PCTouchNpc* npc);
void pc_touch_use_unit(const PCTouchPlayerState* p, u16 button, u16 item, const char* label, f32 x, f32 z);
void pc_touch_use_obj(Game_play* play, const PCTouchPlayerState* p, s32 kind, u16 item, f32 x, f32 z);
void pc_touch_add_side(u16 angle, u16 facing, f32 x, f32 z, f32 distance);
void pc_touch_go_step(Game_play* play, const PCTouchPlayerState* p);
void pc_touch_go_retry(Game_play* play, const PCTouchPlayerState* p);
bool pc_touch_npc_alive(Game_play* play, const void* actor, PCTouchNpc* out);
f32 pc_touch_walk_magnitude(f32 d);

// ---- Tools -----------------------------------------------------------------

s32 pc_touch_tool_glyph(u16 item, s32* gold);
s32 pc_touch_tool_neighbour(s32 dir);
bool pc_touch_tool_can_change(Game_play* play);
void pc_touch_tool_take(s32 candidate, s32 step);
void pc_touch_tool_step(s32 step);  // asked by the strip, carried out at the next game frame
s32 pc_touch_tool_pos(void);
void pc_touch_tool_reset(void);

// ---- HUD model ----------------------------------------------------------------

enum { PC_HUD_NONE = 21, PC_HUD_CAPACITY = 64 };

s32 pc_touch_hud_mode(Game_play* play);
s32 pc_touch_full_pad_shown(void);
s32 pc_touch_add_icon(PCTouchHudIcon* icons, s32 count, s32 capacity, s32 kind, f32 x, f32 y, f32 radius);
s32 pc_touch_full_hud(PCTouchHudIcon* icons, s32 capacity);
s32 pc_touch_icon_at(s32* param, f32 x, f32 y);
void pc_touch_icon_tapped(s32 kind, s32 param);

// ---- Upright layout ----------------------------------------------------------

void pc_portrait_camera(f32* distance, s16* angles, s32 indoors);
s32 pc_portrait_far_view(void);
f32 pc_portrait_cull_scale(void);
s32 pc_portrait_view_blocks(Game_play* play, s32* x, s32* z, s32 capacity);
s32 pc_portrait_choice_buttons(void);
void pc_portrait_button_rect(s32 index, s32 count, f32* left, f32* top, f32* right, f32* bottom);
s32 pc_portrait_button_at(s32 count, f32 x, f32 y);
s32 pc_portrait_choices(char (*texts)[96], s32 capacity, s32* cursor);
s32 pc_portrait_game_text(const u8* bytes, s32 length, char* out, s32 n);
// The Japanese character pages (page 0-2, index 0-255): a code point, 0 for none.
u32 pc_jp_charset(s32 page, s32 index);
s32 pc_utf8_put(char* out, s32 at, s32 n, u32 cp);

// ---- The other touch layers (menus, editors, room arranging) -----------------
// Defined by the game's menus and the room arranger; declared here as they
// define them, so that full touch reaches exactly those functions.

bool pc_touch_room_on(void);
bool pc_touch_room_available(Game_play* play);
void pc_touch_room_toggle(void);
void pc_touch_room_icon(s32 type);
s32 pc_touch_room_hud(PCTouchHudIcon* icons, s32 count, s32 capacity);
void pc_touch_room_frame(Game_play* play);
void pc_touch_room_finger(s32 event, s64 id, f32 x, f32 y);
bool pc_touch_menu_owns(Game_play* play);
void pc_touch_menu_finger(s32 event, s64 id, f32 x, f32 y);
void pc_touch_menu_frame(Game_play* play);
void pc_touch_menu_close(void);
void pc_touch_menu_read(u16* buttons, s8* stick_x, s8* stick_y, s8* substick_x, s8* substick_y);
bool pc_touch_menus_owns(Submenu* submenu);
s32 pc_touch_menus_hud(Submenu* submenu, PCTouchHudIcon* icons, s32 count, s32 capacity);
s32 pc_touch_menus_icon(s32 type, s32 action);
bool pc_touch_full_furniture_mode(void);
bool pc_touch_full_furniture_floor(f32 corners[8], s32* width, s32* depth);  // corners: 4 (x, y) pairs
bool pc_touch_full_furniture_outline(f32 corners[8], s32* kind);
const char* pc_touch_full_furniture_hint(bool korean);
