// The text editor's text model: the record, the layout of units into lines of
// a pixel width, and every editing operation of the nine edit kinds.
#include "m_editor_ovl.h"
#include "m_board_ovl.h"
#include "m_diary_ovl.h"
#include "m_submenu_programs.h"

#include "pc_main.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "sound/s_audio.h"

#include <cstring>

// The record every edit works on: a command byte selects an operation, which changes text, cursor
// and length in place and raises changed. Refused edits leave changed alone, and the letter and
// password functions test it afterwards to decide whether the command should move to a
// neighbouring table or row instead. Nothing here resets changed, so it must be zero before an
// edit function runs.
Edit_Overlay edit_ovl_data;
// Second unit of a two-unit character whose first unit is in the record's code field; a negative
// value means the input is a single unit.
s32 mED_pc_pair_trail = -1;
s32 mED_pc_preedit_len = 0;

// Line count per edit kind. The order must match that of mED_edit_func, which is indexed by the
// same kind number.
static const s16 edit_line[mED_KIND_NUM] = {6, 4, 6, 1, 1, 62, 1, 1, 1};
// Units per line for the three letter tables, indexed by the board's table number. The widths
// below allow 12 per unit: 10 units give 120, 16 give 192.
static const s16 letter_table_col[3] = {10, 16, 16};
static const s16 letter_table_width[3] = {120, 192, 192};

// ---- the exchange table ----
struct mED_ornament_builder {
    u16 table[256];
    mED_ornament_builder() {
        // Every code first maps to itself, so codes missing from the lists below read as having no
        // exchange partner.
        for (s32 i = 0; i < 256; i++) table[i] = static_cast<u16>(i);
        static const u8 pairs[][2] = {
            {0, 196},   {1, 197},   {2, 198},   {3, 199},   {4, 200},   {5, 231},   {6, 232},   {7, 233},
            {8, 234},   {9, 235},   {10, 236},  {11, 237},  {12, 238},  {13, 239},  {14, 240},  {15, 241},
            {16, 242},  {18, 244},  {19, 245},  {93, 201},  {94, 202},  {96, 203},  {135, 145}, {136, 146},
            {138, 148}, {139, 149}, {140, 180}, {141, 181}, {142, 182}, {150, 206}, {151, 207}, {152, 208},
            {153, 209}, {154, 210}, {155, 211}, {156, 212}, {157, 213}, {158, 214}, {159, 215}, {160, 216},
            {161, 217}, {163, 219}, {164, 220},
        };
        // Pairs swap both ways: 0 gives 196 and 196 gives 0, so a second exchange restores the
        // first character.
        for (const auto& p : pairs) {
            table[p[0]] = p[1];
            table[p[1]] = p[0];
        }
        // The ASCII capitals 65 to 90 swap with the small letters 32 higher, so 65 becomes 97 and
        // 97 becomes 65.
        for (s32 c = 65; c <= 90; c++) {
            table[c] = static_cast<u16>(c + 32);
            table[c + 32] = static_cast<u16>(c);
        }
        static const u8 triples[][3] = {
            {17, 243, 204},  {25, 246, 251},  {26, 247, 252},  {27, 248, 253},  {28, 249, 254},
            {29, 250, 255},  {137, 147, 190}, {143, 162, 218}, {170, 221, 226}, {171, 222, 227},
            {172, 223, 228}, {173, 224, 229}, {174, 225, 230},
        };
        // Triples run in a ring, so repeated exchanges visit all three: 17 becomes 243, then 204,
        // then 17 again.
        for (const auto& t : triples) {
            table[t[0]] = t[1];
            table[t[1]] = t[2];
            table[t[2]] = t[0];
        }
    }
};
static const mED_ornament_builder mED_ornament_table;

// Codes of 256 and above come back unchanged, which also keeps the index inside the table.
u16 mED_ornament(u16 code) { return code < 256 ? mED_ornament_table.table[code] : code; }

// ---- text access ----
u16 mED_get_str_data(const Edit_Overlay* ed, s32 index) {
    // The wide flag decides which of the two buffers holds the text. A null buffer reads as
    // spaces, but the index itself is not checked, so callers must keep it within the buffer.
    if (ed->wide) return ed->text16 != nullptr ? ed->text16[index] : mED_CODE_SPACE;
    return ed->text8 != nullptr ? ed->text8[index] : mED_CODE_SPACE;
}

// Writes to a null buffer are dropped. In a narrow buffer only the low 8 bits of the code are
// kept.
void mED_set_str_data(Edit_Overlay* ed, s32 index, u16 code) {
    if (ed->wide) {
        if (ed->text16 != nullptr) ed->text16[index] = code;
    } else if (ed->text8 != nullptr) {
        ed->text8[index] = static_cast<u8>(code);
    }
}

// Length without the trailing fill: scanning from the back, "AB" followed by two fill units gives
// 2. Fill units between other characters still count, and a buffer of nothing but fill gives 0.
s32 mED_strlen(const Edit_Overlay* ed, s32 count, u16 fill) {
    for (s32 i = count - 1; i >= 0; i--) {
        if (mED_get_str_data(ed, i) != fill) return i + 1;
    }
    return 0;
}

static s32 capacity(const Edit_Overlay* ed) { return ed->columns * ed->lines; }

// ---- Korean pairs and widths ----
static bool pair_at(const Edit_Overlay* ed, s32 p, s32 limit) {
    // Both units must lie below limit, so a lead unit standing last before it counts as a single
    // character. Units of 256 and above are ruled out before the narrowing to bytes, which could
    // otherwise turn them into a false match.
    if (!g_pc_ko_mode || p < 0 || p + 1 >= limit) return false;
    const u16 a = mED_get_str_data(ed, p), b = mED_get_str_data(ed, p + 1);
    if (a >= 256 || b >= 256) return false;
    const u8 bytes[2] = {static_cast<u8>(a), static_cast<u8>(b)};
    return pc_ko_is_pair(bytes) != 0;
}

