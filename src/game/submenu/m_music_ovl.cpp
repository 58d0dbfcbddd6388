// The music player's song list and the record rack of the room it stands in.
#include "m_music_ovl.h"
#include "m_hand_ovl.h"
#include "m_submenu_programs.h"
#include "m_tag_ovl.h"

#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "m_menu_pen.h"
#include "message/m_font.h"
#include "pc_data_objects.h"

#include <cstring>
#include "player_records/m_home_info_types.h"

Music_Overlay music_ovl_data;
// Stands in where the room has no rack of its own, so the bit functions need no null test. Its
// five words hold bits 0 to 159.
u32 dummy_md_rack[5];

// The window over its drifting background (draw mode, palette, tile), the
// scroll mark, the two columns' frames, the record and live icons and the
// mark of a marked entry, from the disc.
mSM_MODEL_OBJECT(mus_win_mode);
mSM_MODEL_OBJECT(mus_win_model);
mSM_MODEL_OBJECT(mus_win_yajiT_model);
mSM_MODEL_OBJECT(mus_win_waku1T_model);
mSM_MODEL_OBJECT(mus_win_waku2T_model);
mSM_MODEL_OBJECT(mus_win_recordT_model);
mSM_MODEL_OBJECT(mus_win_liveT_model);
mSM_MODEL_OBJECT(mus_win_markT_model);
alignas(32) u16 mus_win_pal[16];
PC_DATA_OBJECT(mus_win_pal);
alignas(32) u8 mus_win_tex[512];
PC_DATA_OBJECT(mus_win_tex);

namespace {
// Item number of song 0; song 3 is 0x2A03.
constexpr u16 SONG_ITEM = 0x2A00;
constexpr s32 SCENE_COTTAGE = 47;

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_MUSIC]; }

bool in_rack_range(s32 n) { return n >= 0 && n < mMU_RACK_BITS; }
}  // namespace

// ---- the rack ----
u32* mMU_GetNowSceneMusicRackP(void) {
    // The cottage is told by its scene number and tested first; the town houses are told by their
    // field id.
    if (Save_Get(scene_no) == SCENE_COTTAGE) {
        return common_data.island_home != nullptr ? common_data.island_home->music_box : dummy_md_rack;
    }
    const u16 id = static_cast<u16>(mFI_GetFieldId());
    // The low two bits of the id pick the home: 0x6002 is home 2.
    if (id >= 0x6000 && id <= 0x6003) return Save_Get(homes)[id & 3].music_box;
    return dummy_md_rack;
}

s32 mMU_md_rack_get(s32 n) {
    if (!in_rack_range(n)) return 0;
    // Bit 40 is bit 8 of word 1. The records come first and the live versions mMU_SONG_NUM bits
    // later; a number outside the rack reads as not kept.
    return (mMU_GetNowSceneMusicRackP()[n / 32] >> (n % 32)) & 1;
}

void mMU_md_rack_set_on(s32 n) {
    // Out-of-range numbers are ignored, so that a -1 from mMU_csr_idx_2_md_idx cannot write
    // outside the rack.
    if (!in_rack_range(n)) return;
    mMU_GetNowSceneMusicRackP()[n / 32] |= 1u << (n % 32);
}

void mMU_md_rack_set_off(s32 n) {
    if (!in_rack_range(n)) return;
    mMU_GetNowSceneMusicRackP()[n / 32] &= ~(1u << (n % 32));
}

// ---- the list ----
s32 mMU_csr_idx_2_md_idx(const Music_Overlay* work, s32 cursor) {
    if (work == nullptr || cursor < 0) return -1;
    // The cursor counts cells in view, two per row: with top 3, cursor 5 is list row 2 + 3 = 5,
    // live column.
    const s32 row = cursor / 2 + work->top;
    if (row < 0 || row >= mMU_SONG_NUM) return -1;
    const s16 song = work->rows_md[row][cursor & 1];
    if (song < 0) return -1;
    // Gives the number in the rack's own numbering, where live versions follow the records, so it
    // can go straight to the rack and mark functions.
    return (cursor & 1) ? song + mMU_SONG_NUM : song;
}

s32 mMU_mark_chk(const Music_Overlay* work, s32 n) {
    if (work == nullptr || !in_rack_range(n)) return 0;
    return (work->mark_bits[n / 32] >> (n % 32)) & 1;
}

