// The card design folders and their services.
#include "m_cporiginal_ovl.h"
#include "m_cpmail_ovl.h"
#include "m_hand_ovl.h"
#include "m_needlework_ovl.h"
#include "m_submenu_programs.h"
#include "m_tag_ovl.h"

#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "m_submenu_draw.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "player_records/m_private.h"
#include "villagers/m_mail.h"

#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"

// Runs the window that shows folders of designs held in one static byte buffer and exchanges them
// with each other and with the player's own designs. Opening resets the folder order, the origin
// table and the closing flags; then the move routine dispatches on the menu state and the draw
// routine paints from the same work struct. The services read and swap designs directly in the
// buffer, so an exchange takes effect at once and a cancel is reported here rather than undone.
// The results are copied to file-level flags that outlive the work struct. A second, nearly empty
// window at the end reuses the same slide steps.
Cporiginal_Overlay co_ovl_data;

// The folders' draw mode, window frame and front, the tab of a folder
// behind, the tabs' shadow, the top bar, the name plate and the chosen
// folder's tab; each folder's 16-colour palette and the 32 x 32 background
// texture of 4-bit indexes they share. All from the disc.
mSM_MODEL_OBJECT(cpo_win_mode);
mSM_MODEL_OBJECT(cpo_win_model);
mSM_MODEL_OBJECT(cpo_win_maeT_model);
mSM_MODEL_OBJECT(cpo_win_tagT_model);
mSM_MODEL_OBJECT(cpo_win_tag_kage_model);
mSM_MODEL_OBJECT(cpo_win_ueT_model);
mSM_MODEL_OBJECT(cpo_win_nameT_model);
mSM_MODEL_OBJECT(cpo_win_tag2T_model);
alignas(16) u16 cpo_win_pal[mCO_FOLDER_NUM][16];
PC_DATA_OBJECT(cpo_win_pal);
alignas(32) u8 cpo_win_tex[mCO_WIN_TEX];
PC_DATA_OBJECT(cpo_win_tex);

// The design square the needlework windows draw a design on.
extern Gfx inv_md_base_model_before[], inv_md_base_model_b[];

namespace {

// The whole record as raw bytes: the folder names start at mCO_NAMES_AT and the designs at
// mCO_DESIGNS_AT. It is static, so pointers into it stay valid after the window closes.
u8 s_card_data[mCD_DESIGN_RECORD_SIZE];
u8 l_change_flg = 0;
// Starts as 1 and goes back to 1 at each opening, so that a window that ends without a confirmed
// answer counts as cancelled.
u8 l_cancel_flg = 1;
const u8 sav_nuki_tex[mNW_TEXTURE_SIZE] = {};

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_CPORIGINAL]; }

// Null whenever the window is not open; the services below test for it, which lets them be called
// at such times.
Cporiginal_Overlay* work_of(Submenu* submenu) {
    return submenu != nullptr && submenu->overlay != nullptr ? submenu->overlay->cporiginal_ovl : nullptr;
}

bool folder_ok(s32 f) { return f >= 0 && f < mCO_FOLDER_NUM; }
bool place_ok(s32 i) { return i >= 0 && i < mCO_FOLDER_DESIGN_NUM; }

// The one place where a folder and place become an address. Designs lie 544 bytes apart within a
// folder, so folder 2, place 3 is two folder strides plus 1632 bytes past the first design.
// Out-of-range input gives null, which keeps the pointer inside the buffer.
Original_data* card_design(s32 folder, s32 place) {
    if (!folder_ok(folder) || !place_ok(place)) return nullptr;
    return reinterpret_cast<Original_data*>(s_card_data + mCO_DESIGNS_AT + mCO_FOLDER_BYTES * folder + 544 * place);
}

// The submenu of the play scene the menus run over, for the services the
// hand calls without one.
Submenu* play_submenu(void) {
    Game_play* play = mSM_play();
    return play != nullptr ? &play->submenu : nullptr;
}

}  // namespace

// ---- services ----
void* mCO_get_card_data(void) { return s_card_data; }
s32 mCO_get_change_flg(void) { return l_change_flg; }
s32 mCO_get_cancel_flg(void) { return l_cancel_flg; }
// Patterns 0-7 are the player's own designs and the card's begin at 8. The two conversions below
// do no check themselves, so test a pattern here first.
s32 mCO_check_pat_idx(s32 pattern) { return pattern >= 8 && pattern < mCO_PATTERN_NUM ? 1 : 0; }
// With twelve designs a folder, pattern 33 is card design 25, which is folder 2, place 1.
s32 mCO_pat_idx_to_folder(s32 pattern) { return (pattern - 8) / mCO_FOLDER_DESIGN_NUM; }
s32 mCO_pat_idx_to_idx(s32 pattern) { return (pattern - 8) % mCO_FOLDER_DESIGN_NUM; }

