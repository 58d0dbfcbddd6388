// The tools manager (profile 68): a bodiless controller through whose clip
// any character makes the props it holds or wears (umbrellas, a phone, fans,
// balls, flowers, bags, hats) as child actors of itself, changes their
// request mode, and learns how a prop is attached. It also reserves, once
// per scene, the object bank the player's umbrella uses.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

#define TOOLS_PROFILE 68
#define CLIP_TOOLS 37

#define aTOL_KIND_NUM 77
#define aTOL_UMBRELLA_BANK_SIZE 0xC00
// Umbrellas the player carries share the reserved bank; the design
// umbrellas above these kinds never take it.
#define aTOL_PLAYER_UMBRELLA_LAST 31

// How a holder places a prop.
enum : s32 {
    aTOL_MTX_SET_HAND = 0,       // the holder's own code writes the matrix
    aTOL_MTX_SET_EVENT_HAT = 1,  // with the holder's head offset
    aTOL_MTX_SET_ACCESSORY = 2,  // at the accessory joint, the holder's scale undone
};

struct Game_play;

struct Tools_clip {
    // -> the new prop or none; *out (when given) receives -1 either way.
    Actor* (*birth_proc)(s32 kind, s32 request_mode, Actor* parent, Game_play* play, s16 arg, s32* out);
    // -> 1 when the prop's parent is that actor and the mode was stored.
    s32 (*chg_request_mode_proc)(Actor* parent, Actor* tool, s32 mode);
    s32 umbrella_bank;  // the object bank reserved for the player's umbrella, or -1
    s32 (*get_mtx_set_type_proc)(s32 kind);
};

// The head of every prop's record: what the manager gives a prop it makes.
struct Tool_actor {
    Actor actor;
    s32 tool_name;  // the manager's kind, 0-76
    MtxF matrix;    // written by the holder's draw
    s32 matrix_set;
    s32 drawn_once;
    s32 request_mode;
};

// The profile that makes a kind, ACTOR_PROFILE_NONE outside 0-76.
s16 aTOL_kind_profile(s32 kind);