s32 mED_pc_char_size(const Edit_Overlay* ed, s32 pos, s32 limit) { return pair_at(ed, pos, limit) ? 2 : 1; }

// Tests the two units just before pos without walking from the start of the text. It also answers
// 1 at position 0, so callers check for the start of the text themselves.
s32 mED_pc_prev_char_size(const Edit_Overlay* ed, s32 pos) {
    return pos >= 2 && pair_at(ed, pos - 2, ed->length) ? 2 : 1;
}

s32 mED_pc_char_width(const Edit_Overlay* ed, s32 pos, s32 size) {
    // A pair takes the same width as one ordinary unit. The size is tested first so that the lead
    // unit of a pair is never looked up as a narrow character.
    if (!g_pc_ko_mode || size == 2) return mED_UNIT_WIDTH;
    const u16 c = mED_get_str_data(ed, pos);
    // In Korean mode the space, comma and full stop (32, 44, 46) are 6 wide; outside that mode all
    // units have the full width.
    return (c == 32 || c == 44 || c == 46) ? 6 : mED_UNIT_WIDTH;
}

// ---- layout ----
// Walks the first count units. When `stops` is given, each position reached
// (the start and after every character) is reported to it.
template <typename F>
static s32 layout_walk(const Edit_Overlay* ed, s16* out_col, s16* out_line, s16* out_x, s32 count, F&& at) {
    // Returns 0 when all count units fit, 1 when a break would need a line beyond the last, and 2
    // when a character would. On 1 and 2 the walk ends early, and the outputs give the last line,
    // its x, and a column one past the last unit placed.
    s32 col = 0, line = 0, x = 0;
    s32 p = 0;
    // The start is reported before the loop, so even an empty text offers one cursor position.
    at(0, col, line, x);
    while (p < count) {
        const s32 size = mED_pc_char_size(ed, p, count);
        const s32 w = mED_pc_char_width(ed, p, size);
        const u16 c = mED_get_str_data(ed, p);
        // A character that ends exactly on the line width still fits. With a width of 192 and
        // units of 12, the 16th ends at 192 and stays; the 17th would end at 204, so it opens the
        // next line with col 1 and x 12.
        if (x + w > ed->line_width) {
            if (line + 1 >= ed->lines) {
                *out_col = static_cast<s16>(col + 1);
                *out_line = static_cast<s16>(line);
                *out_x = static_cast<s16>(x);
                return 2;
            }
            line++;
            col = 1;
            x = w;
        } else if (c == mED_CODE_BREAK) {
            if (line + 1 >= ed->lines) {
                *out_col = static_cast<s16>(col + 1);
                *out_line = static_cast<s16>(line);
                *out_x = static_cast<s16>(x);
                return 1;
            }
            line++;
            col = 0;
            x = 0;
        } else {
            col++;
            x += w;
        }
        // A pair advances the index by two but the column by one, so columns count characters and
        // indices count units.
        p += size;
        at(p, col, line, x);
    }
    *out_col = static_cast<s16>(col);
    *out_line = static_cast<s16>(line);
    *out_x = static_cast<s16>(x);
    return 0;
}

s32 mED_get_col_line_width(const Edit_Overlay* ed, s16* col, s16* line, s16* x, s32 count) {
    return layout_walk(ed, col, line, x, count, [](s32, s32, s32, s32) {});
}

void mED_set_idxcol_inLineWidth(Edit_Overlay* ed) {
    // Turns the wanted cursor_line and cursor_x into a text index, choosing the cursor stop
    // nearest to that x. The column and x are then set to the chosen stop.
    const s32 target = ed->cursor_line;
    const s32 want = ed->cursor_x;
    s32 prev_p = -1, prev_x = 0, prev_col = 0;
    s32 found_p = -1, found_x = 0, found_col = 0;
    bool done = false;
    s16 c, l, xx;
    // The walk cannot be stopped from inside the callback, so done makes it ignore the remaining
    // positions. A line opened by wrapping has its first stop after its first character, because
    // the position before that was reported as the end of the line above.
    layout_walk(ed, &c, &l, &xx, ed->length, [&](s32 p, s32 col, s32 line, s32 x) {
        if (done || line != target) {
            if (line > target) done = true;
            return;
        }
        if (x >= want) {
            // On a tie the later stop wins: between stops at 24 and 36, a wanted x of 30 picks 36,
            // while 29 picks 24.
            if (prev_p >= 0 && want - prev_x < x - want) {
                found_p = prev_p, found_x = prev_x, found_col = prev_col;
            } else {
                found_p = p, found_x = x, found_col = col;
            }
            done = true;
            return;
        }
        prev_p = p, prev_x = x, prev_col = col;
    });
    // No stop reached the wanted x, so the line is shorter than that and the cursor goes to its
    // last stop.
    if (found_p < 0) {
        if (prev_p < 0) return;  // no such line
        found_p = prev_p, found_x = prev_x, found_col = prev_col;
    }
    ed->cursor = static_cast<s16>(found_p);
    ed->cursor_col = static_cast<s16>(found_col);
    ed->cursor_x = static_cast<s16>(found_x);
}

// Measures up to and including the first break, or the whole text if there is none. Pairs count
// once.
s32 mED_get_single_line_width(const Edit_Overlay* ed) {
    s32 width = 0;
    for (s32 p = 0; p < ed->length;) {
        const s32 size = mED_pc_char_size(ed, p, ed->length);
        width += mED_pc_char_width(ed, p, size);
        if (mED_get_str_data(ed, p) == mED_CODE_BREAK) break;
        p += size;
    }
    return width;
}

// A cursor with no room for a full unit behind it is shown at the start of the next line. Only the
// column, x and line change; the text index stays, and on the last line nothing moves.
void mED_check_line_over(Edit_Overlay* ed) {
    if (ed->lines >= 2 && ed->cursor_line < ed->lines - 1 && ed->cursor_x + mED_UNIT_WIDTH > ed->line_width) {
        ed->cursor_col = 0;
        ed->cursor_x = 0;
        ed->cursor_line++;
    }
}

