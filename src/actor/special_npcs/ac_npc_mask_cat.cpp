// The masked cat's visits to the painter's town.
#include "ac_npc_mask_cat.h"

#include "ac_npc_special.h"

#include "actors/m_actor.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_personal_id.h"
#include "villagers/m_npc_house.h"

#include <cstring>

namespace {
// The mark splits a visit in two: while it is clear she is built and greets, and once it is set
// aNMC_set_talk_info picks a later line and aNMC_actor_ct removes her.
bool talked(void) { return (common_data.npc_talk_flags & aNMC_TALKED) != 0; }
void draw_none(Actor*, Game_play*) {}
}  // namespace

void aNMC_actor_ct(Actor* actor, Game_play* play) {
    static const Npc_ct_data ct = {aNMC_actor_move, aNMC_actor_draw, 3, aNMC_talk_request, aNMC_talk_init,
                                   aNMC_talk_end_chk, 0};
    const Npc_clip* clip = aNS_clip();
    if (clip == nullptr || clip->actor_birth_check == nullptr || clip->actor_birth_check(actor, play) != 1) return;
    if (talked()) {
        // Talked to this visit: she has gone by the time the scene is built
        // again.
        Actor_delete(actor);
        // Both hooks are cleared because aNS_actor_ct has not run on this path: aNMC_actor_save
        // and aNMC_actor_dt would otherwise work on an actor that was never set up.
        actor->save = nullptr;
        actor->dt = nullptr;
        mNpc_RenewalSetNpc(actor);
        return;
    }
    aNS_actor_ct(actor, play, &ct, nullptr, false);
}

void aNMC_actor_dt(Actor* actor, Game_play* play) {
    aNS_actor_dt(actor, play);
    mEv_actor_dying_message(aNMC_EVENT, actor);
}

void aNMC_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNMC_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aNMC_actor_move(Actor* actor, Game_play* play) { aNS_move_plain(actor, play); }
void aNMC_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

void aNMC_talk_request(Actor* actor, Game_play*) { mDemo_Request(aNS_DEMO_TALK, actor, aNMC_set_talk_info); }

s32 aNMC_talk_msg(s32 c, bool later, f32 r) {
    // Messages lie in blocks of four, a greeting and its three later lines. A count of 0 greets
    // with 12772 and becomes 1, so later talks give 12773 to 12775; the next visit greets with
    // 12776. Raising c to 1 keeps a count of 0 from reaching below the first block.
    if (later) return aNMC_MSG_LATER + 4 * (c < 1 ? 1 : c) + (s32)(r * 3.0f);
    return aNMC_MSG_GREETING + 4 * c;
}

void aNMC_set_talk_info(Actor* actor) {
    Mask_cat_info& cat = Save_Get(mask_cat);
    const s32 c = cat.talk_count;
    s32 msg;
    // This has to run before aNMC_talk_init sets the mark; otherwise no talk would take the
    // greeting branch and the visit count would never grow.
    if (talked()) {
        msg = aNMC_talk_msg(c, true, fqrand());
    } else {
        msg = aNMC_talk_msg(c, false, 0.0f);
        cat.talk_count = (u8)(c + 1);
    }
    aNS_set_talk_msg(actor, msg);
    aNMC_set_painter_name_str();
}

void aNMC_set_painter_name_str(void) {
    // The name comes from the save data: anything in it that the window
    // would read as a code is shown as a blank.
    u8 name[PLAYER_NAME_LEN];
    // The filter works on a local copy, so the painter's name in the save keeps its own bytes.
    std::memcpy(name, Save_Get(mask_cat).painter.player_name, sizeof name);
    mMsg_filter_free_str(name, PLAYER_NAME_LEN);
    mMsg_Set_free_str(mMsg_Get_base_window_p(), 0, name, mMsg_Get_Length_String(name, PLAYER_NAME_LEN));
}

s32 aNMC_talk_init(Actor*, Game_play*) {
    common_data.npc_talk_flags |= aNMC_TALKED;
    mDemo_Set_ListenAble();
    return 1;
}

s32 aNMC_talk_end_chk(Actor* actor, Game_play*) { return mDemo_Check(aNS_DEMO_TALK, actor) == 0 ? 1 : 0; }

Actor_profile actor_profile_205 = {
    aNMC_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aNMC_NPC_ID, 3, {}, sizeof(Npc_actor),
    aNMC_actor_ct,   aNMC_actor_dt,  aNMC_actor_init, draw_none, aNMC_actor_save,
};
