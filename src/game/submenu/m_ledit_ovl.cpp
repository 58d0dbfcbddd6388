// The line editor: its eight naming windows, the text editor it opens and
// what each mode does with the text when the editor closes.
#include "m_ledit_ovl.h"
#include "m_editor_ovl.h"
#include "m_submenu_programs.h"

#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "m_menu_pen.h"
#include "message/m_font.h"
#include "message/m_txt.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "pc_port_services.h"
#include "player_records/m_private.h"
#include "frame/data_objects.h"

#include <cstdio>
#include <cstring>
#include "player_records/m_private_types.h"
#include "pc_ko_charset.h"

// Runs a text window whose mode comes from param1 and whose target, in some modes, comes from
// param_data. Construction blanks the mode's buffer and opens the text editor on that same memory;
// the Wait state then watches the editor's menu entry and, once it is ending, turns the buffer
// into the mode's result. Opening, drawing and finishing all ask mLE_buffer_of and mLE_max_chars
// for the text and its limit, so a change to either function reaches all three. Drawing also reads
// the editor's length and cursor.
extern u8 itemName_minidisk[140][10];

// Game texts of the windows, read from the disc.
static u8 mLE_player_title[8];
PC_DATA_OBJECT(mLE_player_title);
static u8 mLE_country_title[9];
PC_DATA_OBJECT(mLE_country_title);
static u8 mLE_ephrase_title[9];
PC_DATA_OBJECT(mLE_ephrase_title);
static u8 mLE_reset_title[9];
PC_DATA_OBJECT(mLE_reset_title);
static u8 mLE_request_title[9];
PC_DATA_OBJECT(mLE_request_title);
static u8 mLE_myoriginal_title[8];
PC_DATA_OBJECT(mLE_myoriginal_title);
static u8 mLE_island_title[11];
PC_DATA_OBJECT(mLE_island_title);
static u8 mLE_sd_country_title[8];
PC_DATA_OBJECT(mLE_sd_country_title);
static u8 country_str[3];
PC_DATA_OBJECT(country_str);
static u8 island_str[2];
PC_DATA_OBJECT(island_str);

// Outside Korean mode a word ending is typed here and copied to the opener's memory when the
// editor ends, so the villager's own ending stays intact during typing.
u8 mLE_npc_end_word_edit[4];
u8 mLE_md_name[mLE_SONG_NUM][mLE_SONG_NAME_LEN];

// Each mode's window over the drifting background and its frame, the
// background's palette and tile, and the naming windows' draw mode, from
// the disc.
mSM_MODEL_OBJECT(nam_win_player1T_model);
mSM_MODEL_OBJECT(nam_win_player2_model);
mSM_MODEL_OBJECT(nam_win_country1T_model);
mSM_MODEL_OBJECT(nam_win_country2_model);
mSM_MODEL_OBJECT(nam_win_ephrase1T_model);
mSM_MODEL_OBJECT(nam_win_ephrase2_model);
mSM_MODEL_OBJECT(nam_win_reset1T_model);
mSM_MODEL_OBJECT(nam_win_reset2_model);
mSM_MODEL_OBJECT(nam_win_request1T_model);
mSM_MODEL_OBJECT(nam_win_request2_model);
mSM_MODEL_OBJECT(nam_win_original1T_model);
mSM_MODEL_OBJECT(nam_win_original2_model);
mSM_MODEL_OBJECT(nam_win_island1T_model);
mSM_MODEL_OBJECT(nam_win_island2_model);
mSM_MODEL_OBJECT(nam_win_sdcountry1T_model);
mSM_MODEL_OBJECT(nam_win_sdcountry2_model);
alignas(32) u16 nam_win_pal[16];
PC_DATA_OBJECT(nam_win_pal);
alignas(32) u8 nam_win_tex[512];
PC_DATA_OBJECT(nam_win_tex);
alignas(16) u8 nam_win_modeT[24];
PC_DATA_OBJECT(nam_win_modeT);
extern Gfx lat_sousa_spT_model[];

