// Drawing the tag windows: the letters and designs in flight, the open tags
// of the chain (shadow, arrow, frame, cursor and text), and the hand cursor
// under or over them.
#include "m_tag_ovl.h"
#include "m_hand_ovl.h"
#include "m_submenu_draw.h"
#include "submenu_neighbours.h"

#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"
#include "pc_data_objects.h"

// The window models of the disc, four window kinds: item, letter or
// delivery, command, lost item.
mSM_MODEL_OBJECT(sen_itemw_wakuT_model);
mSM_MODEL_OBJECT(sen_itemw_kage_model);
mSM_MODEL_OBJECT(sen_itemw_yajirushi_model);
mSM_MODEL_OBJECT(sen_itemw_yajirushi2T_model);
mSM_MODEL_OBJECT(sen_qitem_wakuT_model);
mSM_MODEL_OBJECT(sen_qitem_kage_model);
mSM_MODEL_OBJECT(sen_qitem_yajirushiT_model);
mSM_MODEL_OBJECT(sen_qitem_yajirushi2T_model);
mSM_MODEL_OBJECT(sen_win_wakuT_model);
mSM_MODEL_OBJECT(sen_win_kageT_model);
mSM_MODEL_OBJECT(sen_win_yajirushiT_model);
mSM_MODEL_OBJECT(sen_win_yajirushi2T_model);
mSM_MODEL_OBJECT(sen_qitem_lost_wakuT_model);
mSM_MODEL_OBJECT(sen_qitem_lost_kage_model);
mSM_MODEL_OBJECT(sen_qitem_lost_yajirushiT_model);
mSM_MODEL_OBJECT(sen_qitem_lost_yajirushi2T_model);
mSM_MODEL_OBJECT(sen_qitem_yajirushi3_model);
mSM_MODEL_OBJECT(sen_qitem_yajirushi4T_model);
mSM_MODEL_OBJECT(sen_qitem_yajirushi5_model);
mSM_MODEL_OBJECT(sen_qitem_yajirushi6T_model);
mSM_MODEL_OBJECT(sen_qitem_lost_yajirushi3_model);
mSM_MODEL_OBJECT(sen_qitem_lost_yajirushi4T_model);
mSM_MODEL_OBJECT(sen_item2_DL_mode);
mSM_MODEL_OBJECT(sen_win_cursor_model);
mSM_MODEL_OBJECT(inv_item_shadow_mode);
mSM_MODEL_OBJECT(inv_item_mode);

// The header lines of the confirmations.
u8 mTG_tag_str_hontoni[4];
PC_DATA_OBJECT(mTG_tag_str_hontoni);
u8 mTG_tag_str_put_chk2[7];
PC_DATA_OBJECT(mTG_tag_str_put_chk2);
// These strings are byte arrays without a terminator, so the lengths here have to agree with the
// sizes that set_character passes to `line`.
extern u8 mTG_tag_str_suteruno[5];
extern u8 mTG_tag_str_iidesuka[6];
extern u8 mTG_tag_str_put_chk1[7];

