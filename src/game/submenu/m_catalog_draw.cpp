// The catalog's window: the pages from the back to the front, each with its
// own palette and background texture drifting with the menus' scroll, the
// front page's rows with the cursor's row lit, its arrows, bell mark,
// position, count and star, the preview and its price, and the tab strip.
// The pages, rows, marks and tabs are the disc's models; the names and
// numbers are font text. The furniture preview is its own model in a 3-D
// view of its own, lit, drawn opaque then translucent, with the piece's own
// draw entry; the stationery, wallpaper, carpet and music previews
// are the disc's models in the page's view, the wallpaper and carpet
// showing the picture in the preview's data area.
#include "m_catalog_ovl.h"

#include "m_menu_skeleton.h"
#include "m_submenu_draw.h"
#include "m_menu_nested.h"
#include "frame/THA_GA.h"
#include "frame/TwoHeadArena.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_lights.h"
#include "frame/m_play.h"
#include "actors/m_actor.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"
#include "services/m_lib.h"
#include "pc_data_objects.h"

#include <cmath>

#define CL_PALETTE(name)       \
    alignas(16) u16 name[16]; \
    PC_DATA_OBJECT(name)
#define CL_TEXTURE(name)               \
    alignas(32) u8 name[mCL_WIN_TEX]; \
    PC_DATA_OBJECT(name)

// The pages' draw mode and frame, a row's background, the marks, and each
// page's tab frame, tab picture and the plate joining the front tab to its
// page; each page's 16-colour palette and its 32 x 32 background texture
// of 4-bit indexes. All from the disc.
mSM_MODEL_OBJECT(kat_win_mode);
mSM_MODEL_OBJECT(kat_win_model);
mSM_MODEL_OBJECT(kat_win_line_model);
mSM_MODEL_OBJECT(kat_win_bell_model);
mSM_MODEL_OBJECT(kat_win_yajirushiT_model);
mSM_MODEL_OBJECT(kat_win_hoshiT_model);
mSM_MODEL_OBJECT(kat_win_tab1T_model);
mSM_MODEL_OBJECT(kat_win_tab2T_model);
mSM_MODEL_OBJECT(kat_win_tab3T_model);
mSM_MODEL_OBJECT(kat_win_tab4T_model);
mSM_MODEL_OBJECT(kat_win_tab5T_model);
mSM_MODEL_OBJECT(kat_win_tab6T_model);
mSM_MODEL_OBJECT(kat_win_tab7T_model);
mSM_MODEL_OBJECT(kat_win_tab8T_model);
mSM_MODEL_OBJECT(kat_win_tab9T_model);
mSM_MODEL_OBJECT(kat_win_e1T_model);
mSM_MODEL_OBJECT(kat_win_e2T_model);
mSM_MODEL_OBJECT(kat_win_e3T_model);
mSM_MODEL_OBJECT(kat_win_e4T_model);
mSM_MODEL_OBJECT(kat_win_e5T_model);
mSM_MODEL_OBJECT(kat_win_e6T_model);
mSM_MODEL_OBJECT(kat_win_e7T_model);
mSM_MODEL_OBJECT(kat_win_e8T_model);
mSM_MODEL_OBJECT(kat_win_e9T_model);
mSM_MODEL_OBJECT(kat_win_ita1_model);
mSM_MODEL_OBJECT(kat_win_ita2_model);
mSM_MODEL_OBJECT(kat_win_ita3_model);
mSM_MODEL_OBJECT(kat_win_ita4_model);
mSM_MODEL_OBJECT(kat_win_ita5_model);
mSM_MODEL_OBJECT(kat_win_ita6_model);
mSM_MODEL_OBJECT(kat_win_ita7_model);
mSM_MODEL_OBJECT(kat_win_ita8_model);
mSM_MODEL_OBJECT(kat_win_ita9_model);
CL_PALETTE(kat_win_pal1);
CL_PALETTE(kat_win_pal2);
CL_PALETTE(kat_win_pal3);
CL_PALETTE(kat_win_pal4);
CL_PALETTE(kat_win_pal5);
CL_PALETTE(kat_win_pal6);
CL_PALETTE(kat_win_pal7);
CL_PALETTE(kat_win_pal8);
CL_PALETTE(kat_win_pal9);
CL_TEXTURE(kat_win_tex1);
CL_TEXTURE(kat_win_tex2);
CL_TEXTURE(kat_win_tex3);
CL_TEXTURE(kat_win_tex4);
CL_TEXTURE(kat_win_tex5);
CL_TEXTURE(kat_win_tex6);
CL_TEXTURE(kat_win_tex7);
CL_TEXTURE(kat_win_tex8);
CL_TEXTURE(kat_win_tex9);
// The flat previews' models. The paper tables hold one model per paper, each
// empty until the disc fills it.
alignas(16) Gfx kat_paper_model[mCL_PAPER_NUM * mSM_MODEL_GFX];
PC_DATA_OBJECT(kat_paper_model);
alignas(16) Gfx kat_paper_line_model[mCL_PAPER_NUM * mSM_MODEL_GFX];
PC_DATA_OBJECT(kat_paper_line_model);
mSM_MODEL_OBJECT(kat_wall_model);
mSM_MODEL_OBJECT(kat_floor_model);
mSM_MODEL_OBJECT(kat_record_model);
mSM_MODEL_OBJECT(kat_record2_model);

