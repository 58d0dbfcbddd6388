// The inventory's pages: their frames over the drifting background, the
// pockets' and letters' boxes and the town labels, pocket items with their
// slot animations, letters, the town and player names, the wallet, the
// collection pages and the player figure's window.
#include "m_inventory_ovl.h"
#include "m_submenu_draw.h"
#include "m_submenu_items.h"
#include "m_tag_ovl.h"

#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "player_records/m_private.h"
#include "player_records/m_private_types.h"

// Turns a slot's state and the shared timer into a size and a wrapping stage. State 1 scales by
// timer/12 and has stage 2 at timer 68, reaching 5 at 65 and below. State 5 keeps full size with
// stage 3 at timer 45. Other states are staggered 14 apart: state 3 is full at timer 28, half at
// 34 and gone at 40. The final clamp holds the scale within 0 to 1 outside those spans.
void mIV_slot_scale_stage(u8 state, s16 timer, f32* scale, s32* stage) {
    const f32 t = (f32)timer;
    switch (state) {
        case 0:
            *scale = 1.0f;
            *stage = 0;
            break;
        case 1:
            *scale = t / 12.0f;
            *stage = 70 - timer < 5 ? 70 - timer : 5;
            break;
        case 5:
            *scale = 1.0f;
            *stage = timer < 1 ? 0 : 48 - timer;
            break;
        default:
            *scale = 1.0f - (t - 14.0f * state + 14.0f) / 12.0f;
            *stage = 0;
            break;
    }
    if (*scale < 0.0f) *scale = 0.0f;
    if (*scale > 1.0f) *scale = 1.0f;
}

// Decides whether the page at a stacking index shows its contents or a bare frame. In any mode but
// 0 the collection pages stay bare. Above 20 on the timer the target and the front page are
// filled, from 1 to 20 the two nearest the front, and at 0 just the front one.
s32 mIV_up_page_draw_check(const Inventory_Overlay* inv, s32 index, s32 mode) {
    const u8 page = inv->page[index];
    if (page != 1 && mode != 0) return 0;
    const bool target = page == inv->page_target;
    const bool front = index == 0;
    if (inv->page_timer > 20) return target || front;
    if (inv->page_timer == 0) return front;
    return index != 2;
}

bool mIV_player_window_visible(f32 page_x) {
    // The page position is cut to a whole number before the offset, so a page at 295 gives 319 and
    // still counts, while 296 does not. mIV_set_player uses this to skip the figure's whole view.
    const s32 x = (s32)page_x + 24;
    return x >= -128 && x <= 319;
}

// ---- frames ----
#define END_LIST {static_cast<u64>(0xDF000000u), 0}
// By page value (0 fish, 1 the pockets, 2 insects): the plain frame of a
// page that shows no contents, and the frame over its background; the
// fixed background patterns of the collection pages (the pockets show the
// player's cloth); the background (its tile on segment 8, palette on 9,
// texture on 11), the pockets' and letters' boxes (in the primitive
// colour) and the town and village labels.
alignas(16) Gfx mIV_part_frame[3][mSM_MODEL_GFX] = {{END_LIST}, {END_LIST}, {END_LIST}};
PC_DATA_OBJECT(mIV_part_frame);
alignas(16) Gfx mIV_base_frame[3][mSM_MODEL_GFX] = {{END_LIST}, {END_LIST}, {END_LIST}};
PC_DATA_OBJECT(mIV_base_frame);
alignas(32) mSM_icon_tex mIV_scroll_set[3];
PC_DATA_OBJECT(mIV_scroll_set);
mSM_MODEL_OBJECT(mIV_bg_model);
mSM_MODEL_OBJECT(mIV_item_box_model);
mSM_MODEL_OBJECT(mIV_mail_box_model);
mSM_MODEL_OBJECT(mIV_town_label_model);
mSM_MODEL_OBJECT(mIV_village_label_model);

namespace {
constexpr u32 G_PRIMCOLOR = 0xFA000000u;
constexpr u32 G_SEGMENT = 0xDB060000u;

// Packs a colour with full alpha: 100, 100, 255 becomes 0x6464FFFF.
u32 rgba(u32 r, u32 g, u32 b) { return r << 24 | g << 16 | b << 8 | 255u; }

// Letters of a name before its trailing spaces.
s32 name_length(const u8* name, s32 size) {
    // Spaces inside the name count, so "A B" padded to six gives 3. A name of nothing but spaces
    // gives 0.
    s32 length = size;
    while (length > 0 && name[length - 1] == ' ') length--;
    return length;
}
}  // namespace

