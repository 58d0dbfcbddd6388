// The player select scene.
#include "m_player_select.h"

#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "services/m_controller.h"
#include "frame/m_gfx_buf.h"
#include "m_select.h"
#include "frame/game_neighbours.h"
#include "pc_port_services.h"
#include "scene_neighbours.h"
#include "graphics/sys_matrix.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Lets the user pick one of five entries and prepares the game data for that choice.
// player_select_init gives each entry a text, a kind and, through the kind, a start function. Each
// frame player_select_main first moves the state and then draws it. Pressing A calls the start
// function of the entry under the cursor, which leaves its outcome in result; the next frame reads
// result and either goes on to the map select or returns to choosing. busy locks the cursor in
// between.
const u64 game_player_select_class_size = sizeof(Game_player_select);

// Texts in the game's character set.
static const u8 mitouroku_str[] = {0x20, 0x1F, 0x13, 0x02, 0xC0, 0x07};
static const u8 l_zaitaku_str[] = {0x3C, 0xEC, 0x01, 0x0F, 0x07, 0x10, 0xCA, 0x02, 0x3E};
static const u8 l_gaishutu_str[] = {0x3C, 0xE7, 0x01, 0x0B, 0xCA, 0x11, 0x10, 0xCA, 0x02, 0x3E};
static const u8 l_yosokara_str[] = {0x60, 0x0E, 0x05, 0x7B, 0x00, 0x0E, 0xF7, 0x15, 0x06, 0x0F};
static const u8 _debug_player_select[] = {0xE4, 0xBA, 0x90, 0xB4, 0x90, 0x20, 0x0D, 0xC3, 0x0F, 0x07};
// The byte at index 6 is a placeholder that the drawing code overwrites with the row's number.
static const u8 l_player_prefix[] = {0xED, 0xCA, 0x02, 0x15, 0xC3, 0x20, 0x20, 0x20};
static const s32 l_ps_select_color[3] = {200, 55, 55};
static const s32 l_ps_white_color[3] = {250, 220, 100};
#define PLAYER_SELECT_KO_TITLE_ID 50924

// Indexed by entry_kind, so the order here has to match the kind values that player_select_init
// assigns.
static const Player_select_proc l_init_proc[4] = {
    player_select_game_data_init,
    player_select_game_data_init_new_player,
    player_select_game_data_init_save,
    player_select_game_data_init_pak,
};

// Writes no terminator, and dst needs room for len + len2 bytes.
void str_add_word(u8* dst, const u8* src, const u8* src2, s32 len, s32 len2) {
    for (s32 i = 0; i < len; i++) *dst++ = src[i];
    for (s32 i = 0; i < len2; i++) *dst++ = src2[i];
}

// The text followed by spaces up to the entry's length.
static void set_padded(u8* dst, const u8* src, s32 len) {
    // Clears all 16 bytes first so that nothing of a longer earlier text remains; len must not
    // exceed PLAYER_SELECT_TEXT_LEN.
    std::memset(dst, 0x20, PLAYER_SELECT_TEXT_LEN);
    std::memcpy(dst, src, static_cast<size_t>(len));
}

void player_select_cleanup(Game*) {}

