// Footsteps of the player and of villagers, outdoors and indoors: the left
// and right foot alternate, a variant step comes now and then (never twice
// running), runners use their own steps, and who walks sets the loudness.
#include "sound.h"
#include "sdk/os.h"

#include "zaudio/zaudio.h"

#include <cstdio>

// Works out the label, loudness and echo of one step and starts it as a trigger sound. The four
// walk functions choose a label and a loudness factor by walker and place; the room ones add this
// table's entry for the floor to kRoomLabelBase, so floor 0 gives 17126 + 27 = 17153. They all end
// in Sou_WalkSe, which shifts the label for foot, variant and run. Player and villagers share its
// foot counter and variant flags, and Na_PlayerStatusLevel must set the dash before the step it is
// meant for.
const u8 SE_FLOOR_DATA[89] = {
    27, 27, 32, 31, 28, 32, 31, 27, 27, 28,  // 0-9
    29, 29, 27, 31, 28, 30, 33, 27, 30, 27,  // 10-19
    32, 32, 31, 28, 32, 27, 35, 32, 32, 32,  // 20-29
    27, 29, 31, 32, 28, 28, 28, 27, 28, 28,  // 30-39
    27, 31, 36, 32, 28, 27, 33, 27, 35, 28,  // 40-49
    32, 32, 28, 28, 32, 29, 28, 33, 27, 32,  // 50-59
    33, 27, 32, 32, 28, 32, 32, 28, 31, 34,  // 60-69
    32, 32, 27, 32, 28, 27, 29, 27, 28, 28,  // 70-79
    27, 31, 28, 31, 28, 32, 28, 32, 32,      // 80-88
};

namespace {

constexpr u16 kRoomLabelBase = 17126;

u8 room_echo(void) { return sou_scene_mode == 15 || sou_scene_mode == 16 ? 50 : 5; }

}  // namespace

void Na_PlayerStatusLevel(u8 dash, f32 speed) {
    sou_player_dash = dash;
    sou_player_speed = speed;
}

void Na_PlyWalkSe(u16 label, u16 angle, f32 distance) {
    if (sou_scene_mode == 0) {
        OSReport("[WALK] BLOCKED: sou_scene_mode=0 id=0x%04X\n", label);
        return;
    }
    const f32 factor = sou_player_dash == 1 ? 0.6f : sou_player_dash == 2 ? 0.8f : 1.0f;
    OSReport("[WALK] id=0x%04X dash=%d\n", label, sou_player_dash);
    Sou_WalkSe(label, angle, 0, distance, factor);
}

void Na_PlyWalkSeRoom(u8 floor, u16 angle, f32 distance) {
    if (sou_scene_mode == 0) return;
    u16 label;
    // Floor 255 has a fixed label outside the table, so it must be tested before the range check
    // turns it away.
    if (floor == 255)
        label = 16900;
    else if (floor < sizeof SE_FLOOR_DATA)
        label = static_cast<u16>(kRoomLabelBase + SE_FLOOR_DATA[floor]);
    else
        return;  // no such floor
    // Dashes 1 to 3 get nine tenths of their outdoor factors: 0.6 becomes 0.54.
    const f32 factor = sou_player_dash == 1   ? 0.54f
                       : sou_player_dash == 2 ? 0.72f
                       : sou_player_dash == 3 ? 0.9f
                                              : 1.0f;
    Sou_WalkSe(label, angle, room_echo(), distance, factor);
}

void Na_NpcWalkSe(u16 label, u16 angle, f32 distance) {
    if (sou_scene_mode == 0 || sou_scene_mode == 12) return;
    Sou_WalkSe(label, angle, 0, distance, 0.68f);
}

void Na_NpcWalkSeRoom(u8 floor, u16 angle, f32 distance) {
    if (sou_scene_mode == 0 || sou_scene_mode == 14) return;
    if (floor >= sizeof SE_FLOOR_DATA) return;
    Sou_WalkSe(static_cast<u16>(kRoomLabelBase + SE_FLOOR_DATA[floor]), angle, room_echo(), distance, 0.612f);
}

void Sou_WalkSe(u16 label, u16 angle, u8 echo, f32 distance, f32 factor) {
    // Leaving before the counter moves keeps an unheard step from changing the foot.
    if (label == 0 || distance > SOU_ONGEN_AREA1) return;
    const u8 pan = angle2pan(angle, distance);
    const f32 vol = distance2vol(distance);
    // Two random bits give 0 to 3, so a variant is drawn one time in four.
    const u32 q = (Nap_GetRandom() & 0xFFFF) >> 14;
    if (sou_player_dash == 3) label = static_cast<u16>(label + 40);
    // A foot's flag clears at that foot's next step, so at least two plain steps follow a variant.
    const bool variant = q == 3 && !sou_last_walk_l && !sou_last_walk_r;
    if (sou_walk_flag & 1) {
        if (variant) {
            label = static_cast<u16>(label + 30);
            sou_last_walk_l = 1;
        } else {
            // Label 17153 becomes 17163 here, or 17203 if the run offset was added first.
            label = static_cast<u16>(label + 10);
            sou_last_walk_l = 0;
        }
    } else {
        if (variant) {
            label = static_cast<u16>(label + 20);
            sou_last_walk_r = 1;
        } else {
            sou_last_walk_r = 0;
        }
    }
    // Wrapping from 255 to 0 keeps odd and even in turn.
    sou_walk_flag++;
    OSReport("[WALK_SE] final_id=0x%04X vol=%.2f optVol=%.2f\n", label, vol, factor);
    Sou_TrgStart(label, pan, echo, vol, factor, 1.0f, distance);
}
