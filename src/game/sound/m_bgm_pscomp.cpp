// The music request stack and its once-a-frame evaluation.
#include "m_bgm_pscomp.h"

#include <cstring>

#include "frame/m_common_data.h"
#include "field/m_island.h"
#include "s_audio.h"

// Holds background music requests in an array sorted strongest first and, once a frame, turns
// changes in it into sound calls. The make functions insert a request at its place, and the delete
// functions only mark one, so the evaluation can still see what was sounding. mBGM_main_control
// compares the entry flagged EXECUTE with the top of the stack, records a stop, drops marked
// entries, records a start, folds the volume levels into one value and then sends the pending
// notices. All of this state sits in the stack record, which mBGMPsComp_ct has to initialise
// first, because -1.0 and not zero stands for an unset volume level.
Bgm_control M_bgm;

namespace {

// Doubles as the wildcard in searches: a delete called with this number matches whatever song the
// category holds.
constexpr u16 kNone = 0xFFFF;
constexpr s16 kDefaultFade = 360;

Bgm_pscomp* stack() { return &M_bgm.Bgm_pscomp; }

bool is_silent(const Bgm_request& r) { return (r.flags & mBGM_FLAG_SILENT) != 0; }

// Builds a default element with the given music and preempt fade and pushes it.
void make(s32 kategorie, u16 bgm_num, u16 fade, s16 lifetime, u16 flags, u8 sub_priority) {
    // stop_fade stays at the default 360 unless mBGMPsComp_delete_ps later overwrites it, so a
    // request that ends by lifetime or by fade-out check stops with 360. The fade is narrowed to
    // s16 here and widened back to u16 when the notice is sent.
    Bgm_element elem;
    mBGMElem_default_set(&elem);
    elem.bgm_num = bgm_num;
    elem.preempt_fade = static_cast<s16>(fade);
    mBGMPsComp_make_ps(stack(), &elem, kategorie, lifetime, flags, sub_priority);
}

bool top_is_md(const Bgm_pscomp* ps) { return ps->ps_num > 0 && mBGM_check_MD(ps->ps[0].element.bgm_num); }

}  // namespace

void mBGMElem_default_set(Bgm_element* elem) {
    elem->bgm_num = kNone;
    elem->reserved = 0;
    elem->stop_fade = kDefaultFade;
    elem->preempt_fade = kDefaultFade;
}

// Both bounds are inclusive, which gives 160 numbers. Songs in this range get no volume notice on
// starting, and none when a lowering level ends while they are on top.
int mBGM_check_MD(u16 bgm_num) { return bgm_num >= 208 && bgm_num <= 367; }

int mBGM_check_ignore_talk_volume(u16 bgm_num) {
    static const u16 kList[] = {40, 73, 68, 74, 76, 75, 49, 50, 71, 64, 66, 78, 122, 125};
    for (u16 n : kList)
        if (n == bgm_num) return 1;
    // Besides the listed numbers the whole range 92 to 121 counts. For these songs the talk level
    // is left out of the volume calculation.
    return bgm_num >= 92 && bgm_num <= 121;
}

// ---- the stack's order

int mBGMPsComp_search_insert_pos_kategorie(const Bgm_pscomp* ps, s32 kategorie, u8 sub_priority) {
    // A full stack gives -1, and mBGMPsComp_make_ps then drops the new request without telling its
    // caller.
    if (ps->ps_num > mBGM_PS_MAX - 1) return -1;
    for (int i = 0; i < ps->ps_num; i++) {
        const Bgm_request& r = ps->ps[i];
        // Inside a category a lower sub_priority goes first, and equals keep arrival order because
        // the comparison is strict. With (2,255), (9,3), (9,7), (11,255) on the stack, a new (9,3)
        // passes index 1 and returns 2, so it waits behind the older request of the same rank.
        if (r.kategorie == kategorie && sub_priority < r.sub_priority) return i;
        if (kategorie < r.kategorie) return i;
    }
    return ps->ps_num;
}

static void mBGMPsComp_shift_behind(Bgm_pscomp* ps, int pos) {
    // Copies from the back so that no entry is overwritten before it has moved. It writes to index
    // ps_num, so the caller must already know that a slot is free.
    for (int i = ps->ps_num - 1; i >= pos; i--) ps->ps[i + 1] = ps->ps[i];
}

