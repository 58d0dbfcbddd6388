// The game's sound API. Positions become an angle and a distance as heard
// from the camera's microphone; everything else forwards one to one to the
// sound interface, with a few small decisions of this layer's own.
#include "s_audio.h"

#include "frame/game.h"
#include "frame/m_common_data.h"
#include "graphics/sys_math3d.h"
#include "zaudio/sound.h"
#include "pc_mp_world_hooks.h"

#include "sdk/os.h"

#include <cmath>

// Turns world positions into an angle and a distance from the camera's microphone and hands them,
// with the caller's other arguments, to the matching Na_ function. Positional requests go through
// sAdo_Calc_MicPosition_common, either directly by way of the forTrig and forLevel wrappers or
// through the at_pos helper. The rest pass straight on, apart from a few that choose a value
// first, such as the ground labels and the output mode. The layer's own state is one refuse flag,
// which silences two of the positional calls; the registered bridge position lives in common_data.
xyz_t* Camera2_getMicPos_p(Game* game);

// The music and rhythm helpers this layer forwards to.
void Na_Inst(u16 melody, u8* data);
u8 Na_InstCountGet(void);
void Na_FurnitureInst(s32 id, u8 melody, u8* data, u16 angle, f32 distance);
void Na_FurnitureInstPos(s32 id, u16 angle, f32 distance);
void Na_RhythmStart(s32 id, s8 kind, s8 delay);
void Na_RhythmStop(s32 id);
void Na_RhythmAllStop(void);
void Na_RhythmPos(s32 id, u8 ignored, u16 angle, f32 distance);
f32 Na_GetRhythmAnimCounter(s32 id);
s32 Na_GetRhythmDelay(s32 id);

// While nonzero, sAdo_OngenPos and sAdo_FuushaOngenPos return without forwarding. The other
// positional calls don't look at it. It holds its value until it is set again, so whoever raises
// it must also lower it.
u8 S_ongenpos_refuse_fg = 0;

// ---------------------------------------------------------------- positions

void sAdo_Calc_MicPosition_common(f32* distance, u16* angle, const xyz_t* pos) {
    const xyz_t* mic = Camera2_getMicPos_p(gamePT);
    const xyz_t origin = {0.0f, 0.0f, 0.0f};
    // Without a microphone position the world origin stands in, so the result is still defined.
    // pos has no such fallback and must not be null.
    if (!mic) mic = &origin;
    const f32 dx = pos->x - mic->x;
    const f32 dy = pos->y - mic->y;
    const f32 dz = pos->z - mic->z;
    // The angle comes from the horizontal offsets alone, while height counts only towards the
    // distance. With the microphone at the origin, a source at (3, 4, 0) is 5 away, and its angle
    // is that of dx 3, dz 0.
    const u16 a = static_cast<u16>(atans_table(dz, dx));
    // Either output may be null when the caller needs only the other.
    if (distance) *distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (angle) *angle = a;
}

void sAdo_Calc_MicPosition_forTrig(f32* distance, u16* angle, const xyz_t* pos) {
    sAdo_Calc_MicPosition_common(distance, angle, pos);
}

void sAdo_Calc_MicPosition_forLevel(f32* distance, u16* angle, const xyz_t* pos) {
    sAdo_Calc_MicPosition_common(distance, angle, pos);
}

// ---------------------------------------------------------------- forwarding

void sAdo_GameFrame(void) { Na_GameFrame(); }
void sAdo_BgmStart(u16 num) { Na_BgmStart(num); }
void sAdo_BgmStop(u16 fade) { Na_BgmStop(fade); }
void sAdo_BgmCrossfadeStart(u16 num) { Na_BgmCrossfadeStart(num); }
void sAdo_BGMVolume(u16 frames, f32 volume) { Na_BGMVolume(frames, volume); }
s32 sAdo_BgmFadeoutCheck(void) { return Na_BgmFadeoutCheck(); }
void sAdo_SysTrgStart(u16 num) { Na_SysTrgStart(num); }
void sAdo_SysLevStart(u8 num) { Na_SysLevStart(num); }
void sAdo_SysLevStop(u8 num) { Na_SysLevStop(num); }

void sAdo_OngenTrgStart(u16 num, const xyz_t* pos) {
    // The hook receives the world position itself, because the angle and distance worked out below
    // hold only for this camera's microphone.
    pc_mp_fx_sound(num, pos);
    f32 distance;
    u16 angle;
    sAdo_Calc_MicPosition_forTrig(&distance, &angle, pos);
    Na_OngenTrgStart(num, angle, distance);
}

void sAdo_OngenTrgStartSpeed(u16 num, const xyz_t* pos, f32 speed) {
    f32 distance;
    u16 angle;
    sAdo_Calc_MicPosition_forTrig(&distance, &angle, pos);
    Na_OngenTrgStartSpeed(num, angle, distance, speed);
}

void sAdo_OngenPos(s32 id, u8 num, const xyz_t* pos) {
    // The check comes before pos is read, so a refused call does no position work and the
    // interface hears nothing of this source.
    if (S_ongenpos_refuse_fg) return;
    f32 distance;
    u16 angle;
    sAdo_Calc_MicPosition_forLevel(&distance, &angle, pos);
    Na_OngenPos(id, num, angle, distance);
}

