// The catalog's window: the pages from the back to the front, each with its
// own palette and background texture drifting with the menus' scroll, the
// front page's rows with the cursor's row lit, its arrows, bell mark,
// position, count and star, the preview and its price, and the tab strip.
// The pages, rows, marks and tabs are the disc's models; the names and
// numbers are font text. The furniture preview is its own model in a 3-D
// view of its own; the stationery, wallpaper, carpet and music previews
// are flat shapes.
#include "m_catalog_ovl.h"

#include "m_menu_skeleton.h"
#include "m_submenu_draw.h"
#include "frame/THA_GA.h"
#include "frame/TwoHeadArena.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"
#include "pc_data_objects.h"

#include <cstring>
#include <vector>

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
constexpr u32 kTextureOn = 0xD7000002u;
constexpr u32 kGeometryLit = 0xD9000000u;
constexpr u64 kGeometryLitBits = 0x00220405u;
// Where the arrows stand on a page, above the first row and below the last.
constexpr f32 kArrowX = 20.0f, kArrowUpY = 79.0f, kArrowDownY = -65.0f;

// The five bytes of the not-for-sale text in the game's character set.
const u8 not_for_sale[5] = {0x1A, 0xF6, 0x01, 0x1A, 0xC3};

u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }

// Rectangles in menu units (origin at the screen's centre, y up), into one
// nested list.
struct Painter {
    std::vector<Gfx> cmds;
    void put(u32 w0, u64 w1) { cmds.push_back(Gfx{w0, w1}); }
    void colour(u32 c) { put(kPrimColour, c); }
    void rect(f32 x, f32 y, f32 w, f32 h) {
        s32 l = static_cast<s32>(160.0f + x), t = static_cast<s32>(120.0f - y);
        s32 r = l + static_cast<s32>(w), b = t + static_cast<s32>(h);
        if (l < 0) l = 0;
        if (t < 0) t = 0;
        if (r > 320) r = 320;
        if (b > 240) b = 240;
        if (l >= r || t >= b) return;
        put(0xF6000000u | ((static_cast<u32>(r) & 0x3FF) << 14) | ((static_cast<u32>(b) & 0x3FF) << 2),
            ((static_cast<u32>(l) & 0x3FF) << 14) | ((static_cast<u32>(t) & 0x3FF) << 2));
    }
    void flush(Graph* graph) {
        if (cmds.empty()) return;
        put(kPipeSync, 0);
        put(0xDF000000u, 0);
        Gfx* nested = gfx_buf_tail(gfx_buf_opaque(graph), static_cast<u32>(cmds.size()));
        if (nested == nullptr) return;  // no room this frame: the shapes are left out
        for (size_t i = 0; i < cmds.size(); i++) nested[i] = cmds[i];
        gfx_buf_append(gfx_buf_overlay(graph), kCallList, gfx_addr(nested));
        cmds.clear();
    }
};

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

// The furniture model in its own view, turning; the piece's models and its
// skeleton go into the menu list.
void furniture_draw(Submenu* submenu, Graph* graph, const Catalog_preview* p, f32 x, f32 y) {
    const Ftr_profile* profile = p->profile;
    if (profile == nullptr) return;
    Submenu_Overlay* ovl = submenu->overlay;
    THA_GA* list = gfx_buf_overlay(graph);
    Matrix_push();
    MtxF_clear(get_Matrix_now());
    gfx_buf_append(list, kPipeSync, 0);
    ovl->change_view_proc(graph, 2304, 256, 256, 330.0f, 25.0f, 4.0f * (x + 15.0f), 4.0f * (38.0f - y));
    gfx_buf_append(list, kTextureOn, 0xFFFFFFFFu);
    gfx_buf_append(list, kGeometryLit, kGeometryLitBits);
    gfx_buf_append(list, kPrimColour, 0xFFFFFFFFu);
    if (profile->texture != nullptr) gfx_buf_append(list, kSegment | (8 * 4), gfx_addr(profile->texture));
    if (profile->palette != nullptr) gfx_buf_append(list, kSegment | (9 * 4), gfx_addr(profile->palette));
    const s16 turn = static_cast<s16>(p->ftr.angle_y * (65536.0f / 360.0f));
    Matrix_RotateY(turn, 0);
    Matrix_scale(p->scale, p->scale, p->scale, 1);
    Matrix_translate(p->ftr.position.x, p->ftr.position.y, p->ftr.position.z, 1);
    Matrix_scale(profile->scale, profile->scale, profile->scale, 1);
    if (profile->tex_anime != nullptr && profile->tex_anime->textures != nullptr && profile->tex_anime->frames > 0) {
        gfx_buf_append(list, kSegment | (8 * 4),
                       gfx_addr(profile->tex_anime->textures[p->ftr.tex_anime_frame % profile->tex_anime->frames]));
    }
    Gfx* const models[4] = {profile->model_opa, profile->model_opa2, profile->model_xlu, profile->model_xlu2};
    bool any = false;
    for (Gfx* m : models) any = any || m != nullptr;
    if (any) {
        TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
        if (mtx != nullptr) {
            gfx_buf_append(list, kMtxModelLoad, gfx_addr(mtx));
            for (Gfx* m : models) {
                if (m != nullptr) gfx_buf_append(list, kCallList, gfx_addr(m));
            }
        }
    }
    const cKF_SkeletonInfo_R& kf = p->ftr.keyframe;
    if (kf.skeleton != nullptr && kf.joint_work != nullptr && kf.skeleton->num_dl_joints > 0) {
        const s32 count = kf.skeleton->num_dl_joints;
        TarnMtx* matrices = static_cast<TarnMtx*>(
            THA_allocAlign(&graph->polygon_opaque_thaga.tha, sizeof(TarnMtx) * (u64)count, -16));
        if (matrices != nullptr) {
            s32 joint = 0;
            TarnMtx* cursor = matrices;
            mSM_menu_skeleton_joint(list, kf, &joint, &cursor, matrices + count);
        }
    }
    ovl->setup_view_proc(submenu, graph, 0);
    Matrix_pull();
}