void mBGMPsComp_make_ps(Bgm_pscomp* ps, const Bgm_element* elem, s32 kategorie, s16 lifetime, u16 flags,
                        u8 sub_priority) {
    int pos = mBGMPsComp_search_insert_pos_kategorie(ps, kategorie, sub_priority);
    if (pos < 0) return;
    mBGMPsComp_shift_behind(ps, pos);
    std::memset(&ps->ps[pos], 0, sizeof(Bgm_request));
    ps->ps_num++;
    Bgm_request& r = ps->ps[pos];
    r.element = *elem;
    r.kategorie = kategorie;
    r.lifetime = lifetime;
    // Replaces the whole flag word, so the EXECUTE bit of the entry that was shifted away does not
    // stay in this slot. The absence of that bit is how mBGMPsComp_main_req_start recognises a
    // request that has not been started.
    r.flags = flags;
    r.sub_priority = sub_priority;
}

int mBGMPsComp_search_pos_kategorie_bgm_num(const Bgm_pscomp* ps, s32 kategorie, u16 bgm_num, int plain_only,
                                            int include_marked) {
    // A category above 11 means any category. With both criteria open the search gives up with -1
    // rather than matching the top entry.
    bool by_kategorie = kategorie <= 11;
    bool by_num = bgm_num != kNone;
    if (!by_kategorie && !by_num) return -1;
    for (int i = 0; i < ps->ps_num; i++) {
        const Bgm_request& r = ps->ps[i];
        if (by_kategorie && r.kategorie != kategorie) continue;
        if (by_num && r.element.bgm_num != bgm_num) continue;
        // Plain means unlimited lifetime and no fade-out condition. Requests that end by
        // themselves are skipped, so an ordinary quiet delete cannot cut a timed quiet short.
        if (plain_only && (r.lifetime >= 0 || (r.flags & mBGM_FLAG_FADEOUT_END))) continue;
        if (!include_marked && (r.flags & mBGM_FLAG_DELETE)) continue;
        return i;
    }
    return -1;
}

void mBGMPsComp_delete_ps(Bgm_pscomp* ps, s32 kategorie, u16 bgm_num, s16 fade, int plain_only) {
    // Entries already marked are not found again, so two deletes in one frame take back two
    // matching requests, the strongest first.
    int i = mBGMPsComp_search_pos_kategorie_bgm_num(ps, kategorie, bgm_num, plain_only, 0);
    if (i < 0) return;
    // The entry stays in place until the next evaluation, since mBGMPsComp_main_stop needs its
    // EXECUTE flag and the stop_fade stored here.
    ps->ps[i].flags |= mBGM_FLAG_DELETE;
    ps->ps[i].element.stop_fade = fade;
}

void mBGMPsComp_ps_remove(Bgm_pscomp* ps, int idx) {
    if (idx < 0 || idx > mBGM_PS_MAX - 1 || idx >= ps->ps_num || ps->ps_num <= 0) return;
    // Closes the gap while keeping the order. The last slot is then a duplicate and is zeroed
    // before the count drops.
    for (int i = idx; i < ps->ps_num - 1; i++) ps->ps[i] = ps->ps[i + 1];
    std::memset(&ps->ps[ps->ps_num - 1], 0, sizeof(Bgm_request));
    ps->ps_num--;
}

// ---- make operations

