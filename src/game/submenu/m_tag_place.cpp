// Filling the item name tag with the name of what lies under the cursor, and
// sizing and placing the command tags so they stay on the screen.
#include "m_tag_ovl.h"
#include "m_tag_catalog.h"
#include "m_hand_ovl.h"
#include "m_inventory_ovl.h"
#include "m_submenu_items.h"

#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "player_records/m_private.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_quest_items.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Game texts of the name tags, read from the disc.
u8 mTG_present_str[5];
// The array sizes are the text lengths. They reach the copy routines through sizeof or as literal
// numbers, so the texts need no terminator; the title texts appear as a plain 4 in set_string and
// must change there too.
PC_DATA_OBJECT(mTG_present_str);
static u8 mother_str[2];
PC_DATA_OBJECT(mother_str);
static u8 str_happy_room[7];
PC_DATA_OBJECT(str_happy_room);
static u8 postoffice_str[7];
PC_DATA_OBJECT(postoffice_str);
static u8 str_title0[4];
PC_DATA_OBJECT(str_title0);
static u8 str_title0_1[4];
PC_DATA_OBJECT(str_title0_1);
static u8 str_title1[4];
PC_DATA_OBJECT(str_title1);
static u8 str_title1_1[4];
PC_DATA_OBJECT(str_title1_1);
static u8 str_otodokemono[6];
PC_DATA_OBJECT(str_otodokemono);
static u8 str_omikuji[4];
PC_DATA_OBJECT(str_omikuji);
static u8 str_otosimono[5];
PC_DATA_OBJECT(str_otosimono);
static u8 str_otegami[4];
PC_DATA_OBJECT(str_otegami);
static u8 str_lost_after[3];
PC_DATA_OBJECT(str_lost_after);
u8 mTG_tag_str_suteruno[5];
PC_DATA_OBJECT(mTG_tag_str_suteruno);
u8 mTG_tag_str_iidesuka[6];
PC_DATA_OBJECT(mTG_tag_str_iidesuka);
u8 mTG_tag_str_put_chk1[7];
PC_DATA_OBJECT(mTG_tag_str_put_chk1);

// ---- window kinds ----
struct win_kind {
    // These numbers turn a text width into a window. The rate is 0 at width w0 and 1 at w0 + dw,
    // and the scale runs from min to 1 along with it. A is the window's upper left corner measured
    // from its centre at full scale. h and l place the text from that corner, as a constant and an
    // amount per rate; arrow places the corner from the anchor in the same way, with u constant
    // and v per rate.
    f32 min[2];
    f32 A[2];
    f32 text_scale;
    f32 w0, dw;
    f32 h[2];
    f32 l[2];
    const f32* arrow;  // u x, u y, v x, v y
};
static const f32 arrow_item[4] = {-4, -4, -8, 4};
static const f32 arrow_quest[4] = {-1, 21, -11, 5};
static const f32 arrow_select[4] = {7, 18, 1, 30};
static const f32 arrow_quest_lost[4] = {5.2f, 21, -10.2f, 3.5f};
static const f32 arrow_quest_up[4] = {-13, 4, -6, 10};
static const f32 arrow_quest_low[4] = {-13, 56, -6, -2};
static const f32 arrow_quest_lost_up[4] = {-7.8f, 4, -4.2f, 3.5f};
// Indexed by window kind: 0 for a plain name, 1 for letters and quest items, 2 for commands, 3 for
// pocket items with condition bit 8. The half sizes in A recur as 74, 92 and 70 in the edge tests
// and doubled in tag_item_extent, so a change here has to be carried there.
static const win_kind tag_win_data_pix[4] = {
    {{0.2972973f, 0.8125f}, {-74, 16}, 1, 24, 96, {10, -5}, {5, -3}, arrow_item},
    {{0.5217391f, 0.8823529f}, {-92, 34}, 1, 52.5f, 67.5f, {22, -12}, {10, -4}, arrow_quest},
    {{0.5714286f, 0.4324324f}, {-70, 74}, 1, 36, 48, {26, -17}, {6, -18}, arrow_select},
    {{0.624f, 0.82f}, {-62.5f, 25}, 1, 60, 48, {16.7f, -7.5f}, {5.8f, -4.5f}, arrow_quest_lost},
};