// Gives 0 when the window is not open, which a caller cannot tell from folder 0 being in front.
s32 mCO_top_folder(Submenu* submenu) {
    const Cporiginal_Overlay* co = work_of(submenu);
    return co != nullptr ? co->order[0] : 0;
}

// Marks are one bit per place and belong to the front folder, so there is no folder argument;
// place 5 is the bit worth 32.
s32 mCO_check_mark_flg(Submenu* submenu, s32 place) {
    const Cporiginal_Overlay* co = work_of(submenu);
    return co != nullptr && place_ok(place) && ((co->marks >> place) & 1) != 0 ? 1 : 0;
}

void mCO_clear_mark_flg(Submenu* submenu) {
    Cporiginal_Overlay* co = work_of(submenu);
    if (co != nullptr) co->marks = 0;
}

// Hidden bits are kept per folder, unlike the marks, so a design in flight stays hidden in its own
// folder whichever one is in front.
s32 mCO_check_hide_flg(Submenu* submenu, s32 folder, s32 place) {
    const Cporiginal_Overlay* co = work_of(submenu);
    return co != nullptr && folder_ok(folder) && place_ok(place) && ((co->hidden[folder] >> place) & 1) != 0 ? 1 : 0;
}

// Takes a card index counted from 0, without the 8 that pattern numbers add: 25 means folder 2,
// place 1. An index past the last folder ends up as not hidden through the range check in the
// other overload.
s32 mCO_check_hide_flg(Submenu* submenu, s32 card_index) {
    if (card_index < 0) return 0;
    return mCO_check_hide_flg(submenu, card_index / mCO_FOLDER_DESIGN_NUM, card_index % mCO_FOLDER_DESIGN_NUM);
}

void mCO_on_hide_flg(Submenu* submenu, s32 folder, s32 place) {
    Cporiginal_Overlay* co = work_of(submenu);
    if (co != nullptr && folder_ok(folder) && place_ok(place)) co->hidden[folder] |= static_cast<u16>(1u << place);
}

void mCO_clear_hide_flg(Submenu* submenu) {
    Cporiginal_Overlay* co = work_of(submenu);
    if (co != nullptr) std::memset(co->hidden, 0, sizeof(co->hidden));
}

// Only starts the change: move_Play counts the 40 frames down and reorders the folders halfway.
// Returns 0, with nothing changed, for the folder already in front or one out of range, so the
// caller knows whether an animation will run.
s32 mCO_change_up_folder(Submenu* submenu, s32 folder) {
    Cporiginal_Overlay* co = work_of(submenu);
    if (co == nullptr || !folder_ok(folder) || folder == co->order[0]) return 0;
    co->change_timer = 40;
    co->folder = static_cast<u8>(folder);
    return 1;
}

u8* mCO_get_texture(Submenu*, s32 folder, s32 place) {
    Original_data* d = card_design(folder, place);
    return d != nullptr ? d->texture : nullptr;
}

s32 mCO_get_pallet_no(Submenu*, s32 folder, s32 place) {
    const Original_data* d = card_design(folder, place);
    // Masked again on reading, because an exchange can bring in a design whose palette byte was
    // not reduced at opening.
    return d != nullptr ? d->palette & 15 : 0;
}

// A pattern off the card gets the zero texture, the player's own 0-7 included; their pictures have
// to come from the needlework services.
const u8* mCO_get_texture_pat_idx(Submenu* submenu, s32 pattern) {
    if (!mCO_check_pat_idx(pattern)) return sav_nuki_tex;
    return mCO_get_texture(submenu, mCO_pat_idx_to_folder(pattern), mCO_pat_idx_to_idx(pattern));
}

s32 mCO_get_pallet_no_pat_idx(Submenu* submenu, s32 pattern) {
    if (!mCO_check_pat_idx(pattern)) return 0;
    return mCO_get_pallet_no(submenu, mCO_pat_idx_to_folder(pattern), mCO_pat_idx_to_idx(pattern));
}

u8* mCO_get_folder_name(Submenu*, s32 folder) {
    if (!folder_ok(folder)) return nullptr;
    return s_card_data + mCO_NAMES_AT + mCO_FOLDER_NAME_LEN * folder;
}