void _mBGMPsComp_make_ps_fanfare(u16 bgm_num, u16 fade) { make(0, bgm_num, fade, -1, 0, 255); }
void mBGMPsComp_make_ps_fanfare(u16 bgm_num, u16 fade) { _mBGMPsComp_make_ps_fanfare(bgm_num, fade); }
// A LOST request is evaluated once, marked for deletion at the end of that frame and removed in
// the next without a stop notice of its own. Whatever then becomes the top is started at that
// point.
void _mBGMPsComp_make_ps_lost_fanfare(u16 bgm_num, u16 fade) { make(0, bgm_num, fade, -1, mBGM_FLAG_LOST, 255); }
void mBGMPsComp_make_ps_lost_fanfare(u16 bgm_num, u16 fade) { _mBGMPsComp_make_ps_lost_fanfare(bgm_num, fade); }
void _mBGMPsComp_make_ps_wipe(u16 fade) {
    if (!mBGMForce_wipe_ps_make_permit()) return;
    // Keeps at most one unmarked wipe request. One already marked for deletion does not count, so
    // a new wipe can be pushed in the frame in which the old one is taken back.
    if (mBGMPsComp_search_pos_kategorie_bgm_num(stack(), 1, kNone, 0, 0) >= 0) return;
    make(1, kNone, fade, -1, mBGM_FLAG_SILENT, 255);
}
void mBGMPsComp_make_ps_wipe(u16 fade) { _mBGMPsComp_make_ps_wipe(fade); }
void _mBGMPsComp_make_ps_quiet(u16 fade) { make(2, kNone, fade, -1, mBGM_FLAG_SILENT, 255); }
void mBGMPsComp_make_ps_quiet(u16 fade) { _mBGMPsComp_make_ps_quiet(fade); }
// The frame count becomes the lifetime, so this silence ends without a delete call. With 3 it is
// marked at the end of the third evaluation and removed in the fourth.
void _mBGMPsComp_make_ps_co_quiet(u16 fade, s16 frames) { make(2, kNone, fade, frames, mBGM_FLAG_SILENT, 255); }
void mBGMPsComp_make_ps_co_quiet(u16 fade, s16 frames) { _mBGMPsComp_make_ps_co_quiet(fade, frames); }
// This silence lasts until mBGMPsComp_main_fo_check sees that the fade-out is over or that a
// stronger request is sounding.
void _mBGMPsComp_make_ps_fc_quiet(u16 fade) {
    make(2, kNone, fade, -1, mBGM_FLAG_SILENT | mBGM_FLAG_FADEOUT_END, 255);
}
void mBGMPsComp_make_ps_fc_quiet(u16 fade) { _mBGMPsComp_make_ps_fc_quiet(fade); }
void _mBGMPsComp_make_ps_demo(u16 bgm_num, u16 fade) { make(3, bgm_num, fade, -1, 0, 255); }
void mBGMPsComp_make_ps_demo(u16 bgm_num, u16 fade) { _mBGMPsComp_make_ps_demo(bgm_num, fade); }
void _mBGMPsComp_make_ps_happening(u16 bgm_num, u16 fade) { make(4, bgm_num, fade, -1, 0, 255); }
void mBGMPsComp_make_ps_happening(u16 bgm_num, u16 fade) { _mBGMPsComp_make_ps_happening(bgm_num, fade); }
void mBGMPsComp_make_ps_quietRoom(u16 fade) { make(5, kNone, fade, -1, mBGM_FLAG_SILENT, 255); }
void _mBGMPsComp_make_ps_room(u16 bgm_num, u16 fade) { make(6, bgm_num, fade, -1, 0, 255); }
void mBGMPsComp_make_ps_room(u16 bgm_num, u16 fade) { _mBGMPsComp_make_ps_room(bgm_num, fade); }
void mBGMPsComp_make_ps_time(void) { make(7, kNone, 2160, -1, mBGM_FLAG_SILENT, 255); }
void _mBGMPsComp_make_ps_quietField(u16 fade) { make(8, kNone, fade, -1, mBGM_FLAG_SILENT, 255); }
void mBGMPsComp_make_ps_quietField(u16 fade) { _mBGMPsComp_make_ps_quietField(fade); }
void _mBGMPsComp_make_ps_fc_quietField(u16 fade) {
    make(8, kNone, fade, -1, mBGM_FLAG_SILENT | mBGM_FLAG_FADEOUT_END, 255);
}
void mBGMPsComp_make_ps_fc_quietField(u16 fade) { _mBGMPsComp_make_ps_fc_quietField(fade); }
// The index serves as sub_priority, so among events of this category the lower index wins the
// stack position.
void _mBGMPsComp_make_ps_fieldSuddenEv(u16 bgm_num, u16 fade, u8 index) { make(9, bgm_num, fade, -1, 0, index); }
void mBGMPsComp_make_ps_fieldSuddenEv(u16 bgm_num, u16 fade, u8 index) {
    _mBGMPsComp_make_ps_fieldSuddenEv(bgm_num, fade, index);
}
void mBGMPsComp_make_ps_fieldSchedEv(u16 bgm_num, int entering, int half, int crossfade, u16 fade, u8 index) {
    u16 flags = 0;
    if (entering) flags |= mBGM_FLAG_MOVE90;
    if (half) flags |= mBGM_FLAG_HALF;
    if (crossfade) flags |= mBGM_FLAG_CROSSFADE;
    // An event without a song still takes its place as a silence and keeps the weaker field music
    // below it from starting.
    if (bgm_num == kNone) flags |= mBGM_FLAG_SILENT;
    make(10, bgm_num, fade, -1, flags, index);
}
void mBGMPsComp_make_ps_fieldNorm(u16 bgm_num, u16 fade) { make(11, bgm_num, fade, -1, 0, 255); }

// ---- delete operations

