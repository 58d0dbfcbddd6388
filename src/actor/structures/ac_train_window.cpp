// The train car's window view (see ac_train_window.h).
#include "actor/structures/ac_train_window.h"

#include "actor/structures/ac_structure_data.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/evw_anime.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "services/m_lib.h"

#include <initializer_list>

// The landscape's models, palettes and texture animation come with the game
// data.
aSTR_DISC_MODEL(rom_train_out_tunnel_model);
aSTR_DISC_MODEL(rom_train_out_bgsky_model);
aSTR_DISC_MODEL(rom_train_out_bgcloud_modelT);
aSTR_DISC_MODEL(rom_train_out_bgtree_modelT);
aSTR_DISC_MODEL(rom_train_out_shineglass_modelT);
alignas(16) u16 aTrainWindow_tree_pal_table[aTW_TREE_PAL_NUM][16];
PC_DATA_OBJECT(aTrainWindow_tree_pal_table);
aSTR_DISC_EVW(aTrainWindow_evw_anime_data);

namespace {

// Each pair is the last month and day of a palette's period. The rows must stay in calendar order,
// because aTW_tree_pal_index takes the first one that is not before the date.
const u8 till_data[aTW_TREE_PAL_NUM][2] = {{2, 3},   {2, 17},  {2, 24},  {4, 3},   {4, 8},
                                           {7, 22},  {9, 15},  {10, 5},  {10, 23}, {11, 7},
                                           {11, 14}, {11, 28}, {12, 10}, {12, 17}, {12, 31}};

// Runs at construction and at stage changes, not each frame, so a date that turns over in the
// middle of a stage keeps the old palette until the next change.
void take_tree_pal(Train_window_actor* w) {
    const lbRTC_time& now = common_data.time.now_time;
    w->tree_pal_index = aTW_tree_pal_index(now.month, now.day);
    w->tree_pal = aTrainWindow_tree_pal_table[w->tree_pal_index];
}

void call(THA_GA* buf, Gfx* list) {
    if (disc_list_fits(list)) gfx_buf_append(buf, 0xDE000000u, gfx_addr(list));
}

u8 clamp8(s32 v) { return (u8)(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Both buffers get the same colour, the sum of the two ambient lights and the offset, but each
// gets its own alpha. The channels are clamped before packing because a sum outside 0 to 255 would
// spill into its neighbours: 100 + 60 - 200 gives 0, and 200 + 100 gives 255.
void set_prim(Game_play* play, s32 add_r, s32 add_g, s32 add_b, s32 lod, s32 opa_alpha, s32 xlu_alpha) {
    const u8* env = play->kankyo.base_light.ambient;
    const u8* amb = play->global_light.ambient_color;
    const u32 rgb = ((u32)clamp8(env[0] + amb[0] + add_r) << 24) | ((u32)clamp8(env[1] + amb[1] + add_g) << 16) |
                    ((u32)clamp8(env[2] + amb[2] + add_b) << 8);
    Graph* g = play->game.graph;
    gfx_buf_append(gfx_buf_opaque(g), 0xFA000000u | clamp8(lod), rgb | clamp8(opa_alpha));
    gfx_buf_append(gfx_buf_translucent(g), 0xFA000000u | clamp8(lod), rgb | clamp8(xlu_alpha));
}

// The stage's scroll layers with the given step on the first x values.
s32 draw_layers(Train_window_actor* w, Game_play* play, s32 step) {
    // The scrolls advance before the graph is looked at, so a call with no play or graph still
    // moves the stage along and returns 1. Only scroll0_x and scroll1_x get the step; the other
    // four pass 0 and keep their values.
    w->scroll0_x = aTrainWindow_OperateScrollLimit(w->scroll0_x, step, aTW_SCROLL_OUT);
    w->scroll0_y = aTrainWindow_OperateScrollLimit(w->scroll0_y, 0, aTW_SCROLL_OUT);
    w->scroll1_x = aTrainWindow_OperateScrollLimit(w->scroll1_x, step, aTW_SCROLL_OUT);
    w->scroll1_y = aTrainWindow_OperateScrollLimit(w->scroll1_y, 0, aTW_SCROLL_OUT);
    w->scroll2_x = aTrainWindow_OperateScrollLimit(w->scroll2_x, 0, aTW_SCROLL_OUT);
    w->scroll2_y = aTrainWindow_OperateScrollLimit(w->scroll2_y, 0, aTW_SCROLL_OUT);
    if (play == nullptr || play->game.graph == nullptr) return 1;
    Graph* g = play->game.graph;
    Gfx* first = tex_scroll2(g, w->scroll0_x, w->scroll0_y, 64, 32);
    Gfx* second = two_tex_scroll(g, 0, w->scroll1_x, w->scroll1_y, 64, 8, 1, w->scroll2_x, w->scroll2_y, 16, 16);
    if (first == nullptr || second == nullptr) return 0;
    // The scroll lists go to both buffers, since the landscape has opaque and translucent models.
    for (THA_GA* b : {gfx_buf_opaque(g), gfx_buf_translucent(g)}) {
        gfx_buf_append(b, 0xDB06002Cu, gfx_addr(first));
        gfx_buf_append(b, 0xDB060030u, gfx_addr(second));
    }
    return 1;
}

void Train_Window_Actor_ct(Actor* actor, Game_play*) {
    Train_window_actor* w = reinterpret_cast<Train_window_actor*>(actor);
    w->scroll0_x = w->scroll0_y = w->scroll1_x = w->scroll1_y = w->scroll2_x = w->scroll2_y = 0;
    switch (common_data.save.save.scene_no) {
        case 15:
        case 49:
            // The ride starts hidden. NoDraw hands over to the tunnel stage, and the low
            // light_rate makes the brightness follow its target slowly.
            w->stage = aTrainWindow_NoDraw;
            w->light_rate = 0.07f;
            break;
        case 16:
            w->stage = aTrainWindow_DrawGoneOutTunnel;
            // These begin at the limit where DrawGoingOutTunnel ends, so the scene opens with the
            // tunnel already behind.
            w->scroll0_x = w->scroll1_x = aTW_SCROLL_OUT;
            w->light_rate = 1.0f;
            break;
        default:
            // Not a train scene: nothing to show.
            w->stage = nullptr;
            w->light_rate = 1.0f;
            break;
    }
    take_tree_pal(w);
    w->tree_scroll_x = 500;
    w->tree_scroll_y = 0;
    w->light = 254.0f;
    w->shine = 0.0f;
}

void Train_Window_Actor_dt(Actor*, Game_play*) {}

void Train_Window_Actor_move(Actor* actor, Game_play*) {
    Train_window_actor* w = reinterpret_cast<Train_window_actor*>(actor);
    // Moves run even when stage is null or draws nothing, so the trees and the light keep their
    // progress while the view is hidden.
    const s32 t = common_data.time.now_sec;
    w->tree_scroll_x += 5;
    // Over a day aTW_GetNowAlpha gives 0 to 255, so the remainder leaves those values as they are.
    // The light eases towards the target and does not jump to it.
    add_calc(&w->light, (f32)(aTW_GetNowAlpha(t) % 256), w->light_rate, 50.0f, 1.0f);
    add_calc(&w->shine, aTW_GetNowShine(t), 0.3f, 50.0f, 1.0f);
}

void Train_Window_Actor_draw(Actor* actor, Game_play* play) {
    Train_window_actor* w = reinterpret_cast<Train_window_actor*>(actor);
    // Outside the train scenes the constructor leaves stage null, and this is what keeps the
    // window from drawing there.
    if (w->stage == nullptr) return;
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    // The landscape is laid at the origin at a twentieth of its model size; the actor's own
    // position plays no part.
    Matrix_translate(0.0f, 0.0f, 0.0f, 0);
    Matrix_scale(0.05f, 0.05f, 0.05f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m == nullptr) return;
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(m));
    _texture_z_light_fog_prim(g);
    _texture_z_light_fog_prim_xlu(g);
    // The stage may replace w->stage during this call, which takes effect on the next draw. A zero
    // return, from NoDraw or from a failed scroll list, skips the landscape for this frame.
    if (!w->stage(w, play)) return;
    const s32 alpha = (s32)w->light;
    set_prim(play, 0, 0, 0, 127, 255, alpha);
    // The palette goes into both buffers ahead of the models that are called below.
    gfx_buf_append(opa, 0xDB060028u, gfx_addr(w->tree_pal));
    gfx_buf_append(xlu, 0xDB060028u, gfx_addr(w->tree_pal));
    aSTR_evw_set(play, aTrainWindow_evw_anime_data);
    // The primitive colour is set anew before each model because the LOD value differs between
    // them: 43 for the tunnel, 127 for the sky and clouds, 27 for the trees.
    set_prim(play, 0, 0, 0, 43, 255, alpha);
    call(opa, rom_train_out_tunnel_model);
    set_prim(play, 0, 0, 0, 127, 255, alpha);
    call(opa, rom_train_out_bgsky_model);
    set_prim(play, 0, 0, 0, 127, 255, alpha);
    call(xlu, rom_train_out_bgcloud_modelT);
    Gfx* trees = tex_scroll2(g, w->tree_scroll_x, w->tree_scroll_y, 128, 32);
    if (trees != nullptr) gfx_buf_append(xlu, 0xDB060020u, gfx_addr(trees));
    // The negative offsets darken the trees, blue the most: ambient sums of 200 in each channel
    // become 120, 130 and 40.
    set_prim(play, -80, -70, -160, 27, 255, alpha);
    call(xlu, rom_train_out_bgtree_modelT);
    // The shine travels in the LOD value and not in the alpha, so the glass fades with
    // aTW_GetNowShine while its alpha still follows the light.
    set_prim(play, 0, 0, 0, (s32)w->shine, 255, alpha);
    call(xlu, rom_train_out_shineglass_modelT);
}

}  // namespace

// Returns the first period that ends on or after the date. 10 February is past {2, 3} but within
// {2, 17}, giving 1; 1 May comes before month 7, giving 5. The last row is 31 December, so every
// calendar date finds a row and the final 0 is for months above 12.
s16 aTW_tree_pal_index(s32 month, s32 day) {
    for (s32 i = 0; i < aTW_TREE_PAL_NUM; i++) {
        if (month < till_data[i][0] || (month == till_data[i][0] && day <= till_data[i][1])) return (s16)i;
    }
    return 0;
}

// Linear pieces that meet at their ends: 0 at 04:00, 255 at noon, 0 at 20:00, then up to 100 at
// midnight and back down to 0 at 04:00. At 08:00, t is 28800, so 14400 / 28800 * 255 is 127.5, cut
// to 127.
s32 aTW_GetNowAlpha(s32 t) {
    if (t >= 14400 && t < 43200) return (s32)((f32)(t - 14400) / 28800.0f * 255.0f);
    if (t >= 43200 && t < 72000) return (s32)((1.0f - (f32)(t - 43200) / 28800.0f) * 255.0f);
    if (t < 14400) return (s32)((1.0f - ((f32)t / 28800.0f + 0.5f)) * 200.0f);
    return (s32)((f32)(t - 72000) / 28800.0f * 200.0f);
}

// Zero from 20:00 to 04:00, with a straight rise to 160 at noon and a straight fall after it;
// 08:00 and 16:00 both give 80.
f32 aTW_GetNowShine(s32 t) {
    if (t < 14400 || t >= 72000) return 0.0f;
    if (t < 43200) return (f32)(t - 14400) / 28800.0f * 160.0f;
    return 160.0f - (f32)(t - 43200) / 28800.0f * 160.0f;
}

// Moves by half the step and clamps only on the side it is moving towards: 990 with step 30 and
// limit 1000 becomes 1005, then 1000. When the half is 0, as for steps 0 and 1, the value comes
// back untouched even if it lies beyond the limit.
s32 aTrainWindow_OperateScrollLimit(s32 value, s32 step, s32 limit) {
    const s32 half = step >> 1;
    if (half > 0) {
        value += half;
        if (value > limit) value = limit;
    } else if (half < 0) {
        value += half;
        if (value < limit) value = limit;
    }
    return value;
}

// Hides the window for one draw: it names the next stage, and its 0 makes the caller stop.
s32 aTrainWindow_NoDraw(Train_window_actor* w, Game_play*) {
    w->stage = aTrainWindow_DrawInTunnel;
    return 0;
}

// Holds the scrolls still until the room light is on. The layers are already drawn by then, so the
// way out begins on the following draw.
s32 aTrainWindow_DrawInTunnel(Train_window_actor* w, Game_play* play) {
    if (!draw_layers(w, play, 0)) return 0;
    if (common_data.room_light_on) {
        take_tree_pal(w);
        w->stage = aTrainWindow_DrawGoingOutTunnel;
    }
    return 1;
}

// Step 30 moves the layers 15 a draw, so from 0 they reach aTW_SCROLL_OUT on the 67th draw, where
// 1005 is clamped to 1000. Both must arrive before the stage ends.
s32 aTrainWindow_DrawGoingOutTunnel(Train_window_actor* w, Game_play* play) {
    if (!draw_layers(w, play, 30)) return 0;
    if (w->scroll0_x >= aTW_SCROLL_OUT && w->scroll1_x >= aTW_SCROLL_OUT) {
        take_tree_pal(w);
        w->stage = aTrainWindow_DrawGoneOutTunnel;
    }
    return 1;
}

// The last stage: it names no successor, and step 0 leaves the scrolls where they stand.
s32 aTrainWindow_DrawGoneOutTunnel(Train_window_actor* w, Game_play* play) { return draw_layers(w, play, 0); }

Actor_profile actor_profile_104 = {
    aTW_PROFILE_ID, ACTOR_PART_ITEM, 0, 0x30, aTW_ITEM, 41, {}, sizeof(Train_window_actor),
    Train_Window_Actor_ct, Train_Window_Actor_dt, Train_Window_Actor_move, Train_Window_Actor_draw, nullptr,
};
extern Actor_profile Train_Window_Profile __attribute__((alias("actor_profile_104")));
