// The goods display and the thrown items of the indoor scenes (see
// ac_shop_goods.h). A thrown item reserves its unit with 0xFFFF at once,
// flies in an arc, bounces once and only then is written into the grid; the
// room's furniture stays locked while any thrown item is in the air.
#include "ac_shop_goods.h"

#include "actor/furniture/ac_ftr_kinds.h"
#include "actor/furniture/ac_my_room.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "collision/collision_neighbours.h"
#include "field/m_field_info.h"
#include "frame/brevik.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_lights.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_main.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <algorithm>

namespace {

// Draws a small model for the items of one 16 by 16 block and runs the items thrown onto it. The
// constructor copies the accepted disc lists into aSG_models, records the block and mode, and
// publishes four functions through the clip slot. Drawing reads the item grid, finds the item's
// row in aSG_goods_table and from it the model for the current mode. A throw takes an entry in the
// actor's drops array, which the per-frame move advances until the item is written to the grid.
// The clip functions receive no actor, so they work through l_goods, l_mode and l_angle, which the
// constructor or the angle setter must have filled.
enum : u8 { T = 1 };  // turns by its unit's angle on the second layer

// Model numbers; rows that share a model name the same one.
enum : s16 {
    // The numbers index aSG_models and aSG_model_table alike, so inserting one shifts every model
    // after it in the disc's table as well. A group's first name plus its size gives the next
    // name: M_FAN is 11 + 8 = 19 and M_FRUIT is 19 + 8 = 27. M_COUNT comes to 88 and has to equal
    // aSG_MODEL_NUM.
    M_NONE = -1,
    M_LETTER, M_SOLDOUT, M_CARPET, M_WALL, M_AXE, M_SHOVEL, M_NET, M_ROD, M_SAPLING, M_SEED, M_SAPLING2,
    M_PINWHEEL,                   // 8 models
    M_FAN = M_PINWHEEL + 8,       // 8 models
    M_FRUIT = M_FAN + 8,          // 5 models
    M_FISH = M_FRUIT + 5, M_MUSHROOM, M_TURNIP, M_CANDY, M_COCONUT, M_MONEY, M_MUSIC, M_MUSIC2, M_CRACKER,
    M_MEDICINE, M_TICKET, M_LUCKY_BAG, M_BOOT, M_FOSSIL, M_PITFALL,
    M_SHELL,                      // 7 models
    M_CORAL = M_SHELL + 7,
    M_PAINT,                      // 12 models
    M_NET2 = M_PAINT + 12, M_AXE2, M_SHOVEL2, M_ROD2, M_SIGNBOARD,
    M_DIARY,                      // 16 models
    M_COUNT = M_DIARY + 16,
};

// Gives both modes the same model; a row whose model depends on the mode has to be written out in
// full, as the clothing row is. Both ends of the range belong to it.
constexpr aSG_goods_row row(u16 lo, u16 hi, s16 m, u8 f = 0) { return {lo, hi, {m, m}, f}; }
constexpr aSG_goods_row one(u16 it, s16 m, u8 f = 0) { return row(it, it, m, f); }

}  // namespace

// The table that drawing reads. It starts all null, so a model without an accepted list draws
// nothing.
aSG_model aSG_models[M_COUNT] = {};
static_assert(static_cast<s32>(aSG_MODEL_NUM) == static_cast<s32>(M_COUNT), "the disc's table has a row per model");

// Holds the links as the disc gives them, before the check; aSG_BindDiscModels copies from here
// and drawing does not read it.
aSG_model aSG_model_table[aSG_MODEL_NUM];
PC_DATA_OBJECT(aSG_model_table);
// The first command is an end-of-list, so a list that starts at the unfilled store stops at once.
alignas(16) Gfx aSG_model_store[aSG_MODEL_STORE] = {{(u64)0xDF000000, 0}};
PC_DATA_OBJECT(aSG_model_store);
alignas(16) Vtx aSG_model_store_v[aSG_MODEL_STORE_V];
PC_DATA_OBJECT(aSG_model_store_v);