// The flat previews, centred where the game puts their models: a sheet of
// paper with its lines, the wallpaper's or carpet's own picture from the
// data area (its texels sampled on an 8 x 8 grid), or a record bobbing.
constexpr s32 kFlatGrid = 8;

u32 rgb5a3(u16 v) {
    if (v & 0x8000) {
        return rgba(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31, 255);
    }
    return rgba(((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17, 255);
}

// A texel of a 4-bit texture `width` texels wide in 8 x 8 tiles, the left
// texel of a byte in its high half.
s32 ci4_texel(const u8* tex, s32 width, s32 tx, s32 ty) {
    const u8 b = tex[((ty / 8) * (width / 8) + tx / 8) * 32 + (ty % 8) * 4 + (tx % 8) / 2];
    return (tx % 2) == 0 ? b >> 4 : b & 15;
}

void picture_preview(Painter& p, const Catalog_preview* pre, bool design, f32 cx, f32 cy) {
    // An own design is 32 texels square; the game's wallpapers and carpets 64.
    const s32 width = design ? 32 : 64;
    u16 palette[16];
    std::memcpy(palette, pre->data, sizeof palette);
    const u8* tex = pre->data + 32;
    const f32 side = 128.0f * pre->scale, cell = side / kFlatGrid;
    for (s32 j = 0; j < kFlatGrid; j++) {
        for (s32 i = 0; i < kFlatGrid; i++) {
            const s32 t = (2 * i + 1) * width / (2 * kFlatGrid), u = (2 * j + 1) * width / (2 * kFlatGrid);
            p.colour(rgb5a3(palette[ci4_texel(tex, width, t, u)]));
            p.rect(cx - side * 0.5f + cell * static_cast<f32>(i), cy + side * 0.5f - cell * static_cast<f32>(j), cell,
                   cell);
        }
    }
}

void flat_preview(Painter& p, const Catalog_preview* pre, f32 x, f32 y) {
    const f32 cx = x - 82.0f + pre->ftr.position.x, cy = y + 96.0f + pre->pos_y;
    switch (pre->kind) {
        case mCL_KIND_PAPER: {
            const f32 w = 256.0f * pre->scale, h = 192.0f * pre->scale;
            p.colour(rgba(245, 240, 220, 255));
            p.rect(cx - w * 0.5f, cy + h * 0.5f, w, h);
            p.colour(rgba(150, 150, 210, 255));
            for (s32 line = 1; line <= 4; line++) {
                p.rect(cx - w * 0.5f + 4.0f, cy + h * 0.5f - h * static_cast<f32>(line) / 5.0f, w - 8.0f, 1.0f);
            }
            break;
        }
        case mCL_KIND_WALL: picture_preview(p, pre, pre->ftr.name >= 74 && pre->ftr.name < 82, cx, cy); break;
        case mCL_KIND_CARPET: picture_preview(p, pre, pre->ftr.name >= 90 && pre->ftr.name < 98, cx, cy); break;
        case mCL_KIND_MUSIC: {
            const f32 side = 120.0f * pre->scale, label = side / 3.0f;
            p.colour(rgba(30, 30, 30, 255));
            p.rect(cx - side * 0.5f, cy + side * 0.5f, side, side);
            p.colour(rgba(200, 60 + (pre->ftr.name * 37) % 150, 60, 255));
            p.rect(cx - label * 0.5f, cy + label * 0.5f, label, label);
            break;
        }
        default: break;
    }
}

// The page's matrix at (x, y): 16 to the unit, at the menus' depth.
bool load_page_matrix(Graph* graph, f32 x, f32 y, s16 turn = 0) {
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(x, y, 140.0f, 1);
    if (turn != 0) Matrix_RotateZ(turn, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    if (mtx == nullptr) return false;
    gfx_buf_append(gfx_buf_overlay(graph), kMtxModelLoad, gfx_addr(mtx));
    return true;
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
    mSM_draw_model(graph, kat_win_mode);
    const f32* scroll = submenu->overlay->bg_scroll;
    Gfx* tile = tex_scroll2(graph, static_cast<s32>(-4.0f * scroll[0]), static_cast<s32>(-4.0f * scroll[1]), 32, 32);
    gfx_buf_append(list, kSegment | (8 * 4), gfx_addr(tile));
    gfx_buf_append(list, kSegment | (9 * 4), gfx_addr(win.palette));
    gfx_buf_append(list, kSegment | (11 * 4), gfx_addr(win.texture));
    mSM_draw_model(graph, kat_win_model);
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
        if (cl->lists[c].count > 0) {
            Painter p;
            p.put(kPipeSync, 0);
            p.put(0xEF802C30u, 0x00504340u);
            p.put(0xFCFFFFFFu, 0xFFFDF6FBu);
            flat_preview(p, preview, x, py);
            p.flush(graph);
        }
        page_texts(game, cl, preview, c, x, py);
        if (cl->lists[c].count > 0 && preview->kind == mCL_KIND_FTR) {
            furniture_draw(submenu, graph, preview, x, py);
            submenu->overlay->set_char_matrix_proc(graph);
        }
    }
    tab_strip(graph, cl, x, -y);
    if (submenu->overlay->tag_draw_proc != nullptr) submenu->overlay->tag_draw_proc(submenu, play);
}
