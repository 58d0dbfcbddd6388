// Marrowby on the special NPC frame (outdoor engine, think-table kind): the
// rows he waits in, the song request talk, the show (lights down, the music,
// fifteen pages of the text roll with the weather changes, the closing
// caption), the after-show call with the recording, and the birthday round.
//
// The stage (clip slot 54) owns the show's light, its music sections and its
// texts. While no stage stands every show row ends on a count he keeps
// himself, so that a show never hangs on a stage that is not there.
#include "ac_npc_marrowby.h"

#include "ac_npc_special.h"

#include "actor/structures/ac_mikanbox.h"

#include "actor/insects/ac_weather.h"
#include "actors/m_clip.h"
#include "actors/actor_neighbours.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/game.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "sound/m_bgm_pscomp.h"
#include "static/zaudio/sound.h"
#include "submenu/m_submenu.h"
#include "villagers/m_birthday.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_mail.h"
#include "message/m_txt.h"
#include "libcq/qrand.h"
#include "pc_main.h"

#include <cstdlib>
#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// Only aNMB_schedule_proc uses this, to pick the think that the engine is given at schedule phase
// 0.
constexpr aNS_variant kVariant = aNS_FIELD;

// The cast checks nothing. It holds for actors made from the profile at the end, which asks for
// sizeof(Npc_Marrowby) bytes.
Npc_Marrowby* nmb(Actor* a) { return reinterpret_cast<Npc_Marrowby*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }
// The clip is looked up anew at each call and is null while no stage stands, so callers test both
// the clip and the single procedure they want before they use it.
const Mikanbox_clip* stage() { return static_cast<const Mikanbox_clip*>(CLIP(CLIP_MIKANBOX)); }
const Weather_clip* weather() { return static_cast<const Weather_clip*>(CLIP(CLIP_WEATHER)); }
Private_info* player_record() { return common_data.now_private; }
// One profile serves two musicians, told apart by this id alone. It decides which event is
// notified, which waiting rows are used, which talks are offered and which song is the fallback.
bool birthday_musician(const Actor* a) { return a->fg_name == aNMB_BIRTHDAY_NPC_ID; }
bool visitor() { return common_data.player_no >= PLAYER_NUM; }

// Said once per run: the show runs on his own counts.
void log_no_stage() {
    static bool logged = false;
    if (logged) return;
    logged = true;
    pc_log("[PC] musician: no stage stands; the show's rows end on their own frame counts\n");
}

// These values index proc_table, so both must keep the same order.
enum {
    MAIN_NONE, MAIN_WAIT, MAIN_ROLL, MAIN_ROLL1, MAIN_ROLL2, MAIN_ROLL4, MAIN_ROLL_END, MAIN_BDMSG1, MAIN_BDMSG2,
};
enum { REQ_NONE, REQ_NORM, REQ_FORCE };
enum { ROW_NUM = 19 };
// A row is one step of his behaviour. main indexes proc_table, stage_init is the number given to
// stage_init(), and talk_request indexes talk_request_table. msg_idx is looked up in norm_msg for
// REQ_NORM and in after_show_msg for REQ_FORCE. after_talk is the row taken when a talk ends,
// unless the talk writes another one to step_after_talk.
struct Row {
    u8 main, stage_init, talk_request, msg_idx, after_talk;
};
// Rows 0-3 wait for the player. The song show runs 4, 5, 6, then 7 once for each further page,
// then 8 and 9. The birthday show runs 10, 11, 12, 13. Rows 9 and 13 both leave through
// step_after_show to one of the forced talks in 14-18, which go back to row 0. next_row only adds
// one, so rows that follow each other in a show must stay neighbours.
const Row dt_tbl[ROW_NUM] = {
    {MAIN_WAIT, 0, REQ_NORM, 0, 0},      {MAIN_WAIT, 0, REQ_NORM, 1, 1},      {MAIN_WAIT, 0, REQ_NORM, 2, 2},
    {MAIN_WAIT, 0, REQ_NORM, 3, 3},      {MAIN_ROLL, 1, REQ_NONE, 0, 4},      {MAIN_ROLL1, 2, REQ_NONE, 0, 5},
    {MAIN_ROLL2, 3, REQ_NONE, 0, 6},     {MAIN_ROLL2, 4, REQ_NONE, 0, 7},     {MAIN_ROLL4, 0, REQ_NONE, 0, 8},
    {MAIN_ROLL_END, 5, REQ_NONE, 0, 9},  {MAIN_ROLL, 1, REQ_NONE, 0, 10},     {MAIN_BDMSG1, 7, REQ_NONE, 0, 11},
    {MAIN_BDMSG2, 0, REQ_NONE, 0, 12},   {MAIN_ROLL_END, 5, REQ_NONE, 0, 13}, {MAIN_NONE, 6, REQ_FORCE, 0, 0},
    {MAIN_NONE, 6, REQ_FORCE, 1, 0},     {MAIN_NONE, 6, REQ_FORCE, 2, 0},     {MAIN_NONE, 6, REQ_FORCE, 3, 0},
    {MAIN_NONE, 6, REQ_FORCE, 4, 0},
};
// Indexed by the msg_idx of waiting rows 0-3: out of his view, the usual talk, already asked, and
// first meeting.
const s32 norm_msg[4] = {7059, 7060, 7061, 7072};
// Same order as rows ROW_GIVEN to ROW_LOCKED, whose msg_idx runs from 0 to 4.
const s32 after_show_msg[5] = {7071, 7070, 7066, 7368, 7075};

// Positions in dt_tbl. A row added or moved there has to be followed here, as talks and think
// mains jump by these numbers.
enum {
    ROW_SHOW = 4, ROW_MUSIC = 5, ROW_FIRST_PAGE = 6, ROW_NEXT_PAGE = 7, ROW_CAPTION = 8, ROW_SHOW_END = 9,
    ROW_BD_SHOW = 10, ROW_BD_END = 13,
    ROW_GIVEN = 14, ROW_FULL = 15, ROW_NO_TITLE = 16, ROW_AFTER_BD = 17, ROW_LOCKED = 18,
};
// Indexes into talk_proc_table. PROC_NONE has a null entry there, so the talk simply runs to its
// end.
enum {
    PROC_NONE, PROC_SELECT0, PROC_SELECT1, PROC_STOP_PLAYER, PROC_SUBMENU, PROC_SUBMENU2, PROC_GIVE, PROC_BD1,
    PROC_BD2, PROC_BD_MSG_W, PROC_BD_SUBMENU_W, PROC_SELECT2, PROC_NUM,
};
enum { BIRTHDAY_SONG = 374, SONG_MUSIC_BASE = 128, SHOW_SONG_FIRST = 70, NO_SUCH_TITLE = 10892 };
enum { SUBMENU_LEDIT = 4, SUBMENU_LETTER = 12 };
enum { PLAYER_DEMO_WAIT = 75 };
// The birthday texts: header, body and footer lengths and their fade.
enum { BD_FADE_FRAMES = 40 };

