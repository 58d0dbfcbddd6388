// The inventory's player figure as drawn: its own view, its shadow, the
// body on its skeleton with the eyes and mouth its animation plays, the
// held item in the right hand by its kind, the food at the mouth while it
// eats and the sparkles round it. Its lists are built in the frame's opaque
// and translucent buffers and called from the menu list between the
// figure's view and the menu's own.
#include "m_inventory_ovl.h"
#include "m_needlework.h"
#include "m_submenu_draw.h"
#include "m_menu_nested.h"

#include "actor/field_actors/ac_uki.h"
#include "actor/props/ac_t_umbrella.h"
#include "actors/m_actor.h"
#include "collision/m_actor_shadow.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_lights.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"

#include <cmath>
#include <initializer_list>

#include "player_records/m_private_types.h"

// The sparkle's model and its render mode, the effects' own.
extern Gfx ef_takurami01_kira_modelT[32];
extern Gfx ef_takurami01_normal_render_mode[32];

// The food the figure eats by food kind (apple, nut, pear, peach, orange,
// mushroom, candy, coconut, turnip): its mode list, empty when it has none,
// and its model.
#define FOOD_END {{static_cast<u64>(0xDF000000u), 0}}
alignas(16) Gfx mIV_food_mode[mIV_FOOD_KINDS][16] = {FOOD_END, FOOD_END, FOOD_END, FOOD_END, FOOD_END,
                                                     FOOD_END, FOOD_END, FOOD_END, FOOD_END};
PC_DATA_OBJECT(mIV_food_mode);
alignas(16) Gfx mIV_food_model[mIV_FOOD_KINDS][32] = {FOOD_END, FOOD_END, FOOD_END, FOOD_END, FOOD_END,
                                                      FOOD_END, FOOD_END, FOOD_END, FOOD_END};
PC_DATA_OBJECT(mIV_food_model);

