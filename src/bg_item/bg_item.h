// The bg-item actor: it shows the town's item layer (trees, stumps, flowers,
// weeds, rocks, fences, signs, holes, buried marks, loose items) on the
// blocks around the player, in four seasonal variants built from one body of
// code, and animates every visible change of the layer through its clip
// (clip slot 29): drops, flung items, fruit, holes, pitfalls, the money rock,
// the shine spot and fading items.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "field/m_field_info.h"
#include "services/m_lib_types.h"
#include "graphics/sys_matrix.h"
#include "frame/THA_GA.h"
#include "libvinery/dlemu/dlemu.h"

struct Game_play;
struct Graph;

// Item numbers with a meaning of their own here.
#define bIT_RESERVED 0xFFFF
#define bIT_HIVE 0x0062
#define bIT_SHINE_SPOT 0x005C
#define bIT_SHINE_HOLE 0x005D
#define bIT_STRUCK_ROCK 0x006F

// ---- draw data (built-in per variant) -------------------------------------------

struct bIT_draw_entry;
typedef void (*bIT_draw_loop)(Graph* graph, THA_GA* buf, const struct bIT_draw_list* list, bIT_draw_entry* entry,
                              Gfx (*dl_table)[2]);
typedef void (*bIT_shadow_loop)(Graph* graph, THA_GA* buf, const struct bIT_draw_list* list, s32 vtx_num,
                                Vtx* vtx, bIT_draw_entry* entry, Gfx (*dl_table)[2]);

struct bIT_draw_list {
    bIT_draw_loop draw;       // null for a shadow list
    bIT_shadow_loop shadow;   // null for a model list
    u8 mat_idx;               // material list drawn once per table
    u8 gfx_idx;               // first model list; the unit's variant is added
};

// One model kind: its display lists (list i is dl_table[i], a registered
// data object), its draw lists and its shadow.
struct bIT_draw_part {
    Gfx (*dl_table)[2];
    s32 dl_num;        // lists in dl_table
    s32 list_num;      // draw lists (1-3)
    const bIT_draw_list* const* lists;
    s32 shadow_vtx_num;
    Vtx* shadow_vtx;
    f32 shadow_len;
    const u8* shadow_flags;  // 1: the vertex moves with the time-of-day stretch
    const bIT_draw_list* shadow_list;  // null: no shadow
};

struct bIT_draw_part_row {
    const bIT_draw_part* part;  // null: the nothing type
    u8 flags;                   // bit 1: scatter by the random offsets
};

struct bIT_type_data {
    u8 variant;
    s16 type;
    const f32* pos_x;  // 16 column positions
    const f32* pos_z;  // 16 row positions
};

// The six type-data tables of a variant, in their fixed order.
struct bIT_type_data_set {
    const bIT_type_data* bg_item;   // 0x000-0x092
    const bIT_type_data* bg_item2;  // 0x800-0x869
    const bIT_type_data* ftr;
    const bIT_type_data* item1;
    const bIT_type_data* crack;
    const bIT_type_data* dummy;
};

struct bXI_light {
    s16 phase;
    s16 colour;
};

// What makes one variant a variant.
struct bIT_variant {
    s16 profile;
    s16 type_num;        // types walked (133, Christmas 135)
    s16 nothing_type;    // 133 / 135
    s16 dummy_type;      // 132 / 134
    s16 item_base;       // 75 / 77: item types are base + table number
    const bIT_draw_part_row* draw_part_table;
    const bIT_type_data_set* type_data;
    s32 (*talk_check)(s32 type);
    u8 xmas;
    u8 winter;
};

extern const f32 pos_table[16];
extern const f32 pos_table2[16];
extern const f32 rnd_data_x[16];
extern const f32 rnd_data_z[16];
extern const bIT_variant bIT_variant_normal;
extern const bIT_variant bIT_variant_cherry;
extern const bIT_variant bIT_variant_winter;
extern const bIT_variant bIT_variant_xmas;

struct bIT_tree_cut {
    u16 item;
    u8 count;
};
extern const bIT_tree_cut tree_cut_tbl[83];