u8* mCO_get_image_name(Submenu*, s32 folder, s32 place) {
    Original_data* d = card_design(folder, place);
    return d != nullptr ? d->name : nullptr;
}

// Item numbers run parallel to pattern numbers, so the card's first item must lie eight above the
// player's first for it to land on folder 0, place 0. Anything outside the card's range gives
// null.
Original_data* mCO_itemNo_to_data(Submenu*, u16 item) {
    if (item < mCO_ITEM_CARD || item > mCO_ITEM_CARD_LAST) return nullptr;
    const s32 pattern = item - mCO_ITEM_OWN;
    return card_design(mCO_pat_idx_to_folder(pattern), mCO_pat_idx_to_idx(pattern));
}

// The order of the arguments matters: the first must be the player's own item and the second the
// card's. If either design cannot be found, neither is touched.
void mCO_swap_image_2(Submenu* submenu, u16 own_item, u16 card_item) {
    Original_data* own = mNW_get_image_data(submenu, own_item - mCO_ITEM_OWN);
    Original_data* card = mCO_itemNo_to_data(submenu, card_item);
    if (own == nullptr || card == nullptr) return;
    mNW_SwapOriginalData(own, card);
    // A card design comes from a file: only a palette number 0-15 is kept.
    own->palette &= 15;
}

// Exchanges the designs behind two item numbers, choosing the route by where each lives. Two own
// designs go through the needlework's image numbers, two card designs swap their data in the
// buffer, and a mixed pair goes through mCO_swap_image_2.
void mCO_swap_image(u16 a, u16 b) {
    Submenu* submenu = play_submenu();
    const bool own_a = a >= mCO_ITEM_OWN && a < mCO_ITEM_CARD, own_b = b >= mCO_ITEM_OWN && b < mCO_ITEM_CARD;
    const bool card_a = a >= mCO_ITEM_CARD && a <= mCO_ITEM_CARD_LAST;
    const bool card_b = b >= mCO_ITEM_CARD && b <= mCO_ITEM_CARD_LAST;
    if (own_a && own_b) {
        mNW_swap_image_no(submenu, a - mCO_ITEM_OWN, b - mCO_ITEM_OWN);
    } else if (card_a && card_b) {
        Original_data* da = mCO_itemNo_to_data(submenu, a);
        Original_data* db = mCO_itemNo_to_data(submenu, b);
        if (da != nullptr && db != nullptr) mNW_SwapOriginalData(da, db);
    } else if (own_a && card_b) {
        mCO_swap_image_2(submenu, a, b);
    } else if (card_a && own_b) {
        // Turned round so that the own item comes first.
        mCO_swap_image_2(submenu, b, a);
    }
    // The origin table follows the exchange: origin[p] is the pattern number at which the design
    // now at p lay on opening. Swapping own slot 2 with card pattern 20 on a fresh table leaves
    // origin[2] = 20 and origin[20] = 2. Both numbers are checked before either entry is written.
    Cporiginal_Overlay* co = work_of(submenu);
    const s32 pa = a - mCO_ITEM_OWN, pb = b - mCO_ITEM_OWN;
    if (co != nullptr && pa >= 0 && pa < mCO_PATTERN_NUM && pb >= 0 && pb < mCO_PATTERN_NUM) {
        const u8 t = co->origin[pa];
        co->origin[pa] = co->origin[pb];
        co->origin[pb] = t;
    }
}

// Tells whether the design the player wears was replaced by another. It finds the slot that now
// has the worn image number and compares that slot's origin with the slot noted at opening: with
// worn_slot 2, an origin of 20 means another design took its place and gives 1. Comparing origins
// rather than slot positions means a design that merely moved along with its image number does not
// count.
s32 mCO_worn_design_exchanged(Submenu* submenu, const Cporiginal_Overlay* co) {
    if (co == nullptr || co->worn_image == mCO_NO_WORN) return 0;
    s32 slot = -1;
    for (s32 i = 0; i < mNW_ORIGINAL_NUM; i++) {
        if (mNW_get_image_no(submenu, i) == co->worn_image) slot = i;
    }
    return slot >= 0 && co->origin[slot] != co->worn_slot ? 1 : 0;
}

