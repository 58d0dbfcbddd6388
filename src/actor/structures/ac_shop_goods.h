// The goods display of the indoor scenes: a small model for every item on
// the room's item grid (and, in house rooms, the items standing on
// furniture, turned by a stored angle), and the throw of an item from the
// player's hands onto a free unit of the room. Other modules reach it
// through clip slot 44.
#pragma once
#include "actors/m_actor.h"

#define aSG_PROFILE_ID 53
#define CLIP_SHOP_GOODS 44
#define aSG_DROP_NUM 9
#define aSG_DROP_GRAVITY -1.2f
#define aSG_DROP_FRAMES 30  // the horizontal flight
#define aSG_LAND_SOUND_FRAME 27

struct Shop_Goods_clip {
    // Draws one item model at a position, scaled evenly (items in a visiting
    // player's hands indoors).
    void (*single_draw_proc)(Game_play* play, u16 item, const xyz_t* pos, s16 angle, s32 layer, f32 scale);
    // Throws an item from the player onto a unit: 1 started, 0 all entries
    // busy (or no player), -1 the unit is not empty.
    s32 (*player_drop_entry_proc)(Game_play* play, u16 item, s32 ux, s32 uz, s32 layer, s32 delay);
    // The stored facing of an item on furniture (layer 1); 0 on other layers.
    s16 (*single_get_angle_y_proc)(s32 row, s32 col, s32 layer);
    s16 (*single_set_angle_y_proc)(s32 row, s32 col, s32 layer, s16 angle);
};
static_assert(sizeof(Shop_Goods_clip) == 32, "the goods clip is four entries");

// One model: its first and second list for the opaque and for the
// translucent pass; a missing list is empty. Game data: null without the
// disc's models, and then nothing is drawn.
struct aSG_model {
    Gfx* opa[2];
    Gfx* xlu[2];
};
// An item range with its model per mode (-1 none) and the flag whose bit 0
// turns an item on furniture by its unit's stored angle.
struct aSG_goods_row {
    u16 lo, hi;
    s16 model[2];
    u8 flags;
};
extern const aSG_goods_row aSG_goods_table[];
extern aSG_model aSG_models[];
// The goods models a disc gives: it links a model number's lists into the
// table and puts the lists (and their vertices) in the store; the display,
// when it is made, takes each linked list that starts and ends inside the
// program's data, and leaves the others (logged once) undrawn.
enum { aSG_MODEL_NUM = 88, aSG_MODEL_STORE = 256, aSG_MODEL_STORE_V = 64 };
extern aSG_model aSG_model_table[aSG_MODEL_NUM];
extern Gfx aSG_model_store[aSG_MODEL_STORE];
extern Vtx aSG_model_store_v[aSG_MODEL_STORE_V];
void aSG_BindDiscModels(void);
s32 aSG_CountPictureKind(void);  // the rows before the closing row
const aSG_goods_row* aSG_FindRow(u16 item);

struct aSG_drop {
    u16 item;
    s16 layer;  // 0 the floor grid, 1 the second layer
    xyz_t target;
    xyz_t pos;
    xyz_t start;
    f32 scale;
    s16 counter;  // 0 free
    s16 heading;
    f32 speed_y;
    f32 gravity;
    s16 bounce;
    s16 flags;  // bit 0: grows from nothing
    s32 delay;
};

struct Shop_Goods_actor {
    Actor actor;
    s32 row_count;
    s32 block_x, block_z;
    f32 block_pos_x, block_pos_z;
    s16 mode;  // 1 also draws the second layer and turns items on it
    aSG_drop drops[aSG_DROP_NUM];
};

void Shop_Goods_Actor_single_draw(Game_play* play, u16 item, const xyz_t* pos, s16 angle, s32 layer, f32 scale);
s32 Shop_Goods_Actor_player_drop_entry(Game_play* play, u16 item, s32 ux, s32 uz, s32 layer, s32 delay);
s16 Shop_Goods_Actor_single_get_angle_y(s32 row, s32 col, s32 layer);
s16 Shop_Goods_Actor_single_set_angle_y(s32 row, s32 col, s32 layer, s16 angle);

// Where the landing sounds go (positional one-shots); the game's sound by default.
extern void (*aSG_sound_trg)(u16 num, const xyz_t* pos);

extern Actor_profile actor_profile_53;