// The plain shapes the kinds' models call until the game data gives the
// kinds' own lists: a tree for the trees, palms and cedars, a low tuft for
// weeds and flowers, a small block for every other thing lying on the
// ground (holes and cracks have none). Each model starts with the load of
// its own vertices, whose address is the program's; the disc fills the rest.
enum { bIT_SHAPE_TREE, bIT_SHAPE_PLANT, bIT_SHAPE_THING, bIT_SHAPE_NUM };
enum { bIT_SHAPE_COMMANDS = 32, bIT_SHAPE_VERTICES = 16 };
extern Gfx bIT_shape_model[bIT_SHAPE_NUM][bIT_SHAPE_COMMANDS];
extern Vtx bIT_shape_model_v[bIT_SHAPE_NUM][bIT_SHAPE_VERTICES];
// The shape a kind's model is named for (-1 none).
s32 bIT_shape_of(const char* part_name);

// ---- per-block draw tables ------------------------------------------------------

struct bIT_draw_entry {
    MtxF mtx;
    bXI_light* light;
    s16 next;
    u8 culled;
    s8 variant;
};

struct bIT_draw_tbl {
    bIT_draw_entry entry[257];
    u16* type_head;
    u16 type_num;
    u16 valid;
};

struct bIT_draw_data {
    const bIT_draw_part_row* draw_part_table;
    const bIT_type_data_set* type_data;
    const f32* pos_table;
    u16* palette[10];
    const bIT_variant* variant;
};

// ---- clip records ----------------------------------------------------------------

struct bIT_drop;
typedef void (*bIT_drop_proc)(bIT_drop* drop);
struct bIT_drop_draw_data;
typedef void (*bIT_drop_draw_proc)(Game_play* play, bIT_draw_data* data, bIT_drop* drop);

struct bIT_drop {
    bIT_drop_proc step;
    bIT_drop_draw_proc draw;
    bIT_drop_proc finish;
    u16 item;
    u16 draw_item;
    xyz_t position;
    xyz_t target;
    xyz_t scale;
    xyz_t offset;
    s_xyz rotation;
    f32 time;
    s16 duration;
    f32 wobble_amp;
    s16 wobble_angle;
    s16 wobble_step;
    s16 heading;
    f32 speed;
    f32 vspeed;
    f32 accel;
    u16 flags;
    s16 bounces;
    s16 fade_step;
    u8 alpha;
    u16 target_item;
    u16 fade_amount;
    u16 fade_start;
    f32 bounce_factor;
    s16 start_wait;
    f32 height_span;
    s16 ground_wait;
    s16 sound_count;
    Actor* bee;
    s16 bee_wait;
    s16 delay;
    xyz_t start;
    f32 vy0;
    u8 remote;
};

enum {
    bIT_DROP_GROW = 0x0001,
    bIT_DROP_PLANT = 0x0002,
    bIT_DROP_NO_WRITE = 0x0004,
    bIT_DROP_INTO_HOLE = 0x0008,
    bIT_DROP_SPIN = 0x0010,
    bIT_DROP_FADE = 0x0020,
    bIT_DROP_SPIN_BACK = 0x0040,
    bIT_DROP_LATE_START = 0x0080,
    bIT_DROP_POP_SOUND = 0x0100,
    bIT_DROP_FLOAT = 0x0200,
    bIT_DROP_QUICK = 0x0400,
    bIT_DROP_MONEY_BAG = 0x1000,
    bIT_DROP_LAND_SOUND = 0x2000,
    bIT_DROP_HOLDS_UNIT = 0x4000,  // a hive's flight reserved its target unit
};

struct bIT_drop_list {
    bIT_drop* drop;
    s16 count;
};

struct bIT_pit {
    xyz_t position;
    f32 scale;
    s16 state;
    u16 item;
    s16 counter;
    s16 faller;
};

struct bIT_hole_effect {
    xyz_t position;
    f32 scale;
    s16 kind;  // 0 free, 1 dig, 2 fill
    u16 hole_item;
    u16 item;
    u16 frame;
    u16 frames;
    s16 wait;
    u8 remote;
};

struct bIT_shin_effect {
    xyz_t position;
    s16 item;
    u16 state;
};

struct bIT_ten_coin {
    xyz_t position;
    f32 swing_amp;
    s16 direction;
    u16 item;
    s16 swing_angle;
    s16 swing_step;
    s16 state;  // 0 free, 1 swinging, 2 resting
    s16 timer;
    s16 timer_len;
    s16 strikes;
};