namespace {

// First words of display list commands; the second word of each carries the colour, or for the
// matrix its address.
constexpr u32 G_PRIMCOLOR = 0xFA000000u;
constexpr u32 G_ENVCOLOR = 0xFB000000u;
constexpr u32 G_BLENDCOLOR = 0xF9000000u;
constexpr u32 G_MTX_MODEL_LOAD = 0xDA380003u;

// One window's set of models. The mirrored arrow is used when the tag's `arrow` is 2, the plain
// one for other values that are not 0.
struct tag_disp {
    const Gfx* frame;
    const Gfx* shadow;
    const Gfx* arrow;
    const Gfx* arrow_mirrored;
};

// Indexed by the window kind k that mTG_set_dl chooses: 0 for a plain name, 1 for the small
// three-line text, 2 for commands, 3 for name style 12.
const tag_disp tag_disp_data[4] = {
    {sen_itemw_wakuT_model, sen_itemw_kage_model, sen_itemw_yajirushi_model, sen_itemw_yajirushi2T_model},
    {sen_qitem_wakuT_model, sen_qitem_kage_model, sen_qitem_yajirushiT_model, sen_qitem_yajirushi2T_model},
    {sen_win_wakuT_model, sen_win_kageT_model, sen_win_yajirushiT_model, sen_win_yajirushi2T_model},
    {sen_qitem_lost_wakuT_model, sen_qitem_lost_kage_model, sen_qitem_lost_yajirushiT_model,
     sen_qitem_lost_yajirushi2T_model},
};
// Frame and shadow are those of kind 1; only the two arrows differ. The same holds for the low set
// below, and for the lost item set against kind 3.
const tag_disp quest_up_disp = {sen_qitem_wakuT_model, sen_qitem_kage_model, sen_qitem_yajirushi3_model,
                                sen_qitem_yajirushi4T_model};
const tag_disp quest_low_disp = {sen_qitem_wakuT_model, sen_qitem_kage_model, sen_qitem_yajirushi5_model,
                                 sen_qitem_yajirushi6T_model};
const tag_disp quest_lost_up_disp = {sen_qitem_lost_wakuT_model, sen_qitem_lost_kage_model,
                                     sen_qitem_lost_yajirushi3_model, sen_qitem_lost_yajirushi4T_model};

typedef u8 rgb[3];

// Window fill and edge by special colour (0 plain, 1 unused, 2 catalog,
// 3 music list) and colour row.
const rgb p_col_table[4][4] = {
    {{255, 245, 140}, {190, 235, 245}, {205, 245, 255}, {215, 255, 255}},
    {{255, 245, 140}, {190, 235, 245}, {205, 245, 255}, {215, 255, 255}},
    {{255, 195, 255}, {215, 215, 255}, {215, 215, 255}, {215, 215, 255}},
    {{20, 20, 20}, {20, 20, 20}, {20, 20, 20}, {20, 20, 20}},
};
// Read with the same two indices as the fill table, so both must keep the same order. Alpha is not
// stored; it is added on use, 255 for the arrow and 150 for the frame.
const rgb e_col_table[4][4] = {
    {{215, 165, 60}, {120, 120, 200}, {110, 110, 200}, {110, 110, 200}},
    {{215, 165, 60}, {120, 120, 200}, {110, 110, 200}, {110, 110, 200}},
    {{195, 65, 110}, {150, 75, 250}, {150, 75, 250}, {150, 75, 250}},
    {{20, 225, 225}, {20, 225, 225}, {20, 225, 225}, {20, 225, 225}},
};

// The card folders' tabs, by folder.
const rgb wc_cporiginal_color_p[8] = {{255, 245, 160}, {255, 215, 150}, {245, 195, 130}, {225, 175, 110},
                                      {205, 155, 90},  {185, 135, 70},  {165, 115, 50},  {155, 95, 40}};
// Fill, edge and letter colours of a folder are read from three tables with the same folder
// number, so a change of order in one must be made in all three.
const rgb wc_cporiginal_color_e[8] = {{105, 80, 70}, {60, 50, 35}, {75, 55, 45}, {75, 55, 45},
                                      {65, 45, 15},  {65, 55, 25}, {65, 45, 30}, {65, 55, 50}};
const rgb wc_cporiginal_color_char[8] = {{80, 50, 50}, {80, 50, 50}, {80, 50, 50}, {70, 50, 50},
                                         {70, 50, 50}, {60, 40, 40}, {60, 40, 40}, {50, 30, 30}};
const rgb wc_cpmail_color_p[8] = {{255, 215, 40},  {60, 255, 255},  {255, 110, 255}, {75, 225, 165},
                                  {255, 155, 110}, {185, 165, 255}, {255, 125, 150}, {155, 255, 90}};
const rgb wc_cpmail_color_e[8] = {{255, 125, 35}, {50, 120, 190}, {110, 75, 90}, {70, 130, 90},
                                  {135, 80, 60},  {90, 80, 150},  {130, 90, 90}, {90, 145, 100}};
const rgb wc_cpmail_color_char[8] = {{70, 40, 20}, {20, 60, 90}, {60, 30, 70}, {10, 70, 50},
                                     {70, 50, 20}, {60, 50, 70}, {70, 20, 30}, {50, 70, 10}};

// Indexed by the special colour, like the window tables. The "on" colour goes to the row under the
// cursor, the "off" colour to the other rows.
const rgb mTG_select_col_type_on[4] = {{120, 35, 255}, {120, 35, 255}, {135, 20, 225}, {255, 215, 50}};
const rgb mTG_select_col_type_off[4] = {{140, 150, 190}, {140, 150, 190}, {145, 135, 195}, {115, 110, 70}};
const rgb cursol_color[4] = {{215, 30, 215}, {215, 30, 215}, {255, 0, 255}, {0, 255, 255}};
const rgb name_colour = {90, 60, 50};
const rgb item_name_color = {40, 30, 30};
const rgb delete_header_colour = {140, 60, 255};
const rgb confirm_header_colour = {220, 30, 220};
const rgb price_on = {255, 20, 20};
const rgb price_off = {155, 50, 95};

// Packs red into the top byte and alpha into the lowest, the layout of a colour command's second
// word: {215, 165, 60} with alpha 150 gives 0xD7A53C96.
u32 rgba(const rgb c, u32 a) { return (u32)c[0] << 24 | (u32)c[1] << 16 | (u32)c[2] << 8 | a; }

THA_GA* list_of(Graph* graph) { return gfx_buf_overlay(graph); }

// Appends a load of the matrix as it stands now. Later changes to the matrix stack do not reach
// the models until this is called again, so each model with its own placement needs its own call.
// If no matrix could be made, no command is appended.
void load_matrix(Graph* graph) {
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    if (mtx != nullptr) gfx_buf_append(list_of(graph), G_MTX_MODEL_LOAD, gfx_addr(mtx));
}

// A row outside 0 to 7 falls back to folder 0, which keeps reads of the eight-entry tables in
// bounds.
s32 folder_of(const Tag_Window* t) { return t->row >= 0 && t->row < 8 ? t->row : 0; }

// The window's fill and edge colours.
void window_colours(const Tag_Window* t, s32 s, s32 b, const u8** fill, const u8** edge) {
    // Folder tabs take their colours from their own folder and ignore both the special colour and
    // the column.
    if (t->table == mTG_TABLE_CPORIGINAL_WC) {
        *fill = wc_cporiginal_color_p[folder_of(t)];
        *edge = wc_cporiginal_color_e[folder_of(t)];
    } else if (t->table == mTG_TABLE_CPMAIL_WC) {
        *fill = wc_cpmail_color_p[folder_of(t)];
        *edge = wc_cpmail_color_e[folder_of(t)];
    } else {
        // For command tags b is the place in the chain, so tags opened on top of each other differ
        // in tint. A place past the four columns uses column 0 again.
        const s32 row = b >= 0 && b < 4 ? b : 0;
        *fill = p_col_table[s][row];
        *edge = e_col_table[s][row];
    }
}

// Rows above a confirmation's list.
s32 header_rows(s32 kind) {
    // These counts have to match the header lines that set_character writes, because the cursor is
    // lowered by this number while the text is lowered there.
    if (kind == mTG_KIND_CP_DELETE2 || kind == mTG_KIND_PUT_CHK) return 2;
    if (kind == mTG_KIND_DUMP_MAIL || kind == mTG_KIND_DUMP_MAIL_MARK_CONF || kind == mTG_KIND_DUMP_ITEM) return 1;
    return 0;
}

bool has_command_list(s32 kind) {
    // The bounds are tested before the table is read. Kind 0 is a name tag without a list, and the
    // price entry marks its digit by colour instead of with the cursor model.
    return kind > 0 && kind < mTG_LABEL_NUM && kind != mTG_KIND_HANIWA_PRICE && mTG_label_table[kind].count > 0;
}

void line(Game_play* play, const void* text, s32 size, const u8* c, f32 x, f32 y, f32 scale) {
    // Text is padded with spaces, so a blank line comes out with length 0 and is not drawn.
    const s32 n = mMl_strlen(static_cast<const u8*>(text), size, ' ');
    if (n > 0) {
        mFont_SetLineStrings(&play->game, static_cast<const u8*>(text), n, c[0], c[1], c[2], x, y, scale, scale, 255,
                             0, 0, 0);
    }
}

}  // namespace