// Indexed by mode, so the rows must keep the order of the mLE_MODE values. The title lengths equal
// the sizes of the title arrays, which are drawn by count. In each row the editor's width is 12
// times the text limit, such as 6 and 72 or 10 and 120.
const mLE_win_data_c mLE_win_data[mLE_MODE_NUM] = {
    {122, 76, 1, 136, 44, 0.875f, mLE_player_title, 8, 6, 72, 0, 0, 255, {nam_win_player1T_model, nam_win_player2_model}},
    {103, 77, 1, 135, 42, 0.875f, mLE_country_title, 9, 6, 72, 215, 15, 0,
     {nam_win_country1T_model, nam_win_country2_model}},
    {140, 78, 1, 126, 45, 0.875f, mLE_ephrase_title, 9, 4, 48, 235, 75, 0,
     {nam_win_ephrase1T_model, nam_win_ephrase2_model}},
    {102, 76, 1, 132, 44, 0.875f, mLE_reset_title, 9, 10, 120, 85, 30, 235, {nam_win_reset1T_model, nam_win_reset2_model}},
    {102, 76, 1, 131, 44, 0.875f, mLE_request_title, 9, 10, 120, 50, 50, 235,
     {nam_win_request1T_model, nam_win_request2_model}},
    {102, 69, 1, 137, 37, 0.875f, mLE_myoriginal_title, 8, 10, 120, 50, 40, 50,
     {nam_win_original1T_model, nam_win_original2_model}},
    {107, 74, 1, 115, 41, 0.875f, mLE_island_title, 11, 6, 72, 175, 70, 40,
     {nam_win_island1T_model, nam_win_island2_model}},
    {103, 77, 1, 136, 43, 0.875f, mLE_sd_country_title, 8, 8, 96, 215, 15, 0,
     {nam_win_sdcountry1T_model, nam_win_sdcountry2_model}},
};

namespace {
Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_LEDIT]; }

bool mode_known(s32 mode) { return mode >= 0 && mode < mLE_MODE_NUM; }

// The Korean patch's data section holds its own copy of the window table,
// 64 bytes a mode with the length word at 32: this program's numbering of
// its place, as the game's module keeps it elsewhere. The Korean buffers
// hold 18 bytes.
constexpr u32 kKoWinData = 394496;
constexpr u32 kKoWinEntry = 64;
constexpr u32 kKoMaxChars = 32;
constexpr s32 kKoBuffer = 18;
constexpr s32 kKoEndingText = 8;  // what a packed ending is made from

// The Korean buffer of a mode that has one, in Korean mode; else null.
u8* korean_buffer(s32 mode) { return mode_known(mode) ? pc_ko_ledit_buf(mode) : nullptr; }

void log_result(s32 mode, const u8* text, s32 length, u16 song) {
    if (mode == mLE_MODE_REQUEST) {
        pc_log("[PC] submenu: line edit mode 4: result %04X\n", song);
        return;
    }
    char line[64];
    s32 at = 0;
    // Each byte adds three characters, and the bound leaves room for the terminator: the last pass
    // starts at 57 and ends at 60, so at most 20 bytes are logged.
    for (s32 i = 0; i < length && at + 4 < static_cast<s32>(sizeof line); i++) {
        at += std::snprintf(line + at, sizeof line - at, " %02X", text != nullptr ? text[i] : 0x20);
    }
    line[at] = 0;
    pc_log("[PC] submenu: line edit mode %d:%s\n", mode, line);
}
}  // namespace

bool mLE_request_valid(s32 mode, const void* data) {
    if (!mode_known(mode)) return false;
    // Relies on modes 2 to 6 staying next to each other in the enum. Modes 1 and 7 edit fields of
    // the save, so they need no pointer.
    if (mode >= mLE_MODE_END_WORD && mode <= mLE_MODE_ISLAND) return data != nullptr;
    if (mode == mLE_MODE_PLAYER) return common_data.now_private != nullptr;
    return true;
}