static bool letter_table(s32 t) { return t == mTG_TABLE_MAIL || t == mTG_TABLE_MBOX || t == mTG_TABLE_CPMAIL; }
// Row 0 of the pocket table and row 2 of the letter tables count as up. The low test below takes
// row 1 of the letter tables, so the two can't both hold for one tag.
static s32 quest_disp_up(const Tag_Window* t) {
    return (t->table == mTG_TABLE_ITEM && t->row == 0) || (letter_table(t->table) && t->row == 2);
}
static s32 quest_disp_low(const Tag_Window* t) { return letter_table(t->table) && t->row == 1; }
static s32 quest_lost_disp_up(const Tag_Window* t) { return t->row == 0; }

// Mirrors the choice of arrow offsets in mTG_set_tag_win_scale_p. A case added to one needs the
// same case in the other, or the reported variant and the window offset disagree.
s32 mTG_arrow_variant(const Tag_Window* tag, s32 win_kind) {
    if (win_kind == 1) {
        if (quest_disp_up(tag)) return mTG_ARROW_UP;
        if (quest_disp_low(tag)) return mTG_ARROW_LOW;
    } else if (win_kind == 3 && quest_lost_disp_up(tag)) {
        return mTG_ARROW_UP;
    }
    return mTG_ARROW_PLAIN;
}

// Derives scale, text offset and window offset from the text size. For kind 0 and width 72 the
// rate is (72 - 24) / 96 = 0.5, the horizontal scale 0.5 * 0.703 + 0.297 = 0.649, the text offset
// -48 + 10 + 2.5 = -35.5 and the window offset -4 - 4 + 48 = 40.
void mTG_set_tag_win_scale_p(Tag_Window* tag, s32 k, f32 width, f32 height) {
    const win_kind& w = tag_win_data_pix[k < 0 || k > 3 ? 0 : k];
    f32 rate[2];
    rate[0] = (width - w.w0) / w.dw;
    // Height 0 lets the vertical rate follow the width, as the item name tag asks. Otherwise 32
    // gives rate 0 and 80 gives rate 1, which at 16 per line means two and five lines. Rates
    // aren't clamped: a single line gives -1/3 and a window smaller than min.
    rate[1] = height == 0.0f ? rate[0] : (height - 32.0f) / 48.0f;
    const f32* arrow = w.arrow;
    if (k == 1) {
        if (quest_disp_up(tag)) {
            arrow = arrow_quest_up;
        } else if (quest_disp_low(tag)) {
            arrow = arrow_quest_low;
        }
    } else if (k == 3 && quest_lost_disp_up(tag)) {
        arrow = arrow_quest_lost_up;
    }
    tag->text_scale = w.text_scale;
    for (s32 i = 0; i < 2; i++) {
        tag->size_rate[i] = rate[i];
        tag->win_scale[i] = rate[i] * (1.0f - w.min[i]) + w.min[i];
        tag->arrow_scale[i] = 1.0f;
        tag->text_ofs[i] = tag->win_scale[i] * w.A[i] + w.h[i] + rate[i] * w.l[i];
        // Subtracting the scaled corner makes the offset lead to the window's centre while its
        // upper left corner stays beside the anchor, however large the window grows.
        tag->win_ofs[i] = rate[i] * arrow[2 + i] + arrow[i] - tag->win_scale[i] * w.A[i];
    }
}

