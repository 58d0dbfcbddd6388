// The radio and the reserved sites: each draws one model and keeps a small
// process; the radio lives only while the player is in its block.
#include "ac_radio.h"
#include "ac_structure_data.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "villagers/m_npc_name.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_shop_types.h"

// The radio's model, the reserved site's in summer and winter and the
// site's notice, and their shadows come with the game data.
aSTR_DISC_MODEL(radio_DL_model);
aSTR_DISC_MODEL(reserve_DL_model);
aSTR_DISC_MODEL(reserve_winter_DL_model);
aSTR_DISC_MODEL(obj_s_attentionT_model);
aSTR_DISC_MODEL(obj_w_attentionT_model);
aSTR_DISC_SHADOW(aRAD_shadow_data, 30.0f);
aSTR_DISC_SHADOW(aRSV_shadow_data, 40.0f);
aSTR_DISC_SHADOW(aRSV_kappa_shadow_data, 40.0f);
Gfx* aRAD_model = radio_DL_model;
Gfx* aRSV_model[2] = {reserve_DL_model, reserve_winter_DL_model};
Gfx* aRSV_attention_model[2] = {obj_s_attentionT_model, obj_w_attentionT_model};

namespace {

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }

// Draws with the current matrix, which has to be set before the call. If either the converted
// matrix or the buffer is null nothing is drawn, the shadow included. Matrix and palette go in
// before the model because a display list is carried out in order.
void draw_model(Game_play* play, s16 pal_no, Gfx* model, const Structure_shadow_data* shadow, s32 shadow_flag) {
    Graph* graph = play->game.graph;
    u16* pal = aSTR_clip_pal_segment(pal_no);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    THA_GA* opa = gfx_buf_opaque(graph);
    if (m == nullptr || opa == nullptr) return;
    _texture_z_light_fog_prim_npc(graph);
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(opa, 0xDB060020u, gfx_addr(pal));
    aSTR_call_model(opa, model);
    aSTR_draw_shadow(play, *shadow, shadow_flag);
}

// ---- radio ----

void radio_wait(Structure_actor* s, Game_play* play) {
    // With a beat of 36 the first note comes on the 37th call, since the count starts at 0 and is
    // tested before it is raised. The reset is followed by the increment below, so later notes
    // come 36 calls apart. Without an effect clip the count is still reset: that note is dropped,
    // not saved up.
    if (s->ivalue2 >= aRAD_BEAT) {
        s->ivalue2 = 0;
        auto* effects = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
        if (effects != nullptr && effects->effect_make_proc != nullptr) {
            const xyz_t& p = s->actor.world.position;
            Matrix_push();
            Matrix_translate(p.x, p.y, p.z, 0);
            const xyz_t local = {2.0f, 0.0f, -10.0f};
            xyz_t at;
            Matrix_Position(&local, &at);
            Matrix_pull();
            effects->effect_make_proc(aRAD_NOTE_EFFECT, at, 1, 0x6000, &play->game, aRAD_ITEM, 1, 0);
        }
    }
    s->ivalue2++;
}

void radio_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    s->process = radio_wait;
    s->action = 0;
    s->ivalue2 = 0;
    mCoBG_SetPlussOffset(a->world.position, 3, 100);
}

// The stay check comes first, so a radio that is being deleted sends out no further note.
void radio_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    if (!aEVS_stays(s, play)) {
        Actor_delete(a);
        return;
    }
    if (s->process != nullptr) s->process(s, play);
}

const Structure_family& radio_family() {
    static const Structure_family f = [] {
        Structure_family r{};
        r.door_item = aRAD_DOOR_ITEM;
        return r;
    }();
    return f;
}

void radio_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &radio_family(), radio_move); }
void radio_draw(Actor*, Game_play* play) { draw_model(play, aRAD_PAL, aRAD_model, &aRAD_shadow_data, 0); }
void none(Actor*, Game_play*) {}

// ---- reserved sites ----

