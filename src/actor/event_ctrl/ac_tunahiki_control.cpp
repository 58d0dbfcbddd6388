// The tug of war's control and the sports hats (see ac_tunahiki_control.h).
#include "ac_tunahiki_control.h"

#include "ac_event_ctrl_log.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "frame/m_play.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_name.h"

namespace {

// Moves the shared rope record once per control frame and hands out the field day hats.
// Construction reserves the record, or takes over one that already exists, and the control's
// single process then passes it to the rope step. The step adds the pull that others left in the
// record to the position, and writes the offset with any shake added.
constexpr s32 kHatJoint = 25;
constexpr s32 kHatKinds[2] = {68, 69};

s32 make_hat(Actor* npc, Game_play* play, s32 kind) {
    const Npc_clip* clip = static_cast<const Npc_clip*>(CLIP(CLIP_NPC));
    if (npc != nullptr && clip != nullptr && clip->make_accessory != nullptr)
        clip->make_accessory(npc, play, kind, kHatJoint);
    return 0;
}

void aTNC_wait(Tunahiki_Control_actor*, Game_play* play) { aTNC_rope_step(aTNC_get_rope(), play->frame_counter); }

void aTNC_setupAction(Tunahiki_Control_actor* c, s32 idx) {
    static const aTNC_proc procs[] = {aTNC_wait};
    c->process_idx = idx;
    c->process = procs[idx];
}

void aTNC_actor_ct(Actor* a, Game_play*) {
    auto* c = reinterpret_cast<Tunahiki_Control_actor*>(a);
    aTNC_setupAction(c, 0);
    // An existing record keeps its position, flags and state, so a new control resumes the contest
    // where it stood and only the beat restarts.
    if (aTNC_rope* rope = aTNC_get_rope()) {
        rope->counter = 0;
    } else if (u8* area = mEv_reserve_save_area(aTNC_EVENT, aTNC_AREA_ID)) {
        rope = reinterpret_cast<aTNC_rope*>(area);
        rope->offset = 0.0f;
        rope->position = 0.0f;
        rope->flags = 0;
        rope->counter = 0;
        rope->state = 0;
    }
    aEvCtrl_log_made(aTNC_PROFILE_ID, aTNC_EVENT);
}

void aTNC_actor_dt(Actor* a, Game_play*) {
    mEv_actor_dying_message(aTNC_EVENT, a);
    aEvCtrl_log_removed(aTNC_PROFILE_ID);
}

void aTNC_actor_move(Actor* a, Game_play* play) {
    auto* c = reinterpret_cast<Tunahiki_Control_actor*>(a);
    if (c->process != nullptr) c->process(c, play);
}

}  // namespace

aTNC_rope* aTNC_get_rope(void) {
    return reinterpret_cast<aTNC_rope*>(mEv_get_save_area(aTNC_EVENT, aTNC_AREA_ID));
}

void aTNC_rope_step(aTNC_rope* rope, u32 frame_counter) {
    if (rope == nullptr) return;
    f32 jitter = 0.0f;
    if (rope->flags & aTNC_FLAG_PULL) {
        // The shake changes sign every frame and goes into the offset alone, so it never builds up
        // in the position.
        jitter = (frame_counter & 1) ? aTNC_JITTER : -aTNC_JITTER;
        if ((rope->flags & aTNC_FLAG_TALKING) == 0) {
            // A pull of 4 moves the rope 0.1 a frame. Passing either limit pins the position there
            // and clears the pull.
            rope->position += aTNC_PULL_SCALE * rope->pull;
            if (rope->position < -aTNC_ROPE_LIMIT || rope->position > aTNC_ROPE_LIMIT) {
                rope->position = rope->position < 0.0f ? -aTNC_ROPE_LIMIT : aTNC_ROPE_LIMIT;
                rope->pull = 0.0f;
            }
        }
    }
    rope->offset = rope->position + jitter;
    // After 64 the beat goes back to 2, so 0 and 1 occur only just after a reset.
    if (++rope->counter > 64) rope->counter = 2;
}

s32 aTNC_make_athletic(Actor* npc, Game_play* play) {
    return make_hat(npc, play, mNpc_GetNpcSex(npc) == 0 ? kHatKinds[1] : kHatKinds[0]);
}

s32 aTNC_make_athletic_type(Actor* npc, Game_play* play, s32 index) {
    // Any index other than 1 gets the first kind.
    return make_hat(npc, play, kHatKinds[index == 1 ? 1 : 0]);
}

Actor_profile actor_profile_160 = {
    aTNC_PROFILE_ID, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED, 0, 3,
    {}, sizeof(Tunahiki_Control_actor), aTNC_actor_ct, aTNC_actor_dt, aTNC_actor_move, nullptr, nullptr,
};