// ---- the event's records --------------------------------------------------------------

u8* save_area() { return mEv_get_save_area(aNMB_CONCERT_EVENT, aNMB_SAVE_AREA_ID); }
u8* common_area() { return mEv_get_common_area(aNMB_CONCERT_EVENT, aNMB_COMMON_AREA_ID); }

// The event areas are plain bytes, so the word is copied out instead of being read through a cast
// pointer, which would need an aligned address.
u16 read_u16(const u8* p) {
    u16 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
void write_u16(u8* p, u16 v) { std::memcpy(p, &v, sizeof(v)); }

// A player's bit: value << player in the saved word; a visitor's value in
// the run-time word.
void bitset(u16 value) {
    // A visitor's number is PLAYER_NUM or more and has no place in the saved word, so the value
    // goes unshifted into the common area.
    if (visitor()) {
        if (u8* c = common_area()) write_u16(c, read_u16(c) | value);
        return;
    }
    // Value 1 for player 2 sets bit 2. Two different values must therefore lie at least PLAYER_NUM
    // bits apart, or one player's mark would read as another player's mark of the other kind.
    if (u8* s = save_area()) write_u16(s, (u16)(read_u16(s) | (value << common_data.player_no)));
}
// A missing area reads as "not set", just as bitset drops the mark when there is no area to write
// to.
bool bitcheck(u16 value) {
    if (visitor()) {
        const u8* c = common_area();
        return c != nullptr && (read_u16(c) & value) != 0;
    }
    const u8* s = save_area();
    return s != nullptr && (read_u16(s) & (value << common_data.player_no)) != 0;
}

// ---- stage operations (each does nothing, or his own count, without a stage) ----

void stage_roll(Actor* a, Game_play* p) {
    if (const Mikanbox_clip* c = stage(); c != nullptr && c->roll_proc != nullptr) {
        c->roll_proc(a, p);
        return;
    }
    // Own count for a show without a stage. It stops at 0x7FFF so that it can't wrap to a negative
    // number and fall below the limits it is compared with.
    Npc_Marrowby* m = nmb(a);
    if (m->stage_frame < 0x7FFF) m->stage_frame++;
}
void stage_sound(Actor* a, Game_play* p, s32 last) {
    if (const Mikanbox_clip* c = stage(); c != nullptr && c->sound_proc != nullptr) c->sound_proc(a, p, last);
}
// False without a stage, so a wait on a section also needs a frame count that can end it.
bool stage_section(s32 n) {
    const Mikanbox_clip* c = stage();
    return c != nullptr && c->section_chk != nullptr && c->section_chk(n) != 0;
}
s32 stage_section_now() {
    const Mikanbox_clip* c = stage();
    return c != nullptr && c->section_get != nullptr ? c->section_get() : -1;
}
// The show's music sounds (with no stage there is nothing to wait for).
bool music_sounding() {
    const Mikanbox_clip* c = stage();
    if (c == nullptr || c->section_get == nullptr) return true;
    // Section 0 or below counts as music that has not started yet.
    return c->section_get() > 0;
}
s32 song_music(Actor* a) {
    if (const Mikanbox_clip* c = stage(); c != nullptr && c->bgm_no != nullptr) return c->bgm_no(a);
    // Without a stage the number is worked out here: song 5 gives music 133, and the birthday
    // musician always gets BIRTHDAY_SONG.
    return birthday_musician(a) ? BIRTHDAY_SONG : SONG_MUSIC_BASE + nmb(a)->song;
}
void song_name(s32 slot, s32 song) {
    if (const Mikanbox_clip* c = stage(); c != nullptr && c->set_itemstr != nullptr) c->set_itemstr(slot, song);
}

void set_weather(s16 kind, s16 level) {
    const Weather_clip* w = weather();
    if (w != nullptr && w->RequestChangeWeather != nullptr) w->RequestChangeWeather(w->owner, kind, level);
}

// The submenu lock's owner label during a show (the play scene's).
constexpr s32 kShutterLabel = 0x5D;
// Takes the lock only if the label may be changed now. release_shutter gives it back only if the
// show's label still owns it, so neither call disturbs a lock held under another label.
void ban_shutter(Game_play* p) {
    if (mSM_CheckAbleChange_unable_shutter_label(p, kShutterLabel)) mSM_Set_unable_shutter_label(p, kShutterLabel);
}
void release_shutter(Game_play* p) {
    if (mSM_CheckOwner_unable_shutter_label(p, kShutterLabel)) mSM_Set_unable_shutter_label(p, 0);
}
// Talk set-ups receive only the actor, so they reach the play scene through the running game. The
// cast expects that game to be a Game_play.
Game_play* live_play() { return reinterpret_cast<Game_play*>(gamePT); }

// Asked for at construction and again whenever a talk ends, so act 13 is what he returns to.
void request_enso(Npc_actor* npc) { aNS_set_request_act(npc, aNS_SPECIAL_PRIORITY, 13, 0); }

// ---- the rows' own set-ups ---------------------------------------------------------------

void stage_init(Actor* a, Game_play* p, s32 n) {
    // Runs once at each row set-up, also when the same row is set up again. His own part comes
    // first, so the stage's think_init sees the fields already prepared. Numbers 0 and 6 have no
    // part of their own and only reach the stage.
    Npc_Marrowby* m = nmb(a);
    switch (n) {
    case 1:  // lights down
        mBGMPsComp_make_ps_quiet(360);
        m->roll_timer = aNMB_ROLL_WAIT;
        set_weather(0, 0);
        aNMB_show_flags &= (u16)~aNMB_SHOW_OVER;
        m->held_frame = 255;
        // The count starts with the lights going down and runs on through row 5, so in the song
        // show aNMB_MUSIC_START_LIMIT is measured from here and not from the start of the music.
        m->stage_frame = 0;
        common_data.staffroll_light_radius = 120;
        m->head_up = 0;
        m->npc.condition_flags = 0x100;
        break;
    case 2:  // the music
        // The show's music is requested before the quiet request is withdrawn, so at every moment
        // one of the two is in force.
        mBGMPsComp_make_ps_demo((u16)song_music(a), 360);
        mBGMPsComp_delete_ps_quiet();
        m->npc.condition_flags = 0x500;
        Camera2_request_main_staff_roll(p, get_player_actor_withoutCheck(p), a, 5, 11, 0);
        break;
    case 3:  // the first page
        m->text_page = 0;
        m->text_frame = 0;
        aNMB_show_flags |= aNMB_SHOW_PAGE;
        // show_frame counts from the first page across all pages and the caption, while text_frame
        // starts again with each page. The weather table and the caption's fade are both measured
        // on show_frame.
        m->show_frame = 0;
        break;
    case 4:  // the next page
        m->text_frame = 0;
        break;
    case 5:  // the show ends
        // The request is withdrawn by number, and song_music works that number out again from the
        // song. The song must not change between the start of the music and this row.
        mBGMPsComp_delete_ps_demo((u16)song_music(a), 360);
        if (const Weather_clip* w = weather()) {
            // The show's weather requests leave common_data.weather as it is here, so the weather
            // to go back to is read from there.
            if (w->RequestChangeWeather != nullptr)
                w->RequestChangeWeather(w->owner, common_data.weather, common_data.weather_intensity);
            if (w->StartSysLevSE != nullptr) w->StartSysLevSE();
        }
        mBGMPsComp_scene_mode(1);
        m->roll_timer = aNMB_ROLL_WAIT;  // the light comes back up
        break;
    case 7:  // the birthday show's music
        // The number of valid birthday messages is fixed here for the whole round. It goes to the
        // camera now and to the music's loop count in main_bdmsg1.
        m->bd_count = (u8)mBm_get_validity_birthday_msg_num();
        m->bd_shown = 0;
        m->bd_section = 0;
        // Starts again from zero, so the birthday show's limits are measured from its music and
        // leave out the wait for the lights.
        m->stage_frame = 0;
        mBGMPsComp_make_ps_demo(BIRTHDAY_SONG, 360);
        m->npc.condition_flags = 0x500;
        Camera2_request_main_staff_roll(p, get_player_actor_withoutCheck(p), a, 5, 12, m->bd_count);
        break;
    default:
        break;
    }
    const Mikanbox_clip* c = stage();
    if (c == nullptr) {
        // Rows with number 0 ask nothing of the stage, so plain waiting without one is not logged.
        if (n != 0) log_no_stage();
        return;
    }
    // Only the two page set-ups hand over a text, chosen by text_page, which main_roll2 has
    // already moved on for number 4.
    if (n == 3 || n == 4) {
        if (c->set_string != nullptr) c->set_string(m->text_page);
    }
    if (c->think_init != nullptr) c->think_init(a, p, n);
}

// ---- think mains -------------------------------------------------------------------------

void next_row(Actor* a, Game_play* p) { aNMB_setup_think_proc(a, p, nmb(a)->think_step + 1); }

// Picks the waiting row from the player's direction and history. Outside the range of 4000 either
// way it is row 0. Inside it the birthday musician uses row 1, and the other one row 3 until the
// player has met him, then row 1, then row 2 once the song question has been answered.
void main_wait(Actor* a, Game_play* p) {
    Npc_Marrowby* m = nmb(a);
    s32 want = 0;
    const s32 angle = a->player_angle_y;
    if (angle >= -4000 && angle <= 4000) {
        if (birthday_musician(a)) {
            want = 1;
        } else {
            const Private_info* pr = player_record();
            const bool met = pr != nullptr && (pr->state_flags & aNMB_MET_FLAG) != 0;
            want = !met ? 3 : bitcheck(aNMB_BIT_ASKED) ? 2 : 1;
        }
    }
    // Set up only on a change. Doing it every frame would also run the stage's think_init every
    // frame.
    if (want != m->think_step) aNMB_setup_think_proc(a, p, want);
}

void main_roll(Actor* a, Game_play* p) {
    Npc_Marrowby* m = nmb(a);
    stage_roll(a, p);
    // A timer of 2 holds the row for two calls and moves on in the third.
    if (m->roll_timer < 1) next_row(a, p);
    else m->roll_timer--;
}

// The music is read before it is waited for: the stage only learns the
// section when its sound step runs, so the wait must not come first.
void main_roll1(Actor* a, Game_play* p) {
    Npc_Marrowby* m = nmb(a);
    stage_sound(a, p, 4);
    if (!music_sounding()) return;
    stage_roll(a, p);
    // The pages begin when the music reaches section 2. The frame limit covers the case where that
    // section is not reported, as without a stage.
    if (m->stage_frame > aNMB_MUSIC_START_LIMIT || stage_section(2)) next_row(a, p);
}

// aNMB_roll_weather_at compares for equality, so show_frame has to pass through every value. A
// skipped frame could lose a change and leave the weather before it running.
void roll_weather(Actor* a) {
    s16 kind, level;
    if (aNMB_roll_weather_at(nmb(a)->show_frame, &kind, &level)) set_weather(kind, level);
}

void main_roll2(Actor* a, Game_play* p) {
    Npc_Marrowby* m = nmb(a);
    stage_sound(a, p, 4);
    m->text_frame++;
    m->show_frame++;
    stage_roll(a, p);
    roll_weather(a);
    if (m->text_frame < aNMB_PAGE_FRAMES) return;
    // old is the page just finished. With N pages, old = N - 2 sets up the last page and old = N -
    // 1 goes on to the caption.
    const u8 old = m->text_page++;
    if (old < aNMB_PAGE_NUM - 1) {
        aNMB_setup_think_proc(a, p, ROW_NEXT_PAGE);
    } else {
        // text_page now equals aNMB_PAGE_NUM, one past the last page. Dropping the page flag in
        // the same step keeps the draw from asking the stage for a page that does not exist.
        aNMB_show_flags = (u16)((aNMB_show_flags & ~aNMB_SHOW_PAGE) | aNMB_SHOW_OVER);
        aNMB_setup_think_proc(a, p, ROW_CAPTION);
    }
}

// The alpha is kept in the concert event's save area. Without that area there is nowhere to put it
// and the call does nothing.
void set_caption_alpha(u8 alpha) {
    if (u8* s = save_area()) s[aNMB_AREA_ALPHA] = alpha;
}

// show_frame runs on from the last page, capped at 0x7FFF, and drives the caption's fade through
// aNMB_caption_alpha.
void main_roll4(Actor* a, Game_play* p) {
    Npc_Marrowby* m = nmb(a);
    if (m->show_frame < 0x7FFF) m->show_frame++;
    stage_roll(a, p);
    set_caption_alpha(aNMB_caption_alpha(m->show_frame));
    stage_sound(a, p, 4);
    // Section 4 may end the show, but only after the caption has faded out. aNMB_SHOW_END ends it
    // whatever the music reports.
    if (m->show_frame >= aNMB_SHOW_END || (stage_section(4) && m->show_frame >= aNMB_CAPTION_GONE + 1)) {
        set_caption_alpha(0);
        aNMB_setup_think_proc(a, p, ROW_SHOW_END);
    }
}

// Shared by both shows. The row is held for the roll timer, which stage set-up 5 started, and only
// then are the show's condition flags cleared.
void main_roll_end(Actor* a, Game_play* p) {
    Npc_Marrowby* m = nmb(a);
    if (m->head_up) {
        if (const Mikanbox_clip* c = stage(); c != nullptr && c->head_up != nullptr) c->head_up(a);
    }
    if (m->roll_timer > 0) {
        m->roll_timer--;
        return;
    }
    m->npc.condition_flags = 0;
    // Chosen before the show began, by the talk that settled the song or by to_birthday_demo.
    aNMB_setup_think_proc(a, p, m->step_after_show);
}

void main_bdmsg1(Actor* a, Game_play* p) {
    Npc_Marrowby* m = nmb(a);
    stage_sound(a, p, 10);
    if (!music_sounding()) return;
    if (stage() == nullptr) {
        stage_roll(a, p);
        if (m->stage_frame > aNMB_MUSIC_START_LIMIT) next_row(a, p);
        return;
    }
    // The stage counts the show on; a sequencer that never reports the
    // music's start leaves it to the same bound as the song show's.
    stage_roll(a, p);
    if (stage_section(1) || m->stage_frame > aNMB_MUSIC_START_LIMIT) {
        // The music repeats according to the number of messages, so this has to be set before row
        // 12 starts to follow its sections.
        Na_SetBirthdayLoopCount((s8)m->bd_count);
        // From here show_frame is the watch count of main_bdmsg2: frames spent in one unchanged
        // section.
        m->show_frame = 0;
        next_row(a, p);
    }
}

// The music leads the birthday texts. Sections 2, 4 and 6 start header, body and footer of message
// bd_shown and fade them in, 3, 5 and 8 fade them out, 7 counts the message as shown, 9 marks the
// show as over and 11 leaves the row. The first switch acts once on entering a section, the second
// on every frame inside it.
void main_bdmsg2(Actor* a, Game_play* p) {
    Npc_Marrowby* m = nmb(a);
    stage_sound(a, p, 10);
    if (stage() == nullptr) {
        // No sections to follow: the roll ends on his own count.
        stage_roll(a, p);
        if (m->stage_frame > 2 * aNMB_MUSIC_START_LIMIT) {
            aNMB_show_flags |= aNMB_SHOW_OVER;
            next_row(a, p);
        }
        return;
    }
    const s32 sec = stage_section_now();
    // Music that stays in one section for as long as the whole birthday
    // round lasts without a stage has stopped reporting: the round ends.
    if (sec == m->bd_section && ++m->show_frame > 2 * aNMB_MUSIC_START_LIMIT) {
        aNMB_show_flags |= aNMB_SHOW_OVER;
        next_row(a, p);
        return;
    }
    if (sec != m->bd_section) {
        m->show_frame = 0;
        m->bd_section = (u8)sec;
        // The three part flags are dropped before the next part is started. Clearing them after
        // the start calls below would also wipe out a flag set by the part that has just begun.
        if (sec == 2 || sec == 4 || sec == 6 || sec == 9)
            aNMB_show_flags &= (u16)~(aNMB_SHOW_BD_HEADER | aNMB_SHOW_BD_BODY | aNMB_SHOW_BD_FOOTER);
        switch (sec) {
        case 2:
            aMKBC_bdmsg_start(0, m->bd_shown);
            m->text_frame = 0;
            break;
        case 4:
            aMKBC_bdmsg_start(1, m->bd_shown);
            m->text_frame = 0;
            break;
        case 6:
            aMKBC_bdmsg_start(2, m->bd_shown);
            m->text_frame = 0;
            break;
        case 7:
            // bd_shown is both the index of the message on show and the number finished. It stops
            // at bd_count, so further passes through section 7 can't raise it past the end.
            if (m->bd_shown < m->bd_count) m->bd_shown++;
            break;
        case 9:
            aNMB_show_flags |= aNMB_SHOW_OVER;
            break;
        case 11:
            next_row(a, p);
            return;
        default:
            break;
        }
    }
    switch (sec) {
    case 3: case 5: case 8:
        if (m->text_frame > 0) m->text_frame--;
        break;
    case 2: case 4: case 6:
        if (m->text_frame < BD_FADE_FRAMES) m->text_frame++;
        break;
    case 7:
        // bd_shown has already been raised for this section. With two messages the first footer
        // fades here (1 < 2), while the second stays up (2 < 2 fails) and fades in section 8.
        if (m->bd_shown < m->bd_count && m->text_frame > 0) m->text_frame--;
        break;
    default:
        break;
    }
}

// Ordered by the MAIN_ values. The null for MAIN_NONE serves the after-show rows, which do nothing
// but request their talk.
const aNPC_actor_proc proc_table[] = {
    nullptr, main_wait, main_roll, main_roll1, main_roll2, main_roll4, main_roll_end, main_bdmsg1, main_bdmsg2,
};

// ---- talks ------------------------------------------------------------------------------

void set_norm_talk_info(Actor* a);
void set_force_talk_info(Actor* a);

// A change of row sets talk_suppress, which uses up the first request of the new row. The talk can
// therefore start one call later at the earliest. force_talk_request works the same way.
void norm_talk_request(Actor* a, Game_play*) {
    Npc_Marrowby* m = nmb(a);
    if (m->talk_suppress) {
        m->talk_suppress = 0;
        return;
    }
    mDemo_Request(aNS_DEMO_TALK, a, set_norm_talk_info);
}
void force_talk_request(Actor* a, Game_play*) {
    Npc_Marrowby* m = nmb(a);
    if (m->talk_suppress) {
        m->talk_suppress = 0;
        return;
    }
    mDemo_Request(aNS_DEMO_SPEAK, a, set_force_talk_info);
}
// Stands in during shows and while a talk runs, so that the engine can call the request without a
// null check.
void no_talk_request(Actor*, Game_play*) {}
const aNPC_actor_proc talk_request_table[] = {no_talk_request, norm_talk_request, force_talk_request};

// The recording goes into the pockets before the show starts, and the after-show talk only plays
// the hand-over. The result is kept in step_after_show. With full pockets the received bit stays
// clear, so the player can still ask for a song in a later talk.
void give_merody(Actor* a) {
    Npc_Marrowby* m = nmb(a);
    Private_info* pr = player_record();
    if (pr != nullptr && mPr_GetPossessionItemIdx(pr, 0) != -1) {
        m->step_after_show = ROW_GIVEN;
        mPr_SetFreePossessionItem(pr, (u16)(aNMB_MUSIC_ITEM + m->song), 0);
        bitset(aNMB_BIT_RECEIVED);
        if (const Mikanbox_clip* c = stage(); c != nullptr && c->check_merody != nullptr) c->check_merody(m->song);
    } else {
        m->step_after_show = ROW_FULL;
    }
}

// Sends the current talk into the birthday show. step_after_talk overrides the row's own value
// from dt_tbl, so row 10 follows when the talk ends and ROW_AFTER_BD follows the show.
void to_birthday_demo(Actor* a) {
    Npc_Marrowby* m = nmb(a);
    m->step_after_show = ROW_AFTER_BD;
    m->song = SHOW_SONG_FIRST;
    aNMB_change_talk_proc(a, PROC_STOP_PLAYER);
    m->step_after_talk = ROW_BD_SHOW;
}

// Gives 70, 71 or 72: a draw of 0.7 becomes 2.1, cut to 2, so song 72. These lie just above the
// range talk_submenu2 accepts from a title, so none of them is given out as a recording there.
u8 random_show_song() {
    s32 r = (s32)(fqrand() * 3.0f);
    if (r < 0) r = 0;
    if (r > 2) r = 2;
    return (u8)(SHOW_SONG_FIRST + r);
}

// Player n's birthday as the month's name and two digits of the day; 29
// February reads 1 March in a year whose February has 28 days.
void set_birthday_str(s32 n) {
    const Private_info& pr = Save_Get(private_info)[n];
    s32 month = pr.birthday.month, day = pr.birthday.day;
    if (month == 2 && day == 29 && lbRTC_GetDaysByMonth(common_data.time.now_time.year, 2) == 28) {
        month = 3;
        day = 1;
    }
    u8 text[16];
    s32 len = 0;
    u8 month_name[12];
    std::memset(month_name, ' ', sizeof(month_name));
    mFont_UnintToString(month_name, sizeof(month_name), month, 4, 1, 0, 1);
    // Cuts the padding off, so the single space before the day follows the name directly. At most
    // 12 + 1 + 2 bytes are written to the 16 of text.
    const s32 mlen = mMl_strlen(month_name, sizeof(month_name), ' ');
    std::memcpy(text, month_name, mlen);
    len = mlen;
    text[len++] = ' ';
    // The day always has two digits, so the 5th reads "05".
    text[len++] = (u8)('0' + day / 10);
    text[len++] = (u8)('0' + day % 10);
    mMsg_Set_free_str(window(), 1, text, len);
}

// Starts the writing of a message for player n. If one has already been sent, the talk first asks
// through PROC_BD2; otherwise PROC_BD1 leads straight to the letter screen. bd_receiver remembers
// n so that a later search can go on from there.
void birthday_init(Actor* a, s32 n) {
    Npc_Marrowby* m = nmb(a);
    m->bd_receiver = (s16)n;
    if (mBm_chk_send_birthday_msg(n)) {
        aNS_set_talk_msg(a, 7362);
        aNMB_change_talk_proc(a, PROC_BD2);
    } else {
        aNS_set_talk_msg(a, 7358);
        aNMB_change_talk_proc(a, PROC_BD1);
    }
    // The slot's text is copied to the mail work area, which the letter screen edits, and
    // talk_bd_submenu_w copies it back. The slot may be null, and then both copies are left out.
    m->bd_slot = mBm_get_receive_are(n);
    if (m->bd_slot != nullptr) mBm_bdmsg_to_mailc(m->bd_slot, mBm_work_area_Mail(), n);
    // The name comes from a record: control bytes never reach the window.
    u8 name[PLAYER_NAME_LEN];
    std::memcpy(name, Save_Get(private_info)[n].personal_id.player_name, PLAYER_NAME_LEN);
    mMsg_filter_free_str(name, PLAYER_NAME_LEN);
    mMsg_Set_free_str(window(), 0, name, mMsg_Get_Length_String(name, PLAYER_NAME_LEN));
    set_birthday_str(n);
}

// Runs when the requested talk is granted. A message and a talk step are set first from the row,
// and the birthday branches then replace them where they apply, so the early values are the
// defaults.
void set_norm_talk_info(Actor* a) {
    Npc_Marrowby* m = nmb(a);
    const s32 idx = m->talk_msg_idx < 4 ? m->talk_msg_idx : 0;
    aNS_set_talk_msg(a, norm_msg[idx]);
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(1);
    if (idx == 3 && player_record() != nullptr) player_record()->state_flags |= aNMB_MET_FLAG;
    aNMB_change_talk_proc(a, idx >= 1 ? PROC_SELECT0 : PROC_NONE);
    if (idx < 1) return;
    if (birthday_musician(a)) {
        Private_info* pr = player_record();
        // The flag is kept in the player's record, so only the first talk goes straight into the
        // birthday show. Later talks offer messages to write, or ask first through PROC_SELECT2.
        if (pr != nullptr && (pr->birthday_msg_flags & 0x8000) == 0) {
            aNS_set_talk_msg(a, 7366);
            pr->birthday_msg_flags |= 0x8000;
            to_birthday_demo(a);
            return;
        }
        if (aNMB_show_flags & aNMB_SHOW_BD_ROUND) {
            // During a round each talk moves on to the next receiver. A result that is not above
            // the last one ends the round, and the search below starts afresh from -1.
            const s32 next = mBm_receive_msg(m->bd_receiver);
            if (next > m->bd_receiver) {
                birthday_init(a, next);
                return;
            }
            aNMB_show_flags &= (u16)~aNMB_SHOW_BD_ROUND;
        }
        m->bd_receiver = -1;
        const s32 first = mBm_receive_msg(-1);
        if (first != -1) {
            aNMB_show_flags = aNMB_SHOW_BD_ROUND;
            birthday_init(a, first);
            return;
        }
        aNMB_change_talk_proc(a, PROC_SELECT2);
        aNS_set_talk_msg(a, 7367);
        return;
    }
    // On the first meeting (index 3) no birthday message is brought up, and the song question
    // follows directly.
    if (idx == 1 || idx == 2) {
        const s32 n = mBm_receive_msg(m->bd_receiver);
        if (n != -1) birthday_init(a, n);
    }
}

void set_force_talk_info(Actor* a) {
    Npc_Marrowby* m = nmb(a);
    const s32 idx = m->talk_msg_idx < 5 ? m->talk_msg_idx : 0;
    aNS_set_talk_msg(a, after_show_msg[idx]);
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(1);
    aNMB_change_talk_proc(a, idx == 0 ? PROC_GIVE : PROC_NONE);
    // The voice melody is put aside for this talk and restored in aNMB_talk_end_chk. The test for
    // zero keeps a repeated call from overwriting the saved value with 0.
    if (m->npc.voice_melody != 0) {
        m->saved_voice = m->npc.voice_melody;
        m->npc.voice_melody = 0;
    }
    // Ends the submenu lock taken at PROC_STOP_PLAYER. Both shows lead to a forced talk, so this
    // is where the lock is given back.
    if (Game_play* p = live_play()) release_shutter(p);
}

bool answered() { return mMsg_Check_MainNormalContinue(window()) == 1; }
s32 choice_num() { return mChoice_Get_ChoseNum(mChoice_Get_base_window_p()); }

// Waits until the message has set the order value to 1 and the window is ready to continue. The
// value is then cleared so that one answer is handled once. Either answer sets the asked bit,
// which moves later talks to row 2.
void talk_select0(Actor* a, Game_play*) {
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) != 1 || !answered()) return;
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, 0);
    bitset(aNMB_BIT_ASKED);
    if (choice_num() == 0) {
        if (bitcheck(aNMB_BIT_RECEIVED)) {
            aNS_continue_msg(7063, false);
            aNMB_change_talk_proc(a, PROC_NONE);
        } else {
            aNS_continue_msg(7064, false);
            aNMB_change_talk_proc(a, PROC_SELECT1);
        }
    } else {
        aNMB_change_talk_proc(a, PROC_NONE);
    }
}

