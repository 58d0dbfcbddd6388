// The Wobblet's storage window: the four slots of a house's Wobblet handled
// with the tag windows and the hand, the figure, and the line it says about
// the slot under the cursor (or about what a command just did).
#include "m_haniwa_ovl.h"
#include "m_haniwaPortrait_ovl.h"
#include "m_hand_ovl.h"
#include "m_submenu_draw.h"
#include "m_submenu_programs.h"
#include "m_tag_ovl.h"

#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "pc_port_services.h"

#include <cstring>
#include "player_records/m_home_info_types.h"

// The window's draw mode and model, and the Wobblet's lines in the game's
// font code, from the disc image.
mSM_MODEL_OBJECT(hni_win_mode);
mSM_MODEL_OBJECT(hni_win_modelT);

// Each line is an array of exactly len codes with no room for a terminator, so its length is given
// a second time in mes_data_tbl. Change both together.
#define HW_TEXT(name, len) \
    u8 name[len];          \
    PC_DATA_OBJECT(name)
HW_TEXT(mes_ikaga, 9);
HW_TEXT(mes_dono, 11);
HW_TEXT(mes_oikura, 11);
HW_TEXT(mes_kasiko, 8);
HW_TEXT(mes_dorewo, 12);
HW_TEXT(mes_mou, 8);
HW_TEXT(mes_okane, 10);
HW_TEXT(mes_maido, 7);
HW_TEXT(mes_tada, 4);
HW_TEXT(mes_tada2, 9);
HW_TEXT(mes_mise, 7);
HW_TEXT(mes_beru, 4);
// Stands outside mes_data_tbl: it is the prefix put before messages 8 to 11, and its 3 codes are
// the mHW_PREFIX_LEN that the builder copies.
HW_TEXT(mes_sore, 3);

Haniwa_Overlay haniwa_ovl_data;

namespace {

struct mes_row {
    const u8* text;
    s32 len;
};
// The index is the message number. make_message_normal and the guest greeting use those numbers as
// literals, and the Korean key is kKoKeyBase plus the index, so the order must not change.
const mes_row mes_data_tbl[mHW_MES_NUM] = {
    {mes_ikaga, 9}, {mes_dono, 11}, {mes_oikura, 11}, {mes_kasiko, 8}, {mes_dorewo, 12}, {mes_mou, 8},
    {mes_okane, 10}, {mes_maido, 7}, {mes_tada, 4},   {mes_tada2, 9},  {mes_mise, 7},    {mes_beru, 4},
};
// The Korean patch's keys for the twelve lines.
constexpr s32 kKoKeyBase = 51100;
constexpr u8 kSpace = ' ';

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_HANIWA]; }
// Null until construct has set the record and again after destruct, so procs that can be called
// from outside check it.
Haniwa_Overlay* work_of(Submenu* submenu) { return submenu->overlay->haniwa_ovl; }
bool house_ok(s32 house) { return house >= 0 && house < 4; }

// Appends up to n codes at *at, never past the line's end; false when cut.
bool put(Haniwa_Overlay* hw, s32* at, const u8* text, s32 n) {
    // The built-in lines just fit: message 11 with a five-digit price takes 3 + 5 + 4 = 12 codes,
    // and message 9 takes 3 + 9 = 12. Longer text, such as a patched line, is cut here.
    const s32 room = mHW_MES_LEN - *at;
    const s32 take = n < room ? n : room;
    if (take > 0) std::memcpy(hw->mes_buf + *at, text, (size_t)take);
    if (take > 0) *at += take;
    return take == n;
}

// The price as digits with no leading spaces, clamped to what five digits show.
s32 price_digits(s32 price, u8 out[5]) {
    u8 digits[5];
    mTG_price_digits(price, digits);
    // Stopping at index 4 keeps the last digit, so a price of 0 still reads "0". For 350 the
    // digits are 00350, first ends at 2, and the three codes "350" are copied.
    s32 first = 0;
    while (first < 4 && digits[first] == '0') first++;
    const s32 n = 5 - first;
    std::memcpy(out, digits + first, (size_t)n);
    return n;
}

// A Korean line that does not fit is cut; said once per line.
u32 ko_cut_logged;

// Logs the whole buffer and not mes_len codes, because the caller has just set the reveal back to
// 0. Codes outside printable ASCII become '?'.
void log_line(const Haniwa_Overlay* hw) {
    char shown[mHW_MES_LEN + 1];
    for (s32 i = 0; i < mHW_MES_LEN; i++) {
        const u8 c = hw->mes_buf[i];
        shown[i] = c >= 0x20 && c < 0x7F ? (char)c : '?';
    }
    shown[mHW_MES_LEN] = 0;
    pc_log("[PC] haniwa: message %d '%s'\n", hw->mes_no, shown);
}

}  // namespace

