// The morning radio exercise's villagers (npc ids 0xD04E-0xD052) and the
// mayor who leads them (0xD078), profile 147. Each plays the exercise in
// step with the music: the sound system tells which block plays (0 the
// intro, 1-8 the exercises, 9 the closing note) and how far through it the
// music is, and the villager picks and scrubs its animation from those two.
// Now and then one does a wrong exercise, notices and rejoins; the mayor
// instead does a move of his own now and then and talks of the stamp card.
#include "ac_taisou_npc0.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "player_records/m_soncho.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_name.h"
#include "pc_main.h"

// Drives the exercisers through a chain of procs: the constructor registers aTS0_schedule_proc,
// which installs aTS0_think_proc, which requests the special action of aTS0_act_proc. While that
// action is current, ctrl_gymnastic reads the radio counter, steps the state machine and has
// setup_anm_data turn the music position into an animation frame. Parts change in the short tail
// of a music block, where the old pose blends into the new. The globals tie the group together:
// the leader decides when all of them go, and aTS0_wrong lets one at a time err.
void mCD_calendar_event_on(u16 year, u8 month, u8 day, u8 kind);

// The start value lies one above the last villager id, so the first villager made takes the lead.
// The mayor's id is higher still, so he cannot become leader.
u16 aTS0_leader_no = aTS0_NO_LEADER;
s32 aTS0_count = 0;
u8 aTS0_delete = 0;
Actor* aTS0_wrong = nullptr;