void mIV_set_base_frame_dl(Submenu* submenu, Game_play* play, Graph* graph, s32 page, s32 contents, f32 x, f32 y) {
    // The page value indexes three-entry tables below, so anything outside 0 to 2 must stop here.
    if (page < 0 || page > 2 || graph == nullptr) return;
    THA_GA* list = gfx_buf_overlay(graph);
    mSM_load_plane_matrix(graph, list, x, y, 1.0f, 1.0f);
    // A page without contents needs neither background nor boxes, so its plain frame is all that
    // is drawn.
    if (!contents) {
        mSM_draw_disc_model(list, mIV_part_frame[page]);
        return;
    }
    // The pockets page takes its pattern from the play state, the two collection pages from their
    // fixed sets. If either part is missing, the background is left out and the frame still drawn.
    const void* texture = page == 1 ? mSM_Get_ground_tex_p(play) : mIV_scroll_set[page].tex;
    const void* palette = page == 1 ? mSM_Get_ground_pallet_p(play) : mIV_scroll_set[page].pal;
    if (texture != nullptr && palette != nullptr && disc_list_fits(mIV_bg_model)) {
        // The background repeats its tile, drifting against the menus' scroll.
        const f32* scroll = submenu->overlay->bg_scroll;
        Gfx* tile =
            tex_scroll2(graph, static_cast<s32>(-4.0f * scroll[0]), static_cast<s32>(-4.0f * scroll[1]), 32, 32);
        gfx_buf_append(list, G_SEGMENT | (8 * 4), gfx_addr(tile));
        gfx_buf_append(list, G_SEGMENT | (9 * 4), gfx_addr(palette));
        gfx_buf_append(list, G_SEGMENT | (11 * 4), gfx_addr(texture));
        mSM_draw_model_list(list, mIV_bg_model);
    }
    // Comes after the background so that the frame lies over the pattern's edges.
    mSM_draw_disc_model(list, mIV_base_frame[page]);
}

// Draws the pockets page without what it holds. Box places come from mTG_set_hand_pos, the same
// source mIV_set_item and mIV_set_mail use, so the boxes and their contents stay lined up.
void mIV_set_normal_frame_dl(Submenu* submenu, Game_play* play, Graph* graph, const Inventory_Overlay* inv,
                             const Menu_info* info, f32 x, f32 y) {
    mIV_set_base_frame_dl(submenu, play, graph, 1, 1, x, y);
    THA_GA* list = gfx_buf_overlay(graph);
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        f32 pos[2];
        mTG_set_hand_pos(submenu, pos, mTG_TABLE_ITEM, i);
        mSM_load_plane_matrix(graph, list, pos[0] + x, pos[1] + y, 1.0f, 1.0f);
        // The slot's bit in the mask picks the colour: a set bit gives the deeper blue, a clear
        // one the paler.
        const bool open = (inv->item_mask >> i) & 1;
        gfx_buf_append(list, G_PRIMCOLOR, open ? rgba(100, 100, 255) : rgba(120, 140, 255));
        mSM_draw_disc_model(list, mIV_item_box_model);
    }
    for (s32 i = 0; i < MAIL_BOX_NUM; i++) {
        f32 pos[2];
        mTG_set_hand_pos(submenu, pos, mTG_TABLE_MAIL, i);
        // In the letter-folder mode the letters sit 155 right, as they do.
        const f32 mx = pos[0] + x + (info->param1 == 14 ? 155.0f : 0.0f);
        mSM_load_plane_matrix(graph, list, mx, pos[1] + y, 1.0f, 1.0f);
        const bool open = (inv->mail_mask >> i) & 1;
        gfx_buf_append(list, G_PRIMCOLOR, open ? rgba(255, 60, 60) : rgba(255, 90, 90));
        mSM_draw_disc_model(list, mIV_mail_box_model);
    }
    // Each box loaded a matrix of its own, so the page's must be loaded again or the label would
    // land on the last letter box.
    mSM_load_plane_matrix(graph, list, x, y, 1.0f, 1.0f);
    mSM_draw_disc_model(list, mIV_town_label_model);
    const f32 town = static_cast<f32>(name_length(Save_Get(land_name), 6));
    // The label follows the end of the town's name. A letter takes 12 * 0.75 = 9 units, so a
    // four-letter name puts it at x + 2 and a six-letter one at x + 20.
    mSM_load_plane_matrix(graph, list, x + town * 12.0f * 0.75f - 34.0f, y + 68.0f, 1.0f, 1.0f);
    mSM_draw_disc_model(list, mIV_village_label_model);
}

// The target page takes the menu's height and the others its mirror image, so at a height of 30
// they stand at -30. One moving value thus brings a page in as the others go out.
static f32 page_y(const Inventory_Overlay* inv, const Menu_info* info, u8 page) {
    return page == inv->page_target ? info->position[1] : -info->position[1];
}