s32 mTG_get_special_color(const Menu_info* info) {
    if (info->menu_kind == mSM_OVL_CATALOG) return 2;
    if (info->menu_kind == mSM_OVL_MUSIC) return 3;
    return 0;
}

// Draws one window as shadow, arrow, frame and row cursor, in that order, so that later parts
// cover earlier ones. k selects the model set, b the colour column, and x and y are the menu's own
// offset. The outer matrix holds position and opening size; each part pushes its own placement on
// top and pulls it again, so the parts do not affect one another.
void mTG_set_win_field(Graph* graph, Submenu*, Menu_info* info, Tag_Window* t, s32 k, s32 b, f32 x, f32 y) {
    if (graph == nullptr || k < 0 || k > 3) return;
    THA_GA* list = list_of(graph);
    const s32 s = mTG_get_special_color(info);
    const tag_disp* disp = &tag_disp_data[k];
    // The variant replaces only the arrows, and only for kinds 1 and 3; kind 3 has a set for the
    // upper arrow alone.
    const s32 variant = mTG_arrow_variant(t, k);
    if (k == 1 && variant == mTG_ARROW_UP) disp = &quest_up_disp;
    if (k == 1 && variant == mTG_ARROW_LOW) disp = &quest_low_disp;
    if (k == 3 && variant == mTG_ARROW_UP) disp = &quest_lost_up_disp;
    const u8* fill;
    const u8* edge;
    window_colours(t, s, b, &fill, &edge);
    const f32 ts = t->text_scale;

    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(t->base_pos[0] + x, t->base_pos[1] + y, 140.0f, 1);
    // Offsets multiplied in after this are scaled as well, so the whole window grows out of
    // base_pos as it opens.
    Matrix_scale(t->open_rate, t->open_rate, 1.0f, 1);
    mSM_draw_model(graph, sen_item2_DL_mode);
    // Alpha 40 applies to this window only; the value 8 is put back at the end for whatever is
    // drawn next.
    gfx_buf_append(list, G_BLENDCOLOR, 0xFFFFFF00u | 40);

    Matrix_push();
    Matrix_translate(t->win_ofs[0], t->win_ofs[1], 0.0f, 1);
    Matrix_scale(t->win_scale[0] * ts, t->win_scale[1] * ts, 1.0f, 1);
    load_matrix(graph);
    mSM_draw_model(graph, disp->shadow);
    Matrix_pull();

    if (t->arrow != 0) {
        Matrix_push();
        // The arrow is placed at base_pos without the window offset and has its own scale, so it
        // stays at the pointed place when the frame is shifted.
        Matrix_scale(t->arrow_scale[0], t->arrow_scale[1], 1.0f, 1);
        load_matrix(graph);
        gfx_buf_append(list, G_PRIMCOLOR, rgba(edge, 255));
        mSM_draw_model(graph, t->arrow == 2 ? disp->arrow_mirrored : disp->arrow);
        Matrix_pull();
    }

    // The arrow was drawn with the edge colour as primitive colour, so the fill has to be set
    // again before the frame.
    gfx_buf_append(list, G_PRIMCOLOR, rgba(fill, 255));
    gfx_buf_append(list, G_ENVCOLOR, rgba(edge, 150));
    Matrix_push();
    Matrix_translate(t->win_ofs[0], t->win_ofs[1], 0.0f, 1);
    Matrix_scale(t->win_scale[0] * ts, t->win_scale[1] * ts, 1.0f, 1);
    load_matrix(graph);
    mSM_draw_model(graph, disp->frame);
    Matrix_pull();

    if (has_command_list(t->kind)) {
        const f32 l = (f32)(t->row + header_rows(t->kind));
        Matrix_push();
        Matrix_translate(t->win_ofs[0] - 4.0f * ts + t->text_ofs[0], t->win_ofs[1] - 8.0f * ts + t->text_ofs[1] - 16.0f * l * ts,
                         0.0f, 1);
        load_matrix(graph);
        gfx_buf_append(list, G_PRIMCOLOR, rgba(cursol_color[s], 255));
        mSM_draw_model(graph, sen_win_cursor_model);
        Matrix_pull();
    }
    Matrix_pull();
    gfx_buf_append(list, G_BLENDCOLOR, 0xFFFFFF00u | 8);
}