// Packs the kept songs into rows without gaps, in song order. Both cells of a row hold the same
// song number, or -1 for a version not kept; the column alone tells record from live.
void mMU_move_disp_idx_set(Music_Overlay* work) {
    s32 rows = 0;
    for (s32 song = 0; song < mMU_SONG_NUM; song++) {
        const bool record = mMU_md_rack_get(song) != 0;
        const bool live = mMU_md_rack_get(song + mMU_SONG_NUM) != 0;
        if (!record && !live) continue;
        work->rows_md[rows][0] = record ? static_cast<s16>(song) : -1;
        work->rows_md[rows][1] = live ? static_cast<s16>(song) : -1;
        rows++;
    }
    work->rows = static_cast<s16>(rows);
    // The unused rows are emptied as well, so nothing from a longer list before a rebuild can be
    // picked.
    for (s32 r = rows; r < mMU_SONG_NUM; r++) work->rows_md[r][0] = work->rows_md[r][1] = -1;
}

void mMU_item_name_set(Music_Overlay* work) {
    for (s32 i = 0; i < mMU_ROWS_SHOWN; i++) {
        // Blanked first, so a line past the end of the list does not keep its former name.
        std::memset(work->names[i], ' ', mMU_NAME_LEN);
        const s32 row = work->top + i;
        if (row >= work->rows) continue;
        // A song kept only live is named by its record's item all the same.
        const s16 song = work->rows_md[row][0] >= 0 ? work->rows_md[row][0] : work->rows_md[row][1];
        if (song >= 0) mIN_copy_name_str(work->names[i], static_cast<Item_no>(SONG_ITEM + song));
    }
}

// Rises from 0 to 238 over counts 0 to 14, is 255 at 15 and falls to 17 at 29. The count must stay
// within 0 to 29, or the result no longer fits the byte.
u8 mMU_blink_alpha(s32 c) { return static_cast<u8>(c <= 14 ? 255 * c / 15 : 255 * (30 - c) / 15); }

// ---- the window ----
void mMU_music_ovl_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = info_of(submenu);
    Music_Overlay* mu = ovl->music_ovl;
    // The list has to be built first, because the search below looks through its rows.
    mMU_move_disp_idx_set(mu);
    mu->top = 0;
    mu->cursor = 0;
    // The request may name a rack bit to start on; outside the rack, or for a song not kept, the
    // list opens at its first cell.
    const s32 bit = info->param1;
    if (in_rack_range(bit)) {
        const s32 song = bit % mMU_SONG_NUM;
        const bool live = bit >= mMU_SONG_NUM;
        // The place of the song among the kept ones, if it is kept at all.
        s32 i = -1;
        for (s32 r = 0; r < mu->rows; r++) {
            // A row matches if either version of the song is kept; the column is then taken from
            // the requested bit alone.
            if (mu->rows_md[r][0] == song || mu->rows_md[r][1] == song) {
                i = r;
                break;
            }
        }
        if (i >= 0) {
            const s32 rows = mu->rows;
            s32 top;
            // Near the start the list stays at the top, near the end it shows the last rows, and
            // otherwise the song gets three rows above it. With 10 rows, song row 5 gives top 2.
            if (rows <= 6 || i <= 2) {
                top = 0;
            } else if (i > rows - 4) {
                top = rows - mMU_ROWS_SHOWN;
            } else {
                top = i - 3;
            }
            mu->top = static_cast<s16>(top);
            // Row in view times two plus the column: row 5 with top 2, live, is cursor 7.
            mu->cursor = static_cast<s16>((i - top) * 2 + (live ? 1 : 0));
        }
    }
    ovl->chg_base_proc(info, 3);
}

namespace {
void mMU_move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }

void mMU_move_Play(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    Music_Overlay* mu = ovl->music_ovl;
    Tag_Overlay* tag = ovl->tag_ovl;
    // Runs once, on the first frame of play: the tag takes over the start cursor and the hand is
    // placed. The offsets are added to the hand's position, so they belong after hand_on_proc.
    if (info->play_started == 0) {
        info->play_started = 1;
        if (tag != nullptr) tag->chg_tag_proc(submenu, mTG_TABLE_MUSIC_MAIN, 0, mu->cursor, 0.0f, 0.0f);
        if (ovl->hand_ovl != nullptr) {
            ovl->hand_ovl->hand_on_proc(submenu);
            ovl->hand_ovl->pos[0] += 4.0f;
            ovl->hand_ovl->pos[1] += 5.0f;
        }
    }
    ovl->tag_move_proc(submenu);
    // The tag's move may have ended the submenu; the local pointers must not be used after that.
    if (submenu->overlay == nullptr) return;
    // From here on the tag holds the selection, and the list's cursor is just a copy of it taken
    // each frame.
    if (tag != nullptr && tag->sel_tag >= 0) mu->cursor = static_cast<s16>(mTG_get_table_idx(&tag->tags[0]));
    // A one-time request to read the rack again. It comes after the tag's move, so a request made
    // there is met in the same frame.
    if (mu->rebuild) {
        mMU_move_disp_idx_set(mu);
        mu->rebuild = 0;
    }
}

