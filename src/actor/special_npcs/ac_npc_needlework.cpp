// The tailor sisters on the special NPC frame (indoor engine, think table):
// the profile both share, their think rows, the counter sister's way across
// the shop floor, the mannequin and exit checks, the elder sister's sewing,
// and the hooks through which talks begin and end.
#include "ac_npc_needlework.h"

#include "ac_npc_special.h"

#include "actor/field_actors/ac_misin.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "collision/m_collision_obj.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/c_keyframe.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "save/m_land.h"
#include "services/m_lib.h"
#include "submenu/m_needlework.h"
#include "villagers/m_npc_house.h"

#include <cmath>
#include <cstdlib>

// Runs two shop characters from one actor class, told apart by fg_name, as nested state machines.
// schedule_proc hands think_proc to the special NPC frame, and think_proc runs the current row of
// dt_tbl; the counter sister's rows in turn drive one of five movement procedures. Inits post
// action requests, and the per-frame procedures watch npc.action and action_step to see them end.
// When a talk is over, aNNW_talk_end_chk enters the row that the finished row named as its
// successor. aNNW_think_init_proc has to come first, since it picks the opening row and seeds the
// areas that the route choice falls back on.
static_assert(sizeof(Npc_Needlework) <= 3520, "the sisters' class is 3,520 bytes");

namespace {

constexpr aNS_variant kVariant = aNS_HOUSE;
using N = Npc_Needlework;
// The cast holds only while the Actor lies at the very start of the class.
N* nw(Actor* a) { return reinterpret_cast<N*>(a); }

enum { ACT_WAIT = 0, ACT_RUN = 2, ACT_TURN = 3 };
enum { SEWING_ANIME = 125 };
enum : u16 { EXIT_ITEM = 0x4081 };
// Movement procedures.
enum { MY_WAIT = 0, MY_CHASE = 1, MY_TURN_PLAYER = 2, MY_RUN_TARGET = 3, MY_TURN_TARGET = 4 };
// Decisions.
enum { STAY = 0, TO_PLAYER = 1, BY_ROUTE = 13 };

// One set of bits for the whole file, not per actor, so it outlives either sister until
// aNNW_clear_talk_flags is called.
u8 l_talk_flags = 0;

Player_actor* player_of(Game_play* play) {
    return reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(play));
}
const Misin_clip* misin() { return static_cast<const Misin_clip*>(CLIP(CLIP_MISIN)); }
// Takes a pointer to a clip member, so one place covers both a missing clip and an empty entry; in
// either case the call does nothing.
void misin_call(void (*Misin_clip::*entry)(void)) {
    const Misin_clip* c = misin();
    if (c != nullptr && c->*entry != nullptr) (c->*entry)();
}

bool is_counter(const N* n) { return n->npc.actor.fg_name == aNNW_COUNTER_ID; }
bool is_elder(const N* n) { return n->npc.actor.fg_name == aNNW_ELDER_ID; }

f32 dist_to(const N* n, f32 x, f32 z) {
    const f32 dx = x - n->npc.actor.world.position.x, dz = z - n->npc.actor.world.position.z;
    return std::sqrt(dx * dx + dz * dz);
}
// The cast to s16 wraps the difference, so headings on either side of the half turn compare as
// close: -0x7000 against 0x7000 gives 0x2000, not 0xE000.
s32 angle_diff(const N* n, f32 x, f32 z) {
    const xyz_t to = {x, 0.0f, z};
    const s16 a = search_position_angleY(&n->npc.actor.world.position, &to);
    return std::abs((s32)(s16)(a - n->npc.actor.world.angle.y));
}
bool in_row_5_or_6(const N* n) { return n->think_idx == 5 || n->think_idx == 6; }

// ---- the floor --------------------------------------------------------------------

