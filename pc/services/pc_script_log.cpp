// The input script's POS and BLOCK lines: where the scene, the clock, the
// camera, the player, the villagers and the structures are, the pockets,
// and the block the player stands in. Only the records that exist are
// logged; outside the play scene each says it is not playing.
#include "pc_input_script.h"
#include "pc_script_game.h"

#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "actor/fish/ac_gyoei.h"
#include "actor/insects/ac_insect.h"
#include "camera_events/m_camera2.h"
#include "field/m_field_info.h"
#include "field/m_field_move.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "player_records/m_private.h"
#include "collision/collision_neighbours.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstdio>


// Prints snapshots of the running game to standard output, each line tagged with the caller's
// frame number so that it can be matched to the script. Both functions ask pc_script_play for the
// play scene first and print a single "not playing" line if there is none. The first walks the
// actor lists for whole-scene positions; the second needs a player actor as well and looks at the
// blocks around it.
void pc_script_log_positions(u32 frame) {
    Game_play* play = pc_script_play();
    if (play == nullptr) {
        printf("[INPUT] frame %u: not playing\n", frame);
        return;
    }
    printf("[POS] frame %u scene %d\n", frame, static_cast<s32>(Save_Get(scene_no)));
    const lbRTC_time& t = common_data.time.now_time;
    printf("[POS] frame %u time %04d-%02d-%02d %02d:%02d:%02d weekday %d\n", frame, t.year, t.month, t.day, t.hour,
           t.min, t.sec, t.weekday);
    const Private_info* priv = common_data.now_private;
    // Without a current player record the pockets line is left out, not printed empty.
    if (priv != nullptr) {
        printf("[POS] frame %u pockets", frame);
        for (u16 item : priv->pockets) printf(" %04X", item);
        printf("\n");
    }
    const Camera2& cam = play->camera;
    const xyz_t& c = cam.now.center;
    const xyz_t& e = cam.now.eye;
    // The vector runs from the eye to the centre. An eye 300 above and 400 away on the ground
    // gives flat 400, dy -300 and a distance of 500; negating dy makes looking down count as
    // positive.
    const f32 dx = c.x - e.x, dy = c.y - e.y, dz = c.z - e.z;
    const f32 flat = std::sqrt(dx * dx + dz * dz);
    printf("[POS] frame %u camera %d center %.0f,%.0f,%.0f eye %.0f,%.0f,%.0f dir %d,%d dist %.0f\n", frame,
           cam.main_index, c.x, c.y, c.z, e.x, e.y, e.z, static_cast<s32>(cam.angle_y),
           static_cast<s32>(atans_table(flat, -dy)), std::sqrt(dx * dx + dy * dy + dz * dz));
    for (Actor* a = play->actor_info.list[ACTOR_PART_PLAYER].head; a != nullptr; a = a->next) {
        // Only the actor with id 0 is read as a Player_actor. Others in the list may not have that
        // layout, so they log 0000.
        const u16 ahead = a->id == 0 ? reinterpret_cast<Player_actor*>(a)->forward_item : 0;
        printf("[POS] frame %u player %04X x %.0f z %.0f facing %04X in front %04X\n", frame,
               a->fg_name, a->world.position.x, a->world.position.z,
               static_cast<u16>(a->shape_info.rot.y), ahead);
    }
    for (Actor* a = play->actor_info.list[ACTOR_PART_NPC].head; a != nullptr; a = a->next) {
        printf("[POS] frame %u npc %04X x %.0f z %.0f\n", frame, a->fg_name, a->world.position.x,
               a->world.position.z);
    }
    for (Actor* a = play->actor_info.list[ACTOR_PART_ITEM].head; a != nullptr; a = a->next) {
        printf("[POS] frame %u structure %04X x %.0f z %.0f\n", frame, a->fg_name,
               a->world.position.x, a->world.position.z);
    }
}

void pc_script_log_block(u32 frame) {
    Game_play* play = pc_script_play();
    // An existing scene with no player actor yet ends in the same "not playing" line.
    Actor* player = play != nullptr ? play->actor_info.list[ACTOR_PART_PLAYER].head : nullptr;
    if (player == nullptr) {
        printf("[INPUT] frame %u: not playing\n", frame);
        return;
    }
    s32 bx = -1, bz = -1;
    mFI_Wpos2BlockNum(&bx, &bz, player->world.position);
    printf("[INPUT] frame %u: block %d,%d player %d,%d wade %d x %.0f z %.0f\n", frame, play->block_table.block_x,
           play->block_table.block_z, bx, bz, mFI_GetPlayerWade(), player->world.position.x,
           player->world.position.z);
    printf("[INPUT] frame %u: area", frame);
    // Either clip can be null, as can its function pointer, so both are tested before each call.
    const Insect_clip* insects = static_cast<const Insect_clip*>(CLIP(CLIP_INSECT));
    const Gyoei_clip* fish = static_cast<const Gyoei_clip*>(CLIP(CLIP_GYOEI));
    // Nine blocks, row by row along z. For a player in 2,3 the list starts at 1,2 and ends at 3,4.
    // "I" marks a live insect and "F" a live fish, so " 2,3IF" has both. Blocks past the map's
    // edge are listed too.
    for (s32 z = bz - 1; z <= bz + 1; z++) {
        for (s32 x = bx - 1; x <= bx + 1; x++) {
            printf(" %d,%d", x, z);
            if (insects != nullptr && insects->chk_live_insect != nullptr && insects->chk_live_insect(x, z, play)) {
                printf("I");
            }
            if (fish != nullptr && fish->chk_live_gyoei != nullptr && fish->chk_live_gyoei(x, z, play)) printf("F");
        }
    }
    printf(" npcs %d\n", play->actor_info.list[ACTOR_PART_NPC].count);
}