void site_talk_info(Actor* a) {
    // Runs as the callback that site_wait hands to mDemo_Request. Kinds 6 to 8 need two names:
    // free string 0 takes the item with its article, free string 1 the NPC. The buffers are filled
    // with spaces first, as the strings are passed with fixed lengths of 10 and 6.
    const s32 kind = as(a)->ivalue2;
    if (kind >= 6 && kind <= 8) {
        Msg_window* w = mMsg_Get_base_window_p();
        u8 name[16];
        std::memset(name, ' ', sizeof(name));
        const Item_no item = aRSV_shop_item();
        mIN_copy_name_str(name, item);
        mMsg_Set_free_str_art(w, 0, name, 10, mIN_get_item_article(item));
        u8 npc[16];
        std::memset(npc, ' ', sizeof(npc));
        mNpc_GetActorWorldName(npc, (s16)aRSV_NAMED_NPC);
        mMsg_Set_free_str(w, 1, npc, 6);
    }
    aSTR_closed_door_talk_setup(aRSV_message(kind));
    pc_log("[PC] structure 0x%04X: talk %d\n", (unsigned)a->fg_name, (int)aRSV_message(kind));
}

// Without a player, or while mDemo_Check already reports demo 7 for this site, nothing is
// requested.
void site_wait(Structure_actor* s, Game_play* play) {
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr || mDemo_Check(7, &s->actor)) return;
    if (aRSV_player_reads(&s->actor, player)) mDemo_Request(7, &s->actor, site_talk_info);
}

// The kind is the distance from the first site item: 0x5852 - 0x5810 gives 66, the notice. The
// radio uses the same field as its beat counter. The season is read only here, so the drawn model
// keeps it as long as the actor lives.
void site_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    s->season = common_data.time.season;
    s->ivalue2 = a->fg_name - aRSV_ITEM;
    s->process = site_wait;
    s->action = 0;
}

void site_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    if (s->process != nullptr) s->process(s, play);
}

const Structure_family& site_family() {
    static const Structure_family f = [] {
        Structure_family r{};
        r.door_item = aRSV_DOOR_ITEM;
        return r;
    }();
    return f;
}

void site_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &site_family(), site_move); }

void site_draw(Actor* a, Game_play* play) {
    const Structure_actor* s = as(a);
    const s32 winter = s->season == 3 ? 1 : 0;
    if (s->ivalue2 == 66) draw_model(play, aRSV_PAL, aRSV_attention_model[winter], &aRSV_kappa_shadow_data, 1);
    else draw_model(play, aRSV_PAL, aRSV_model[winter], &aRSV_shadow_data, 0);
}

}  // namespace

u16 aRSV_shop_item(void) {
    // The shop record keeps the item in the two bytes after its flags word.
    u16 item;
    // memcpy is used because pad_190 is raw bytes that need not be aligned for a u16.
    // aRSV_set_shop_item writes them the same way, so both have to change together.
    std::memcpy(&item, Save_Get(shop).pad_190, sizeof(item));
    return item;
}

void aRSV_set_shop_item(u16 item) { std::memcpy(Save_Get(shop).pad_190, &item, sizeof(item)); }

// The exceptions are tested before the general rule: 66 would otherwise give 11119 instead of
// 11074. Kinds 82 to 96 map to 10612 to 10626, and the rest are added to 11053, so kind 6 gives
// 11059.
s32 aRSV_message(s32 kind) {
    if (kind == 66) return 11074;
    if (kind == 97) return 11075;
    if (kind >= 82 && kind <= 96) return 10530 + kind;
    return 11053 + kind;
}

// A full turn is 65536 units, so 8192 is 45 degrees: 8191 still reads, 8192 doesn't. A player
// level with the site in z passes the first test. player_angle_y is the site's own field and must
// be up to date before the call.
s32 aRSV_player_reads(const Actor* site, const Actor* player) {
    if (player->world.position.z < site->world.position.z) return 0;
    const s32 dir = site->player_angle_y;
    return (dir >= -8191 && dir <= 8191) ? 1 : 0;
}

Actor_profile actor_profile_125 = {aRAD_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aRAD_ITEM, 3, {}, sizeof(Structure_actor),
                                   radio_ct, none, radio_init, radio_draw, nullptr};
extern Actor_profile Radio_Profile __attribute__((alias("actor_profile_125")));
Actor_profile actor_profile_63 = {aRSV_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aRSV_ITEM, 3, {}, sizeof(Structure_actor),
                                  site_ct, none, site_init, site_draw, nullptr};
extern Actor_profile Reserve_Profile __attribute__((alias("actor_profile_63")));
