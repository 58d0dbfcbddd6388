// The on-screen clock.
#include "m_banti.h"

#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "actors/actor_neighbours.h"
#include "frame/game_neighbours.h"
#include "pc_gfx.h"
#include "pc_port_menus.h"
#include "frame/play_neighbours.h"
#include "graphics/sys_matrix.h"
#include "graphics/evw_anime.h"
#include "pc_data_objects.h"

#include <cmath>
#include <cstring>

// Keeps the on-screen clock's state and draws the clock from it. Each frame banti_move settles
// which side the clock belongs on, whether it may be shown, how far it has slid and which values
// start flipping; banti_draw then reads the result without changing it. All of this lives in one
// global record, which banti_ct must fill first. The time is held twice: shown_time is the value
// on display and new_time the value being flipped to, and new_time replaces shown_time when the
// flips end.
Banti banti;

#define END_DL {static_cast<u64>(0xDF000000u), 0}
// The clock's pictures, filled from the disc (m_banti.h): each list ends at
// once until the disc fills it; the value tables point at their textures in
// the disc's texture store and stay null without them.
#define BANTI_MODEL(name) alignas(16) Gfx name[BANTI_MODEL_GFX] = {END_DL}
// The end command is written out six times, once for each of BANTI_ROWS: a row added to the enum
// but not here would start with a zero command instead of an end.
#define BANTI_ROWS_MODEL(name) alignas(16) Gfx name[BANTI_ROWS][BANTI_MODEL_GFX] = {{END_DL}, {END_DL}, {END_DL}, {END_DL}, {END_DL}, {END_DL}}
BANTI_MODEL(clk_win_mode);
PC_DATA_OBJECT(clk_win_mode);
BANTI_MODEL(clk_itaT_model);
PC_DATA_OBJECT(clk_itaT_model);
BANTI_MODEL(clk_etc_model);
PC_DATA_OBJECT(clk_etc_model);
BANTI_MODEL(clk_sec_model);
PC_DATA_OBJECT(clk_sec_model);
BANTI_MODEL(clk_yobi_aT_model);
PC_DATA_OBJECT(clk_yobi_aT_model);
BANTI_MODEL(clk_ampm_aT_model);
PC_DATA_OBJECT(clk_ampm_aT_model);
BANTI_MODEL(clk_yobi_b_model);
PC_DATA_OBJECT(clk_yobi_b_model);
BANTI_MODEL(clk_ampm_b_model);
PC_DATA_OBJECT(clk_ampm_b_model);
BANTI_ROWS_MODEL(clk_num_aT_model);
PC_DATA_OBJECT(clk_num_aT_model);
BANTI_ROWS_MODEL(clk_num_b_model);
PC_DATA_OBJECT(clk_num_b_model);
#undef BANTI_ROWS_MODEL
#undef BANTI_MODEL
// The flip animations: an empty list (segment 0) writes nothing.
alignas(16) Evw_Anime clk_yobi_a_evw_anime[BANTI_ANIME_ENTRIES] = {};
PC_DATA_OBJECT(clk_yobi_a_evw_anime);
alignas(16) Evw_Anime clk_ampm_a_evw_anime[BANTI_ANIME_ENTRIES] = {};
PC_DATA_OBJECT(clk_ampm_a_evw_anime);
alignas(16) Evw_Anime clk_num_evw_anime[BANTI_ROWS][BANTI_ANIME_ENTRIES] = {};
PC_DATA_OBJECT(clk_num_evw_anime);
// The value textures (33 digits: 0-31 and a blank; weekdays Sunday first;
// AM and PM), (a) as shown and (b) as flipped to.
const void* num_a_tex_table[BANTI_DIGIT_TEXTURES];
PC_DATA_OBJECT(num_a_tex_table);
const void* num_tex_b_table[BANTI_DIGIT_TEXTURES];
PC_DATA_OBJECT(num_tex_b_table);
const void* week_tex_table[7];
PC_DATA_OBJECT(week_tex_table);
const void* week_tex_b_table[7];
PC_DATA_OBJECT(week_tex_b_table);
const void* tex_table[2];
PC_DATA_OBJECT(tex_table);
const void* tex_b_table[2];
PC_DATA_OBJECT(tex_b_table);
// Each row of digits: its (a) model, its (b) flip model and the flip's
// texture animation (month, day, hour tens, hour ones, minute tens, minute
// ones).
const Banti_time_row time_disp_table[BANTI_ROWS] = {
    {clk_num_aT_model[0], clk_num_b_model[0], clk_num_evw_anime[0]},
    {clk_num_aT_model[1], clk_num_b_model[1], clk_num_evw_anime[1]},
    {clk_num_aT_model[2], clk_num_b_model[2], clk_num_evw_anime[2]},
    {clk_num_aT_model[3], clk_num_b_model[3], clk_num_evw_anime[3]},
    {clk_num_aT_model[4], clk_num_b_model[4], clk_num_evw_anime[4]},
    {clk_num_aT_model[5], clk_num_b_model[5], clk_num_evw_anime[5]},
};
// Segment 9 points here while a value is not flipping, so it does not keep what an earlier value
// left in it.
static const Gfx banti_dummy_displayList[1] = {END_DL};