namespace {
constexpr u32 kMtxModelLoad = 0xDA380003u;
constexpr u32 kCallList = 0xDE000000u;
constexpr u32 kPipeSync = 0xE7000000u;
constexpr u32 kPrimColour = 0xFA000000u;
constexpr u32 kSegment = 0xDB060000u;
constexpr s16 kViewAngle = 2304;
constexpr s32 kHandJoint = 20;
constexpr s32 kMouthJoint = 16;

Inventory_Overlay* inv_of(Submenu* submenu) { return submenu->overlay->inventory_ovl; }

bool load_matrix(Graph* graph, THA_GA* list) {
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    if (mtx == nullptr) return false;
    gfx_buf_append(list, kMtxModelLoad, gfx_addr(mtx));
    return true;
}

void call(THA_GA* list, const void* model) {
    if (model != nullptr) gfx_buf_append(list, kCallList, gfx_addr(model));
}

bool has_data(const cKF_SkeletonInfo_R& kf) {
    return kf.skeleton != nullptr && kf.skeleton->num_joints != 0 && kf.skeleton->joint_table != nullptr &&
           kf.joint_work != nullptr;
}

// A skeleton with one matrix per drawn joint from the frame's matrices;
// nothing when they have run out.
void draw_skeleton(Game_play* play, cKF_SkeletonInfo_R* kf, cKF_joint_before_proc before, cKF_joint_after_proc after,
                   void* arg) {
    if (!has_data(*kf)) return;
    Graph* graph = play->game.graph;
    const s32 count = kf->skeleton->num_dl_joints;
    TarnMtx* matrices = count > 0 ? static_cast<TarnMtx*>(THA_allocAlign(
                                        &graph->polygon_opaque_thaga.tha, sizeof(TarnMtx) * static_cast<u64>(count), -16))
                                  : nullptr;
    if (count > 0 && matrices == nullptr) return;
    cKF_Si3_draw_R_SV(&play->game, kf, matrices, before, after, arg);
}

// ---- the held items by kind ----
struct Item_draw {
    Submenu* submenu;
    Game_play* play;
    Graph* graph;
    THA_GA* opa;
    s32 kind;
};

// The item's own display list (the axes, the scoops, the fans, the
// cracker and the bouquets: kinds whose shape is a model).
void item_model(const Item_draw& d) {
    const s32 shape = mIV_Get_player_item_shape_index(d.kind);
    if (shape < 0 || shape > 60 || mPlib_Get_Item_DataPointerType(shape) != 0) return;
    call(d.opa, mPlib_Get_Item_DataPointer(shape));
}

void mIV_pl_shape_item_draw_axe(const Item_draw& d) { item_model(d); }
void mIV_pl_shape_item_draw_scoop(const Item_draw& d) { item_model(d); }
void mIV_pl_shape_item_draw_fan(const Item_draw& d) { item_model(d); }

void mIV_pl_shape_item_draw_net(const Item_draw& d) {
    draw_skeleton(d.play, &inv_of(d.submenu)->item_skel.keyframe, nullptr, nullptr, nullptr);
}
void mIV_pl_shape_item_draw_windmill(const Item_draw& d) { mIV_pl_shape_item_draw_net(d); }

// The rod's skeleton, and its float 1500 along the rod, turned to hang and
// 500 below.
void mIV_pl_shape_item_draw_rod(const Item_draw& d) {
    draw_skeleton(d.play, &inv_of(d.submenu)->item_skel.keyframe, nullptr, nullptr, nullptr);
    Matrix_push();
    Matrix_translate(0.0f, 0.0f, 1500.0f, 1);
    Matrix_RotateZ(4409, 1);
    Matrix_RotateX(11923, 1);
    Matrix_RotateY(14497, 1);
    Matrix_translate(0.0f, -500.0f, 0.0f, 1);
    if (load_matrix(d.graph, d.opa)) call(d.opa, aUKI_float_model(d.kind == 3));
    Matrix_pull();
}

// The umbrella across the hand: its handle 800 out, its canopy 4000 further;
// numbers 32-39 wear the player's own design of that number mod 8.
void mIV_pl_shape_item_draw_umbrella(const Item_draw& d) {
    const Submenu_Overlay* ovl = d.submenu->overlay;
    const s32 part = ovl->pl_part_index & 1;
    const s32 number = ovl->pl_umbrella[part];
    if (number < 0 || number >= aTUMB_FIRST_DESIGN_KIND + 8) return;
    const bool design = number >= aTUMB_FIRST_DESIGN_KIND;
    const s32 row = design ? aTUMB_DESIGN_ROW : number;
    Matrix_push();
    Matrix_RotateY(static_cast<s16>(0xC000), 1);
    Matrix_translate(800.0f, 0.0f, 0.0f, 1);
    if (load_matrix(d.graph, d.opa)) call(d.opa, aTUMB_model_list(row, false));
    Matrix_translate(4000.0f, 0.0f, 0.0f, 1);
    if (load_matrix(d.graph, d.opa)) {
        const Private_info* priv = common_data.now_private;
        if (design && priv != nullptr) {
            const Original_data* own = reinterpret_cast<const Original_data*>(priv->design[number % 8]);
            const u16* colours = mNW_PaletteIdx2Palette(own->palette & 15);
            if (colours != nullptr) gfx_buf_append(d.opa, kSegment | (8 * 4), gfx_addr(colours));
            gfx_buf_append(d.opa, kSegment | (9 * 4), gfx_addr(own->texture));
        }
        call(d.opa, aTUMB_model_list(row, true));
    }
    Matrix_pull();
}

// The balloon's skeleton with the highlight of the light on it; its skin
// (parts 1-3) in the player's own softer texture edge.
void mIV_pl_shape_item_draw_balloon(const Item_draw& d) {
    const xyz_t object = {0.0f, 25.0f, 0.0f};
    const f32 a = static_cast<f32>(kViewAngle) * (3.14159265f / 32768.0f);
    const xyz_t eye = {0.0f, 25.0f + 330.0f * std::sin(a), 330.0f * std::cos(a)};
    const xyz_t light = {0.0f, 60.0f, 60.0f};
    HiliteReflect_init(&object, &eye, &light, d.graph);
    draw_skeleton(d.play, &inv_of(d.submenu)->item_skel.keyframe, Player_actor_Item_draw_balloon_Before,
                  Player_actor_Item_draw_balloon_After, nullptr);
}

void mIV_pl_shape_item_draw_cracker(const Item_draw& d) {
    gfx_buf_append(d.opa, kPrimColour, 0xFFFFFFFFu);
    item_model(d);
}

// The bouquet in the flowers' palette of the equipped item.
void mIV_pl_shape_item_draw_bouquet(const Item_draw& d) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr || !mPlib_Set_ItemFlowerPalletFromItemNo(d.play, priv->equip)) return;
    item_model(d);
}

using Item_proc = void (*)(const Item_draw&);

Item_proc item_proc(s32 kind) {
    if (kind == 0 || kind == 5) return mIV_pl_shape_item_draw_axe;
    if (kind == 1 || kind == 6) return mIV_pl_shape_item_draw_net;
    if (kind == 2) return mIV_pl_shape_item_draw_umbrella;
    if (kind == 3 || kind == 7) return mIV_pl_shape_item_draw_rod;
    if (kind == 4 || kind == 8) return mIV_pl_shape_item_draw_scoop;
    if (kind >= 9 && kind <= 16) return mIV_pl_shape_item_draw_balloon;
    if (kind >= 17 && kind <= 24) return mIV_pl_shape_item_draw_windmill;
    if (kind >= 25 && kind <= 32) return mIV_pl_shape_item_draw_fan;
    if (kind >= 33 && kind <= 39) return mIV_pl_shape_item_draw_axe;
    if (kind == 40) return mIV_pl_shape_item_draw_cracker;
    if (kind >= 41 && kind <= 50) return mIV_pl_shape_item_draw_bouquet;
    return nullptr;
}

