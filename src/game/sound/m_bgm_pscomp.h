// The music request stack: every piece of background music is asked for by
// pushing a request and taken back by deleting it. Once a frame
// mBGM_main_control evaluates the stack and turns what changed into calls on
// the game sound API. Main thread only.
#pragma once
#include "services/m_lib_types.h"
#include "services/lb_rtc.h"
#include "pc_types.h"

// Defines the records and entry points through which game code asks for music and the evaluation
// answers. A Bgm_element is wrapped in a Bgm_request, the requests are held in priority order in
// Bgm_pscomp, and that stack sits in Bgm_control next to the scene controllers' state. The make,
// delete and volume functions work on the shared M_bgm, while the search, insert and remove
// helpers take a stack pointer. mBGMPsComp_ct has to prepare the stack before requests are made,
// and mBGM_main_control must then run each frame for them to take effect.
struct Bgm_element {
    u16 bgm_num;       // 0xFFFF: none
    u16 reserved;
    s16 stop_fade;     // fade when this request is removed while it sounds
    s16 preempt_fade;  // fade when this request displaces the music that sounds
};

enum : u16 {
    // Removal is due in the next evaluation; until then the entry still occupies its slot.
    mBGM_FLAG_DELETE = 0x0001,
    // The volume has to be recalculated; it is read on the top entry only and then cleared on all.
    mBGM_FLAG_VOLUME = 0x0002,
    // Marks the request the last evaluation put in charge, which may be a silence. At most one
    // entry has it.
    mBGM_FLAG_EXECUTE = 0x0004,
    mBGM_FLAG_CROSSFADE = 0x0008,
    // Makes the next volume change use a move value of 90 instead of 0.
    mBGM_FLAG_MOVE90 = 0x0010,
    mBGM_FLAG_HALF = 0x0020,
    // The request holds its place without a song, so nothing weaker is heard while it is on top.
    mBGM_FLAG_SILENT = 0x0040,
    // Turns into DELETE once the fade-out is reported finished or a stronger request sounds.
    mBGM_FLAG_FADEOUT_END = 0x0080,
    // Lets the request leave after one evaluation without stopping its song.
    mBGM_FLAG_LOST = 0x0100,
};

struct Bgm_request {
    Bgm_element element;
    // Main sort key, ascending; the music executed is that of index 0.
    s32 kategorie;  // 0 (strongest) to 11
    // Counted down once per evaluation while above 0; reaching 0 marks the request for deletion.
    s16 lifetime;   // -1 unlimited
    u16 flags;
    // Orders requests within one category, lower first; categories without an index use 255.
    u8 sub_priority;
};

// Requests beyond this number are discarded, including strong ones, since nothing is pushed out to
// make room.
constexpr int mBGM_PS_MAX = 14;

struct Bgm_pscomp {
    Bgm_request ps[mBGM_PS_MAX];
    // Entries from 0 to ps_num - 1 are valid and have no gaps.
    s32 ps_num;
    // 0 idle, 1 start asked, 2 held, 3 end asked. pause_state differs: 1, 2 and 3 ask for a pause,
    // 4 holds it and 5 releases it.
    s32 fishing_state, insects_state, talk_state, boat_state, pause_state;
    // The pending bytes carry a decision from the evaluation steps to the notice step, which sends
    // it and clears the byte.
    u8 stop_pending;
    s16 stop_fade;
    u8 start_pending;
    // Stored signed and cast back to u16 before the call, so the number itself is unaffected.
    s16 start_num;
    u8 start_crossfade;
    f32 volume_vol;
    s16 volume_move;
    u8 volume_pending;
    // Base level from the top request, 1.0 or 0.5, or -1 when no music sounds; the other levels
    // can only lower it.
    f32 ps_vol;
    s16 ps_move;
    u8 ps_changed;
    f32 fishing_vol;
    s16 fishing_move;
    // Set for a single evaluation when the level is taken or given back, and cleared even if no
    // volume notice results.
    u8 fishing_changed;
    f32 insects_vol;
    s16 insects_move;
    u8 insects_changed;
    f32 talk_vol;
    u8 talk_changed;
    f32 boat_vol;
    u8 boat_changed;
    f32 pause_vol;
    s16 pause_move;
    u8 pause_changed;
    u8 pause_pending;
    u8 pause_value;
    u8 md_pos_pending;
    u8 md_start_req;
    u8 md_end_req;
    // While set, the stored position is sent every frame; the two request bytes above switch it
    // after that frame's notices.
    u8 md_active;
    xyz_t md_pos;
    u16 md_value;
    s16 md_kind;
    u32 md_id;
    u8 arm_pending;
    u8 arm_value;
    // Evaluations left until the museum value is sent; 0 means nothing is waiting.
    u8 museum_countdown;
    u8 museum_value;
    u8 island_pending;
    u8 island_value;
};