void player_select_init(Game* game) {
    Game_player_select* ps = reinterpret_cast<Game_player_select*>(game);
    game->exec = player_select_main;
    game->cleanup = player_select_cleanup;
    initView(&ps->view, game->graph);
    ps->view.flags = 8;
    new_Matrix(game);
    SetGameFrame(1);
    ps->cursor = 0;
    ps->result = 0;
    ps->busy = 0;
    // These defaults stay in force for the first four entries when there is no valid save: the
    // unregistered text and kind 0, the plain start.
    for (s32 i = 0; i < PLAYER_SELECT_ENTRIES; i++) {
        set_padded(ps->entry_text[i], mitouroku_str, sizeof(mitouroku_str));
        ps->entry_kind[i] = 0;
    }
    std::memset(ps->town_name, 0x20, sizeof(ps->town_name));
    ps->save_valid = 0;
    if (mFRm_CheckSaveData()) {
        for (s32 p = 0; p < PLAYER_NUM; p++) {
            const Private_info* priv = &Save_Get(private_info)[p];
            if (mPr_CheckPrivate(&priv->personal_id)) {
                u8 name[PLAYER_NAME_LEN];
                mPr_CopyPlayerName(name, priv->personal_id.player_name);
                set_padded(ps->entry_text[p], name, PLAYER_NAME_LEN);
                // The status text follows the name directly. The longer one has 10 bytes, so a
                // name may take at most 6 of the 16.
                if (priv->in_town) {
                    std::memcpy(ps->entry_text[p] + PLAYER_NAME_LEN, l_zaitaku_str, sizeof(l_zaitaku_str));
                    ps->entry_kind[p] = 2;
                } else {
                    std::memcpy(ps->entry_text[p] + PLAYER_NAME_LEN, l_gaishutu_str, sizeof(l_gaishutu_str));
                    ps->entry_kind[p] = 3;
                }
            } else {
                // An empty slot keeps the default text from above and changes only its kind, which
                // leads to the new-player start.
                ps->entry_kind[p] = 1;
            }
        }
        mLd_CopyLandName(ps->town_name, Save_Get(land_name));
        ps->save_valid = 1;
    }
    // The fifth entry uses the pak start whether or not a save exists, but the cursor can reach it
    // only when save_valid is set.
    set_padded(ps->entry_text[4], l_yosokara_str, sizeof(l_yosokara_str));
    ps->entry_kind[4] = 3;
    for (s32 i = 0; i < PLAYER_SELECT_ENTRIES; i++) {
        const u8 kind = ps->entry_kind[i];
        ps->entry_proc[i] = kind < 4 ? l_init_proc[kind] : player_select_game_data_init_err;
    }
    common_data.player_no = 0;
    common_data.start_kind = -1;
}

void player_select_game_data_init(Game_player_select* ps) {
    mFI_ClearFieldData();
    // On failure busy stays set, so the next A press retries.
    if (mSDI_StartInitBefore(&ps->game, ps->cursor, 0, 0)) ps->result = 1;
}

// A failure code other than 0 and 1 makes player_select_move_main clear busy on the next frame, so
// the cursor is free again.
void player_select_game_data_init_new_player(Game_player_select* ps) {
    ps->result = mSDI_StartInitBefore(&ps->game, ps->cursor, 1, 0) ? 1 : 4;
}

void player_select_game_data_init_save(Game_player_select* ps) {
    ps->result = mSDI_StartInitBefore(&ps->game, ps->cursor, 2, 0) ? 1 : 4;
}

void player_select_game_data_init_pak(Game_player_select* ps) {
    ps->result = mSDI_StartInitBefore(&ps->game, ps->cursor, 3, 0) ? 1 : 6;
}

// Leaves result at 0, so the scene simply stays in choosing.
void player_select_game_data_init_err(Game_player_select* ps) { ps->busy = 0; }

static void player_select_next_mode(Game_player_select* ps) {
    const s32 count = ps->save_valid ? 5 : 4;
    ps->cursor = (ps->cursor + 1) % count;
}

static void player_select_back_mode(Game_player_select* ps) {
    const s32 count = ps->save_valid ? 5 : 4;
    // Adding count - 1 steps back without a negative remainder: from 0 with four entries, (0 + 4 -
    // 1) % 4 = 3, while -1 % 4 would give -1.
    ps->cursor = (ps->cursor + count - 1) % count;
}