// ---- edges ----
s32 mTG_check_edge_right_item(Tag_Window* tag) {
    // Half the window's width at full scale, 92 for a tag with a name style and 74 for a plain
    // name. The test assumes a window to the right of the anchor, so it has to run before
    // item_mail mirrors win_ofs.
    const f32 extent = tag->name_style != 0 ? 92.0f : 74.0f;
    return tag->base_pos[0] + tag->win_ofs[0] + tag->win_scale[0] * extent <= 146.0f;
}
f32 mTG_calc_right_edge_select(Tag_Window* tag) { return tag->win_ofs[0] + tag->base_pos[0] + tag->win_scale[0] * 70.0f; }
// overrun is written on both outcomes: a right edge at 140 gives 6 and returns 0, one at 130 gives
// -4 and returns 1. Subtract it after a failed test only, since a negative value would push the
// tag to the right.
s32 mTG_check_edge_right_select(Tag_Window* tag, f32* overrun) {
    *overrun = mTG_calc_right_edge_select(tag) - 134.0f;
    return *overrun <= 0.0f;
}
s32 mTG_check_edge_foot_select(Tag_Window* tag) {
    // y grows upwards, so the foot is the centre less the scaled half height of 74 and a margin of
    // 3. Bit 0 of edge_flags is cleared first so that a result from an earlier placement can't
    // linger.
    const f32 foot = tag->win_ofs[1] + tag->base_pos[1] - tag->win_scale[1] * 74.0f - 3.0f;
    tag->edge_flags &= ~1;
    if (foot >= -120.0f) {
        tag->edge_flags |= 1;
        return 1;
    }
    return 0;
}

// ---- the item name tag ----
void mTG_init_tag_data_set_base_pos(Tag_Window* tag) {
    // Tables not listed keep the hand position as it is. The shifts are relative, so a second call
    // without setting base_pos again would move the tag twice.
    switch (tag->table) {
        case mTG_TABLE_CPMAIL_WC: case mTG_TABLE_CATALOG_WC: tag->base_pos[0] -= 10.0f; break;
        case mTG_TABLE_NEEDLEWORK: tag->base_pos[0] -= 3.0f; tag->base_pos[1] -= 7.0f; break;
        case mTG_TABLE_CPORIGINAL: case mTG_TABLE_CPORIGINAL_NW: case mTG_TABLE_HBX: case mTG_TABLE_HBX_NW:
        case mTG_TABLE_CARD:
            tag->base_pos[0] -= 2.0f;
            tag->base_pos[1] -= 5.0f;
            break;
        default: break;
    }
}

// Looks up what the slot holds. The letter tables fill mail and leave item at 0, the other listed
// tables fill item, and a table not listed leaves both empty. cond is read for the pocket table
// alone, so quest, lost and present wording can't appear on tags of other tables.
static void set_item_no(Submenu* submenu, Tag_Window* tag, u16* item, Mail** mail, s32* cond, s32 slot) {
    Private_info* priv = common_data.now_private;
    *item = 0;
    *mail = nullptr;
    *cond = 0;
    switch (tag->table) {
        case mTG_TABLE_ITEM:
            if (priv != nullptr && slot < mPr_POCKETS_NUM) {
                *item = priv->pockets[slot];
                *cond = priv->pocket_cond[slot] & mSM_COND_MASK;
            }
            break;
        case mTG_TABLE_MAIL: case mTG_TABLE_MBOX: case mTG_TABLE_CPMAIL:
            *mail = mTG_get_mail_pointer(submenu, nullptr);
            break;
        case mTG_TABLE_PLAYER:
            // The figure's slot shows what the player holds.
            if (priv != nullptr) *item = priv->equip;
            break;
        case mTG_TABLE_COLLECT: {
            Inventory_Overlay* inv = submenu->overlay->inventory_ovl;
            if (inv != nullptr && inv->collect_item_proc != nullptr) *item = inv->collect_item_proc(slot, inv->page[0]);
            break;
        }
        default: break;
    }
}

struct name_part {
    // Padded with spaces rather than terminated; length says how many characters count. The
    // longest text stored is a quest name of 35 characters.
    char text[36];
    s32 length;
    s32 colour;
};
static const u8 str_color[7][3] = {{205, 40, 40}, {100, 65, 195}, {60, 150, 65}, {165, 30, 255},
                                   {60, 50, 155}, {225, 30, 220}, {0, 0, 0}};

// size must not exceed the 36 bytes of text, as the copy doesn't clip it. With a null text the
// part is just spaces.
static void set_part(name_part* p, const u8* text, s32 size, s32 colour) {
    std::memset(p->text, ' ', sizeof(p->text));
    if (text != nullptr) std::memcpy(p->text, text, (size_t)size);
    p->length = size;
    p->colour = colour;
}