void mCO_draw_cporiginal(Submenu* submenu, Graph* graph, s32 pattern, s32 dim, f32 x, f32 y, f32 scale) {
    // Designs shrunk to almost nothing are skipped before any matrix is made.
    if (scale < 0.05f || graph == nullptr) return;
    const u8* tex = mCO_get_texture_pat_idx(submenu, pattern);
    if (tex == nullptr) return;
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(x, y, 140.0f, 1);
    Matrix_scale(scale, scale, 1.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    // Pulled before the null test, so that the matrix stack stays balanced on the early return
    // too.
    Matrix_pull();
    if (mtx == nullptr) return;
    THA_GA* list = gfx_buf_overlay(graph);
    gfx_buf_append(list, 0xDA380003u, gfx_addr(mtx));
    // Texture on segment 8 and palette on segment 9, set for each design ahead of the two models
    // that are drawn with them.
    gfx_buf_append(list, 0xDB060000u | (8 * 4), gfx_addr(tex));
    gfx_buf_append(list, 0xDB060000u | (9 * 4),
                   gfx_addr(mNW_PaletteIdx2Palette(mCO_get_pallet_no_pat_idx(submenu, pattern))));
    // Dimmed is black at alpha 80 of 255, otherwise opaque white.
    gfx_buf_append(list, 0xFA000000u, dim ? 0x00000050u : 0xFFFFFFFFu);
    mSM_draw_model(graph, inv_md_base_model_before);
    mSM_draw_model(graph, inv_md_base_model_b);
}

// ---- drawing ----
namespace {

constexpr u32 kMtxModelLoad = 0xDA380003u;
constexpr u32 kPrimColour = 0xFA000000u;
constexpr u32 kEnvColour = 0xFB000000u;
constexpr f32 kNameCentre = 194.0f;  // text space, from the window's x
constexpr f32 kEditorWidth = 120.0f;

// Packs red into the highest byte and alpha into the lowest: 205, 195, 110 becomes 0xCDC36EFF.
u32 rgba(s32 r, s32 g, s32 b, s32 a = 255) { return (u32)r << 24 | (u32)g << 16 | (u32)b << 8 | (u32)a; }

// Puts the window's matrix in the display list; models drawn afterwards use it until another is
// loaded. False means no matrix could be made, and callers then skip the models that would
// otherwise land at the previous position.
bool load_matrix(Graph* graph, f32 x, f32 y) {
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(x, y, 140.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    if (mtx == nullptr) return false;
    gfx_buf_append(gfx_buf_overlay(graph), kMtxModelLoad, gfx_addr(mtx));
    return true;
}

const u8 name_colour[mCO_FOLDER_NUM][3] = {{80, 50, 50}, {80, 50, 50}, {80, 50, 50}, {70, 50, 50},
                                            {70, 50, 50}, {60, 40, 40}, {60, 40, 40}, {50, 30, 30}};

// The window (`mCO_set_frame_main_dl`): the folder's palette and the
// drifting background (tile scroll on segment 8, palette on 9, texture on
// 11), the frame, the twelve designs not in flight in four rows of three,
// the front, and the marks of the marked designs of the front folder.
void mCO_set_frame_main_dl(Submenu* submenu, Game_play* play, Cporiginal_Overlay* co, s32 folder, f32 x, f32 y) {
    Graph* graph = play->game.graph;
    if (!load_matrix(graph, x, y)) return;
    mSM_draw_drifting_window(graph, submenu->overlay->bg_scroll, cpo_win_mode, cpo_win_pal[folder], cpo_win_tex,
                             cpo_win_model);
    for (s32 i = 0; i < mCO_FOLDER_DESIGN_NUM; i++) {
        // A design in flight is left out of its place, so that it is not seen twice.
        if (mCO_check_hide_flg(submenu, folder, i)) continue;
        const f32 col = static_cast<f32>(i % 3), row = static_cast<f32>(i / 3);
        // Place 7 is column 1, row 2, and so is drawn at x + 32, y - 14.
        mCO_draw_cporiginal(submenu, graph, 8 + folder * mCO_FOLDER_DESIGN_NUM + i, 0, x + 32.0f * col,
                            y + 44.0f - 29.0f * row, 1.0f);
    }
    // Each design above loaded a matrix of its own, so the window's has to be loaded again for the
    // front.
    if (!load_matrix(graph, x, y)) return;
    mSM_draw_model(graph, cpo_win_maeT_model);
    // The marks describe order[0] alone; without this test another folder drawn during a change
    // would show them at the same places.
    if (folder != co->order[0] || co->marks == 0) return;
    mNW_draw_sav_mark_before(play);
    for (s32 i = 0; i < mCO_FOLDER_DESIGN_NUM; i++) {
        if (!mCO_check_mark_flg(submenu, i)) continue;
        // The marks are placed relative to the window, so its matrix is set up on the stack around
        // each one; the offsets repeat the design grid above and must change together with it.
        Matrix_push();
        Matrix_scale(16.0f, 16.0f, 1.0f, 0);
        Matrix_translate(x, y, 140.0f, 1);
        mNW_draw_sav_mark(play, 32.0f * static_cast<f32>(i % 3), 44.0f - 29.0f * static_cast<f32>(i / 3));
        Matrix_pull();
    }
}

// The tabs of every folder but `given`, from pale gold at the top down to
// dark brown, then their shadow.
void mCO_set_frame_tagS_dl(Graph* graph, s32 given, f32 x, f32 y) {
    THA_GA* list = gfx_buf_overlay(graph);
    for (s32 f = 0; f < mCO_FOLDER_NUM; f++) {
        // The given folder's tab is drawn by mCO_set_frame_tagT_dl instead, in its own model.
        if (f == given) continue;
        // Tabs are 14.5 apart, written as 29 / 2; the front tab in mCO_set_frame_tagT_dl uses the
        // same step so that it falls into the gap.
        if (!load_matrix(graph, x, y - 29.0f * static_cast<f32>(f) / 2.0f)) return;
        // Multiplied before the integer division, so that the shade changes with every folder:
        // folder 0 is 205, 195, 110, folder 3 is 158, 131, 72 and folder 7 is 95, 45, 20.
        gfx_buf_append(list, kPrimColour, rgba(205 - 110 * f / 7, 195 - 150 * f / 7, 110 - 90 * f / 7));
        gfx_buf_append(list, kEnvColour, rgba(195 - 110 * f / 7, 185 - 140 * f / 7, 100 - 90 * f / 7));
        mSM_draw_model(graph, cpo_win_tagT_model);
    }
    if (load_matrix(graph, x, y)) mSM_draw_model(graph, cpo_win_tag_kage_model);
}

void mCO_set_frame_bar_dl(Graph* graph, f32 x, f32 y) {
    if (!load_matrix(graph, x, y)) return;
    mSM_draw_model(graph, cpo_win_ueT_model);
    mSM_draw_model(graph, cpo_win_nameT_model);
}

void mCO_set_frame_tagT_dl(Graph* graph, s32 folder, f32 x, f32 y) {
    // For folder 3 this is 43.5 below the first tab's height, at y + 8.5.
    if (load_matrix(graph, x + 105.0f, y + 52.0f - 29.0f * static_cast<f32>(folder) / 2.0f)) {
        mSM_draw_model(graph, cpo_win_tag2T_model);
    }
}

// The name, centred at 0.875 on its plate; while the editor works on it,
// all ten characters from the editor's left edge with a mark under each
// space, so that the spaces being typed can be seen.
void mCO_set_frame_string_dl(Submenu* submenu, Game_play* play, const Menu_info* info, s32 folder, f32 x, f32 y,
                             bool changing) {
    const u8* name = mCO_get_folder_name(submenu, folder);
    if (name == nullptr) return;
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    const u8* c = name_colour[folder];
    // Text y runs downwards and window y upwards, hence the minus. Outside a change the name keeps
    // a fixed height and follows the window only in x.
    const f32 top = changing ? 39.0f - y : 39.0f;
    // Waiting on the editor as the child window means that this name is being typed.
    if (info->proc_status == mSM_OVL_PROC_WAIT && info->next_kind == mSM_OVL_EDITOR) {
        const f32 left = x + kNameCentre - kEditorWidth * 0.5f;
        mFont_SetLineStrings(&play->game, name, mCO_FOLDER_NAME_LEN, c[0], c[1], c[2], left, top, 0.875f, 0.875f,
                             255, 0, 0, 0);
        mCM_draw_editor_cursor(submenu, play, left, top, 0.875f);
        // These are the letter folders' values scaled by this name's 0.875: the step 12 becomes
        // 10.5 and the width 0.625 becomes 0.546875. A new text scale has to be carried into both,
        // or the marks drift away from the spaces.
        mCM_draw_name_spaces(play->game.graph, name, mCO_FOLDER_NAME_LEN, x - 13.0f, y + 74.0f, 10.5f, 0.546875f,
                             0.875f, c);
        return;
    }
    // The length leaves out the trailing spaces, so the visible part is what gets centred. A name
    // 64 wide takes 56 at this scale and starts 28 left of the centre.
    const s32 len = mMl_strlen(name, mCO_FOLDER_NAME_LEN, ' ');
    const f32 w = static_cast<f32>(mFont_GetStringWidth(name, len, 1)) * 0.875f;
    mFont_SetLineStrings(&play->game, name, len, c[0], c[1], c[2], x + kNameCentre - w * 0.5f, top, 0.875f,
                         0.875f, 255, 0, 0, 0);
}

// The front folder with the others' tabs; during a change the chosen folder
// over (or, past the reorder, under) the one it replaces sliding the other way.
void mCO_set_frame_dl(Submenu* submenu, Game_play* play, Cporiginal_Overlay* co, const Menu_info* info) {
    Graph* graph = play->game.graph;
    const f32 x = info->position[0], y = info->position[1];
    // With no change running, the front folder comes from the order, not from co->folder, which
    // stays 0 after opening until a first change picks another.
    if (co->change_timer <= 0) {
        const s32 front = co->order[0] & 7;
        mCO_set_frame_main_dl(submenu, play, co, front, x, y);
        mCO_set_frame_tagS_dl(graph, front, x, y);
        mCO_set_frame_bar_dl(graph, x, y);
        mCO_set_frame_tagT_dl(graph, front, x, y);
        mCO_set_frame_string_dl(submenu, play, info, front, x, y, false);
        return;
    }
    const s32 chosen = co->folder & 7;
    const bool before = co->change_timer > 20;
    // The reorder at timer 20 pushes the old front back to order[1], so the replaced folder has to
    // be looked up there from then on.
    const s32 replaced = (before ? co->order[0] : co->order[1]) & 7;
    auto draw_chosen = [&]() {
        mCO_set_frame_main_dl(submenu, play, co, chosen, x, y);
        mCO_set_frame_bar_dl(graph, x, y);
        mCO_set_frame_tagT_dl(graph, chosen, x, y);
        mCO_set_frame_string_dl(submenu, play, info, chosen, x, y, true);
    };
    auto draw_replaced = [&]() {
        mCO_set_frame_main_dl(submenu, play, co, replaced, x, -y);
        // The other folders' tabs travel with the replaced folder; the chosen one is left out
        // because it moves with its own window.
        mCO_set_frame_tagS_dl(graph, chosen, x, -y);
        mCO_set_frame_bar_dl(graph, x, -y);
        mCO_set_frame_string_dl(submenu, play, info, replaced, x, -y, true);
    };
    // Whatever is drawn last lies on top: the replaced folder until the reorder, the chosen one
    // from timer 20 on. The switch comes when the two are furthest apart.
    if (before) {
        draw_chosen();
        draw_replaced();
    } else {
        draw_replaced();
        draw_chosen();
    }
}

}  // namespace

void mCO_cporiginal_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    Cporiginal_Overlay* co = work_of(submenu);
    if (co == nullptr || play == nullptr) return;
    mCO_set_frame_dl(submenu, play, co, info);
    // The tags stay away while the folders slide, since their places belong to a window at rest.
    if (co->change_timer == 0) submenu->overlay->tag_draw_proc(submenu, play);
}

// ---- moving ----
namespace {

void move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }
void move_End(Submenu* submenu, Menu_info* info) { submenu->overlay->move_End_proc(submenu, info); }

// Moves one folder to the front and keeps the others in their order: 0 1 2 3 4 with folder 3
// becomes 3 0 1 2 4. A folder that is not in the list leaves it unchanged.
void bring_to_front(u8 order[mCO_FOLDER_NUM], u8 folder) {
    s32 at = 0;
    while (at < mCO_FOLDER_NUM && order[at] != folder) at++;
    if (at == mCO_FOLDER_NUM) return;
    // Runs from the back, so that each entry is copied before it is overwritten.
    for (s32 i = at; i > 0; i--) order[i] = order[i - 1];
    order[0] = folder;
}

// The running state. Its first frame only puts the cursor on the design table; later frames either
// pass control to the tags or advance a folder change. The tags are not moved during a change, so
// the cursor cannot act on a folder that is sliding.
void move_Play(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    Cporiginal_Overlay* co = work_of(submenu);
    if (info->play_started == 0) {
        info->play_started = 1;
        if (ovl->tag_ovl != nullptr) ovl->tag_ovl->chg_tag_proc(submenu, mTG_TABLE_CPORIGINAL, 0, 0, 0.0f, 0.0f);
        return;
    }
    if (co == nullptr || co->change_timer <= 0) {
        ovl->tag_move_proc(submenu);
        return;
    }
    co->change_timer--;
    // Half a sine wave over the 40 frames: about 7.8 at timer 39, 100 at timer 20 and back to 0 at
    // the end. The drawing uses this height for the chosen folder and its negative for the
    // replaced one.
    info->position[1] = 100.0f * std::sin(static_cast<f32>(co->change_timer) * 3.14159265f / 40.0f);
    // Done at the peak, where the folders are 200 apart and the change of drawing order shows
    // least.
    if (co->change_timer == 20) bring_to_front(co->order, co->folder);
    if (co->change_timer == 0) {
        info->position[1] = 0.0f;
        // The hand returns and the item window is set up again, as a different folder's designs
        // now lie under the cursor.
        if (ovl->hand_ovl != nullptr) ovl->hand_ovl->hand_on_proc(submenu);
        if (ovl->tag_ovl != nullptr) ovl->tag_ovl->init_item_win_proc(submenu);
    }
}

// Waits for the child window opened over this one. Nothing happens until the child is sliding out,
// that is, in its move state with the end state next; then its answer in param2 is read.
void move_Wait(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    const s32 child = info->next_kind;
    // next_kind is used as an index just below, so anything that is not a real window kind stops
    // here.
    if (child <= mSM_OVL_NONE || child >= mSM_OVL_NUM) return;
    const Menu_info* c = &ovl->menu_info[child];
    if (c->proc_status != mSM_OVL_PROC_MOVE || c->next_proc_status != mSM_OVL_PROC_END) return;
    Cporiginal_Overlay* co = work_of(submenu);
    if (child == mSM_OVL_EDITENDCHK) {
        // Answer 1 returns to the folders, 0 closes and keeps the exchanges, and any other value
        // closes as a cancel.
        if (c->param2 == 1) {
            info->proc_status = mSM_OVL_PROC_PLAY;
            info->next_proc_status = mSM_OVL_PROC_PLAY;
            return;
        }
        ovl->chg_base_proc(info, 0);
        if (c->param2 == 0 && co != nullptr) {
            co->cancel_flag = 0;
            // Worked out now, while the origin table is still at hand.
            co->change_flag = static_cast<u8>(mCO_worn_design_exchanged(submenu, co));
        } else if (co != nullptr) {
            co->cancel_flag = 1;
        }
        if (co != nullptr) {
            // Copied out of the work struct, because work_of gives null once the window is
            // destroyed and the opener asks through the getters.
            l_cancel_flg = co->cancel_flag;
            // A cancelled window reports no change, whatever was exchanged.
            l_change_flg = co->cancel_flag ? 0 : co->change_flag;
        }
        pc_log("[PC] card designs: closed, cancel %d change %d\n", l_cancel_flg, l_change_flg);
        return;
    }
    info->proc_status = mSM_OVL_PROC_PLAY;
    info->next_proc_status = mSM_OVL_PROC_PLAY;
}

typedef void (*state_proc)(Submenu*, Menu_info*);
// Indexed by proc_status, so the entries must keep the order of the mSM_OVL_PROC values; the null
// entry is a state in which nothing runs.
const state_proc state_procs[5] = {move_Move, move_Play, move_Wait, nullptr, move_End};

}  // namespace

