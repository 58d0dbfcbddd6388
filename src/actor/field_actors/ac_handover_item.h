// The item that changes hands in a conversation (profile 64). One actor per
// play scene draws the item in its holder's hand and animates it from hand
// to hand; its clip holds the whole exchange, and every party to a hand-over
// (the player, villagers, clerks, the quest manager, the message window)
// goes through that clip only. At most one hand-over runs at a time: a birth
// is refused while the clip has a holder.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

#define HANDOVER_ITEM_PROFILE 64
#define CLIP_HAND_OVER_ITEM 34

// The animation the holder asks for, the index of every animation table.
enum aHOI_request_mode : s32 {
    aHOI_REQUEST_NONE = 0,            // set by the actor once the item vanished
    aHOI_REQUEST_TRANSFER = 1,        // the giver brings the item out
    aHOI_REQUEST_TRANS_WAIT = 2,      // held out to the partner
    aHOI_REQUEST_TAKEN = 3,           // set by a change of master
    aHOI_REQUEST_RECEIVE = 4,         // flies into the new holder's hand
    aHOI_REQUEST_EAT = 5,
    aHOI_REQUEST_CHANGE = 6,
    aHOI_REQUEST_PUTAWAY = 7,
    aHOI_REQUEST_ESTIMATE = 8,
    aHOI_REQUEST_REFUSE = 9,
    aHOI_REQUEST_GIVE_BACK = 10,      // offered back after a refusal
    aHOI_REQUEST_LONG_HOLD = 11,
    aHOI_REQUEST_PRESENT_OPEN = 12,
    aHOI_REQUEST_SPARE_WAIT = 13,
    aHOI_REQUEST_CHANGE2 = 14,
    aHOI_REQUEST_NUM = 15,
};

// What is handed over and how it is drawn.
enum : s32 {
    aHOI_WRAP_NONE = 0,
    aHOI_WRAP_PRESENT = 1,
    aHOI_WRAP_LETTER_SET = 2,
    aHOI_WRAP_BOX = 3,
};
enum : s32 {
    aHOI_TYPE_ORDINARY = 0,
    aHOI_TYPE_FISH = 1,
    aHOI_TYPE_LETTER = 2,
    aHOI_TYPE_NUM = 3,
};

// The one hand-over in progress. A holder of none means no item is in hand.
struct HandOverItem_clip {
    // -> the item actor, or none when a hand-over runs already or no talk does.
    Actor* (*birth_proc)(u16 item, s32 reaction, s32 wrapping, Actor* holder);
    // -> the item actor when the new holder is the partner and the item is held out.
    Actor* (*chg_master_proc)(Actor* new_holder);
    // -> 1 when the actor is the holder and the mode was stored.
    s32 (*chg_request_mode_proc)(Actor* actor, s32 mode);
    u8 request_mode;
    u8 target_reaction;  // what the receiver does once it has the item: 5-8 or 14
    u16 item;
    Actor* holder;
    Actor* partner;
    u8 wrapping;
    Actor* item_actor;
};

struct HandOverItem_actor {
    Actor actor;
    MtxF hand_mtx;     // copied in by the holder's draw; identity after every draw
    s32 hand_mtx_set;  // 1 when the holder copied its hand matrix this frame
    s32 mode;          // the mode the animation plays
    f32 frame;
    xyz_t offset;
    f32 scale;
    u8 chasing;     // 1 while the item flies to its new holder's hand
    u8 item_type;   // aHOI_TYPE_*
    u8 draw_no;     // the handheld model's table number; 0 draws nothing
    u8 se_pending;  // 1 until the transfer sound played
    s32 item;
    s32 fish_model;  // the fish item's low byte, latched on the first drawn frame
    s32 fish_model_latched;
};

s32 aHOI_get_item_type(u16 item);
// The end frame of a mode's animation for an item type; 1 outside the tables.
f32 aHOI_end_frame(s32 type, s32 mode);
// The animated offset and scale of (type, mode) at an animation frame.
void aHOI_calc_trans(s32 type, s32 mode, f32 frame, xyz_t* out);
f32 aHOI_calc_scale(s32 type, s32 mode, f32 frame);

// The positional one-shot sound it plays (the game sound layer by default).
extern void (*aHOI_sound_trg)(u16 num, const xyz_t* pos);
