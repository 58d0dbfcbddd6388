// actor/structures/: the structure actors (buildings, shop interiors,
// station, train) and the structure manager that makes them: the record
// every structure kind shares, the manager's clip in slot 35 with its pools
// of actor and overlay areas, and the seasonal palettes of the buildings.
// The shared way a building works (construction, door processes, lights,
// raised ground, drawing) is in ac_structure_base.h.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "graphics/c_keyframe.h"

struct Game_play;

// The most joints a building's skeleton may have. The joint work tables hold
// the root translation first, then one rotation per joint.
#define aSTR_JOINT_MAX 15

struct Structure_actor;
typedef void (*aSTR_PROCESS_PROC)(Structure_actor* structure, Game_play* play);

// The record of every structure actor; the manager's actor areas are exactly
// this size, so a kind whose record is larger cannot be made from them.
struct Structure_actor {
    Actor actor;
    s32 keyframe_result;  // 1 once the door animation has reached its end (or nothing plays)
    cKF_SkeletonInfo_R keyframe;
    s32 keyframe_frame;  // current frame, truncated; 1 after construction
    s_xyz work[aSTR_JOINT_MAX + 1];
    s_xyz morph[aSTR_JOINT_MAX + 1];
    aSTR_PROCESS_PROC process;  // the current door process
    s32 ivalue0;
    s32 ivalue1;
    s32 request;  // door request; the manager sets 4 or 5 when the player comes out
    s32 action;   // index of the current process
    s32 ivalue2;  // integer light 0..0x3FFF in the families that keep it so
    void* pvalue0;
    s32 ivalue3;
    void* pvalue1;
    f32 fvalue0;  // float light 0..1 in the families that keep it so
    f32 fvalue1;
    f32 fvalue2;
    f32 fvalue3;
    s32 season;  // read at construction, kept for the actor's lifetime
    u8 family_data[28];
};