void mCO_cporiginal_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    // Runs before the state is read, so a state it changes takes effect in the same frame.
    info->return_move_proc(submenu);
    const s32 state = info->proc_status;
    if (state >= 0 && state < 5 && state_procs[state] != nullptr) state_procs[state](submenu, info);
}

// Resets the window for an opening. The work struct must already be hooked into the overlay, as it
// is used here without a test, and the card buffer must already be filled, because its palette
// numbers are reduced below.
void mCO_cporiginal_ovl_init(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    Cporiginal_Overlay* co = work_of(submenu);
    submenu->overlay->shared_flag = 0;
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->next_proc_status = mSM_OVL_PROC_PLAY;
    info->move_flags = 1;
    for (s32 i = 0; i < mCO_FOLDER_NUM; i++) co->order[i] = static_cast<u8>(i);
    co->change_timer = 0;
    co->change_flag = 0;
    co->cancel_flag = 1;
    co->folder = 0;
    co->worn_image = mCO_NO_WORN;
    co->worn_slot = 0;
    l_change_flg = 0;
    l_cancel_flg = 1;
    const Private_info* priv = common_data.now_private;
    // Cloth numbers from 256 up stand for the player's own designs: 261 is image 5. The slot that
    // has that image number is noted too, for the comparison at closing.
    if (priv != nullptr && priv->cloth_idx >= 256) {
        co->worn_image = static_cast<u8>(priv->cloth_idx & 0xFF);
        for (s32 i = 0; i < mNW_ORIGINAL_NUM; i++) {
            if (mNW_get_image_no(submenu, i) + 256 == priv->cloth_idx) co->worn_slot = static_cast<u8>(i);
        }
    }
    co->card_data = s_card_data;
    // Each pattern starts as its own origin. The entries are bytes, so pattern numbers must stay
    // below 256.
    for (s32 i = 0; i < mCO_PATTERN_NUM; i++) co->origin[i] = static_cast<u8>(i);
    // The file is outside input: palette numbers keep their low four bits.
    for (s32 f = 0; f < mCO_FOLDER_NUM; f++) {
        // Both indexes stay within the folder table, so card_design cannot return null here. A
        // palette byte of 0x13 becomes 3.
        for (s32 i = 0; i < mCO_FOLDER_DESIGN_NUM; i++) card_design(f, i)->palette &= 15;
    }
}