mHW_slot mHW_get_slot(s32 house, s32 n) {
    mHW_slot s{};
    // Callers may pass the -1 of storage_col straight in: they get a zeroed slot, which reads as
    // no item and price 0.
    if (!house_ok(house) || n < 0 || n >= 4) return s;
    const Home_info& home = common_data.save.save.homes[house];
    // A slot is 2 + 2 + 4 = 8 bytes. The assert ties the save's field to four of them, so a change
    // to either layout stops the build instead of shifting the slots.
    static_assert(sizeof(mHW_slot) * 4 == sizeof(home.wobblet_keep), "four storage slots");
    std::memcpy(&s, home.wobblet_keep + n * sizeof(mHW_slot), sizeof(s));
    return s;
}

void mHW_make_cond_message(Haniwa_Overlay* hw, s32 no, s32 price) {
    // Filling with spaces first clears the old line's tail when the new one is shorter, and leaves
    // a blank line for a number outside the table.
    std::memset(hw->mes_buf, kSpace, sizeof(hw->mes_buf));
    if (no < 0 || no >= mHW_MES_NUM) return;
    s32 at = 0;
    // Messages 8 to 11 speak about a stored item and take the prefix. Korean mode leaves it out,
    // which gives the patched text the whole line.
    if (no >= 8 && !g_pc_ko_mode) put(hw, &at, mes_sore, mHW_PREFIX_LEN);
    if (no == 11) {
        // Remembered so that mHW_make_message can see when the slot's price no longer matches the
        // line. mHW_get_price returns this same field.
        hw->price = price;
        u8 digits[5];
        const s32 n = price_digits(price, digits);
        put(hw, &at, digits, n);
    }
    const u8* text = mes_data_tbl[no].text;
    s32 len = mes_data_tbl[no].len;
    if (g_pc_ko_mode) {
        const char* patched = pc_ko_patched_str(kKoKeyBase + no, reinterpret_cast<const char*>(text));
        // A null result or the same pointer back means there is no replacement, and the table's
        // length stays valid. A patched string is measured instead, reading at most 64 bytes.
        if (patched != nullptr && patched != reinterpret_cast<const char*>(text)) {
            text = reinterpret_cast<const u8*>(patched);
            len = (s32)strnlen(patched, 64);
        }
    }
    // One bit per message number keeps a cut line from being logged at each rebuild; the twelve
    // numbers fit the 32-bit mask.
    if (!put(hw, &at, text, len) && (ko_cut_logged & (1u << no)) == 0) {
        ko_cut_logged |= 1u << no;
        pc_log("[PC] haniwa: message %d is %d characters, cut to the line's %d\n", no, len, mHW_MES_LEN);
    }
}

namespace {

// The slot the item name tag stands on, in the storage table; -1 elsewhere.
s32 storage_col(const Tag_Overlay* tag) {
    // Looks at the name tag, tags[0], even while a command or price tag lies on top of it, so the
    // slot stays known while those are open.
    if (tag == nullptr || tag->sel_tag < 0 || tag->tags[0].table != mTG_TABLE_HANIWA) return -1;
    const s32 col = tag->tags[0].col;
    return col >= 0 && col < 4 ? col : -1;
}

// Returns the requested message even on the call that drops the request, so the normal choice
// takes over one frame later. With the timer set to 120, call 120 brings it to 0 and call 121
// makes it negative and clears int_no, unless a tag change below has cleared it sooner.
s32 make_message_interrupt(Submenu* submenu, Haniwa_Overlay* hw) {
    const s32 result = hw->int_no;
    if (--hw->int_timer < 0) hw->int_no = -1;
    const Tag_Overlay* tag = submenu->overlay->tag_ovl;
    if (tag == nullptr || tag->sel_tag < 0) return result;
    const Tag_Window& top = tag->tags[tag->sel_tag];
    const Tag_Window& name = tag->tags[0];
    // Message 4, the greeting, follows whichever tag is on top and ends as soon as that is not on
    // the slot it was given for.
    if (result == 4) {
        if (top.table != hw->int_table || top.col != hw->int_col) hw->int_no = -1;
    } else if (tag->sel_tag == 0) {
        // Other messages end when the name tag is on top and has moved to another slot. While a
        // further tag is open they end once ret_tag equals the selected tag.
        if (name.table != hw->int_table || name.col != hw->int_col) hw->int_no = -1;
    } else if (tag->ret_tag == tag->sel_tag) {
        hw->int_no = -1;
    }
    return result;
}

s32 make_message_normal(Submenu* submenu, const Haniwa_Overlay* hw, const Menu_info* info) {
    const Tag_Overlay* tag = submenu->overlay->tag_ovl;
    // Returning the current number means "no change": the caller then leaves the line and its
    // reveal alone. Tag kinds not listed below do the same.
    if (tag == nullptr || tag->sel_tag < 0) return hw->mes_no;
    const s32 kind = tag->tags[tag->sel_tag].kind;
    const bool guest = info->param1 != 0;
    switch (kind) {
        // The slot picks the line. An empty one gives 0, or 4 for a guest; state 0 gives 8, or 9
        // for a guest; state 2 gives 11 with its price; any other state gives 10.
        case 0: case 38: {
            const s32 col = storage_col(tag);
            if (col < 0) return 0;
            const mHW_slot s = mHW_get_slot(info->param2, col);
            if (s.item == 0) return guest ? 4 : 0;
            if (s.state == 0) return guest ? 9 : 8;
            return s.state == 2 ? 11 : 10;
        }
        case 8: case 37: return 1;
        case mTG_KIND_HANIWA_PRICE: return 2;
        default: return hw->mes_no;
    }
}

void move_Play(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    // The name tag is put on the first storage slot once, in the first play frame. Without the
    // flag the cursor would jump back there each frame.
    if (info->play_started == 0) {
        if (ovl->tag_ovl != nullptr) ovl->tag_ovl->chg_tag_proc(submenu, mTG_TABLE_HANIWA, 0, 0, 0.0f, 0.0f);
        info->play_started = 1;
    }
    ovl->tag_move_proc(submenu);
}

}  // namespace