void mMU_move_Wait(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    const s32 child = info->next_kind;
    // Checked before next_kind is used as an index into menu_info.
    if (child <= mSM_OVL_NONE || child >= mSM_OVL_NUM) return;
    const Menu_info* c = &ovl->menu_info[child];
    // Goes on as soon as the child menu starts moving out. The tag's item window is set up again
    // first; play_started stays set, so the first-frame set-up is not repeated.
    if (c->proc_status != mSM_OVL_PROC_MOVE || c->next_proc_status != mSM_OVL_PROC_END) return;
    if (ovl->tag_ovl != nullptr) ovl->tag_ovl->init_item_win_proc(submenu);
    info->proc_status = mSM_OVL_PROC_PLAY;
}

void mMU_move_End(Submenu* submenu, Menu_info* info) { submenu->overlay->move_End_proc(submenu, info); }

typedef void (*mMU_STATE_PROC)(Submenu*, Menu_info*);
// Indexed by proc_status. The fourth state has no step in this menu, which is why the caller tests
// for null.
const mMU_STATE_PROC state_procs[5] = {mMU_move_Move, mMU_move_Play, mMU_move_Wait, nullptr, mMU_move_End};
}  // namespace

void mMU_music_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    const s32 state = info->proc_status;
    if (state >= 0 && state < 5 && state_procs[state] != nullptr) state_procs[state](submenu, info);
    // Fetched again, since the state's step may have closed the submenu or taken this overlay
    // away.
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl == nullptr || ovl->music_ovl == nullptr) return;
    // Set from the state after the step, so it drops to 0 in the very frame that play is left.
    ovl->shared_flag = info->proc_status == mSM_OVL_PROC_PLAY ? 1 : 0;
    Music_Overlay* mu = ovl->music_ovl;
    // The wrap at 30 keeps the count in the range mMU_blink_alpha needs.
    mu->blink = static_cast<u8>((mu->blink + 1) % 30);
    mu->blink_alpha = mMU_blink_alpha(mu->blink);
}

// ---- drawing ----
namespace {
// The marked entries' colours follow a 20-frame phase reflected at 10.
void set_mark_colours(mSM_Pen& p, u32 frame_counter) {
    // Frame 13 reflects to 7, giving a primitive green of 158 and an environment colour of (42,
    // 241, 42).
    s32 h = static_cast<s32>(frame_counter % 20);
    if (h > 10) h = 20 - h;
    // The sync lets the drawing before it finish before the colours change.
    p.sync();
    p.prim(0, 95 + 9 * h, 0);
    p.env(6 * h, 210 + (9 * h) / 2, 6 * h);
}

void mMU_set_title_dl(Submenu* submenu, Game_play* play, Music_Overlay* mu, f32 x, f32 y) {
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    const s32 cursor_row = mu->cursor / 2;
    // Names are placed by line in view, and the cursor's row is compared in the same count, so top
    // does not enter into the highlight.
    for (s32 i = 0; i < mMU_ROWS_SHOWN; i++) {
        if (mu->top + i >= mu->rows) break;
        const bool on = i == cursor_row;
        mFont_SetLineStrings(&play->game, mu->names[i], mMU_NAME_LEN, on ? 255 : 115, on ? 215 : 110, on ? 50 : 70,
                             x + 79.0f, y + 56.0f + 20.0f * i, 0.875f, 0.875f, 255, 0, 0, 0);
    }
}

}  // namespace