// Derives column, line and x from the index by laying out only the units before the cursor.
static void update_cursor_pos(Edit_Overlay* ed) {
    mED_get_col_line_width(ed, &ed->cursor_col, &ed->cursor_line, &ed->cursor_x, ed->cursor);
}

// ---- insertion ----
static s32 new_units() { return mED_pc_pair_trail >= 0 ? 2 : 1; }

// Inserts without any room check of its own; the input functions must have made sure that the
// buffer holds the extra units.
static void mED_output_code(Edit_Overlay* ed) {
    const s32 n = new_units();
    // Moves the tail starting from its end, so no unit is overwritten before it has been copied.
    // With length 3, cursor 1 and two new units, index 2 goes to 4 and then index 1 to 3.
    for (s32 i = ed->length - 1; i >= ed->cursor; i--) mED_set_str_data(ed, i + n, mED_get_str_data(ed, i));
    mED_set_str_data(ed, ed->cursor, ed->code);
    if (n == 2) mED_set_str_data(ed, ed->cursor + 1, static_cast<u16>(mED_pc_pair_trail));
    ed->cursor = static_cast<s16>(ed->cursor + n);
    ed->length = static_cast<s16>(ed->length + n);
    ed->changed = 1;
}

static void mED_input_single_line(Edit_Overlay* ed) {
    u16 code = ed->code;
    // Under alpha_only a space or blank is turned into a break, which the next line refuses, so
    // such fields take no gaps.
    if (ed->alpha_only && (code == mED_CODE_SPACE || code == mED_CODE_BLANK)) code = mED_CODE_BREAK;
    if (code == mED_CODE_BREAK) return;
    if (ed->length + new_units() > ed->columns) return;
    // The new character is counted at full unit width, even if it would be drawn narrower.
    if (mED_get_single_line_width(ed) + mED_UNIT_WIDTH > ed->line_width) return;
    mED_output_code(ed);
}

// A copy of the text with the new character in it, laid out: it goes in
// only when the lines still hold it.
static void mED_input_multi_line(Edit_Overlay* ed) {
    const s32 n = new_units();
    if (capacity(ed) < ed->length + n) return;
    if (ed->length + n > mED_SCRATCH_UNITS) return;
    // The trial text is static, so it does not take up stack, but two trials cannot overlap. The
    // check above keeps it within its bounds.
    static u16 scratch[mED_SCRATCH_UNITS];
    for (s32 i = 0; i < ed->cursor; i++) scratch[i] = mED_get_str_data(ed, i);
    scratch[ed->cursor] = ed->code;
    if (n == 2) scratch[ed->cursor + 1] = static_cast<u16>(mED_pc_pair_trail);
    for (s32 i = ed->cursor; i < ed->length; i++) scratch[i + n] = mED_get_str_data(ed, i);
    // A shallow copy of the record pointed at the scratch text, so the trial layout leaves the
    // real buffer alone. It is marked wide whatever the real text is, because the scratch units
    // are 16 bits.
    Edit_Overlay forecast = *ed;
    forecast.wide = 1;
    forecast.text16 = scratch;
    forecast.text8 = nullptr;
    s16 c, l, x;
    // The whole text is laid out, not just the part up to the cursor, since an insertion in the
    // middle can push later lines past the last one. On a refusal nothing has changed yet.
    if (mED_get_col_line_width(&forecast, &c, &l, &x, ed->length + n) == 0) mED_output_code(ed);
}

static void mED_input_pw_make_line(Edit_Overlay* ed) {
    if (ed->code == mED_CODE_BREAK) return;
    if (ed->length < ed->columns && mED_get_single_line_width(ed) + mED_UNIT_WIDTH <= ed->line_width) {
        mED_output_code(ed);
    }
}

static void mED_input_footer_line(Edit_Overlay* ed) {
    // The footer takes no space at its very start; a space there is what gets given up when the
    // line is full.
    if (ed->code == mED_CODE_SPACE && ed->cursor == 0) return;
    if (ed->code == mED_CODE_BREAK) return;
    const s32 n = new_units();
    // A pair needs two free units from the outset, because giving up the leading space frees only
    // one.
    if (n == 2 && ed->length + 2 > ed->columns) return;
    const bool full = ed->length + 1 > ed->columns || ed->length * mED_UNIT_WIDTH + mED_UNIT_WIDTH > ed->line_width;
    // A full line can still take a character if it begins with a space: the text moves left by one
    // and the cursor follows. With 16 columns, length 16 and cursor 16, both drop to 15 and the
    // insertion brings them back to 16.
    if (full) {
        if (mED_get_str_data(ed, 0) != mED_CODE_SPACE) return;
        for (s32 i = 0; i + 1 < ed->columns; i++) mED_set_str_data(ed, i, mED_get_str_data(ed, i + 1));
        mED_set_str_data(ed, ed->columns - 1, mED_CODE_SPACE);
        ed->length--;
        if (ed->cursor > 0) ed->cursor--;
    }
    mED_output_code(ed);
}

// ---- cursor moves, deletion, exchange ----
typedef void (*mED_INPUT_CHECK)(Edit_Overlay* ed);

static void mED_move_cursol_right(Edit_Overlay* ed, mED_INPUT_CHECK check) {
    // Inside the text the cursor steps over a whole character, so it never stops between the units
    // of a pair.
    if (ed->cursor < ed->length) {
        ed->cursor = static_cast<s16>(ed->cursor + mED_pc_char_size(ed, ed->cursor, ed->length));
        ed->changed = 1;
        return;
    }
    if (check == nullptr) return;
    const u16 code = ed->code;
    const s32 trail = mED_pc_pair_trail;
    // At the end of the text, moving right types a space through the kind's own input check. The
    // pair trail is cleared meanwhile, or the space would be inserted as the first half of a pair.
    ed->code = mED_CODE_SPACE;
    mED_pc_pair_trail = -1;
    check(ed);
    mED_pc_pair_trail = trail;
    // An accepted space turns the command into an input, with the space left in code. If it is
    // refused, the old code returns and the command stays a move, which the caller can still act
    // on.
    if (ed->changed) {
        ed->command = mED_CMD_INPUT;
    } else {
        ed->code = code;
    }
}