namespace {
[[maybe_unused]] const bool papers_empty = [] {
    for (s32 i = 0; i < mCL_PAPER_NUM; i++) {
        kat_paper_model[i * mSM_MODEL_GFX] = Gfx{static_cast<u64>(0xDF000000u), 0};
        kat_paper_line_model[i * mSM_MODEL_GFX] = Gfx{static_cast<u64>(0xDF000000u), 0};
    }
    return true;
}();
}  // namespace

#define CL_WIN(n) {kat_win_pal##n, kat_win_tex##n, kat_win_tab##n##T_model, kat_win_e##n##T_model, kat_win_ita##n##_model}
const mCL_win mCL_win_data[mCL_CATEGORY_NUM] = {CL_WIN(1), CL_WIN(2), CL_WIN(3), CL_WIN(4), CL_WIN(5),
                                                CL_WIN(6), CL_WIN(7), CL_WIN(8), CL_WIN(9)};
#undef CL_WIN

namespace {

constexpr u32 kPipeSync = 0xE7000000u;
constexpr u32 kMtxModelLoad = 0xDA380003u;
constexpr u32 kCallList = 0xDE000000u;
constexpr u32 kPrimColour = 0xFA000000u;
constexpr u32 kEnvColour = 0xFB000000u;
constexpr u32 kSegment = 0xDB060000u;
constexpr u32 kAlphaEdge = 0xCE000000u;
constexpr u64 kAlphaEdgeNormal = 144;
constexpr u32 kGeometryAlternative = 0xD5020001u;
constexpr u32 kGeometryNormal = 0xD5020000u;
// The furniture preview's view: its angle above the level (65536ths of a
// turn), distance and the height it looks at.
constexpr s16 kPreviewAngle = 2304;
constexpr f32 kPreviewDistance = 330.0f, kPreviewHeight = 25.0f;
// Where the arrows stand on a page, above the first row and below the last.
constexpr f32 kArrowX = 20.0f, kArrowUpY = 79.0f, kArrowDownY = -65.0f;

// The five bytes of the not-for-sale text in the game's character set.
const u8 not_for_sale[5] = {0x1A, 0xF6, 0x01, 0x1A, 0xC3};

u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }

void text(Game* game, const u8* s, s32 n, u32 r, u32 g, u32 b, f32 x, f32 y, f32 scale) {
    mFont_SetLineStrings(game, s, n, static_cast<u8>(r), static_cast<u8>(g), static_cast<u8>(b), x, y, scale, scale,
                         255, 0, 0, 0);
}

// A number in three places, leading blanks as spaces.
void digits3(s32 v, u8 out[3]) {
    if (v < 0) v = 0;
    if (v > 999) v = 999;
    out[0] = v >= 100 ? static_cast<u8>('0' + v / 100) : ' ';
    out[1] = v >= 10 ? static_cast<u8>('0' + v / 10 % 10) : ' ';
    out[2] = static_cast<u8>('0' + v % 10);
}