void sAdo_FuushaOngenPos(s32 id, const xyz_t* pos, f32 speed) {
    if (S_ongenpos_refuse_fg) return;
    f32 distance;
    u16 angle;
    sAdo_Calc_MicPosition_forLevel(&distance, &angle, pos);
    Na_FuushaOngenPos(id, angle, distance, speed);
}

void sAdo_kazagurumaLevel(f32 speed) { Na_kazagurumaLevel(speed); }

namespace {
// Works out the angle and distance, then calls f exactly once before returning. That is why the
// callers' lambdas can capture their arguments by reference. Note the order: f takes the angle
// first, the reverse of the Calc functions' outputs.
template <typename F>
void at_pos(const xyz_t* pos, F f) {
    f32 distance;
    u16 angle;
    sAdo_Calc_MicPosition_forTrig(&distance, &angle, pos);
    f(angle, distance);
}
}  // namespace

void sAdo_FloorTrgStart(u8 floor, const xyz_t* pos) {
    at_pos(pos, [&](u16 a, f32 d) { Na_FloorTrgStart(floor, a, d); });
}
void sAdo_PlyWalkSe(u16 label, const xyz_t* pos) {
    at_pos(pos, [&](u16 a, f32 d) { Na_PlyWalkSe(label, a, d); });
}
void sAdo_PlyWalkSeRoom(u8 floor, const xyz_t* pos) {
    at_pos(pos, [&](u16 a, f32 d) { Na_PlyWalkSeRoom(floor, a, d); });
}
void sAdo_NpcWalkSe(u16 label, const xyz_t* pos) {
    at_pos(pos, [&](u16 a, f32 d) { Na_NpcWalkSe(label, a, d); });
}
void sAdo_NpcWalkSeRoom(u8 floor, const xyz_t* pos) {
    at_pos(pos, [&](u16 a, f32 d) { Na_NpcWalkSeRoom(floor, a, d); });
}
void sAdo_PlayerStatusLevel(u8 dash, f32 speed) { Na_PlayerStatusLevel(dash, speed); }

// ---------------------------------------------------------------- ground labels and the bridge

u16 sAdo_Get_WalkLabel(s32 ground) {
    switch (ground) {
    case 0:
    case 1:
    // Grounds 0 to 2 share a label that changes with the season: 16902 in season 3, otherwise
    // 16897. Every ground not listed here gets 16898.
    case 2: return common_data.time.season == 3 ? 16902 : 16897;
    case 7: return 16899;
    case 9: return 16901;
    case 11: return 16905;
    case 22: return 16904;
    case 23: return 16900;
    default: return 16898;
    }
}

u16 sAdo_Get_KokeruLabel(s32 ground) {
    // Switches on the walk label rather than the ground, so the season rule carries over: ground 1
    // gives 19 in season 3 and 14 otherwise. A new walk label needs its own case here, or it falls
    // to 15 along with 16898.
    switch (sAdo_Get_WalkLabel(ground)) {
    case 16897: return 14;
    case 16899: return 16;
    case 16900: return 17;
    case 16901: return 18;
    case 16902: return 19;
    case 16904: return 342;
    case 16905: return 343;
    default: return 15;
    }
}

s32 sAdo_CheckOnPlussBridge(const xyz_t* pos, s32 label) {
    const xyz_t* bridge = common_data.pluss_bridge_pos;
    // The second argument is compared with 23, a ground number in sAdo_Get_WalkLabel, not with one
    // of the labels that function returns.
    if (!bridge || label != 23) return 0;
    const f32 dx = pos->x - bridge->x;
    const f32 dz = pos->z - bridge->z;
    // Compares squares to avoid a root: 3969 is 63 squared, and height is ignored. Offsets of 40
    // and 40 give 3200, so the answer is 1; exactly 63 away gives 0.
    return dx * dx + dz * dz < 3969.0f ? 1 : 0;
}

// Stores the pointer, not a copy, so the position must stay alive until sAdo_DeletePlussBridge
// clears it. A second registration replaces the first.
void sAdo_RegistPlussBridge(xyz_t* pos) { common_data.pluss_bridge_pos = pos; }
void sAdo_DeletePlussBridge(void) { common_data.pluss_bridge_pos = nullptr; }

// ---------------------------------------------------------------- switches

void sAdo_VoiceSe(u8 letter, s16 code, u8 size) { Na_VoiceSe(letter, code, size); }
void sAdo_MessageStatus(u8 status) { Na_MessageStatus(status); }
u8 sAdo_MessageSpeed(u8 speed) { return Na_MessageSpeed(speed); }
u8 sAdo_MessageSpeedGet(void) { return Na_MessageSpeedGet(); }
void sAdo_SetVoiceMode(u8 mode) { Na_SetVoiceMode(mode); }
void sAdo_SpecChange(s32 spec) { Na_SpecChange(spec); }

