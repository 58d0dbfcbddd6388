// The tug of war's referee and pullers (see ac_tunahiki_npc.h). Without the
// rope's record (the control reserves it) they stand and talk, and nothing
// of the rope is read.
#include "ac_tunahiki_npc.h"

#include "actor/event_ctrl/ac_tunahiki_control.h"
#include "actor/field_actors/ac_rope.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "frame/m_play.h"
#include "graphics/c_keyframe.h"
#include "libcq/qrand.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_npc_name.h"

namespace {

// One base per looks, 12 apart when sorted. The 12 split into four blocks of 3: offset 0 for the
// referee and 3, 6 and 9 for a puller's rows 1, 2 and 3. say() picks one of the 3.
constexpr s32 kMsgBase[6] = {6532, 6544, 6520, 6556, 6568, 6580};
constexpr u8 kCondFlags = 20;

// One kind of talk: the offset of its message block from the speaker's base, and the turn and
// camera settings passed on with it.
struct TalkRow {
    s32 offset;
    u8 turn, camera;
};

// Looks outside 0 to 5 fall back to entry 0 (6532), so the table is not read out of range.
s32 base_of(Actor* a) {
    const s32 looks = mNpc_GetNpcLooks(a);
    return kMsgBase[looks >= 0 && looks <= 5 ? looks : 0];
}

void request_wait(Npc_actor* npc) {
    // A pending request of higher priority is kept; one of equal or lower priority is overwritten.
    if (npc->request_priority > aEVN_REQUEST_PRIORITY) return;
    npc->request_priority = aEVN_REQUEST_PRIORITY;
    npc->request_act = 0;
    npc->request_type = 0;
    npc->request_data = {};
}

void anime(Npc_actor* npc, s32 no) {
    const Npc_clip* clip = aEVN_clip();
    if (clip != nullptr && clip->Animation_init != nullptr) clip->Animation_init(&npc->actor, no, 0);
}

// Sets the height once from the ground under the centre, then zeroes velocity, gravity and fall
// speed so that nothing here pulls the actor away from it.
void place_on_ground(Npc_actor* npc) {
    Actor* a = &npc->actor;
    npc->greeting_timer = -1;
    npc->head_fix = 3;
    npc->talk_turn_mode = 2;
    npc->bg_check_mode = 0;
    a->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(a->world.position, 0.0f);
    a->velocity.y = 0.0f;
    a->gravity = 0.0f;
    a->max_fall_speed = 0.0f;
}

Effect_clip* effects() { return static_cast<Effect_clip*>(CLIP(CLIP_EFFECT)); }
// The name passed in is the owner's id. kill_effect() is given the same kind and name to end that
// owner's effect.
void make_effect(s32 kind, const xyz_t& pos, s16 angle, Game_play* play, u16 name, s16 a0) {
    Effect_clip* clip = effects();
    if (clip != nullptr && clip->effect_make_proc != nullptr)
        clip->effect_make_proc(kind, pos, 1, angle, &play->game, name, a0, 0);
}
void kill_effect(s32 kind, u16 name) {
    Effect_clip* clip = effects();
    if (clip != nullptr && clip->effect_kill_proc != nullptr) clip->effect_kill_proc(kind, name);
}

void say(Actor* a, s32 base, const TalkRow& r) {
    // The random part is 0, 1 or 2. A draw of 0.5 gives 1, so base 6532 with offset 6 becomes
    // 6539.
    mDemo_Set_msg_num(base + r.offset + static_cast<s32>(3.0f * fqrand()));
    mDemo_Set_talk_turn(r.turn);
    mDemo_Set_camera(r.camera);
    (void)a;
}

// ---- the referee --------------------------------------------------------------------

TunahikiNpc0_actor* ref(Actor* a) { return reinterpret_cast<TunahikiNpc0_actor*>(a); }

void aTNN0_set_talk_info(Actor* a) { say(a, ref(a)->msg_base, {0, 1, 3}); }
void aTNN0_talk_request(Actor* a, Game_play*) {
    TunahikiNpc0_actor* t = ref(a);
    // Each change of row sets skip_talk, so the first request after it is swallowed and a talk can
    // start at the next one at the earliest.
    if (t->skip_talk) {
        t->skip_talk = 0;
        return;
    }
    mDemo_Request(mDemo_TYPE_TALK, a, aTNN0_set_talk_info);
}

void aTNN0_birth(TunahikiNpc0_actor* t, Game_play* play) {
    // When the record or the rope actor can't be had, the function returns with proc unchanged, so
    // the next think tries again.
    aTNC_rope* rope = aTNC_get_rope();
    if (rope == nullptr) return;
    Actor* a = &t->npc.actor;
    // A reference and not a copy: the rope must be made before the referee's position is shifted
    // below. It lands at +20, +45 from the old place and the referee at +20, -30, which leaves
    // them 75 apart in z.
    const xyz_t& p = a->world.position;
    t->rope = Actor_info_make_actor(&play->actor_info, play, aRP_PROFILE_ID, p.x + 20.0f, p.y, p.z + 45.0f, 0, 0, 0,
                                    -1, -1, -1, 0, 0, -1, -1);
    if (t->rope == nullptr) return;
    rope->offset = 0.0f;
    rope->position = 0.0f;
    rope->flags = 0;
    // Pullers wait in aTNN1_birth for this state, so the record is cleared before it is set.
    rope->state = aTNC_CONTEST_RUNNING;
    // Row 0 clears proc, so this function does not run again and the shift below is applied once.
    aTNN0_setup_think_proc(t, play, 0);
    a->world.position.x += 20.0f;
    a->world.position.z -= 30.0f;
    t->npc.col_pipe.attribute.radius = 60;
}
void aTNN0_wait_init(TunahikiNpc0_actor* t, Game_play*) {
    anime(&t->npc, 115);
    t->npc.action = 0;
}

void aTNN0_think_proc(Actor* a, Game_play* play, s32 phase) {
    TunahikiNpc0_actor* t = ref(a);
    Npc_actor* npc = &t->npc;
    if (phase == 0) {
        a->col_status.weight = 255;
        npc->hide_request = 0;
        // Row 1 makes aTNN0_birth the step that the following thinks run.
        aTNN0_setup_think_proc(t, play, 1);
        npc->condition_flags = kCondFlags;
        return;
    }
    if (npc->action_step == aEVN_ACTION_ENDED) npc->condition_flags = kCondFlags;
    // Null in row 0, where the referee only stands and can be spoken to.
    if (t->proc != nullptr) t->proc(t, play);
}

s32 aTNN0_talk_init(Actor* a, Game_play*) {
    // Blocks further requests during the talk. The setup call in aTNN0_talk_end_chk puts the
    // normal request procedure back.
    ref(a)->npc.talk_request_proc = aEVN_no_talk_request;
    mDemo_Set_ListenAble();
    mDemo_Start(a);
    return 1;
}
s32 aTNN0_talk_end_chk(Actor* a, Game_play* play) {
    // Both demo types must be over before the talk counts as ended; until then 0 is returned and
    // nothing changes.
    if (mDemo_Check(mDemo_TYPE_TALK, a) || mDemo_Check(mDemo_TYPE_SPEAK, a)) return 0;
    aTNN0_setup_think_proc(ref(a), play, ref(a)->after_talk);
    return 1;
}

void aTNN0_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    reinterpret_cast<Npc_actor*>(a)->special_think_proc = aTNN0_think_proc;
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aTNN0_actor_move(Actor* a, Game_play* play) {
    aEVN_actor_move(a, play);
    aEVN_make_held_prop(&ref(a)->npc, play, 45);
}
void aTNN0_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
// The talk request entry is null because aTNN0_setup_think_proc installs the procedure that fits
// the row.
const Npc_ct_data aTNN0_ct_data = {aTNN0_actor_move, aTNN0_actor_draw, 5, nullptr,
                                   aTNN0_talk_init,  aTNN0_talk_end_chk, 0};
void aTNN0_actor_ct(Actor* a, Game_play* play) {
    // When the common constructor fails, none of the referee's own fields are set up.
    if (!aEVN_actor_ct(a, play, &aTNN0_ct_data, aTNN0_schedule_proc)) return;
    TunahikiNpc0_actor* t = ref(a);
    aTNC_make_athletic(a, play);
    t->skip_talk = 0;
    t->msg_base = base_of(a);
    place_on_ground(&t->npc);
    t->npc.talk_anime = 115;
    a->cull_radius = 85.0f;
}
void aTNN0_actor_dt(Actor* a, Game_play* play) {
    TunahikiNpc0_actor* t = ref(a);
    // Tells the pullers to go: aTNN1_actor_move deletes its actor on this state. Zeroing the flags
    // also clears the removed bits, which would otherwise hold that deletion back.
    if (aTNC_rope* rope = aTNC_get_rope()) {
        rope->flags = 0;
        rope->state = aTNC_CONTEST_REFEREE_GONE;
    }
    // The referee made the rope actor and owns it, so it is deleted here and the pointer dropped.
    if (t->rope != nullptr) {
        Actor_delete(t->rope);
        t->rope = nullptr;
    }
    aEVN_actor_dt(a, play, -1);
}
void aTNN0_actor_save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }
void aTNN0_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

