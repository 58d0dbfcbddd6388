// The trip carriage's conductor: two walks through the carriage, each a
// row of actions that ends with him deleting himself.
#include "ac_npc_shasho.h"

#include "ac_npc_mask_cat2.h"
#include "ac_npc_special.h"

#include "actor/structures/ac_train_door.h"
#include "actors/m_actor.h"
#include "frame/m_play.h"
#include "graphics/c_keyframe.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

namespace {

// Moves the conductor through the carriage as a state machine: the constructor picks a start row,
// aNSS_setupAction installs an action with its animation and speeds, and the move runs that action
// once a frame until it installs the next. Walks end at a position, door actions when their
// animation has ended. The door handlers serve both directions, so next_action_no, set by each
// door's init, tells them where to go afterwards. An action_no of -1 ends the chain, and the move
// then deletes him.
Npc_Shasho* ss(Actor* a) { return reinterpret_cast<Npc_Shasho*>(a); }

struct Start {
    f32 x, z;
    s16 angle;
    s32 action;
};
// Indexed by the walk number. Row 1 starts at x 100, z 48 facing 0x4000, which is towards +x, so
// he walks along the deck until x passes 140. Row 0 starts at the front door facing -z.
constexpr Start kStart[2] = {
    {140.0f, 350.0f, (s16)0x8000, aNSS_ACT_ENTER_FRONT_DOOR},
    {100.0f, 48.0f, 0x4000, aNSS_ACT_ENTER_WALK_BACK_DECK},
};
// Indexed by action, like kProcess and kInit, so the three tables must keep the order of the
// action enum. Both doors he enters by use 57, and both he leaves by use 62.
constexpr s32 kSeqNo[aNSS_ACT_NUM] = {1, 1, 57, 1, 62, 57, 1, 62, 1, 1};
constexpr f32 kChkPat[2] = {2.0f, 27.0f};
constexpr u16 kSeNo[2] = {1042, 1043};
constexpr xyz_t kFrontDoorPos = {140.0f, 0.0f, 350.0f};
constexpr s16 kTurnStep = 1536;

void set_walk_spd(Npc_Shasho* s) {
    s->npc.speed_target = 1.0f;
    s->npc.speed_accel = 0.1f;
    s->npc.speed_decel = 0.2f;
}
// With a deceleration of 0 nothing would bring the current speed down, so it is cleared here as
// well as the target.
void set_stop_spd(Npc_Shasho* s) {
    s->npc.speed_target = 0.0f;
    s->npc.speed_accel = 0.0f;
    s->npc.speed_decel = 0.0f;
    s->npc.actor.speed = 0.0f;
}

// Shape and world facing together; the engine's turn keeps the world one.
void face(Actor* actor, s16 angle) {
    actor->shape_info.rot.y = angle;
    actor->world.angle.y = angle;
    reinterpret_cast<Npc_actor*>(actor)->target_angle = angle;
}
// Turns the shape towards the angle, the world facing following; 1 when
// reached.
s32 turn_to(Actor* actor, s16 target) {
    // The chase starts from the shape's angle and face() writes the result to all three angles, so
    // the engine's own turning has no older target to pull him back to.
    s16 angle = actor->shape_info.rot.y;
    const s32 reached = chase_angle(&angle, target, kTurnStep);
    face(actor, angle);
    return reached;
}

s32 anime_ended(Npc_Shasho* s) { return s->npc.anime_state == 1; }
s32 at_frame(Npc_Shasho* s, f32 frame) {
    return cKF_FrameControl_passCheck_now(&s->npc.body_skeleton.frame_ctrl, frame);
}

void go_next(Actor* actor, Game_play* play) {
    Npc_Shasho* s = ss(actor);
    // aNSS_setupAction ignores -1, so the end has to be written directly; otherwise he would stay
    // in the finished door action for good.
    if (s->next_action_no == aNSS_ACT_END)
        s->action_no = aNSS_ACT_END;
    else
        aNSS_setupAction(actor, play, s->next_action_no);
}

// ---- actions ----

void walk_init(Actor* actor, Game_play*) { set_walk_spd(ss(actor)); }
void stop_init(Actor* actor, Game_play*) { set_stop_spd(ss(actor)); }

void enter_walk_back_deck(Actor* actor, Game_play* play) {
    if (actor->world.position.x > 140.0f) aNSS_setupAction(actor, play, aNSS_ACT_ENTER_TURN_BACK_DECK);
}

void enter_turn_back_deck(Actor* actor, Game_play* play) {
    if (turn_to(actor, 0)) {
        aNSS_setupAction(actor, play, aNSS_ACT_ENTER_BACK_DOOR);
        // Cleared after the set-up, because the set-up is what starts the new animation. Zero
        // makes the door animation start without blending from the turn.
        ss(actor)->npc.body_skeleton.morph_counter = 0.0f;
    }
}

// Runs as the last part of aNSS_setupAction. It leaves him standing for the door animation and
// stores the action that go_next will install.
void door_init(Actor* actor, s32 next) {
    set_stop_spd(ss(actor));
    ss(actor)->next_action_no = next;
}
void enter_back_door_init(Actor* actor, Game_play*) { door_init(actor, aNSS_ACT_WALK_TO_FRONT_DOOR); }
void exit_back_door_init(Actor* actor, Game_play*) { door_init(actor, aNSS_ACT_EXIT_TURN_BACK_DECK); }
void exit_front_door_init(Actor* actor, Game_play*) { door_init(actor, aNSS_ACT_END); }
void enter_front_door_init(Actor* actor, Game_play*) { door_init(actor, aNSS_ACT_WALK_TO_BACK_DOOR); }

// The back door: coming from the deck he is put in the doorway; going out
// he is there already.
void enter_back_door(Actor* actor, Game_play* play) {
    Npc_Shasho* s = ss(actor);
    // Coming from the deck he has z 48, so the first frame moves him to 130. After that the strict
    // comparison fails and he is not moved again.
    if (actor->world.position.z < 130.0f) {
        face(actor, 0);
        actor->world.position.x = 140.0f;
        actor->world.position.z = 130.0f;
    }
    if (anime_ended(s)) {
        const bool to_deck = s->next_action_no == aNSS_ACT_EXIT_TURN_BACK_DECK;
        go_next(actor, play);
        if (to_deck) s->npc.body_skeleton.morph_counter = 0.0f;
    } else if (at_frame(s, 20.0f) && s->train_door != nullptr) {
        reinterpret_cast<Train_door_actor*>(s->train_door)->open_request = 1;
    }
}

void walk_to_front_door(Actor* actor, Game_play* play) {
    if (actor->world.position.z > 350.0f) {
        // Puts him exactly on the door's spot, since the last step of the walk can overshoot it.
        actor->world.position.z = 350.0f;
        aNSS_setupAction(actor, play, aNSS_ACT_EXIT_FRONT_DOOR);
    }
}

// The front door (in or out): its sounds until the animation has ended.
void exit_front_door(Actor* actor, Game_play* play) {
    if (!anime_ended(ss(actor))) {
        aNSS_set_door_SE(actor);
        return;
    }
    go_next(actor, play);
}

void walk_to_back_door(Actor* actor, Game_play* play) {
    if (actor->world.position.z < 130.0f) {
        // The exact 130 matters: enter_back_door also runs for the way out, and any smaller z
        // would make it treat him as coming from the deck and face him to 0, back into the
        // carriage.
        actor->world.position.z = 130.0f;
        aNSS_setupAction(actor, play, aNSS_ACT_EXIT_BACK_DOOR);
    }
}

void exit_turn_back_deck(Actor* actor, Game_play* play) {
    // True on the first frame only: he arrives from the doorway at z 130 and is put at 70, which
    // is no longer greater than 70. From 0x6000 he then turns to 0xC000, facing -x for the walk to
    // x 100.
    if (actor->world.position.z > 70.0f) {
        face(actor, 0x6000);
        actor->world.position.x = 150.0f;
        actor->world.position.z = 70.0f;
    }
    if (turn_to(actor, (s16)0xC000)) aNSS_setupAction(actor, play, aNSS_ACT_EXIT_WALK_BACK_DECK);
}

void exit_walk_back_deck(Actor* actor, Game_play*) {
    if (actor->world.position.x < 100.0f) ss(actor)->action_no = aNSS_ACT_END;
}

constexpr aNPC_actor_proc kProcess[aNSS_ACT_NUM] = {
    enter_walk_back_deck, enter_turn_back_deck, enter_back_door,     walk_to_front_door, exit_front_door,
    exit_front_door,      walk_to_back_door,    enter_back_door,     exit_turn_back_deck, exit_walk_back_deck,
};
// The turn on the back deck has no init: the door action before it has already stopped him, and
// those speeds stay until walk_init sets new ones.
constexpr aNPC_actor_proc kInit[aNSS_ACT_NUM] = {
    walk_init,             stop_init, enter_back_door_init, walk_init,           exit_front_door_init,
    enter_front_door_init, walk_init, exit_back_door_init,  nullptr,             walk_init,
};

void own_step(Actor* actor, Game_play* play) {
    if (ss(actor)->action_process != nullptr) ss(actor)->action_process(actor, play);
}

}  // namespace