static void mIV_set_item(Submenu* submenu, Graph* graph, const Inventory_Overlay* inv, f32 x, f32 y) {
    const Private_info* priv = common_data.now_private;
    const Tag_Overlay* tag = submenu->overlay->tag_ovl;
    if (priv == nullptr) return;
    // While the first tag window is open the slot animation is ignored, and items show at full
    // size and stage 0.
    const bool command_open = tag != nullptr && tag->tags[0].kind != 0;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        const u16 item = priv->pockets[i];
        if (item == 0) continue;
        f32 pos[2];
        mTG_set_hand_pos(submenu, pos, mTG_TABLE_ITEM, i);
        const s32 cond = priv->pocket_cond[i] & mSM_COND_MASK;
        // When both condition bits are set, the present wins over the quest wrapping.
        const s32 wrap = (cond & mSM_COND_PRESENT) ? 1 : ((cond & mSM_COND_QUEST) ? 2 : 0);
        f32 scale = 1.0f;
        s32 stage = 0;
        if (!command_open) mIV_slot_scale_stage(inv->slot_state[i], inv->slot_timer, &scale, &stage);
        // hide_select turns the selectable look off for the whole page, whatever the mask says.
        const s32 selectable = !inv->hide_select && (inv->item_mask & (1u << i)) != 0;
        const s32 marked = (inv->mark_bits >> i) & 1;
        // In state 5 with a stage running, the bare item goes down first and the wrapped drawing
        // over it, so the item can be seen beneath the wrapping.
        if (inv->slot_state[i] == 5 && stage != 0) {
            mSM_draw_item(graph, item, 0, selectable, 0, 0, pos[0] + x, pos[1] + y, scale, 0);
        }
        mSM_draw_item(graph, item, wrap, selectable, stage, 0, pos[0] + x, pos[1] + y, scale, marked);
    }
}

static void mIV_set_mail(Submenu* submenu, Graph* graph, const Inventory_Overlay* inv, const Menu_info* info, f32 x,
                         f32 y) {
    Private_info* priv = common_data.now_private;
    const Tag_Overlay* tag = submenu->overlay->tag_ovl;
    if (priv == nullptr) return;
    const bool letter_tag = tag != nullptr && tag->sel_tag >= 0 && tag->tags[0].table == mTG_TABLE_MAIL;
    // The -1 matches no slot, so with no letter tag open the comparison in the loop is never true.
    const s32 letter_under_tag = letter_tag ? mTG_get_table_idx(const_cast<Tag_Window*>(&tag->tags[0])) : -1;
    for (s32 i = 0; i < MAIL_BOX_NUM; i++) {
        Mail* mail = &priv->mailbox[i];
        // Type 255 marks an empty letter slot.
        if (mail->type == 255 || (inv->hide_mail_bits >> i) & 1) continue;
        bool flying = false;
        // A letter changes size while the timer runs if it is marked in mode 1 or lies under the
        // open tag. The scale is a 24th of the timer, so 12 draws it at half size.
        if (inv->slot_timer > 0) {
            flying = (inv->mark_mode == 1 && ((inv->mark_mail_bits >> i) & 1)) || i == letter_under_tag;
        }
        const f32 scale = flying ? inv->slot_timer / 24.0f : 1.0f;
        f32 pos[2];
        mTG_set_hand_pos(submenu, pos, mTG_TABLE_MAIL, i);
        f32 mx = pos[0] + x;
        // This gives back the 155 that mIV_set_dl takes from the page in this mode, so the letters
        // hold their usual place on screen while the rest of the page sits further left.
        if (info->param1 == 14) mx += 155.0f;
        // When the menu was opened from the needlework window, no letter is shown as selectable.
        const s32 selectable = ((inv->mail_mask >> i) & 1) && info->return_kind != mSM_OVL_NEEDLEWORK;
        // The mark is drawn in mode 0. In mode 1 the same bits drive the size change above
        // instead.
        const s32 marked = inv->mark_mode == 0 && ((inv->mark_mail_bits >> i) & 1);
        mSM_draw_mail(graph, mail, selectable, 0, marked, mx, pos[1] + y, scale);
    }
}

// The wallet as five digits, leading zeros left blank.
void mIV_money_digits(s32 money, u8 out[5]) {
    // The amount should lie within 0 to 99999, as five digits are all there is room for. 1205
    // becomes a blank and "1205".
    bool leading = true;
    s32 divisor = 10000;
    for (s32 i = 0; i < 5; i++) {
        const s32 digit = (money / divisor) % 10;
        // The last digit always ends the blanking, so an empty wallet shows a single 0. Zeros
        // after the first digit are kept for the same reason.
        if (digit != 0 || i == 4) leading = false;
        out[i] = leading ? ' ' : (u8)('0' + digit);
        divisor /= 10;
    }
}

