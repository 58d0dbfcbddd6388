// The on-screen clock.
#include "m_banti.h"

#include "graph.h"
#include "m_common_data.h"
#include "m_gfx_buf.h"
#include "m_play.h"
#include "actor_neighbours.h"
#include "game_neighbours.h"
#include "pc_gfx.h"
#include "pc_port_menus.h"
#include "play_neighbours.h"
#include "sys_matrix.h"

#include <cmath>
#include <cstring>

// Runs and draws the on-screen clock from one shared record, `banti`. Each frame `banti_move`
// picks the side of the screen, then latches the reason to hide, then slides the clock vertically,
// and last starts or ends the digit flips; the slide relies on flags the first two steps set.
// `banti_draw` reads the result: the side, the offset and the time being shown. `banti_ct` has to
// run first, since it clears the record and takes the starting time.
Banti banti;

#define END_DL {static_cast<u64>(0xDF000000u), 0}
// The clock's models are game data; until they are loaded each list only ends.
__attribute__((weak)) Gfx clk_win_mode[1] = {END_DL};
__attribute__((weak)) Gfx clk_itaT_model[1] = {END_DL};
__attribute__((weak)) Gfx clk_etc_model[1] = {END_DL};
__attribute__((weak)) Gfx clk_sec_model[1] = {END_DL};
__attribute__((weak)) Gfx clk_yobi_aT_model[1] = {END_DL};
__attribute__((weak)) Gfx clk_ampm_aT_model[1] = {END_DL};
__attribute__((weak)) Gfx clk_num_aT_model[6][1] = {{END_DL}, {END_DL}, {END_DL}, {END_DL}, {END_DL}, {END_DL}};
// Segment 9 points here while the models are drawn, so a model that calls through that segment
// gets a list that ends at once.
static const Gfx banti_dummy_displayList[1] = {END_DL};

// Hours 0 and 12 give 12, 13 gives 1 and 23 gives 11.
s32 banti_hour12(s32 hour) {
    const s32 h = hour % 12;
    return h == 0 ? 12 : h;
}

static bool submenu_active(Game_play* play) { return play->submenu.open_flag != 0; }

// Does more than test: a demo or a forced hide also stores reason 1, which keeps the answer false
// after its cause has gone, until `banti_permission_latch` replaces it. With a submenu at capture
// timing 1, `second_call` picks the answer that keeps the present state: true for a shown clock
// (0), false for a hidden one (1).
static bool banti_check_disp_condition(Game_play* play, s32 second_call) {
    if (mDemo_CheckDemo() || mEv_CheckTitleDemo() > 0 || banti.position_hide) {
        banti.hide_reason = 1;
        return false;
    }
    if (banti.hide_reason != 0) return false;
    if (submenu_active(play)) {
        const u8 capture = play->submenu.capture_timing;
        if (capture == 0) return false;
        if (capture == 1) return second_call == 0;
        return true;
    }
    return true;
}

// While this is false both slide states hold their offset, speed and frame count, so the clock
// stands still at capture timing 1.
static bool banti_check_capture_submenu(Game_play* play) {
    return !submenu_active(play) || play->submenu.capture_timing != 1;
}

void banti_ct(void) {
    std::memset(&banti, 0, sizeof(banti));
    banti.shown_time = common_data.time.now_time;
    banti.new_time = common_data.time.now_time;
    // The cast to `Game_play` holds just for the play scene; elsewhere the clock starts at rest on
    // screen.
    if (gamePT != nullptr && gamePT->exec == play_main) {
        Game_play* play = reinterpret_cast<Game_play*>(gamePT);
        // A clock that may not show yet starts in the hidden state, so it does not slide out on
        // the first frames.
        if (!banti_check_disp_condition(play, 0)) {
            banti.offset = 1300.0f;
            banti.slide_state = 2;
        }
    }
}

void banti_dt(void) {}

// Changing sides takes several passes: `position_hide` forces a slide out, and `on_left` changes
// once state 2 is reached, so the clock does not jump across in view. It returns after the latch
// has dropped the hide reason.
static void banti_chk_disp_left(Game_play* play) {
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return;
    xyz_t screen;
    Game_play_Projection_Trans(play, &player->world.position, &screen);
    const s32 in_corner = screen.x >= 180.0f && screen.y >= 150.0f;
    if (in_corner != banti.in_corner) {
        banti.in_corner = in_corner;
        banti.corner_frames = 0.0f;
        return;
    }
    // The frame of a change resets the count, ten more fill it and the next one acts, so a player
    // wavering on the border keeps restarting the wait.
    if (banti.corner_frames < 10.0f) {
        banti.corner_frames += 1.0f;
        return;
    }
    if (in_corner) {
        if (pc_minimap_on()) {
            banti.position_hide = 1;
        } else if (banti.slide_state == 2) {
            banti.on_left = 1;
            banti.position_hide = 0;
        } else if (banti.slide_state == 0 && !banti.on_left) {
            banti.position_hide = 1;
        }
    } else {
        if (banti.slide_state == 2) {
            banti.on_left = 0;
            banti.position_hide = 0;
        } else if (banti.slide_state == 0 && banti.on_left) {
            banti.position_hide = 1;
        }
    }
}