void _mBGMPsComp_delete_ps_fanfare(u16 bgm_num, u16 fade) { mBGMPsComp_delete_ps(stack(), 0, bgm_num, fade, 0); }
void mBGMPsComp_delete_ps_fanfare(u16 bgm_num, u16 fade) { _mBGMPsComp_delete_ps_fanfare(bgm_num, fade); }
void mBGMPsComp_delete_ps_wipe(void) { mBGMPsComp_delete_ps(stack(), 1, kNone, kDefaultFade, 0); }
// The plain-only argument 1 restricts this to quiets without a time limit or fade-out condition;
// the quietRoom and quietField deletes do the same.
void _mBGMPsComp_delete_ps_quiet(void) { mBGMPsComp_delete_ps(stack(), 2, kNone, kDefaultFade, 1); }
void mBGMPsComp_delete_ps_quiet(void) { _mBGMPsComp_delete_ps_quiet(); }
void _mBGMPsComp_delete_ps_demo(u16 bgm_num, u16 fade) { mBGMPsComp_delete_ps(stack(), 3, bgm_num, fade, 0); }
void mBGMPsComp_delete_ps_demo(u16 bgm_num, u16 fade) { _mBGMPsComp_delete_ps_demo(bgm_num, fade); }
void _mBGMPsComp_delete_ps_happening(u16 bgm_num, u16 fade) { mBGMPsComp_delete_ps(stack(), 4, bgm_num, fade, 0); }
void mBGMPsComp_delete_ps_happening(u16 bgm_num, u16 fade) { _mBGMPsComp_delete_ps_happening(bgm_num, fade); }
void mBGMPsComp_delete_ps_quietRoom(void) { mBGMPsComp_delete_ps(stack(), 5, kNone, kDefaultFade, 1); }
void _mBGMPsComp_delete_ps_room(u16 bgm_num, u16 fade) { mBGMPsComp_delete_ps(stack(), 6, bgm_num, fade, 0); }
void mBGMPsComp_delete_ps_room(u16 bgm_num, u16 fade) { _mBGMPsComp_delete_ps_room(bgm_num, fade); }
void mBGMPsComp_delete_ps_time(void) { mBGMPsComp_delete_ps(stack(), 7, kNone, kDefaultFade, 0); }
void _mBGMPsComp_delete_ps_quietField(void) { mBGMPsComp_delete_ps(stack(), 8, kNone, kDefaultFade, 1); }
void mBGMPsComp_delete_ps_quietField(void) { _mBGMPsComp_delete_ps_quietField(); }
void _mBGMPsComp_delete_ps_fieldSuddenEv(u16 bgm_num, u16 fade) {
    mBGMPsComp_delete_ps(stack(), 9, bgm_num, fade, 0);
}
void mBGMPsComp_delete_ps_fieldSuddenEv(u16 bgm_num, u16 fade) { _mBGMPsComp_delete_ps_fieldSuddenEv(bgm_num, fade); }
void mBGMPsComp_delete_ps_fieldSchedEv(u16 bgm_num, u16 fade) { mBGMPsComp_delete_ps(stack(), 10, bgm_num, fade, 0); }
void mBGMPsComp_delete_ps_fieldNorm(u16 bgm_num, u16 fade) { mBGMPsComp_delete_ps(stack(), 11, bgm_num, fade, 0); }

// ---- volume, pause and notice requests

void mBGMPsComp_volume_fishing_start(void) { stack()->fishing_state = 1; }
void mBGMPsComp_volume_fishing_end(void) { stack()->fishing_state = 3; }
void mBGMPsComp_volume_collect_insects_start(void) { stack()->insects_state = 1; }
void mBGMPsComp_volume_collect_insects_end(void) { stack()->insects_state = 3; }
void mBGMPsComp_volume_talk_start(void) { stack()->talk_state = 1; }
void mBGMPsComp_volume_talk_end(void) {
    // An end without a start must leave the state at 0, otherwise level_step would report a change
    // that never happened.
    if (stack()->talk_state != 0) stack()->talk_state = 3;
}
void mBGMPsComp_volume_boat_end(void) {
    if (stack()->boat_state != 0) stack()->boat_state = 3;
}
// States 1 and 3 halve the music, 2 silences it and 5 releases it. State 4 is set by the
// evaluation itself while a pause is held.
void mBGMPsComp_pause(s32 state) { stack()->pause_state = state; }
// Takes effect at the end of the evaluation, so the first position goes out one frame later. When
// an end and a start are both waiting, the end is applied first and the position stays active.
void mBGMPsComp_MDPlayerPos_make(void) { stack()->md_start_req = 1; }
void mBGMPsComp_MDPlayerPos_delete(void) { stack()->md_end_req = 1; }
void mBGMPsComp_MDPlayerPos_param_set(const xyz_t* pos, u16 value, s16 kind, u32 id) {
    Bgm_pscomp* ps = stack();
    ps->md_pos = *pos;
    ps->md_value = value;
    ps->md_kind = kind;
    ps->md_id = id;
}
void mBGMPsComp_arm_make(u8 value) {
    // A non-zero value stays pending and is sent again in each evaluation while song 43 executes;
    // a zero is sent once and then cleared.
    stack()->arm_pending = 1;
    stack()->arm_value = value;
}
void mBGMPsComp_arm_delete(void) {
    stack()->arm_pending = 0;
    stack()->arm_value = 0;
}
void mBGMPsComp_museum_status(u8 value) {
    // A non-zero value is sent in the second evaluation after this call and a zero in the first. A
    // newer call replaces both the countdown and the value.
    stack()->museum_countdown = value != 0 ? 2 : 1;
    stack()->museum_value = value;
}
void mBGMPsComp_island_set(void) {
    stack()->island_pending = 1;
    // The islander check is made at the time of the call, and the notice later sends this stored
    // result.
    stack()->island_value = static_cast<u8>(mISL_CheckAppearIslandNpc());
}
void mBGMPsComp_scene_mode(u8 mode) { sAdo_SceneMode(mode); }