void mCO_cporiginal_ovl_set_proc(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    ovl->move_proc = mCO_cporiginal_ovl_move;
    ovl->draw_proc = mCO_cporiginal_ovl_draw;
    // The hand is left alone when the window is already set to close.
    if (ovl->hand_ovl != nullptr && info_of(submenu)->next_proc_status != mSM_OVL_PROC_END) {
        ovl->hand_ovl->hand_on_proc(submenu);
    }
}

void mCO_cporiginal_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // The work is cleared only when none is hooked in; a repeated call keeps the marks and hidden
    // bits, while the order, timer and origins are reset by the init below.
    if (ovl->cporiginal_ovl == nullptr) {
        std::memset(static_cast<void*>(&co_ovl_data), 0, sizeof(co_ovl_data));
        ovl->cporiginal_ovl = &co_ovl_data;
        mCO_clear_mark_flg(submenu);
    }
    mCO_cporiginal_ovl_init(submenu);
    mCO_cporiginal_ovl_set_proc(submenu);
}

// Nothing is freed, since the work and the card buffer are static; the closing flags remain
// readable.
void mCO_cporiginal_ovl_destruct(Submenu* submenu) { submenu->overlay->cporiginal_ovl = nullptr; }

// ---- the empty host window (kind 19): it has no opener in the game and
// only slides ----
namespace {
// Only its address is used, as a non-null sign that the window exists; it is a single byte and
// must not be read through the Cpedit_Overlay pointer.
u8 cpedit_ovl_data;
Menu_info* ce_info(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_CPEDIT]; }
// Shares the slide steps of the design window; the play and wait states do nothing.
const state_proc ce_procs[5] = {move_Move, nullptr, nullptr, nullptr, move_End};
}  // namespace