// ---- the pullers -----------------------------------------------------------------------

constexpr TalkRow kPullTalk[3] = {{3, 1, 3}, {6, 1, 3}, {9, 1, 3}};
// Indexed by row. Entry 0 is filler, as pull_init is called only for rows 1 to 3.
constexpr s32 kPullAnime[4] = {0, 112, 113, 114};

TunahikiNpc1_actor* pul(Actor* a) { return reinterpret_cast<TunahikiNpc1_actor*>(a); }

void aTNN1_set_talk_info(Actor* a) {
    TunahikiNpc1_actor* t = pul(a);
    // talk_row is the row less one, so rows 1, 2 and 3 speak from offsets 3, 6 and 9.
    say(a, t->msg_base, kPullTalk[t->talk_row < 3 ? t->talk_row : 0]);
}
void aTNN1_talk_request(Actor* a, Game_play*) {
    TunahikiNpc1_actor* t = pul(a);
    if (t->skip_talk) {
        t->skip_talk = 0;
        return;
    }
    mDemo_Request(mDemo_TYPE_TALK, a, aTNN1_set_talk_info);
}

void aTNN1_birth(TunahikiNpc1_actor* t, Game_play* play) {
    const aTNC_rope* rope = aTNC_get_rope();
    // A puller stays in row 0 and asks again on each think until the referee has set the contest
    // running.
    if (rope == nullptr || rope->state != aTNC_CONTEST_RUNNING) return;
    t->npc.actor.flags |= ACTOR_STATE_NO_MOVE_WHILE_CULLED;
    aTNN1_setup_think_proc(t, play, 1);
    if (aTNC_rope* r = aTNC_get_rope()) r->next_pull = 0.0f;
}