// The actor numbers used for letters lie above the s16 range, and the cast keeps their 16 bits:
// 53263, or 0xD00F, is passed as -12273.
static void set_npc_part(name_part* p, s32 number, s32 colour) {
    set_part(p, mNpc_GetActorWorldNameP((s16)number), PLAYER_NAME_LEN, colour);
}

// Fills part 1 from the letter's header style; the tag's name style and the
// title type come back.
static s32 sender_style(Tag_Window* tag, const Mail* m, name_part* p) {
    u8 style = m->letter_kind;
    // Letters from card files or other players may carry any byte here: an
    // unknown style reads as a plain letter.
    if (style >= 12) style = 0;
    // Each branch sets a name style other than 0, which is how item_mail later knows that it isn't
    // naming a plain item. The value returned selects the wording in set_string.
    switch (style) {
        case 0:
            // The recipient is tested before the sender, so a letter with kind 2 on both sides
            // gets style 4 and title 2.
            if (m->to.kind == 2) {
                set_part(p, m->from.personal_id.player_name, PLAYER_NAME_LEN, 1);
                tag->name_style = 4;
                return 2;
            }
            if (m->from.kind == 2) {
                set_part(p, m->from.personal_id.player_name, PLAYER_NAME_LEN, 2);
                tag->name_style = 3;
                return 3;
            }
            set_part(p, m->from.personal_id.player_name, PLAYER_NAME_LEN, 1);
            tag->name_style = 2;
            return 1;
        case 1: set_npc_part(p, 53263, 3); tag->name_style = 5; return 1;
        case 2: case 7: set_npc_part(p, 53256, 4); tag->name_style = 6; return 1;
        case 3: set_npc_part(p, 53249, 4); tag->name_style = 6; return 1;
        case 4: set_part(p, mother_str, sizeof(mother_str), 5); tag->name_style = 7; return 3;
        case 5: set_npc_part(p, 53309, 4); tag->name_style = 9; return 4;
        case 6: set_part(p, str_happy_room, sizeof(str_happy_room), 2); tag->name_style = 11; return 4;
        case 8: set_npc_part(p, 32781, 3); tag->name_style = 5; return 1;
        case 9: set_npc_part(p, 53277, 3); tag->name_style = 8; return 1;
        case 10: set_part(p, postoffice_str, sizeof(postoffice_str), 2); tag->name_style = 10; return 3;
        // Style 11 is the one value that arrives here: 0 to 10 have their own cases and anything
        // from 12 up was turned into 0.
        default: set_part(p, m->from.personal_id.player_name, PLAYER_NAME_LEN, 3); tag->name_style = 5; return 1;
    }
}

static void add_part(char* line, const name_part* p) {
    mTG_strcat_color(line, p->text, mTG_LINE_LEN, p->length, str_color[p->colour]);
}
static void add_text(char* line, const u8* text, s32 size) { mTG_strcat(line, (const char*)text, mTG_LINE_LEN, size); }

// Builds a recipient line and a sender line, a coloured name followed by a fixed text. Title 4
// leaves the sender without a following text. Title 0 adds nothing, so a line that item_mail has
// already written stays as it is. The parts are appended, so the lines must have been blanked
// beforehand.
static void set_string(Tag_Window* tag, const name_part* parts, s32 title) {
    switch (title) {
        case 1:
            add_part(tag->line0, &parts[0]); add_text(tag->line0, str_title0, 4);
            add_part(tag->line1, &parts[1]); add_text(tag->line1, str_title1, 4);
            break;
        case 2:
            add_part(tag->line0, &parts[0]); add_text(tag->line0, str_title0_1, 4);
            add_part(tag->line1, &parts[1]); add_text(tag->line1, str_title1, 4);
            break;
        case 3:
            add_part(tag->line0, &parts[0]); add_text(tag->line0, str_title0, 4);
            add_part(tag->line1, &parts[1]); add_text(tag->line1, str_title1_1, 4);
            break;
        case 4:
            add_part(tag->line0, &parts[0]); add_text(tag->line0, str_title0, 4);
            add_part(tag->line1, &parts[1]);
            break;
        default: break;
    }
}