void mCE_cpedit_ovl_init(Submenu* submenu) {
    submenu->overlay->shared_flag = 0;
    submenu->overlay->chg_base_proc(ce_info(submenu), 5);
}

void mCE_cpedit_ovl_move(Submenu* submenu) {
    Menu_info* info = ce_info(submenu);
    info->return_move_proc(submenu);
    const s32 state = info->proc_status;
    if (state >= 0 && state < 5 && ce_procs[state] != nullptr) ce_procs[state](submenu, info);
}

void mCE_cpedit_ovl_draw(Submenu* submenu, Game_play* play) { ce_info(submenu)->return_draw_proc(submenu, play); }

void mCE_cpedit_ovl_set_proc(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    ovl->move_proc = mCE_cpedit_ovl_move;
    ovl->draw_proc = mCE_cpedit_ovl_draw;
    if (ovl->hand_ovl != nullptr && ce_info(submenu)->next_proc_status != mSM_OVL_PROC_END) {
        ovl->hand_ovl->hand_on_proc(submenu);
    }
}

void mCE_cpedit_ovl_construct(Submenu* submenu) {
    submenu->overlay->cpedit_ovl = reinterpret_cast<Cpedit_Overlay*>(&cpedit_ovl_data);
    mCE_cpedit_ovl_init(submenu);
    mCE_cpedit_ovl_set_proc(submenu);
}

void mCE_cpedit_ovl_destruct(Submenu* submenu) { submenu->overlay->cpedit_ovl = nullptr; }