namespace {

constexpr s32 kParts = 10;
constexpr s32 kEvent = 35;
constexpr s32 kEventOff = 13;

struct StartRatio {
    s32 count;
    f32 at[5];
};
// Where each move of a part begins; the last entry is where the part ends.
constexpr StartRatio kStartRatio[kParts] = {
    {3, {0.0f, 0.5f, 0.935813f}},
    {5, {0.0f, 0.25f, 0.5f, 0.75f, 0.96875f}},
    {3, {0.0f, 0.5f, 0.96875f}},
    {5, {0.0f, 0.25f, 0.5f, 0.75f, 0.96875f}},
    {3, {0.0f, 0.5f, 0.96875f}},
    {5, {0.0f, 0.25f, 0.5f, 0.75f, 0.96875f}},
    {5, {0.0f, 0.5f, 1.0f, 1.5f, 0.96875f}},
    {5, {0.0f, 0.25f, 0.5f, 0.75f, 0.96875f}},
    {5, {0.0f, 0.25f, 0.5f, 0.75f, 0.96875f}},
    {2, {0.0f, 0.96875f}},
};
// Two lengths per part, for its even and its odd moves: part 1, move 3 reads entry 1 * 2 + 1 = 3,
// which is 0.25 of the block.
constexpr f32 kRatioLength[20] = {0.5f,  0.5f,  0.25f, 0.25f, 0.5f,  0.5f,  0.25f, 0.25f, 0.5f, 0.5f,
                                  0.25f, 0.25f, 0.5f,  0.5f,  0.25f, 0.25f, 0.25f, 0.25f, 1.0f, 1.0f};
// Indexed by part, 0 to 12. set_animation adds 1 for an odd move, so part 3 swings between 90 and
// 91.
constexpr s32 kAnimeSeqNo[13] = {84, 86, 87, 90, 92, 94, 96, 88, 86, 6, 97, 6, 108};
constexpr f32 kFailureRate[5] = {0.0f, 0.05f, 0.1f, 0.15f, 0.3f};
constexpr s32 kMsgBase2[2] = {9829, 9832};
constexpr s32 kMsgBase[2][6] = {{6716, 6731, 6701, 6746, 6761, 6776}, {6806, 6821, 6791, 6836, 6851, 6866}};

f32 end_ratio(s32 part) { return part == 0 ? 0.935813f : 0.96875f; }
f32 morph_ratio(s32 part) { return part == 0 ? 0.030187f : 0.03125f; }

TaisouNpc0_actor* of(Actor* a) { return reinterpret_cast<TaisouNpc0_actor*>(a); }
bool is_mayor(const Actor* a) { return a->fg_name == aTS0_MAYOR; }
// 0 while the event runs, 1 outside it: the row of the talk tables.
s32 off_row() { return mEv_check_status(kEvent, 1) ? 0 : 1; }

void set_animation(TaisouNpc0_actor* t, s32 part) {
    const Npc_clip* clip = aEVN_clip();
    if (clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(&t->npc.actor, kAnimeSeqNo[part] + (t->sub_part & 1), 0);
}
// Cuts straight to a part with no blend, for the parts outside the music's ten: standing and
// noticing.
void set_animation2(TaisouNpc0_actor* t, s32 part) {
    t->sub_part = 0;
    set_animation(t, part);
    t->part = static_cast<s8>(part);
}
void setup_morph(TaisouNpc0_actor* t) {
    t->sub_part = 0;
    set_animation(t, t->part);
    t->morph = 1;
    t->ratio_offset = 0.0f;
}
void take(TaisouNpc0_actor* t, s32 part) {
    t->part = static_cast<s8>(part);
    setup_morph(t);
    pc_log("[PC] exerciser %04X: part %d at music section %d, %.2f\n", (unsigned)t->npc.actor.fg_name, (int)part,
           (int)t->radio.section, (double)t->radio.fraction);
}
void setup_delay_cnt(TaisouNpc0_actor* t) {
    if (t->npc.actor.fg_name == aTS0_FIRST) return;
    t->delay = static_cast<u8>(static_cast<s32>(48.0f * fqrand()));
}

// While the delay runs, the villager follows at 0.8 of the music's progress; afterwards the gap
// reached stays fixed. If the delay ends at ratio 0.3, the offset stays 0.06 and ratio 0.5 counts
// as 0.44. The delay counts calls, so this must run once per control step.
bool over_next_move(TaisouNpc0_actor* t) {
    const f32 ratio = t->radio.fraction;
    f32 cmp;
    if (t->delay > 0) {
        t->delay--;
        t->ratio_offset = 0.2f * ratio;
        cmp = 0.8f * ratio;
    } else {
        cmp = ratio - t->ratio_offset;
    }
    const StartRatio& s = kStartRatio[t->part];
    if (t->sub_part + 1 >= s.count) return false;
    return cmp > s.at[t->sub_part + 1];
}

void setup_anm_data(TaisouNpc0_actor* t) {
    // Parts 10 to 12 have no row in the ratio tables and are not scrubbed by the music.
    if (t->part < 0 || t->part >= kParts) return;
    cKF_SkeletonInfo_R& sk = t->npc.body_skeleton;
    const s32 block = t->radio.section;
    if (t->morph) {
        // Measured against the music's block, as part already names the one to come. In block 1 at
        // 0.984375 the difference is 0.015625 and the counter 0.03125 / 0.015625 = 2; at 1.0 it is
        // down to 1.
        const f32 diff = t->radio.fraction - end_ratio(block);
        // A difference of 0 or below (the music before the part's end)
        // gives the slowest blend.
        const f32 counter = diff > 0.0f ? morph_ratio(block) / diff : 1.0f;
        sk.morph_counter = counter < 1.0f ? 1.0f : counter;
        return;
    }
    if (over_next_move(t)) {
        t->sub_part++;
        if (sk.frame_ctrl.mode == 0) set_animation(t, t->part);
    }
    const StartRatio& s = kStartRatio[t->part];
    const s32 sub = t->sub_part < s.count ? t->sub_part : s.count - 1;
    const f32 len = kRatioLength[t->part * 2 + (t->sub_part & 1)];
    // The frame is computed from the music and not counted on, so errors do not add up. Part 1 at
    // 0.375 without lag is in move 1: (0.375 - 0.25) / 0.25 = 0.5, the middle of the animation.
    sk.frame_ctrl.current = sk.frame_ctrl.start + (sk.frame_ctrl.end - sk.frame_ctrl.start) *
                                                      (t->radio.fraction - t->ratio_offset - s.at[sub]) / len;
    sk.morph_counter = 0.0f;
}

// The mayor's id is 42 above the first, outside the table, so he gets rate 0 and does no wrong
// exercise.
f32 failure_rate(const Actor* a) {
    const s32 i = static_cast<s32>(a->fg_name) - aTS0_FIRST;
    return i >= 0 && i < 5 ? kFailureRate[i] : kFailureRate[0];
}

// The music reached the end of the NPC's part.
void end_of_part(TaisouNpc0_actor* t) {
    // The blend began in the tail of the block before. This runs when the music is in the NPC's
    // own part, so the blend is over.
    if (t->morph) {
        t->morph = 0;
        return;
    }
    if (t->radio.fraction < end_ratio(t->part)) return;
    const s32 next = (t->part + 1) % kParts;
    Actor* a = &t->npc.actor;
    // Nobody errs when the intro or the closing part comes next, nor while another villager holds
    // aTS0_wrong.
    if (aTS0_wrong == nullptr && next != 0 && next != 9 && fqrand() < failure_rate(a)) {
        s32 wrong;
        do {
            wrong = 1 + static_cast<s32>(8.0f * fqrand());
        } while (wrong == next);
        take(t, wrong);
        t->state = aTS0_STATE_WRONG;
        aTS0_wrong = a;
    } else if (is_mayor(a) && fqrand() < 0.2f) {
        take(t, 12);
        t->state = aTS0_STATE_SPECIAL;
    } else {
        take(t, next);
        // The lag starts counting after the blend, when over_next_move runs again.
        setup_delay_cnt(t);
    }
}

void ctrl_gymnastic(TaisouNpc0_actor* t, Game_play* play) {
    Na_radio_counter radio{};
    // Without music the pose and the state stay as they are.
    if (sAdos_GetRadioCounter(&radio) != 0) return;
    // A block the music does not have is no music either.
    if (radio.section < 0 || radio.section >= kParts) return;
    t->radio = radio;
    t->stamp = static_cast<s32>(play->frame_counter) + 1;
    const s32 block = radio.section;
    const f32 ratio = radio.fraction;
    const s32 next = (block + 1) % kParts;
    switch (t->state) {
    case aTS0_STATE_FOLLOW:
        // Once a part is taken in the tail, it equals next until the music arrives, and neither
        // branch fires. Any other mismatch is mended at the block's end.
        if (block == t->part) {
            end_of_part(t);
        } else if (next != t->part && ratio >= end_ratio(block)) {
            take(t, next);
        }
        break;
    case aTS0_STATE_REJOIN:
        // Waits for a block to end whatever the NPC is doing, so it joins at the start of a part.
        if (ratio >= end_ratio(block)) {
            take(t, next);
            t->state = aTS0_STATE_FOLLOW;
        }
        break;
    case aTS0_STATE_WRONG:
        // The wrong part was taken in a block's tail, so a ratio below 0.5 means the next block
        // has begun. end_of_part does not run in this state, so the blend is ended here.
        if (ratio < 0.5f) {
            t->morph = 0;
            t->state = aTS0_STATE_NOTICE;
        }
        break;
    case aTS0_STATE_NOTICE:
        // The wrong exercise goes on through the first half of the block; the noticing takes the
        // second.
        if (t->part != 10) {
            if (ratio >= 0.5f) set_animation2(t, 10);
            break;
        }
        if (t->npc.anime_state == 1 && t->sub_part == 0) {
            t->sub_part = 1;
            set_animation(t, 10);
        }
        if (t->npc.anime_no == kAnimeSeqNo[10] && t->npc.body_skeleton.frame_ctrl.current > 10.0f) {
            t->npc.eye_tex = 40;
            t->npc.mouth_tex = 30;
        }
        if (ratio >= end_ratio(block)) {
            take(t, next);
            // A talk may have freed the slot already and another villager may hold it by now, so
            // just its own entry is cleared.
            if (aTS0_wrong == &t->npc.actor) aTS0_wrong = nullptr;
            t->state = aTS0_STATE_FOLLOW;
        }
        break;
    case aTS0_STATE_SPECIAL:
        // Part 12 lasts through this block, since REJOIN waits for its end.
        if (ratio < 0.5f) t->state = aTS0_STATE_REJOIN;
        break;
    default:
        break;
    }
    setup_anm_data(t);
}

// ---- think and action ---------------------------------------------------------

void aTS0_act_proc(Actor* a, Game_play*, s32 phase) {
    TaisouNpc0_actor* t = of(a);
    // Starts standing and in REJOIN, so a villager who begins in mid-block waits for the next
    // part.
    if (phase == 0) {
        set_animation2(t, 11);
        t->state = aTS0_STATE_REJOIN;
        t->npc.action_step = 0;
    } else if (phase == 1) {
        t->npc.act_obj_kind = 1;
    }
}

void aTS0_think_proc(Actor* a, Game_play* play, s32 phase) {
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(a);
    if (phase == 0) {
        npc->think_interrupts = 0;
        npc->special_act_proc = aTS0_act_proc;
        aEVN_set_request_act(npc, 2);
        return;
    }
    if (npc->action == aEVN_ACTION_SPECIAL) {
        ctrl_gymnastic(of(a), play);
    } else if (npc->action_step == aEVN_ACTION_ENDED) {
        npc->condition_flags = 311;
        npc->bg_check_mode = 1;
        aEVN_set_request_act(npc, 2);
    }
}

void aTS0_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(a);
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    npc->special_think_proc = aTS0_think_proc;
    npc->condition_flags = 311;
    npc->bg_check_mode = 1;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    if (!is_mayor(a)) npc->talk_turn_mode = 2;
    npc->talk_anime = 6;
    a->col_status.weight = MASSTYPE_HEAVY;
    // The leader takes this shift off again in aTS0_actor_dt before it sends its dying message.
    a->world.position.x += 20.0f;
    a->world.position.z += 20.0f;
    npc->keep_anime_speed = 1;
    npc->anime_speed = 0.5f;
    of(a)->stamp = static_cast<s32>(play->frame_counter) + 1;
    // -32768 is half a turn, so the first villager faces the opposite way from the others. With
    // all three angles alike there is no turn left to make.
    const s16 angle = a->fg_name == aTS0_FIRST ? static_cast<s16>(-32768) : static_cast<s16>(0);
    a->shape_info.rot.y = a->world.angle.y = npc->target_angle = angle;
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

// ---- talk ---------------------------------------------------------------------

void aTS0_set_talk_info(Actor* a) {
    TaisouNpc0_actor* t = of(a);
    if (is_mayor(a)) {
        if (t->mayor_event == 255) t->mayor_event = static_cast<u8>(mSC_get_soncho_event());
        t->talk.event_no = t->mayor_event;
        const s32 msg = mSC_Radio_Set_Talk_Proc(&t->talk);
        pc_log("[PC] npc %04X: talk %d, step %d\n", (unsigned)a->fg_name, (int)msg, (int)t->talk.talk_step);
        mDemo_Set_msg_num(msg);
        return;
    }
    const s32 row = off_row();
    if (a->fg_name == aTS0_FIRST) {
        mDemo_Set_msg_num(kMsgBase2[row] + static_cast<s32>(3.0f * fqrand()));
        return;
    }
    const s32 index = aEVN_index_of(a->fg_name, aTS0_FIRST, 5, "exerciser");
    s32 looks = mNpc_GetNpcLooks(a);
    if (looks < 0 || looks > 5) looks = 0;
    // The third message is kept for the noticing. Index 2 with looks 1 during the event gives 6731
    // + 6 = 6737, plus 0 or 1, or plus 2 while noticing.
    const s32 extra = t->part == 10 ? 2 : static_cast<s32>(2.0f * fqrand());
    mDemo_Set_msg_num(3 * index + kMsgBase[row][looks] + extra);
}

void aTS0_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aTS0_set_talk_info); }