static s32 line_width(const char* line) {
    return mFont_GetStringWidth2((const u8*)line, mMl_strlen((const u8*)line, mTG_LINE_LEN, ' '), 1);
}

static void item_mail(Submenu* submenu, Tag_Window* tag, Mail* m, u16 item, s32 cond, s32 slot) {
    f32 s = 1.0f;
    s32 k = 0;
    s32 title = 0;
    name_part parts[2];
    set_part(&parts[0], nullptr, 0, 0);
    set_part(&parts[1], nullptr, 0, 0);
    tag->name_style = 0;
    // No item means that a letter is being named, and m must not be null. The item branches leave
    // m alone, so the pocket table can pass null. Letter text counts at three quarters of its
    // measured width: 160 becomes 120, which is rate 1 for kind 1.
    if (item == 0) {
        s = 0.75f;
        k = 1;
        set_part(&parts[0], m->to.personal_id.player_name, PLAYER_NAME_LEN,
                 m->letter_kind == 0 && m->to.kind == 2 ? 2 : 0);
        title = sender_style(tag, m, &parts[1]);
    } else if (tag->table == mTG_TABLE_ITEM) {
        k = 1;
        u8 to[35];
        u8 from[35];
        std::memset(to, ' ', sizeof(to));
        std::memset(from, ' ', sizeof(from));
        // When the quest has no names to give, the name style stays 0 and the tag falls back to
        // the plain item name below.
        if (cond & 6) {
            if (mQst_GetToFromName(to, from, slot)) {
                set_part(&parts[0], to, 35, 0);
                set_part(&parts[1], from, 35, 1);
                s = 0.75f;
                title = 1;
                tag->name_style = 1;
            }
        } else if (cond & 8) {
            if (mQst_GetToFromName(to, from, slot)) {
                static const u8 lost_colour[3] = {205, 40, 40};
                mTG_strcat_color(tag->line0, (const char*)to, mTG_LINE_LEN, PLAYER_NAME_LEN, lost_colour);
                add_text(tag->line0, str_lost_after, sizeof(str_lost_after));
            }
            k = 3;
            tag->name_style = 12;
        }
    }
    if (tag->name_style == 0) {
        // The present text comes before the name lookup, so a wrapped item doesn't reveal what it
        // is. cond is compared as a whole value, not as a bit.
        if (cond == 1) {
            mTG_strcpy(tag->line0, (const char*)mTG_present_str, mTG_LINE_LEN, sizeof(mTG_present_str));
        } else if (mSM_item_is_design_umbrella(item)) {
            Private_info* priv = common_data.now_private;
            // The item number gives the design directly: 0x2224 shows the name of design 0 and
            // 0x2226 that of design 2.
            if (priv != nullptr) mTG_strcpy(tag->line0, (const char*)priv->design[item - 0x2224], mTG_LINE_LEN, 10);
        } else {
            u8 name[16];
            std::memset(name, ' ', sizeof(name));
            mIN_copy_name_str(name, item);
            mTG_strcpy(tag->line0, (const char*)name, mTG_LINE_LEN, 10);
        }
        // Undoes the kind 1 that was chosen for pocket items before it was known whether they have
        // quest names.
        k = 0;
    } else {
        const u8* label = tag->name_style == 1    ? str_otodokemono
                          : tag->name_style == 9  ? str_omikuji
                          : tag->name_style == 12 ? str_otosimono
                                                  : str_otegami;
        // These lengths must match the label picked above: 6 for style 1, 5 for style 12 and 4 for
        // the rest.
        const s32 len = tag->name_style == 1 ? 6 : tag->name_style == 12 ? 5 : 4;
        mTG_strcpy(tag->line2, (const char*)label, mTG_LINE_LEN, len);
    }
    set_string(tag, parts, title);
    s32 w = line_width(tag->line0);
    if (line_width(tag->line1) > w) w = line_width(tag->line1);
    if (line_width(tag->line2) > w) w = line_width(tag->line2);
    mTG_set_tag_win_scale_p(tag, k, (f32)w * s, 0.0f);
    if (k == 1 && !quest_disp_up(tag) && !quest_disp_low(tag)) tag->text_ofs[1] += 8.0f;
    if (mTG_check_edge_right_item(tag)) {
        tag->arrow = 1;
    } else {
        // A window too wide for the right side is mirrored to the left of the anchor. The negative
        // offset also tells mTG_init_tag_data_select_win_after_item that this tag was turned.
        tag->win_ofs[0] = -tag->win_ofs[0];
        tag->arrow = 2;
    }
    submenu->overlay->tag_ovl->name_wait = (s16)mTG_get_item_name_wait_time(tag);
}

