// The input script's item-layer commands: FG puts an item on the unit under a
// world point, FGDUMP prints the seven by seven units around one, so a test
// can set the town's ground up and read back what the game made of it.
// WEATHER sets the weather of the moment and the town's weather byte; WARP
// moves the player within the town by a scene change into the same scene;
// BALL puts the town's ball at a point: the kept place the next ball made
// starts from and, in the town, the ball itself.
#include "pc_input_script.h"
#include "pc_script_game.h"
#include "pc_input_script_hooks.h"

#include "actors/actor_neighbours.h"
#include "field/m_field_info.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "collision/m_collision_bg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr s16 kBallProfile = 9;  // the town's ball and its field-item name
constexpr u16 kBallName = 0x8001;

// A door coordinate: script values and the ground's height may lie outside
// the field (or be no number at all there).
s16 door_coord(f32 v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<s16>(std::clamp(v, -32768.0f, 32767.0f));
}

// A scene change into the scene being played, the player standing at x, z
// on the ground there and facing the given eighth of a turn. Only the town
// has places to warp to.
void warp(Game_play* play, const PCScriptEvent* ev, u32 frame) {
    const s32 scene = Save_Get(scene_no);
    if (common_data.field_type != 0) {
        printf("[INPUT] frame %u: warp: not outdoors (scene %d)\n", frame, scene);
        return;
    }
    const f32 y = mCoBG_GetBgY_OnlyCenter_FromWpos2({ev->world_x, 0.0f, ev->world_z}, 0.0f);
    Door_data door{};
    door.next_scene = scene;
    door.direction = static_cast<u8>(ev->a);
    door.pos[0] = door_coord(ev->world_x);
    door.pos[1] = door_coord(y);
    door.pos[2] = door_coord(ev->world_z);
    door.door_actor = 0xFFFF;
    door.wipe_type = 3;
    const s32 result = goto_other_scene(play, &door, 0);
    printf("[INPUT] frame %u: warp to %d,%d: %d\n", frame, static_cast<s32>(ev->world_x), static_cast<s32>(ev->world_z),
           result);
}

// The town's ball: its kept place, where the next ball made starts, and,
// in the town, the ball itself at rest on the ground there: the one about
// is moved, or one is made when there is none. Outside the town only the
// kept place is written (height 0; the ball settles when it is made).
void place_ball(Game_play* play, const PCScriptEvent* ev, u32 frame) {
    xyz_t pos = {ev->world_x, 0.0f, ev->world_z};
    s32 bx = 0, bz = 0;
    const bool town = common_data.field_type == 0 && mFI_Wpos2BlockNum(&bx, &bz, pos);
    if (town) pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(pos, 0.0f);
    common_data.ball_pos = pos;
    const char* what = "kept";
    for (Actor* a = town ? play->actor_info.list[ACTOR_PART_BG].head : nullptr; a != nullptr; a = a->next) {
        if (a->id != kBallProfile) continue;
        a->world.position = pos;
        a->speed = 0.0f;
        a->velocity = {0.0f, 0.0f, 0.0f};
        what = "moved";
    }
    if (town && what[0] == 'k' &&
        Actor_info_make_actor(&play->actor_info, play, kBallProfile, pos.x, pos.y, pos.z, 0, 0, 0,
                              static_cast<s8>(bx), static_cast<s8>(bz), -1, kBallName, 0, -1, -1) != nullptr) {
        what = "made";
    }
    printf("[INPUT] frame %u: ball at %d,%d: %s\n", frame, static_cast<s32>(ev->world_x),
           static_cast<s32>(ev->world_z), what);
}

}  // namespace

s32 pc_script_field_command(const PCScriptEvent* ev, u32 frame) {
    if (ev->kind == PC_SCRIPT_WEATHER) {
        // Kinds 0-4 and intensities 0-3 are all the weather there is.
        if (ev->a < 0 || ev->a > 4 || ev->b < 0 || ev->b > 3) {
            printf("[INPUT] frame %u: no weather %d, intensity %d\n", frame, ev->a, ev->b);
            return 1;
        }
        common_data.weather = static_cast<s16>(ev->a);
        common_data.weather_intensity = static_cast<s16>(ev->b);
        Save_Set(saved_weather, static_cast<u8>(ev->a << 4 | ev->b));
        printf("[INPUT] frame %u: weather %u, intensity %u\n", frame, static_cast<u32>(ev->a), static_cast<u32>(ev->b));
        return 1;
    }
    if (ev->kind == PC_SCRIPT_WARP) {
        if (Game_play* play = pc_script_play()) warp(play, ev, frame);
        else printf("[INPUT] frame %u: not playing\n", frame);
        return 1;
    }
    if (ev->kind == PC_SCRIPT_BALL) {
        if (Game_play* play = pc_script_play()) place_ball(play, ev, frame);
        else printf("[INPUT] frame %u: not playing\n", frame);
        return 1;
    }
    if (ev->kind != PC_SCRIPT_FG) return 0;
    if (pc_script_play() == nullptr) {
        printf("[INPUT] frame %u: not playing\n", frame);
        return 1;
    }
    const u16 item = static_cast<u16>(ev->a);
    const s32 result = mFI_SetFG_common(item, {ev->world_x, 0.0f, ev->world_z}, 1);
    printf("[INPUT] frame %u: item %04X at %d,%d: %d\n", frame, item, static_cast<s32>(ev->world_x),
           static_cast<s32>(ev->world_z), result);
    return 1;
}

void pc_script_fg_dump(const PCScriptEvent* ev, u32 frame) {
    if (pc_script_play() == nullptr) {
        printf("[INPUT] frame %u: not playing\n", frame);
        return;
    }
    const s32 ux = static_cast<s32>(ev->world_x / 40.0f);
    const s32 uz = static_cast<s32>(ev->world_z / 40.0f);
    for (s32 z = uz - 3; z <= uz + 3; z++) {
        char line[160];
        s32 n = snprintf(line, sizeof line, "[INPUT] fg z %4d:", z * 40 + 20);
        for (s32 x = ux - 3; x <= ux + 3; x++) {
            // A unit left of or above the field has no item; its point would
            // otherwise truncate into the first column or row.
            const u16* cell = x >= 0 && z >= 0
                                  ? mFI_GetUnitFG({static_cast<f32>(x * 40 + 20), 0.0f, static_cast<f32>(z * 40 + 20)})
                                  : nullptr;
            n += snprintf(line + n, sizeof line - static_cast<size_t>(n), " %04X", cell != nullptr ? *cell : 0xDEAD);
        }
        printf("%s   (x from %d)\n", line, ux * 40 - 100);
    }
}