// ---- queries

static s32 executing_num(const Bgm_pscomp* ps) {
    for (int i = 0; i < ps->ps_num; i++) {
        const Bgm_request& r = ps->ps[i];
        if (!(r.flags & mBGM_FLAG_EXECUTE)) continue;
        // At most one entry carries EXECUTE, so when that one is silent the search ends here
        // instead of looking at weaker songs that are not sounding.
        if (r.element.bgm_num == kNone || is_silent(r)) return -1;
        return r.element.bgm_num;
    }
    return -1;
}

// Reports the state after the last evaluation; a request pushed since then does not show yet.
s32 mBGMPsComp_execute_bgm_num_get(void) { return executing_num(stack()); }

void mBGMPsComp_ct(Bgm_pscomp* ps) {
    std::memset(ps, 0, sizeof(*ps));
    // A volume level of -1.0 means not in force. Zero would not do, because 0.0 is a real level,
    // used by pause state 2.
    ps->volume_vol = -1.0f;
    ps->ps_vol = -1.0f;
    ps->ps_move = 0;
    ps->fishing_vol = -1.0f;
    ps->fishing_move = 100;
    ps->insects_vol = -1.0f;
    ps->insects_move = 100;
    ps->talk_vol = -1.0f;
    ps->boat_vol = -1.0f;
    ps->pause_vol = -1.0f;
    ps->pause_move = 2;
}

void mBGMPsComp_volume_change_fieldSchedEv(u16 bgm_num, int fade90, int half) {
    Bgm_pscomp* ps = stack();
    int i = mBGMPsComp_search_pos_kategorie_bgm_num(ps, 10, bgm_num, 0, 0);
    if (i < 0) return;
    Bgm_request& r = ps->ps[i];
    if (fade90) r.flags |= mBGM_FLAG_MOVE90;
    if (half)
        r.flags |= mBGM_FLAG_HALF;
    else
        r.flags &= ~mBGM_FLAG_HALF;
    // The change is applied when the top request carries VOLUME. HALF outlives that step, so an
    // event waiting lower down still gets the right level when it starts later.
    r.flags |= mBGM_FLAG_VOLUME;
}

void mBGMPsComp_search_cf_set_field(u16 bgm_num, s32 kategorie) {
    Bgm_pscomp* ps = stack();
    // Marked entries are included so that this also works after the request has been deleted, as
    // long as the evaluation has not run. Only field requests weaker than the match are flagged,
    // and the CROSSFADE flag lapses at the next evaluation whether it was used or not.
    int i = mBGMPsComp_search_pos_kategorie_bgm_num(ps, kategorie, bgm_num, 0, 1);
    if (i < 0) return;
    for (int j = i + 1; j < ps->ps_num; j++) {
        s32 k = ps->ps[j].kategorie;
        if (k == 9 || k == 10 || k == 11) ps->ps[j].flags |= mBGM_FLAG_CROSSFADE | mBGM_FLAG_MOVE90;
    }
}

// ---- the frame evaluation

static int execute_index(const Bgm_pscomp* ps) {
    for (int i = 0; i < ps->ps_num; i++)
        if (ps->ps[i].flags & mBGM_FLAG_EXECUTE) return i;
    return -1;
}

