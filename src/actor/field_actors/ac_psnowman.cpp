// The finished snowman (see ac_psnowman.h).
#include "ac_psnowman.h"

#include "ac_snowman.h"
#include "actors/actor_neighbours.h"
#include "camera_events/m_demo.h"
#include "collision/m_actor_shadow.h"
#include "collision/m_collision_bg.h"
#include "collision/m_roll_lib.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "player_records/m_house_records_types.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "player/m_player_lib.h"
#include "player_records/m_snowman.h"
#include "villagers/m_quest_reserve.h"

// Stands a finished snowman on the field from the save record its item number selects. The
// constructor turns the record into sizes, ground height and a first message; each move step then
// runs the talk, and the snowman breaks on the frame the talk helper returns 0. A record index of
// -1 marks an actor without a record, and both the destructor and the present step test it before
// they touch anything. Drawing uses the sizes worked out at the start, so a later change to the
// record does not show.
Actor_profile actor_profile_88 = {
    aPSM_PROFILE_ID, ACTOR_PART_BG, 0, 0, aPSM_NAME_FIRST, 25, {}, sizeof(Psnowman_actor),
    aPSM_actor_ct,   aPSM_actor_dt, aPSM_actor_move, aPSM_actor_draw, nullptr,
};
extern Actor_profile Psnowman_Profile __attribute__((alias("actor_profile_88")));

namespace {

constexpr s32 kStandingFirst = 2209;

// Ratios 0 to 1 give radii of 10 to 30.
f32 radius(f32 ratio) { return 10.0f + 20.0f * ratio; }

// Handed to the talk helper as a callback; the message was already chosen in the constructor.
void set_talk_info(Actor* actor) {
    mDemo_Set_msg_num(reinterpret_cast<Psnowman_actor*>(actor)->message);
    mDemo_Set_ListenAble();
    mDemo_Set_camera(1);
    mPlib_Set_able_hand_all_item_in_demo(1);
}

bool valid_name(u16 name) { return name >= aPSM_NAME_FIRST && name <= aPSM_NAME_LAST; }

// Sends a present letter its record still owes once the post office has room.
void send_pending_present(Psnowman_actor* p) {
    if (p->record < 0) return;
    Snowman_info& rec = Save_Get(snowman)[p->record];
    if (!(rec.grade & aSMAN_RESULT_PRESENT_PENDING)) return;
    // The pending bit is cleared only when the letter was accepted; otherwise the next frame tries
    // again.
    if (aSMAN_SendPresentMail() != 0) rec.grade &= static_cast<u8>(~aSMAN_RESULT_PRESENT_PENDING);
}

}  // namespace

// Head 255 and body 0 give ratios 1 and 0, scales 0.03 and 0.01, and a head height of 0.6 * (30 +
// 10) = 24.
void aPSM_set_sizes(Psnowman_actor* p, u8 head, u8 body) {
    p->head_ratio = static_cast<f32>(head) / 255.0f;
    p->head_scale = 0.01f + 0.02f * p->head_ratio;
    p->body_ratio = static_cast<f32>(body) / 255.0f;
    p->body_scale = 0.01f + 0.02f * p->body_ratio;
    p->head_height = 0.6f * (radius(p->head_ratio) + radius(p->body_ratio));
}

void aPSM_actor_ct(Actor* actor, Game_play*) {
    Psnowman_actor* p = reinterpret_cast<Psnowman_actor*>(actor);
    p->record = -1;
    // Three item numbers share a record: 0xA008-0xA00A give 0 and 0xA00E-0xA010 give 2. The name
    // test comes first in the condition below, so an index from a number outside the range is
    // never used.
    const s32 record = (actor->fg_name - aPSM_NAME_FIRST) / 3;
    if (!valid_name(actor->fg_name) || Save_Get(snowman)[record].exists == 0) {
        // A snowman item without its record (card data): nothing to show;
        // the unit is freed so the item does not come back.
        pc_log("[PC] snowman: item %04x has no record; removed\n", (unsigned)actor->fg_name);
        // The unit is cleared only while it still holds this very item, so anything else placed
        // there stays.
        if (const u16* fg = mFI_GetUnitFG(actor->home.position); fg != nullptr && *fg == actor->fg_name)
            mFI_SetFG_common(0, actor->home.position, 1);
        actor->fg_name = 0;
        aPSM_set_sizes(p, 0, 0);
        // The record is still -1 here, so the destructor leaves the ground offset alone.
        Actor_delete(actor);
        return;
    }
    p->record = record;
    const Snowman_info& rec = Save_Get(snowman)[record];
    aPSM_set_sizes(p, rec.head_size, rec.body_size);
    // The actor's own scale is the body's; the head keeps a separate one for drawing.
    actor->scale = {p->body_scale, p->body_scale, p->body_scale};
    const f32 rb = radius(p->body_ratio);
    actor->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(actor->world.position, -rb);
    Actor_world_to_eye(actor, p->head_height);
    Shape_Info_init(actor, 0.0f, mAc_ActorShadowEllipse, rb, rb);
    // The pending bit has to go before the cap, or a snowman with a present owed could be read as
    // a different result.
    s32 result = rec.grade & ~aSMAN_RESULT_PRESENT_PENDING;
    if (result > 3) result = 3;
    // Each result has three messages, and the shared counter shifts which record gets which.
    // Record 1, counter 1 and result 2 give 2 + 6 + 2209 = 2217.
    p->message = (record + common_data.snowman_msg) % 3 + 3 * result + kStandingFirst;
    // The destructor sets this offset back to 0, so the two calls must stay paired.
    mCoBG_SetPlussOffset(actor->home.position, 3, 100);
}