namespace {

void set_character(Submenu* submenu, Game_play* play, Menu_info* info, const Tag_Window* t, f32 mx, f32 my) {
    const f32 e = t->open_rate;
    // At an opening rate of almost zero the letters would have no size, so text is left out while
    // the window is closed or just starting.
    if (e < 0.008f && e > -0.008f) return;
    const f32 X = t->base_pos[0] + mx + (t->text_ofs[0] + t->win_ofs[0]) * e + 160.0f;
    f32 Y = 120.0f - (t->base_pos[1] + my + (t->text_ofs[1] + t->win_ofs[1]) * e);
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    if (t->kind != 0) {
        const s32 s = mTG_get_special_color(info);
        const f32 r = 16.0f * e;
        if (t->kind == mTG_KIND_CP_DELETE2) {
            line(play, mTG_tag_str_hontoni, 4, delete_header_colour, X, Y, e);
            line(play, mTG_tag_str_iidesuka, 6, delete_header_colour, X, Y + r, e);
            // Y moves past the header by as many rows as header_rows reports, which keeps text and
            // cursor on the same line.
            Y += 2.0f * r;
        } else if (t->kind == mTG_KIND_PUT_CHK) {
            line(play, mTG_tag_str_put_chk1, 7, confirm_header_colour, X, Y, e);
            line(play, mTG_tag_str_put_chk2, 7, confirm_header_colour, X, Y + r, e);
            Y += 2.0f * r;
        } else if (header_rows(t->kind) == 1) {
            line(play, mTG_tag_str_suteruno, 5, confirm_header_colour, X, Y, e);
            Y += r;
        }
        // Guards the table read that follows; such a kind shows at most its header.
        if (t->kind >= mTG_LABEL_NUM) return;
        const mTG_label_row* row = &mTG_label_table[t->kind];
        if (t->kind == mTG_KIND_HANIWA_PRICE) {
            for (s32 i = 0; i < row->count && i < 2; i++) {
                line(play, row->words[i]->label, mTG_LABEL_LEN, mTG_select_col_type_on[0], X, Y, e);
                Y += r;
            }
            // The loop has stepped past the last word, so Y goes back one row and the digits are
            // drawn on that word's line.
            Y -= r;
            mTG_price_draw(submenu, play, t, X, Y, e);
            return;
        }
        for (s32 i = 0; i < row->count; i++) {
            line(play, row->words[i]->label, mTG_LABEL_LEN,
                 i == t->row ? mTG_select_col_type_on[s] : mTG_select_col_type_off[s], X, Y, e);
            Y += r;
        }
        return;
    }
    if (t->name_style == 0) {
        // Folder tabs replace this default with a letter colour of their folder, and the catalog
        // with a darker one.
        const u8* c = name_colour;
        if (t->table == mTG_TABLE_CATALOG_WC) c = item_name_color;
        if (t->table == mTG_TABLE_CPORIGINAL_WC) c = wc_cporiginal_color_char[folder_of(t)];
        if (t->table == mTG_TABLE_CPMAIL_WC) c = wc_cpmail_color_char[folder_of(t)];
        line(play, t->line0, 14, c, X, Y, e);
        return;
    }
    // Three lines fit at three quarters of the size, with steps of 12 in place of 16. The order on
    // screen is line0, line2, line1, and style 12 leaves out the last.
    const f32 s = 0.75f * e;
    const f32 step = 12.0f * e;
    line(play, t->line0, mTG_LINE_LEN, name_colour, X, Y, s);
    line(play, t->line2, mTG_LINE_LEN, name_colour, X, Y + step, s);
    if (t->name_style != 12) line(play, t->line1, mTG_LINE_LEN, name_colour, X, Y + 2.0f * step, s);
}

}  // namespace