// ---- the figure ----
// The right hand's and the mouth's matrices, as the body is drawn.
void mIV_pl_shape_after_draw(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    Submenu* submenu = static_cast<Submenu*>(arg);
    Inventory_Overlay* inv = inv_of(submenu);
    if (joint == kHandJoint && mIV_shown_item_kind(submenu->overlay) != mIV_NO_ITEM) {
        Matrix_get(&inv->hand_mtx);
        inv->hand_mtx_set = 1;
    }
    if (joint == kMouthJoint && submenu->overlay->pl_main_anime == 3) {
        Matrix_get(&inv->mouth_mtx);
        inv->mouth_mtx_set = 1;
    }
}

void mIV_pl_shadow_draw(Game_play* play, THA_GA* opa) {
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr || !disc_list_fits(ef_shadow_in_modelT)) return;
    Matrix_push();
    Matrix_scale(player->shape_info.shadow_size_x * 0.001f, 1.0f, player->shape_info.shadow_size_z * 0.001f, 1);
    if (load_matrix(play->game.graph, opa)) call(opa, ef_shadow_in_modelT);
    Matrix_pull();
}

void mIV_pl_equip_item_draw(Submenu* submenu, Game_play* play, THA_GA* opa) {
    Inventory_Overlay* inv = inv_of(submenu);
    const s32 kind = mIV_shown_item_kind(submenu->overlay);
    const Item_proc proc = item_proc(kind);
    if (proc == nullptr || !inv->hand_mtx_set) return;
    Graph* graph = play->game.graph;
    Matrix_push();
    Matrix_put(&inv->hand_mtx);
    if (load_matrix(graph, opa)) proc(Item_draw{submenu, play, graph, opa, kind});
    Matrix_pull();
}

void mIV_pl_food_item_draw(Submenu* submenu, Game_play* play, THA_GA* opa) {
    Inventory_Overlay* inv = inv_of(submenu);
    if (submenu->overlay->pl_main_anime != 3 || !inv->mouth_mtx_set || inv->food_kind >= mIV_FOOD_KINDS) return;
    xyz_t at;
    if (!mIV_food_place(inv->pl_skel[0].keyframe.frame_ctrl.current, &at)) return;
    const f32 scale = mIV_food_scale(inv->pl_skel[0].keyframe.frame_ctrl.current);
    Matrix_push();
    Matrix_put(&inv->mouth_mtx);
    const xyz_t local = {100.0f * at.x, 100.0f * at.y, 100.0f * at.z};
    xyz_t point;
    Matrix_Position(&local, &point);
    Matrix_translate(point.x, point.y - 884.0f * scale, point.z, 0);
    Matrix_scale(scale, scale, scale, 1);
    if (load_matrix(play->game.graph, opa)) {
        const Gfx* mode = mIV_food_mode[inv->food_kind];
        if ((mode[0].w0 >> 24) != 0xDF && disc_list_fits(mode)) call(opa, mode);
        if (disc_list_fits(mIV_food_model[inv->food_kind])) call(opa, mIV_food_model[inv->food_kind]);
    }
    Matrix_pull();
}

// The body on its skeleton at 0.01 of the model's units, its eyes and mouth
// by the main animation's patterns at the body's frame, then what it holds
// and what it eats.
void mIV_pl_shape_draw(Submenu* submenu, Game_play* play, THA_GA* opa, THA_GA* xlu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Inventory_Overlay* inv = inv_of(submenu);
    cKF_SkeletonInfo_R* body = &inv->pl_skel[0].keyframe;
    const s32 anime = mIV_Get_pl_main_anime_index(ovl->pl_main_anime);
    const f32 frame = body->frame_ctrl.current;
    const bool in_anime = frame >= 1.0f && frame <= body->frame_ctrl.end;
    const u8* eyes = mPlib_Get_PlayerEyeTexAnimation_p(anime);
    const u8* mouths = mPlib_Get_PlayerMouthTexAnimation_p(anime);
    const s32 eye = eyes != nullptr && in_anime ? eyes[static_cast<s32>(frame) - 1] : 0;
    const s32 mouth = mouths != nullptr && in_anime ? mouths[static_cast<s32>(frame) - 1] : 0;
    const void* segments[5] = {mPlib_Get_eye_tex_p(eye), mPlib_Get_mouth_tex_p(mouth), mPlib_get_player_tex_p(play),
                               mPlib_get_player_pallet_p(play), mPlib_get_player_face_pallet_p(play)};
    for (THA_GA* list : {opa, xlu}) {
        for (s32 s = 0; s < 5; s++) gfx_buf_append(list, kSegment | static_cast<u32>((8 + s) * 4), gfx_addr(segments[s]));
    }
    inv->hand_mtx_set = 0;
    inv->mouth_mtx_set = 0;
    Matrix_push();
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    draw_skeleton(play, body, nullptr, mIV_pl_shape_after_draw, submenu);
    Matrix_pull();
    mIV_pl_equip_item_draw(submenu, play, opa);
    mIV_pl_food_item_draw(submenu, play, opa);
}