u8* mLE_buffer_of(s32 mode, void* data) {
    // Asked first, so a mode with a Korean buffer is typed there and not straight into the targets
    // below.
    if (u8* ko = korean_buffer(mode); ko != nullptr) return ko;
    switch (mode) {
        case mLE_MODE_PLAYER:
            return common_data.now_private != nullptr ? common_data.now_private->personal_id.player_name : nullptr;
        case mLE_MODE_COUNTRY: return Save_Get(land_name);
        case mLE_MODE_END_WORD: return mLE_npc_end_word_edit;
        case mLE_MODE_SD_COUNTRY: return Save_Get(sd_land_name);
        default: return mode_known(mode) ? static_cast<u8*>(data) : nullptr;
    }
}

s32 mLE_max_chars(s32 mode) {
    if (!mode_known(mode)) return 0;
    const s32 own = mLE_win_data[mode].max_chars;
    if (korean_buffer(mode) == nullptr) return own;
    // The word for mode 2 lies at 394496 + 64 * 2 + 32 = 394656; the table's own limit is passed
    // along as the second argument.
    const u32 n = pc_ko_data_u32(kKoWinData + kKoWinEntry * static_cast<u32>(mode) + kKoMaxChars,
                                 static_cast<u32>(own));
    // The patch's length is data: no more than the buffer holds, and a
    // window of nothing keeps the game's own.
    if (n == 0) return own;
    // The comparison is unsigned, so a word such as 0xFFFFFFFF becomes 18 and not a negative
    // length.
    return n < static_cast<u32>(kKoBuffer) ? static_cast<s32>(n) : kKoBuffer;
}

u16 mLE_request_song(const u8* title, s32 typed) {
    if (title == nullptr) return mLE_NO_SONG;
    // The buffer is recognised by its address. The null test above has to come first: with no
    // Korean buffer, a null title would compare equal to it.
    const bool korean = title == korean_buffer(mLE_MODE_REQUEST);
    for (s32 i = 0; i < mLE_SONG_NUM; i++) {
        // The plain comparison covers all 10 bytes, padding included, and ignores the typed count.
        const bool same = korean ? pc_ko_ledit_match(title, typed, mLE_md_name[i], mLE_SONG_NAME_LEN)
                                 : std::memcmp(title, mLE_md_name[i], mLE_SONG_NAME_LEN) == 0;
        // The first match wins: index 5 gives 0x2A05. The highest possible result is 0x2A45, so
        // mLE_NO_SONG (0x2A8C) cannot be mistaken for a match.
        if (same) return static_cast<u16>(0x2A00 + i);
    }
    return mLE_NO_SONG;
}

// ---- state procs ----
namespace {
void mLE_move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }

void mLE_move_Wait(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    // Until the editor is on its way out the text may still change, so no result is taken from it.
    if (ovl->menu_info[mSM_OVL_EDITOR].next_proc_status != mSM_OVL_PROC_END) return;
    ovl->chg_base_proc(info, 4);
    const s32 mode = info->param1;
    u8* buffer = mLE_buffer_of(mode, info->param_data);
    u16 song = 0;
    if (mode == mLE_MODE_REQUEST) {
        // The typed length is read from the editor's work; without that work the request counts as
        // unmatched.
        song = ovl->editor_ovl != nullptr ? mLE_request_song(buffer, ovl->editor_ovl->length)
                                          : static_cast<u16>(mLE_NO_SONG);
        submenu->result_item = song;
    } else if (mode == mLE_MODE_END_WORD && info->param_data != nullptr) {
        // Tells the two ending forms apart by address: outside Korean mode the buffer is
        // mLE_npc_end_word_edit, and its 4 bytes are copied as they are.
        if (buffer == korean_buffer(mode)) {
            // The villager record's ending and the 3 bytes after it take the
            // packed form of a Korean ending of more than 4 bytes; past the
            // mode's length nothing was typed.
            u8 typed[kKoEndingText];
            const s32 n = mLE_max_chars(mode) < kKoEndingText ? mLE_max_chars(mode) : kKoEndingText;
            // Spaces go in first so that a short limit leaves no undefined bytes: with a limit of
            // 6, the last 2 of the 8 stay blank.
            std::memset(typed, ' ', sizeof typed);
            std::memcpy(typed, buffer, static_cast<size_t>(n));
            u8 packed[mLE_KO_ENDING_FIELD];
            ko_charset_pack_ending(typed, packed);
            // Writes 7 bytes, so the opener's pointer must have 3 writable bytes beyond the plain
            // 4-byte ending.
            std::memcpy(info->param_data, packed, sizeof packed);
        } else {
            std::memcpy(info->param_data, mLE_npc_end_word_edit, sizeof mLE_npc_end_word_edit);
        }
    }
    log_result(mode, buffer, mLE_max_chars(mode), song);
}