void mTG_init_tag_data_item_win(Submenu* submenu) {
    Tag_Overlay* ovl = submenu->overlay != nullptr ? submenu->overlay->tag_ovl : nullptr;
    if (ovl == nullptr) return;
    Tag_Window* tag = &ovl->tags[0];
    const s32 n = mTG_get_table_idx(tag);
    ovl->sel_tag = 0;
    // The position has to be set before the table's nudge, which subtracts from it. The lines are
    // blanked next because the text helpers append to them.
    mTG_set_hand_pos(submenu, tag->base_pos, tag->table, n);
    mTG_init_tag_data_set_base_pos(tag);
    std::memset(tag->line0, ' ', mTG_LINE_LEN);
    std::memset(tag->line1, ' ', mTG_LINE_LEN);
    std::memset(tag->line2, ' ', mTG_LINE_LEN);
    u16 item;
    Mail* mail;
    s32 cond;
    set_item_no(submenu, tag, &item, &mail, &cond, n);
    // A letter slot of type mMl_TYPE_FREE counts as empty even though its pointer is valid.
    if (item != 0 || (mail != nullptr && mail->type != mMl_TYPE_FREE)) {
        item_mail(submenu, tag, mail, item, cond, n);
        return;
    }
    if (tag->table == mTG_TABLE_CATALOG_WC) {
        mTG_init_tag_data_catalog_win(submenu, tag->row);
        return;
    }
    // Page tabs, folder tabs and design names belong to the screens built
    // with them; every other empty slot hides the tag.
    tag->arrow = 0;
}

// ---- command tags ----
s32 mTG_get_max_col_width_data(const mTG_label_row* row) {
    // A missing row or word list measures 0, so a tag with nothing but a heading can still be
    // sized.
    if (row == nullptr || row->words == nullptr) return 0;
    s32 w = 0;
    for (s32 i = 0; i < row->count; i++) {
        const u8* label = row->words[i]->label;
        const s32 n = mMl_strlen(label, mTG_LABEL_LEN, ' ');
        const s32 lw = mFont_GetStringWidth(label, n, 1);
        if (lw > w) w = lw;
    }
    return w;
}

static s32 text_width(const u8* text, s32 size) {
    return mFont_GetStringWidth(text, mMl_strlen(text, size, ' '), 1);
}

void mTG_get_col_width_and_line_select(Tag_Window* tag, const mTG_label_row* row, f32* width, f32* height) {
    const s32 c = row != nullptr ? row->count : 0;
    const s32 w = mTG_get_max_col_width_data(row);
    switch (tag->kind) {
        // The heading takes one more line, and the wider of heading and commands decides the
        // width. Two commands give a height of 48, which is a vertical rate of 1/3.
        case mTG_KIND_DUMP_MAIL: case mTG_KIND_DUMP_MAIL_MARK_CONF: case mTG_KIND_DUMP_ITEM: {
            const s32 head = text_width(mTG_tag_str_suteruno, sizeof(mTG_tag_str_suteruno));
            *height = 16.0f * (f32)(c + 1);
            *width = (f32)(w > head ? w : head);
            break;
        }
        // Two lines are added above the commands here and for mTG_KIND_PUT_CHK. The width is that
        // of the question alone, so a command label wider than it would not widen the window.
        case mTG_KIND_CP_DELETE2:
            *height = 16.0f * (f32)(c + 2);
            *width = (f32)text_width(mTG_tag_str_iidesuka, sizeof(mTG_tag_str_iidesuka));
            break;
        case mTG_KIND_PUT_CHK:
            *height = 16.0f * (f32)(c + 2);
            *width = (f32)text_width(mTG_tag_str_put_chk1, sizeof(mTG_tag_str_put_chk1));
            break;
        default:
            *height = 16.0f * (f32)c;
            *width = (f32)w;
            break;
    }
}

