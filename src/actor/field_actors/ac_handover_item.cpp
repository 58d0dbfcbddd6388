// The hand-over item (see ac_handover_item.h). The clip is one static
// record: the first actor of a scene publishes it, a second one leaves it
// alone. The actor follows the clip's request mode: each mode change plays
// that mode's animation of offset and scale from frame 0, and an item whose
// scale has fallen to nothing at the end of its animation has vanished, which
// ends the hand-over and lets the talk go on.
#include "ac_handover_item.h"

#include "ac_uki.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"
#include "message/m_msg.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>

namespace {

constexpr u16 kLetterItem = 0x2513;
constexpr s32 kPostOfficeScene = 14;
constexpr u16 kTransferSe = 86;
constexpr s32 kPresentOpenEffect = 131;
constexpr u8 kPresentModel = 14;
constexpr u8 kSecondBoxModel = 55;
constexpr s32 kModelNum = 57;
constexpr s32 kFishModelNum = 53;
// The scale is interpolated in floating point, so anything closer to zero than this counts as
// vanished when anime_proc checks for the end.
constexpr f32 kVanishScale = 0.008f;

struct Trans_key {
    f32 frame, x, y, z;
};
struct Scale_key {
    f32 frame, scale;
};
struct Trans_keys {
    s32 segments;
    const Trans_key* keys;
};
struct Scale_keys {
    s32 segments;
    const Scale_key* keys;
};

// The count is of segments, one less than the keys: four keys give 3. The readers take keys[i] and
// keys[i + 1], so a list needs at least two keys, and a pose that stands still is written as the
// same key twice. The argument must be a real array, since sizeof on a pointer would give a wrong
// count.
#define KEYS(list) {static_cast<s32>(sizeof(list) / sizeof((list)[0])) - 1, list}

constexpr Trans_key no_request_data[] = {{0, 0, 0, 0}, {1, 0, 0, 0}};
// The offset rests at (9, 0, 0) until frame 17, moves out until 31 and then holds. Key frames must
// rise strictly within a list, because lerp_at divides by the gap between two of them.
constexpr Trans_key transfer_data[] = {{0, 9, 0, 0}, {17, 9, 0, 0}, {31, 14, -9.5f, 6}, {39, 14, -9.5f, 6}};
constexpr Trans_key transfer_f_data[] = {{0, 9, 0, 0}, {17, 9, 0, 0}, {31, 14, -3, 1}, {39, 14, -3, 1}};
constexpr Trans_key trans_wait_data[] = {{0, 14, -9.5f, 6}, {1, 14, -9.5f, 6}};
constexpr Trans_key trans_wait_f_data[] = {{0, 14, -3, 1}, {1, 14, -3, 1}};
constexpr Trans_key eat_data[] = {{0, 14, -3, 1}, {10, 14, -3, 1}, {28, 10, -0.5f, 5}, {59, 10, -0.5f, 5}};
constexpr Trans_key change_data[] = {{0, 14, -9.5f, 6}, {8, 9, 0, 0}, {57, 9, 0, 0}};
constexpr Trans_key putaway_data[] = {{0, 14, -9.5f, 6}, {13, 9, 0, 0}, {31, 9, 0, 0}};
constexpr Trans_key putaway_f_data[] = {{0, 14, -3, 1}, {13, 9, 0, 0}, {31, 9, 0, 0}};
constexpr Trans_key send_mail_data[] = {{0, 9, 0, 0}, {17, 9, 0, 0}, {38, 24, -3, 2.5f}};
constexpr Trans_key send_mail_wait_data[] = {{0, 24, -3, 2.5f}, {1, 24, -3, 2.5f}};
constexpr Trans_key contract1_data[] = {{0, 31.5f, -4, 2}, {1, 31.5f, -4, 2}};
constexpr Trans_key contract2_data[] = {{0, 31.5f, -4, 2}, {13, 17.5f, -1.5f, 0.75f}};
constexpr Trans_key contract3_data[] = {{0, 17.5f, -1.5f, 0.75f}, {5, 17.5f, -1.5f, 0.75f}, {18, 31.5f, -4, 2}};
constexpr Trans_key not_contract_wait_data[] = {{0, 31.5f, -4, 2}, {1, 31.5f, -4, 2}};

constexpr Scale_key no_request_scale[] = {{0, 0}, {1, 0}};
constexpr Scale_key transfer_scale[] = {{0, 0}, {17, 0}, {35, 1}};
constexpr Scale_key wait_scale[] = {{0, 1}, {1, 1}};
constexpr Scale_key eat_scale[] = {{0, 1}, {28, 0}};
constexpr Scale_key change_scale[] = {{0, 1}, {28, 0}};
// The item is gone by frame 13, but the putaway animation runs on to its end frame of 31, and only
// there does the hand-over finish.
constexpr Scale_key putaway_scale[] = {{0, 1}, {13, 0}};
constexpr Scale_key send_mail_scale[] = {{0, 0}, {38, 1}};
constexpr Scale_key contract3_scale[] = {{0, 1}, {5, 1}, {18, 0}};
// Nothing shows for the first 15 frames, then the item pops up past full size to 1.2 and swings
// around 1 until it settles at frame 31.
constexpr Scale_key present_open_scale[] = {{0, 0}, {15, 0}, {18, 1.2f}, {21, 0.92f}, {24, 1.1f}, {27, 0.96f}, {31, 1}};

constexpr Trans_keys NO_REQ = KEYS(no_request_data), TRANSFER = KEYS(transfer_data),
                     TRANSFER_F = KEYS(transfer_f_data), WAIT = KEYS(trans_wait_data),
                     WAIT_F = KEYS(trans_wait_f_data), EAT = KEYS(eat_data), CHANGE = KEYS(change_data),
                     PUTAWAY = KEYS(putaway_data), PUTAWAY_F = KEYS(putaway_f_data), MAIL = KEYS(send_mail_data),
                     MAIL_WAIT = KEYS(send_mail_wait_data), CONTRACT1 = KEYS(contract1_data),
                     CONTRACT2 = KEYS(contract2_data), CONTRACT3 = KEYS(contract3_data),
                     NOT_CONTRACT_WAIT = KEYS(not_contract_wait_data);
constexpr Scale_keys S_NO_REQ = KEYS(no_request_scale), S_TRANSFER = KEYS(transfer_scale), S_WAIT = KEYS(wait_scale),
                     S_EAT = KEYS(eat_scale), S_CHANGE = KEYS(change_scale), S_PUTAWAY = KEYS(putaway_scale),
                     S_MAIL = KEYS(send_mail_scale), S_CONTRACT3 = KEYS(contract3_scale),
                     S_PRESENT = KEYS(present_open_scale);

// Indexed by request mode, so the order must follow aHOI_request_mode, as in all the tables below.
// This one serves ordinary items; the _f table is for fish and the _m table for letters.
const Trans_keys trans_data_table[aHOI_REQUEST_NUM] = {NO_REQ, TRANSFER, WAIT, WAIT, WAIT, EAT, CHANGE, PUTAWAY,
                                                       WAIT, WAIT, WAIT, WAIT_F, WAIT, WAIT, CHANGE};
const Trans_keys trans_data_table_f[aHOI_REQUEST_NUM] = {NO_REQ, TRANSFER_F, WAIT_F, WAIT_F, WAIT_F, EAT, CHANGE,
                                                         PUTAWAY_F, WAIT_F, WAIT_F, WAIT_F, WAIT_F, WAIT, WAIT_F,
                                                         CHANGE};
// The letter set refuses with the keys of a lost contract (contract 3's).
const Trans_keys trans_data_table_m[aHOI_REQUEST_NUM] = {NO_REQ, MAIL, MAIL_WAIT, CONTRACT1, CONTRACT2, EAT, CHANGE,
                                                         CONTRACT3, WAIT_F, CONTRACT3, NOT_CONTRACT_WAIT, WAIT_F,
                                                         WAIT, MAIL_WAIT, CHANGE};
// Fish share this table with ordinary items; only letters have their own. The modes whose scale
// ends at 0 (none, eat, change, putaway and the second change) are the ones that can end a
// hand-over.
const Scale_keys scale_data_table[aHOI_REQUEST_NUM] = {S_NO_REQ, S_TRANSFER, S_WAIT, S_WAIT, S_WAIT,
                                                       S_EAT, S_CHANGE, S_PUTAWAY, S_WAIT, S_WAIT,
                                                       S_WAIT, S_WAIT, S_PRESENT, S_WAIT, S_CHANGE};
// Refuse keeps a scale of 1 here although its offsets are those of contract 3, so a refused letter
// moves back but stays visible. Putaway uses the same offsets with the shrinking scale and does
// vanish.
const Scale_keys scale_data_table_m[aHOI_REQUEST_NUM] = {S_NO_REQ, S_MAIL, S_WAIT, S_WAIT, S_WAIT,
                                                         S_EAT, S_CHANGE, S_CONTRACT3, S_WAIT, S_WAIT,
                                                         S_WAIT, S_WAIT, S_PRESENT, S_WAIT, S_CHANGE};
// Counted in animation frames, which advance by half a frame per move, so the 39 of a transfer
// takes 78 moves. An end may lie past the last key of a list, as with eat, whose scale stops at 28
// of 59; the last key's value is then held.
const f32 max_anm_cnt[aHOI_REQUEST_NUM] = {1, 39, 17, 11, 11, 59, 57, 31, 17, 11, 1, 81, 33, 17, 57};
const f32 max_anm_cnt_m[aHOI_REQUEST_NUM] = {1, 38, 1, 12, 18, 59, 57, 29, 17, 29, 1, 81, 33, 1, 57};

HandOverItem_clip l_clip;

bool valid(s32 type, s32 mode) {
    return type >= 0 && type < aHOI_TYPE_NUM && mode >= 0 && mode < aHOI_REQUEST_NUM;
}

// The segment for a frame: the largest key index 1..n strictly below it
// (0 if none); past the last key the last segment, held at its end.
template <typename Key>
s32 segment_of(const Key* keys, s32 n, f32* frame) {
    s32 i = 0;
    // The comparison is strict, so a frame exactly on a key stays in the segment that ends there,
    // which gives the same value. In transfer_data frame 17 picks segment 0 and frame 20 picks
    // segment 1.
    for (s32 k = 1; k <= n; k++) {
        if (keys[k].frame < *frame) i = k;
    }
    // Stepping back one segment keeps keys[i + 1] inside the list, and clamping the frame stops
    // the interpolation from running on. For transfer_scale at frame 37, i falls from 2 to 1 and
    // the frame becomes 35, giving a scale of 1.
    if (i == n) {
        i = n - 1;
        *frame = keys[n].frame;
    }
    return i;
}

f32 lerp_at(f32 a, f32 b, f32 f0, f32 f1, f32 frame) { return a + (b - a) * (frame - f0) / (f1 - f0); }

// The cast relies on Actor being the first member and on the actor having been created with the
// full size given in the profile.
HandOverItem_actor* self(Actor* actor) { return reinterpret_cast<HandOverItem_actor*>(actor); }

Actor* aHOI_birth_proc(u16 item, s32 reaction, s32 wrapping, Actor* holder) {
    // The holder doubles as the busy flag: it is set here and cleared in anime_proc when the item
    // has vanished.
    if (l_clip.holder != nullptr || holder == nullptr) return nullptr;
    Actor* speaker = nullptr;
    Actor* listener = nullptr;
    if (!mDemo_Get_Talk_Actors(&speaker, &listener)) return nullptr;
    // The request mode is not touched, so the holder must ask for a transfer before the item actor
    // moves again. In mode none the scale is 0 and the frame rests at its end of 1, and anime_proc
    // would then release the new holder at once.
    l_clip.holder = holder;
    l_clip.partner = holder == speaker ? listener : speaker;
    l_clip.item = item;
    // Only eat, change, putaway, estimate and the second change are kept as reactions. Any other
    // value, such as 9 for refuse, becomes putaway.
    const bool known = (reaction >= aHOI_REQUEST_EAT && reaction <= aHOI_REQUEST_ESTIMATE) ||
                       reaction == aHOI_REQUEST_CHANGE2;
    l_clip.target_reaction = static_cast<u8>(known ? reaction : aHOI_REQUEST_PUTAWAY);
    l_clip.wrapping = static_cast<u8>(wrapping);
    // Holds the message window back until the item has vanished; anime_proc releases it at the
    // same point where it clears the holder.
    mMsg_Set_LockContinue(mMsg_Get_base_window_p());
    return l_clip.item_actor;
}

Actor* aHOI_chg_master_proc(Actor* new_holder) {
    // The null test is needed because the partner is null before the first hand-over, and a null
    // new holder would otherwise match it.
    if (new_holder == nullptr || new_holder != l_clip.partner) return nullptr;
    if (l_clip.request_mode != aHOI_REQUEST_TRANS_WAIT && l_clip.request_mode != aHOI_REQUEST_GIVE_BACK) return nullptr;
    // The roles swap, so the former giver is now the partner and can take the item back with the
    // same call once it is offered back. From here on only the new holder can request modes.
    l_clip.partner = l_clip.holder;
    l_clip.holder = new_holder;
    l_clip.request_mode = aHOI_REQUEST_TAKEN;
    return l_clip.item_actor;
}

// A mode outside the animation tables is refused: it would index past them.
s32 aHOI_chg_request_mode_proc(Actor* actor, s32 mode) {
    // The null test comes first because the holder is null between hand-overs, and a null actor
    // would otherwise pass as the holder.
    if (actor == nullptr || actor != l_clip.holder || mode < 0 || mode >= aHOI_REQUEST_NUM) return 0;
    // The mode is only stored; the item actor picks it up in its next move. Of several requests
    // between two moves only the last one plays, and asking again for the mode already playing
    // does not restart it.
    l_clip.request_mode = static_cast<u8>(mode);
    return 1;
}

void aHOI_actor_ct(Actor* actor, Game_play*) {
    HandOverItem_actor* a = self(actor);
    MtxF_clear(&a->hand_mtx);
    a->hand_mtx_set = 0;
    a->mode = aHOI_REQUEST_NONE;
    a->frame = 0.0f;
    a->offset = {0.0f, 0.0f, 0.0f};
    a->scale = 0.0f;
    a->chasing = 0;
    a->item_type = aHOI_TYPE_ORDINARY;
    a->draw_no = 0;
    a->se_pending = 0;
    a->item = 0;
    a->fish_model = 0;
    a->fish_model_latched = 0;
    // The actor's own fields are set before this return, so a second actor also starts with
    // nothing to draw.
    if (CLIP(CLIP_HAND_OVER_ITEM) != nullptr) return;
    // The record is static and outlives the scene, so holder and partner pointers left from an
    // earlier scene must be cleared before it is published again.
    l_clip = {};
    l_clip.birth_proc = aHOI_birth_proc;
    l_clip.chg_master_proc = aHOI_chg_master_proc;
    l_clip.chg_request_mode_proc = aHOI_chg_request_mode_proc;
    l_clip.item_actor = actor;
    CLIP(CLIP_HAND_OVER_ITEM) = &l_clip;
}

// Only the actor that published the clip withdraws it: a second one going
// must not take the running hand-over with it.
void aHOI_actor_dt(Actor* actor, Game_play*) {
    if (CLIP(CLIP_HAND_OVER_ITEM) == &l_clip && l_clip.item_actor == actor) CLIP(CLIP_HAND_OVER_ITEM) = nullptr;
}

// Fixes the model and the animation set for the whole hand-over from the wrapping. A wrapped
// present or box counts as ordinary whatever is inside, so a wrapped fish moves and draws as the
// box and not as a fish.
void setup_transfer(HandOverItem_actor* a) {
    a->item = l_clip.item;
    switch (l_clip.wrapping) {
    case aHOI_WRAP_PRESENT:
        a->draw_no = kPresentModel;
        a->item_type = aHOI_TYPE_ORDINARY;
        break;
    case aHOI_WRAP_LETTER_SET:
        a->draw_no = static_cast<u8>(mNT_get_itemTableNo(l_clip.item));
        a->item_type = aHOI_TYPE_LETTER;
        break;
    case aHOI_WRAP_BOX:
        a->draw_no = kSecondBoxModel;
        a->item_type = aHOI_TYPE_ORDINARY;
        break;
    default:
        a->draw_no = static_cast<u8>(mNT_get_itemTableNo(l_clip.item));
        a->item_type = static_cast<u8>(aHOI_get_item_type(l_clip.item));
        break;
    }
    // A hand matrix copied before the transfer began is dropped; in this mode nothing is drawn
    // until the holder supplies another.
    a->hand_mtx_set = 0;
    a->se_pending = 1;
    a->chasing = 0;
}

void setup_present_open(HandOverItem_actor* a, Game_play* play) {
    Effect_clip* ef = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (ef != nullptr && ef->effect_make_proc != nullptr) {
        ef->effect_make_proc(kPresentOpenEffect, a->actor.world.position, 1, a->actor.world.angle.y, &play->game,
                             a->actor.fg_name, 1, 0);
    }
    l_clip.wrapping = aHOI_WRAP_NONE;
    // The model changes while the new animation still gives a scale of 0, which lasts until frame
    // 15, so the box is not seen turning into the item. The item type stays as the transfer set
    // it.
    a->draw_no = static_cast<u8>(mNT_get_itemTableNo(l_clip.item));
}

// Runs once per mode change, before the move stores the new mode and resets the frame. Modes
// without a case need no more than their new animation.
void enter_mode(HandOverItem_actor* a, Game_play* play, s32 mode) {
    switch (mode) {
    case aHOI_REQUEST_TRANSFER: setup_transfer(a); break;
    case aHOI_REQUEST_TRANS_WAIT:
    case aHOI_REQUEST_GIVE_BACK:
        // Only a player as partner is put into the waiting state to receive. When the item is
        // offered back, the partner is the one who gave it first.
        if (l_clip.partner != nullptr && l_clip.partner->part == ACTOR_PART_PLAYER) {
            mPlib_request_main_recieve_wait_type1(play, static_cast<u16>(a->item), a->item_type == aHOI_TYPE_LETTER);
        }
        break;
    // From now on the draw moves the item toward the new hand instead of placing it there.
    case aHOI_REQUEST_RECEIVE: a->chasing = 1; break;
    case aHOI_REQUEST_PRESENT_OPEN: setup_present_open(a, play); break;
    default: break;
    }
}

void set_se(HandOverItem_actor* a) {
    // Called before the frame advances, so it sees the frame of the previous move: 24.5 is reached
    // in the 49th move and the sound starts in the 50th. The pending flag keeps it to one sound
    // per transfer.
    if (a->mode != aHOI_REQUEST_TRANSFER || a->frame <= 24.0f || !a->se_pending) return;
    if (l_clip.holder != nullptr) aHOI_sound_trg(kTransferSe, &l_clip.holder->world.position);
    a->se_pending = 0;
}

void anime_proc(HandOverItem_actor* a) {
    const f32 end = aHOI_end_frame(a->item_type, a->mode);
    // Half steps and whole end frames are exact in floating point, and the clamp stores the end
    // value itself, so the equality test below is reliable.
    a->frame = std::fmin(a->frame + 0.5f, end);
    aHOI_calc_trans(a->item_type, a->mode, a->frame, &a->offset);
    a->scale = aHOI_calc_scale(a->item_type, a->mode, a->frame);
    // Small scale alone is not enough, since a transfer also starts at 0; the animation must be at
    // its end too. The holder test makes the release and the unlocking of the window happen once
    // per hand-over.
    if (std::fabs(a->scale) < kVanishScale && a->frame == end && l_clip.holder != nullptr) {
        l_clip.holder = nullptr;
        l_clip.request_mode = aHOI_REQUEST_NONE;
        // The actor's mode is reset together with the clip's, so the next move sees no mode
        // change.
        a->mode = aHOI_REQUEST_NONE;
        a->draw_no = 0;
        mMsg_Unset_LockContinue(mMsg_Get_base_window_p());
    }
}

void aHOI_actor_move(Actor* actor, Game_play* play) {
    HandOverItem_actor* a = self(actor);
    // A second actor of the scene has no clip of its own to follow.
    if (l_clip.item_actor != actor) return;
    // A stored mode outside the tables is treated as none.
    const s32 request = l_clip.request_mode < aHOI_REQUEST_NUM ? static_cast<s32>(l_clip.request_mode) : 0;
    if (a->mode != request) {
        enter_mode(a, play, request);
        a->mode = request;
        a->frame = 0.0f;
    }
    set_se(a);
    anime_proc(a);
}

// Toward the target at about one unit a frame, each axis by its share.
void chase_pos(HandOverItem_actor* a, const xyz_t& target) {
    xyz_t& p = a->actor.world.position;
    // The distance is taken afresh from the current hand position at every draw, so the item
    // follows a hand that moves during the flight.
    const xyz_t d = {p.x - target.x, p.y - target.y, p.z - target.z};
    const s16 angle_a = atans_table(d.y, d.z);
    const s16 angle_b = atans_table(d.z, d.x);
    const bool x = chase_f(&p.x, target.x, std::fabs(sin_s(angle_b) * sin_s(angle_a)));
    const bool y = chase_f(&p.y, target.y, std::fabs(cos_s(angle_a)));
    const bool z = chase_f(&p.z, target.z, std::fabs(cos_s(angle_b) * sin_s(angle_a)));
    // An axis may finish earlier than the others; the flight ends only when all three report done
    // in the same draw, and after that the item is placed directly in the hand.
    if (x && y && z) a->chasing = 0;
}

void forget_hand(HandOverItem_actor* a) {
    a->hand_mtx_set = 0;
    MtxF_clear(&a->hand_mtx);
}

void aHOI_actor_draw(Actor* actor, Game_play* play) {
    HandOverItem_actor* a = self(actor);
    if (a->draw_no == 0 || l_clip.holder == nullptr || l_clip.item_actor != actor) {
        // Releasing the latch lets the next fish choose its own model.
        a->fish_model_latched = 0;
        forget_hand(a);
        return;
    }
    // The flag is set by the holder's draw, so the holder has to draw before this actor in the
    // same frame.
    if (a->hand_mtx_set) {
        // Offsets have x pointing ahead of the holder, so they are turned about the vertical axis
        // by the holder's heading less a quarter turn. With heading 0, s is -1 and c is 0, and the
        // offset (14, -9.5, 6) becomes (-6, -9.5, 14). Only the position of the hand matrix is
        // used, not its rotation.
        const s16 turn = static_cast<s16>(l_clip.holder->shape_info.rot.y - 0x4000);
        const f32 s = sin_s(turn), c = cos_s(turn);
        const xyz_t target = {a->hand_mtx.mf[3][0] + a->offset.x * c + a->offset.z * s,
                              a->hand_mtx.mf[3][1] + a->offset.y,
                              a->hand_mtx.mf[3][2] - a->offset.x * s + a->offset.z * c};
        if (a->chasing) {
            chase_pos(a, target);
        } else {
            a->actor.world.position = target;
        }
    } else if (a->mode != aHOI_REQUEST_TRANS_WAIT) {
        a->fish_model_latched = 0;
        forget_hand(a);
        return;
    }
    const xyz_t& p = a->actor.world.position;
    Matrix_translate(p.x, p.y, p.z, 0);
    Graph* graph = play->game.graph;
    THA_GA* buf = gfx_buf_opaque(graph);
    _texture_z_light_fog_prim(graph);
    // An animation scale of 1 draws the model at a hundredth of its own size.
    const f32 s = 0.01f * a->scale;
    Matrix_scale(s, s, s, 1);
    if (a->item_type == aHOI_TYPE_FISH) {
        // The low byte is the fish number, so 0x2305 gives model 5. It is kept until a draw is
        // skipped.
        if (!a->fish_model_latched) {
            a->fish_model = a->item & 0xFF;
            a->fish_model_latched = 1;
        }
        // A fish number past the fish models draws nothing rather than
        // reading beyond the table.
        Gfx* model = a->fish_model < kFishModelNum ? aGYO_displayList[a->fish_model] : nullptr;
        TarnMtx* m = model != nullptr ? _Matrix_to_Mtx_new(graph) : nullptr;
        if (m != nullptr) {
            gfx_buf_append(buf, 0xDA380003, gfx_addr(m));
            gfx_buf_append(buf, 0xDE000000, gfx_addr(model));
        }
    } else if (a->draw_no < kModelNum) {
        // The list from mode_DL_table goes in first, then the matrix, then the list from
        // vtx_DL_table, which needs both in place.
        gfx_buf_append(buf, 0xDE000000, gfx_addr(mode_DL_table[a->draw_no]));
        TarnMtx* m = _Matrix_to_Mtx_new(graph);
        if (m != nullptr) {
            gfx_buf_append(buf, 0xDA380003, gfx_addr(m));
            gfx_buf_append(buf, 0xDE000000, gfx_addr(vtx_DL_table[a->draw_no]));
        }
    }
    // Clearing the matrix after each draw forces the holder to copy a new one every frame, so an
    // old hand position is never reused.
    forget_hand(a);
}

}  // namespace

