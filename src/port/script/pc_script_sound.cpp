// The input script's sound commands: BGM starts a tune; SOUND sweeps a run
// of sound ids of one kind (music, system sounds, the Wobblet's rhythm or a
// furniture instrument playing the town tune), each for a number of frames,
// logging each id as it starts, so a listener or a recording can tell them
// apart.
#include "pc_input_script.h"
#include "pc_script_game.h"
#include "pc_input_script_internal.h"
#include "pc_input_script_hooks.h"

#include "actors/m_actor.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "sound/s_audio.h"
#include "villagers/m_town_tune.h"

#include <cstdio>

namespace {

enum SweepKind { kMusic = 0, kSystem = 1, kRhythm = 2, kInstrument = 3 };

// The sound source the rhythm and the instrument play from.
constexpr s32 kSweepSource = 0x7E570000;
constexpr s32 kDefaultFrames = 120;

struct Sweep {
    bool active;
    s32 kind;
    s32 next_id;
    s32 left;        // sounds still to play
    s32 frames;      // frames per sound
    s32 frames_left; // of the current sound
    s32 current;     // -1 none
};
Sweep s_sweep = {false, 0, 0, 0, 0, 0, -1};

void stop_current(void) {
    if (s_sweep.current < 0) return;
    if (s_sweep.kind == kMusic) sAdo_BgmStop(0);
    else if (s_sweep.kind == kRhythm) sAdo_RhythmStop(kSweepSource);
}

void start_current(void) {
    const s32 id = s_sweep.current;
    switch (s_sweep.kind) {
        case kMusic: sAdo_BgmStart(static_cast<u16>(id)); break;
        case kSystem: sAdo_SysTrgStart(static_cast<u16>(id)); break;
        case kRhythm: sAdo_RhythmStart(kSweepSource, static_cast<s8>(id), 0); break;
        default: break;
    }
}

xyz_t player_position(Game_play* play) {
    const Actor* player = play->actor_info.list[ACTOR_PART_PLAYER].head;
    return player != nullptr ? player->world.position : xyz_t{0.0f, 0.0f, 0.0f};
}

}  // namespace

s32 pc_script_sound_command(const PCScriptEvent* ev, u32 frame) {
    if (ev->kind == PC_SCRIPT_BGM) {
        sAdo_BgmStart(static_cast<u16>(ev->a));
        printf("[INPUT] frame %u: music %02X\n", frame, static_cast<u32>(ev->a));
        return 1;
    }
    if (ev->kind != PC_SCRIPT_SOUND) return 0;
    stop_current();
    s_sweep = {true, ev->a, ev->b, ev->c, ev->count > 0 ? ev->count : kDefaultFrames, 0, -1};
    printf("[INPUT] frame %u: sound sweep kind %d from %X, %u of them\n", frame, ev->a, static_cast<u32>(ev->b),
           static_cast<u32>(ev->c));
    return 1;
}

void pc_script_sound_sweep_frame(void) {
    Game_play* play = pc_script_play();
    if (!s_sweep.active || play == nullptr) return;
    const u32 frame = pc_input_script_clock(nullptr);
    if (s_sweep.frames_left <= 0) {
        stop_current();
        if (s_sweep.left <= 0) {
            printf("[INPUT] frame %u: sound sweep done\n", frame);
            s_sweep.current = -1;
            s_sweep.active = false;
            return;
        }
        s_sweep.current = s_sweep.next_id++;
        s_sweep.left--;
        s_sweep.frames_left = s_sweep.frames;
        printf("[INPUT] frame %u: sound %d %X\n", frame, s_sweep.kind, static_cast<u32>(s_sweep.current));
        fflush(stdout);
        start_current();
    }
    const xyz_t at = player_position(play);
    if (s_sweep.kind == kRhythm) {
        sAdo_RhythmPos(kSweepSource, static_cast<u8>(s_sweep.current), &at);
    } else if (s_sweep.kind == kInstrument && s_sweep.frames_left % 30 == 0) {
        u8 tune[16];
        mMld_TransformMelodyData_u64_2_u8(tune, Save_Get(town_tune));
        sAdo_FurnitureInst(kSweepSource + s_sweep.frames_left, static_cast<u8>(s_sweep.current), tune, &at);
    }
    s_sweep.frames_left--;
}