// The first choice lets him pick a song, and the other opens the title entry. A drawn song is
// settled at once, with its name, its recording and the row after the talk, while the entry needs
// three steps: hide the window, open the submenu, read the result.
void talk_select1(Actor* a, Game_play*) {
    Npc_Marrowby* m = nmb(a);
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) != 2 || !answered()) return;
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, 0);
    if (choice_num() == 0) {
        m->song = aNMB_draw_song(m->last_random_song);
        m->last_random_song = m->song;
        song_name(1, m->song);
        song_name(2, m->song);
        aNS_continue_msg(7069, false);
        aNMB_change_talk_proc(a, PROC_STOP_PLAYER);
        m->step_after_talk = ROW_SHOW;
        give_merody(a);
    } else {
        mMsg_request_main_disappear_wait_type1(window());
        aNMB_change_talk_proc(a, PROC_SUBMENU);
    }
}

// The submenu opens only after the message window has finished its disappearance, and it is given
// the title buffer in the event's save area, or null if there is no area.
void talk_submenu(Actor* a, Game_play* p) {
    if (!mMsg_Check_main_wait(window())) return;
    aNMB_change_talk_proc(a, PROC_SUBMENU2);
    u8* area = save_area();
    mSM_open_submenu_new(&p->submenu, SUBMENU_LEDIT, 4, 0, area != nullptr ? area + aNMB_AREA_TITLE : nullptr);
    mMsg_request_main_appear_wait_type1(window());
}