void (*aHOI_sound_trg)(u16 num, const xyz_t* pos) = sAdo_OngenTrgStart;

s32 aHOI_get_item_type(u16 item) {
    // Tested first, so in that scene every item, even a fish, takes the letter animations.
    if (item == kLetterItem || Save_Get(scene_no) == kPostOfficeScene) return aHOI_TYPE_LETTER;
    // Matches 0x2300 to 0x23FF.
    if ((item >> 12) == 2 && ((item >> 8) & 0xF) == 3) return aHOI_TYPE_FISH;
    return aHOI_TYPE_ORDINARY;
}

f32 aHOI_end_frame(s32 type, s32 mode) {
    if (!valid(type, mode)) return 1.0f;
    return type == aHOI_TYPE_LETTER ? max_anm_cnt_m[mode] : max_anm_cnt[mode];
}

void aHOI_calc_trans(s32 type, s32 mode, f32 frame, xyz_t* out) {
    // An invalid pair falls back to mode none, which gives a zero offset; aHOI_calc_scale does the
    // same and gives a scale of 0.
    if (!valid(type, mode)) mode = aHOI_REQUEST_NONE, type = aHOI_TYPE_ORDINARY;
    const Trans_keys& t = type == aHOI_TYPE_LETTER  ? trans_data_table_m[mode]
                          : type == aHOI_TYPE_FISH ? trans_data_table_f[mode]
                                                   : trans_data_table[mode];
    // May clamp the local frame as well as pick the segment, so it must run before the
    // interpolation. An ordinary transfer at frame 24 lies halfway between the keys at 17 and 31:
    // x is 9 + 5 * 7 / 14 = 11.5 and y is -4.75.
    const s32 i = segment_of(t.keys, t.segments, &frame);
    const Trans_key& k0 = t.keys[i];
    const Trans_key& k1 = t.keys[i + 1];
    out->x = lerp_at(k0.x, k1.x, k0.frame, k1.frame, frame);
    out->y = lerp_at(k0.y, k1.y, k0.frame, k1.frame, frame);
    out->z = lerp_at(k0.z, k1.z, k0.frame, k1.frame, frame);
}

f32 aHOI_calc_scale(s32 type, s32 mode, f32 frame) {
    if (!valid(type, mode)) mode = aHOI_REQUEST_NONE, type = aHOI_TYPE_ORDINARY;
    const Scale_keys& t = type == aHOI_TYPE_LETTER ? scale_data_table_m[mode] : scale_data_table[mode];
    const s32 i = segment_of(t.keys, t.segments, &frame);
    return lerp_at(t.keys[i].scale, t.keys[i + 1].scale, t.keys[i].frame, t.keys[i + 1].frame, frame);
}

// The size must be that of the whole HandOverItem_actor, because the functions here reach fields
// beyond the base Actor.
Actor_profile actor_profile_64 = {
    HANDOVER_ITEM_PROFILE, ACTOR_PART_BG, 0, 0x20000030, 0, 3, {}, sizeof(HandOverItem_actor),
    aHOI_actor_ct, aHOI_actor_dt, aHOI_actor_move, aHOI_actor_draw, nullptr,
};
