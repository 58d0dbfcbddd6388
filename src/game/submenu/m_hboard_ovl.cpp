// The Wobblet's message board (menu kind 2): a panel with the house's board
// text, edited in place by the text editor opened at once as its child; the
// edited text goes back into the house record when the board closes.
#include "m_hboard_ovl.h"
#include "m_editor_ovl.h"
#include "m_haniwaPortrait_ovl.h"
#include "m_submenu_draw.h"
#include "m_submenu_programs.h"

#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"
#include "message/m_txt.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "pc_port_services.h"

#include <cstdio>
#include <cstring>
#include "player_records/m_home_info_types.h"

// The board's panel, from the disc.
alignas(16) Gfx hni_den_model[mSM_MODEL_GFX] = {{static_cast<u64>(0xDF000000u), 0}};
PC_DATA_OBJECT(hni_den_model);

namespace {

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_HBOARD]; }

bool house_ok(s32 house) { return house >= 0 && house < 4; }

// Points into the save itself, so writing through it changes the house record. The house must have
// passed house_ok.
u8* board_text(s32 house) { return common_data.save.save.homes[house].wobblet_text; }

// Stores the 16-bit text back in the house's 64 bytes: 8-bit when every code
// allows it, else the 9-bit form, cut to what the field holds.
void store_text(const u16* text, s32 house) {
    u8 out[mHB_TEXT_LEN];
    s32 count = mHB_TEXT_LEN;
    bool cut = false;
    // A negative result means the text does not fit. The last character is dropped and the
    // conversion tried again until it does, so a cut falls between characters and not inside a
    // packed code.
    while (count > 0 && mTxt_conv_9or8bit(text, out, count, mHB_TEXT_LEN) < 0) {
        count--;
        cut = true;
    }
    // When nothing could be converted the house keeps its old text.
    if (count <= 0) return;
    if (cut) pc_log("[PC] hboard: house %d text cut to %d characters to fit its field\n", house, count);
    std::memcpy(board_text(house), out, mHB_TEXT_LEN);
}

}  // namespace

// Returns how many units from `at` go on this line. A break ends the line and is reported through
// broke, but is not counted, so the caller must step over it.
s32 mHB_pc_ko_line(const u16* text, s32 at, s32 length, s32 line, f32* width, bool* broke) {
    s32 n = 0;
    f32 w = 0.0f;
    *broke = false;
    while (at + n < length) {
        const u16 c = text[at + n];
        if (c == mHB_BREAK) {
            *broke = true;
            break;
        }
        f32 cw;
        if (line == 0 && n == 0 && (c == ' ' || c == ',' || c == '.')) {
            // The board's opening space, comma or stop takes half a cell.
            cw = 6.0f;
        } else {
            cw = pc_ko_line_char_width(text + at + n, text + at);
        }
        // Tested before adding, so a character that would pass the edge is left for the next line;
        // one that ends exactly on the edge still fits.
        if (w + cw > (f32)mHB_LINE_WIDTH) break;
        w += cw;
        n++;
    }
    *width = w;
    return n;
}

// Splits the text into board lines and finds where it ends, which is where the end mark goes.
// Working from the text alone lets the draw call it each frame.
mHB_layout mHB_layout_text(const u16* text, s32 length) {
    mHB_layout out{};
    if (length < 0) length = 0;
    if (length > mHB_TEXT_LEN) length = mHB_TEXT_LEN;
    s32 at = 0;
    for (s32 line = 0; line < mHB_LINES; line++) {
        out.first[line] = (s16)at;
        s32 n = 0;
        bool broke = false;
        bool full = false;
        f32 width = 0.0f;
        if (g_pc_ko_mode) {
            n = mHB_pc_ko_line(text, at, length, line, &width, &broke);
            // Steps over the break that mHB_pc_ko_line leaves uncounted.
            at += n + (broke ? 1 : 0);
            full = width > (f32)mHB_KO_FULL_WIDTH;
        } else {
            // A line that reaches mHB_LINE_UNITS stops before looking at the next code. A break
            // right after a full line is therefore read by the next line, which comes out empty;
            // the Korean path takes that break on the full line itself.
            while (n < mHB_LINE_UNITS && at < length) {
                if (text[at] == mHB_BREAK) {
                    broke = true;
                    at++;
                    break;
                }
                n++;
                at++;
            }
            width = 12.0f * (f32)n;
            full = n >= mHB_LINE_UNITS;
        }
        out.count[line] = (s16)n;
        // The line == 0 case lets an empty text end on the first line, with its mark at x 0.
        if (at >= length && (n > 0 || broke || line == 0)) {
            // The text ends on this line.
            const bool after = line == mHB_LINES - 1 || (!broke && !full);
            out.end_line = (s16)(after ? line : line + 1);
            out.end_units = (s16)(after ? n : 0);
            out.end_x = after ? width : 0.0f;
            // The unused lines point at the text's end and keep the count of 0 from the cleared
            // struct, so the draw skips them.
            for (s32 rest = line + 1; rest < mHB_LINES; rest++) out.first[rest] = (s16)at;
            break;
        }
    }
    return out;
}

void mHB_hboard_ovl_init(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    Submenu_Overlay* ovl = submenu->overlay;
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->next_proc_status = mSM_OVL_PROC_WAIT;
    info->move_flags = 5;
    u16* text = mTxt_get_first_buff();
    // The text must be unpacked before the editor opens on this buffer. The editor works in it
    // directly, and destruct reads the result from the same buffer.
    mTxt_conv_16bit(board_text(info->param2), text, mHB_TEXT_LEN);
    mSM_open_submenu_new2(submenu, mSM_OVL_EDITOR, 1, mHB_LINE_UNITS, text, 192);
    // Destruct stores to this remembered house and does not look at param2 again.
    ovl->hboard_player = (u8)info->param2;
}