// Runs whenever a display is made. The two arrays below pair source and destination by position,
// so their order must match. Null and refused lists leave the destination as it was.
void aSG_BindDiscModels(void) {
    static bool refusal_logged[aSG_MODEL_NUM];
    for (s32 i = 0; i < aSG_MODEL_NUM; i++) {
        aSG_model& to = aSG_models[i];
        const aSG_model& from = aSG_model_table[i];
        Gfx* const* const lists[4] = {&from.opa[0], &from.opa[1], &from.xlu[0], &from.xlu[1]};
        Gfx** const places[4] = {&to.opa[0], &to.opa[1], &to.xlu[0], &to.xlu[1]};
        for (s32 k = 0; k < 4; k++) {
            if (*lists[k] == nullptr) continue;
            if (aMR_DiscModelFits(*lists[k])) {
                *places[k] = *lists[k];
            } else if (!refusal_logged[i]) {
                // A list outside the program's data, or one that never ends
                // there, would be read past its room: not drawn.
                refusal_logged[i] = true;
                // The flag is kept per model, not per list: a model with several refused lists
                // logs one line in the program's life.
                pc_log("[PC] goods: model %d's list is refused\n", (int)i);
            }
        }
    }
}
void (*aSG_sound_trg)(u16 num, const xyz_t* pos) = sAdo_OngenTrgStart;

// Pairs eight consecutive items with eight consecutive models: with base 0x224C and M_PINWHEEL,
// item 0x2253 gets M_PINWHEEL + 7. The arguments are pasted without brackets, so pass plain values
// or sums such as M_DIARY + 8.
#define ROWS8(base, m, f)                                                                                     \
    one(base + 0, m + 0, f), one(base + 1, m + 1, f), one(base + 2, m + 2, f), one(base + 3, m + 3, f), \
        one(base + 4, m + 4, f), one(base + 5, m + 5, f), one(base + 6, m + 6, f), one(base + 7, m + 7, f)

// The first row whose range holds an item is its row; {0, 0} closes the table.
const aSG_goods_row aSG_goods_table[] = {
    row(0x2000, 0x20FF, M_LETTER, T),
    one(0xFE0F, M_SOLDOUT),
    row(0xFE11, 0xFE1B, M_SOLDOUT),
    row(0x2600, 0x2644, M_CARPET, T),
    row(0x2700, 0x2744, M_WALL, T),
    // Clothing shows nothing in a shop (the mannequins show it) and a rolled
    // up cloth in a house room.
    {0x2400, 0x24FE, {M_NONE, M_WALL}, 0},
    one(0x2201, M_AXE, T),
    row(0x223D, 0x2243, M_AXE, T),
    one(0x2202, M_SHOVEL, T),
    one(0x2200, M_NET, T),
    one(0x2203, M_ROD, T),
    one(0x2900, M_SAPLING, T),
    row(0x2902, 0x290A, M_SEED, T),
    one(0x2901, M_SAPLING2, T),
    ROWS8(0x224C, M_PINWHEEL, T),
    ROWS8(0x2254, M_FAN, T),
    one(0x2800, M_FRUIT + 0),
    one(0x2801, M_FRUIT + 1),
    one(0x2802, M_FRUIT + 2),
    one(0x2803, M_FRUIT + 3),
    one(0x2804, M_FRUIT + 4),
    row(0x2300, 0x232F, M_FISH),
    one(0x2805, M_MUSHROOM),
    row(0x2F00, 0x2F03, M_TURNIP),
    one(0x2806, M_CANDY),
    one(0x2807, M_COCONUT),
    row(0x2100, 0x2103, M_MONEY),
    row(0x2A00, 0x2A45, M_MUSIC),
    row(0x2A46, 0x2A8B, M_MUSIC2),
    one(0x225C, M_CRACKER),
    one(0x2267, M_MEDICINE),
    row(0x2C00, 0x2C5F, M_TICKET, T),
    row(0x2E00, 0x2E01, M_LUCKY_BAG, T),
    row(0x250E, 0x2510, M_BOOT, T),
    one(0x2511, M_FOSSIL, T),
    one(0x2512, M_PITFALL),
    one(0x2514, M_SHELL + 0, T),
    one(0x2515, M_SHELL + 1, T),
    one(0x2516, M_SHELL + 2, T),
    one(0x2517, M_SHELL + 3, T),
    one(0x2518, M_SHELL + 4, T),
    one(0x2519, M_SHELL + 5, T),
    one(0x251A, M_SHELL + 6, T),
    one(0x251B, M_CORAL, T),
    ROWS8(0x222D, M_PAINT, 0),
    one(0x2235, M_PAINT + 8),
    one(0x2236, M_PAINT + 9),
    one(0x2237, M_PAINT + 10),
    one(0x2238, M_PAINT + 11),
    one(0x2239, M_NET2, T),
    one(0x223A, M_AXE2, T),
    one(0x223B, M_SHOVEL2, T),
    one(0x223C, M_ROD2, T),
    one(0x251E, M_SIGNBOARD, T),
    ROWS8(0x2B00, M_DIARY, T),
    ROWS8(0x2B08, M_DIARY + 8, T),
    {0, 0, {M_NONE, M_NONE}, 0},
};
#undef ROWS8

