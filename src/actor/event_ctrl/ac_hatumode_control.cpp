// The shrine-visit control (see ac_hatumode_control.h).
//
// The visitors walk a round of ten points about the shrine and take turns
// at the offering box: a visitor waiting for the box (steps 13 and 28) gets
// its signal only while nobody is at the box or on the way to it, so two
// never offer at once. The leader starts the round at the shrine; the
// others queue until he has prayed at the shrine, then follow. Talking to a visitor
// who faces the shrine (step 8) makes him lead the player to the box; after
// the player's prayer the visitor thanks him and goes on with the round.
//
// A step number outside the table (a damaged visitor record) is refused:
// the visitor is told to do nothing, and the fault is logged once.
#include "ac_hatumode_control.h"

#include "ac_event_ctrl_log.h"
#include "actor/villagers/ac_npc.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/game.h"
#include "frame/m_play.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "player/m_player_lib.h"

#include <cmath>

// clang-format off
aHTC_step aHTC_steps[aHTC_STEP_NUM] = {
    // proc, init, talk kind, talk info, after-talk step
    /*  0 */ {aHTC_PROC_READY1, aHTC_INIT_WAIT, aHTC_TALK_NONE, 0, 0},             // the leader finds the shrine
    /*  1 */ {aHTC_PROC_READY2, aHTC_INIT_WAIT, aHTC_TALK_NONE, 0, 1},             // the others take their places
    /*  2 */ {aHTC_PROC_ANIME_WAIT_SAISEN, aHTC_INIT_OFFERING, aHTC_TALK_NONE, 0, 2},  // the offering box
    /*  3 */ {aHTC_PROC_FLAG2_WAIT, aHTC_INIT_WAIT, aHTC_TALK_NORMAL, 1, 3},       // leaves the box on the signal
    /*  4 */ {aHTC_PROC_TURN_NEXT, aHTC_INIT_TURN_ROUTE, aHTC_TALK_NORMAL, 0, 4},  // the leader's start; the round
    /*  5 */ {aHTC_PROC_MOVE_WAIT, aHTC_INIT_WALK_ROUTE, aHTC_TALK_NORMAL, 0, 5},
    /*  6 */ {aHTC_PROC_TURN_NEXT, aHTC_INIT_TURN_ROUTE, aHTC_TALK_NORMAL, 0, 6},
    /*  7 */ {aHTC_PROC_MOVE_WAIT, aHTC_INIT_WALK_ROUTE, aHTC_TALK_NORMAL, 0, 7},
    /*  8 */ {aHTC_PROC_TURN_NEXT, aHTC_INIT_TURN_SHRINE, aHTC_TALK_NORMAL, 4, 34},  // a talk here: the guided walk
    /*  9 */ {aHTC_PROC_TIMER_WAIT, aHTC_INIT_PRAY, aHTC_TALK_NORMAL, 1, 9},
    /* 10 */ {aHTC_PROC_TURN_NEXT, aHTC_INIT_TURN_PLAYER, aHTC_TALK_NORMAL, 3, 11},  // after the player's prayer
    /* 11 */ {aHTC_PROC_ANIME_WAIT, aHTC_INIT_BOW, aHTC_TALK_NONE, 0, 11},
    /* 12 */ {aHTC_PROC_AISATU2_WAIT, aHTC_INIT_WAIT, aHTC_TALK_NORMAL, 2, 12},
    /* 13 */ {aHTC_PROC_FLAG2_WAIT, aHTC_INIT_WAIT, aHTC_TALK_NORMAL, 2, 13},     // waits for the box
    /* 14 */ {aHTC_PROC_MOVE_WAIT, aHTC_INIT_WALK_BOX, aHTC_TALK_NONE, 0, 14},
    /* 15 */ {aHTC_PROC_TURN_NEXT, aHTC_INIT_TURN_SHRINE, aHTC_TALK_NONE, 0, 15},
    /* 16 */ {aHTC_PROC_TO_OMAIRI, aHTC_INIT_WAIT, aHTC_TALK_NONE, 0, 16},
    /* 17 */ {aHTC_PROC_NONE, aHTC_INIT_WAIT, aHTC_TALK_NORMAL, 0, 17},         // spare
    /* 18 */ {aHTC_PROC_NONE, aHTC_INIT_WAIT, aHTC_TALK_NORMAL, 0, 18},         // spare
    /* 19 */ {aHTC_PROC_NONE, aHTC_INIT_WAIT, aHTC_TALK_NORMAL, 0, 19},         // spare
    /* 20 */ {aHTC_PROC_TURN_NEXT, aHTC_INIT_TURN_ROUTE, aHTC_TALK_NORMAL, 0, 20},  // the fourth visitor's start
    /* 21 */ {aHTC_PROC_MOVE_WAIT, aHTC_INIT_WALK_ROUTE, aHTC_TALK_NORMAL, 0, 21},
    /* 22 */ {aHTC_PROC_TURN_NEXT, aHTC_INIT_TURN_SHRINE, aHTC_TALK_NORMAL, 2, 22},
    /* 23 */ {aHTC_PROC_AISATU2_WAIT, aHTC_INIT_WAIT, aHTC_TALK_NORMAL, 2, 23},
    /* 24 */ {aHTC_PROC_ANIME_WAIT, aHTC_INIT_BOW, aHTC_TALK_NONE, 0, 24},
    /* 25 */ {aHTC_PROC_MOVE_WAIT, aHTC_INIT_WALK_ROUTE, aHTC_TALK_NORMAL, 0, 25},
    /* 26 */ {aHTC_PROC_TURN_NEXT, aHTC_INIT_TURN_ROUTE, aHTC_TALK_NORMAL, 0, 26},
    /* 27 */ {aHTC_PROC_AISATU2_WAIT, aHTC_INIT_WAIT, aHTC_TALK_NORMAL, 2, 27},  // the second and third start
    /* 28 */ {aHTC_PROC_FLAG2_WAIT, aHTC_INIT_WAIT, aHTC_TALK_NORMAL, 2, 28},     // waits for the box
    /* 29 */ {aHTC_PROC_MOVE_WAIT, aHTC_INIT_WALK_BOX, aHTC_TALK_NONE, 0, 29},
    /* 30 */ {aHTC_PROC_TURN_NEXT, aHTC_INIT_TURN_SHRINE, aHTC_TALK_NONE, 0, 30},
    /* 31 */ {aHTC_PROC_TO_OMAIRI, aHTC_INIT_WAIT, aHTC_TALK_NONE, 0, 31},
    /* 32 */ {aHTC_PROC_NONE, aHTC_INIT_WAIT, aHTC_TALK_NORMAL, 0, 32},         // spare
    /* 33 */ {aHTC_PROC_MOVE_BF, aHTC_INIT_WALK_ASIDE, aHTC_TALK_NONE, 0, 33},   // stepping aside
    /* 34 */ {aHTC_PROC_PLAYER_MOVE, aHTC_INIT_TURN_PLAYER, aHTC_TALK_NONE, 0, 34},  // the player's guided walk
    /* 35 */ {aHTC_PROC_PLAYER_WAIT, aHTC_INIT_WAIT, aHTC_TALK_NONE, 0, 35},
    /* 36 */ {aHTC_PROC_PLAYER_MOVE, aHTC_INIT_WAIT, aHTC_TALK_NONE, 0, 36},
    /* 37 */ {aHTC_PROC_PLAYER_WAIT, aHTC_INIT_WAIT, aHTC_TALK_NONE, 0, 37},
    /* 38 */ {aHTC_PROC_KASASIMAI, aHTC_INIT_WAIT, aHTC_TALK_NONE, 0, 38},
    /* 39 */ {aHTC_PROC_PLAYER_MOVE, aHTC_INIT_WAIT, aHTC_TALK_NONE, 0, 39},
    /* 40 */ {aHTC_PROC_PLAYER_WAIT, aHTC_INIT_WAIT, aHTC_TALK_NONE, 0, 40},
    /* 41 */ {aHTC_PROC_TIMER_WAIT, aHTC_INIT_PRAY, aHTC_TALK_NONE, 0, 41},
    /* 42 */ {aHTC_PROC_SANPAI_WAIT, aHTC_INIT_WAIT, aHTC_TALK_NONE, 0, 42},
    /* 43 */ {aHTC_PROC_MOVE_WAIT, aHTC_INIT_WALK_BOX, aHTC_TALK_NORMAL, 3, 43},  // after the prayer
    /* 44 */ {aHTC_PROC_TURN_NEXT, aHTC_INIT_TURN_SHRINE, aHTC_TALK_NONE, 0, 44},
    /* 45 */ {aHTC_PROC_TO_OMAIRI, aHTC_INIT_WAIT, aHTC_TALK_NONE, 0, 45},
};
// clang-format on
PC_DATA_OBJECT(aHTC_steps);