// One scheduled-event entry: whether its condition holds (now and in the
// last frame) and the player's block attribute for it.
struct Bgm_sched_entry {
    s32 flags;
    s32 attr_now, attr_prev;
};

struct Bgm_control;
typedef void (*mBGMTime_proc)(Bgm_control* ctrl);

// The music control record: the scene controllers' state and the stack.
struct Bgm_control {
    struct {
        u32 now, prev;  // packed times (second, minute, hour, day, month)
    } clock;
    struct {
        Bgm_element element;
        u8 make_req, delete_req;
    } demo;
    struct {
        Bgm_element element;
        u8 make_req, delete_req;
        u8 close_quiet_flag;
        u32 close_quiet_time;
        u32 close_bgm_time;
    } room;
    struct {
        mBGMTime_proc proc;
        u8 new_year_flag;
        u8 melody[16];  // the town tune for the time signal
    } time;
    struct {
        s32 now_flags, prev_flags;
    } sudden;
    Bgm_sched_entry sched[24];
    struct {
        Bgm_element element;
        u8 make_req, delete_req;
    } norm;
    ::Bgm_pscomp Bgm_pscomp;
    struct {
        s32 inform_state;
        u8 inform_flag;
        s32 room_nonstop_state;
    } force;
};
extern Bgm_control M_bgm;

void mBGMElem_default_set(Bgm_element* elem);
int mBGM_check_MD(u16 bgm_num);
int mBGM_check_ignore_talk_volume(u16 bgm_num);

// Returns the index at which to insert, or -1 when the stack is full.
int mBGMPsComp_search_insert_pos_kategorie(const Bgm_pscomp* ps, s32 kategorie, u8 sub_priority);
void mBGMPsComp_make_ps(Bgm_pscomp* ps, const Bgm_element* elem, s32 kategorie, s16 lifetime, u16 flags,
                        u8 sub_priority);
// Returns the strongest match or -1. Pass a kategorie above 11 or a bgm_num of 0xFFFF to leave
// that criterion open, but not both.
int mBGMPsComp_search_pos_kategorie_bgm_num(const Bgm_pscomp* ps, s32 kategorie, u16 bgm_num, int plain_only,
                                            int include_marked);
void mBGMPsComp_delete_ps(Bgm_pscomp* ps, s32 kategorie, u16 bgm_num, s16 fade, int plain_only);
// Takes the entry out at once and without a stop notice, so during play requests are taken back
// through the delete functions instead.
void mBGMPsComp_ps_remove(Bgm_pscomp* ps, int idx);

void mBGMPsComp_make_ps_fanfare(u16 bgm_num, u16 fade);
void mBGMPsComp_make_ps_lost_fanfare(u16 bgm_num, u16 fade);
void mBGMPsComp_make_ps_wipe(u16 fade);
void mBGMPsComp_make_ps_quiet(u16 fade);
void mBGMPsComp_make_ps_co_quiet(u16 fade, s16 frames);
void mBGMPsComp_make_ps_fc_quiet(u16 fade);
void mBGMPsComp_make_ps_demo(u16 bgm_num, u16 fade);
void mBGMPsComp_make_ps_happening(u16 bgm_num, u16 fade);
void mBGMPsComp_make_ps_quietRoom(u16 fade);
void mBGMPsComp_make_ps_room(u16 bgm_num, u16 fade);
void mBGMPsComp_make_ps_time(void);
void mBGMPsComp_make_ps_quietField(u16 fade);
void mBGMPsComp_make_ps_fc_quietField(u16 fade);
void mBGMPsComp_make_ps_fieldSuddenEv(u16 bgm_num, u16 fade, u8 index);
void mBGMPsComp_make_ps_fieldSchedEv(u16 bgm_num, int entering, int half, int crossfade, u16 fade, u8 index);
void mBGMPsComp_make_ps_fieldNorm(u16 bgm_num, u16 fade);

