// The fake reset (the seventh and tenth unsaved quit): after his first
// lines the screen goes black as if the console had been reset, with a
// white line fading across it and the reset sound; the picture fades back
// and he speaks again before he sinks back into the ground.
#include "ac_npc_majin.h"

#include "ac_npc_special.h"

#include "actor/insects/ac_weather.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "player/m_player_lib.h"
#include "sdk/os.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"

// Plays two talks with a staged blackout between them. Row 0 or 1 waits for the player, row 2
// holds the first talk, row 3 keeps the screen black, row 4 fades the picture back, row 5 holds
// the second talk and row 6 leaves. The rows' steps only change l_fade_alpha and
// l_fake_reset_time; aMJN4_prenmi_draw reads both and draws the black and the line. As these two
// are globals and not part of the actor, the constructor has to clear them.
u8 l_fade_alpha = 0;
// Start of the blackout in OS ticks. Zero means that no line is drawn, even while the screen is
// still dark.
s64 l_fake_reset_time = 0;

namespace {

Npc_Majin4* mj4(Actor* a) { return reinterpret_cast<Npc_Majin4*>(a); }

constexpr u16 kQuietFade = 360;
const s32 kMsg[2] = {9487, 9490};

const aMJN_spot kSpots[aMJN_SPOT_NUM] = {
    {2180.0f, 1460.0f, -11235, 0}, {2300.0f, 1460.0f, 11235, 0}, {2180.0f, 1740.0f, -11235, 0},
    {2300.0f, 1740.0f, 11235, 0},  {2260.0f, 980.0f, 16384, 1},
};

// May yield null, so the callers test the clip and then the function pointer before each call.
const Weather_clip* weather() { return static_cast<const Weather_clip*>(CLIP(CLIP_WEATHER)); }

void start_wait(Actor* a, Game_play* p) {
    if (aMJN_player_out(p)) aMJN4_setup_think_proc(a, p, 2);
}
void start_wait_st(Actor* a, Game_play* p) {
    if (aMJN_player_past_station(p)) aMJN4_setup_think_proc(a, p, 2);
}

void call_init(Actor* a, Game_play* p) {
    Npc_actor* npc = &mj4(a)->base.npc;
    npc->hide_request = 0;
    npc->wait_anime = npc->talk_anime = 82;
    aMJN_make_hole(a, p, 0, 0);
    aMJN_set_lamp(1);
}

void force_reset_end_wait_init(Actor* a, Game_play* p) {
    Npc_Majin4* m = mj4(a);
    l_fade_alpha = 255;
    l_fake_reset_time = osGetTime();
    if (p != nullptr) {
        // The label is claimed only if it may change hands now; the fade step gives it up later,
        // and only if he is still its owner.
        if (mSM_CheckAbleChange_unable_shutter_label(p, aMJN4_NPC_ID)) mSM_Set_unable_shutter_label(p, aMJN4_NPC_ID);
        mPlib_request_main_demo_wait_type1(p, 0, a);
    }
    sAdo_OngenTrgStart(aMJN4_SE_RESET, &a->world.position);
    m->black_timer = aMJN4_BLACK_FRAMES;
    m->sound_delay = aMJN4_SOUND_DELAY;
}

void force_reset_end_wait(Actor* a, Game_play* p) {
    Npc_Majin4* m = mj4(a);
    // Tested before counting down: a timer of 2 is lowered on the first two calls, and the third
    // goes on to row 4.
    if (m->black_timer == 0) {
        // Cleared before the fade starts, so the line cannot show over the returning picture.
        l_fake_reset_time = 0;
        aMJN4_setup_think_proc(a, p, 4);
    } else {
        m->black_timer--;
    }
    // Counts separately from the black timer and has to run out before it, because entering row 4
    // sets the scene mode back and ends the calls to this step.
    if (m->sound_delay > 0) {
        m->sound_delay--;
        if (m->sound_delay == 0) {
            if (const Weather_clip* w = weather(); w != nullptr && w->StopSysLevSE != nullptr) w->StopSysLevSE();
            sAdo_SceneMode(aMJN4_SCENE_MODE_RESET);
            // Marks the sound change as done; the test above lets only positive values through.
            m->sound_delay = -1;
        }
    }
}

void color_filter_end_wait_init(Actor*, Game_play*) {
    sAdo_SceneMode(aMJN4_SCENE_MODE_BACK);
    if (const Weather_clip* w = weather(); w != nullptr && w->StartSysLevSE != nullptr) w->StartSysLevSE();
}

void color_filter_end_wait(Actor* a, Game_play* p) {
    // Worked out as s32 so that passing zero shows up as a negative number. In a u8, 5 minus 6
    // would wrap to 255 and turn the screen black again.
    const s32 alpha = (s32)l_fade_alpha - aMJN4_FADE_STEP;
    if (alpha >= 0) {
        l_fade_alpha = (u8)alpha;
        return;
    }
    l_fade_alpha = 0;
    if (p != nullptr && mSM_CheckOwner_unable_shutter_label(p, aMJN4_NPC_ID)) mSM_Set_unable_shutter_label(p, 0);
    aMJN4_setup_think_proc(a, p, 5);
}

void speak_setup(Actor* a) {
    Npc_Majin4* m = mj4(a);
    aNS_set_talk_msg(a, kMsg[m->msg_idx == 1 ? 1 : 0]);
    m->talk_step = nullptr;
    mDemo_Set_talk_turn(1);
    // Only the first talk asks for quiet music; the second leaves it as it is.
    if (m->msg_idx == 0) mBGMPsComp_make_ps_quiet(kQuietFade);
}
void speak_request(Actor* a, Game_play*) { mDemo_Request(aNS_DEMO_SPEAK, a, speak_setup); }

// The fifth value picks the entry of kMsg: row 2 speaks with 0, message 9487, and row 5 with 1,
// message 9490.
const aMJN_row kRows[7] = {
    {6, start_wait, nullptr, nullptr, 0, 0},
    {6, start_wait_st, nullptr, nullptr, 0, 1},
    {82, nullptr, call_init, speak_request, 0, 3},
    {81, force_reset_end_wait, force_reset_end_wait_init, nullptr, 0, 3},
    {81, color_filter_end_wait, color_filter_end_wait_init, nullptr, 0, 4},
    {81, nullptr, nullptr, speak_request, 1, 6},
    {83, aMJN_exit, nullptr, nullptr, 0, 6},
};

s32 talk_init2(Actor* a, Game_play*) {
    mj4(a)->base.npc.talk_request_proc = nullptr;
    mDemo_Set_ListenAble();
    return 1;
}

s32 talk_init(Actor* a, Game_play* p) {
    Npc_actor* npc = &mj4(a)->base.npc;
    // Holds the first talk back until animation 82, the one call_init sets, has reached state 1.
    if (npc->anime_no != 82 || npc->anime_state != 1) return 0;
    npc->wait_anime = npc->talk_anime = 81;
    // His second talk starts at once: he is out of the ground already.
    npc->talk_init_proc = talk_init2;
    return talk_init2(a, p);
}

s32 talk_end_chk(Actor* a, Game_play* p) {
    Npc_Majin4* m = mj4(a);
    if (m->talk_step != nullptr) m->talk_step(a, p);
    if (aNS_talk_running(a)) return 0;
    // Leads to row 3 after the first talk and to row 6 after the second.
    aMJN4_setup_think_proc(a, p, m->base.next_think_idx);
    return 1;
}

void think_proc(Actor* a, Game_play* p, s32 phase) { aMJN_visit_think(a, p, phase, kSpots, aMJN4_setup_think_proc); }
void schedule_proc(Actor* a, Game_play* p, s32 phase) { aMJN_visit_schedule(a, p, phase, think_proc); }
void draw(Actor* a, Game_play* p) {
    aNS_actor_draw(a, p);
    aMJN4_prenmi_draw(p);
}

const Npc_ct_data ct_data = {aMJN_visit_move, draw, 5, nullptr, talk_init, talk_end_chk, 0};

constexpr u32 kPipeSync = 0xE7000000u;
constexpr u32 kOtherMode = 0xEF802C30u;      // translucent 2-D fill
constexpr u64 kOtherModeLo = 0x504340u;
constexpr u32 kCombineHi = 0xFCFFFFFFu;      // the primitive colour alone
constexpr u64 kCombineLo = 0xFFFDF6FBu;

}  // namespace