// Limits the price to 0 to 99999 and fills the digits from the right, keeping leading zeros: 1250
// becomes "01250". There is no terminator, as each digit is drawn with length 1.
void mTG_price_digits(s32 price, u8 out[5]) {
    if (price < 0) price = 0;
    if (price > 99999) price = 99999;
    for (s32 i = 4; i >= 0; i--) {
        out[i] = (u8)('0' + price % 10);
        price /= 10;
    }
}

void mTG_price_draw(Submenu* submenu, Game_play* play, const Tag_Window* t, f32 x, f32 y, f32 e) {
    u8 digits[5];
    mTG_price_digits(mHW_get_price(submenu), digits);
    // Digits are drawn one by one so that the one being changed, t->col, can have its own colour.
    // Index 0 is the ten-thousands.
    for (s32 i = 0; i < 5; i++) {
        const u8* c = i == t->col ? price_on : price_off;
        mFont_SetLineStrings(&play->game, &digits[i], 1, c[0], c[1], c[2], x + 12.0f * e * (f32)i, y, e, e, 255, 0,
                             0, 0);
    }
}

void mTG_set_dl(Submenu* submenu, Menu_info* info, Graph* graph, Game_play* play, Tag_Window* t, s32 i, f32 x,
                f32 y) {
    // Any kind other than 0 is a command window and passes its place in the chain as colour
    // column; name windows use column 0.
    if (t->kind != 0) {
        mTG_set_win_field(graph, submenu, info, t, 2, i, x, y);
        set_character(submenu, play, info, t, x, y);
        return;
    }
    // A name window without an arrow is not shown at all, neither frame nor text.
    if (t->arrow == 0) return;
    const s32 k = t->name_style == 12 ? 3 : t->name_style != 0 ? 1 : 0;
    mTG_set_win_field(graph, submenu, info, t, k, 0, x, y);
    set_character(submenu, play, info, t, x, y);
}

