// The way every building works, shared by the structure families: a family
// describes itself once (models, door table, raised ground, exit, lights,
// window, shadow) in a Structure_family and its own actor functions call
// these in the order every building follows. A family that works otherwise
// somewhere calls the pieces it keeps and does the rest itself.
#pragma once
#include "ac_structure.h"

struct Door_data;
struct Graph;

// One row of a family's door table: the process, the door animation's end
// and set (current) frame and its speed, and the door sound (0 none).
struct aSTR_door_row {
    aSTR_PROCESS_PROC process;
    f32 end;
    f32 set;
    f32 speed;
    u16 se;
};

// The indexes of the seven-row table of the shop-style doors.
enum {
    aSTR_ACTION_CLOSE_WAIT = 0,
    aSTR_ACTION_OPEN_WAIT = 1,
    aSTR_ACTION_CLOSE_DOOR = 2,
    aSTR_ACTION_OPEN_DOOR = 3,
    aSTR_ACTION_INTO_WAIT = 4,
    aSTR_ACTION_OPEN_DOOR_SLOW = 5,
    aSTR_ACTION_CLOSE_DOOR_SLOW = 6,
    aSTR_ACTION_DOOR7_NUM = 7,
};

// The end, set and speed of the seven rows of a 16-frame shop-style door;
// the two slow rows take the family's own speed.
void aSTR_door7_table(aSTR_door_row out[aSTR_ACTION_DOOR7_NUM], const aSTR_PROCESS_PROC process[aSTR_ACTION_DOOR7_NUM],
                      f32 slow_speed);

// The raised ground under a building. Either an explicit list (one addX,
// addZ per record) or a grid walked row by row (rows by addZ, columns by
// addX) whose listed cells are skipped while the table still advances past
// their records. Offsets are in world units (multiples of 40).
struct aSTR_ground {
    const struct mCoBG_unit_offset* table[2];
    const s16 (*list)[2];  // explicit list, or null for a grid
    s32 count;             // records of the list
    s32 columns;
    s32 rows;
    s16 x0;                // addX of the first column
    s16 z0;                // addZ of the first row
    const u8* skip;        // skipped cells (row * columns + column), or null
    s32 skip_num;
    const char* file;      // the diagnostic source path
};

struct Structure_family {
    cKF_Skeleton_R* skeleton[2];  // index 1 in winter
    cKF_Animation_R* door_anime[2];
    const aSTR_door_row* door_table;
    s32 door_num;
    aSTR_ground ground;
    f32 offset_x;  // world position from the unit centre the manager chose
    f32 offset_z;
    f32 cull_width;
    f32 cull_radius;
    f32 talk_distance;
    // 1 when the building is open (the door starts open); null: never.
    s32 (*is_open)(Structure_actor* structure, Game_play* play);
    // Whether the windows are lit now; null: never.
    s32 (*ctrl_light)(Structure_actor* structure, Game_play* play);
    u8 float_light;        // 1: the light is fvalue0 (0..1), else ivalue2 (0..0x3FFF)
    u8 play_in_process;    // 1: the skeleton plays only where the process plays it
    // The door hit check of the shop doors; each may be null.
    void (*start_door_check)(Structure_actor* structure, Game_play* play);
    void (*run_door_check)(Structure_actor* structure, Game_play* play);
    void (*end_door_check)(Structure_actor* structure, Game_play* play);
    // The door item on the home unit while the building stands; its own
    // function when it depends on the item, else the constant.
    u16 door_item;
    u16 (*door_item_of)(Structure_actor* structure);
    // The exit point, from the home position, and the exit record's values.
    f32 exit_x;
    f32 exit_z;
    u8 exit_direction;
    u16 exit_arg;
    u8 exit_music_wipe;  // 1: the music wipe request follows the exit record
    const Door_data* entry_door;
    // Drawing.
    s16 pal_no;
    u8 palette_xlu;                // 1: the palette also in segment 8 of the translucent buffer
    void (*preset)(Graph* graph);  // the lit, fogged preset of the opaque buffer
    s32 frame_joint;               // window frame joint, -1 none
    u8 frame_env;                  // 1: environment colour at the frame joint, else primitive
    u8 frame_alpha;
    u8 light_rgb[3];               // the full colour of lit windows
    u8 round_light;                // 1: light components are rounded, else truncated
    s32 window_joint;              // -1 none
    Gfx* window_model[2];
    u8 window_xlu;                 // 1: window into the translucent buffer, else the shadow buffer
    void (*window_preset)(Graph* graph);
    const Structure_shadow_data* shadow;
    s32 shadow_flag;
    f32 shadow_lift;  // the current matrix moved up by this before the shadow
};