// Goes on only when the submenu has fully closed and the window is waiting again. Every branch
// below sets the song and step_after_show, as the show follows whether or not a recording is
// given.
void talk_submenu2(Actor* a, Game_play* p) {
    Npc_Marrowby* m = nmb(a);
    if (p->submenu.menu_kind != 0 || p->submenu.open_flag != 0) return;
    if (!mMsg_Check_not_series_main_wait(window())) return;
    if (const Mikanbox_clip* c = stage(); c != nullptr && c->set_itemstr3 != nullptr) {
        c->set_itemstr3();
    } else if (const u8* area = save_area()) {
        // The title was typed by the player, so control bytes are filtered out of a copy before it
        // enters the window.
        u8 title[aNMB_TITLE_LEN];
        std::memcpy(title, area + aNMB_AREA_TITLE, sizeof(title));
        mMsg_filter_free_str(title, sizeof(title));
        mMsg_Set_item_str(window(), 0, title, mMsg_Get_Length_String(title, sizeof(title)));
    }
    mMsg_Set_ForceNext(window());
    const u16 item = p->submenu.result_item;
    // Items from aNMB_MUSIC_ITEM up to 69 above it become songs 0-69, and anything else becomes
    // -1. Songs 0-57 are open to everyone. Songs 58-69 each need a bit of aNMB_unlocked_songs:
    // song 60 needs bit 2.
    const s32 song = item >= aNMB_MUSIC_ITEM && item < (s32)aNMB_MUSIC_ITEM + (s32)SHOW_SONG_FIRST ? item - aNMB_MUSIC_ITEM : -1;
    if (song < 0) {
        m->step_after_show = ROW_NO_TITLE;
        m->song = random_show_song();
        aNS_continue_msg(7065, false);
    } else if (song < 58) {
        m->song = (u8)song;
        song_name(2, song);
        give_merody(a);
        aNS_continue_msg(song <= 54 ? 7068 : 7067, false);
    } else if (aNMB_unlocked_songs & (1u << (song - 58))) {
        m->song = (u8)song;
        song_name(2, song);
        give_merody(a);
        aNS_continue_msg(7073, false);
    } else {
        m->step_after_show = ROW_LOCKED;
        m->song = random_show_song();
        aNS_continue_msg(7074, false);
    }
    aNMB_change_talk_proc(a, PROC_STOP_PLAYER);
    m->step_after_talk = ROW_SHOW;
}