// The sweat flag keeps the kill call to once per showing, so this can be called from any state.
void hide_sweat(TunahikiNpc1_actor* t) {
    if (!t->sweat) return;
    kill_effect(30, t->npc.actor.fg_name);
    t->sweat = 0;
}

// One think of the contest. The animation frame sets the beat: at 6 the drawn pull takes effect,
// at 24 it ends and the next is drawn, and at 12 and 18 a strong pull shows effects. When the
// animation is over the rope's place chooses the next row.
void aTNN1_aiko(TunahikiNpc1_actor* t, Game_play* play) {
    aTNC_rope* rope = aTNC_get_rope();
    if (rope == nullptr) return;
    Npc_actor* npc = &t->npc;
    Actor* a = &npc->actor;
    // Taken from home plus the rope's position each time and not added up, so the puller cannot
    // drift from the rope.
    a->world.position.x = rope->position + a->home.position.x;
    a->world.position.z = a->home.position.z;
    cKF_FrameControl* fc = &npc->body_skeleton.frame_ctrl;
    if (cKF_FrameControl_passCheck_now(fc, 6.0f)) {
        rope->flags |= aTNC_FLAG_PULL;
        // Every puller reaching frame 6 makes this copy. They agree because next_pull is not drawn
        // again until frame 24.
        rope->pull = rope->next_pull;
        if (t->row == 3) {
            // x is midway between body and right hand. y works out as the body's height plus three
            // times the hand's height above it: body 10 and hand 30 give 70.
            const xyz_t at = {(a->world.position.x + npc->right_hand_pos.x) * 0.5f,
                              3.0f * npc->right_hand_pos.y - 2.0f * a->world.position.y, a->world.position.z};
            make_effect(30, at, 0, play, a->fg_name, 0);
            t->sweat = 1;
        }
    } else if (cKF_FrameControl_passCheck_now(fc, 24.0f)) {
        rope->flags &= static_cast<u16>(~aTNC_FLAG_PULL);
        if (t->row == 3) hide_sweat(t);
        // Gives +3 to +23 with a chance of 45 percent, -3 to -23 with 45 percent and 0 with 10
        // percent. A first draw of 0.5 and a second of 0.5 give -13. Each puller passing frame 24
        // draws anew, so the last one decides the value.
        const f32 r = fqrand();
        if (r < 0.45f) {
            rope->next_pull = 3.0f + 20.0f * fqrand();
        } else if (r < 0.9f) {
            rope->next_pull = -(3.0f + 20.0f * fqrand());
        } else {
            rope->next_pull = 0.0f;
        }
    } else if (t->row != 3 && t->direction * rope->pull > 8.0f) {
        const bool at12 = cKF_FrameControl_passCheck_now(fc, 12.0f) != 0;
        if (at12 || cKF_FrameControl_passCheck_now(fc, 18.0f)) {
            make_effect(31, a->world.position, a->shape_info.rot.y, play, a->fg_name, 0);
            // Sounds at frame 12 only and for even ids only, 0xD060 and 0xD062, which makes one
            // sound per side.
            if (at12 && (a->fg_name & 1) == 0) sAdo_OngenTrgStart(262, &a->world.position);
        }
    }
    if (npc->anime_state == 1) {
        // Positive means the rope has moved to this puller's side. At position -6, side A gets -6
        // and takes row 2; side B gets 6 and takes row 3, unless the next pull goes against it,
        // which leaves it in row 1.
        const f32 r = rope->position * t->direction;
        if (r < -5.0f) {
            aTNN1_setup_think_proc(t, play, 2);
        } else if (r > 5.0f && t->direction * rope->next_pull >= 0.0f) {
            aTNN1_setup_think_proc(t, play, 3);
        } else {
            aTNN1_setup_think_proc(t, play, 1);
        }
    }
}