void mHW_make_message(Submenu* submenu) {
    Haniwa_Overlay* hw = work_of(submenu);
    const Menu_info* info = info_of(submenu);
    if (hw == nullptr) return;
    // Counts up before the rebuild check, so a new line starts at 0 and shows its first character
    // on the next call. The stop at mHW_MES_LEN also keeps the draw inside mes_buf.
    if (hw->mes_len < mHW_MES_LEN) hw->mes_len++;
    // A requested message goes before the one chosen from the tags.
    const s32 wanted = hw->int_no != -1 ? make_message_interrupt(submenu, hw) : make_message_normal(submenu, hw, info);
    const s32 slot_price = mHW_get_slot(info->param2, storage_col(submenu->overlay->tag_ovl)).price;
    // Message 11 is rebuilt under the same number when the cursor goes from one item for sale to
    // another at a different price; comparing numbers alone would leave the old price standing.
    if (wanted != hw->mes_no || (wanted == 11 && hw->price != slot_price)) {
        mHW_make_cond_message(hw, wanted, slot_price);
        hw->mes_no = wanted;
        hw->mes_len = 0;
        log_line(hw);
    }
}

void mHW_set_interrupt_message(Submenu* submenu, Tag_Window* slot, s32 message) {
    Haniwa_Overlay* hw = work_of(submenu);
    if (hw == nullptr) return;
    // A newer request replaces the one in progress and restarts its time. A null slot is recorded
    // as table 0, column 0.
    hw->int_no = message;
    hw->int_table = slot != nullptr ? slot->table : 0;
    hw->int_col = slot != nullptr ? slot->col : 0;
    hw->int_timer = mHW_INTERRUPT_FRAMES;
}

void mHW_interrupt(Submenu* submenu, s32 message) {
    Haniwa_Overlay* hw = work_of(submenu);
    Tag_Overlay* tag = submenu->overlay->tag_ovl;
    if (hw != nullptr && hw->set_interrupt_proc != nullptr && tag != nullptr) {
        hw->set_interrupt_proc(submenu, &tag->tags[0], message);
    }
}

s32 mHW_get_price(Submenu* submenu) {
    const Haniwa_Overlay* hw = work_of(submenu);
    return hw != nullptr ? hw->price : 0;
}

// Writes through the window's record, so construct must have set haniwa_ovl first.
void mHW_haniwa_ovl_init(Submenu* submenu) {
    Haniwa_Overlay* hw = work_of(submenu);
    Menu_info* info = info_of(submenu);
    if (info->param1 == 0) {
        hw->int_no = -1;
        hw->int_timer = 0;
    } else {
        // A guest is greeted, about the first slot the tags open on.
        hw->int_no = 4;
        hw->int_table = mTG_TABLE_HANIWA;
        hw->int_col = 0;
        hw->int_timer = mHW_INTERRUPT_FRAMES;
    }
    std::memset(hw->mes_buf, kSpace, sizeof(hw->mes_buf));
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->next_proc_status = mSM_OVL_PROC_PLAY;
    info->move_flags = 3;
}