const u8 area_table[10][10] = {
    {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, {9, 9, 9, 3, 7, 7, 7, 7, 5, 9}, {9, 2, 2, 3, 9, 9, 9, 9, 5, 9},
    {9, 9, 9, 3, 8, 8, 8, 8, 5, 9}, {9, 0, 1, 3, 9, 9, 9, 9, 5, 9}, {9, 0, 9, 3, 4, 4, 4, 4, 5, 9},
    {9, 0, 9, 4, 4, 4, 4, 4, 5, 9}, {9, 9, 9, 9, 6, 6, 9, 9, 9, 9}, {9, 9, 9, 9, 6, 6, 9, 9, 9, 9},
    {9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
};
// Neighbours of areas 0 to 8, padded with 9. Each pair is listed both ways (3 names 7 and 7 names
// 3), so a change needs both rows.
const u8 near_area_table[9][5] = {
    {1, 9, 9, 9, 9}, {0, 3, 9, 9, 9}, {3, 9, 9, 9, 9}, {1, 2, 4, 7, 8}, {3, 5, 6, 9, 9},
    {4, 7, 8, 9, 9}, {4, 9, 9, 9, 9}, {3, 5, 9, 9, 9}, {3, 5, 9, 9, 9},
};
// Units of mannequins 0 to 7, paired by index with table_uz. These units are 9 in area_table, so
// nobody's area is looked up as one of them.
const u8 table_ux[8] = {4, 5, 6, 7, 4, 5, 6, 7};
const u8 table_uz[8] = {2, 2, 2, 2, 4, 4, 4, 4};

// The cast truncates toward zero, so without the test -10 would land in unit 0 instead of off the
// floor.
s32 unit_of(f32 v) { return v < 0.0f ? -1 : (s32)(v / 40.0f); }

}  // namespace

// Waypoints, paired by index with the z table. Entries 2 to 12 are real points; target 0 means no
// point is held and 1 means she is heading for the player, whose position is used instead.
const s16 aNNW_target_pos_table_x[14] = {0, 0, 60, 140, 140, 140, 140, 340, 340, 340, 200, 200, 140, 0};
const s16 aNNW_target_pos_table_z[14] = {0, 0, 180, 180, 60, 140, 220, 60, 140, 220, 240, 300, 100, 0};

void aNNW_clear_talk_flags(void) { l_talk_flags = 0; }
// Returns the matching bits themselves, so test for nonzero rather than for 1.
u8 aNNW_first_talk_check(u8 mask) { return l_talk_flags & mask; }
void aNNW_first_talk_end(u8 mask) {
    if ((l_talk_flags & mask) == 0) l_talk_flags |= mask;
}

s32 aNNW_area_of_unit(s32 ux, s32 uz) {
    // Beyond the shop's ten by ten units there is no floor at all.
    if (ux < 0 || uz < 0 || ux >= 10 || uz >= 10) return 9;
    return area_table[uz][ux];
}
// Units are 40 wide and the table is indexed z first: (340, 60) is unit (8, 1), read as
// area_table[1][8], area 5.
s32 aNNW_area_of_pos(f32 x, f32 z) { return aNNW_area_of_unit(unit_of(x), unit_of(z)); }

// Area 9 has no row in near_area_table, so the range test must come before the lookup. An area is
// not its own neighbour; callers test equality separately.
s32 aNNW_is_near_area(s32 own, s32 other) {
    if (own < 0 || own > 8) return 0;
    for (u8 a : near_area_table[own])
        if (a != 9 && a == other) return 1;
    return 0;
}

// Gives the mannequin's number or -1 for any other unit; unit (6, 4) gives 6.
s32 aNNW_manekin_of_unit(s32 ux, s32 uz) {
    for (s32 i = 0; i < 8; i++)
        if (table_ux[i] == ux && table_uz[i] == uz) return i;
    return -1;
}

// Decides between staying, going straight to the player and going round by waypoints. It also
// stores both areas in the actor, and aNNW_next_target2 reads them from there, so this has to run
// before a new waypoint is chosen.
s32 aNNW_next_target(N* n, Game_play* play) {
    Player_actor* p = player_of(play);
    if (p == nullptr) return STAY;
    const xyz_t& pp = p->actor.world.position;
    s32 pa = aNNW_area_of_pos(pp.x, pp.z);
    s32 ma = aNNW_area_of_pos(n->npc.actor.world.position.x, n->npc.actor.world.position.z);
    // Over a unit without an area the last known one stands in, so leaning into a mannequin's unit
    // does not break the route.
    if (pa == 9) pa = n->player_area;
    if (ma == 9) ma = n->my_area;
    n->player_area = (u8)pa;
    n->my_area = (u8)ma;
    if ((pa == 0 || pa == 1) && ma == 1) return STAY;
    const f32 threshold = in_row_5_or_6(n) ? 55.0f : 115.0f;
    // Being close is not enough: with her in area 8 and the player in area 7 they may be 80 apart,
    // yet the mannequins lie between and the areas are not neighbours, so she goes by route.
    if (dist_to(n, pp.x, pp.z) < threshold && (pa == ma || aNNW_is_near_area(ma, pa))) return STAY;
    return pa == ma ? TO_PLAYER : BY_ROUTE;
}

// Picks the next waypoint from her area, the player's area and the point she last aimed at. Most
// cases name a preferred point and a second one for when the preferred one is already the target;
// without that she would choose the point she stands on again. With her in area 3 and the player
// in area 5 at z 60, she gets point 4 at (140, 60) first, then point 7 at (340, 60).
s32 aNNW_next_target2(N* n, Game_play* play) {
    Player_actor* p = player_of(play);
    const f32 px = p != nullptr ? p->actor.world.position.x : 0.0f;
    const f32 pz = p != nullptr ? p->actor.world.position.z : 0.0f;
    const s32 t = n->target_idx;
    const s32 pa = n->player_area;
    // Areas 7 and 8 are strips between x 140 and x 340; the player's side of x 200 decides which
    // end she leaves by.
    auto own_7 = [&] { return px > 200.0f ? 7 : 4; };
    auto own_8 = [&] { return px > 200.0f ? 8 : 5; };
    switch (n->my_area) {
    case 0:
        return t == 2 ? 3 : 2;
    case 1:
        return pa == 0 ? 2 : 3;
    case 2:
        return 12;
    case 3:
        switch (pa) {
        case 0: return t == 3 ? 2 : 3;
        case 1: return 3;
        case 2: return 12;
        case 4:
        case 6: return t == 6 ? 10 : 6;
        case 5:
            // The player's z picks one of three lanes, at z 60, 140 and 220. A player at z 150
            // gives point 5, then point 8 once 5 is the target.
            if (pz <= 100.0f) return t == 4 ? 7 : 4;
            if (pz <= 180.0f) return t == 5 ? 8 : 5;
            return t == 6 ? 9 : 6;
        case 7: return t == 4 ? 7 : 4;
        case 8: return t == 5 ? 8 : 5;
        default: return 0;
        }
    case 4:
        // Area 6 is reached in two legs: point 10 at (200, 240), still in area 4, then point 11 at
        // (200, 300) inside area 6.
        if (pa == 6) return t == 10 ? 11 : 10;
        return px > 200.0f ? 9 : 6;
    case 5:
        if (pz <= 100.0f) return t == 7 ? 4 : 7;
        if (pz <= 180.0f) return t == 8 ? 5 : 8;
        if (t != 9) return 9;
        return pa == 4 || pa == 6 ? 10 : 6;
    case 6:
        return 10;
    case 7:
        return own_7();
    case 8:
        return own_8();
    default:
        return 13;
    }
}

// Posts an action request and returns 1 if it was taken. A lower priority than the standing
// request is refused; an equal one replaces it. Only the low byte of argument is kept.
s32 aNNW_set_request_act(N* n, u8 priority, u8 action, u8 type, s16 argument, s16 x, s16 z) {
    Npc_actor* npc = &n->npc;
    if (priority < npc->request_priority) return 0;
    npc->request_priority = priority;
    npc->request_act = action;
    npc->request_type = type;
    // Cleared as a whole so that nothing of the replaced request stays in the fields not set
    // below.
    npc->request_data = {};
    npc->request_data.kind = (u8)argument;
    npc->request_data.x = x;
    npc->request_data.z = z;
    return 1;
}

void aNNW_turn_player(N* n, Game_play* play) {
    Player_actor* p = player_of(play);
    const Npc_clip* clip = aNS_clip();
    if (p == nullptr || clip == nullptr || clip->set_dst_pos == nullptr) return;
    clip->set_dst_pos(&n->npc.actor, p->actor.world.position.x, p->actor.world.position.z);
}

// Both sisters share one profile, so the other one is the first NPC with this id that is not n
// itself. Returns null when she is alone.
N* aNNW_search_sister(Game_play* play, N* n) {
    if (play == nullptr) return nullptr;
    for (Actor* a = play->actor_info.list[ACTOR_PART_NPC].head; a != nullptr; a = a->next)
        if (a->id == aNNW_PROFILE_ID && a != &n->npc.actor) return nw(a);
    return nullptr;
}

u16 aNNW_get_sister_name(u16 id) { return id == aNNW_COUNTER_ID ? aNNW_ELDER_ID : aNNW_COUNTER_ID; }

s32 aNNW_FrameControl_passCheck_now(const void* frame_control, f32 frame) {
    cKF_FrameControl* fc = const_cast<cKF_FrameControl*>(static_cast<const cKF_FrameControl*>(frame_control));
    if (cKF_FrameControl_passCheck_now(fc, frame)) return 1;
    // Catches a pass hidden by the loop: the animation has just restarted and the wanted frame lay
    // within one step of the end. With start 1, end 50, speed 2 and frame 49, a current of 2
    // counts, as 2 < 3 and 51 >= 50.
    return fc->current < fc->start + fc->speed && frame + fc->speed >= fc->end ? 1 : 0;
}

// ---- the counter sister's movement ---------------------------------------------------

namespace {

// Every request in this file uses priority 4, so a later one can replace an earlier one that is
// still standing.
void request_wait(N* n) { aNNW_set_request_act(n, 4, ACT_WAIT, 0, 0, 0, 0); }
// Both tests are needed: a step of 255 left by a different action must not count as the end of the
// one asked for.
bool ended(const N* n, u8 action) { return n->npc.action == action && n->npc.action_step == 255; }

void my_wait_init(N* n, Game_play*) {
    n->target_idx = 0;
    request_wait(n);
}
void my_chase_init(N* n, Game_play* play) {
    n->target_idx = 1;
    // The run aims at where the player stood when it was requested. my_chase counts these five
    // calls down and on the sixth starts the chase again with a fresh position.
    n->follow_wait = 5;
    Player_actor* p = player_of(play);
    if (p == nullptr) return;
    aNNW_set_request_act(n, 4, ACT_RUN, 3, 0, (s16)p->actor.world.position.x, (s16)p->actor.world.position.z);
}
void my_turn_player_init(N* n, Game_play* play) {
    Player_actor* p = player_of(play);
    if (p == nullptr) return;
    // Within a quarter turn she runs at once without turning on the spot. The nested init has
    // already set the procedure and its request, hence the return.
    if (angle_diff(n, p->actor.world.position.x, p->actor.world.position.z) <= 0x3FFF) {
        aNNW_my_proc_init(n, play, MY_CHASE);
        return;
    }
    n->target_idx = 1;
    aNNW_set_request_act(n, 4, ACT_TURN, 3, 0, (s16)p->actor.world.position.x, (s16)p->actor.world.position.z);
}
// Uses target_idx as it stands, so it may only follow my_turn_target_init, which chooses the
// point.
void my_run_target_init(N* n, Game_play*) {
    const s32 t = n->target_idx;
    aNNW_set_request_act(n, 4, ACT_RUN, 3, 0, aNNW_target_pos_table_x[t], aNNW_target_pos_table_z[t]);
}
void my_turn_target_init(N* n, Game_play* play) {
    n->target_idx = (u8)aNNW_next_target2(n, play);
    const s32 t = n->target_idx;
    if (angle_diff(n, aNNW_target_pos_table_x[t], aNNW_target_pos_table_z[t]) <= 0x3FFF) {
        aNNW_my_proc_init(n, play, MY_RUN_TARGET);
        return;
    }
    aNNW_set_request_act(n, 4, ACT_TURN, 3, 0, aNNW_target_pos_table_x[t], aNNW_target_pos_table_z[t]);
}

void my_wait(N* n, Game_play* play) {
    Player_actor* p = player_of(play);
    if (p == nullptr) return;
    // Five more than the distances in aNNW_next_target (55 and 115). The gap keeps her from
    // flickering between waiting and running: she stops inside 115 and sets off again at 120.
    const f32 limit = in_row_5_or_6(n) ? 60.0f : 120.0f;
    if (dist_to(n, p->actor.world.position.x, p->actor.world.position.z) >= limit) {
        aNNW_my_proc_init(n, play, aNNW_next_target(n, play) == TO_PLAYER ? MY_TURN_PLAYER : MY_TURN_TARGET);
        return;
    }
    aNNW_turn_player(n, play);
    n->npc.turn_step = 0x400;
}
void my_chase(N* n, Game_play* play) {
    switch (aNNW_next_target(n, play)) {
    case STAY:
        aNNW_my_proc_init(n, play, MY_WAIT);
        return;
    case TO_PLAYER:
        if (n->follow_wait > 0) n->follow_wait--;
        else aNNW_my_proc_init(n, play, MY_CHASE);
        return;
    default:
        aNNW_my_proc_init(n, play, MY_TURN_TARGET);
        return;
    }
}
void my_turn_player(N* n, Game_play* play) {
    if (ended(n, ACT_TURN)) aNNW_my_proc_init(n, play, MY_CHASE);
}
// The decision is made anew each frame, so a run is dropped as soon as the player is near or in
// her own area. Only while the route is still needed does she finish the leg and ask for the next
// point.
void my_run_target(N* n, Game_play* play) {
    switch (aNNW_next_target(n, play)) {
    case STAY:
        aNNW_my_proc_init(n, play, MY_WAIT);
        return;
    case TO_PLAYER:
        aNNW_my_proc_init(n, play, MY_TURN_PLAYER);
        return;
    default:
        if (ended(n, ACT_RUN)) aNNW_my_proc_init(n, play, MY_TURN_TARGET);
        return;
    }
}
void my_turn_target(N* n, Game_play* play) {
    if (ended(n, ACT_TURN)) aNNW_my_proc_init(n, play, MY_RUN_TARGET);
}

typedef void (*My_proc)(N*, Game_play*);
// This table and the next are both indexed by the MY_ numbers; their order and the bound of 5 in
// aNNW_my_proc_init and aNNW_my_proc_main must change together.
const My_proc meg_my_init_proc_table[5] = {my_wait_init, my_chase_init, my_turn_player_init, my_run_target_init,
                                           my_turn_target_init};
const My_proc meg_my_proc_table[5] = {my_wait, my_chase, my_turn_player, my_run_target, my_turn_target};

}  // namespace

void aNNW_my_proc_init(N* n, Game_play* play, s32 index) {
    if (index < 0 || index >= 5) return;
    // Stored before the init runs, because an init may call back here with another index (turning
    // falls through to chasing). Storing it afterwards would put the old index back.
    n->my_proc_idx = (u8)index;
    meg_my_init_proc_table[index](n, play);
}
void aNNW_my_proc_main(N* n, Game_play* play) {
    if (n->my_proc_idx < 5) meg_my_proc_table[n->my_proc_idx](n, play);
}

// Returns 1 on the frame the player presses A with a mannequin's unit in front, and leaves its
// number in manekin_no. The cooldown only runs down when this is called, and during those ten
// calls the button is not looked at.
s32 aNNW_player_buy(N* n, Game_play* play) {
    if (n->manekin_cooldown != 0) {
        n->manekin_cooldown--;
        return 0;
    }
    Player_actor* p = player_of(play);
    if (p == nullptr || p->a_pressed != 1) return 0;
    const s32 m = aNNW_manekin_of_unit(unit_of(p->forward_pos.x), unit_of(p->forward_pos.z));
    if (m < 0) return 0;
    n->manekin_no = (u8)m;
    n->manekin_cooldown = 10;
    return 1;
}

// ---- think rows ---------------------------------------------------------------------

namespace {

bool player_go_away(Game_play* play) {
    Player_actor* p = player_of(play);
    return p != nullptr && p->forward_item == EXIT_ITEM;
}

void none_proc(Actor*, Game_play*) {}

void normal_wait_init(Actor* a, Game_play*) { request_wait(nw(a)); }
void turn_init(Actor* a, Game_play*) {
    N* n = nw(a);
    // A point with her own x and a larger z makes her face along +z wherever she stands.
    aNNW_set_request_act(n, 4, ACT_TURN, 3, 0, (s16)n->npc.actor.world.position.x,
                         (s16)(n->npc.actor.world.position.z + 10.0f));
}
void misin_wait_init(Actor* a, Game_play*) {
    N* n = nw(a);
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->Animation_init != nullptr) clip->Animation_init(a, SEWING_ANIME, 0);
    n->npc.body_skeleton.frame_ctrl.mode = cKF_FRAMECONTROL_REPEAT;
    n->npc.action = 0;
    request_wait(n);
    if (n->misin_stopped) {
        // Catching up with the frame where the talk stopped her.
        n->npc.keep_anime_speed = 1;
        // Four times the usual 0.5, until misin_wait sees the saved frame go by and sets the
        // normal speed again.
        n->npc.anime_speed = 2.0f;
    }
}
void ainote_init(Actor* a, Game_play* play) {
    N* n = nw(a);
    request_wait(n);
    n->npc.head_fix = 3;
    N* sister = aNNW_search_sister(play, n);
    const Npc_clip* clip = aNS_clip();
    // Without a sister in the room she keeps whatever heading she had.
    if (sister != nullptr && clip != nullptr && clip->set_dst_pos != nullptr)
        clip->set_dst_pos(a, sister->npc.actor.world.position.x, sister->npc.actor.world.position.z);
}
void next_init(Actor* a, Game_play*) {
    N* n = nw(a);
    n->npc.action = 0;
    request_wait(n);
}

// The checks are in order of precedence: the player at the exit comes before the chime, and both
// come before a mannequin.
void ikagadesyou(Actor* a, Game_play* play) {
    N* n = nw(a);
    if (player_go_away(play)) {
        aNNW_setup_think_proc(n, play, 10);
        return;
    }
    if (n->chime_count != 0) {
        aNNW_setup_think_proc(n, play, 7);
        return;
    }
    // No return here: row 5 has an empty init, so the movement under way simply goes on, from this
    // frame with the shorter distances of rows 5 and 6.
    if (aNNW_player_buy(n, play)) aNNW_setup_think_proc(n, play, 5);
    aNNW_my_proc_main(n, play);
}
void omatikudasai(Actor* a, Game_play* play) {
    N* n = nw(a);
    // The hold on the player is requested again each frame until it is in force for this actor.
    // The chime can still take over before that, but not after.
    if (mPlib_check_label_player_demo_wait(play, a)) {
        aNNW_setup_think_proc(n, play, 6);
    } else if (n->chime_count != 0) {
        aNNW_setup_think_proc(n, play, 7);
        return;
    } else {
        mPlib_request_main_demo_wait_type1(play, 0, a);
    }
    aNNW_my_proc_main(n, play);
}
void omatikudasai2(Actor* a, Game_play* play) {
    N* n = nw(a);
    // The talk waits until her movement has come to rest, so that she is beside the player before
    // she speaks.
    if (n->my_proc_idx != MY_WAIT) {
        aNNW_my_proc_main(n, play);
        return;
    }
    // Mannequins 0 to 3 lead to row 11 with the design's name in string 0, 4 to 7 to row 12 with
    // it in string 1. With no designs the string is left alone and the talk still follows.
    const bool cloth = n->manekin_no < 4;
    const Original_data* d = mNW_town_designs();
    if (d != nullptr && n->manekin_no < 8)
        mMsg_Set_item_str(mMsg_Get_base_window_p(), cloth ? 0 : 1, d[n->manekin_no].name,
                          mMsg_Get_Length_String(d[n->manekin_no].name, 10));
    aNNW_setup_think_proc(n, play, cloth ? 11 : 12);
}
// She faces her sister until chime_count moves on: 0 sends her back to row 1 with her movement
// reset, 2 starts the forced talk of row 13, which returns to this row.
void ainote(Actor* a, Game_play* play) {
    N* n = nw(a);
    n->npc.turn_step = 0x800;
    if (n->chime_count == 0) {
        n->target_idx = 0;
        n->my_proc_idx = 0;
        aNNW_setup_think_proc(n, play, 1);
        n->chime_count = 0;
    } else if (n->chime_count == 2) {
        aNNW_setup_think_proc(n, play, 13);
    }
}
void turn(Actor* a, Game_play* play) {
    N* n = nw(a);
    // Row 2 is the only one using this, so the next row is 3, the sewing.
    if (ended(n, ACT_TURN)) aNNW_setup_think_proc(n, play, n->think_idx + 1);
}
void misin_wait(Actor* a, Game_play*) {
    N* n = nw(a);
    // Until the sewing animation is really playing, its frame counter belongs to another animation
    // and must neither be saved nor compared.
    if (n->npc.anime_no != SEWING_ANIME) return;
    cKF_FrameControl* fc = &n->npc.body_skeleton.frame_ctrl;
    if (n->misin_stopped) {
        if (!aNNW_FrameControl_passCheck_now(fc, n->misin_frame)) return;
        n->misin_stopped = 0;
        misin_call(&Misin_clip::dustcloth_move_proc);
        // At double speed the frame may have been overshot, so it is set to the saved frame plus
        // one normal step before the speed drops to 0.5.
        fc->current = n->misin_frame + 0.5f;
        n->npc.keep_anime_speed = 0;
        n->npc.anime_speed = 0.5f;
    } else {
        // Noted on each running frame, so the place to resume from is known whenever she is
        // stopped.
        n->misin_frame = fc->current;
    }
}
// Leads to the forced talk of row 14; from there the after-talk entries take her through row 2,
// the turn, back to row 3 and her sewing.
void ainote3(Actor* a, Game_play* play) {
    N* n = nw(a);
    if (n->chime_count == 0 || n->chime_count == 2) {
        aNNW_setup_think_proc(n, play, 14);
        n->chime_count = 0;
    }
}

// One state of a sister: main runs each frame, init once on entry, and after_talk is the row
// entered when a talk ends. init is called without a null test, so an empty slot needs none_proc.
struct Think_row {
    aNPC_actor_proc main;
    aNPC_actor_proc init;
    aNPC_actor_proc talk_request;
    u8 talk_kind;
    u8 after_talk;
};
// The position is the row number used throughout the file, so rows cannot be inserted or moved
// freely. Rows 8 to 14 exist to make a forced talk and then pass on to their last column.
const Think_row dt_tbl[aNNW_THINK_ROWS] = {
    {none_proc, normal_wait_init, aNNW_norm_talk_request, 0, 0},
    {ikagadesyou, normal_wait_init, aNNW_norm_talk_request, 1, 1},
    {turn, turn_init, none_proc, 0, 2},
    {misin_wait, misin_wait_init, aNNW_norm_talk_request, 2, 2},
    {ainote3, none_proc, none_proc, 0, 4},
    {omatikudasai, none_proc, none_proc, 0, 5},
    {omatikudasai2, none_proc, none_proc, 0, 6},
    {ainote, ainote_init, none_proc, 0, 7},
    {none_proc, normal_wait_init, aNNW_force_talk_request, 0, 1},
    {none_proc, normal_wait_init, aNNW_force_talk_request, 1, 1},
    {none_proc, normal_wait_init, aNNW_force_talk_request, 2, 0},
    {none_proc, normal_wait_init, aNNW_force_talk_request, 3, 1},
    {none_proc, normal_wait_init, aNNW_force_talk_request, 4, 1},
    {none_proc, none_proc, aNNW_force_talk_request, 5, 7},
    {none_proc, next_init, aNNW_force_talk_request, 6, 2},
};

void think_proc(Actor* a, Game_play* play, s32 phase) {
    N* n = nw(a);
    if (phase == 0) {
        aNNW_think_init_proc(n, play);
        return;
    }
    aNNW_think_main(n, play);
    // Comes after the row's main so that it overrides the 0x400 that my_wait may just have set
    // while a run is still in progress.
    if (n->npc.action == ACT_RUN) n->npc.turn_step = 0x800;
}

void schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase == 0) aNS_schedule_init(a, play, think_proc, kVariant);
    else aNS_schedule_main(a, play);
}