struct bIT_fade {
    xyz_t position;
    u16 item;
    u8 alpha;
    u8 active;
};

#define bIT_DROP_A_NUM 38
#define bIT_DROP_B_NUM 12
#define bIT_PIT_NUM 13
#define bIT_HOLEFX_NUM 4
#define bIT_COIN_NUM 5
#define bIT_FADE_NUM 3

struct bIT_item_data {
    bIT_draw_tbl draw_tbl[4];
    u8 tree_atr[4][256];
    mFI_item_table item_table;
    bIT_draw_data draw_data;
    bIT_drop_list drop_list[2];
    bIT_pit pit[bIT_PIT_NUM];
    bIT_drop drop_a[bIT_DROP_A_NUM];
    bIT_drop drop_b[bIT_DROP_B_NUM];
    bIT_hole_effect holefx[bIT_HOLEFX_NUM];
    bIT_shin_effect shine;
    bIT_ten_coin ten_coin[bIT_COIN_NUM];
    bIT_fade fade[bIT_FADE_NUM];
    s32 (*talk_check)(s32 type);
    u16 flags;
    s32 tbl_idx[4];
    u16 type_head[4][134];
};

struct bIT_actor {
    Actor actor;
    bIT_item_data work;
};

// The Christmas form: four light blocks ahead of the item data.
struct bXI_light_block {
    bXI_light light[257];
    u16 type_head[136];
};
struct bXI_actor {
    Actor actor;
    bXI_light_block light_block[4];
    bIT_item_data work;
};

// ---- the clip ---------------------------------------------------------------------

struct bIT_shadow_data {
    s32 vtx_num;
    const u8* shift_flags;
    f32 shift_factor;
    Vtx* vtx;
    Gfx* dl;
};

typedef void (*bIT_hook)(Gfx** cursor, void* data);

struct bIT_clip {
    bIT_item_data* item_data;                                                    // 0
    void (*draw_shadow)(Game_play* play, const bIT_shadow_data* data, s32 mode);  // 1
    void (*single_draw)(Game_play* play, u16 item, const xyz_t* pos, bIT_hook before, bIT_hook after, void* data,
                        f32 scale);                                              // 2
    s32 (*tree_cutcount_check)(Game_play* play, s32 ux, s32 uz);                 // 3
    s32 (*dig_hole_effect_entry)(u16 item, xyz_t pos, s32 frames, s32 delay);     // 4
    s32 (*bury_hole_effect_entry)(u16 item, xyz_t pos, s32 frames);               // 5
    s32 (*pit_fall)(u16 item, s32 ux, s32 uz, s16 faller);                        // 6
    s32 (*pit_fall_stop)(u16 item, s32 ux, s32 uz, s16 faller);                   // 7
    s32 (*pit_exit)(u16 item, s32 ux, s32 uz, s16 faller);                        // 8
    void* unused9;                                                               // 9
    s32 (*rand_pos_get)(xyz_t* out, xyz_t pos);                                   // 10
    s32 (*ten_coin_entry)(xyz_t pos, s16 direction);                              // 11
    s32 (*fruit_set)(u16 fruit, s32 ux, s32 uz, s32 count, s32 mode);             // 12
    s32 (*fly_entry)(u16 item, xyz_t pos, s16 angle);                             // 13
    void (*tree_fruit_drop)(u16 tree, s32 ux, s32 uz, xyz_t* out);                // 14
    s32 (*player_drop_entry)(Game_play* play, u16 item, s32 ux, s32 uz, s16 delay);  // 15
    s32 (*drop_entry_v1)(u16 item, xyz_t start, xyz_t target);                    // 16
    void* unused17;                                                              // 17
    void* unused18;                                                              // 18
    Actor* actor;                                                                // 19
    s32 (*fade_entry)(u16 item, xyz_t pos);                                       // 20
};
static_assert(sizeof(bIT_clip) == 21 * sizeof(void*), "the bg-item clip has 21 slots");

// The clip of the living bg-item actor, null when none.
bIT_clip* bIT_get_clip(void);