void page_texts(Game* game, const Catalog_Overlay* cl, const Catalog_preview* preview, s32 category, f32 x, f32 y) {
    const Catalog_list* list = &cl->lists[category];
    for (s32 r = 0; r < mCL_ROWS; r++) {
        const bool lit = r == list->cursor;
        const u32 v = lit ? 255 : 155;
        text(game, list->names[r], mCL_NAME_LEN, v, v, v, x + 120.0f, 53.0f - y + 18.0f * static_cast<f32>(r),
             0.875f);
    }
    const s32 at = list->count > 0 ? list->top + list->cursor + 1 : 0;
    u8 d[3];
    digits3(at, d);
    text(game, d, 3, 255, 0, 0, x + 162.0f + (at < 10 ? 13.5f : at < 100 ? 4.5f : 0.0f), 182.0f - y, 0.75f);
    digits3(list->count, d);
    text(game, d, 3, 20, 20, 70, x + 197.0f + (list->count < 100 ? 4.5f : 0.0f), 182.0f - y, 0.75f);
    if (list->count <= 0 || preview == nullptr || preview->kind == mCL_KIND_NONE) return;
    // The price, right-aligned in five places, or the not-for-sale text.
    if (preview->price != 0) {
        u8 price[5];
        u32 v = preview->price > 99999u ? 99999u : preview->price;
        for (s32 i = 4; i >= 0; i--) {
            price[i] = v != 0 || i == 4 ? static_cast<u8>('0' + v % 10) : ' ';
            v /= 10;
        }
        text(game, price, 5, 255, 0, 0, x + 48.0f, 168.0f - y, 0.75f);
    } else {
        text(game, not_for_sale, 5, 255, 0, 0, x + 57.0f, 168.0f - y, 0.75f);
    }
}

void both(Graph* graph, u32 w0, u64 w1) {
    gfx_buf_append(gfx_buf_opaque(graph), w0, w1);
    gfx_buf_append(gfx_buf_translucent(graph), w0, w1);
}

void load_matrix(Graph* graph, THA_GA* list) {
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    if (mtx != nullptr) gfx_buf_append(list, kMtxModelLoad, gfx_addr(mtx));
}

// The piece's texture and palette, into each buffer that draws something of
// it: its opaque or translucent lists, or its skeleton (drawn in both).
void load_texture_palette(Graph* graph, const Ftr_profile* profile) {
    const bool skeleton = profile->key_anime != nullptr;
    THA_GA* targets[2] = {nullptr, nullptr};
    if (profile->model_opa != nullptr || profile->model_opa2 != nullptr || skeleton) targets[0] = gfx_buf_opaque(graph);
    if (profile->model_xlu != nullptr || profile->model_xlu2 != nullptr || skeleton) {
        targets[1] = gfx_buf_translucent(graph);
    }
    for (THA_GA* list : targets) {
        if (list == nullptr) continue;
        if (profile->texture != nullptr) gfx_buf_append(list, kSegment | (8 * 4), gfx_addr(profile->texture));
        if (profile->palette != nullptr) gfx_buf_append(list, kSegment | (9 * 4), gfx_addr(profile->palette));
    }
}