aHTC_talk_row aHTC_talk_infos[aHTC_TALK_INFO_NUM] = {
    {0, 1},  // a greeting on the round
    {2, 1},  // at prayer
    {4, 1},  // waiting for his turn
    {6, 1},  // thanks after the player's prayer
    {8, 1},  // the offer to show the player the way to the box
};
PC_DATA_OBJECT(aHTC_talk_infos);

const s16 aHTC_player_spot[aHTC_PLAYER_SPOT_NUM][2] = {{-40, 120}, {0, 90}, {0, 60}};

namespace {

constexpr s16 kRouteRadius = 100;
constexpr s16 kBoxX = 0, kBoxZ = 50;   // the visitor's spot at the box, from the centre
constexpr s16 kAside = 30;
constexpr s16 kPrayFrames = 90;
constexpr s32 kOfferingAnime = 121;
constexpr s32 kBowAnime = 122;
constexpr f32 kPlayerWalkSpeed = 1.0f;
constexpr f32 kGreetRadius = 150.0f;
// Engine actions the steps request.
enum { kActWait = 0, kActWalk = 2, kActTurn = 3 };

bool l_logged_step = false;

const Npc_clip* npc_clip() { return static_cast<const Npc_clip*>(CLIP(CLIP_NPC)); }

Hatumode_npc_actor* visitor(Actor* npc) { return reinterpret_cast<Hatumode_npc_actor*>(npc); }

void request(Hatumode_npc_actor* v, u8 act, s16 x, s16 z) {
    v->dst_x = x;
    v->dst_z = z;
    Npc_request_data data = {};
    data.x = x;
    data.z = z;
    aNPC_set_request_act(&v->npc, 4, act, 2, &data);
    if (act == kActWalk) {
        if (const Npc_clip* c = npc_clip(); c != nullptr && c->set_dst_pos != nullptr) {
            c->set_dst_pos(&v->npc.actor, x, z);
        }
    }
}

void animate(Hatumode_npc_actor* v, s32 anime) {
    if (const Npc_clip* c = npc_clip(); c != nullptr && c->Animation_init != nullptr) {
        c->Animation_init(&v->npc.actor, anime, 1);
    }
}

void centre(s16* x, s16* z) {
    const aHTC_area* a = aHTC_get_area();
    *x = a != nullptr ? a->centre_x : 0;
    *z = a != nullptr ? a->centre_z : 0;
}

void run_init(Hatumode_npc_actor* v, Game_play* play, u8 init) {
    s16 cx, cz, x, z;
    centre(&cx, &cz);
    switch (init) {
        case aHTC_INIT_TURN_ROUTE:
            v->route_pos = static_cast<u8>((v->route_pos + 1) % aHTC_ROUTE_NUM);
            aHTC_route_point(v->route_pos, &x, &z);
            request(v, kActTurn, x, z);
            break;
        case aHTC_INIT_WALK_ROUTE:
            aHTC_route_point(v->route_pos % aHTC_ROUTE_NUM, &x, &z);
            request(v, kActWalk, x, z);
            break;
        case aHTC_INIT_TURN_SHRINE:
            request(v, kActTurn, cx, cz);
            break;
        case aHTC_INIT_TURN_PLAYER: {
            Actor* player = play != nullptr ? get_player_actor_withoutCheck(play) : nullptr;
            if (player != nullptr) {
                request(v, kActTurn, static_cast<s16>(player->world.position.x),
                        static_cast<s16>(player->world.position.z));
            } else {
                request(v, kActTurn, cx, cz);
            }
            break;
        }
        case aHTC_INIT_WALK_BOX:
            request(v, kActWalk, static_cast<s16>(cx + kBoxX), static_cast<s16>(cz + kBoxZ));
            break;
        case aHTC_INIT_WALK_ASIDE:
            request(v, kActWalk, static_cast<s16>(v->npc.actor.world.position.x + kAside),
                    static_cast<s16>(v->npc.actor.world.position.z));
            break;
        case aHTC_INIT_OFFERING:
            animate(v, kOfferingAnime);
            request(v, kActWait, v->dst_x, v->dst_z);
            break;
        case aHTC_INIT_BOW:
            animate(v, kBowAnime);
            request(v, kActWait, v->dst_x, v->dst_z);
            break;
        case aHTC_INIT_PRAY:
            v->timer = kPrayFrames;
            request(v, kActWait, v->dst_x, v->dst_z);
            break;
        default:
            request(v, kActWait, v->dst_x, v->dst_z);
            break;
    }
}

void no_talk_process(Actor*, Game_play*) {}

// ---- the signals ----

Actor* find_visitor(Game_play* play, s32 index) {
    return Actor_info_fgName_search(&play->actor_info, static_cast<u16>(aHTC_LEADER_ID + index), ACTOR_PART_NPC);
}

u16 step3_bit(s32 index) { return (index & 1) ? 2 : 1; }
u16 box_bit(s32 step, s32 index) {
    if (step == 13) return (index & 1) ? 4 : 8;
    return (index & 1) ? 16 : 32;
}
// Steps from the box signal to the end of the offering.
bool at_box(u8 step) {
    return step == 2 || step == 3 || (step >= 14 && step <= 16) || (step >= 29 && step <= 31) ||
           (step >= 43 && step <= 45);
}

void signals(Game_play* play) {
    aHTC_area* a = aHTC_get_area();
    if (a == nullptr || a->state != 1) return;
    Hatumode_npc_actor* v[aHTC_VISITOR_NUM];
    bool box_busy = (a->signals & (4 | 8 | 16 | 32)) != 0;
    for (s32 i = 0; i < aHTC_VISITOR_NUM; i++) {
        Actor* act = find_visitor(play, i);
        v[i] = act != nullptr ? visitor(act) : nullptr;
        if (v[i] == nullptr) continue;
        if (at_box(v[i]->step)) box_busy = true;
        if (v[i]->step == 3) a->signals |= step3_bit(i);
        // Once the leader has prayed at the shrine the others greet and follow.
        if (i == 0 && (v[i]->step >= 10 || v[i]->step == 2 || v[i]->step == 3)) a->flags |= aHTC_FLAG_GREET_GROUP;
    }
    if (!box_busy) {
        for (s32 i = 0; i < aHTC_VISITOR_NUM; i++) {
            if (v[i] != nullptr && (v[i]->step == 13 || v[i]->step == 28)) {
                a->signals |= box_bit(v[i]->step, i);
                break;
            }
        }
    }
    Actor* player = get_player_actor_withoutCheck(play);
    if (player != nullptr) {
        const f32 dx = player->world.position.x - a->centre_x;
        const f32 dz = player->world.position.z - a->centre_z;
        if (dx * dx + dz * dz < kGreetRadius * kGreetRadius) a->flags |= aHTC_FLAG_GREET_PLAYER;
        else a->flags &= static_cast<u16>(~aHTC_FLAG_GREET_PLAYER);
    }
}

void aHTC_actor_ct(Actor* actor, Game_play*) {
    Hatumode_Control_actor* h = reinterpret_cast<Hatumode_Control_actor*>(actor);
    h->clip = {aHTC_talk_info, aHTC_think_init, aHTC_set_start, aHTC_player_move, aHTC_look_player};
    CLIP(CLIP_HATUMODE) = &h->clip;
    aEvCtrl_log_made(aHTC_PROFILE_ID, aHTC_EVENT);
}

void aHTC_actor_dt(Actor* actor, Game_play*) {
    Hatumode_Control_actor* h = reinterpret_cast<Hatumode_Control_actor*>(actor);
    if (CLIP(CLIP_HATUMODE) == &h->clip) CLIP(CLIP_HATUMODE) = nullptr;
    aEvCtrl_log_removed(aHTC_PROFILE_ID);
}

void aHTC_actor_move(Actor*, Game_play* play) { signals(play); }

}  // namespace

