// actor/fish/: the fish of the town's rivers, pond and sea: the fish-shadow
// manager and its fish record (this header), fish spawning, the river and
// pond program, the sea program, the escaping shadow and the released fish.
//
// Every fish lives in one manager actor (profile 107) that owns nine fish
// records, runs each one's behaviour program once a frame, removes the ones
// the player left behind and draws them as shadows (the one on the line as a
// model). The fish are not on the play scene's actor lists: each is an Actor
// set up from a private dummy profile and driven only by the manager; the
// rest of the game reaches them through the manager's clip.
//
// A fish talks with the fishing float only through the float's record. The
// names the fish code uses for the float's fields:
//
//   fish code       Uki_actor field    meaning
//   hook_actor      fish_actor         the fish on the line (later the catch)
//   touch_flag      touched            a nibble this frame
//   landing_flag    splashed           the cast landed this frame
//   cast_timer      settle_timer       frames after the landing before fish count
//   gyo_state       fish_state         fish to float: 0 none, 1 arrived, 2 bites
//   uki_state       for_fish           float to fish: 0 idle ... 8 let go
//   gyo_type        fish_kind          the kind on the line
//   gyo_size        fish_scale         the catch's size while it is put away
//   gyo_pos         fish_pos           the biting fish's position
//   uki_pos         actor.world        the float's world position
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "collision/m_collision_obj.h"

struct Game_play;
struct Gyoei_actor;
struct Uki_actor;

#define GYOEI_PROFILE 107
#define GYO_RELEASE_PROFILE 129
#define GYO_KAGE_PROFILE 133
#define CLIP_GYOEI 43

#define aGYO_KIND_NUM 53
#define aGYO_SLOT_NUM 9
#define aGYO_SLOT_PLAIN 2  // slots in use while seamless drawing is off
#define aGYO_ITEM_BASE 0x2300
#define aGYO_SIZE_CLASS_NUM 8

// Named kinds.
#define aGYO_KIND_IWANA 19
#define aGYO_KIND_SAKE 22
#define aGYO_KIND_KASEKI 31
#define aGYO_KIND_WHALE 48
#define aGYO_KIND_JUNK_FIRST 49
#define aGYO_KIND_JUNK_LAST 51
#define aGYO_KIND_RIVER_MOUTH_SAKE 52

// gyo_flags
#define aGYO_FLAG_FLOAT_BUSY 0x0001   // another fish holds the float
#define aGYO_FLAG_AT_FLOAT 0x0002     // this fish approaches or holds the float
#define aGYO_FLAG_MODEL 0x0004        // drawn as the fish model
#define aGYO_FLAG_WANT_MODEL 0x0008   // switch to the model next frame
#define aGYO_FLAG_TAKEN 0x0010        // the player took it; scale follows the float
#define aGYO_FLAG_REMOVE 0x0020       // removed at the end of the manager's frame
#define aGYO_FLAG_WALL_TURNED 0x0040  // turned at a wall during this escape
#define aGYO_FLAG_TURNING 0x0080      // swim pattern 2 still turning
#define aGYO_FLAG_FADING 0x0100       // fading out (waterfall, bridge)
#define aGYO_FLAG_FLAPPING 0x0200     // out of the water on the line

typedef void (*aGYO_action_proc)(Gyoei_actor* fish, Game_play* play);

typedef struct Gyoei_actor {
    Actor actor;
    Uki_actor* uki;
    s32 exist;
    s32 draw_type;  // 0 shadow, 1 model
    s32 type;       // kind 0-52 (52 becomes 22 at set-up)
    s16 size_type;
    s32 action;
    aGYO_action_proc action_proc;
    s32 anime_count;
    f32 speed_step;
    f32 target_speed;
    f32 bg_range;
    ClObjPipe pipe;
    s32 timer;
    f32 ripple_count;
    f32 swim_phase;
    s16 splash_timer;
    s16 work0;
    s16 work1;
    s16 release_angle;
    s16 wiggle_phase;
    s16 wiggle_angle;
    s16 wiggle_time;
    s16 wiggle_wait;
    u16 touch_count;
    u16 gyo_flags;
    u8 swim_type;
    u8 escape_flag;
    s32 alpha;
    s32 bg_flag;
} Gyoei_actor;