void draw_none(Actor*, Game_play*) {}

const Npc_ct_data ct_data = {aNNW_actor_move, aNNW_actor_draw, 5, none_proc, aNNW_talk_init, aNNW_talk_end_chk, 0};

}  // namespace

void aNNW_setup_think_proc(N* n, Game_play* play, s32 row) {
    if (row < 0 || row >= aNNW_THINK_ROWS) return;
    const Think_row& r = dt_tbl[row];
    n->think_idx = (u8)row;
    n->think_main = r.main;
    n->npc.talk_request_proc = r.talk_request;
    n->talk_info_kind = r.talk_kind;
    n->next_think_idx = r.after_talk;
    r.init(&n->npc.actor, play);
    // Makes the new row's first talk request call pass without asking, so a talk cannot start on
    // the strength of the row just left.
    n->talk_request_skip = 1;
}

void aNNW_think_main(N* n, Game_play* play) {
    if (n->think_main != nullptr) n->think_main(&n->npc.actor, play);
}

void aNNW_think_init_proc(N* n, Game_play* play) {
    Npc_actor* npc = &n->npc;
    s32 row = 0;
    if (is_counter(n)) {
        // With no door actor recorded she starts in her normal row; otherwise she opens with a
        // forced talk, row 8, or row 9 once the greeted flag is set.
        if (common_data.door_data.door_actor == 0xFFFF) row = 1;
        else row = aNNW_first_talk_check(aNNW_FLAG_GREETED) ? 9 : 8;
        npc->actor.col_status.weight = 60;
        n->my_proc_idx = 0;
        npc->think_interrupts = 0;
        npc->condition_flags = 0x20;
        // Starting areas for aNNW_next_target to fall back on if either of them is over a unit
        // without an area on the first look.
        n->player_area = 6;
        n->my_area = 4;
        n->chime_count = 0;
    } else if (is_elder(n)) {
        row = 3;
        npc->actor.col_status.weight = MASSTYPE_IMMOVABLE;
        npc->bg_check_mode = 0;
        npc->bg_check_radius = 1.0f;
        npc->condition_flags = 0x37;
        xyz_t& pos = npc->actor.world.position;
        pos.x = 87.0f;
        pos.z = npc->actor.home.position.z + 13.0f;
        // The ground is looked up at pos, so x and z must be set first. Zero gravity and fall
        // speed below keep her at this height, 2 above the floor.
        pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(pos, 0.0f) + 2.0f;
        npc->actor.velocity.y = 0.0f;
        npc->actor.gravity = 0.0f;
        npc->actor.max_fall_speed = 0.0f;
        npc->head_fix = 3;
        npc->talk_turn_mode = 2;
        misin_call(&Misin_clip::misin_move_proc);
        misin_call(&Misin_clip::dustcloth_move_proc);
        n->misin_stopped = 0;
        npc->actor.talk_distance = 80.0f;
    } else {
        // Any other fg_name stays in row 0, which only waits.
        npc->actor.col_status.weight = MASSTYPE_IMMOVABLE;
    }
    npc->hide_request = 0;
    // Last on purpose: the row's init reads what was set above. With misin_stopped still set,
    // misin_wait_init would start the sewing at catch-up speed.
    aNNW_setup_think_proc(n, play, row);
}