static void mED_move_cursol_left(Edit_Overlay* ed) {
    if (ed->cursor <= 0) return;
    ed->cursor = static_cast<s16>(ed->cursor - mED_pc_prev_char_size(ed, ed->cursor));
    ed->changed = 1;
}

static void mED_move_cursol_upper(Edit_Overlay* ed) {
    if (ed->cursor_line <= 0) return;
    // The line changes first, then the stop nearest to the current x is looked up. As cursor_x
    // takes the value of that stop, a move through a short line does not remember the earlier x.
    ed->cursor_line--;
    mED_set_idxcol_inLineWidth(ed);
    ed->changed = 1;
}

static void mED_move_cursol_lower(Edit_Overlay* ed) {
    s16 col, line, x;
    // Laying out the full text gives the number of its last used line, which may be less than the
    // lines allowed.
    mED_get_col_line_width(ed, &col, &line, &x, ed->length);
    if (ed->cursor_line < line) {
        ed->cursor_line++;
        mED_set_idxcol_inLineWidth(ed);
        ed->changed = 1;
        return;
    }
    // Moving down from the very end of the text adds a break. If there is no room for it, changed
    // stays clear and the command stays DOWN, which is how the letter's body passes on to the
    // footer.
    if (ed->cursor >= ed->length) {
        const s32 trail = mED_pc_pair_trail;
        mED_pc_pair_trail = -1;
        ed->code = mED_CODE_BREAK;
        mED_input_multi_line(ed);
        mED_pc_pair_trail = trail;
        if (ed->changed) ed->command = mED_CMD_INPUT;
    }
}

static void mED_backspace_func(Edit_Overlay* ed) {
    if (ed->cursor <= 0) return;
    // The size is taken before anything is removed, because after the first of two steps the pair
    // could no longer be recognised.
    const s32 n = mED_pc_prev_char_size(ed, ed->cursor);
    for (s32 k = 0; k < n; k++) {
        for (s32 i = ed->cursor - 1; i < ed->length - 1; i++) mED_set_str_data(ed, i, mED_get_str_data(ed, i + 1));
        // The freed unit at the end becomes a space, so that mED_strlen still finds the right
        // length later.
        mED_set_str_data(ed, ed->length - 1, mED_CODE_SPACE);
        ed->cursor--;
        ed->length--;
    }
    ed->changed = 1;
}

s16 mED_get_exchange_code(const Edit_Overlay* ed) {
    // Yields -1 when there is nothing to exchange: no character before the cursor, a pair, a wide
    // code, an alpha_only field, or a code that maps to itself.
    if (ed->cursor <= 0) return -1;
    if (mED_pc_prev_char_size(ed, ed->cursor) == 2) return -1;
    const u16 code = mED_get_str_data(ed, ed->cursor - 1);
    if (code >= 256) return -1;
    const u16 to = ed->alpha_only ? code : mED_ornament(code);
    return to == code ? -1 : static_cast<s16>(to);
}

// Writes the code worked out beforehand rather than looking it up again, so exchange_code must
// belong to the current cursor position.
static void mED_exchange_code_func(Edit_Overlay* ed) {
    if (ed->exchange_code == -1 || ed->cursor <= 0) return;
    mED_set_str_data(ed, ed->cursor - 1, static_cast<u16>(ed->exchange_code));
    ed->changed = 1;
}

static void mED_clear_input_data(Edit_Overlay* ed) {
    for (s32 i = 0; i < ed->columns; i++) mED_set_str_data(ed, i, mED_CODE_SPACE);
    ed->length = ed->cursor = ed->cursor_col = ed->cursor_x = 0;
}

static s32 mED_all_space_check(Submenu* submenu, Edit_Overlay* ed) {
    bool blank = true;
    for (s32 i = 0; i < ed->length && blank; i++) blank = mED_get_str_data(ed, i) == mED_CODE_SPACE;
    const Menu_info* ledit = &submenu->overlay->menu_info[mSM_OVL_LEDIT];
    // With param1 at 2, a text equal to the ledit menu's param_data counts as blank too. The
    // comparison runs over all columns, so both buffers must hold that many bytes.
    if (!blank && ledit->param1 == 2 && ledit->param_data != nullptr && ed->text8 != nullptr) {
        blank = std::memcmp(ed->text8, ledit->param_data, static_cast<size_t>(ed->columns)) == 0;
    }
    // This check has a side effect: a text found blank is also wiped and its cursor set to the
    // start.
    if (blank) mED_clear_input_data(ed);
    return blank;
}

static s32 mED_ng_word_check(Edit_Overlay*) { return 0; }

static void mED_end_edit_func(Submenu* submenu, Menu_info* info, Edit_Overlay* ed) {
    submenu->overlay->chg_base_proc(info, 6);
    // Raising changed also keeps the letter and password functions from switching tables once the
    // end has been requested.
    ed->changed = 1;
}

static Edit_Overlay* editor(Submenu* submenu) { return submenu->overlay->editor_ovl; }

// ---- edit functions ----
static void multi_line(Submenu* submenu, Menu_info* info, Edit_Overlay* ed) {
    switch (ed->command) {
        // Moving right is given the same check as typing, so the space it may add at the end obeys
        // the same limits.
        case mED_CMD_RIGHT: mED_move_cursol_right(ed, mED_input_multi_line); break;
        case mED_CMD_LEFT: mED_move_cursol_left(ed); break;
        case mED_CMD_UP: mED_move_cursol_upper(ed); break;
        case mED_CMD_DOWN: mED_move_cursol_lower(ed); break;
        case mED_CMD_END: mED_end_edit_func(submenu, info, ed); break;
        case mED_CMD_BACKSPACE: mED_backspace_func(ed); break;
        case mED_CMD_EXCHANGE: mED_exchange_code_func(ed); break;
        case mED_CMD_INPUT: mED_input_multi_line(ed); break;
        default: break;
    }
}

