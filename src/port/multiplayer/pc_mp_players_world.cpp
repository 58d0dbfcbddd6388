// What the players' part reads of the running game: the current player's
// record for the look, the player actor for the state (where it stands, its
// animations, what it holds and carries), the field's extent, and the actor
// list that the puppets are made in.
#include "pc_mp_players.h"
#include "pc_mp_world_hooks.h"

#include "actors/m_actor.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"

#include "pc_platform.h"

#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// The puppet's actor kind.
constexpr s16 kPuppetProfile = 185;
// The record's cloth value of a worn own design.
constexpr u16 kDesignCloth = 0xFE23;

// Low byte first whatever the machine's own order: 0xFE23 is stored as 23 FE.
void put16(u8* p, u16 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}

// Packs a scale into one byte of hundredths: 1.28 gives 128, and anything from 2.55 up gives 255.
// The test is written as a negation so that a NaN ends up as 0 too and never reaches the cast.
u8 percent(f32 scale) {
    const f32 v = std::round(100.0f * scale);
    return !(v > 0.0f) ? 0 : (v >= 255.0f ? 255 : static_cast<u8>(v));
}

bool look(PcMpLook* out) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return false;
    *out = PcMpLook{};
    out->b[0] = priv->sex != 0 ? 1 : 0;
    out->b[1] = priv->face;
    // A negative rank would wrap to a large byte, so it is sent as 0.
    out->b[2] = priv->sunburn.rank < 0 ? 0 : static_cast<u8>(priv->sunburn.rank);
    // A worn own design is sent as 0xFD00 plus its number from 0 to 7, because the record's single
    // value does not say which one it is: index 5 gives 0xFD05.
    const u16 cloth = priv->cloth == kDesignCloth ? static_cast<u16>(0xFD00 + (priv->cloth_idx & 7)) : priv->cloth;
    put16(out->b + 4, cloth);
    put16(out->b + 6, priv->equip);
    return true;
}

// The item in the hands during a pick-up or the shovel's dig, as the player
// draws it: item, scale and where it is.
void carried(const Player_actor* player, PcMpState* s) {
    Player_carried_item c;
    // With nothing carried the fields of s stay as the caller set them, so s should come in
    // cleared.
    if (!Player_actor_carried_item(player, &c)) return;
    const u16 item = c.item;
    const f32 scale = c.scale;
    const xyz_t* pos = c.pos;
    s->carried = item;
    s->carried_scale = percent(scale);
    const xyz_t& at = player->actor.world.position;
    // The place is sent relative to the player in whole units, with the fraction cut off: 12.7
    // becomes 12 and -3.9 becomes -3.
    s->carried_ofs[0] = static_cast<s16>(pos->x - at.x);
    s->carried_ofs[1] = static_cast<s16>(pos->y - at.y);
    s->carried_ofs[2] = static_cast<s16>(pos->z - at.z);
}

// Needs both the player actor and the current record, and writes nothing if either is missing. The
// game pointer is used as a play scene without a test.
bool state(void* game, PcMpState* s) {
    Game_play* play = static_cast<Game_play*>(game);
    auto* player = reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(play));
    if (player == nullptr || common_data.now_private == nullptr) return false;
    const s32 m = player->main_index;
    s->move = m == mPlayer_INDEX_WALK ? 1 : (m == mPlayer_INDEX_RUN ? 2 : (m == mPlayer_INDEX_DASH ? 3 : 0));
    s->pos[0] = player->actor.world.position.x;
    s->pos[1] = player->actor.world.position.y;
    s->pos[2] = player->actor.world.position.z;
    s->angle = player->actor.shape_info.rot.y;
    const u16 field = static_cast<u16>(mFI_GetFieldId());
    s->field_id = field;
    const u16 kind = field & 0xF000;
    // The top four bits of the field id give its kind: 0x4003 counts as 0x4000 and carries the
    // room's owner. Other kinds send 0.
    s->room = kind == 0x4000 || kind == 0x6000 ? common_data.room_owner : 0;
    s->anim = static_cast<u16>(player->body_anime_index);
    s->anim_frame = player->body_skeleton.frame_ctrl.current;
    s->upper_table = static_cast<u8>(player->part_table_index);
    const s32 upper = player->part_anime_index;
    // 255 stands for no upper-body animation: it is sent when the part table is 0 or the index
    // lies outside 0 to 160.
    s->upper_anim = player->part_table_index != 0 && upper >= 0 && upper <= 160 ? static_cast<u8>(upper) : 255;
    s->upper_frame = player->part_skeleton.frame_ctrl.current;
    const s32 cls = player->item_main_index;
    s->held_class = cls >= 1 && cls <= 25 ? static_cast<u8>(cls) : 0;
    // The mask keeps the index on one of two slots. A shape or animation outside 0 to 60 is sent
    // as 255 below.
    const Player_item_bank_slot& bank = player->item_bank[player->item_bank_idx & 1];
    s->held_model = bank.shape >= 0 && bank.shape <= 60 ? static_cast<u8>(bank.shape) : 255;
    s->held_anim = bank.anime >= 0 && bank.anime <= 60 ? static_cast<u8>(bank.anime) : 255;
    s->held_scale = percent(player->item_scale);
    s->held_kind = player->held_item_kind < 0 ? 0 : static_cast<u8>(player->held_item_kind);
    s->held_frame = player->item_skeleton.frame_ctrl.current;
    if (s->held_class == 21) {
        // For class 21 three parts are added up and cut to 16 bits, so the angle wraps around like
        // any other turn.
        s->held_angle[0] = static_cast<s16>(player->balloon_lean_angle + player->balloon_swing.x +
                                            player->balloon_wobble_angle);
        s->held_angle[1] = 0;
        s->held_angle[2] = player->balloon_swing.z;
    } else {
        s->held_angle[0] = player->net_dummy_angle.x;
        s->held_angle[1] = player->net_dummy_angle.y;
        s->held_angle[2] = player->net_dummy_angle.z;
    }
    carried(player, s);
    return true;
}

// Ask this before make, which checks neither the player nor the wipe.
bool can_make(void* game) {
    Game_play* play = static_cast<Game_play*>(game);
    return get_player_actor_withoutCheck(play) != nullptr && play->wipe_state == 0;
}

void* make(void* game, s32 slot, const f32 pos[3], s16 angle) {
    Game_play* play = static_cast<Game_play*>(game);
    // The slot goes in as one of the actor's arguments, which ties the puppet to its player.
    return Actor_info_make_actor(&play->actor_info, play, kPuppetProfile, pos[0], pos[1], pos[2], 0, angle, 0, -1,
                                 -1, -1, 0, static_cast<s16>(slot), -1, -1);
}

bool field_size(f32* x, f32* z) {
    // A block is 640 units wide, so 7 blocks give 4480. With no blocks on an axis the outputs are
    // left alone.
    const s32 bx = mFI_GetBlockXMax(), bz = mFI_GetBlockZMax();
    if (bx <= 0 || bz <= 0) return false;
    *x = static_cast<f32>(bx) * 640.0f;
    *z = static_cast<f32>(bz) * 640.0f;
    return true;
}

void window(s32* w, s32* h) {
    *w = g_pc_window_w;
    *h = g_pc_window_h;
}

}  // namespace

// The functions go in by position, so their order must follow the fields of PcMpPlayersWorld.
void pc_mp_players_world_install(void) {
    g_pc_mp_players_world = PcMpPlayersWorld{look, state, can_make, make, field_size, window};
}