// A request to create a fish.
typedef struct Gyoei_make_data {
    s32 type;
    xyz_t position;
    s32 block_x;
    s32 block_z;
    s32 extra;
    Game_play* game;
} Gyoei_make_data;

// The manager's clip (clip slot 43). Callers test the slot first.
typedef struct Gyoei_clip {
    s32 (*make_gyoei)(Gyoei_make_data* data);
    void* unused;
    void (*destruct)(Gyoei_actor* fish, Game_play* play);
    void (*ballcheck)(const xyz_t* pos, f32 size, s16 mode);
    void (*hitcheck)(const xyz_t* pos, s16 size_class);
    s32 (*chk_live_gyoei)(s32 block_x, s32 block_z, Game_play* play);
    Gyoei_actor* (*search_near_gyoei)(Game_play* play, f32 x, f32 z);
} Gyoei_clip;

typedef struct Gyoei_ctrl_actor {
    Actor actor;
    Gyoei_actor fish[aGYO_SLOT_NUM];
    u8 release_flag[4];
    s32 release_type[4];  // kinds of the released fish in flight, -1 free
} Gyoei_ctrl_actor;

extern Actor* aGYO_ctrlActor;
extern Actor_profile Gyoei_Profile;

// Tables by kind.
extern s16 gyoei_type[aGYO_KIND_NUM][4];  // size class, search index, bite index
extern const u8 aGYO_prog_type[aGYO_KIND_NUM];
extern const u8 aGYO_anime_ptn[aGYO_KIND_NUM];
extern const f32 aGYO_hosei_y[aGYO_KIND_NUM];
// The hand-over and the float read one model a kind; the fish draws three.
extern Gfx* aGYO_displayList[aGYO_KIND_NUM];
const Gfx* aGYO_model(s32 kind, s32 frame);
// Tables by size class.
extern const f32 aGYO_shadow_scale[aGYO_SIZE_CLASS_NUM];
extern const f32 aGYO_dec_step[aGYO_SIZE_CLASS_NUM];
// The shadow's ripple: two texture indexes and a level-of-detail fraction by frame.
extern const u8 aGYO_2tile_texture_idx[20][2];
extern const u8 aGYO_prim_f[20];

// Rod tables (rod x 5 + column).
extern const f32 aGYO_search_area[10];
extern const f32 aGYO_search_angle[10];
extern const f32 aGYO_bite_time[10];
// 1 with the golden rod in hand, else 0.
s32 aGYO_get_uki_type(void);

// The size class of a kind, 0 for a kind without tables.
s32 aGYO_size_class(s32 kind);
bool aGYO_kind_valid(s32 kind);

// The clip's routines.
s32 aGYO_make_gyoei(Gyoei_make_data* data);
void aGYO_destruct(Gyoei_actor* fish, Game_play* play);
void aGYO_ballcheck(const xyz_t* pos, f32 size, s16 mode);
void aGYO_hitcheck(const xyz_t* pos, s16 size_class);
s32 aGYO_chk_live_gyoei(s32 block_x, s32 block_z, Game_play* play);
Gyoei_actor* aGYO_search_near_gyoei(Game_play* play, f32 x, f32 z);

// The programs' init routines by program number.
void aGTT_actor_init(Actor* fish, Game_play* play);
void aGKK_actor_init(Actor* fish, Game_play* play);

// The shadow of one fish, as the manager and the escaping shadow draw it.
void aGYO_draw_shadow(Game_play* play, const Actor* a, s32 ripple_frame, s32 alpha, s16 yaw_offset);