static void mHB_move_Wait(Submenu* submenu, Menu_info* info) {
    const Edit_Overlay* edit = submenu->overlay->editor_ovl;
    const Menu_info* editor = &submenu->overlay->menu_info[mSM_OVL_EDITOR];
    // The board follows its editor: once the editor is set to end, the board starts closing too.
    // The check of its own next status keeps that from being started again each frame.
    if (edit != nullptr && editor->next_proc_status == mSM_OVL_PROC_END && info->next_proc_status != mSM_OVL_PROC_END) {
        submenu->overlay->chg_base_proc(info, 4);
    }
    Haniwa_Portrait_Overlay* hp = submenu->overlay->haniwa_portrait_ovl;
    if (hp != nullptr) hp->move_proc(submenu);
}

void mHB_hboard_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: submenu->overlay->move_Move_proc(submenu, info); break;
        case mSM_OVL_PROC_WAIT: mHB_move_Wait(submenu, info); break;
        case mSM_OVL_PROC_END: submenu->overlay->move_End_proc(submenu, info); break;
        default: break;
    }
}

void mHB_hboard_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    if (play == nullptr) return;
    Graph* graph = play->game.graph;
    const f32 x = info->position[0], y = info->position[1];
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(x, y, 140.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    if (mtx != nullptr) gfx_buf_append(gfx_buf_overlay(graph), 0xDA380003u, gfx_addr(mtx));
    mSM_draw_model(graph, hni_den_model);
    Haniwa_Portrait_Overlay* hp = submenu->overlay->haniwa_portrait_ovl;
    if (hp != nullptr) hp->draw_proc(submenu, info, gfx_buf_overlay(graph), graph, x + 230.0f, 6.0f - y);
    Edit_Overlay* edit = submenu->overlay->editor_ovl;
    // The panel and figure are already drawn by now; without an editor text there is just nothing
    // to write on them.
    if (edit == nullptr || edit->text16 == nullptr) return;
    submenu->overlay->set_char_matrix_proc(graph);
    // Laid out again from the editor's live text, so typing shows at once and the end mark below
    // matches the lines drawn.
    const mHB_layout l = mHB_layout_text(edit->text16, edit->length);
    // The text starts where the cursor's line does: screen units from the
    // top-left corner, as the cursor and the font take them.
    const f32 left = x + 46.0f, top = 54.0f - y;
    for (s32 line = 0; line < mHB_LINES; line++) {
        if (l.count[line] > 0) {
            mFont_SetLineStringsW(&play->game, edit->text16 + l.first[line], l.count[line], 90, 10, 130, left,
                                  top + 16.0f * line, 1.0f, 1.0f, 255, 0, 0, 0);
        }
    }
    if (edit->cursor_draw != nullptr) {
        // Uses the editor's own cursor column and line with the text's origin and 16-unit line
        // step, so those offsets must change together with left and top.
        edit->cursor_draw(submenu, play, x + 46.0f + edit->cursor_x - 7.0f, 54.0f - y + 16.0f * edit->cursor_line);
    }
    if (edit->end_code_draw != nullptr) {
        edit->end_code_draw(submenu, play, x + 46.0f + l.end_x - 160.0f,
                            120.0f - (54.0f - y + 16.0f * l.end_line));
    }
}

void mHB_hboard_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mHB_hboard_ovl_move;
    submenu->overlay->draw_proc = mHB_hboard_ovl_draw;
}

void mHB_hboard_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = info_of(submenu);
    // param2 indexes the save's four houses. A bad one sends the board to close before any text is
    // loaded or the built flag is set.
    if (!house_ok(info->param2)) {
        pc_log("[PC] hboard: no house %d, the board does not open\n", info->param2);
        ovl->chg_base_proc(info, 4);
        mSM_placeholder_set_proc(submenu);
        return;
    }
    if (ovl->hboard_built == 0) ovl->hboard_built = 1;
    mHB_hboard_ovl_init(submenu);
    mHB_hboard_ovl_set_proc(submenu);
}

void mHB_hboard_ovl_destruct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // The flag says that the buffer holds a board's text. Without it a destruct would write
    // whatever the shared buffer held into a house.
    if (ovl->hboard_built == 0) return;
    if (house_ok(ovl->hboard_player)) {
        // Stored before logging, so the log shows the field as saved, including any cut.
        store_text(mTxt_get_first_buff(), ovl->hboard_player);
        // The stored field as the log shows it: printable bytes as they
        // are, the others as \xNN, the trailing blanks and zeros left out.
        const u8* field = board_text(ovl->hboard_player);
        s32 end = mHB_TEXT_LEN;
        while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == 0)) end--;
        // Sized for the worst case, where each byte becomes the four characters of \xNN, plus the
        // terminator. A backslash is escaped too, so a logged \x is an escape and not text.
        char shown[4 * mHB_TEXT_LEN + 1];
        s32 n = 0;
        for (s32 i = 0; i < end; i++) {
            if (field[i] >= 0x20 && field[i] < 0x7F && field[i] != '\\') {
                shown[n++] = (char)field[i];
            } else {
                n += std::snprintf(shown + n, sizeof(shown) - (size_t)n, "\\x%02X", field[i]);
            }
        }
        shown[n] = 0;
        pc_log("[PC] hboard: house %d text '%s'\n", ovl->hboard_player, shown);
    }
    // Cleared so that a second destruct does not store again.
    ovl->hboard_built = 0;
}