// The furniture model in its own view, turning, lit by one light from the
// front and above: opaque and translucent parts are built in the frame's
// opaque and translucent buffers, the translucent list called at the end of
// the opaque one, and the opaque one called from the menu list, so that the
// piece draws between the page and the menus drawn after it.
void furniture_draw(Submenu* submenu, Game_play* play, const Catalog_preview* p, f32 x, f32 y) {
    const Ftr_profile* profile = p->profile;
    if (profile == nullptr) return;
    Graph* graph = play->game.graph;
    Submenu_Overlay* ovl = submenu->overlay;
    THA_GA* list = gfx_buf_overlay(graph);
    gfx_buf_append(list, kPipeSync, 0);
    ovl->change_view_proc(graph, kPreviewAngle, 256, 256, kPreviewDistance, kPreviewHeight, 4.0f * (x + 15.0f),
                          4.0f * (38.0f - y));
    mSM_nested_list opa, xlu;
    if (mSM_nested_open(gfx_buf_opaque(graph), &opa) && mSM_nested_open(gfx_buf_translucent(graph), &xlu)) {
        THA_GA* opa_list = gfx_buf_opaque(graph);
        THA_GA* xlu_list = gfx_buf_translucent(graph);
        _texture_z_light_fog_prim(graph);
        _texture_z_light_fog_prim_xlu(graph);
        // A model that leaves the primitive colour alone takes white, not
        // the page's last colour.
        both(graph, kPrimColour, 0xFFFFFFFFu);
        const s32 index = p->ftr.name;
        both(graph, kAlphaEdge, static_cast<u8>(aMR_GetAlphaEdge(index)));
        const bool selkor = aMR_DrawSelkorMode(index) != 0;
        if (selkor) both(graph, kGeometryAlternative, 0);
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
        load_texture_palette(graph, profile);
        const f32 a = static_cast<f32>(kPreviewAngle) * (3.14159265f / 32768.0f);
        const xyz_t object = {0.0f, kPreviewHeight, 0.0f};
        const xyz_t eye = {0.0f, kPreviewHeight + kPreviewDistance * std::sin(a), kPreviewDistance * std::cos(a)};
        const xyz_t light = {0.0f, 60.0f, 60.0f};
        if (profile->kankyo_kind == 1) {
            HiliteReflect_init(&object, &eye, &light, graph);
        } else if (profile->kankyo_kind == 2) {
            HiliteReflect_xlu_init(&object, &eye, &light, graph);
        }
        Matrix_push();
        MtxF_clear(get_Matrix_now());
        const s16 turn = static_cast<s16>(p->ftr.angle_y * (65536.0f / 360.0f));
        Matrix_RotateY(turn, 0);
        Matrix_scale(p->scale, p->scale, p->scale, 1);
        Matrix_translate(p->ftr.position.x, p->ftr.position.y, p->ftr.position.z, 1);
        Matrix_scale(profile->scale, profile->scale, profile->scale, 1);
        // An animated texture's frame goes on segment 8 of both parts: the
        // translucent lists draw the same frame as the opaque ones.
        if (profile->tex_anime != nullptr && profile->tex_anime->textures != nullptr &&
            profile->tex_anime->frames > 0) {
            const void* frame = profile->tex_anime->textures[p->ftr.tex_anime_frame % profile->tex_anime->frames];
            gfx_buf_append(opa_list, kSegment | (8 * 4), gfx_addr(frame));
            gfx_buf_append(xlu_list, kSegment | (8 * 4), gfx_addr(frame));
        }
        if (profile->model_opa != nullptr || profile->model_opa2 != nullptr) {
            load_matrix(graph, opa_list);
            if (profile->model_opa != nullptr) gfx_buf_append(opa_list, kCallList, gfx_addr(profile->model_opa));
            if (profile->model_opa2 != nullptr) gfx_buf_append(opa_list, kCallList, gfx_addr(profile->model_opa2));
        }
        if (profile->model_xlu != nullptr || profile->model_xlu2 != nullptr) {
            load_matrix(graph, xlu_list);
            if (profile->model_xlu != nullptr) gfx_buf_append(xlu_list, kCallList, gfx_addr(profile->model_xlu));
            if (profile->model_xlu2 != nullptr) gfx_buf_append(xlu_list, kCallList, gfx_addr(profile->model_xlu2));
        }
        const cKF_SkeletonInfo_R& kf = p->ftr.keyframe;
        if (kf.skeleton != nullptr && kf.joint_work != nullptr && kf.skeleton->num_dl_joints > 0) {
            const s32 count = kf.skeleton->num_dl_joints;
            TarnMtx* matrices = static_cast<TarnMtx*>(
                THA_allocAlign(&graph->polygon_opaque_thaga.tha, sizeof(TarnMtx) * (u64)count, -16));
            if (matrices != nullptr) {
                s32 joint = 0;
                TarnMtx* cursor = matrices;
                mSM_menu_skeleton_joint(opa_list, kf, &joint, &cursor, matrices + count);
            }
        }
        // The piece's own drawing, as on a room's floor: the catalog has no
        // room to give it.
        if (profile->func != nullptr && profile->func->dw != nullptr) {
            load_matrix(graph, opa_list);
            load_matrix(graph, xlu_list);
            profile->func->dw(const_cast<Ftr_record*>(&p->ftr), nullptr, play, p->data);
        }
        Matrix_pull();
        both(graph, kAlphaEdge, kAlphaEdgeNormal);
        if (selkor) both(graph, kGeometryNormal, 0);
        mSM_nested_close(&xlu);
        gfx_buf_append(opa_list, kCallList, gfx_addr(xlu.start));
        mSM_nested_close(&opa);
        gfx_buf_append(list, kCallList, gfx_addr(opa.start));
    }
    ovl->setup_view_proc(submenu, graph, 0);
}