static void mED_edit_func_multi_line(Submenu* submenu, Menu_info* info) { multi_line(submenu, info, editor(submenu)); }

static void single_line(Submenu* submenu, Menu_info* info, Edit_Overlay* ed) {
    switch (ed->command) {
        case mED_CMD_RIGHT: mED_move_cursol_right(ed, mED_input_single_line); break;
        case mED_CMD_LEFT: mED_move_cursol_left(ed); break;
        case mED_CMD_END:
            // A blank field cannot be confirmed: it is cleared, the refusal sound plays and the
            // editor stays open.
            if (mED_all_space_check(submenu, ed) || mED_ng_word_check(ed)) {
                sAdo_SysTrgStart(mSM_SE_REFUSE);
            } else {
                mED_end_edit_func(submenu, info, ed);
            }
            break;
        case mED_CMD_BACKSPACE: mED_backspace_func(ed); break;
        case mED_CMD_EXCHANGE: mED_exchange_code_func(ed); break;
        case mED_CMD_INPUT: mED_input_single_line(ed); break;
        default: break;
    }
}

static void mED_edit_func_single_line(Submenu* submenu, Menu_info* info) {
    single_line(submenu, info, editor(submenu));
}

static void mED_edit_func_diary(Submenu* submenu, Menu_info* info) {
    // The diary measures its page itself until its own record is built.
    multi_line(submenu, info, editor(submenu));
}

// The letter's header: the addressee's name stands at the board's name
// position; the cursor runs into it to hand the input to the address book.
static void letter_header(Submenu* submenu, Menu_info* info, Edit_Overlay* ed, Board_Overlay* bd) {
    const s32 board_kind = submenu->overlay->menu_info[mSM_OVL_BOARD].param1;
    const bool plain = board_kind == mBD_KIND_TO_VILLAGER || board_kind == mBD_KIND_BIRTHDAY;
    if (plain) {
        single_line(submenu, info, ed);
    } else {
        // Mode 0 means the cursor is before the name and mode 2 that it is behind it. In mode 1
        // the name itself is selected, and the header takes no edits.
        if (bd->header_mode == 1) return;
        const s32 pos = bd->work.header_name_pos;
        const u8 cmd = ed->command;
        // The name is entered from the left by moving right, and from behind by moving left or by
        // backspace. A backspace there therefore selects the name instead of deleting the unit
        // before it.
        if (ed->cursor == pos && ((bd->header_mode == 0 && cmd == mED_CMD_RIGHT) ||
                                  (bd->header_mode == 2 && (cmd == mED_CMD_LEFT || cmd == mED_CMD_BACKSPACE)))) {
            bd->header_mode = 1;
            ed->changed = 1;
            return;
        }
        const s32 before = ed->length;
        single_line(submenu, info, ed);
        // Text edited before the name carries its position along: from 5, one inserted unit gives
        // 6 and one deleted gives 4. Edits behind the name leave it where it is.
        if (bd->header_mode == 0) {
            s32 moved = pos + (ed->length - before);
            if (moved < 0) moved = 0;
            if (moved > mMlW_HEADER_LEN) moved = mMlW_HEADER_LEN;
            bd->work.header_name_pos = static_cast<u8>(moved);
        }
    }
    // Trailing spaces are dropped from the length, but never so far that the cursor column or the
    // name position would lie outside the text.
    s32 len = mED_strlen(ed, ed->columns, mED_CODE_SPACE);
    if (ed->cursor_col > len) len = ed->cursor_col;
    if (!plain && bd->work.header_name_pos > len) len = bd->work.header_name_pos;
    ed->length = static_cast<s16>(len);
}

static void letter_footer(Submenu* submenu, Menu_info* info, Edit_Overlay* ed) {
    switch (ed->command) {
        case mED_CMD_RIGHT:
            // With the cursor at the start, moving right removes a leading space and so pulls the
            // text left, while the cursor stays at 0.
            if (ed->cursor == 0 && ed->length > 0 && mED_get_str_data(ed, 0) == mED_CODE_SPACE) {
                for (s32 i = 0; i + 1 < ed->columns; i++) mED_set_str_data(ed, i, mED_get_str_data(ed, i + 1));
                mED_set_str_data(ed, ed->columns - 1, mED_CODE_SPACE);
                ed->length--;
                ed->changed = 1;
            } else {
                mED_move_cursol_right(ed, mED_input_footer_line);
            }
            break;
        case mED_CMD_LEFT: mED_move_cursol_left(ed); break;
        case mED_CMD_END:
            if (mED_all_space_check(submenu, ed)) {
                sAdo_SysTrgStart(mSM_SE_REFUSE);
            } else {
                mED_end_edit_func(submenu, info, ed);
            }
            break;
        case mED_CMD_BACKSPACE: mED_backspace_func(ed); break;
        case mED_CMD_EXCHANGE: mED_exchange_code_func(ed); break;
        case mED_CMD_INPUT: mED_input_footer_line(ed); break;
        default: break;
    }
}

static u16* letter_table_text(Board_Overlay* bd, s32 table) {
    switch (table) {
        case mBD_TABLE_HEADER: return bd->work.header;
        case mBD_TABLE_BODY: return bd->work.body;
        default: return bd->work.footer;
    }
}

// Returns a pointer because the length is both stored after an edit and loaded when the table
// changes.
static u8* letter_table_len(Board_Overlay* bd, s32 table) {
    switch (table) {
        case mBD_TABLE_HEADER: return &bd->header_len;
        case mBD_TABLE_BODY: return &bd->body_len;
        default: return &bd->footer_len;
    }
}