void mIV_pl_eff_draw(Inventory_Overlay* inv, Graph* graph, THA_GA* xlu) {
    for (const mIV_sparkle& s : inv->sparkle) {
        if (s.life <= 0) continue;
        Matrix_push();
        Matrix_translate(s.x, s.y, s.z, 1);
        Matrix_scale(s.scale, s.scale, s.scale, 1);
        if (load_matrix(graph, xlu)) {
            gfx_buf_append(xlu, kPrimColour | 255, 0xFFFFFFFFu);
            gfx_buf_append(xlu, kSegment | (8 * 4), gfx_addr(ef_takurami01_normal_render_mode));
            call(xlu, ef_takurami01_kira_modelT);
        }
        Matrix_pull();
    }
}
}  // namespace

s32 mIV_shown_item_kind(const Submenu_Overlay* ovl) {
    return ovl->pl_main_anime == 0 ? ovl->pl_item_kind : mIV_NO_ITEM;
}

bool mIV_food_place(f32 frame, xyz_t* out) {
    if (frame < 3.0f || frame > 45.0f) return false;
    if (frame < 12.0f) {
        const f32 d = (frame - 3.0f) / 9.0f;
        *out = {12.5f + 1.5f * d, 5.0f + 3.0f * d, -7.0f * d};
    } else {
        const f32 d = (frame - 12.0f) / 34.0f;
        *out = {14.0f - 5.0f * d, 8.0f - 11.75f * d, 6.0f * d - 7.0f};
    }
    return true;
}

f32 mIV_food_scale(f32 frame) {
    if (frame < 27.0f) return 0.01f;
    if (frame >= 46.0f) return 0.0f;
    return 0.01f * (46.0f - frame) / (46.0f - 27.0f);
}

void mIV_set_player(Submenu* submenu, Graph* graph, Game_play* play, f32 x, f32 y) {
    Submenu_Overlay* ovl = submenu->overlay;
    Inventory_Overlay* inv = inv_of(submenu);
    if (inv == nullptr || play == nullptr || !mIV_player_window_visible(x)) return;
    THA_GA* list = gfx_buf_overlay(graph);
    gfx_buf_append(list, kPipeSync, 0);
    ovl->change_view_proc(graph, kViewAngle, 256, 256, 330.0f, 25.0f, 4.0f * static_cast<f32>(static_cast<s32>(x) + 24),
                          4.0f * static_cast<f32>(21 - static_cast<s32>(y)));
    mIV_pl_check_anm_change(submenu);
    mSM_nested_list opa, xlu;
    if (mSM_nested_open(gfx_buf_opaque(graph), &opa) && !mSM_nested_open(gfx_buf_translucent(graph), &xlu)) {
        mSM_nested_close(&opa);
    } else if (opa.start != nullptr) {
        THA_GA* opa_list = gfx_buf_opaque(graph);
        THA_GA* xlu_list = gfx_buf_translucent(graph);
        _texture_z_light_fog_prim(graph);
        _texture_z_light_fog_prim_xlu(graph);
        // The menu's light: a dim ambient and one from the front above.
        if (LightsN* lights = new_LightsN(graph, 105, 90, 90)) {
            if (Light_entry* e = LightsN_new_diffuse(lights)) {
                e->col[0] = e->colc[0] = 255;
                e->col[1] = e->colc[1] = 255;
                e->col[2] = e->colc[2] = 245;
                e->u.d.dir[0] = 0;
                e->u.d.dir[1] = 60;
                e->u.d.dir[2] = 60;
            }
            LightsN_disp(lights, graph);
        }
        Matrix_push();
        // The figure stands at its view's origin, whatever the menus left
        // on the matrix stack.
        MtxF_clear(get_Matrix_now());
        mIV_pl_shadow_draw(play, opa_list);
        mIV_pl_shape_draw(submenu, play, opa_list, xlu_list);
        mIV_pl_eff_draw(inv, graph, xlu_list);
        Matrix_pull();
        mSM_nested_close(&xlu);
        gfx_buf_append(opa_list, kCallList, gfx_addr(xlu.start));
        mSM_nested_close(&opa);
        gfx_buf_append(list, kCallList, gfx_addr(opa.start));
    }
    ovl->setup_view_proc(submenu, graph, 0);
}