// The line moves 15 pixels in aMJN4_LINE_US microseconds: y is 127 at the start, 119.5 half-way
// and 112 at the end.
f32 aMJN4_line_y(s64 t) { return 127.0f - 15.0f * (f32)t / (f32)aMJN4_LINE_US; }

// Falls from 250 to 50 over the same time, with 150 half-way. The result fits a u8 because the
// caller stops drawing at aMJN4_LINE_US.
u8 aMJN4_line_alpha(s64 t) { return (u8)(s32)(250.0f - 200.0f * (f32)t / (f32)aMJN4_LINE_US); }

void aMJN4_prenmi_draw(Game_play* play) {
    if (l_fade_alpha == 0 || play == nullptr || play->game.graph == nullptr) return;
    THA_GA* list = gfx_buf_overlay(play->game.graph);
    // Room for 16 commands is required before anything is written, so a nearly full list gets
    // neither the black nor the line.
    if (list->tha.start == nullptr || THA_GA_getFreeBytes(list) < (s32)(16 * sizeof(Gfx))) return;
    Gfx* cursor = THA_GA_getHeadPtr(list);
    fade_black_draw(&cursor, l_fade_alpha);
    // The black was written through the local cursor, so the head must be stored back before
    // gfx_buf_append adds to the same list.
    THA_GA_setHeadPtr(list, cursor);
    if (l_fake_reset_time == 0) return;
    const s64 t = OSTicksToMicroseconds(osGetTime() - l_fake_reset_time);
    if (t >= aMJN4_LINE_US) return;
    const f32 y = aMJN4_line_y(t);
    // Coordinates are in quarter pixels: a line at y 127 runs from 508 to 512, one pixel high, and
    // the right edge 1280 still fits the 12-bit field.
    const u32 uly = (u32)(s32)(y * 4.0f), lry = (u32)(s32)((y + 1.0f) * 4.0f), lrx = 320u * 4u;
    gfx_buf_append(list, kPipeSync, 0);
    gfx_buf_append(list, kOtherMode, kOtherModeLo);
    gfx_buf_append(list, kCombineHi, kCombineLo);
    // The line's alpha goes into the lowest byte of the colour word, below three full bytes for
    // white.
    gfx_buf_append(list, 0xFA000000u, 0xFFFFFF00u | aMJN4_line_alpha(t));
    gfx_buf_append(list, 0xF6000000u | ((lrx & 0xFFF) << 12) | (lry & 0xFFF), (uly & 0xFFF));
    gfx_buf_append(list, kPipeSync, 0);
}

void aMJN4_setup_think_proc(Actor* actor, Game_play* play, s32 row) {
    // The 7 has to match the number of rows in kRows.
    aMJN_setup_row(actor, play, kRows, 7, row, &mj4(actor)->msg_idx);
}

void aMJN4_actor_ct(Actor* actor, Game_play* play) {
    // A fake reset left half-way by a scene change must not darken the next visit.
    l_fade_alpha = 0;
    l_fake_reset_time = 0;
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    Npc_Majin4* m = mj4(actor);
    m->talk_step = nullptr;
    m->black_timer = 0;
    // -1 means that no sound change is pending.
    m->sound_delay = -1;
}

Actor_profile actor_profile_105 = {
    aMJN4_PROFILE_ID, ACTOR_PART_NPC, 0,          0x30,           aMJN4_NPC_ID, 3, {}, sizeof(Npc_Majin4), aMJN4_actor_ct,
    aMJN_visit_dt,    aNS_actor_init, aMJN_draw_none, aNS_actor_save,
};
extern Actor_profile Npc_Majin4_Profile __attribute__((alias("actor_profile_105")));