// The page's matrix at (x, y): 16 to the unit, at the menus' depth, turned
// about Z and scaled in the page's plane.
bool load_page_matrix(Graph* graph, f32 x, f32 y, s16 turn = 0, f32 scale = 1.0f) {
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(x, y, 140.0f, 1);
    if (turn != 0) Matrix_RotateZ(turn, 1);
    if (scale != 1.0f) Matrix_scale(scale, scale, 1.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    if (mtx == nullptr) return false;
    gfx_buf_append(gfx_buf_overlay(graph), kMtxModelLoad, gfx_addr(mtx));
    return true;
}

// A model the disc left empty starts with its end.
bool has_model(const Gfx* model) { return (model[0].w0 >> 24) != 0xDF; }

// The flat previews, on the page at the preview's place and scale: a paper's
// sheet and its lines, the wallpaper's or carpet's picture on the room's
// wall or floor, a record rocking. The wallpaper or carpet data area holds
// the 16-colour palette, then the texture; they go on segments 12 and 13,
// clear of the page's background (8, 9, 11) and the models' own (10).
void flat_preview(Graph* graph, const Catalog_preview* pre, f32 x, f32 y) {
    THA_GA* list = gfx_buf_overlay(graph);
    const f32 px = x - 82.0f + pre->ftr.position.x, py = y + 96.0f + pre->pos_y;
    switch (pre->kind) {
        case mCL_KIND_PAPER: {
            const s32 paper = pre->ftr.name % mCL_PAPER_NUM;
            if (!load_page_matrix(graph, px, py, 0, pre->scale)) return;
            mSM_draw_model(graph, kat_paper_model + paper * mSM_MODEL_GFX);
            const Gfx* lines = kat_paper_line_model + paper * mSM_MODEL_GFX;
            if (has_model(lines)) mSM_draw_model(graph, lines);
            break;
        }
        case mCL_KIND_WALL:
        case mCL_KIND_CARPET:
            if (!load_page_matrix(graph, px, py, 0, pre->scale)) return;
            gfx_buf_append(list, kSegment | (12 * 4), gfx_addr(pre->data));
            gfx_buf_append(list, kSegment | (13 * 4), gfx_addr(pre->data + 32));
            mSM_draw_model(graph, pre->kind == mCL_KIND_WALL ? kat_wall_model : kat_floor_model);
            break;
        case mCL_KIND_MUSIC: {
            const s16 turn = static_cast<s16>(4096.0f * cos_s(static_cast<s16>(pre->counter * 546)));
            if (!load_page_matrix(graph, px, py, turn, pre->scale)) return;
            mSM_draw_model(graph, pre->item <= 0x2A45 ? kat_record_model : kat_record2_model);
            break;
        }
        default: break;
    }
}

// A page's models: the frame over its palette and drifting background, the
// seven rows (the cursor's red, the others dark blue), the bell mark of an
// item for sale, the blinking arrows where rows lie above or below, and
// the star of a complete page. The background's tile scroll goes on
// segment 8, its palette on 9 and its texture on 11.
void page_models(Submenu* submenu, Graph* graph, const Catalog_Overlay* cl, const Catalog_preview* preview,
                 s32 category, f32 x, f32 y) {
    THA_GA* list = gfx_buf_overlay(graph);
    const mCL_win& win = mCL_win_data[category];
    const Catalog_list* rows = &cl->lists[category];
    if (!load_page_matrix(graph, x, y)) return;
    mSM_draw_drifting_window(graph, submenu->overlay->bg_scroll, kat_win_mode, win.palette, win.texture, kat_win_model);
    for (s32 r = 0; r < mCL_ROWS; r++) {
        if (!load_page_matrix(graph, x, y - 18.0f * static_cast<f32>(r))) return;
        gfx_buf_append(list, kPrimColour, r == rows->cursor ? rgba(205, 0, 0, 255) : rgba(10, 10, 50, 255));
        mSM_draw_model(graph, kat_win_line_model);
    }
    if (!load_page_matrix(graph, x, y)) return;
    if (rows->count > 0 && preview != nullptr && preview->kind != mCL_KIND_NONE && preview->price != 0) {
        mSM_draw_model(graph, kat_win_bell_model);
    }
    const u32 arrow = rgba(0, 50, 255, cl->blink_alpha);
    if (rows->top > 0) {
        if (!load_page_matrix(graph, x + kArrowX, y + kArrowUpY)) return;
        gfx_buf_append(list, kPrimColour, arrow);
        mSM_draw_model(graph, kat_win_yajirushiT_model);
    }
    if (rows->top + mCL_ROWS < rows->count) {
        if (!load_page_matrix(graph, x + kArrowX, y + kArrowDownY, static_cast<s16>(0x8000))) return;
        gfx_buf_append(list, kPrimColour, arrow);
        mSM_draw_model(graph, kat_win_yajirushiT_model);
    }
    if (rows->complete) {
        if (!load_page_matrix(graph, x, y)) return;
        mSM_draw_model(graph, kat_win_hoshiT_model);
    }
}

// The tab strip at (x, y): every page but the current one its dark frame
// and pale picture; the current one raised by twice the slide, lit, and,
// once its page is in front (the change past half way), joined to it by
// its plate. The pages' draw mode comes first, as a furniture preview's
// 3-D view may have come between.
void tab_strip(Graph* graph, const Catalog_Overlay* cl, f32 x, f32 y) {
    THA_GA* list = gfx_buf_overlay(graph);
    if (!load_page_matrix(graph, x, y)) return;
    mSM_draw_model(graph, kat_win_mode);
    const s32 current = cl->category % mCL_CATEGORY_NUM;
    for (s32 c = 0; c < mCL_CATEGORY_NUM; c++) {
        if (c == current) continue;
        gfx_buf_append(list, kPrimColour, rgba(0, 0, 0, 255));
        gfx_buf_append(list, kEnvColour, rgba(50, 50, 125, 255));
        mSM_draw_model(graph, mCL_win_data[c].tab);
        gfx_buf_append(list, kPrimColour, rgba(145, 145, 205, 255));
        mSM_draw_model(graph, mCL_win_data[c].tab_picture);
    }
    if (!load_page_matrix(graph, x, -y)) return;
    gfx_buf_append(list, kPrimColour, rgba(0, 20, 110, 255));
    gfx_buf_append(list, kEnvColour, rgba(50, 50, 255, 255));
    mSM_draw_model(graph, mCL_win_data[current].tab);
    gfx_buf_append(list, kPrimColour, rgba(255, 255, 255, 255));
    mSM_draw_model(graph, mCL_win_data[current].tab_picture);
    if (cl->change_timer < 20) mSM_draw_model(graph, mCL_win_data[current].plate);
}

}  // namespace