void aNNW_norm_talk_request(Actor* a, Game_play*) {
    N* n = nw(a);
    if (n->talk_request_skip) {
        n->talk_request_skip = 0;
        return;
    }
    mDemo_Request(aNS_DEMO_TALK, a, aNNW_set_norm_talk_info);
}
void aNNW_force_talk_request(Actor* a, Game_play*) {
    N* n = nw(a);
    if (n->talk_request_skip) {
        n->talk_request_skip = 0;
        return;
    }
    mDemo_Request(aNS_DEMO_SPEAK, a, aNNW_set_force_talk_info);
}

// Runs the talk and returns 0 until it is over, then enters the after-talk row, clears the
// movement state and returns 1.
s32 aNNW_talk_end_chk(Actor* a, Game_play* play) {
    N* n = nw(a);
    n->npc.turn_step = 0x800;
    aNNW_run_talk_proc(n, play);
    if (aNS_talk_running(a)) return 0;
    aNNW_setup_think_proc(n, play, n->next_think_idx);
    n->npc.talk_turn_mode = 0;
    n->target_idx = 0;
    n->my_proc_idx = 0;
    // think_idx is already the new row here. Row 2 follows only the elder sister's talks, so this
    // sets the machine going again; the dustcloth follows in misin_wait when her animation has
    // caught up.
    if (n->think_idx == 2) misin_call(&Misin_clip::misin_move_proc);
    return 1;
}