// Hours 0 to 23 give 1 to 12: 0 and 12 leave a remainder of 0 and become 12, 13 gives 1, 23 gives
// 11.
s32 banti_hour12(s32 hour) {
    const s32 h = hour % 12;
    return h == 0 ? 12 : h;
}

static bool submenu_active(Game_play* play) { return play->submenu.open_flag != 0; }

// Besides answering, this changes state: a demo or position_hide writes 1 into hide_reason, which
// keeps the clock away after the cause has gone, until banti_permission_latch accepts another
// value. second_call is 0 when a shown clock asks whether it may stay and 1 when a hidden one asks
// whether it may return.
static bool banti_check_disp_condition(Game_play* play, s32 second_call) {
    if (mDemo_CheckDemo() || mEv_CheckTitleDemo() > 0 || banti.position_hide) {
        banti.hide_reason = 1;
        return false;
    }
    if (banti.hide_reason != 0) return false;
    if (submenu_active(play)) {
        const u8 capture = play->submenu.capture_last;
        if (capture == 0) return false;
        // Here the answer leaves the clock as it is: yes to a shown clock, no to a hidden one.
        // banti_check_capture_submenu pauses a slide in the same situation.
        if (capture == 1) return second_call == 0;
        return true;
    }
    return true;
}

static bool banti_check_capture_submenu(Game_play* play) {
    return !submenu_active(play) || play->submenu.capture_last != 1;
}

void banti_ct(void) {
    std::memset(&banti, 0, sizeof(banti));
    // Both copies start at the current time, so nothing flips merely because the clock was set up.
    banti.shown_time = common_data.time.now_time;
    banti.new_time = common_data.time.now_time;
    if (gamePT != nullptr && gamePT->exec == play_main) {
        Game_play* play = reinterpret_cast<Game_play*>(gamePT);
        if (!banti_check_disp_condition(play, 0)) {
            // A clock that may not be shown starts fully away instead of sliding out in view.
            banti.offset = 1300.0f;
            banti.slide_state = 2;
        }
    }
}

void banti_dt(void) {}