// ---- the actor (bg_item_actor.cpp) -----------------------------------------------
void bIT_actor_ct(Actor* actor, Game_play* play);
void bIT_actor_dt(Actor* actor, Game_play* play);
void bIT_actor_move(Actor* actor, Game_play* play);
void bIT_actor_draw(Actor* actor, Game_play* play);
void bCI_actor_ct(Actor* actor, Game_play* play);
void bCI_actor_dt(Actor* actor, Game_play* play);
void bCI_actor_move(Actor* actor, Game_play* play);
void bCI_actor_draw(Actor* actor, Game_play* play);
void bWI_actor_ct(Actor* actor, Game_play* play);
void bWI_actor_dt(Actor* actor, Game_play* play);
void bWI_actor_move(Actor* actor, Game_play* play);
void bWI_actor_draw(Actor* actor, Game_play* play);
void bXI_actor_ct(Actor* actor, Game_play* play);
void bXI_actor_dt(Actor* actor, Game_play* play);
void bXI_actor_move(Actor* actor, Game_play* play);
void bXI_actor_draw(Actor* actor, Game_play* play);
s32 bg_item_talking_display_limit_check(s32 type);
s32 bg_cherry_item_talking_display_limit_check(s32 type);
s32 bg_winter_item_talking_display_limit_check(s32 type);
s32 bg_xmas_item_talking_display_limit_check(s32 type);
void bg_item_common_construct(Game_play* play, bIT_item_data* work);
void bg_item_common_destruct(Game_play* play, Actor* actor, bIT_item_data* work);
void bg_item_common_move(Game_play* play, Actor* actor, bIT_item_data* work);
// The item data of an actor of any of the four variants.
bIT_item_data* bIT_actor_work(Actor* actor);

// Season swap.
void mBI_ct(void);
void mBI_move(Game_play* play);
void mBI_change_bg_item(Game_play* play);
Actor* mBI_search_bg_item(Actor_info* info);
void mBI_make_bg_item(Game_play* play);

extern Actor_profile BgItem_Profile;
extern Actor_profile BgCherryItem_Profile;
extern Actor_profile BgWinterItem_Profile;
extern Actor_profile BgXmasItem_Profile;
extern Actor_profile BgPoliceItem_Profile;
extern Actor_profile BgPostItem_Profile;

// ---- classification and draw tables (bg_item_table.cpp) -------------------------
void fg_no2fg_type(u16 item, bIT_type_data* out, u32 col, const bIT_type_data_set* set, const bIT_variant* v);
s32 bIT_individual_draw_check(u16 item);
void bg_item_common_set_draw_tbl(Game_play* play, bIT_draw_tbl* tbl, const mFI_item_table_entry* e,
                                 const bIT_draw_data* data);
void bg_item_common_chg_draw_tbl_perfect(Game_play* play, bIT_item_data* work, s32 flags);
void bg_item_common_renew_draw_and_crs_data_perfect(Game_play* play, bIT_item_data* work, s32 flags);
void m_GetCItTable_TreeTblChk(u8 (*tree_atr)[256], mFI_item_table* table, xyz_t pos);
void bIT_common_clear_treeatr(s32 bx, s32 bz, u8* table);
void bIT_common_info_tbl_copy(u8* to, const u8* from);
void bg_shin_effect_being_check(bIT_item_data* work, s32 count);
void bg_item_common_chg_BGDataR(bIT_item_data* work);
s32 bg_item_common_chg_BGDataR_b(bIT_item_data* work, s32 bx, s32 bz);

// ---- drawing and culling (bg_item_draw.cpp) ---------------------------------------
void bg_item_common_draw_check(Game_play* play, bIT_item_data* work, Actor* actor, bIT_draw_tbl* tbl);
s32 bg_item_common_culling_check(Game_play* play, Actor* actor, const xyz_t* pos);
void bg_item_common_draw(Game_play* play, bIT_item_data* work, const bIT_draw_part_row* table);
void bg_item_common_draw_loop_type1(Graph* graph, THA_GA* buf, const bIT_draw_list* list, bIT_draw_entry* entry,
                                    Gfx (*dl_table)[2]);
void bg_item_common_s_draw_loop_type1(Graph* graph, THA_GA* buf, const bIT_draw_list* list, s32 vtx_num, Vtx* vtx,
                                      bIT_draw_entry* entry, Gfx (*dl_table)[2]);