static void mED_edit_func_letter(Submenu* submenu, Menu_info* info) {
    Edit_Overlay* ed = editor(submenu);
    Board_Overlay* bd = submenu->overlay->board_ovl;
    if (bd == nullptr) {
        multi_line(submenu, info, ed);
        return;
    }
    switch (bd->table) {
        case mBD_TABLE_HEADER: letter_header(submenu, info, ed, bd); break;
        case mBD_TABLE_BODY: multi_line(submenu, info, ed); break;
        default: letter_footer(submenu, info, ed); break;
    }
    *letter_table_len(bd, bd->table) = static_cast<u8>(ed->length);
    // A command that did something is used up. Only an up or down that had no effect inside its
    // table goes on to the neighbouring one.
    if (ed->changed) return;
    s32 to = -1;
    if (ed->command == mED_CMD_UP && bd->table > mBD_TABLE_HEADER) to = bd->table - 1;
    if (ed->command == mED_CMD_DOWN && bd->table < mBD_TABLE_FOOTER) to = bd->table + 1;
    if (to < 0 || (bd->table == mBD_TABLE_HEADER && bd->header_mode == 1)) return;
    const s32 from = bd->table;
    bd->table = static_cast<u8>(to);
    // The record now describes the new table. All of these fields have to be in place before the
    // cursor position is computed from them below.
    ed->columns = letter_table_col[to];
    ed->line_width = letter_table_width[to];
    // mED_init takes the line width from param3, so the menu's value is kept equal to the
    // record's.
    info->param3 = static_cast<u64>(ed->line_width);
    ed->lines = to == mBD_TABLE_BODY ? 6 : 1;
    ed->text16 = letter_table_text(bd, to);
    ed->length = *letter_table_len(bd, to);
    bd->header_mode = 0;
    ed->cursor = 0;
    // Coming up from the footer, the cursor lands at the end of the body; every other switch
    // starts at index 0.
    if (to == mBD_TABLE_BODY && from == mBD_TABLE_FOOTER) ed->cursor = ed->length;
    update_cursor_pos(ed);
    ed->changed = 1;
}

static void mED_edit_func_pw_make(Submenu* submenu, Menu_info* info) {
    Edit_Overlay* ed = editor(submenu);
    PasswordMake_Overlay* pm = submenu->overlay->passwordMake_ovl;
    if (pm == nullptr) return;
    const s32 table = pm->table != 0 ? 1 : 0;
    switch (ed->command) {
        case mED_CMD_RIGHT: mED_move_cursol_right(ed, mED_input_pw_make_line); break;
        case mED_CMD_LEFT: mED_move_cursol_left(ed); break;
        case mED_CMD_BACKSPACE:
            // At the start of the first table there is nothing to delete, so backspace leaves the
            // editor with slot 0, but only while at least one table is empty.
            if (ed->cursor == 0 && table == 0) {
                if (pm->length[0] == 0 || pm->length[1] == 0) {
                    submenu->selected_list[0].slot = 0;
                    mED_end_edit_func(submenu, info, ed);
                }
            } else {
                // At the start of the second table this does nothing and leaves changed clear, so
                // the code below takes the backspace as a move to the first table.
                mED_backspace_func(ed);
            }
            break;
        case mED_CMD_EXCHANGE: mED_exchange_code_func(ed); break;
        case mED_CMD_INPUT: mED_input_pw_make_line(ed); break;
        case mED_CMD_END:
            // A confirmed text finishes the editor from the second table with slot 1. From the
            // first table the command is rewritten to DOWN, so the switch below does the rest.
            if (ed->length > 0 && mED_strlen(ed, ed->length, mED_CODE_SPACE) > 0) {
                if (table == 1) {
                    submenu->selected_list[0].slot = 1;
                    mED_end_edit_func(submenu, info, ed);
                } else {
                    ed->command = mED_CMD_DOWN;  // on to the second table
                }
            } else if (ed->cursor != 0) {
                // A blank text with the cursor moved along is first reset to empty; only a further
                // END at the start leaves the editor.
                ed->cursor = 0;
                ed->length = 0;
                ed->changed = 1;
                sAdo_SysTrgStart(mSM_SE_REFUSE);
            } else {
                submenu->selected_list[0].slot = 0;
                mED_end_edit_func(submenu, info, ed);
                sAdo_SysTrgStart(2);
            }
            break;
        default: break;
    }
    // Stored before the early return, so the table's length is kept up to date whether or not the
    // edit changed anything.
    pm->length[table] = static_cast<u8>(ed->length);
    if (ed->changed) return;
    s32 to = -1;
    if ((ed->command == mED_CMD_UP || ed->command == mED_CMD_BACKSPACE) && table == 1) to = 0;
    if (ed->command == mED_CMD_DOWN && table == 0) {
        // Trailing spaces are trimmed before leaving the first table, and a table of spaces only
        // may not be left downwards.
        const s32 len = mED_strlen(ed, ed->length, mED_CODE_SPACE);
        if (len == 0) {
            sAdo_SysTrgStart(mSM_SE_REFUSE);
            return;
        }
        pm->length[0] = static_cast<u8>(len);
        to = 1;
    }
    if (to < 0) return;
    const u8 cmd = ed->command;
    const s16 keep_x = ed->cursor_x;
    pm->table = to;
    ed->columns = 6;
    ed->line_width = 72;
    ed->lines = 1;
    ed->text8 = pm->text[to];
    ed->length = pm->length[to];
    // Backspace continues at the end of the first table, as if both were one text. The other moves
    // keep the x they had and take the nearest stop in the new table.
    if (cmd == mED_CMD_BACKSPACE) {
        ed->cursor = ed->length;
        update_cursor_pos(ed);
    } else {
        ed->cursor_line = 0;
        ed->cursor_x = keep_x;
        mED_set_idxcol_inLineWidth(ed);
    }
    ed->changed = 1;
}