// Runs during the closing words before a show. When the window disappears, the weather's sounds
// are stopped and the music scene mode is changed, once, guarded by stop_done. aNMB_talk_end_chk
// calls this before it tests for the end, so the player's demo wait can still be requested in the
// frame the talk closes.
void talk_stop_player(Actor* a, Game_play* p) {
    Npc_Marrowby* m = nmb(a);
    if (!m->stop_done && mMsg_Check_MainDisappear(window())) {
        if (const Weather_clip* w = weather(); w != nullptr && w->StopSysLevSE != nullptr) w->StopSysLevSE();
        mBGMPsComp_scene_mode(5);
        m->stop_done = 1;
    }
    if (aNS_talk_running(a)) return;
    if (mPlib_get_player_actor_main_index() == PLAYER_DEMO_WAIT) aNMB_change_talk_proc(a, PROC_NONE);
    else mPlib_request_main_demo_wait_type1(p, 0, a);
}

// The recording is supplied in the frame the hand-over code shows, before
// the engine's code step reads the item row.
void talk_give(Actor* a, Game_play*) {
    if (aNS_timing_code() != aNS_CODE_HAND_OVER) return;
    // Uses the song kept since give_merody, so m->song must not change during the show. The
    // pockets are not touched again.
    aNS_supply_item((u16)(aNMB_MUSIC_ITEM + nmb(a)->song), 7, 0);
    aNMB_change_talk_proc(a, PROC_NONE);
}