static void mBGMPsComp_main_stop(Bgm_pscomp* ps) {
    int e = execute_index(ps);
    // With nothing executing, or only a silence, there is no music to stop.
    if (e < 0 || is_silent(ps->ps[e])) return;
    // Has to run before the removal. The first unmarked entry above the executing one will be the
    // new top, so its preempt_fade decides: a fanfare pushed with fade 10 above a sounding room
    // song gives stop_fade 10, even if the room song is itself being deleted with another fade.
    for (int i = 0; i < e; i++) {
        if (!(ps->ps[i].flags & mBGM_FLAG_DELETE)) {
            ps->stop_pending = 1;
            ps->stop_fade = ps->ps[i].element.preempt_fade;
            return;
        }
    }
    const Bgm_request& r = ps->ps[e];
    if ((r.flags & mBGM_FLAG_DELETE) && !(r.flags & mBGM_FLAG_LOST)) {
        ps->stop_pending = 1;
        ps->stop_fade = r.element.stop_fade;
    }
}

static void mBGMPsComp_main_remove(Bgm_pscomp* ps) {
    // Runs backwards because a removal moves the later entries down by one; going forwards would
    // skip the entry after each removed one.
    for (int i = ps->ps_num - 1; i >= 0; i--) {
        if (ps->ps[i].flags & mBGM_FLAG_DELETE) {
            ps->ps[i].flags &= ~mBGM_FLAG_DELETE;
            mBGMPsComp_ps_remove(ps, i);
        }
    }
}

static void mBGMPsComp_main_req_start(Bgm_pscomp* ps) {
    if (ps->ps_num <= 0) return;
    Bgm_request& top = ps->ps[0];
    // A top without EXECUTE is the sign that the order changed, through a push above it or a
    // removal. A song uncovered again is therefore started anew.
    if (!(top.flags & mBGM_FLAG_EXECUTE)) {
        // A silent top takes EXECUTE without a start notice; the stop recorded earlier in the
        // frame is what brings the silence.
        if (!is_silent(top)) {
            ps->start_pending = 1;
            ps->start_num = static_cast<s16>(top.element.bgm_num);
            ps->start_crossfade = (top.flags & mBGM_FLAG_CROSSFADE) ? 1 : 0;
            // Forces a fresh volume calculation for the new song. Numbers in the 208 to 367 range
            // keep the stored ps_vol unless the request gets VOLUME some other way.
            if (!mBGM_check_MD(top.element.bgm_num)) top.flags |= mBGM_FLAG_VOLUME;
        }
        for (int i = 0; i < ps->ps_num; i++) ps->ps[i].flags &= ~mBGM_FLAG_EXECUTE;
        top.flags |= mBGM_FLAG_EXECUTE;
    }
    // Crossfade marks hold for one evaluation only, so a leftover cannot affect an unrelated
    // change later.
    for (int i = 0; i < ps->ps_num; i++) ps->ps[i].flags &= ~mBGM_FLAG_CROSSFADE;
}

static void mBGMPsComp_main_req_pause(Bgm_pscomp* ps) {
    // Must run before mBGMPsComp_main_req_volume, which replaces these request states with 4 or 0.
    switch (ps->pause_state) {
        case 1:
        case 3: ps->pause_pending = 1, ps->pause_value = 1; break;
        case 2: ps->pause_pending = 1, ps->pause_value = 2; break;
        case 5: ps->pause_pending = 1, ps->pause_value = 0; break;
        default: break;
    }
}

static void mBGMPsComp_main_req_volume_ps(Bgm_pscomp* ps) {
    if (ps->ps_num > 0 && (ps->ps[0].flags & mBGM_FLAG_VOLUME)) {
        ps->ps_move = (ps->ps[0].flags & mBGM_FLAG_MOVE90) ? 90 : 0;
        ps->ps_vol = (ps->ps[0].flags & mBGM_FLAG_HALF) ? 0.5f : 1.0f;
        ps->ps_changed = 1;
        // Clears the one-time bits on every entry, but leaves HALF as a lasting property of the
        // request.
        for (int i = 0; i < ps->ps_num; i++) ps->ps[i].flags &= ~(mBGM_FLAG_VOLUME | mBGM_FLAG_MOVE90);
    }
    // Without sounding music the base becomes -1, which switches off the whole volume chain and
    // its notice for this frame.
    if (executing_num(ps) < 0) ps->ps_vol = -1.0f;
}

// One of the lowering levels: a start takes the level, an end gives it back
// (without a notice while a music-player song is on top).
static void level_step(Bgm_pscomp* ps, s32* state, f32* vol, s16* move, u8* changed, f32 on_vol, s16 on_move,
                       s16 off_move) {
    if (*state == 1) {
        *state = 2;
        *vol = on_vol;
        // Talk and boat pass no move pointer because their change time is the fixed 30 used
        // further down.
        if (move) *move = on_move;
        *changed = 1;
    } else if (*state == 3) {
        *state = 0;
        *vol = -1.0f;
        if (move) *move = off_move;
        // The level itself is reset even when the notice is held back, so later calculations no
        // longer include it.
        if (!top_is_md(ps)) *changed = 1;
    }
}