// A permission that differs from the stored reason must last before it is taken: 3 on the 19th
// call, others on the 51st while no reason is stored or the 77th while one is; 2 is taken at once.
static void banti_permission_latch(void) {
    const s32 p = mPlib_Get_address_able_display();
    if (p == banti.hide_reason) {
        banti.latch_count = 0;
        return;
    }
    banti.latch_count++;
    bool take;
    if (p == 3 && banti.latch_count > 18) {
        take = true;
    } else if (banti.hide_reason != 0) {
        take = banti.latch_count > 76 || p == 2;
    } else {
        take = banti.latch_count > 50 || p == 2;
    }
    if (take) {
        banti.hide_reason = p;
        banti.latch_count = 0;
    }
}

// State 0 is shown, 1 sliding out, 2 hidden and 3 sliding in. A slide that has begun runs to its
// end before the display condition is tested again, so it cannot turn round midway.
static void banti_disp_offset_proc(Game_play* play) {
    switch (banti.slide_state) {
        case 0:
            if (!banti_check_disp_condition(play, 0)) {
                banti.slide_state = 1;
                banti.offset = 0.0f;
                banti.speed = 15.0f;
                banti.slide_frames = 0;
            }
            break;
        case 1:
            if (!banti_check_capture_submenu(play)) break;
            // Doubling on odd frames gives steps of 15, 30, 30, 60, 60, 120, 120, 240, 240 and
            // 450; the tenth brings the sum to 1365, which is clamped to 1300.
            if (banti.slide_frames & 1) banti.speed = std::fmin(banti.speed * 2.0f, 450.0f);
            banti.offset += banti.speed;
            if (banti.offset >= 1300.0f) {
                banti.offset = 1300.0f;
                banti.slide_state = 2;
            }
            banti.slide_frames++;
            break;
        case 2:
            if (banti_check_disp_condition(play, 1)) {
                banti.slide_state = 3;
                banti.offset = 1300.0f;
                banti.speed = 450.0f;
                banti.slide_frames = 0;
            }
            break;
        case 3:
            if (!banti_check_capture_submenu(play)) break;
            // The way out in reverse: 450, 225, 225, 112.5 and so on. The floor of 15 keeps the
            // last steps from dwindling, and the tenth takes the offset below 0.
            if (banti.slide_frames & 1) banti.speed = std::fmax(banti.speed * 0.5f, 15.0f);
            banti.offset -= banti.speed;
            if (banti.offset < 0.0f) {
                banti.offset = 0.0f;
                banti.slide_state = 0;
            }
            banti.slide_frames++;
            break;
        default:
            break;
    }
}

static bool any_flip(void) {
    for (u8 t : banti.flip_timer) {
        if (t != 0) return true;
    }
    return false;
}

// Flips start together, and none starts while others run; a change in the meantime is found by the
// comparison after they end.
static void banti_time_check(void) {
    const bool before = any_flip();
    const lbRTC_time& now = common_data.time.now_time;
    const lbRTC_time& shown = banti.shown_time;
    u8* t = banti.flip_timer;
    if (!before) {
        if (now.month != shown.month && t[BANTI_MONTH] == 0) t[BANTI_MONTH] = 30;
        if (now.day != shown.day && t[BANTI_DAY] == 0) {
            t[BANTI_DAY] = 30;
            t[BANTI_WEEKDAY] = 30;
        }
        if ((now.hour > 11) != (shown.hour > 11)) t[BANTI_AMPM] = 30;
        // Digits are compared on the 12-hour face: from 12:59 to 13:00 the hour goes from 12 to 1,
        // so both the tens and the ones flip.
        const s32 h_now = banti_hour12(now.hour), h_shown = banti_hour12(shown.hour);
        if (h_now / 10 != h_shown / 10 && t[BANTI_HOUR_TENS] == 0) t[BANTI_HOUR_TENS] = 30;
        if (h_now % 10 != h_shown % 10 && t[BANTI_HOUR_ONES] == 0) t[BANTI_HOUR_ONES] = 30;
        if (now.min / 10 != shown.min / 10 && t[BANTI_MIN_TENS] == 0) t[BANTI_MIN_TENS] = 30;
        if (now.min % 10 != shown.min % 10 && t[BANTI_MIN_ONES] == 0) t[BANTI_MIN_ONES] = 30;
    }
    // The call that starts a flip already counts, taking 30 to 29, so the shown time changes on
    // the 30th call.
    for (u8& timer : banti.flip_timer) {
        if (timer > 0) timer--;
    }
    // New flips lead to the current time; when the last one ends, it is shown.
    if (!before && any_flip()) banti.new_time = now;
    if (before && !any_flip()) banti.shown_time = banti.new_time;
}