void bXI_draw_loop_type1_xtree(Graph* graph, THA_GA* buf, const bIT_draw_list* list, bIT_draw_entry* entry,
                               Gfx (*dl_table)[2]);
void bit_draw_ta_set(Game_play* play);
void bit_draw_ta_clr(Game_play* play);
void bg_item_common_pc_draw_far(Game_play* play, bIT_item_data* work);
void bit_cmn_single_draw(Game_play* play, u16 item, const xyz_t* pos, bIT_hook before, bIT_hook after, void* data,
                         f32 scale);
void bit_cmn_single_drawS(Game_play* play, const bIT_draw_data* data, u16 item, const xyz_t* pos,
                          const s_xyz* angle, const xyz_t* scale, u8 alpha, bIT_hook before, bIT_hook after,
                          void* hook_data);
void bit_cmn_single_draw_BT(Game_play* play, const bIT_draw_data* data, const bIT_type_data* type,
                            const xyz_t* pos, const s_xyz* angle, const xyz_t* scale, u8 alpha, bIT_hook before,
                            bIT_hook after, void* hook_data);
void bit_cmn_single_drawS_shadow(Game_play* play, const bIT_draw_data* data, u16 item, const xyz_t* pos,
                                 const s_xyz* angle, const xyz_t* scale, f32 stretch, u8 alpha, const u8* colour);
// Appends the ten palette loads.
void bg_item_common_palload(THA_GA* buf, u16* const* palettes);
// Copies the shadow vertices to the tail of the opaque buffer, flagged ones
// moved in x; the originals when the tail has no room.
Vtx* bIT_copy_vtx(Graph* graph, Vtx* vtx, s32 n, const u8* flags, s32 shift);

// ---- clip, fades, search (bg_item_clip.cpp) ------------------------------------------
void bIT_clip_ct(Actor* actor);
void bIT_clip_dt(void);
void bIT_draw_shadow(Game_play* play, const bIT_shadow_data* data, s32 mode);
s32 mFI_search_unit_around_high(xyz_t* pos, u16 item, xyz_t reference);
s32 bIT_actor_fade_entry(u16 item, xyz_t pos);
void bIT_actor_fade_move(Game_play* play, bIT_fade* fades);
void bIT_actor_fade_draw(Game_play* play, bIT_draw_data* data, bIT_fade* fades);
// The current bg-item actor's item data (clip slot 0), null when none.
bIT_item_data* bIT_clip_work(void);

// ---- drops (bg_item_drop.cpp) -------------------------------------------------------
s32 bIT_actor_drop_entry_main(bIT_drop_list* list, const bIT_drop* tmpl);
s32 bIT_actor_drop_entry(bIT_drop_list* list, u16 item, xyz_t start, xyz_t target, u16 flags, s16 delay);
void func_calc_spec_drop_time(f32* speed, f32* vy0, f32 distance, f32 height, f32 duration, f32 accel);
s32 bIT_actor_player_drop_entry(Game_play* play, u16 item, s32 ux, s32 uz, s16 delay);
s32 bIT_drop_entry_v1(u16 item, xyz_t start, xyz_t target);
s32 bIT_actor_fly_entry(u16 item, xyz_t pos, s16 angle);
void bIT_actor_drop_move(bIT_drop_list* list);
void bIT_actor_drop_destruct(bIT_drop_list* list);
void bIT_actor_drop_draw(Game_play* play, bIT_draw_data* data, bIT_drop_list* list);

// ---- fruit and trees (bg_item_fruit.cpp) ----------------------------------------------
void bg_item_tree_fruit_drop(u16 tree, s32 ux, s32 uz, xyz_t* out);
s32 fruit_set(u16 fruit, s32 ux, s32 uz, s32 count, s32 mode, xyz_t* out, Actor* bee);
s32 bIT_fruit_set(u16 fruit, s32 ux, s32 uz, s32 count, s32 mode);
s32 BIT_actor_tree_cutcount_check(Game_play* play, s32 ux, s32 uz);
s32 bIT_common_moneytree_check(void);