s32 aHTC_visitor_index(u16 npc_id) {
    return npc_id >= aHTC_LEADER_ID && npc_id < aHTC_LEADER_ID + aHTC_VISITOR_NUM ? npc_id - aHTC_LEADER_ID : 0;
}

aHTC_area* aHTC_get_area(void) {
    return reinterpret_cast<aHTC_area*>(mEv_get_save_area(aHTC_AREA_TYPE, aHTC_AREA_ID));
}

void aHTC_route_point(s32 p, s16* x, s16* z) {
    s16 cx, cz;
    centre(&cx, &cz);
    const f32 a = static_cast<f32>(((p % aHTC_ROUTE_NUM) + aHTC_ROUTE_NUM) % aHTC_ROUTE_NUM) * 6.2831853f /
                  static_cast<f32>(aHTC_ROUTE_NUM);
    // Point 0 lies in front of the shrine (toward +z), the others follow round it.
    *x = static_cast<s16>(cx + std::lround(kRouteRadius * std::sin(a)));
    *z = static_cast<s16>(cz + std::lround(kRouteRadius * std::cos(a)));
}

void aHTC_talk_info(Actor* npc, s32 normal) {
    if (npc == nullptr) return;
    Hatumode_npc_actor* v = visitor(npc);
    const u8 idx = v->talk_info_idx < aHTC_TALK_INFO_NUM ? v->talk_info_idx : 0;
    const aHTC_talk_row& info = aHTC_talk_infos[idx];
    // A forced call says the message after the normal one.
    mDemo_Set_msg_num(v->msg_base + info.msg + (normal ? 0 : 1));
    mDemo_Set_talk_turn(info.turn);
    mDemo_Set_camera(3);
    v->talk_process = no_talk_process;
}