void mBGMPsComp_delete_ps_fanfare(u16 bgm_num, u16 fade);
void mBGMPsComp_delete_ps_wipe(void);
void mBGMPsComp_delete_ps_quiet(void);
void mBGMPsComp_delete_ps_demo(u16 bgm_num, u16 fade);
void mBGMPsComp_delete_ps_happening(u16 bgm_num, u16 fade);
void mBGMPsComp_delete_ps_quietRoom(void);
void mBGMPsComp_delete_ps_room(u16 bgm_num, u16 fade);
void mBGMPsComp_delete_ps_time(void);
void mBGMPsComp_delete_ps_quietField(void);
void mBGMPsComp_delete_ps_fieldSuddenEv(u16 bgm_num, u16 fade);
void mBGMPsComp_delete_ps_fieldSchedEv(u16 bgm_num, u16 fade);
void mBGMPsComp_delete_ps_fieldNorm(u16 bgm_num, u16 fade);

void mBGMPsComp_volume_fishing_start(void);
void mBGMPsComp_volume_fishing_end(void);
void mBGMPsComp_volume_collect_insects_start(void);
void mBGMPsComp_volume_collect_insects_end(void);
void mBGMPsComp_volume_talk_start(void);
void mBGMPsComp_volume_talk_end(void);
void mBGMPsComp_volume_boat_end(void);
void mBGMPsComp_pause(s32 state);
void mBGMPsComp_MDPlayerPos_make(void);
void mBGMPsComp_MDPlayerPos_delete(void);
void mBGMPsComp_MDPlayerPos_param_set(const xyz_t* pos, u16 value, s16 kind, u32 id);
void mBGMPsComp_arm_make(u8 value);
void mBGMPsComp_arm_delete(void);
void mBGMPsComp_museum_status(u8 value);
void mBGMPsComp_island_set(void);
void mBGMPsComp_scene_mode(u8 mode);

// Gives -1 for a silence as well as for an empty stack, so the two cannot be told apart by this
// value.
s32 mBGMPsComp_execute_bgm_num_get(void);
void mBGMPsComp_ct(Bgm_pscomp* ps);
void mBGM_main_control(Bgm_control* ctrl);
void mBGMPsComp_volume_change_fieldSchedEv(u16 bgm_num, int fade90, int half);
// Call it before the evaluation that uncovers the field music, because the crossfade mark does not
// outlast it.
void mBGMPsComp_search_cf_set_field(u16 bgm_num, s32 kategorie);

// The scene controllers.
int mBGMForce_wipe_ps_make_permit(void);
void mBGMForce_inform_start(void);
void mBGMForce_inform_end(void);
void mBGMForce_room_nonstop_start(void);
u32 mBGMClock_pack(const lbRTC_time* t);
void mBGMClock_ct(Bgm_control* ctrl);
void mBGMClock_now_set(Bgm_control* ctrl);
int mBGMClock_after_time_check(const Bgm_control* ctrl, u32 t, u32 mask);
int mBGMClock_over_time_check(const Bgm_control* ctrl, u32 t, u32 mask);
int mBGMClock_range_time_check(const Bgm_control* ctrl, u32 t0, u32 t1, u32 mask);
void mBGMTime_new_year_ev_flag_set(void);
void mBGMTime_new_year_ev_flag_clr(void);
void mBGMDemo_scene_bgm_make_req(void);
void mBGMDemo_scene_bgm_delete_req(void);
void mBGMRoom_scene_bgm_make_req(void);
void mBGMRoom_scene_bgm_delete_req(void);
void mBGMFieldNorm_make_req(void);
void mBGMFieldNorm_delete_req(void);
// The scheduled-event field music.
struct Game;
void mBGMFieldSchedEv_ct(Bgm_control* ctrl);
void mBGMFieldSchedEv_move(Bgm_control* ctrl, Game* game);