namespace {

// Indexed by row (uz), then column (ux), both within the block. It belongs to no actor, so stored
// facings outlast the display that drew them.
s16 l_angle[16][16] = {};  // kept for the life of the program
// The display that receives the player's throws; null while there is none, and throws are then
// refused with -1.
Shop_Goods_actor* l_goods = nullptr;
Shop_Goods_clip* l_clip = nullptr;
s32 l_row_count = 0;
// Mode of the display made last, for the single-item draws, which are given no actor.
s16 l_mode = 0;

// Any mode other than 0 selects the second column. Item 0x2400 gives null in mode 0, where its
// model is -1, and the M_WALL model in mode 1.
const aSG_model* model_of(const aSG_goods_row* r, s32 mode) {
    const s16 m = r->model[mode != 0 ? 1 : 0];
    return m >= 0 && m < M_COUNT ? &aSG_models[m] : nullptr;
}

void put(THA_GA* buf, u32 w0, const void* p) { gfx_buf_append(buf, w0, gfx_addr(p)); }

// Goes to both buffers because a model may have lists in either pass. Follow it with
// Shop_Goods_draw_ta_clr, or the setting stays on for whatever is drawn next.
void Shop_Goods_draw_ta_set(Graph* g) {
    gfx_buf_append(gfx_buf_opaque(g), 0xD5020001, 0);
    gfx_buf_append(gfx_buf_translucent(g), 0xD5020001, 0);
}
void Shop_Goods_draw_ta_clr(Graph* g) {
    gfx_buf_append(gfx_buf_opaque(g), 0xD5020000, 0);
    gfx_buf_append(gfx_buf_translucent(g), 0xD5020000, 0);
}

// Picks the lights for this one position, so it has to run before the item's lists are added.
// Without a light set the buffers keep the lights they had.
void lights_at(Game_play* play, const xyz_t* pos) {
    Graph* g = play->game.graph;
    if (LightsN* lights = Global_light_read(&play->global_light, g)) {
        LightsN_list_check(lights, play->global_light.list, pos);
        LightsN_disp(lights, g);
    }
}

// The first list must not be null, which the callers check; the second is optional.
void lists(THA_GA* buf, Gfx* const* two) {
    put(buf, 0xDE000000, two[0]);
    if (two[1] != nullptr) put(buf, 0xDE000000, two[1]);
}

// Serves both the grid drawing and the throw's target, so the two take their height from the same
// query for a given layer.
f32 ground_y(const xyz_t& pos, s32 layer) {
    return layer != 0 ? mCoBG_GetBgY_AngleS_FromWpos(nullptr, pos, 0.0f)
                      : mCoBG_GetBgY_OnlyCenter_FromWpos2(pos, 0.0f);
}

// Anything outside the 16 by 16 block faces 0 instead of reading past the table.
s16 angle_at(s32 row, s32 col) { return (row >= 0 && row < 16 && col >= 0 && col < 16) ? l_angle[row][col] : 0; }

void aSG_DrawGoods(Shop_Goods_actor* sg, Game_play* play, const aSG_goods_row* r, s32 ux, s32 uz, s32 layer) {
    Graph* g = play->game.graph;
    // Units are 40 wide and the item stands at the centre: ux 3 in a block starting at 640 gives
    // 640 + 120 + 20 = 780.
    xyz_t pos = {sg->block_pos_x + ux * 40.0f + 20.0f, 0.0f, sg->block_pos_z + uz * 40.0f + 20.0f};
    pos.y = ground_y(pos, layer);
    lights_at(play, &pos);
    const aSG_model* m = model_of(r, sg->mode);
    if (m == nullptr || (m->opa[0] == nullptr && m->xlu[0] == nullptr)) return;
    Matrix_translate(pos.x, pos.y, pos.z, 0);
    // The turn sits between the move and the scale, so the model turns about its own centre. The
    // table is row first, hence uz before ux.
    if (layer == 1 && (r->flags & T)) Matrix_RotateY(angle_at(uz, ux), 1);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(g);
    // Leaves before anything of this model is added, so its lists are not drawn with the previous
    // item's matrix.
    if (mtx == nullptr) return;
    if (m->opa[0] != nullptr) {
        _texture_z_light_fog_prim(g);
        put(gfx_buf_opaque(g), 0xDA380003, mtx);
        lists(gfx_buf_opaque(g), m->opa);
    }
    if (m->xlu[0] != nullptr) {
        _texture_z_light_fog_prim_xlu(g);
        put(gfx_buf_translucent(g), 0xDA380003, mtx);
        lists(gfx_buf_translucent(g), m->xlu);
    }
}

void aSG_DrawGoodsPicture(Shop_Goods_actor* sg, Game_play* play) {
    for (s32 layer = 0; layer < 2; layer++) {
        // The second layer belongs to mode 1; in other modes its grid is not even fetched.
        if (layer == 1 && sg->mode != 1) break;
        const Item_no* grid = layer == 0 ? mFI_BkNumtoUtFGTop(sg->block_x, sg->block_z)
                                         : mFI_BkNum2UtFGTop_layer(sg->block_x, sg->block_z, 1);
        if (grid == nullptr) continue;
        for (s32 uz = 0; uz < 16; uz++) {
            for (s32 ux = 0; ux < 16; ux++) {
                const u16 item = grid[uz * 16 + ux];
                // 0xFFFF marks a reserved unit. An item still in flight is drawn by
                // Shop_Goods_Actor_drop_draw instead. Empty units, 0, drop out below because no
                // row covers them.
                if (item == 0xFFFF) continue;
                if (const aSG_goods_row* r = aSG_FindRow(item)) aSG_DrawGoods(sg, play, r, ux, uz, layer);
            }
        }
    }
}

// Same model choice as the grid drawing, but the position, angle and scale come from the caller
// and the mode from l_mode.
void Shop_Goods_Actor_single_drawR(Game_play* play, u16 item, const xyz_t* pos, s16 angle, s32 layer,
                                   const xyz_t& scale) {
    const aSG_goods_row* r = aSG_FindRow(item);
    if (r == nullptr) return;
    const aSG_model* m = model_of(r, l_mode);
    if (m == nullptr) return;
    Graph* g = play->game.graph;
    if (m->xlu[0] != nullptr) _texture_z_light_fog_prim_xlu(g);
    _texture_z_light_fog_prim(g);
    lights_at(play, pos);
    Matrix_translate(pos->x, pos->y, pos->z, 0);
    if ((r->flags & T) && layer == 1) Matrix_RotateY(angle, 1);
    Matrix_scale(scale.x, scale.y, scale.z, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(g);
    if (mtx == nullptr) return;
    if (m->opa[0] != nullptr) {
        put(gfx_buf_opaque(g), 0xDA380003, mtx);
        lists(gfx_buf_opaque(g), m->opa);
    }
    if (m->xlu[0] != nullptr) {
        put(gfx_buf_translucent(g), 0xDA380003, mtx);
        lists(gfx_buf_translucent(g), m->xlu);
    }
}

// Used for the reservation as well as for the landed item, so both reach the same layer's grid.
void write_item(u16 item, const xyz_t& at, s32 layer) {
    if (layer == 1)
        mFI_SetFG2(item, at);
    else
        mFI_SetFG_common(item, at, 0);
}

// A throw still waiting out its delay counts too, since its counter is already 1.
bool any_in_air(const Shop_Goods_actor* sg) {
    for (const aSG_drop& d : sg->drops)
        if (d.counter != 0) return true;
    return false;
}

// Fills the first free entry and returns it, or null when all nine are busy. It touches neither
// the grid nor the furniture lock; the caller does both after success.
aSG_drop* Shop_Goods_Actor_drop_entry(Shop_Goods_actor* sg, u16 item, const xyz_t& start, const xyz_t& target,
                                      s32 layer, s32 delay, s16 flags) {
    for (aSG_drop& d : sg->drops) {
        if (d.counter != 0) continue;
        d.start = d.pos = start;
        d.target = target;
        d.item = item;
        d.layer = static_cast<s16>(layer);
        d.heading = search_position_angleY(&d.pos, &d.target);
        d.flags = flags;
        d.gravity = aSG_DROP_GRAVITY;
        // Claims the entry at once, even when a delay holds the flight back.
        d.counter = 1;
        d.bounce = 0;
        d.delay = delay;
        d.scale = (flags & 1) ? 0.0f : 1.0f;
        const f32 dist = search_position_distanceXZ(&d.pos, &d.target);
        // Solves the half steps of the move for the launch speed: an item thrown at its own height
        // is back there after 28 steps. For a target 50 lower, (-50 + 243.6) / 28 gives about 6.9.
        // With no horizontal distance the item starts at rest and simply falls.
        d.speed_y = dist != 0.0f ? (d.target.y - d.pos.y - 14.0f * 29.0f * (d.gravity * 0.5f)) / 28.0f : 0.0f;
        return &d;
    }
    return nullptr;
}

// Runs once per frame. An entry waits out its delay, flies until it is at or below the target,
// hops once, and is written to the grid on the second touch.
void Shop_Goods_Actor_drop_move(Shop_Goods_actor* sg) {
    for (aSG_drop& d : sg->drops) {
        if (d.delay > 0) {
            d.delay--;
            continue;
        }
        if (d.counter == 0) continue;
        const s32 n = d.counter;
        // The sideways flight is over at step 30, and the cap holds x and z there if the fall
        // takes longer. With a target 50 lower the item touches down at step 33.
        const f32 t = std::min(static_cast<f32>(n) / aSG_DROP_FRAMES, 1.0f);
        d.speed_y += 0.5f * d.gravity;
        d.pos.y += 0.5f * d.speed_y;
        d.pos.x = d.start.x + (d.target.x - d.start.x) * t;
        d.pos.z = d.start.z + (d.target.z - d.start.z) * t;
        if (d.flags & 1) {
            // Grows fast, then slowly: about 0.16 at step 1, 0.775 at step 14 and full size at
            // step 28.
            const f32 k = 1.0f - static_cast<f32>(n) / 28.0f;
            d.scale = 0.1f + (1.0f - k * k) * 0.9f;
        }
        // On a throw between equal heights this comes about one step before the touch; on a longer
        // fall it comes several steps earlier.
        if (n == aSG_LAND_SOUND_FRAME) {
            u16 se = 296;
            if (d.item >= 0x2800 && d.item <= 0x2804) se = 295;
            else if (d.item >= 0x2100 && d.item <= 0x2103) se = 1092;
            aSG_sound_trg(se, &d.pos);
        }
        if (d.pos.y > d.target.y) {
            d.counter++;
        } else if (d.bounce == 0) {
            // Ends the growth, otherwise the next step would overwrite the full size set here.
            d.flags &= ~1;
            d.scale = 1.0f;
            d.pos = d.target;
            // Keeps a quarter of the falling speed, at most 3. In the fall of 50 the speed is
            // about -12.9, a quarter is 3.2, and the hop starts at 3.
            d.speed_y = std::min(-d.speed_y / 4.0f, 3.0f);
            d.bounce = 1;
        } else {
            // Replaces the 0xFFFF reservation. The counter is cleared before the check below, or
            // this entry would count itself as flying and the lock would stay.
            write_item(d.item, d.target, d.layer);
            d.counter = 0;
            // Another item still in the air keeps the furniture locked.
            if (!any_in_air(sg)) aMR_ThrowItem_FurnitureUnlock();
        }
    }
}

void Shop_Goods_Actor_drop_draw(Shop_Goods_actor* sg, Game_play* play) {
    for (const aSG_drop& d : sg->drops) {
        if (d.counter == 0) continue;
        s32 ux, uz;
        // The facing comes from the unit under the item at this moment, so it can change along the
        // flight; the masks bring field units into the block's 0 to 15.
        const s16 angle = mFI_Wpos2UtNum(&ux, &uz, d.pos) ? angle_at(uz & 15, ux & 15) : 0;
        Shop_Goods_Actor_single_draw(play, d.item, &d.pos, angle, d.layer, d.scale * 0.01f);
    }
}

// Finishes the throws at once, without the rest of the flight: leaving them would lose the items
// and keep their units reserved.
void Shop_Goods_Actor_drop_destruct(Shop_Goods_actor* sg) {
    // Asked before the loop clears the counters; afterwards the answer would be false and the
    // furniture would stay locked.
    const bool flying = any_in_air(sg);
    for (aSG_drop& d : sg->drops) {
        if (d.counter == 0) continue;
        write_item(d.item, d.target, d.layer);
        d.counter = 0;
    }
    if (flying) aMR_ThrowItem_FurnitureUnlock();
}

// Lists are bound first, then the block is taken from the actor's own position and the mode from
// its argument.
void Shop_Goods_Actor_ct(Actor* actor, Game_play*) {
    auto* sg = reinterpret_cast<Shop_Goods_actor*>(actor);
    aSG_BindDiscModels();
    sg->row_count = aSG_CountPictureKind();
    s32 bx = 0, bz = 0;
    mFI_Wpos2BlockNum(&bx, &bz, actor->world.position);
    sg->block_x = bx;
    sg->block_z = bz;
    // A block is 16 units of 40, so 640 wide; block 2 starts at 1280.
    sg->block_pos_x = bx * 640.0f;
    sg->block_pos_z = bz * 640.0f;
    sg->mode = actor->arg;
    for (aSG_drop& d : sg->drops) d = {};
    l_row_count = sg->row_count;
    l_mode = sg->mode;
    l_goods = sg;
    // A slot that is already filled is left alone. If the allocation fails the slot stays null,
    // while the display still draws its grid.
    if (CLIP(CLIP_SHOP_GOODS) == nullptr) {
        l_clip = static_cast<Shop_Goods_clip*>(brevik_malloc(sizeof(Shop_Goods_clip)));
        if (l_clip != nullptr) {
            *l_clip = {Shop_Goods_Actor_single_draw, Shop_Goods_Actor_player_drop_entry,
                       Shop_Goods_Actor_single_get_angle_y, Shop_Goods_Actor_single_set_angle_y};
            CLIP(CLIP_SHOP_GOODS) = l_clip;
        }
    }
}

void Shop_Goods_Actor_dt(Actor* actor, Game_play*) {
    auto* sg = reinterpret_cast<Shop_Goods_actor*>(actor);
    // Comes first, while the block's grid can still take the landing items.
    Shop_Goods_Actor_drop_destruct(sg);
    if (l_clip != nullptr) {
        // The slot is emptied before the memory is freed so that it does not point at freed
        // functions, and only if it still holds this clip.
        if (CLIP(CLIP_SHOP_GOODS) == l_clip) CLIP(CLIP_SHOP_GOODS) = nullptr;
        brevik_free(l_clip);
        l_clip = nullptr;
    }
    if (l_goods == sg) l_goods = nullptr;
}

void Shop_Goods_Actor_move(Actor* actor, Game_play*) {
    Shop_Goods_Actor_drop_move(reinterpret_cast<Shop_Goods_actor*>(actor));
}

void Shop_Goods_Actor_draw(Actor* actor, Game_play* play) {
    auto* sg = reinterpret_cast<Shop_Goods_actor*>(actor);
    Graph* g = play->game.graph;
    _texture_z_light_fog_prim(g);
    // The setting covers the whole grid in one pair; the flying items come after it because each
    // of them sets and clears it again.
    Shop_Goods_draw_ta_set(g);
    aSG_DrawGoodsPicture(sg, play);
    Shop_Goods_draw_ta_clr(g);
    Shop_Goods_Actor_drop_draw(sg, play);
}

}  // namespace

// Relies on the closing row of two zeros, as the search below does; without it both would run past
// the table.
s32 aSG_CountPictureKind(void) {
    s32 n = 0;
    while (aSG_goods_table[n].lo != 0 || aSG_goods_table[n].hi != 0) n++;
    return n;
}

// Earlier rows win, so a narrow range has to stand before a wider one that contains it. Null means
// nothing is drawn: 0xFE10, for instance, lies between the rows for 0xFE0F and 0xFE11.
const aSG_goods_row* aSG_FindRow(u16 item) {
    for (const aSG_goods_row* r = aSG_goods_table; r->lo != 0 || r->hi != 0; r++)
        if (item >= r->lo && item <= r->hi) return r;
    return nullptr;
}

void Shop_Goods_Actor_single_draw(Game_play* play, u16 item, const xyz_t* pos, s16 angle, s32 layer, f32 scale) {
    if (play == nullptr || pos == nullptr) return;
    Graph* g = play->game.graph;
    Shop_Goods_draw_ta_set(g);
    Shop_Goods_Actor_single_drawR(play, item, pos, angle, layer, xyz_t{scale, scale, scale});
    Shop_Goods_draw_ta_clr(g);
}

// ux and uz are field units: 35 is unit 3 of block 2. All checks come before the first change, so
// a refused throw leaves grid, angle and lock as they were.
s32 Shop_Goods_Actor_player_drop_entry(Game_play* play, u16 item, s32 ux, s32 uz, s32 layer, s32 delay) {
    Shop_Goods_actor* sg = l_goods;
    xyz_t target;
    if (sg == nullptr || !mFI_UtNum2CenterWpos(&target, ux, uz)) return -1;
    target.y = ground_y(target, layer);
    const Item_no* grid = layer != 0 ? mFI_BkNum2UtFGTop_layer(ux / 16, uz / 16, 1) : mFI_BkNumtoUtFGTop(ux / 16, uz / 16);
    // Only 0 counts as empty. The 0xFFFF of an earlier throw therefore keeps a second item off the
    // same unit.
    if (grid == nullptr || grid[(uz & 15) * 16 + (ux & 15)] != 0) return -1;
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return 0;
    xyz_t start = player->world.position;
    start.y += 50.0f;
    if (Shop_Goods_Actor_drop_entry(sg, item, start, target, layer, delay, 1) == nullptr) return 0;
    // Written after an entry is secured; the other way round, a full list would leave the unit
    // reserved with no item coming.
    write_item(0xFFFF, target, layer);
    // Clears the facing left by an earlier item on this unit.
    if (layer == 1) Shop_Goods_Actor_single_set_angle_y(uz & 15, ux & 15, 1, 0);
    aMR_ThrowItem_FurnitureLock();
    return 1;
}

s16 Shop_Goods_Actor_single_get_angle_y(s32 row, s32 col, s32 layer) { return layer == 1 ? angle_at(row, col) : 0; }

// Returns the angle passed in even when the layer or unit is not accepted and nothing is stored.
s16 Shop_Goods_Actor_single_set_angle_y(s32 row, s32 col, s32 layer, s16 angle) {
    if (layer == 1 && row >= 0 && row < 16 && col >= 0 && col < 16) l_angle[row][col] = angle;
    return angle;
}

// The size is that of the whole Shop_Goods_actor, since the functions cast the Actor pointer to
// it; Actor must stay its first member.
Actor_profile actor_profile_53 = {
    aSG_PROFILE_ID, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_DRAW_WHILE_CULLED, 0, 30,
    {}, sizeof(Shop_Goods_actor), Shop_Goods_Actor_ct, Shop_Goods_Actor_dt, Shop_Goods_Actor_move,
    Shop_Goods_Actor_draw, nullptr,
};