// ---- small rules -------------------------------------------------------------------

// Night for window lights: after 17:59:59 or at most 4:59:59.
s32 aSTR_is_night(s32 now_sec);
// The villager house's rule, which counts 5:00:00 as night too.
s32 aSTR_is_night_house(s32 now_sec);
// The light value as 0..1.
f32 aSTR_light_level(const Structure_actor* structure, const Structure_family* family);
// The packed form of a raised-unit record the collision layer takes.
u64 aSTR_unit_offset_value(const struct mCoBG_unit_offset* record);
// 1 when the player stands on the building's exit point (truncated x and z).
s32 aSTR_player_on_exit(const Structure_actor* structure, Game_play* play, const Structure_family* family);

// ---- the family functions' bodies ---------------------------------------------------

void aSTR_base_ct(Structure_actor* structure, Game_play* play, const Structure_family* family);
void aSTR_base_dt(Structure_actor* structure, Game_play* play, const Structure_family* family);
// The first frame: the door item on the home unit, one move, then move is
// the actor's move from now on.
void aSTR_base_init(Structure_actor* structure, Game_play* play, const Structure_family* family, mActor_proc move);
void aSTR_base_move(Structure_actor* structure, Game_play* play, const Structure_family* family);
void aSTR_base_draw(Structure_actor* structure, Game_play* play, const Structure_family* family);

void aSTR_set_bgOffset(Structure_actor* structure, const Structure_family* family, s32 index);
void aSTR_setup_action(Structure_actor* structure, const Structure_family* family, s32 index);
// Chases the light towards its target; at_once sets it.
void aSTR_ctrl_light(Structure_actor* structure, Game_play* play, const Structure_family* family, s32 at_once);
void aSTR_rewrite_out_data(Structure_actor* structure, Game_play* play, const Structure_family* family);

// ---- process pieces ------------------------------------------------------------------

// A door moving: once the animation has ended, the given waiting process.
void aSTR_door_moving(Structure_actor* structure, const Structure_family* family, s32 next_action);
// Into wait: once the player's door action is entering this building, the
// exit record and the scene change.
void aSTR_into_wait(Structure_actor* structure, Game_play* play, const Structure_family* family);
// Door walk: asks the player to walk through the door at pos; into wait
// when the player takes it. Returns 1 when taken.
s32 aSTR_request_door_walk(Structure_actor* structure, Game_play* play, const Structure_family* family,
                           const xyz_t* pos, s16 angle);
// The structure that the player's door action is entering, or null.
void* aSTR_player_door_label(Game_play* play);

// The closed-door talk every building gives the same set-up: the message,
// no speaker name, camera kind 1, any item may stay in hand, the building
// may be listened to, the red-brown window.
void aSTR_closed_door_talk_setup(s32 msg_no);
// The unit 80 in front of a door: flag 1 takes what lies there (a snowman
// is just cleared, a buried or dug spot is kept at the police box as the
// item it turns into, any other item is kept there as it is), clears the
// buried bit and holds the unit with 0xFFFF while the building stands; flag
// 0 frees it again.
void aSTR_change_FGUnit(Structure_actor* structure, s32 flag);

// Where the raised-ground records go; tests listen here.
extern void (*aSTR_set_offset)(xyz_t wpos, u64 value, const char* file, s32 line);
// The music wipe request after an exit record.
#define aSTR_EXIT_MUSIC_WIPE 8552