s32 aHTC_think_init(Actor* npc, Game_play* play) {
    if (npc == nullptr) return aHTC_TALK_NONE;
    Hatumode_npc_actor* v = visitor(npc);
    if (v->step >= aHTC_STEP_NUM) {
        if (!l_logged_step) {
            pc_log("[PC] shrine visit: step %d is outside the table; refused\n", (int)v->step);
            l_logged_step = true;
        }
        v->proc_idx = aHTC_PROC_NONE;
        v->npc.head_fix = 3;
        return aHTC_TALK_NONE;
    }
    const aHTC_step& s = aHTC_steps[v->step];
    v->proc_idx = s.proc < aHTC_PROC_NUM ? s.proc : static_cast<s32>(aHTC_PROC_NONE);
    v->talk_info_idx = s.talk_info;
    v->after_talk_step = s.after_talk;
    run_init(v, play, s.init);
    const u8 kind = s.talk_kind <= aHTC_TALK_FORCE ? s.talk_kind : static_cast<u8>(aHTC_TALK_NONE);
    v->npc.head_fix = kind == aHTC_TALK_NONE ? 3 : 0;
    return kind;
}

s32 aHTC_set_start(Actor* npc) {
    static const u8 kStart[aHTC_VISITOR_NUM] = {5, 4, 9, 3};
    if (npc == nullptr) return kStart[0];
    return kStart[aHTC_visitor_index(npc->fg_name)];
}