static void mBGMPsComp_main_req_volume(Bgm_pscomp* ps) {
    bool ignore_talk = ps->ps_num > 0 && mBGM_check_ignore_talk_volume(ps->ps[0].element.bgm_num);
    bool ignore_catch = ps->ps_num > 0 && ps->ps[0].element.bgm_num == 40;

    mBGMPsComp_main_req_volume_ps(ps);

    level_step(ps, &ps->fishing_state, &ps->fishing_vol, &ps->fishing_move, &ps->fishing_changed, 0.6f, 300, 35);
    level_step(ps, &ps->insects_state, &ps->insects_vol, &ps->insects_move, &ps->insects_changed, 0.65f, 100, 17);
    level_step(ps, &ps->talk_state, &ps->talk_vol, nullptr, &ps->talk_changed, 0.7f, 0, 0);
    level_step(ps, &ps->boat_state, &ps->boat_vol, nullptr, &ps->boat_changed, 0.7f, 0, 0);
    switch (ps->pause_state) {
        case 1:
        case 3:
        case 2:
            // Of the three pause requests only state 2 silences the music; the other two bring it
            // to half.
            ps->pause_vol = ps->pause_state == 2 ? 0.0f : 0.5f;
            ps->pause_state = 4;
            ps->pause_move = 2;
            ps->pause_changed = 1;
            break;
        case 5:
            ps->pause_state = 0;
            ps->pause_vol = -1.0f;
            ps->pause_move = 2;
            if (!top_is_md(ps)) ps->pause_changed = 1;
            break;
        default: break;
    }

    // Each level lowers what the levels before it left, never raises it.
    f32 s = ps->ps_vol;
    f32 v1 = -1.0f, v2 = -1.0f, v3 = -1.0f, v4 = -1.0f, v5 = -1.0f;
    if (s >= 0.0f) {
        // With a base of 1.0, fishing at 0.6 and talk at 0.7, v1 is 0.6 and v3 stays 0.6, since
        // 0.7 is not below it. With a HALF base of 0.5 neither level changes anything. Song 40
        // skips both catching levels.
        v1 = (ps->fishing_vol >= 0.0f && ps->fishing_vol <= s && !ignore_catch) ? ps->fishing_vol : s;
        v2 = (ps->insects_vol >= 0.0f && ps->insects_vol <= v1 && !ignore_catch) ? ps->insects_vol : v1;
        v3 = (ps->talk_vol >= 0.0f && ps->talk_vol <= v2 && !ignore_talk) ? ps->talk_vol : v2;
        v4 = (ps->boat_vol >= 0.0f && ps->boat_vol <= v3) ? ps->boat_vol : v3;
        v5 = (ps->pause_vol >= 0.0f && ps->pause_vol <= v4) ? ps->pause_vol : v4;
    }

    f32 target = -1.0f;
    s16 move = 0;
    // Later changes override earlier ones, so when several levels change in one frame the last in
    // this order supplies the move time.
    if (ps->ps_changed) target = s, move = ps->ps_move;
    if (ps->fishing_changed && !ignore_catch) target = v1, move = ps->fishing_move;
    if (ps->insects_changed && !ignore_catch) target = v2, move = ps->insects_move;
    if (ps->talk_changed && !ignore_talk) target = v3, move = 30;
    if (ps->boat_changed) target = v4, move = 30;
    if (ps->pause_changed) target = v5, move = ps->pause_move;

    // A change must not lift the volume above a level still held. If fishing ends during a talk,
    // target first becomes 1.0 with move 35, then the held talk level puts it back to 0.7 and the
    // move stays 35. Without a change the target is -1 and nothing is resent.
    if (target >= 0.0f) {
        if (ps->pause_state == 4)
            target = v5;
        else if (ps->boat_state == 2)
            target = v4;
        else if (ps->talk_state == 2)
            target = v3;
        else if (ps->insects_state == 2)
            target = v2;
        else if (ps->fishing_state == 2)
            target = v1;
    }
    if (target >= 0.0f) {
        ps->volume_pending = 1;
        ps->volume_vol = target;
        ps->volume_move = move;
    }
    ps->ps_changed = ps->fishing_changed = ps->insects_changed = 0;
    ps->talk_changed = ps->boat_changed = ps->pause_changed = 0;
}