void mCL_set_dl(Submenu* submenu, Game_play* play) {
    Catalog_Overlay* cl = submenu->overlay->catalog_ovl;
    if (cl == nullptr || play == nullptr) return;
    Menu_info* info = &submenu->overlay->menu_info[mSM_OVL_CATALOG];
    Graph* graph = play->game.graph;
    Game* game = &play->game;
    const f32 x = info->position[0], y = info->position[1];
    const bool changing = cl->change_timer > 0;
    const Catalog_preview* shown = &cl->previews[cl->active & 1];
    const Catalog_preview* old = &cl->previews[(cl->active & 1) ^ 1];
    submenu->overlay->set_char_matrix_proc(graph);
    for (s32 i = mCL_CATEGORY_NUM - 1; i >= 0; i--) {
        const s32 c = cl->order[i] % mCL_CATEGORY_NUM;
        const bool full = i == 0 || c == cl->category || (changing && i == 1 && cl->order[0] == cl->category);
        if (!full) continue;
        // During a change the page on its way out shows the old preview and
        // moves the other way.
        const bool leaving = changing && c != cl->category;
        const f32 py = leaving ? -y : y;
        const Catalog_preview* preview = leaving ? old : shown;
        page_models(submenu, graph, cl, preview, c, x, py);
        if (cl->lists[c].count > 0) flat_preview(graph, preview, x, py);
        page_texts(game, cl, preview, c, x, py);
        if (cl->lists[c].count > 0 && preview->kind == mCL_KIND_FTR) {
            furniture_draw(submenu, play, preview, x, py);
            submenu->overlay->set_char_matrix_proc(graph);
        }
    }
    tab_strip(graph, cl, x, -y);
    if (submenu->overlay->tag_draw_proc != nullptr) submenu->overlay->tag_draw_proc(submenu, play);
}