s32 aTS0_talk_init(Actor* a, Game_play*) {
    TaisouNpc0_actor* t = of(a);
    if (aTS0_wrong == a) aTS0_wrong = nullptr;
    mDemo_Set_ListenAble();
    if (is_mayor(a)) {
        const lbRTC_time& now = common_data.time.now_time;
        mCD_calendar_event_on(now.year, now.month, now.day, t->mayor_event);
        if (t->talk.talk_step == 7 || t->talk.talk_step == 8) mSC_item_string_set(mSC_trophy_item(t->mayor_event), 0);
        if (t->talk.talk_step == 8) mSC_event_name_set(t->mayor_event);
    }
    return 1;
}

s32 aTS0_talk_end_chk(Actor* a, Game_play* play) {
    TaisouNpc0_actor* t = of(a);
    if (is_mayor(a)) mSC_Radio_Talk_Proc(&t->talk, &play->game);
    if (mDemo_Check(mDemo_TYPE_TALK, a)) return 0;
    if (is_mayor(a)) t->npc.target_angle = 0;
    return 1;
}

// ---- entry points ---------------------------------------------------------------

void aTS0_actor_move(Actor* a, Game_play* play) {
    if (aTS0_delete) {
        Actor_delete(a);
        return;
    }
    aEVN_actor_move(a, play);
    if (a->fg_name != aTS0_leader_no) return;
    const Actor* player = get_player_actor_withoutCheck(play);
    const bool same_block = player != nullptr && player->block_x == a->block_x && player->block_z == a->block_z;
    // The leader judges for the whole group: it goes when it may be culled and the player is in
    // another block. A missing player counts as elsewhere.
    if ((a->flags & ACTOR_STATE_NO_CULL) == 0 && !same_block) {
        aTS0_delete = 1;
        Actor_delete(a);
    }
}
void aTS0_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }

const Npc_ct_data aTS0_ct_data = {aTS0_actor_move, aTS0_actor_draw, 5, aTS0_talk_request,
                                  aTS0_talk_init,  aTS0_talk_end_chk, 0};

void aTS0_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aTS0_ct_data, aTS0_schedule_proc)) return;
    if (a->fg_name < aTS0_leader_no) aTS0_leader_no = a->fg_name;
    aTS0_count++;
    of(a)->mayor_event = 255;
}

void aTS0_actor_dt(Actor* a, Game_play* play) {
    if (const Npc_clip* clip = aEVN_clip()) clip->actor_dt(a, play);
    if (a->fg_name == aTS0_leader_no) {
        a->world.position.x -= 20.0f;
        a->world.position.z -= 20.0f;
        mEv_actor_dying_message(mEv_check_status(kEvent, 1) ? kEvent : kEventOff, a);
        aTS0_wrong = nullptr;
        aTS0_leader_no = aTS0_NO_LEADER;
    }
    // A wrong-exerciser that goes frees its slot for the others.
    if (aTS0_wrong == a) aTS0_wrong = nullptr;
    if (aTS0_count > 0) aTS0_count--;
    // The delete flag stays up until the last one is gone, as the others read it in their own
    // move. A later group then starts with it clear.
    if (aTS0_count == 0) aTS0_delete = 0;
}
void aTS0_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aTS0_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

Actor_profile actor_profile_147 = {
    147, ACTOR_PART_NPC, 0, 0x30, 0, 3, {}, sizeof(TaisouNpc0_actor),
    aTS0_actor_ct, aTS0_actor_dt, aTS0_actor_init, none_proc1, aTS0_actor_save,
};
