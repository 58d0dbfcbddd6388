// Grumbolt's visits after a quit without saving: the frame the four visit
// files share (his spot in front of the player's house or by the station,
// the wait for the player, the hole he pops out of, the exit back into the
// ground and the end of the reset demo), the short scoldings, the guard
// visit, the typed apology, the fake reset and his cameo at the musician's
// stage.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;
struct Graph;

enum : s16 {
    aMJN_PROFILE_ID = 108,
    aMJN2_PROFILE_ID = 112,
    aMJN3_PROFILE_ID = 30,
    aMJN4_PROFILE_ID = 105,
    aNMJ5_PROFILE_ID = 177,
};
enum : u16 {
    aMJN_NPC_ID = 0xD03E,
    aMJN_NPC_ID_2 = 0xD07C,
    aMJN_NPC_ID_3 = 0xD07D,
    aMJN_NPC_ID_RACKET = 0xD07E,
    aMJN_NPC_ID_5 = 0xD080,
    aMJN2_NPC_ID = 0xD065,
    aMJN3_NPC_ID = 0xD068,
    aMJN4_NPC_ID = 0xD069,
    aNMJ5_NPC_ID = 0xD06B,
};
// The hole he comes out of: effect kind and the requester its kill names.
enum { aMJN_HOLE_EFFECT = 93, aMJN_HOLE_REQUESTER = 0xFFFF };
// The player must pass this z (going south) before a visit by the station starts.
#define aMJN_STATION_Z 970.0f
// The spot used by the station, and by a player without a house here.
enum { aMJN_SPOT_STATION = 4, aMJN_SPOT_NUM = 5 };

// One arrival spot: world x, z, facing and first row.
struct aMJN_spot {
    f32 x;
    f32 z;
    s16 angle;
    s32 row;
};

// The fields every visit file starts with.
struct Npc_Majin_base {
    Npc_actor npc;
    s32 think_idx;
    s32 next_think_idx;
    aNPC_actor_proc think_step;
};

struct Npc_Majin {
    Npc_Majin_base base;
    s32 msg_idx;
    s32 zoom_on;
    s32 look_camera;
};

struct Npc_Majin2 {
    Npc_Majin_base base;
    s32 norm_msg_idx;
    s32 force_msg_idx;
};

struct Npc_Majin3 {
    Npc_Majin_base base;
    s32 msg_idx;
    aNPC_actor_proc talk_step;
    u8 typed_text[10];
    u8 phrase_idx;
};

struct Npc_Majin4 {
    Npc_Majin_base base;
    s32 msg_idx;
    aNPC_actor_proc talk_step;
    s32 black_timer;
    s32 sound_delay;
};

// ---- the visit frame ----------------------------------------------------------------

// One row of a visit file's table: animation, step, init, talk request,
// message index and the row after the talk.
struct aMJN_row {
    s16 anime;
    aNPC_actor_proc step;
    aNPC_actor_proc init;
    aNPC_actor_proc talk_request;
    s8 msg_idx;
    s8 next;
};
// Enters a row: step, talk request, next row and (when given) message index
// from the table, the row's animation, then its init. A row outside the
// table is refused.
void aMJN_setup_row(Actor* actor, Game_play* play, const aMJN_row* rows, s32 count, s32 row, s32* msg_idx);
typedef void (*aMJN_setup_proc)(Actor* actor, Game_play* play, s32 row);
// A visit file's think: phase 0 the think init and the spot's first row,
// afterwards the row's step.
void aMJN_visit_think(Actor* actor, Game_play* play, s32 phase, const aMJN_spot spots[aMJN_SPOT_NUM],
                      aMJN_setup_proc setup);

// The spot of a visit: the station spot when the scene's block lies in
// block row 1, else the current player's house; a player without a house in
// this town also meets him by the station, where the map always has room.
s32 aMJN_spot_index(Game_play* play);
// Think init of a visit: special action with the file's act, immovable,
// the scold reason cleared, placed on the spot on the ground. Returns the
// spot's first row.
s32 aMJN_visit_think_init(Actor* actor, Game_play* play, aNPC_phase_proc act, const aMJN_spot spots[aMJN_SPOT_NUM]);
// Think main of a visit: the row's step while the special action runs.
void aMJN_visit_think_main(Actor* actor, Game_play* play);
// The visit's schedule (field special think), its act (never ends by itself)
// and the special-action request.
void aMJN_visit_schedule(Actor* actor, Game_play* play, s32 phase, aNPC_phase_proc think);
void aMJN_act_proc(Actor* actor, Game_play* play, s32 phase);
void aMJN_set_request_act(Actor* actor);
// The engine's dt, the holes killed, and the reset demo told he has gone.
void aMJN_visit_dt(Actor* actor, Game_play* play);
// The engine's move, then no shadow.
void aMJN_visit_move(Actor* actor, Game_play* play);
// The player is out of the door, intro and return actions.
s32 aMJN_player_out(Game_play* play);
// The player is past the station line.
s32 aMJN_player_past_station(Game_play* play);
// The hole at his place; first: 1 shown at full size at once.
void aMJN_make_hole(Actor* actor, Game_play* play, s16 first, s16 second);
// The reset demo's helmet-lamp flag (when the demo runs).
void aMJN_set_lamp(s32 on);
// Deletes him once the exit animation has ended.
void aMJN_exit(Actor* actor, Game_play* play);
// The profiles' draw: the engine draws him through his move's data.
void aMJN_draw_none(Actor* actor, Game_play* play);
// A one-shot animation (flag 0) of the engine.
void aMJN_set_animation(Actor* actor, s32 anime);