static void mIV_set_money(Game_play* play, const Inventory_Overlay* inv, f32 x, f32 y) {
    u8 digits[5];
    mIV_money_digits(inv->money, digits);
    for (s32 i = 0; i < 5; i++) {
        if (digits[i] == ' ') continue;
        // Digits are written one by one at a fixed step of 12, so each keeps its column and the
        // last sits at x + 170. Text heights take y away where models add it, which keeps both
        // moving together.
        mFont_SetLineStrings(&play->game, &digits[i], 1, 255, 60, 0, x + 122.0f + 12.0f * i, 102.0f - y, 0.75f, 0.75f,
                             255, 0, 0, 0);
    }
}

// The frame with its boxes and labels is drawn for every state of the page. The items, letters,
// figure and text follow once mIV_up_page_draw_check allows contents.
static void mIV_set_normal_dl(Submenu* submenu, Game_play* play, const Inventory_Overlay* inv, const Menu_info* info,
                              s32 index, f32 x, f32 y) {
    Graph* graph = play->game.graph;
    mIV_set_normal_frame_dl(submenu, play, graph, inv, info, x, y);
    if (!mIV_up_page_draw_check(inv, index, info->param1)) return;
    mIV_set_item(submenu, graph, inv, x, y);
    mIV_set_mail(submenu, graph, inv, info, x, y);
    Matrix_push();
    mIV_set_player(submenu, graph, play, x, y);
    Matrix_pull();
    // Must follow mIV_set_player, which switches to a view of its own, and precede the names and
    // the wallet written below.
    submenu->overlay->set_char_matrix_proc(graph);
    const Private_info* priv = common_data.now_private;
    if (priv != nullptr) {
        mFont_SetLineStrings(&play->game, Save_Get(land_name), 6, 255, 255, 255, x + 114.0f, 46.0f - y,
                             0.75f, 0.75f, 255, 0, 0, 0);
        const s32 length = name_length(priv->personal_id.player_name, 6);
        // Centres the name in a six-letter field: four letters leave two free, so the text moves
        // right by 12.
        const f32 shift = (6 - length) * 12 * 0.5f;
        mFont_SetLineStrings(&play->game, priv->personal_id.player_name, 6, 255, 255, 255, x + 122.0f + shift, 60.0f - y,
                             1.0f, 1.0f, 255, 0, 0, 0);
    }
    mIV_set_money(play, inv, x, y);
}

// The result of the page check does double duty, choosing the plain or the full frame and then
// deciding whether the 48 places are filled.
static void mIV_set_collect_dl(Submenu* submenu, Game_play* play, const Inventory_Overlay* inv, const Menu_info* info,
                               s32 index, f32 x, f32 y) {
    const s32 contents = mIV_up_page_draw_check(inv, index, info->param1);
    mIV_set_base_frame_dl(submenu, play, play->game.graph, inv->page[index], contents, x, y);
    if (!contents) return;
    for (s32 i = 0; i < 48; i++) {
        const u16 item = mIV_set_collect_itemNo(i, inv->page[index]);
        // Item 0 means there is nothing to show at this place, and it stays blank.
        if (item == 0) continue;
        f32 pos[2];
        mTG_set_hand_pos(submenu, pos, mTG_TABLE_COLLECT, i);
        mSM_draw_item(play->game.graph, item, 0, 1, 1, 0, pos[0] + x, pos[1] + y, 1.0f, 0);
    }
}

void mIV_set_dl(Submenu* submenu, Menu_info* info, Game_play* play) {
    const Inventory_Overlay* inv = submenu->overlay->inventory_ovl;
    if (inv == nullptr || play == nullptr) return;
    f32 x = info->position[0];
    // Shifts the page as a whole. mIV_set_mail and the letter boxes add the same amount back, so
    // the two figures must be changed together.
    if (info->param1 == 14) x -= 155.0f;
    // Runs from the back of the stack to the front, so that index 0 is drawn over the others. The
    // tags follow the loop and lie above every page.
    for (s32 index = 2; index >= 0; index--) {
        const u8 page = inv->page[index];
        const f32 y = page_y(inv, info, page);
        // The page's value, not its place in the stack, picks the drawing. The index is passed on
        // because the contents check depends on it.
        if (page == 1) {
            mIV_set_normal_dl(submenu, play, inv, info, index, x, y);
        } else {
            mIV_set_collect_dl(submenu, play, inv, info, index, x, y);
        }
    }
    submenu->overlay->tag_draw_proc(submenu, play);
}
