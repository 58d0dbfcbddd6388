// sound/: the game's sound: the sound API over the audio engine, the music
// request stack and the music controllers. It calls the audio engine, frame,
// services, actors, the field, the camera and events, and the villagers.
//
// The game's sound API: every sound request of the game goes through these
// functions, which turn world positions into a direction and distance from
// the camera's microphone and forward to the sound interface.
#pragma once
#include "services/m_lib_types.h"
#include "pc_types.h"
#include "zaudio/na_rhythm.h"

extern u8 S_ongenpos_refuse_fg;

void sAdo_Calc_MicPosition_common(f32* distance, u16* angle, const xyz_t* pos);
void sAdo_Calc_MicPosition_forTrig(f32* distance, u16* angle, const xyz_t* pos);
void sAdo_Calc_MicPosition_forLevel(f32* distance, u16* angle, const xyz_t* pos);
void sAdo_GameFrame(void);
void sAdo_BgmStart(u16 num);
void sAdo_BgmStop(u16 fade);
void sAdo_BgmCrossfadeStart(u16 num);
void sAdo_BGMVolume(u16 frames, f32 volume);
s32 sAdo_BgmFadeoutCheck(void);
void sAdo_SysTrgStart(u16 num);
void sAdo_SysLevStart(u8 num);
void sAdo_SysLevStop(u8 num);
void sAdo_OngenTrgStart(u16 num, const xyz_t* pos);
void sAdo_OngenTrgStartSpeed(u16 num, const xyz_t* pos, f32 speed);
void sAdo_OngenPos(s32 id, u8 num, const xyz_t* pos);
void sAdo_FuushaOngenPos(s32 id, const xyz_t* pos, f32 speed);
void sAdo_kazagurumaLevel(f32 speed);
void sAdo_FloorTrgStart(u8 floor, const xyz_t* pos);
void sAdo_PlyWalkSe(u16 label, const xyz_t* pos);
void sAdo_PlyWalkSeRoom(u8 floor, const xyz_t* pos);
void sAdo_NpcWalkSe(u16 label, const xyz_t* pos);
void sAdo_NpcWalkSeRoom(u8 floor, const xyz_t* pos);
void sAdo_PlayerStatusLevel(u8 dash, f32 speed);
u16 sAdo_Get_WalkLabel(s32 ground);
u16 sAdo_Get_KokeruLabel(s32 ground);
s32 sAdo_CheckOnPlussBridge(const xyz_t* pos, s32 label);
void sAdo_RegistPlussBridge(xyz_t* pos);
void sAdo_DeletePlussBridge(void);
void sAdo_VoiceSe(u8 letter, s16 code, u8 size);
void sAdo_MessageStatus(u8 status);
u8 sAdo_MessageSpeed(u8 speed);
u8 sAdo_MessageSpeedGet(void);
void sAdo_SetVoiceMode(u8 mode);
void sAdo_SpecChange(s32 spec);
void sAdo_SetOutMode(u8 mode);
void sAdo_SceneMode(u8 mode);
void sAdo_Pause(u8 pause);
void sAdo_Tenki(u8 weather);
void sAdo_RoomType(u8 type);
void sAdo_Museum(u8 room);
void sAdo_PrivateIslandStatus(u8 status);
void sAdo_SoftReset(void);
s32 sAdo_SeFadeoutCheck(void);
void sAdo_TrgSeEcho(u8 on);
void sAdo_LevSeEcho(u8 on);
void sAdo_MDPlayerPos(const xyz_t* pos, u16 ignored, u16 kind, s32 id);
// 1 in the call in which the source's chirp starts.
s32 sAdo_RoomIncectPos(s32 id, u8 kind, const xyz_t* pos);
u32 sAdo_GetSoundFrameCounter(void);
// Where the radio-exercise music stands. Filled, with 0 returned, only while
// that music is the current music; -1 otherwise.
s32 sAdos_GetRadioCounter(Na_radio_counter* counter);
// Where the boatman's song stands. Filled, with 0 returned, only while the
// music last started plays; -1 and left alone otherwise.
s32 sAdos_GetKappaCounter(Na_kappa_counter* counter);
void sAdo_SubGameStart(void);
void sAdo_SubGameEnd(void);
u8 sAdo_SubGameOK(void);
void sAdos_KishaStatusTrg(u8 status);
void sAdos_KishaStatusLevel(s32 id1, u16 angle1, s32 id2, u16 angle2, f32 speed, f32 distance1, f32 distance2);
void sAdos_MRWB_ARM(u8 on);
// The staff-roll music's state (4: no tune playing) and, while it plays, its
// bar, the position inside that bar (0.0 to 1.0), the singer's mouth and the
// beats a bar.
void sAdos_GetStaffRollInfo(Na_staff_roll_info* info);
void sAdo_Inst(u16 melody, u8* data);
u8 sAdo_InstCountGet(void);
void sAdo_FurnitureInst(s32 id, u8 melody, u8* data, const xyz_t* pos);
void sAdo_FurnitureInstPos(s32 id, const xyz_t* pos);
void sAdo_RhythmStart(s32 id, s8 kind, s8 delay);
void sAdo_RhythmStop(s32 id);
void sAdo_RhythmAllStop(void);
void sAdo_RhythmPos(s32 id, u8 ignored, const xyz_t* pos);
f32 sAdo_GetRhythmAnimCounter(s32 id);
s32 sAdo_GetRhythmDelay(s32 id);
// The room sequence's rhythm state (the waltz tempo a room saves). Setting
// null or a record without a tempo goes back to 120 beats a minute.
void sAdo_GetRhythmInfo(Na_rhythm_info* info);
void sAdo_SetRhythmInfo(const Na_rhythm_info* info);
void sAdo_Set_ongenpos_refuse_fg(s32 value);
u8 sAdo_GameframeEnd_Check(void);