void talk_bd1(Actor* a, Game_play*) {
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) != 0) mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, 0);
    if (mDemo_Get_OrderValue(9, 8) != 2) return;
    mDemo_Set_OrderValue(9, 8, 0);
    mMsg_request_main_disappear_wait_type1(window());
    aNMB_change_talk_proc(a, PROC_BD_MSG_W);
}

// The first choice goes on to the letter as in a new message. Otherwise the birthday musician
// closes with his own line, while the other one returns to the song question.
void talk_bd2(Actor* a, Game_play*) {
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) == 0) return;
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, 0);
    if (choice_num() == 0) {
        aNMB_change_talk_proc(a, PROC_BD1);
    } else if (birthday_musician(a)) {
        aNMB_change_talk_proc(a, PROC_NONE);
        aNS_continue_msg(7076, false);
    } else {
        aNMB_change_talk_proc(a, PROC_SELECT0);
    }
}

void talk_bd_msg_w(Actor* a, Game_play* p) {
    if (!mMsg_Check_main_wait(window())) return;
    mSM_open_submenu_new(&p->submenu, SUBMENU_LETTER, 5, -1, mBm_work_area_Mail());
    aNMB_change_talk_proc(a, PROC_BD_SUBMENU_W);
}

void talk_bd_submenu_w(Actor* a, Game_play* p) {
    Npc_Marrowby* m = nmb(a);
    if (p->submenu.menu_kind != 0 || p->submenu.open_flag != 0) return;
    // The text is copied back and stamped with the current time however the letter screen was
    // closed, as its result is not looked at.
    if (m->bd_slot != nullptr) {
        mBm_mailc_to_bdmsg(mBm_work_area_Mail(), m->bd_slot);
        m->bd_slot->time = common_data.time.now_time;
    }
    if (birthday_musician(a)) {
        aNMB_change_talk_proc(a, PROC_NONE);
        aNS_continue_msg(7076, false);
    } else {
        aNMB_change_talk_proc(a, PROC_SELECT0);
    }
    // The window was hidden in talk_bd1. It must come back and be pushed on, or the talk would
    // stay at the point where the screen opened.
    mMsg_request_main_appear_wait_type1(window());
    mMsg_Set_ForceNext(window());
}