// Password entry: two lines of 16 units that behave as one stream of 32.
static void pw_select_line(Edit_Overlay* ed, PasswordChk_Overlay* pc, s32 line) {
    // Switches the row and the record's buffer together; callers set the cursor themselves where
    // it has to move.
    pc->line = line;
    ed->text8 = pc->text[line];
}

static void mED_input_pw_chk_line(Edit_Overlay* ed, PasswordChk_Overlay* pc) {
    const s32 line = pc->line != 0 ? 1 : 0;
    // The last unit of the second row must be free, since inserting pushes everything behind the
    // cursor along by one and that unit would be lost.
    if (ed->code == mED_CODE_BREAK || pc->text[1][15] != mED_CODE_SPACE || ed->cursor >= 16) {
        sAdo_SysTrgStart(mSM_SE_REFUSE);
        return;
    }
    u8* text = pc->text[line];
    // The unit pushed out of the first row is saved before the shift and becomes the first unit of
    // the second row, whose own units move along first.
    const u8 out = text[15];
    for (s32 i = 15; i > ed->cursor; i--) text[i] = text[i - 1];
    text[ed->cursor] = static_cast<u8>(ed->code);
    if (line == 0) {
        for (s32 i = 15; i > 0; i--) pc->text[1][i] = pc->text[1][i - 1];
        pc->text[1][0] = out;
    }
    ed->cursor++;
    // Index 16 of the first row is the same place as index 0 of the second, and the second form is
    // used. The first row's cursor thus stays within 0 to 15, while the second row's may reach 16.
    if (line == 0 && ed->cursor >= 16) {
        pw_select_line(ed, pc, 1);
        ed->cursor = 0;
    }
    ed->changed = 1;
}

static void mED_backspace_func_pw_chk(Submenu* submenu, Menu_info* info, Edit_Overlay* ed, PasswordChk_Overlay* pc) {
    const s32 line = pc->line != 0 ? 1 : 0;
    if (ed->cursor > 0) {
        u8* text = pc->text[line];
        for (s32 i = ed->cursor - 1; i < 15; i++) text[i] = text[i + 1];
        if (line == 0) {
            // Deleting in the first row pulls the second row's first unit up into index 15, then
            // closes that row and ends it with a space.
            text[15] = pc->text[1][0];
            for (s32 i = 0; i < 15; i++) pc->text[1][i] = pc->text[1][i + 1];
            pc->text[1][15] = mED_CODE_SPACE;
        } else {
            text[15] = mED_CODE_SPACE;
        }
        ed->cursor--;
        ed->changed = 1;
    } else if (line == 1) {
        // At the start of the second row, the unit deleted is the first row's last. The second
        // row's first unit takes its place, and the cursor moves to index 15 of the first row,
        // directly before it.
        pc->text[0][15] = pc->text[1][0];
        for (s32 i = 0; i < 15; i++) pc->text[1][i] = pc->text[1][i + 1];
        pc->text[1][15] = mED_CODE_SPACE;
        pw_select_line(ed, pc, 0);
        ed->cursor = 15;
        ed->changed = 1;
    } else {
        // At the very start, backspace closes the entry, but only if all 32 units are spaces.
        bool empty = true;
        for (s32 l = 0; l < 2; l++) {
            for (s32 i = 0; i < 16; i++) empty = empty && pc->text[l][i] == mED_CODE_SPACE;
        }
        if (empty) mED_end_edit_func(submenu, info, ed);
    }
}

// The exchange of the password entry reaches back over the line boundary.
static s16 pw_chk_exchange_code(const Edit_Overlay* ed, const PasswordChk_Overlay* pc) {
    if (pc->line != 0 && ed->cursor == 0) {
        const u16 code = pc->text[0][15];
        const u16 to = mED_ornament(code);
        return to == code ? -1 : static_cast<s16>(to);
    }
    return mED_get_exchange_code(ed);
}

static void mED_edit_func_pw_chk(Submenu* submenu, Menu_info* info) {
    Edit_Overlay* ed = editor(submenu);
    PasswordChk_Overlay* pc = submenu->overlay->passwordChk_ovl;
    if (pc == nullptr) return;
    const s32 line = pc->line != 0 ? 1 : 0;
    switch (ed->command) {
        case mED_CMD_RIGHT:
            // From index 15 of the first row the next step is index 0 of the second; only the
            // second row has a stop at 16, behind its last unit.
            if (ed->cursor < (line == 0 ? 15 : 16)) {
                ed->cursor++;
                ed->changed = 1;
            } else if (line == 0) {
                pw_select_line(ed, pc, 1);
                ed->cursor = 0;
                ed->changed = 1;
            } else {
                sAdo_SysTrgStart(mSM_SE_REFUSE);
            }
            break;
        case mED_CMD_LEFT:
            if (ed->cursor > 0) {
                ed->cursor--;
                ed->changed = 1;
            } else if (line == 1) {
                pw_select_line(ed, pc, 0);
                ed->cursor = 15;
                ed->changed = 1;
            } else {
                sAdo_SysTrgStart(mSM_SE_REFUSE);
            }
            break;
        case mED_CMD_END:
            mED_end_edit_func(submenu, info, ed);
            sAdo_SysTrgStart(2);
            break;
        case mED_CMD_INPUT: mED_input_pw_chk_line(ed, pc); break;
        case mED_CMD_BACKSPACE: mED_backspace_func_pw_chk(submenu, info, ed, pc); break;
        case mED_CMD_EXCHANGE: {
            const s16 to = pw_chk_exchange_code(ed, pc);
            if (to == -1) break;
            // Writes to the same unit pw_chk_exchange_code looked at: at the start of the second
            // row, that is the last unit of the first.
            if (line == 1 && ed->cursor == 0) {
                pc->text[0][15] = static_cast<u8>(to);
            } else if (ed->cursor > 0) {
                pc->text[line][ed->cursor - 1] = static_cast<u8>(to);
            }
            ed->changed = 1;
            break;
        }
        default: break;
    }
    if (ed->changed) return;
    if (ed->command == mED_CMD_UP && line == 1) {
        // The first row has no stop at 16, so up from there goes to the start of the second row
        // instead. Any other index is kept when the row changes.
        if (ed->cursor == 16) {
            ed->cursor = 0;
        } else {
            pw_select_line(ed, pc, 0);
        }
        ed->changed = 1;
    } else if (ed->command == mED_CMD_DOWN && line == 0) {
        pw_select_line(ed, pc, 1);
        ed->changed = 1;
    }
}

