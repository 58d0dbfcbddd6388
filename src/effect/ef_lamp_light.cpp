// The room's lamp: one directional light in the scene's light list that
// eases toward a warm colour in the evening and at night and back to black
// by day. Which hours count as lamp time depends on the room: the player's
// own house (18:00-22:59:59), the opening demo's rooms (until the demo's
// guide sits down and the train leaves the tunnel) and every other room (18:00-5:59:59); outdoors the
// lamp is off. The switch is logged in verbose mode when it changes.
#include "ef_lamp_light.h"

#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "services/m_lib.h"
#include "pc_main.h"

namespace {

const u8 cmp_data[2][3] = {{0, 0, 0}, {200, 200, 150}};
const u8 add_data[2][3] = {{2, 2, 1}, {16, 16, 8}};

Lamp_Light_actor* as(Actor* actor) { return reinterpret_cast<Lamp_Light_actor*>(actor); }

// The rule the room follows: 0 outdoors, 1 the player's room, 2 the opening
// demo's rooms, 3 any other room.
s32 rule_of_room(void) {
    switch (common_data.field_type) {
    case 1: return 1;
    case 2:
    case 3: {
        const s32 id = mFI_GetFieldId();
        if (id == 0x5000 || id == 0x5001) return 2;
        if (id >= 0x6000 && id <= 0x6003) return 1;
        return 3;
    }
    default: return 0;
    }
}
const char* const kRuleNames[4] = {"outdoors", "player's room", "start demo", "other room"};

}  // namespace

s32 eLL_get_light_sw_player_room(void) {
    const s32 t = common_data.time.now_sec;
    return t >= 64800 && t <= 82799 ? 1 : 0;
}
s32 eLL_get_light_sw_other_room(void) {
    const s32 t = common_data.time.now_sec;
    return t <= 21599 || t >= 64800 ? 1 : 0;
}
// The carriage's lamp burns while the train runs in the tunnel; the flag
// that the guide sets once he has sat down (the train is out) puts it out.
s32 eLL_get_light_sw_start_demo(void) { return common_data.room_light_on == 1 ? 0 : 1; }

void eLL_ctrl_light_sw(Actor* actor) {
    Lamp_Light_actor* l = as(actor);
    const s32 rule = rule_of_room();
    s32 sw = 0;
    if (rule == 1) sw = eLL_get_light_sw_player_room();
    else if (rule == 2) sw = eLL_get_light_sw_start_demo();
    else if (rule == 3) sw = eLL_get_light_sw_other_room();
    if (sw != l->light_sw || !l->logged) {
        pc_log("[PC] lamp: %s (%s rule)\n", sw ? "on" : "off", kRuleNames[rule]);
        l->logged = 1;
    }
    l->light_sw = sw;
}

void Ef_Lamp_Light_actor_ct(Actor* actor, Game_play* play) {
    Lamp_Light_actor* l = as(actor);
    l->light_sw = 0;
    l->logged = 0;
    play->kankyo.lamp_light_p = &l->light;
    Light_diffuse_ct(&l->light, 0, 80, 0, 0, 0, 0);
    l->node = Global_light_list_new(play, &play->global_light, &l->light);
}

void Ef_Lamp_Light_actor_dt(Actor* actor, Game_play* play) {
    Lamp_Light_actor* l = as(actor);
    play->kankyo.lamp_light_p = nullptr;
    if (l->node != nullptr) Global_light_list_delete(&play->global_light, l->node);
    l->node = nullptr;
}

void Ef_Lamp_Light_actor_move(Actor* actor, Game_play*) {
    Lamp_Light_actor* l = as(actor);
    eLL_ctrl_light_sw(actor);
    const s32 sw = l->light_sw ? 1 : 0;
    u8* colour = l->light.lights.diffuse.color;
    for (s32 i = 0; i < 3; i++) {
        s16 v = colour[i];
        // The halved off step of blue is 0; it falls by 1 instead, so that
        // the room does not stay blue once the lamp is out.
        s16 step = static_cast<s16>(add_data[sw][i] / 2);
        if (step == 0) step = 1;
        chase_s(&v, cmp_data[sw][i], step);
        colour[i] = static_cast<u8>(v);
    }
}

static void Ef_Lamp_Light_actor_draw(Actor*, Game_play*) {}

Actor_profile actor_profile_7 = {
    7, ACTOR_PART_EFFECT, 0, 0x30, 0, 3, {}, sizeof(Lamp_Light_actor),
    Ef_Lamp_Light_actor_ct, Ef_Lamp_Light_actor_dt, Ef_Lamp_Light_actor_move, Ef_Lamp_Light_actor_draw, nullptr,
};