void mLE_move_End(Submenu* submenu, Menu_info* info) { submenu->overlay->move_End_proc(submenu, info); }

void mLE_move_none(Submenu*, Menu_info*) {}

typedef void (*mLE_STATE_PROC)(Submenu*, Menu_info*);
// Indexed by proc_status. States 1 and 3 need a real function that does nothing, because the
// caller tests the range but not for a null entry.
const mLE_STATE_PROC state_procs[5] = {mLE_move_Move, mLE_move_none, mLE_move_Wait, mLE_move_none, mLE_move_End};
}  // namespace

void mLE_ledit_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    // Read after return_move_proc, so a state changed by that call is acted on in the same frame.
    const s32 state = info->proc_status;
    if (state >= 0 && state < 5) state_procs[state](submenu, info);
}

void mLE_set_dl(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    const s32 mode = info->param1;
    if (play == nullptr || !mode_known(mode)) return;
    const mLE_win_data_c& w = mLE_win_data[mode];
    Game* game = &play->game;
    Graph* graph = game->graph;
    const f32 x = info->position[0], y = info->position[1];
    mSM_Pen p(graph);
    p.at(x, y);
    // The naming windows' draw mode is set here, ahead of the background, because the drifting
    // window below is given none of its own.
    p.raw(nam_win_modeT, sizeof nam_win_modeT);
    mSM_draw_drifting_window(graph, submenu->overlay->bg_scroll, nullptr, nam_win_pal, nam_win_tex,
                             disc_list_fits(w.window[0]) ? w.window[0] : nullptr);
    p.model(w.window[1]);
    const Edit_Overlay* ed = submenu->overlay->editor_ovl;
    if (ed == nullptr) return;
    const u8* buffer = mLE_buffer_of(mode, info->param_data);
    const s32 max_chars = mLE_max_chars(mode);
    // Held to the mode's limit so that neither the space marks nor the text read past the part of
    // the buffer that belongs to it.
    const s32 length = ed->length < max_chars ? ed->length : max_chars;
    const f32 tx = w.text_x + x, ty = w.text_y - y;
    // A mark under each space of the text, in the cell it takes.
    if (buffer != nullptr) {
        const f32 offset = g_pc_ko_mode ? 3.0f : 6.0f, squeeze = g_pc_ko_mode ? 0.3125f : 0.625f;
        for (s32 i = 0; i < length; i++) {
            if (buffer[i] != ' ') continue;
            const f32 before = static_cast<f32>(mFont_GetStringWidth(buffer, i, 1)) * w.text_scale;
            // Text positions count from the top left with y downwards, models from the centre with
            // y upwards, hence the 160, the 120 and the sign. In mode 0 with the window at (0, 0),
            // a leading space outside Korean mode gets its mark at 122 - 160 + 6 = -32 and -(76 -
            // 120 + 8) = 36.
            p.at(tx - 160.0f + before + offset, -(ty - 120.0f + 8.0f), squeeze, 1.0f);
            p.model(lat_sousa_spT_model);
        }
    }
    submenu->overlay->set_char_matrix_proc(graph);
    mFont_SetLineStrings(game, w.title, w.title_length, 255, 255, 255, w.title_x + x, w.title_y - y, w.title_scale,
                         w.title_scale, 255, 0, 0, 0);
    if (buffer != nullptr && length > 0) {
        mFont_SetLineStrings(game, buffer, length, w.r, w.g, w.b, tx, ty, w.text_scale, w.text_scale, 255, 0, 0, 0);
    }
    if (mode == mLE_MODE_COUNTRY) {
        // The suffix has a fixed place and does not follow the typed length; only the window's
        // position moves it.
        mFont_SetLineStrings(game, country_str, 3, 145, 55, 0, tx + 75.0f, ty + 1.0f, 0.875f, 0.875f, 255, 0, 0, 0);
    } else if (mode == mLE_MODE_ISLAND) {
        mFont_SetLineStrings(game, island_str, 2, 60, 120, 60, x + 184.0f, 76.0f - y, 0.875f, 0.875f, 255, 0, 0, 0);
    }
    // The cursor's offset is scaled like the text so that both stay aligned, and it is drawn last,
    // over the window and the strings.
    if (ed->cursor_draw != nullptr) ed->cursor_draw(submenu, play, tx + ed->cursor_x * w.text_scale - 7.0f, ty);
}