void banti_move(Game_play* play) {
    banti_chk_disp_left(play);
    banti_permission_latch();
    banti_disp_offset_proc(play);
    banti_time_check();
}

// ---- drawing ----------------------------------------------------------------------

static THA_GA* banti_get_DL_pointer(Game_play* play, Graph* graph) {
    if (submenu_active(play) && play->submenu.process_status > 2) return gfx_buf_opaque(graph);
    return gfx_buf_font(graph);
}

static void prim(THA_GA* list, u32 rgba) { gfx_buf_append(list, 0xFA000000u, rgba); }
static void env(THA_GA* list, u32 rgba) { gfx_buf_append(list, 0xFB000000u, rgba); }
static void call(THA_GA* list, const void* dl) { gfx_buf_append(list, 0xDE000000u, gfx_addr(dl)); }
// The segment's table offset is four bytes per segment: segment 9 gives 0xDB060024.
static void segment(THA_GA* list, u32 seg, const void* p) {
    gfx_buf_append(list, 0xDB060000u | (seg * 4), gfx_addr(p));
}

void banti_draw(Game_play* play) {
    if ((mFI_GetFieldId() & 0xF000) != 0 || mEv_CheckFirstIntro()) return;
    if (!pc_matrix_ready()) return;  // no matrix stack: nothing can be placed
    Graph* graph = play->game.graph;
    THA_GA* list = banti_get_DL_pointer(play, graph);
    // The projection comes from the tail of the opaque buffer even when the commands go to the
    // font list. Without room for it, the load is left out and the projection already in force
    // applies.
    TarnMtx* ortho = static_cast<TarnMtx*>(static_cast<void*>(gfx_buf_tail(gfx_buf_opaque(graph), 4)));
    if (ortho != nullptr) {
        mFont_CulcOrthoMatrix(ortho);
        gfx_buf_append(list, 0xDA380007u, gfx_addr(ortho));
    }
    const f32 w = pc_gx_ui_extra_half_width() * 16.0f;
    const f32 x = banti.on_left ? -1430.0f - w : 1430.0f + w;
    Matrix_push();
    // The offset lowers the clock from y -1240 at rest to -2540 when hidden; its commands are
    // issued either way.
    Matrix_translate(x, -1240.0f - banti.offset, 0.0f, 0);
    Matrix_scale(0.41f, 0.41f, 0.41f, 1);
    call(list, clk_win_mode);
    gfx_buf_append(list, 0xE200001Cu, 0x0C184340u);
    TarnMtx* model = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    // Tested after the pull, so the matrix stack stays balanced when no model matrix could be
    // made.
    if (model == nullptr) return;
    gfx_buf_append(list, 0xDA380003u, gfx_addr(model));

    const lbRTC_time& shown = banti.shown_time;
    prim(list, 0xFFFFE1FFu);
    segment(list, 9, banti_dummy_displayList);
    env(list, shown.weekday == 0 ? 0xC83C32FFu : 0x468C32FFu);
    call(list, clk_yobi_aT_model);
    segment(list, 9, banti_dummy_displayList);
    env(list, shown.hour > 11 ? 0x8C46B4FFu : 0xE67800FFu);
    call(list, clk_ampm_aT_model);
    prim(list, 0xFFFFF0FFu);
    env(list, 0x6E4646FFu);
    for (s32 row = 0; row < 6; row++) {
        segment(list, 9, banti_dummy_displayList);
        call(list, clk_num_aT_model[row]);
    }
    prim(list, 0xFFB450FFu);
    call(list, clk_itaT_model);
    prim(list, 0x784600FFu);
    call(list, clk_etc_model);
    // Reads the running time, not the shown one, so the blink on odd seconds goes on during a
    // flip.
    if ((common_data.time.now_time.sec & 1) || mCD_castingoff_mura_chk() == 1) {
        prim(list, 0x784600FFu);
        call(list, clk_sec_model);
    }
}