void pull_init(TunahikiNpc1_actor* t, s32 no) {
    Npc_actor* npc = &t->npc;
    npc->action = 0;
    request_wait(npc);
    anime(npc, no);
    npc->body_skeleton.frame_ctrl.mode = 0;
    npc->talk_anime = static_cast<s16>(no);
    // Must follow the animation start. The frame is taken from the shared counter (12 gives frame
    // 6), so a puller who changes row or returns from a talk falls in with the others.
    if (const aTNC_rope* rope = aTNC_get_rope()) npc->body_skeleton.frame_ctrl.current = rope->counter * 0.5f;
}

void aTNN1_think_proc(Actor* a, Game_play* play, s32 phase) {
    TunahikiNpc1_actor* t = pul(a);
    Npc_actor* npc = &t->npc;
    if (phase == 0) {
        // Ids 0xD060 and 0xD061 are side A, facing +x, and 0xD062 and 0xD063 side B, facing -x.
        const bool b = aTNN1_side_b(a->fg_name) != 0;
        t->direction = b ? -1 : 1;
        a->shape_info.rot.y = a->world.angle.y = npc->target_angle = b ? static_cast<s16>(0xC000) : 0x4000;
        // Uses the position before the shift below, so the target is 10 from the place of birth
        // and not from the place at the rope.
        if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->set_dst_pos != nullptr)
            clip->set_dst_pos(a, a->world.position.x + 10.0f * t->direction, a->world.position.z);
        // Gives the two on a side different places: 0xD060 stands at +85 and 0xD061 at +95, 0xD063
        // at -85 and 0xD062 at -95.
        const f32 len = (a->fg_name == 0xD061 || a->fg_name == 0xD062) ? 95.0f : 85.0f;
        a->world.position.x += t->direction * len;
        a->world.position.z += 5.0f * t->direction;
        // Home must be stored after the shift, because the contest code adds the rope's position
        // to it on each pass.
        a->home.position = a->world.position;
        a->col_status.weight = MASSTYPE_HEAVY;
        npc->hide_request = 0;
        aTNN1_setup_think_proc(t, play, 0);
        npc->condition_flags = kCondFlags;
        return;
    }
    // The row's procedure rests during a talk, so this puller neither draws a pull nor changes
    // row.
    if (mDemo_Check(mDemo_TYPE_TALK, a)) return;
    if (npc->action_step == aEVN_ACTION_ENDED) npc->condition_flags = kCondFlags;
    if (t->proc != nullptr) t->proc(t, play);
}

s32 aTNN1_talk_init(Actor* a, Game_play*) {
    TunahikiNpc1_actor* t = pul(a);
    t->npc.talk_request_proc = aEVN_no_talk_request;
    // The talk bits are 64, 128, 256 and 512 for 0xD060 to 0xD063, clear of the removed bits 2 to
    // 16 in the same word.
    if (aTNC_rope* rope = aTNC_get_rope()) rope->flags |= aTNN1_talk_bit(a->fg_name);
    hide_sweat(t);
    mDemo_Set_ListenAble();
    mDemo_Start(a);
    return 1;
}
s32 aTNN1_talk_end_chk(Actor* a, Game_play* play) {
    TunahikiNpc1_actor* t = pul(a);
    aTNC_rope* rope = aTNC_get_rope();
    // Done on every check and not only at the end, so the body keeps to the shared beat while the
    // puller talks.
    if (rope != nullptr) t->npc.body_skeleton.frame_ctrl.current = rope->counter * 0.5f;
    a->world.position.z = a->home.position.z;
    if (mDemo_Check(mDemo_TYPE_TALK, a) || mDemo_Check(mDemo_TYPE_SPEAK, a)) return 0;
    // after_talk holds the row the puller was in, so it goes back to that row with its animation
    // started again.
    aTNN1_setup_think_proc(t, play, t->after_talk);
    if (rope != nullptr) rope->flags &= static_cast<u16>(~aTNN1_talk_bit(a->fg_name));
    return 1;
}