void mLE_ledit_ovl_draw(Submenu* submenu, Game_play* play) {
    info_of(submenu)->return_draw_proc(submenu, play);
    mLE_set_dl(submenu, play);
}

void mLE_ledit_ovl_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = info_of(submenu);
    ovl->shared_flag = 0;
    const s32 mode = info->param1;
    ovl->chg_base_proc(info, 5);
    // Wait and not Play follows the opening, since the input belongs to the editor.
    info->next_proc_status = mSM_OVL_PROC_WAIT;
    u8* buffer = mLE_buffer_of(mode, info->param_data);
    if (buffer == nullptr) {
        // Refused when asked for; a request that got here anyway closes.
        pc_log("[PC] submenu: line edit mode %d has nothing to edit\n", mode);
        // Replaces the Wait set above, and the return keeps the blanking and the editor from
        // running on a null buffer. An unknown mode also ends here, before it could index
        // mLE_win_data.
        info->next_proc_status = mSM_OVL_PROC_END;
        return;
    }
    // Copies 70 * 10 = 700 bytes, the first half of the 140 names.
    if (mode == mLE_MODE_REQUEST) std::memcpy(mLE_md_name, itemName_minidisk, sizeof mLE_md_name);
    const mLE_win_data_c& w = mLE_win_data[mode];
    const s32 max_chars = mLE_max_chars(mode);
    // In modes 0, 1 and 7 the buffer is the stored name itself, so the old name is gone from this
    // point on, before anything is typed.
    std::memset(buffer, ' ', static_cast<size_t>(max_chars));
    // The editor gets the address and not a copy, so the buffer has to stay in place until the
    // editor has closed.
    mSM_open_submenu_new2(submenu, mSM_OVL_EDITOR, mode == mLE_MODE_SD_COUNTRY ? mED_KIND_LEDIT_ALPHA : mED_KIND_LEDIT,
                          max_chars, buffer, static_cast<u64>(w.editor_width));
}

void mLE_ledit_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mLE_ledit_ovl_move;
    submenu->overlay->draw_proc = mLE_ledit_ovl_draw;
}

void mLE_ledit_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->ledit_built == 0) ovl->ledit_built = 1;
    mLE_ledit_ovl_init(submenu);
    mLE_ledit_ovl_set_proc(submenu);
}

// Clears just the built mark; the buffers are static and keep their contents until the next
// opening.
void mLE_ledit_ovl_destruct(Submenu* submenu) { submenu->overlay->ledit_built = 0; }