void talk_select2(Actor* a, Game_play*) {
    if (!answered()) return;
    if (choice_num() == 0) to_birthday_demo(a);
    else aNMB_change_talk_proc(a, PROC_NONE);
}

// Ordered by the PROC_ values. aNMB_change_talk_proc stores the entry, and aNMB_talk_end_chk calls
// it each time it checks the talk.
const aNPC_actor_proc talk_proc_table[PROC_NUM] = {
    nullptr,          talk_select0,  talk_select1, talk_stop_player,  talk_submenu,  talk_submenu2,
    talk_give,        talk_bd1,      talk_bd2,     talk_bd_msg_w,     talk_bd_submenu_w, talk_select2,
};

// ---- schedule and think --------------------------------------------------------------

void schedule_proc(Actor* a, Game_play* p, s32 phase) { aNMB_schedule_proc(a, p, phase); }

void move(Actor* a, Game_play* p) { aNMB_actor_move(a, p); }
// The profile's draw slot gets this empty one. The real draw, aNMB_actor_draw, is handed to the
// engine through ct_data.
void draw_none(Actor*, Game_play*) {}

const Npc_ct_data ct_data = {move, aNMB_actor_draw, 5, no_talk_request, aNMB_talk_init, aNMB_talk_end_chk, 0};

}  // namespace

u16 aNMB_show_flags = 0;
// Bit n opens song 58 + n for the title entry.
u16 aNMB_unlocked_songs = 0;

// ---- tables and draws -----------------------------------------------------------------

s32 aNMB_roll_weather_at(s32 show_frame, s16* kind, s16* level) {
    // Each entry is a show frame, a weather kind and a level. They come in pairs: kind 1 starts at
    // frame 1310 with level 3 and is set to level 0 at 1870. On any other frame the outputs are
    // left untouched, so the caller must test the result.
    static const s16 points[8][3] = {
        {1310, 1, 3}, {1870, 1, 0}, {2450, 4, 3}, {2970, 4, 0}, {3910, 2, 3}, {4800, 2, 0}, {5600, 3, 3}, {6350, 3, 0},
    };
    for (const auto& pt : points) {
        if (pt[0] == show_frame) {
            *kind = pt[1];
            *level = pt[2];
            return 1;
        }
    }
    return 0;
}

u8 aNMB_caption_alpha(s32 f) {
    constexpr f32 kStep = 3.1875f;  // 255 over 80 frames
    if (f <= aNMB_CAPTION_IN || f >= aNMB_CAPTION_GONE) return 0;
    // 40 frames into the fade-in gives 127.5, cut to 127. Both fades must last no more than 80
    // frames, or the value would leave the range of a byte.
    if (f < aNMB_CAPTION_FULL) return (u8)((f32)(f - aNMB_CAPTION_IN) * kStep);
    if (f <= aNMB_CAPTION_OUT) return 255;
    return (u8)(255.0f - (f32)(f - aNMB_CAPTION_OUT) * kStep);
}

u8 aNMB_draw_song(u8 last) {
    const Mikanbox_clip* c = stage();
    auto draw = [c]() -> u8 {
        if (c != nullptr && c->search_merody != nullptr) return (u8)c->search_merody();
        // Gives songs 0-54: a draw of 0.5 becomes 27.5, cut to song 27.
        s32 r = (s32)(fqrand() * 55.0f);
        return (u8)(r < 0 ? 0 : r > 54 ? 54 : r);
    };
    u8 song = draw();
    // Three more tries at most, so a repeat is rare but possible, and a stage that keeps returning
    // the same song can't hold the loop.
    for (s32 i = 0; i < 3 && song == last; i++) song = draw();
    return song;
}

// ---- the frame's entries ------------------------------------------------------------------

void aNMB_change_talk_proc(Actor* actor, s32 n) {
    Npc_Marrowby* m = nmb(actor);
    if (n < 0 || n >= PROC_NUM) n = PROC_NONE;
    m->talk_proc_no = (u8)n;
    m->talk_process = talk_proc_table[n];
    // This step carries the preparations for a show along with it, whichever talk chooses it.
    // Resetting stop_done lets talk_stop_player silence the surroundings again for a second show.
    if (n == PROC_STOP_PLAYER) {
        mEv_SetTitleDemo(-9);
        mDemo_Set_talk_return_demo_wait(1);
        m->stop_done = 0;
        if (Game_play* p = live_play()) ban_shutter(p);
    }
}

void aNMB_setup_think_proc(Actor* actor, Game_play* play, s32 row) {
    Npc_Marrowby* m = nmb(actor);
    if (row < 0 || row >= ROW_NUM) return;
    // Compared before think_step is overwritten. Setting up the same row again, as for each
    // further page, does not suppress a request.
    if (row != m->think_step) m->talk_suppress = 1;
    m->think_step = (u8)row;
    const Row& r = dt_tbl[row];
    m->think_main_no = r.main;
    m->npc.talk_request_proc = talk_request_table[r.talk_request];
    m->talk_msg_idx = r.msg_idx;
    // Only the default from the table. A talk that wants another row must write it after this
    // set-up.
    m->step_after_talk = r.after_talk;
    stage_init(actor, play, r.stage_init);
}