// Draws window, scroll marks, frames, icons, marks, names and tags in that order, later ones over
// earlier ones.
void mMU_set_dl(Submenu* submenu, Game_play* play, Menu_info* info, Music_Overlay* mu) {
    Graph* graph = play->game.graph;
    const f32 x = info->position[0], y = info->position[1];
    mSM_Pen p(graph);
    p.at(x, y);
    // The mode and the model are each passed as null unless their list ends inside its object, so
    // the call gets no unfinished list.
    mSM_draw_drifting_window(graph, submenu->overlay->bg_scroll, disc_list_fits(mus_win_mode) ? mus_win_mode : nullptr,
                             mus_win_pal, mus_win_tex, disc_list_fits(mus_win_model) ? mus_win_model : nullptr);
    // The scroll marks, blinking.
    const bool above = mu->top > 0, below = mu->top + mMU_ROWS_SHOWN < mu->rows;
    // One colour serves both scroll marks, with the alpha that the move step worked out for this
    // frame.
    if (above || below) p.prim(0, 255, 255, mu->blink_alpha);
    if (above) {
        p.at(x - 28.0f, y + 74.0f);
        p.model(mus_win_yajiT_model);
    }
    if (below) {
        // The same model serves for both directions; the negative pair turns it half round for the
        // lower mark.
        p.at(x - 28.0f, y - 82.0f, -1.0f, -1.0f);
        p.model(mus_win_yajiT_model);
    }
    // The scroll marks may have moved the matrix, so the window's place is set again for the
    // frames.
    p.at(x, y);
    p.model(mus_win_waku1T_model);
    p.model(mus_win_waku2T_model);
    // The record and live icons of the rows in view, then the marks on the
    // marked ones.
    for (s32 i = 0; i < mMU_ROWS_SHOWN; i++) {
        const s32 row = mu->top + i;
        // The second test keeps the row inside the table whatever the row count says.
        if (row >= mu->rows || row >= mMU_SONG_NUM) break;
        const f32 ry = y + 56.0f - 20.0f * static_cast<f32>(i);
        if (mu->rows_md[row][0] >= 0) {
            p.at(x + 49.0f, ry);
            p.model(mus_win_recordT_model);
        }
        if (mu->rows_md[row][1] >= 0) {
            p.at(x + 75.0f, ry);
            p.model(mus_win_liveT_model);
        }
    }
    // The marks get a pass of their own after all icons, so their colours are set once, at the
    // first marked entry in view, and do not reach the icons.
    bool coloured = false;
    for (s32 i = 0; i < mMU_ROWS_SHOWN; i++) {
        const s32 row = mu->top + i;
        if (row >= mu->rows || row >= mMU_SONG_NUM) break;
        for (s32 col = 0; col < 2; col++) {
            const s16 song = mu->rows_md[row][col];
            // An empty cell is ruled out first; the live column is then shifted into the rack's
            // numbering, which the mark bits share.
            if (song < 0 || !mMU_mark_chk(mu, col ? song + mMU_SONG_NUM : song)) continue;
            if (!coloured) {
                set_mark_colours(p, play->game.frame_counter);
                coloured = true;
            }
            p.at(x + (col ? 75.0f : 49.0f), y + 56.0f - 20.0f * static_cast<f32>(i));
            p.model(mus_win_markT_model);
        }
    }
    // The names are made anew on each draw from the present top, so scrolling or rebuilding the
    // list needs no update of its own.
    mMU_item_name_set(mu);
    mMU_set_title_dl(submenu, play, mu, x, y);
    submenu->overlay->tag_draw_proc(submenu, play);
}

void mMU_music_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    // Called before the null tests, so it runs even when there is no list to draw.
    info->return_draw_proc(submenu, play);
    Music_Overlay* mu = submenu->overlay->music_ovl;
    if (play == nullptr || mu == nullptr) return;
    mMU_set_dl(submenu, play, info, mu);
}

void mMU_music_ovl_set_proc(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    ovl->move_proc = mMU_music_ovl_move;
    ovl->draw_proc = mMU_music_ovl_draw;
    // The hand is left alone when this menu is already on its way out.
    if (ovl->hand_ovl != nullptr && info_of(submenu)->next_proc_status != mSM_OVL_PROC_END) {
        ovl->hand_ovl->hand_on_proc(submenu);
    }
}

void mMU_music_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // The work is cleared only when no overlay is set; init then rebuilds the list and the start
    // place in either case.
    if (ovl->music_ovl == nullptr) {
        std::memset(&music_ovl_data, 0, sizeof music_ovl_data);
        ovl->music_ovl = &music_ovl_data;
    }
    mMU_music_ovl_init(submenu);
    mMU_music_ovl_set_proc(submenu);
}

// The static work stays as it is; the null pointer makes the next construct clear it and stops the
// move and draw functions early.
void mMU_music_ovl_destruct(Submenu* submenu) { submenu->overlay->music_ovl = nullptr; }