void mHW_haniwa_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    Submenu_Overlay* ovl = submenu->overlay;
    // Kept from before the handler runs, since the handler may change the status. The figure below
    // is stepped by the state this frame began in, and stands still while the window moves in or
    // out.
    const s32 state = info->proc_status;
    switch (state) {
        case mSM_OVL_PROC_MOVE: ovl->move_Move_proc(submenu, info); break;
        case mSM_OVL_PROC_PLAY: move_Play(submenu, info); break;
        case mSM_OVL_PROC_END: ovl->move_End_proc(submenu, info); break;
        default: break;
    }
    // Read afresh after the handlers; once the overlay is gone, neither the line nor the figure
    // can be updated.
    if (submenu->overlay == nullptr) return;
    mHW_make_message(submenu);
    Haniwa_Portrait_Overlay* hp = submenu->overlay->haniwa_portrait_ovl;
    if (state == mSM_OVL_PROC_PLAY && hp != nullptr) hp->move_proc(submenu);
}

void mHW_haniwa_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    Submenu_Overlay* ovl = submenu->overlay;
    Haniwa_Overlay* hw = work_of(submenu);
    if (play == nullptr || hw == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* list = gfx_buf_overlay(graph);
    const f32 x = info->position[0], y = info->position[1];
    // The window, its background drifting twice as fast as the others'.
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(x, y, -809.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    if (mtx != nullptr) gfx_buf_append(list, 0xDA380003u, gfx_addr(mtx));
    mSM_draw_model(graph, hni_win_mode);
    Gfx* scroll = tex_scroll2(graph, (s32)(-8.0f * ovl->bg_scroll[0]), (s32)(-8.0f * ovl->bg_scroll[1]), 32, 32);
    // The scroll has to be bound before hni_win_modelT is drawn. The low byte 0x20 is segment 8
    // times 4, the form the portrait's segment commands use.
    gfx_buf_append(list, 0xDB060020u, gfx_addr(scroll));
    mSM_draw_model(graph, hni_win_modelT);
    // The stored items.
    ovl->set_drawMode_proc(graph);
    for (s32 i = 0; i < 4; i++) {
        // Read from the save at each draw, so an item put in or taken out shows without any copy
        // to refresh.
        const mHW_slot s = mHW_get_slot(info->param2, i);
        if (s.item == 0) continue;
        f32 pos[2] = {0.0f, 0.0f};
        // The tag window's slot position is relative to the window, so the window's own position
        // is added when the item is drawn.
        if (ovl->tag_ovl != nullptr) ovl->tag_ovl->set_hand_pos_proc(submenu, pos, mTG_TABLE_HANIWA, i);
        ovl->draw_item_proc(graph, s.item, 0, 1, 0, 0, pos[0] + x, pos[1] + y, 1.0f, 0);
    }
    Haniwa_Portrait_Overlay* hp = ovl->haniwa_portrait_ovl;
    // The window's y grows upwards and the view's corner is counted down from the top, hence the
    // minus: at y = 0 the corner is at 19, and at y = 10 it is at 9. The text line below turns y
    // the same way.
    if (hp != nullptr) hp->draw_proc(submenu, info, list, graph, x + 39.0f, 19.0f - y);
    ovl->set_char_matrix_proc(graph);
    if (hw->mes_len > 0) {
        mFont_SetLineStrings(&play->game, hw->mes_buf, hw->mes_len, 45, 50, 0, x + 96.25f, 33.0f - y, 0.875f, 0.875f,
                             255, 0, 0, 0);
    }
    // Drawn last so that the tags lie over the window, its items and the text.
    ovl->tag_draw_proc(submenu, play);
}

void mHW_haniwa_ovl_set_proc(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    ovl->move_proc = mHW_haniwa_ovl_move;
    ovl->draw_proc = mHW_haniwa_ovl_draw;
    if (ovl->hand_ovl != nullptr) ovl->hand_ovl->hand_on_proc(submenu);
}

void mHW_haniwa_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = info_of(submenu);
    // param2 indexes the save's four houses. For any other value the window is sent to close with
    // placeholder procs in place, and no record is set up.
    if (!house_ok(info->param2)) {
        pc_log("[PC] haniwa: no house %d, the storage does not open\n", info->param2);
        ovl->chg_base_proc(info, 4);
        mSM_placeholder_set_proc(submenu);
        return;
    }
    // An existing record is kept, with the line it shows. A new one starts at mes_no -1, which no
    // real message equals, so the first message chosen is built.
    if (ovl->haniwa_ovl == nullptr) {
        std::memset(&haniwa_ovl_data, 0, sizeof(haniwa_ovl_data));
        ovl->haniwa_ovl = &haniwa_ovl_data;
        haniwa_ovl_data.set_interrupt_proc = mHW_set_interrupt_message;
        haniwa_ovl_data.mes_no = -1;
        haniwa_ovl_data.int_table = 0;
        haniwa_ovl_data.int_col = 0;
    }
    mHW_haniwa_ovl_init(submenu);
    mHW_haniwa_ovl_set_proc(submenu);
}

// Drops just the pointer. The static record keeps its contents until the next construct zeroes it.
void mHW_haniwa_ovl_destruct(Submenu* submenu) { submenu->overlay->haniwa_ovl = nullptr; }