// Out-of-range numbers, -1 among them, leave the current action running. The action's init comes
// last, after the process and animation are in place.
void aNSS_setupAction(Actor* actor, Game_play* play, s32 action) {
    if (action < 0 || action >= aNSS_ACT_NUM) return;
    Npc_Shasho* s = ss(actor);
    s->action_no = action;
    s->action_process = kProcess[action];
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->Animation_init != nullptr) clip->Animation_init(actor, kSeqNo[action], 0);
    if (kInit[action] != nullptr) kInit[action](actor, play);
}

void (*aNSS_sound_trg)(u16 num, const xyz_t* pos) = sAdo_OngenTrgStart;

void aNSS_set_door_SE(Actor* actor) {
    Npc_Shasho* s = ss(actor);
    for (s32 i = 0; i < 2; i++) {
        // Frame 2 plays 1042 and frame 27 plays 1043, both at the front door's fixed position and
        // not at his own.
        if (at_frame(s, kChkPat[i])) {
            aNSS_sound_trg(kSeNo[i], &kFrontDoorPos);
            return;
        }
    }
}

void aNSS_actor_ct(Actor* actor, Game_play* play) {
    static const Npc_ct_data ct = {aNSS_actor_move, aNSS_actor_draw, 0, nullptr, nullptr, nullptr, 0};
    // The walk comes from the maker; anything but 1 is the walk in through
    // the front door.
    const s32 p = actor->arg == aNSS_WALK_TO_FRONT ? aNSS_WALK_TO_FRONT : aNSS_WALK_TO_BACK;
    // If the common constructor refuses, none of his own fields are set and no action starts.
    if (!aNS_actor_ct(actor, play, &ct, nullptr, false)) return;
    Npc_Shasho* s = ss(actor);
    s->npc.condition_flags = 0x3FF;
    s->npc.greeting_timer = -1;
    s->npc.hide_now = 0;
    // Looked up once and kept; it may be null, which enter_back_door checks before using it.
    s->train_door = Actor_info_fgName_search(&play->actor_info, aTRD_ITEM, ACTOR_PART_BG);
    actor->shape_info.shadow_on = 1;
    face(actor, kStart[p].angle);
    actor->world.position.x = kStart[p].x;
    actor->world.position.z = kStart[p].z;
    aNSS_setupAction(actor, play, kStart[p].action);
}