void aTNN1_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    reinterpret_cast<Npc_actor*>(a)->special_think_proc = aTNN1_think_proc;
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aTNN1_actor_move(Actor* a, Game_play* play) {
    aEVN_actor_move(a, play);
    TunahikiNpc1_actor* t = pul(a);
    // Undoes any sideways push from the common move, which keeps the puller on its line.
    a->world.position.z = a->home.position.z;
    const aTNC_rope* rope = aTNC_get_rope();
    if (rope == nullptr) return;
    // In row 0 the contest has not begun for this puller, so its x is not yet tied to the rope.
    if (t->row != 0) a->world.position.x = rope->position + a->home.position.x;
    if (rope->state == aTNC_CONTEST_REFEREE_GONE && (rope->flags & aTNN1_removed_bit(a->fg_name)) == 0)
        Actor_delete(a);
}
void aTNN1_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aTNN1_ct_data = {aTNN1_actor_move, aTNN1_actor_draw, 5, nullptr,
                                   aTNN1_talk_init,  aTNN1_talk_end_chk, 0};
void aTNN1_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aTNN1_ct_data, aTNN1_schedule_proc)) return;
    TunahikiNpc1_actor* t = pul(a);
    aTNC_make_athletic_type(a, play, aTNN1_side_b(a->fg_name) ? 0 : 1);
    t->skip_talk = 0;
    t->msg_base = base_of(a);
    place_on_ground(&t->npc);
}
void aTNN1_actor_dt(Actor* a, Game_play* play) {
    // Ends the sweat effect while the actor is still whole, so that it does not outlive its owner.
    hide_sweat(pul(a));
    aEVN_actor_dt(a, play, -1);
    // Marks this puller as gone in the shared record; aTNN1_actor_move tests the same bit before
    // deleting.
    if (aTNC_rope* rope = aTNC_get_rope()) rope->flags |= aTNN1_removed_bit(a->fg_name);
}
void aTNN1_actor_save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }
void aTNN1_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

// Row 1 is the start, with aTNN0_birth to run and no talk; any other value is treated as row 0,
// standing and open to talk.
void aTNN0_setup_think_proc(TunahikiNpc0_actor* t, Game_play* play, s32 row) {
    t->row = static_cast<u8>(row == 1 ? 1 : 0);
    t->talk_row = 0;
    t->after_talk = 0;
    if (t->row == 0) {
        t->proc = nullptr;
        t->npc.talk_request_proc = aTNN0_talk_request;
        aTNN0_wait_init(t, play);
    } else {
        t->proc = aTNN0_birth;
        t->npc.talk_request_proc = aEVN_no_talk_request;
    }
    t->skip_talk = 1;
}

// Row 0 waits for the contest and rows 1 to 3 pull, sharing aTNN1_aiko and differing in animation
// and words. Values outside 0 to 3 become 0, which keeps the read of kPullAnime in range.
void aTNN1_setup_think_proc(TunahikiNpc1_actor* t, Game_play* play, s32 row) {
    if (row < 0 || row > 3) row = 0;
    t->row = static_cast<u8>(row);
    t->talk_row = static_cast<u8>(row > 0 ? row - 1 : 0);
    t->after_talk = static_cast<u8>(row);
    if (row == 0) {
        t->proc = aTNN1_birth;
        t->npc.talk_request_proc = aEVN_no_talk_request;
        request_wait(&t->npc);
    } else {
        t->proc = aTNN1_aiko;
        t->npc.talk_request_proc = aTNN1_talk_request;
        pull_init(t, kPullAnime[row]);
    }
    (void)play;
    t->skip_talk = 1;
}

Actor_profile actor_profile_161 = {
    161, ACTOR_PART_NPC, 0, 0, aTNN0_ID, 3, {}, sizeof(TunahikiNpc0_actor),
    aTNN0_actor_ct, aTNN0_actor_dt, aTNN0_actor_init, none_proc1, aTNN0_actor_save,
};
Actor_profile actor_profile_162 = {
    162, ACTOR_PART_NPC, 0, 0, aTNN1_FIRST_ID, 3, {}, sizeof(TunahikiNpc1_actor),
    aTNN1_actor_ct, aTNN1_actor_dt, aTNN1_actor_init, none_proc1, aTNN1_actor_save,
};