s32 aHTC_player_move(Game_play* play, s32 counter) {
    // The spots are three; a counter past them has nothing more to lead.
    if (counter < 0 || counter >= aHTC_PLAYER_SPOT_NUM) return 1;
    if (mPlib_get_player_actor_main_index(play) == 76) return 1;
    s16 cx, cz;
    centre(&cx, &cz);
    mPlib_request_main_demo_walk_type1(play, 0, static_cast<f32>(cx + aHTC_player_spot[counter][0]),
                                       static_cast<f32>(cz + aHTC_player_spot[counter][1]), kPlayerWalkSpeed);
    return 0;
}

void aHTC_look_player(Actor* npc) {
    const Npc_clip* c = npc_clip();
    if (npc == nullptr || c == nullptr || c->set_head_request == nullptr) return;
    Game_play* play = reinterpret_cast<Game_play*>(gamePT);
    Actor* player = play != nullptr ? get_player_actor_withoutCheck(play) : nullptr;
    if (player != nullptr) c->set_head_request(npc, 4, 0, player, nullptr);
}

Actor_profile actor_profile_155 = {
    aHTC_PROFILE_ID, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_DRAW_WHILE_CULLED, 0, 3,
    {}, sizeof(Hatumode_Control_actor), aHTC_actor_ct, aHTC_actor_dt, aHTC_actor_move, nullptr, nullptr,
};