// Phase 0 prepares him with full weight and row 0. Every other phase runs the current row's main,
// if it has one.
void aNMB_think_proc(Actor* actor, Game_play* play, s32 phase) {
    Npc_Marrowby* m = nmb(actor);
    if (phase == 0) {
        actor->col_status.weight = 255;
        m->npc.hide_request = 0;
        aNMB_setup_think_proc(actor, play, 0);
        return;
    }
    const u8 n = m->think_main_no;
    if (n < sizeof(proc_table) / sizeof(proc_table[0]) && proc_table[n] != nullptr) proc_table[n](actor, play);
}

void aNMB_schedule_proc(Actor* actor, Game_play* play, s32 phase) {
    if (phase == 0) {
        nmb(actor)->npc.special_think_proc = aNMB_think_proc;
        const Npc_clip* clip = aNS_clip();
        if (clip != nullptr && clip->think_proc != nullptr) clip->think_proc(actor, play, aNS_special_think(kVariant), 0);
        return;
    }
    aNS_schedule_main(actor, play);
}

s32 aNMB_talk_init(Actor* actor, Game_play*) {
    Npc_Marrowby* m = nmb(actor);
    // Takes the request out for the length of the talk. The row set-up in aNMB_talk_end_chk puts a
    // fitting one back.
    m->npc.talk_request_proc = no_talk_request;
    mDemo_Set_ListenAble();
    mDemo_Start(actor);
    // The after-show rows reset the value that PROC_STOP_PLAYER set to -9 before the show.
    if (m->think_step >= ROW_GIVEN && m->think_step <= ROW_LOCKED) mEv_SetTitleDemo(0);
    return 1;
}

s32 aNMB_talk_end_chk(Actor* actor, Game_play* play) {
    Npc_Marrowby* m = nmb(actor);
    // Called before the end test, so a step can still act, or choose the following row, in the
    // frame in which the talk ends.
    if (m->talk_process != nullptr) m->talk_process(actor, play);
    if (aNS_talk_running(actor)) return 0;
    aNMB_setup_think_proc(actor, play, m->step_after_talk);
    request_enso(&m->npc);
    if (m->saved_voice != 0) {
        m->npc.voice_melody = m->saved_voice;
        m->saved_voice = 0;
    }
    return 1;
}

void aNMB_actor_ct(Actor* actor, Game_play* play) {
    if (common_data.reset_scold_flag == 1) {
        // A scolding is due: he does not appear. The event that made him
        // hears that its actor is gone (the birthday's for the birthday
        // musician).
        actor->save = nullptr;
        // With the destructor cleared, aNMB_actor_dt will not run for him. The dying message is
        // therefore sent by hand below, and the ground offset, which has not been set yet, needs
        // no undoing.
        actor->dt = nullptr;
        mNpc_RenewalSetNpc(actor);
        Actor_delete(actor);
        mEv_actor_dying_message(birthday_musician(actor) ? aNMB_BIRTHDAY_EVENT : aNMB_CONCERT_EVENT, actor);
        return;
    }
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    Npc_Marrowby* m = nmb(actor);
    Npc_actor* npc = &m->npc;
    npc->greeting_timer = -1;
    npc->hide_now = 0;
    npc->range_kind = 0;
    // He is put on the ground once and all falling is switched off, so his height stays as found
    // here.
    actor->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(actor->world.position, 0.0f);
    actor->velocity.y = 0.0f;
    actor->gravity = 0.0f;
    actor->max_fall_speed = 0.0f;
    npc->talk_anime = 67;
    npc->talk_act = 14;
    npc->talk_turn_mode = 2;
    request_enso(npc);
    m->talk_suppress = 0;
    if (!birthday_musician(actor)) {
        u8* s = save_area();
        // The area is reserved only if the event has none, and only a new one has its word zeroed.
        // The players' asked and received bits thus outlive his being made again, while title and
        // alpha are cleared each time.
        if (s == nullptr) {
            s = mEv_reserve_save_area(aNMB_CONCERT_EVENT, aNMB_SAVE_AREA_ID);
            if (s != nullptr) write_u16(s, 0);
        }
        if (s != nullptr) {
            std::memset(s + aNMB_AREA_TITLE, 0, aNMB_TITLE_LEN);
            s[aNMB_AREA_ALPHA] = 0;
        }
        if (common_area() == nullptr) {
            if (u8* c = mEv_reserve_common_area(aNMB_CONCERT_EVENT, aNMB_COMMON_AREA_ID)) write_u16(c, 0);
        }
    }
    common_data.staffroll_light_radius = 0;
    aNMB_show_flags = 0;
    m->saved_voice = 0;
    m->visitor_made = 0;
    // No song has the number 255, so the first draw is never taken for a repeat.
    m->last_random_song = 255;
    // Raises the ground offset where he stands. aNMB_actor_dt sets it back to 0 at his position.
    mCoBG_SetPlussOffset(actor->world.position, 100, 3);
    m->bd_slot = nullptr;
    m->bd_receiver = -1;
}

void aNMB_actor_dt(Actor* actor, Game_play* play) {
    mEv_actor_dying_message(birthday_musician(actor) ? aNMB_BIRTHDAY_EVENT : aNMB_CONCERT_EVENT, actor);
    aNS_actor_dt(actor, play);
    mCoBG_SetPlussOffset(actor->world.position, 100, 0);
}

void aNMB_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNMB_actor_save(Actor* actor, Game_play*) { mNpc_RenewalSetNpc(actor); }

void aNMB_actor_move(Actor* actor, Game_play* play) {
    aNS_move_plain(actor, play);
    Npc_Marrowby* m = nmb(actor);
    // Done after the frame's move and on every frame, so animation 68 keeps repeating whatever
    // mode the move left.
    if (m->npc.anime_no == 68) m->npc.body_skeleton.frame_ctrl.mode = cKF_FRAMECONTROL_REPEAT;
}

void aNMB_actor_draw(Actor* actor, Game_play* play) {
    aNS_actor_draw(actor, play);
    Npc_Marrowby* m = nmb(actor);
    const Mikanbox_clip* c = stage();
    if (c == nullptr) return;
    if (c->roll_draw != nullptr && (aNMB_show_flags & aNMB_SHOW_PAGE)) c->roll_draw(play, m->text_frame, m->text_page);
    // text_frame is the page's frame in the song show and the fade count from 0 to BD_FADE_FRAMES
    // in the birthday show. All three birthday parts are passed the same count.
    aMKBC_header_draw(play, m->text_frame);
    aMKBC_body_draw(play, m->text_frame);
    aMKBC_footer_draw(play, m->text_frame);
}

Actor_profile actor_profile_153 = {
    aNMB_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aNMB_NPC_ID, 3, {}, sizeof(Npc_Marrowby),
    aNMB_actor_ct,   aNMB_actor_dt,  aNMB_actor_init, draw_none, aNMB_actor_save,
};