// ---- the profile's functions -------------------------------------------------------------

void aNNW_actor_ct(Actor* a, Game_play* play) {
    // When the frame's constructor fails, none of the class's own fields are touched.
    if (!aNS_actor_ct(a, play, &ct_data, schedule_proc, true)) return;
    N* n = nw(a);
    n->npc.greeting_timer = -1;
    n->talk_request_skip = 0;
    n->follow_wait = 0;
    n->manekin_cooldown = 0;
    n->link_started = 0;
}
void aNNW_actor_dt(Actor* a, Game_play* play) { aNS_actor_dt(a, play); }
void aNNW_actor_init(Actor* a, Game_play* play) { aNS_actor_init(a, play); }
void aNNW_actor_save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }
void aNNW_actor_move(Actor* a, Game_play* play) { aNS_move_plain(a, play); }
void aNNW_actor_draw(Actor* a, Game_play* play) { aNS_actor_draw(a, play); }

// The size given here must stay at least that of the class, which the static_assert at the top
// checks. The draw slot is empty because aNNW_actor_draw is handed over through ct_data.
Actor_profile actor_profile_137 = {
    aNNW_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aNNW_COUNTER_ID, 3, {}, 3520,
    aNNW_actor_ct,   aNNW_actor_dt,  aNNW_actor_init, draw_none, aNNW_actor_save,
};