// ---- holes and pitfalls (bg_item_hole.cpp) --------------------------------------------
s32 bIT_actor_dig_hole_effect_entry(u16 item, xyz_t pos, s32 frames, s32 delay);
s32 bIT_actor_bury_hole_effect_entry(u16 item, xyz_t pos, s32 frames);
s32 bIT_actor_hole_effect_entry(bIT_hole_effect* records, u16 item, xyz_t pos, s32 frames, s32 delay, s32 kind);
void bIT_actor_hole_effect_move(bIT_hole_effect* fx);
void bIT_actor_hole_effect_draw(Game_play* play, bIT_draw_data* data, bIT_hole_effect* fx);
void bIT_actor_hole_effect_destruct(bIT_hole_effect* fx);
s32 bIT_common_bury_after(u16 item, u16 hole_item, xyz_t pos, u16* out);
void bIT_common_hole_throw(u16 item, u16 hole_item, xyz_t pos, s32 mode);
s32 bIT_actor_pit_fall(u16 item, s32 ux, s32 uz, s16 faller);
s32 bIT_actor_pit_fall_stop(u16 item, s32 ux, s32 uz, s16 faller);
s32 bIT_actor_pit_exit(u16 item, s32 ux, s32 uz, s16 faller);
s32 bIT_actor_pit_entry(bIT_pit* pits, s32 state, u16 item, xyz_t pos, s16 faller);
s32 bIT_actor_pit_entry_del(bIT_pit* pits, s16 faller, xyz_t pos);
void bIT_actor_pit_move(Game_play* play, bIT_pit* pits);
void bIT_actor_pit_draw(Game_play* play, bIT_draw_data* data, bIT_pit* pits);
void bIT_actor_pit_destruct(bIT_pit* pits);

// ---- money rock, shine, display offsets (bg_item_coin.cpp) -------------------------------
s32 bg_item_ten_coin_entry_ex(xyz_t pos, s16 direction);
s32 bIT_actor_ten_coin_entry(bIT_ten_coin* coins, xyz_t pos, s16 direction);
s32 bIT_actor_ten_coin_entryR(bIT_ten_coin* coins, u16 item, xyz_t pos, s16 direction);
void bIT_actor_ten_coin_move(bIT_ten_coin* coins);
void bIT_actor_ten_coin_draw(Game_play* play, bIT_draw_data* data, bIT_ten_coin* coins, f32 stretch,
                             const u8* shadow_colour);
void bIT_actor_ten_coin_destruct(bIT_ten_coin* coins);
void bIT_actor_shin_effect_entry(bIT_shin_effect* shine, s16 item, xyz_t pos, s32 kind);
void bIT_actor_shin_effect_check(bIT_shin_effect* shine);
void bIT_actor_shin_effect_move(Game_play* play, bIT_shin_effect* shine);
s32 bIT_actor_rand_pos_get(xyz_t* out, xyz_t pos);
void bIT_actor_rand_pos_get_plus(u16 item, xyz_t* out, xyz_t pos);
void bIT_actor_rand_pos_get_blk_correct(f32* dx, f32* dz, s32 ux, s32 uz);

// ---- the police-box shelf and the post-office letters (bg_police_item.cpp) -----------------
struct bPI_entry {
    s32 next;
    MtxF mtx;
};
struct bPI_actor {
    Actor actor;
    s32 valid;
    u16 type_head[56];
    bPI_entry entry[257];
    mFI_item_table item_table;
};
struct bPTI_actor {
    Actor actor;
    u8 count;
    u8 request;
};
void bPI_actor_move(Actor* actor, Game_play* play);
void bPI_actor_draw(Actor* actor, Game_play* play);
void bPI_renew_draw_and_crs_data(Actor* actor, Game_play* play);
void bPTI_actor_ct(Actor* actor, Game_play* play);
void bPTI_actor_draw(Actor* actor, Game_play* play);
extern const f32 bPTI_setX[5];
// The handheld models by item table number (mNT_get_itemTableNo): the
// material list and the geometry list; row 0 is no model.
extern Gfx* const mode_DL_table[57];
extern Gfx* const vtx_DL_table[57];

// ---- services the bg-item code calls that tests may observe -----------------------
// Positional one-shot and looping sounds (the game sound layer by default).
extern void (*bIT_sound_trg)(u16 num, const xyz_t* pos);
extern void (*bIT_sound_pos)(s32 key, u8 num, const xyz_t* pos);
// The models' display-list tables of the ordinary variant's parts, for
// code that checks which model a command called.
const bIT_draw_part* bIT_type_part(const bIT_variant* v, s32 type);