// Indexed by corner: 0 right and below, 1 left and below, 2 right and above, 3 left and above. The
// second table holds the part that grows with size_rate.
static const f32 other_arrow_min_offset[4][2] = {{7, 18}, {-5, 18}, {5, -18}, {-7, -18}};
static const f32 other_arrow_offset_dis[4][2] = {{1, 30}, {1, 30}, {-1, -30}, {-1, -30}};

static void select_scale(Tag_Window* tag, const mTG_label_row* row) {
    f32 w, h;
    mTG_get_col_width_and_line_select(tag, row, &w, &h);
    mTG_set_tag_win_scale_p(tag, 2, w, h);
}

void mTG_init_tag_data_select_win_only(Tag_Window* tag, const mTG_label_row* row) {
    select_scale(tag, row);
    f32 overrun;
    // Both tests judge the trial position that select_scale has just set, to the right and below.
    // win_ofs may be overwritten only once both results are known.
    const s32 r = mTG_check_edge_right_select(tag, &overrun);
    const s32 f = mTG_check_edge_foot_select(tag);
    s32 corner;
    f32 sx;
    if (r) {
        tag->arrow = 1;
        sx = 1.0f;
        corner = f ? 0 : 2;
    } else {
        tag->arrow = 2;
        sx = -1.0f;
        corner = f ? 1 : 3;
    }
    const f32 sy = f ? -1.0f : 1.0f;
    // At size rate 0 the horizontal scale of 0.571 makes the half width 40, so the window centre
    // lies at 40 + 7 = 47 to the right or at -40 - 5 = -45 to the left.
    tag->win_ofs[0] = 70.0f * tag->win_scale[0] * sx + other_arrow_min_offset[corner][0] +
                      tag->size_rate[0] * other_arrow_offset_dis[corner][0];
    tag->win_ofs[1] = (74.0f * tag->win_scale[1] - 6.0f) * sy + other_arrow_min_offset[corner][1] +
                      tag->size_rate[1] * other_arrow_offset_dis[corner][1];
}

// Rows of anchor and window moves after an item name tag, by its style:
// {AD, AU, WD, WU}, each {x constant, y constant, x rate, y rate}.
static const f32 tag_add_item_data[3][4][4] = {
    {{31, 2, 62, 2}, {31, -2, 62, -2}, {-34, 7, -33, 10}, {-34, -7, -33, -10}},
    {{60, 5, 45, 0}, {60, -5, 45, 0}, {-31, 8, -32, 10}, {-31, -8, -32, -10}},
    {{45, 5, 25, 2}, {20, -3, 50, -2}, {-31, 8, -32, 10}, {-31, -8, -32, -10}},
};
// Full width and height of the item tag for the three style groups, twice the A values in
// tag_win_data_pix. The first index is the same as in tag_add_item_data.
static const f32 tag_item_extent[3][2] = {{148, 32}, {184, 68}, {125, 50}};
enum { AD, AU, WD, WU };