// Every record of a kind the manager makes (item numbers 0x5xxx) lives in
// one actor area: a kind with a record of its own states that it fits.
#define aSTR_ASSERT_FITS_AREA(record) \
    static_assert(sizeof(record) <= sizeof(Structure_actor), #record " must fit a structure actor area")
aSTR_ASSERT_FITS_AREA(Structure_actor);

// One raised ground unit: attribute (100 keeps the unit's own), five height
// offsets in steps of 10 (centre, then the four corners) and the slate flag.
// The collision layer has an array of this name, hence the struct keyword.
struct mCoBG_unit_offset {
    u8 attribute;
    s8 height[5];
    u8 slate;
};
static_assert(sizeof(struct mCoBG_unit_offset) == 7, "raised-unit records are 7 bytes");

// A building's ground shadow as the bg-item clip draws it.
struct Structure_shadow_data {
    u32 vtx_num;
    const u8* vtx_fix;  // per vertex: 1 moved by the shadow length, 0 fixed
    f32 size;           // the shadow length
    Vtx* vtx;
    Gfx* dl;
};

// Draws the shadow through the bg-item clip; nothing without the clip or
// when the shadow does not fit its objects (aSTR_shadow_fits).
void aSTR_draw_shadow(Game_play* play, const Structure_shadow_data& shadow, s32 flag);

// ---- the manager's clip (slot 35) --------------------------------------------------

#define aSTR_ACTOR_AREA_NUM 32
#define aSTR_OVERLAY_AREA_NUM 32
#define aSTR_OVERLAY_AREA_SIZE 1152
#define aSTR_PAL_NUM 98

typedef Actor* (*aSTR_SETUP_ACTOR_PROC)(Game_play* play, u16 item, s16 arg, f32 x, f32 z);
typedef void* (*aSTR_GET_OVERLAY_AREA_PROC)(Actor_dlftbl* row);
typedef void (*aSTR_FREE_OVERLAY_AREA_PROC)(Actor_dlftbl* row);
typedef void* (*aSTR_GET_ACTOR_AREA_PROC)(void);
typedef void (*aSTR_FREE_ACTOR_AREA_PROC)(Actor* actor);
typedef u16* (*aSTR_GET_PAL_SEGMENT_PROC)(s16 pal_no);

struct aSTR_overlay_slot {
    u8* area;
    s32 used;
};

typedef struct Structure_clip {
    // Makes the structure actor of an item number at a unit centre; on
    // success it writes 0xFFFF on that unit, so a later pass skips it.
    // None: the caller tries again later.
    aSTR_SETUP_ACTOR_PROC setupActor_proc;
    // Gives a table row a free overlay area (and returns it); none when all
    // are in use.
    aSTR_GET_OVERLAY_AREA_PROC get_overlay_area_proc;
    aSTR_FREE_OVERLAY_AREA_PROC free_overlay_area_proc;
    // One free actor area of sizeof(Structure_actor) bytes; null when none.
    aSTR_GET_ACTOR_AREA_PROC get_actor_area_proc;
    // Takes an area back; anything that is not an area changes nothing.
    aSTR_FREE_ACTOR_AREA_PROC free_actor_area_proc;
    Structure_actor* actor_area[aSTR_ACTOR_AREA_NUM];
    s32 actor_area_used[aSTR_ACTOR_AREA_NUM];
    aSTR_overlay_slot overlay_area[aSTR_OVERLAY_AREA_NUM];
    // The current season's palette of a structure palette number; null
    // outside 0..97.
    aSTR_GET_PAL_SEGMENT_PROC get_pal_segment;
} Structure_clip;
static_assert(sizeof(Structure_clip) == 944, "the structure clip is 944 bytes with 64-bit pointers");

// ---- the manager (profile 69) ------------------------------------------------------

typedef struct Structure_manager_actor {
    Actor actor;
    u16 door_item;      // the building the player came out of; 0 once handled
    u8 door_exit_kind;  // exit kind of that door record
    s32 heli_timer;     // helicopter sound countdown in frames
} Structure_manager_actor;

#define aSTR_PROFILE_ID 69
#define aSTR_HOUSE_PROFILE 40
#define aSTR_STATION_PROFILE 60
#define aSTR_STATION_ITEM 0x5809
#define aSTR_TABLE_FIRST 0x5800
#define aSTR_TABLE_NUM 114

// The helicopter sound request in Common_data: bit 0 requested, bit 1 the
// countdown runs.
#define aSTR_HELI_REQUEST 0x01
#define aSTR_HELI_COUNTING 0x02
#define aSTR_HELI_SE 108

// The setup table's first column: the profile id of structure item
// 0x5800 + i.
extern const s16 aSTR_setupInfo_table[aSTR_TABLE_NUM];

// The profile that makes a structure item, or -1 for numbers that are no
// structure the manager makes (checked before any table read).
s16 aSTR_item_profile(u16 item);

Actor* aSTR_setupActor_proc(Game_play* play, u16 item, s16 arg, f32 x, f32 z);
void* aSTR_get_overlay_area_proc(Actor_dlftbl* row);
void aSTR_free_overlay_area_proc(Actor_dlftbl* row);
void* aSTR_get_actor_area_proc(void);
void aSTR_free_actor_area_proc(Actor* actor);
u16* aSTR_get_pal_segment(s16 pal_no);
// A structure palette as the actors reach it, through the structure clip:
// null while no clip (or no palette proc) is set.
u16* aSTR_clip_pal_segment(s16 pal_no);
void aSTR_init_clip_area(void);
void aSTR_free_clip_area(void);

void aSTR_actor_ct(Actor* actor, Game_play* play);
void aSTR_actor_dt(Actor* actor, Game_play* play);
void aSTR_actor_move(Actor* actor, Game_play* play);
void aSTR_check_door_data(Structure_manager_actor* manager, Game_play* play);
void aSTR_heli_se_ctrl(Structure_manager_actor* manager);

// The palette stores the disc data fills: seasons 0-2, then winter.
extern u16 aSTR_palette_data[2][aSTR_PAL_NUM][16];

// The simple building shapes a skeleton may wear when the game data gives
// none of its own: per shape a joint table (a root, then the body that
// wears the shape's model, then any bare joints the building's draw hangs a
// part on), the model's commands and its vertices. The
// pointers are the program's; every other byte comes from the disc.
enum {
    aSTR_SHAPE_HOUSE,
    aSTR_SHAPE_MY_HOUSE,
    aSTR_SHAPE_BRIDGE,
    aSTR_SHAPE_SHOP,
    aSTR_SHAPE_STATION,
    aSTR_SHAPE_POST_OFFICE,
    aSTR_SHAPE_POLICE_BOX,
    aSTR_SHAPE_MUSEUM,
    aSTR_SHAPE_TAILOR,
    aSTR_SHAPE_DUMP,
    aSTR_SHAPE_STALL,
    aSTR_SHAPE_MAT,
    aSTR_SHAPE_GROUNDHOG,
    aSTR_SHAPE_CAR,
    aSTR_SHAPE_FORTUNE,
    aSTR_SHAPE_TENT,
    aSTR_SHAPE_SNOW_HUT,
    aSTR_SHAPE_HARVEST_TABLE,
    aSTR_SHAPE_BROKER,
    aSTR_SHAPE_WAGON,
    aSTR_SHAPE_LIGHTHOUSE,
    aSTR_SHAPE_TRAIN,
    aSTR_SHAPE_TRAIN_CAR,
    aSTR_SHAPE_FALL,
    aSTR_SHAPE_RESERVE,
    aSTR_SHAPE_RADIO,
    aSTR_SHAPE_COUNT_BOARD,
    aSTR_SHAPE_COUNT_CLOCK,
    aSTR_SHAPE_MOON_STAND,
    aSTR_SHAPE_BASKET,
    aSTR_SHAPE_BALLS,
    aSTR_SHAPE_CARP,
    aSTR_SHAPE_LOTUS,
    aSTR_SHAPE_TOURNEY,
    aSTR_SHAPE_WINDMILL,
    aSTR_SHAPE_MIKAN_BOX,
    aSTR_SHAPE_STATUE,
    aSTR_SHAPE_FLAG,
    aSTR_SHAPE_MONUMENT,
    aSTR_SHAPE_BOAT,
    aSTR_SHAPE_COTTAGE_MY,
    aSTR_SHAPE_COTTAGE_NPC,
    aSTR_SHAPE_MAILBOX,
    aSTR_SHAPE_SHRINE,
    aSTR_SHAPE_TENDER,
    aSTR_SHAPE_RAINBOW,
    aSTR_SHAPE_NOTICE,
    aSTR_SHAPE_SHRINE_TRUNK,
    aSTR_SHAPE_SHRINE_LEAVES,
    aSTR_SHAPE_SHRINE_FIGURE,
    aSTR_SHAPE_SHRINE_STATUE,
    aSTR_SHAPE_SHRINE_WATER,
    aSTR_SHAPE_TRAIN_DOOR,
    aSTR_SHAPE_TRAIN_VIEW,
    aSTR_SHAPE_MAILBOX_FLAG,
    aSTR_SHAPE_COTTAGE_WINDOW,
    aSTR_SHAPE_MOON_SEAT,
    aSTR_SHAPE_MANNEQUIN,
    aSTR_SHAPE_UMBRELLA_STAND,
    aSTR_SHAPE_NUM
};
// Room for eight joints a shape: most fill two (the root and the body), the
// buildings whose draws hang a part on a later joint (the mailbox's flag on
// joint 3, the cottages' windows on joint 6, the moon-viewing bench's seat
// on joint 7) fill as many as that takes.
enum { aSTR_SHAPE_JOINTS = 8, aSTR_SHAPE_COMMANDS = 32, aSTR_SHAPE_VERTICES = 16 };
extern cKF_Joint_R aSTR_shape_joints[aSTR_SHAPE_NUM][aSTR_SHAPE_JOINTS];
extern Gfx aSTR_shape_model[aSTR_SHAPE_NUM][aSTR_SHAPE_COMMANDS];
extern Vtx aSTR_shape_model_v[aSTR_SHAPE_NUM][aSTR_SHAPE_VERTICES];
// A skeleton per shape for the structures whose skeletons the game data
// gives under no name of their own: each points at its shape's joint table
// and has no joints until the disc fills its counts.
extern cKF_Skeleton_R aSTR_shape_skeleton[aSTR_SHAPE_NUM];

// Where the helicopter sound goes; tests listen here.
extern void (*aSTR_sound_trg)(u16 se, const xyz_t* pos);