void aNSS_actor_dt(Actor* actor, Game_play* play) {
    // The passenger who called him may call the next one.
    Actor* parent = actor->parent;
    if (parent != nullptr) {
        // Only this passenger type has the conductor field, so the id is checked before the cast.
        // The field is cleared only while it still points to him, so a different conductor stored
        // there is kept.
        if (parent->id == aNM2_PROFILE_ID) {
            Npc_Mask_Cat2* cat = reinterpret_cast<Npc_Mask_Cat2*>(parent);
            if (cat->conductor == actor) cat->conductor = nullptr;
        }
        actor->parent = nullptr;
    }
    aNS_actor_dt(actor, play);
}

void aNSS_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNSS_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aNSS_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

void aNSS_actor_move(Actor* actor, Game_play* play) {
    aNS_move_split(actor, play, own_step);
    // Checked after the action has run, so an end set in this frame deletes him in the same call.
    if (ss(actor)->action_no == aNSS_ACT_END) Actor_delete(actor);
}

namespace {
void draw_none(Actor*, Game_play*) {}
}  // namespace

// His real move and draw are not named here; they go to the engine through the constructor's ct
// table, and draw_none fills the draw slot.
Actor_profile actor_profile_225 = {
    aNSS_PROFILE_ID, ACTOR_PART_NPC, 0, 0x30, aNSS_NPC_ID, 3, {}, sizeof(Npc_Shasho),
    aNSS_actor_ct,   aNSS_actor_dt,  aNSS_actor_init, draw_none, aNSS_actor_save,
};
static_assert(sizeof(Npc_Shasho) == 3464, "the conductor's class size");
