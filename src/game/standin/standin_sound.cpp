// Sound sequencing until its remaining parts are built: what the music
// controllers ask of the shop and player subsystems. Weak, so the real
// definitions replace them.
#include "frame/game_neighbours.h"
#include "frame/play_neighbours.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "zaudio/zaudio.h"

#define STANDIN __attribute__((weak))


// The rhythm state (the waltz tempo) that the room saves and restores.
static u16 l_sAdo_rhythm_info;
__attribute__((weak)) void sAdo_SetRhythmInfo(const u16* info) { l_sAdo_rhythm_info = info != nullptr ? *info : 0; }
__attribute__((weak)) void sAdo_GetRhythmInfo(u16* info) {
    if (info != nullptr) *info = l_sAdo_rhythm_info;
}

// The radio-exercise music's position comes with the music sequencer's
// counters; until then that music never plays.
STANDIN s32 sAdos_GetRadioCounter(Na_radio_counter*) { return -1; }

// The staff-roll tune's bar position comes with the music sequencer's
// counters; until then no tune is reported playing.
STANDIN void sAdos_GetStaffRollInfo(s32* state, f32* bar_position) {
    if (state != nullptr) *state = 4;
    if (bar_position != nullptr) *bar_position = 0.0f;
}