// Hangs the command tag S on the edge of the item tag T. S must start with the base position of T,
// and T must already be sized and placed. Below T is tried first, then above; after that the right
// edge decides whether S stays, slides left or turns to the other side.
void mTG_init_tag_data_select_win_after_item(Tag_Window* S, Tag_Window* T, const mTG_label_row* row) {
    const s32 r = T->name_style == 0 ? 0 : T->name_style == 12 ? 2 : 1;
    const f32(*g)[4] = tag_add_item_data[r];
    const f32 H = tag_item_extent[r][0];
    const f32 L = tag_item_extent[r][1];
    select_scale(S, row);
    const bool m = T->win_ofs[0] < 0.0f;
    const f32 y0 = S->base_pos[1];
    S->base_pos[1] += g[AD][3] * T->size_rate[1] + g[AD][1] + T->win_ofs[1] - T->win_scale[1] * L * 0.5f;
    S->win_ofs[1] = g[WD][3] * S->size_rate[1] + g[WD][1] - S->win_scale[1] * 74.0f;
    S->base_pos[0] += T->win_ofs[0] - T->win_scale[0] * H * 0.5f;
    S->win_ofs[0] = S->win_scale[0] * 70.0f;
    bool down = mTG_check_edge_foot_select(S);
    // The second pocket row with exactly two commands goes above the item tag even when there is
    // room below.
    if (T->table == mTG_TABLE_ITEM && T->row == 1 && row != nullptr && row->count == 2) down = false;
    const s32 ga = down ? AD : AU;
    const s32 gw = down ? WD : WU;
    if (down) {
        S->base_pos[0] += g[AD][2] * T->size_rate[0] + g[AD][0];
        S->win_ofs[0] += g[WD][2] * S->size_rate[0] + g[WD][0];
    } else {
        (void)y0;
        // Starts again from T, because the base position of S already carries the shift for the
        // place below.
        S->base_pos[1] = g[AU][3] * T->size_rate[1] + T->base_pos[1] + T->win_ofs[1] + T->win_scale[1] * L * 0.5f +
                         g[AU][1];
        S->win_ofs[1] = g[WU][3] * S->size_rate[1] + g[WU][1] + S->win_scale[1] * 74.0f;
        const f32 top = S->base_pos[1] + S->win_ofs[1] + S->win_scale[1] * 74.0f;
        if (top > 120.0f) S->base_pos[1] -= top - 120.0f;
        S->base_pos[0] += g[AU][2] * T->size_rate[0] + g[AU][0];
        S->win_ofs[0] += g[WU][2] * S->size_rate[0] + g[WU][0];
    }
    const f32 e = mTG_calc_right_edge_select(S);
    // From 167 on, or when the item tag itself was turned, the window hangs from the right edge of
    // T and extends left. An edge from 131 up to 167 just slides it: 140 moves the base 9 to the
    // left.
    if (e >= 167.0f || m) {
        S->base_pos[0] = T->win_scale[0] * H * 0.5f + T->base_pos[0] + T->win_ofs[0] -
                         (g[ga][2] * T->size_rate[0] + g[ga][0]);
        S->win_ofs[0] = -(S->win_scale[0] * 70.0f) - (g[gw][2] * S->size_rate[0] + g[gw][0]);
        const f32 left = S->win_ofs[0] + S->base_pos[0] - S->win_scale[0] * 70.0f + 134.0f;
        // left is negative once the window passes -134, so subtracting it moves the window back:
        // an edge at -140 gives -6 and a shift of 6 to the right.
        if (left < 0.0f) S->win_ofs[0] -= left;
    } else if (e >= 131.0f) {
        S->base_pos[0] -= e - 131.0f;
    }
    S->arrow = 0;
}

void mTG_init_tag_data_select_win_after_select(Tag_Window* tag, const mTG_label_row* row) {
    select_scale(tag, row);
    tag->arrow = 0;
    // Kept because the place above is reckoned from the untouched height. At size rate 0.3 the
    // base moves 2 up for the window below and 2 down for the window above.
    const f32 y0 = tag->base_pos[1];
    tag->base_pos[0] -= 1.0f + tag->size_rate[0];
    tag->base_pos[1] += 10.0f * tag->size_rate[1] - 1.0f;
    tag->win_ofs[0] = 70.0f * tag->win_scale[0];
    tag->win_ofs[1] = -74.0f * tag->win_scale[1];
    f32 overrun;
    if (!mTG_check_edge_right_select(tag, &overrun)) tag->win_ofs[0] -= overrun;
    if (mTG_check_edge_foot_select(tag)) return;
    tag->win_ofs[1] = 74.0f * tag->win_scale[1];
    tag->base_pos[1] = y0 - (10.0f * tag->size_rate[1] + 7.0f) + 8.0f;
    const f32 top = tag->win_ofs[1] + tag->base_pos[1] + tag->win_scale[1] * 74.0f;
    // The top may not pass 120; the excess is taken from the base, so a top of 130 lowers the tag
    // by 10.
    if (top > 120.0f) tag->base_pos[1] -= top - 120.0f;
}