static void player_select_move_main(Game_player_select* ps) {
    // The outcome comes from a start function run on an earlier frame. It is handled before any
    // input, so a finished start cannot be triggered a second time.
    if (ps->result == 1) {
        mSDI_StartInitAfter(&ps->game, 0, 2, 0);
        ps->game.doing = 0;
        ps->game.next_game_init = select_init;
        ps->game.next_game_class_size = game_select_class_size;
        return;
    }
    if (ps->result != 0) {
        common_data.start_kind = -1;
        ps->result = 0;
        ps->busy = 0;
        return;
    }
    if (chkTrigger(BUTTON_A)) {
        if (ps->busy == 0) ps->busy = 1;
        // Runs in the same frame that sets busy, and again on a later A press if the start left
        // busy at 1 and result at 0.
        if (ps->busy == 1) ps->entry_proc[ps->cursor](ps);
    } else if (ps->busy == 0) {
        if (chkTrigger(BUTTON_DDOWN)) player_select_next_mode(ps);
        else if (chkTrigger(BUTTON_DUP)) player_select_back_mode(ps);
    }
}

static void line(Game_player_select* ps, const u8* text, s32 count, const s32* colour, f32 x, f32 y, f32 scale) {
    mFont_SetLineStrings_AndSpace(&ps->game, text, count, colour[0], colour[1], colour[2], x, y, scale, scale, 255);
}

static void player_select_draw_title(Game_player_select* ps) {
    static const s32 grey[3] = {200, 200, 200};
    const u8* title = _debug_player_select;
    s32 count = sizeof(_debug_player_select);
    if (g_pc_ko_mode == 1) {
        // Only a patched title has 13 characters; without one the default's
        // 10 are drawn, never read past.
        const char* patched =
            pc_ko_patched_str(PLAYER_SELECT_KO_TITLE_ID, reinterpret_cast<const char*>(_debug_player_select));
        // Getting the default pointer back counts as having no replacement, so the longer length
        // is used only with other text.
        if (patched != nullptr && patched != reinterpret_cast<const char*>(_debug_player_select)) {
            title = reinterpret_cast<const u8*>(patched);
            count = 13;
        }
    }
    line(ps, title, count, grey, 85.0f, 15.0f, 1.2f);
}

static void player_select_draw_player_no(Game_player_select* ps) {
    for (s32 p = 0; p < PLAYER_NUM; p++) {
        u8 text[sizeof(l_player_prefix) + PLAYER_SELECT_TEXT_LEN];
        u8 prefix[sizeof(l_player_prefix)];
        std::memcpy(prefix, l_player_prefix, sizeof(prefix));
        // Gives the codes 0x30 to 0x33, so the rows are numbered from 0.
        prefix[6] = static_cast<u8>(0x30 + p);
        str_add_word(text, prefix, ps->entry_text[p], sizeof(prefix), PLAYER_SELECT_TEXT_LEN);
        // Rows are 15 apart: p = 3 lands at 65 + 45 = 110, and the fifth entry's fixed 125
        // continues the same spacing.
        line(ps, text, sizeof(text), p == ps->cursor ? l_ps_select_color : l_ps_white_color, 70.0f,
             65.0f + 15.0f * p, 0.8f);
    }
}

static void player_select_draw_yosokara(Game_player_select* ps) {
    line(ps, ps->entry_text[4], PLAYER_SELECT_TEXT_LEN, ps->cursor == 4 ? l_ps_select_color : l_ps_white_color,
         70.0f, 125.0f, 0.8f);
}

static void player_select_draw_main(Game_player_select* ps) {
    Graph* graph = ps->game.graph;
    // Sets segment 0 to address 0 in the font list before the text commands that follow.
    gfx_buf_append(gfx_buf_font(graph), 0xDB060000u, 0);
    DisplayList_initialize(graph, 0, 0, 0, &ps->game);
    showView(&ps->view, 15);
    player_select_draw_title(ps);
    player_select_draw_player_no(ps);
    player_select_draw_yosokara(ps);
}

void player_select_main(Game* game) {
    Game_player_select* ps = reinterpret_cast<Game_player_select*>(game);
    player_select_move_main(ps);
    player_select_draw_main(ps);
    game_debug_draw_last(game, game->graph);
    game_draw_last(game->graph);
}