// ---- short scoldings ----------------------------------------------------------------------
enum { aMJN_ROW_NUM = 8, aMJN_MSG_NUM = 5 };
extern const s32 aMJN_msg_table[aMJN_MSG_NUM];
// The first talking row of an NPC id (any other id: 5).
s32 aMJN_start_row(u16 npc_id);
// The message camera codes of a talk frame.
void aMJN_chk_talk_demo_code(Actor* actor, Game_play* play);
void aMJN_setup_think_proc(Actor* actor, Game_play* play, s32 row);

// ---- guard visit ----------------------------------------------------------------------
enum { aMJN2_ROW_NUM = 7 };
enum { aMJN2_MSG_TALK = 9056 };
extern const s32 aMJN2_speak_msg[3];
// A menu the submenu manager would open this frame.
s32 aMJN2_check_submenu(Game_play* play);
// The row a scold reason leads to (0: none).
s32 aMJN2_row_of_reason(s32 reason);
void aMJN2_setup_think_proc(Actor* actor, Game_play* play, s32 row);

// ---- typed apology ----------------------------------------------------------------------
enum { aMJN3_PHRASE_FIRST = 1156, aMJN3_PHRASE_NUM = 16, aMJN3_NG_FIRST = 1216, aMJN3_NG_NUM = 32 };
enum { aMJN3_MSG_ASK = 9190, aMJN3_MSG_GOOD = 9196, aMJN3_MSG_OTHER = 9198, aMJN3_MSG_RUDE = 9199 };
enum { aMJN3_ANSWER_GOOD = 0, aMJN3_ANSWER_RUDE = 1, aMJN3_ANSWER_OTHER = 2 };
// The compared length of rude word i (2-7).
s32 aMJN3_ng_length(s32 word);
// 1 when a rude word lies anywhere in the 10 typed bytes.
s32 aMJN3_check_ng_word(const u8 typed[10]);
// 1 when the typed text is the phrase.
s32 aMJN3_check_good_word(const u8 typed[10], s32 phrase_idx);
// The answer to a typed text (Korean mode: the editor's own buffer).
s32 aMJN3_check_word(u8 typed[10], s32 phrase_idx);
// The phrase of a random draw in [0, 1).
s32 aMJN3_phrase_of(f32 draw);
void aMJN3_setup_think_proc(Actor* actor, Game_play* play, s32 row);

// ---- fake reset ----------------------------------------------------------------------
enum { aMJN4_BLACK_FRAMES = 180, aMJN4_SOUND_DELAY = 8, aMJN4_FADE_STEP = 8, aMJN4_LINE_US = 500000 };
enum { aMJN4_SE_RESET = 1086, aMJN4_SCENE_MODE_RESET = 6, aMJN4_SCENE_MODE_BACK = 1 };
extern u8 l_fade_alpha;
extern s64 l_fake_reset_time;
// The white line's screen row and alpha t microseconds into the fake reset.
f32 aMJN4_line_y(s64 t);
u8 aMJN4_line_alpha(s64 t);
// The overlay drawing of the black screen and the line.
void aMJN4_prenmi_draw(Game_play* play);
void aMJN4_setup_think_proc(Actor* actor, Game_play* play, s32 row);

// ---- the frames' entries ----------------------------------------------------------------
void aMJN_actor_ct(Actor* actor, Game_play* play);
void aMJN2_actor_ct(Actor* actor, Game_play* play);
void aMJN3_actor_ct(Actor* actor, Game_play* play);
void aMJN4_actor_ct(Actor* actor, Game_play* play);
void aNMJ5_actor_ct(Actor* actor, Game_play* play);

extern Actor_profile actor_profile_108;
extern Actor_profile actor_profile_112;
extern Actor_profile actor_profile_30;
extern Actor_profile actor_profile_105;
extern Actor_profile actor_profile_177;