// A letter in flight: its shadow a little below and right, then the letter.
static void mTG_draw_mail(Submenu* submenu, Graph* graph, Mail* mail, f32 x, f32 y) {
    mSM_draw_model(graph, inv_item_shadow_mode);
    submenu->overlay->draw_mail_proc(graph, mail, 1, 1, 0, x + 4.0f, y - 4.0f, 1.0f);
    mSM_draw_model(graph, inv_item_mode);
    submenu->overlay->draw_mail_proc(graph, mail, 1, 1, 0, x, y, 1.0f);
}

void mTG_draw_func(Submenu* submenu, Game_play* play) {
    Submenu_Overlay* ovl = submenu->overlay;
    Tag_Overlay* tag = ovl->tag_ovl;
    Menu_info* info = mTG_menu_info(submenu);
    if (tag == nullptr || info == nullptr || play == nullptr) return;
    // Nothing is drawn while the menu moves or ends, not even the hand.
    if (info->proc_status == mSM_OVL_PROC_MOVE || info->proc_status == mSM_OVL_PROC_END) return;
    Graph* graph = play->game.graph;
    for (const mTG_fly_mail& f : tag->fly_mail) {
        // The null test has to come first, since an idle place has no letter to examine.
        if (f.mail != nullptr && !mMl_check_not_used_mail(f.mail) && ovl->draw_mail_proc != nullptr) {
            mTG_draw_mail(submenu, graph, f.mail, f.x, f.y);
        }
    }
    for (const mTG_orig_fly& f : tag->orig_fly) {
        // Image 0 marks a place with no design in flight.
        if (f.image != 0) mSM_draw_original(submenu, graph, (u16)f.image, 0, f.x, f.y, 1.0f);
    }
    // Flag 8 decides whether the hand is drawn before the tags, and so beneath them, or after
    // them; either way it is drawn once.
    if (!(tag->flags & 8)) ovl->hand_draw_proc(submenu, play);
    // Going up the chain lets each newer tag cover those it was opened from. The second bound
    // keeps the loop inside the array.
    for (s32 i = 0; i <= tag->sel_tag && i < mTG_TAG_NUM; i++) {
        mTG_set_dl(submenu, info, graph, play, &tag->tags[i], i, info->position[0], info->position[1]);
    }
    if (tag->flags & 8) ovl->hand_draw_proc(submenu, play);
}