void aPSM_actor_dt(Actor* actor, Game_play*) {
    Psnowman_actor* p = reinterpret_cast<Psnowman_actor*>(actor);
    if (p->record >= 0) mCoBG_SetPlussOffset(actor->home.position, 0, 100);
}

// Both effects start at the underside of their ball, one radius below its centre, with the size
// ratio passed as 0 to 100.
void aPSMAN_MakeBreakEffect(Psnowman_actor* p, Game_play* play) {
    Actor* a = &p->actor;
    const f32 rb = radius(p->body_ratio), rh = radius(p->head_ratio);
    xyz_t body = a->world.position;
    body.y -= rb;
    aSMAN_effect(99, body, 1, 0, play, a->fg_name, static_cast<s16>(100.0f * p->body_ratio), 0);
    xyz_t head = a->world.position;
    head.y += p->head_height - rh;
    aSMAN_effect(99, head, 1, 0, play, a->fg_name, static_cast<s16>(100.0f * p->head_ratio), 0);
    aSMAN_sound_trg(323, &a->world.position);
}

void aPSM_actor_move(Actor* actor, Game_play* play) {
    Psnowman_actor* p = reinterpret_cast<Psnowman_actor*>(actor);
    // Comes before the talk's early return, so an owed present is tried during a talk too, and
    // before the record can be cleared.
    send_pending_present(p);
    if (mRlib_PSnowman_NormalTalk(actor, play, &p->neck_swing, set_talk_info)) return;
    if (mFI_WposCheck(actor->world.position)) {
        // The record goes, and with it the snowman's item on its unit.
        if (const u16* fg = mFI_GetUnitFG(actor->home.position); fg != nullptr && *fg == actor->fg_name)
            mFI_SetFG_common(0, actor->home.position, 1);
        // Receives the address of the item number, so the comparison with the field unit is done
        // before it.
        mSN_ClearSnowman(&actor->fg_name);
    }
    aPSMAN_MakeBreakEffect(p, play);
    mQst_BackSnowman();
    Actor_delete(actor);
}

void aPSM_actor_draw(Actor* actor, Game_play* play) {
    Psnowman_actor* p = reinterpret_cast<Psnowman_actor*>(actor);
    Graph* graph = play->game.graph;
    THA_GA* buf = gfx_buf_opaque(graph);
    const xyz_t& w = actor->world.position;
    _texture_z_light_fog_prim(graph);
    Matrix_translate(w.x, w.y, w.z, 0);
    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
    TarnMtx* body = _Matrix_to_Mtx_new(graph);
    if (body == nullptr) return;
    gfx_buf_append(buf, 0xE7000000, 0);
    gfx_buf_append(buf, 0xDA380003, gfx_addr(body));
    gfx_buf_append(buf, 0xDE000000, gfx_addr(aSMAN_body_model()));
    Matrix_translate(w.x, w.y + p->head_height, w.z, 0);
    // As a signed angle 0xF380 is -3200, a tilt of about 17.6 degrees.
    Matrix_RotateX(static_cast<s16>(0xF380), 1);
    Matrix_scale(p->head_scale, p->head_scale, p->head_scale, 1);
    // Must come before the head's matrix is made, or the swing would not show in this frame.
    if (p->neck_swing > 20.0f) mRlib_PSnowmanBreakNeckSwing(&p->swing_angle, p->neck_swing, p->head_ratio);
    TarnMtx* head = _Matrix_to_Mtx_new(graph);
    // The body is already in the display list, so only the head is missing for this frame.
    if (head == nullptr) return;
    gfx_buf_append(buf, 0xE7000000, 0);
    gfx_buf_append(buf, 0xDA380003, gfx_addr(head));
    gfx_buf_append(buf, 0xDE000000, gfx_addr(aSMAN_head_model()));
}