// Picks the clock's side from the player's place on the screen. A shown clock is not moved across
// directly: position_hide first sends it out, and once slide_state is 2 on_left changes and
// position_hide is cleared, so the switch happens out of view.
static void banti_chk_disp_left(Game_play* play) {
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return;
    xyz_t screen;
    Game_play_Projection_Trans(play, &player->world.position, &screen);
    const s32 in_corner = screen.x >= 180.0f && screen.y >= 150.0f;
    // Crossing the edge restarts the wait: the next ten calls raise corner_frames from 0 to 10 and
    // the one after them acts, so a player walking along the edge does not send the clock back and
    // forth.
    if (in_corner != banti.in_corner) {
        banti.in_corner = in_corner;
        banti.corner_frames = 0.0f;
        return;
    }
    if (banti.corner_frames < 10.0f) {
        banti.corner_frames += 1.0f;
        return;
    }
    if (in_corner) {
        // With the minimap on the clock is not sent to the left; it stays away until the player
        // has left the corner.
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

// Filters the display permission so that a brief change does not move the clock. latch_count
// counts calls in a row on which the permission differs from hide_reason, even if it wanders
// between two other values; one agreeing call resets it.
static void banti_permission_latch(void) {
    const s32 p = mPlib_Get_address_able_display();
    if (p == banti.hide_reason) {
        banti.latch_count = 0;
        return;
    }
    banti.latch_count++;
    bool take;
    // A 2 is taken at once and a 3 on the 19th differing call. Other values need 77 calls while
    // hide_reason is nonzero and 51 while it is 0, so the clock is slower to return than to leave.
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

// The states run 0, 1, 2, 3 and back to 0. The display condition is asked only in the resting
// states 0 and 2, so a slide once begun finishes before it can turn round.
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
            // The speed doubles on every second step, so the clock gathers pace: offsets 15, 45,
            // 75, 135, 195, 315, 435, 675, 915, and the tenth step, capped at 450, passes 1300 and
            // is cut back to it.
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
            // The slide out in reverse, halving the speed on every second step: offsets 850, 625,
            // 400, 287.5 and so on down to 6.25, and the tenth step of 15 goes below 0 and rests
            // at 0.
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

// Starts, counts down and finishes the flips. Timers are set only when none is running, so flips
// that start together end together. A change of time during a flip waits: shown_time still differs
// afterwards and the next call starts another.
static void banti_time_check(void) {
    const bool before = any_flip();
    const lbRTC_time& now = common_data.time.now_time;
    const lbRTC_time& shown = banti.shown_time;
    u8* t = banti.flip_timer;
    if (!before) {
        if (now.month != shown.month && t[BANTI_MONTH] == 0) t[BANTI_MONTH] = 30;
        // The weekday is not compared itself; it flips along with the day.
        if (now.day != shown.day && t[BANTI_DAY] == 0) {
            t[BANTI_DAY] = 30;
            t[BANTI_WEEKDAY] = 30;
        }
        if ((now.hour > 11) != (shown.hour > 11)) t[BANTI_AMPM] = 30;
        // Hours are compared as the clock shows them. From 11:59 to 12:00 the tens stay at 1, the
        // ones go from 1 to 2 and AM/PM flips; from 12:59 to 13:00 the tens go from 1 to the
        // blank.
        const s32 h_now = banti_hour12(now.hour), h_shown = banti_hour12(shown.hour);
        if (h_now / 10 != h_shown / 10 && t[BANTI_HOUR_TENS] == 0) t[BANTI_HOUR_TENS] = 30;
        if (h_now % 10 != h_shown % 10 && t[BANTI_HOUR_ONES] == 0) t[BANTI_HOUR_ONES] = 30;
        if (now.min / 10 != shown.min / 10 && t[BANTI_MIN_TENS] == 0) t[BANTI_MIN_TENS] = 30;
        if (now.min % 10 != shown.min % 10 && t[BANTI_MIN_ONES] == 0) t[BANTI_MIN_ONES] = 30;
    }
    // The timers drop in the same call that sets them, so drawing after it sees 29 down to 1, and
    // the 30th call reaches 0 and ends the flip.
    for (u8& timer : banti.flip_timer) {
        if (timer > 0) timer--;
    }
    // New flips lead to the current time; when the last one ends, it is shown.
    if (!before && any_flip()) banti.new_time = now;
    if (before && !any_flip()) banti.shown_time = banti.new_time;
}

// The order matters: the side check can set position_hide and the latch can change hide_reason,
// and the slide reads both in the same frame. Flips also run while the clock is hidden, so it
// comes back with the time kept up.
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
static void segment(THA_GA* list, u32 seg, const void* p) {
    // Each segment number takes four bytes, so segment 8 adds 0x20 and segment 9 adds 0x24.
    gfx_buf_append(list, 0xDB060000u | (seg * 4), gfx_addr(p));
}

static u32 weekday_env(u8 weekday) { return weekday == 0 ? 0xC83C32FFu : 0x468C32FFu; }
static u32 ampm_env(u8 hour) { return hour > 11 ? 0x8C46B4FFu : 0xE67800FFu; }

// The value a row of digits shows (month, day, hour tens, hour ones, minute
// tens, minute ones); 32 is the blank of a leading hour zero.
s32 banti_row_value(s32 row, const lbRTC_time& time) {
    const s32 h = banti_hour12(time.hour);
    switch (row) {
    // The remainder keeps the index between 0 and 31, inside the 33-entry tables and clear of the
    // blank at 32.
    case 0: return time.month % 32;
    case 1: return time.day % 32;
    case 2: return h / 10 == 0 ? 32 : h / 10;
    case 3: return h % 10;
    case 4: return (time.min / 10) % 32;
    default: return (time.min % 10);
    }
}

static bool banti_draw_value(THA_GA* list, u32 seg, const void* texture, const Gfx* model);

// Whether a flip's animation list ends inside its object: the disc fills
// the lists, and one without its last entry is not walked.
static bool banti_anime_fits(const Evw_Anime* anime) {
    PCDataObject obj;
    if (!pc_data_object_find(anime, sizeof(Evw_Anime), &obj)) return false;
    // Testing e + 1 makes sure an entry lies wholly inside the object before its segment is read.
    // A negative segment marks the last entry.
    for (const Evw_Anime* e = anime; reinterpret_cast<const u8*>(e + 1) <= obj.addr + obj.size; e++) {
        if (e == anime && e->segment == 0) return true;  // empty: writes nothing
        if (e->segment < 0) return true;
    }
    return false;
}

// A flip's texture animation at frame 30 - timer, written into the clock's
// list. The animation writes at the opaque scene list's head, so the clock's
// list stands in for it while it runs (its head and its tail, so that records
// taken from the tail stay inside the buffer written to).
static bool banti_evw_anime(Game_play* play, Graph* graph, THA_GA* list, const Evw_Anime* anime, u8 timer) {
    if (!banti_anime_fits(anime)) return false;
    const u32 saved_counter = play->frame_counter;
    // Timer 29 gives frame 1 and timer 1 gives frame 29. The counter belongs to the whole scene,
    // so it is put back once the animation is written.
    play->frame_counter = 30u - timer;
    THA_GA* opaque = gfx_buf_opaque(graph);
    // No swap when the clock already draws into the opaque list: putting the saved copy back would
    // drop the commands just written.
    if (list == opaque) {
        Evw_Anime_Set(play, anime);
    } else {
        const THA_GA saved = *opaque;
        *opaque = *list;
        Evw_Anime_Set(play, anime);
        *list = *opaque;
        *opaque = saved;
    }
    play->frame_counter = saved_counter;
    return true;
}

// A flip: the new value's picture and the flip's animation. Where the disc
// left either out, segment 9 holds the empty list, as when nothing flips.
static void banti_draw_flip(Game_play* play, Graph* graph, THA_GA* list, u32 seg, const void* texture,
                            const Gfx* model, const Evw_Anime* anime, u8 timer) {
    // A missing texture also skips the animation, because the second test is then not reached.
    if (!banti_draw_value(list, seg, texture, model) || !banti_evw_anime(play, graph, list, anime, timer))
        segment(list, 9, banti_dummy_displayList);
}

// A value's picture: its texture on `seg`, then its model. A value whose
// texture the disc left out is not drawn (its model would read a texture
// from nowhere).
static bool banti_draw_value(THA_GA* list, u32 seg, const void* texture, const Gfx* model) {
    if (texture == nullptr) return false;
    segment(list, seg, texture);
    call(list, model);
    return true;
}

void banti_draw(Game_play* play) {
    if ((mFI_GetFieldId() & 0xF000) != 0 || mEv_CheckFirstIntro()) return;
    if (!pc_matrix_ready()) return;  // no matrix stack: nothing can be placed
    Graph* graph = play->game.graph;
    THA_GA* list = banti_get_DL_pointer(play, graph);
    TarnMtx* ortho = static_cast<TarnMtx*>(static_cast<void*>(gfx_buf_tail(gfx_buf_opaque(graph), 4)));
    if (ortho != nullptr) {
        mFont_CulcOrthoMatrix(ortho);
        gfx_buf_append(list, 0xDA380007u, gfx_addr(ortho));
    }
    const f32 w = pc_gx_ui_extra_half_width() * 16.0f;
    // The extra width of a wide screen pushes the clock outward on either side: an extra half
    // width of 10 adds 160 and gives 1590 or -1590.
    const f32 x = banti.on_left ? -1430.0f - w : 1430.0f + w;
    Matrix_push();
    // The slide is purely vertical: y goes from -1240 at rest to -2540 when offset is 1300.
    Matrix_translate(x, -1240.0f - banti.offset, 0.0f, 0);
    Matrix_scale(0.41f, 0.41f, 0.41f, 1);
    call(list, clk_win_mode);
    gfx_buf_append(list, 0xE200001Cu, 0x0C184340u);
    TarnMtx* model = _Matrix_to_Mtx_new(graph);
    // Pulled before the null check, so the matrix stack is balanced on both ways out.
    Matrix_pull();
    if (model == nullptr) return;
    gfx_buf_append(list, 0xDA380003u, gfx_addr(model));

    const lbRTC_time& shown = banti.shown_time;
    const lbRTC_time& next = banti.new_time;
    const u8* t = banti.flip_timer;
    // Weekday.
    prim(list, 0xFFFFE1FFu);
    if (t[BANTI_WEEKDAY] != 0) {
        env(list, weekday_env(next.weekday));
        banti_draw_flip(play, graph, list, 9, week_tex_b_table[next.weekday % 7], clk_yobi_b_model,
                        clk_yobi_a_evw_anime, t[BANTI_WEEKDAY]);
    } else {
        segment(list, 9, banti_dummy_displayList);
    }
    // The shown value is drawn whether or not it is flipping. Its colour is set again here because
    // a flip may have left the next day's colour behind.
    if (const void* texture = week_tex_table[shown.weekday % 7]) {
        segment(list, 8, texture);
        env(list, weekday_env(shown.weekday));
        call(list, clk_yobi_aT_model);
    }
    // AM or PM.
    if (t[BANTI_AMPM] != 0) {
        env(list, ampm_env(next.hour));
        banti_draw_flip(play, graph, list, 9, tex_b_table[next.hour > 11 ? 1 : 0], clk_ampm_b_model,
                        clk_ampm_a_evw_anime, t[BANTI_AMPM]);
    } else {
        segment(list, 9, banti_dummy_displayList);
    }
    if (const void* texture = tex_table[shown.hour > 11 ? 1 : 0]) {
        segment(list, 8, texture);
        env(list, ampm_env(shown.hour));
        call(list, clk_ampm_aT_model);
    }
    // The digits.
    prim(list, 0xFFFFF0FFu);
    env(list, 0x6E4646FFu);
    // Weekday and AM/PM have timers but no row of digits, so the numbers differ: row 2, the hour
    // tens, uses timer 4.
    static const s32 row_timer[BANTI_ROWS] = {BANTI_MONTH, BANTI_DAY, BANTI_HOUR_TENS, BANTI_HOUR_ONES,
                                              BANTI_MIN_TENS, BANTI_MIN_ONES};
    for (s32 row = 0; row < BANTI_ROWS; row++) {
        const Banti_time_row& r = time_disp_table[row];
        const u8 timer = t[row_timer[row]];
        if (timer != 0) {
            // Both pictures of a digit use segment 8, so the flip's model must be called before
            // the segment is pointed at the shown value below.
            banti_draw_flip(play, graph, list, 8, num_tex_b_table[banti_row_value(row, next)], r.b_model, r.anime,
                            timer);
        } else {
            segment(list, 9, banti_dummy_displayList);
        }
        banti_draw_value(list, 8, num_a_tex_table[banti_row_value(row, shown)], r.a_model);
    }
    prim(list, 0xFFB450FFu);
    call(list, clk_itaT_model);
    prim(list, 0x784600FFu);
    call(list, clk_etc_model);
    // Reads the running time and not shown_time, so the model blinks, drawn on odd seconds, even
    // during a flip. When the check returns 1 it is drawn on every second.
    if ((common_data.time.now_time.sec & 1) || mCD_castingoff_mura_chk() == 1) {
        prim(list, 0x784600FFu);
        call(list, clk_sec_model);
    }
}