static void mBGMPsComp_main_notices(Bgm_pscomp* ps) {
    if (ps->md_pos_pending) {
        sAdo_MDPlayerPos(&ps->md_pos, ps->md_value, static_cast<u16>(ps->md_kind), static_cast<s32>(ps->md_id));
        ps->md_pos_pending = 0;
    }
    if (ps->arm_pending) {
        // EXECUTE was already updated this frame, so a value meant for song 43 is thrown away as
        // soon as another request has taken the top.
        if (executing_num(ps) == 43) {
            sAdos_MRWB_ARM(ps->arm_value);
            if (ps->arm_value == 0) mBGMPsComp_arm_delete();
        } else {
            mBGMPsComp_arm_delete();
        }
    }
    // The stop call names no song, so it has to go out before the start, or it would apply to the
    // new music.
    if (ps->stop_pending) {
        sAdo_BgmStop(static_cast<u16>(ps->stop_fade));
        ps->stop_pending = 0;
    }
    if (ps->start_pending) {
        u16 num = static_cast<u16>(ps->start_num);
        ps->start_pending = 0;
        if (ps->start_crossfade) {
            sAdo_BgmCrossfadeStart(num);
        } else {
            sAdo_BgmStart(num);
            // The arm block above has already run, so this value goes out in the next evaluation,
            // while the island status set below is still sent in this one. Neither happens on a
            // crossfade start.
            if (num == 43) mBGMPsComp_arm_make(common_data.save.save.scene_no == 27 ? 1 : 0);
            if (num == 376) mBGMPsComp_island_set();
        }
    }
    if (ps->pause_pending) {
        sAdo_Pause(ps->pause_value);
        ps->pause_pending = 0;
    }
    if (ps->volume_pending) {
        sAdo_BGMVolume(static_cast<u16>(ps->volume_move), ps->volume_vol);
        ps->volume_pending = 0;
    }
    if (ps->museum_countdown != 0) {
        if (--ps->museum_countdown == 0) sAdo_Museum(ps->museum_value);
    }
    if (ps->island_pending) {
        sAdo_PrivateIslandStatus(ps->island_value);
        ps->island_pending = 0;
    }
}

static void mBGMPsComp_main_fo_check(Bgm_pscomp* ps) {
    for (int i = 0; i < ps->ps_num; i++) {
        Bgm_request& r = ps->ps[i];
        if (!(r.flags & mBGM_FLAG_FADEOUT_END)) continue;
        int e = execute_index(ps);
        // A stronger request that is sounding makes the wait pointless, and the sound API is then
        // not asked.
        bool above_sounds = e >= 0 && e < i && ps->ps[e].element.bgm_num != kNone && !is_silent(ps->ps[e]);
        if (above_sounds || sAdo_BgmFadeoutCheck()) {
            // Swaps the waiting flag for a deletion mark, so the silence leaves the stack in the
            // next evaluation. This check runs after the notices, when this frame's stop has
            // already been sent.
            r.flags &= ~mBGM_FLAG_FADEOUT_END;
            r.flags |= mBGM_FLAG_DELETE;
        }
    }
}

void mBGM_main_control(Bgm_control* ctrl) {
    Bgm_pscomp* ps = &ctrl->Bgm_pscomp;
    if (ps->md_active) ps->md_pos_pending = 1;
    // The order is fixed: the stop needs the marked entries, the start needs them gone, and the
    // volume step needs the VOLUME flag that the start sets.
    mBGMPsComp_main_stop(ps);
    mBGMPsComp_main_remove(ps);
    mBGMPsComp_main_req_start(ps);
    mBGMPsComp_main_req_pause(ps);
    mBGMPsComp_main_req_volume(ps);
    mBGMPsComp_main_notices(ps);
    if (ps->md_end_req) ps->md_active = 0, ps->md_end_req = 0;
    if (ps->md_start_req) ps->md_active = 1, ps->md_start_req = 0;
    for (int i = 0; i < ps->ps_num; i++) {
        Bgm_request& r = ps->ps[i];
        // Counts down after the evaluation, so a request with lifetime n takes part in n
        // evaluations. Values of 0 and below never expire here.
        if (r.lifetime > 0 && --r.lifetime == 0) r.flags |= mBGM_FLAG_DELETE;
    }
    mBGMPsComp_main_fo_check(ps);
    for (int i = 0; i < ps->ps_num; i++)
        if (ps->ps[i].flags & mBGM_FLAG_LOST) ps->ps[i].flags |= mBGM_FLAG_DELETE;
}