void sAdo_SetOutMode(u8 mode) {
    // When the console's sound setting is 0, every request becomes mode 1. Otherwise a request for
    // 1 becomes 0 and other values pass unchanged, so mode 1 goes out only under setting 0.
    if (OSGetSoundMode() == 0)
        mode = 1;
    else if (mode == 1)
        mode = 0;
    Na_SetOutMode(mode);
}

void sAdo_SceneMode(u8 mode) { Na_SceneMode(mode); }
void sAdo_Pause(u8 pause) { Na_Pause(pause); }
void sAdo_Tenki(u8 weather) { Na_Tenki(weather); }
void sAdo_RoomType(u8 type) { Na_RoomType(type); }
void sAdo_Museum(u8 room) { Na_Museum(room); }
void sAdo_PrivateIslandStatus(u8 status) { Na_PrivateIslandStatus(status); }
void sAdo_SoftReset(void) { Na_SoftReset(); }
s32 sAdo_SeFadeoutCheck(void) { return Na_SeFadeoutCheck(); }
void sAdo_TrgSeEcho(u8 on) { Na_TrgSeEcho(on); }
void sAdo_LevSeEcho(u8 on) { Na_LevSeEcho(on); }

void sAdo_MDPlayerPos(const xyz_t* pos, u16 ignored, u16 kind, s32 id) {
    // The interface takes the angle first and the distance last, with the other arguments between
    // them.
    at_pos(pos, [&](u16 a, f32 d) { Na_MDPlayerPos(a, ignored, kind, id, d); });
}

s32 sAdo_RoomIncectPos(s32 id, u8 kind, const xyz_t* pos) {
    // The lambda writes the interface's answer into this variable, and at_pos has finished calling
    // it by the time the value is returned.
    s32 started = 0;
    at_pos(pos, [&](u16 a, f32 d) { started = Na_RoomIncectPos(id, kind, a, d); });
    return started;
}

u32 sAdo_GetSoundFrameCounter(void) { return Na_GetSoundFrameCounter(); }
void sAdo_SubGameStart(void) { Na_SubGameStart(); }
void sAdo_SubGameEnd(void) { Na_SubGameEnd(); }
u8 sAdo_SubGameOK(void) { return Na_SubGameOK(); }
void sAdos_KishaStatusTrg(u8 status) { Na_KishaStatusTrg(status); }
// Unlike the positional calls, this takes angles and distances the caller has already worked out,
// one pair for each id.
void sAdos_KishaStatusLevel(s32 id1, u16 angle1, s32 id2, u16 angle2, f32 speed, f32 distance1, f32 distance2) {
    Na_KishaStatusLevel(id1, angle1, id2, angle2, speed, distance1, distance2);
}
void sAdos_MRWB_ARM(u8 on) { Na_MRWB_ARM(on); }

// ---------------------------------------------------------------- melodies and rhythms

void sAdo_Inst(u16 melody, u8* data) { Na_Inst(melody, data); }
u8 sAdo_InstCountGet(void) { return Na_InstCountGet(); }
void sAdo_FurnitureInst(s32 id, u8 melody, u8* data, const xyz_t* pos) {
    at_pos(pos, [&](u16 a, f32 d) { Na_FurnitureInst(id, melody, data, a, d); });
}
void sAdo_FurnitureInstPos(s32 id, const xyz_t* pos) {
    at_pos(pos, [&](u16 a, f32 d) { Na_FurnitureInstPos(id, a, d); });
}
void sAdo_RhythmStart(s32 id, s8 kind, s8 delay) { Na_RhythmStart(id, kind, delay); }
void sAdo_RhythmStop(s32 id) { Na_RhythmStop(id); }
void sAdo_RhythmAllStop(void) { Na_RhythmAllStop(); }
void sAdo_RhythmPos(s32 id, u8 ignored, const xyz_t* pos) {
    at_pos(pos, [&](u16 a, f32 d) { Na_RhythmPos(id, ignored, a, d); });
}
f32 sAdo_GetRhythmAnimCounter(s32 id) { return Na_GetRhythmAnimCounter(id); }
s32 sAdo_GetRhythmDelay(s32 id) { return Na_GetRhythmDelay(id); }
void sAdo_GetRhythmInfo(Na_rhythm_info* info) { Na_GetRhythmInfo(info); }
void sAdo_SetRhythmInfo(const Na_rhythm_info* info) { Na_SetRhythmInfo(info); }

// ---------------------------------------------------------------- counters that follow the music

s32 sAdos_GetRadioCounter(Na_radio_counter* counter) { return Na_GetRadioCounter(counter); }
s32 sAdos_GetKappaCounter(Na_kappa_counter* counter) { return Na_GetKappaCounter(counter); }
void sAdos_GetStaffRollInfo(Na_staff_roll_info* info) { Na_GetStaffRollInfo(info); }

// ---------------------------------------------------------------- the refuse switch

void sAdo_Set_ongenpos_refuse_fg(s32 value) { S_ongenpos_refuse_fg = static_cast<u8>(value); }
// Returns the refuse flag as stored. The setter keeps only the low eight bits of its argument, so
// 256 would read back as 0.
u8 sAdo_GameframeEnd_Check(void) { return S_ongenpos_refuse_fg; }