static const mED_EDIT_FUNC mED_edit_func[mED_KIND_NUM] = {
    mED_edit_func_letter,      mED_edit_func_multi_line, mED_edit_func_multi_line,
    mED_edit_func_single_line, mED_edit_func_single_line, mED_edit_func_diary,
    mED_edit_func_pw_make,     mED_edit_func_pw_chk,     mED_edit_func_single_line,
};

// A kind outside the table gets the multi-line function, so the result is never null.
mED_EDIT_FUNC mED_edit_func_of(s32 kind) {
    return kind >= 0 && kind < mED_KIND_NUM ? mED_edit_func[kind] : mED_edit_func_multi_line;
}

void mED_recompute_exchange(Submenu* submenu, Edit_Overlay* ed, s32 kind) {
    // The password entry needs its own lookup, because the general one finds nothing at cursor 0,
    // even when the second row has a unit before it in the first.
    if (kind == mED_KIND_PW_CHK && submenu->overlay->passwordChk_ovl != nullptr) {
        ed->exchange_code = pw_chk_exchange_code(ed, submenu->overlay->passwordChk_ovl);
    } else {
        ed->exchange_code = mED_get_exchange_code(ed);
    }
}

// ---- set-up ----
void mED_init(Submenu* submenu, Menu_info* info) {
    Edit_Overlay* ed = editor(submenu);
    // A kind out of range is treated as the HBOARD kind, which keeps the table lookups below
    // within bounds.
    const s32 kind = info->param1 >= 0 && info->param1 < mED_KIND_NUM ? info->param1 : mED_KIND_HBOARD;
    ed->stick_area = ed->prev_stick_area = 8;
    ed->char_set = 0;
    ed->page_offset = 0;
    ed->consonant = -1;
    ed->command = 0;
    ed->code = 0;
    ed->lines = edit_line[kind];
    // These four kinds edit 16-bit units, the others bytes. The untyped param_data is cast
    // accordingly, so it must point to a buffer of the matching type.
    ed->wide = (kind == mED_KIND_LETTER || kind == mED_KIND_HBOARD || kind == mED_KIND_NOTICE ||
                kind == mED_KIND_DIARY)
                   ? 1
                   : 0;
    ed->text16 = ed->wide ? static_cast<u16*>(info->param_data) : nullptr;
    ed->text8 = ed->wide ? nullptr : static_cast<u8*>(info->param_data);
    ed->line_width = static_cast<s16>(info->param3);
    ed->columns = 0;
    ed->length = 0;
    // A positive param2 sets the columns. Without it the letter and password kinds use fixed
    // counts, and the others keep 0, which leaves them no room for input.
    if (info->param2 > 0) {
        ed->columns = static_cast<s16>(info->param2);
    } else if (kind == mED_KIND_LETTER) {
        ed->columns = 16;
    } else if (kind == mED_KIND_PW_MAKE) {
        ed->columns = 6;
    } else if (kind == mED_KIND_PW_CHK) {
        ed->columns = 16;
    }
    // The whole buffer must fit the insertion check's scratch copy; a larger
    // one is refused rather than laid out past it.
    if (ed->columns * ed->lines > mED_SCRATCH_UNITS) {
        pc_log("[PC] editor: %d x %d units do not fit the editor, nothing to edit\n", ed->columns, ed->lines);
        ed->columns = 0;
        ed->text8 = nullptr;
        ed->text16 = nullptr;
    }
    // Given columns mean that the text is already there, and its length is found by trimming
    // trailing spaces.
    if (info->param2 > 0 && ed->columns > 0) {
        ed->length = static_cast<s16>(mED_strlen(ed, ed->columns * ed->lines, mED_CODE_SPACE));
    } else if (kind == mED_KIND_LETTER) {
        const Board_Overlay* bd = submenu->overlay->board_ovl;
        // The board's stored length is preferred, as it can include trailing spaces that trimming
        // would drop. Otherwise the body is scanned over 96 units, 6 lines of 16.
        ed->length = bd != nullptr ? bd->body_len : static_cast<s16>(mED_strlen(ed, 96, mED_CODE_SPACE));
    } else if (kind == mED_KIND_PW_MAKE) {
        const PasswordMake_Overlay* pm = submenu->overlay->passwordMake_ovl;
        ed->length = pm != nullptr ? pm->length[0] : 0;
    } else if (kind == mED_KIND_PW_CHK) {
        // The password row always counts as full, since its unused places hold spaces and the
        // cursor may move across them.
        ed->length = 16;
    }
    ed->cursor = 0;
    const Diary_Overlay* di = submenu->overlay->diary_ovl;
    if (kind == mED_KIND_DIARY && di != nullptr && di->resume) {
        // Back to writing after "go on": at the start of the line the
        // cursor stood on when the editor ended (the text's last line at
        // most).
        s16 col, last_line, x;
        mED_get_col_line_width(ed, &col, &last_line, &x, ed->length);
        // Holds the saved line between 0 and the last line of the present text, so the lookup
        // below finds a stop on it.
        ed->cursor_line = di->saved_line < 0 ? 0 : di->saved_line > last_line ? last_line : di->saved_line;
        ed->cursor_x = 0;
        mED_set_idxcol_inLineWidth(ed);
    } else if (kind == mED_KIND_DIARY && info->param2 > 0) {
        // A diary that is not being resumed opens with the cursor behind its last character.
        ed->cursor = ed->length;
    }
    update_cursor_pos(ed);
    // No exchange is offered until mED_recompute_exchange has run for the current cursor.
    ed->exchange_code = -1;
}
