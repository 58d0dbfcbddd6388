// The game's side of the sound: the sound interface (`Na_`), the sound state
// machine with its effect slots, fades and curves (`Sou_`), music playback,
// walk sounds, positional sources and villager voices. Main thread only;
// everything reaches the engine as audio-port commands.
#pragma once
#include "pc_types.h"
#include "na_rhythm.h"

// A port command word: type, group, sub-track, parameter.
constexpr u32 sou_cmd(u32 type, u32 group, u32 sub, u32 parameter = 0) {
    // The fields are not masked, so group, sub and parameter must each fit in 8 bits or they spill
    // into the field above: sou_cmd(1, 2, 3, 4) gives 0x01020304, but a parameter of 0x100 would
    // change the sub-track.
    return type << 24 | group << 16 | sub << 8 | parameter;
}

// ---------------------------------------------------------------- state machine records

struct Sou_trg_se_t {
    u16 num;  // 0 free
    u32 frame;
    f32 vol;
    f32 factor;
    f32 final_vol;
    f32 pitch;
    u8 pan;
    u8 echo;
    u8 echo_sw;
    u8 prio;
    u8 port5;
    u8 port5_seen;  // port 5 rose since the slot was taken
    u32 make_calls;
};

// Level effects have byte-sized numbers here, in step with the u8 num of Sou_LevStart and
// Sou_LevStop; trigger effects need the 16-bit num of Sou_trg_se_t.
struct Sou_lev_se_t {
    u8 queue[4];
    u8 playing[8];
    f32 vol;
    u8 pan;
    u8 echo;
    u8 echo_flag;
    u8 echo_sw;
};

struct Sou_voice_ctl_t {
    f32 vol_base;
    f32 vol_factor;
    f32 vol;
    f32 pitch_base;
    f32 pitch_factor;
    f32 pitch;
    u8 pan;
    u8 echo;
};

struct Sou_se_fade_t {
    u16 out_counter;
    u16 out_length;
    u16 in_counter;
    u16 in_length;
    f32 scale;
};

struct Sou_sys_lev_t {
    u8 num;
    u8 age;
};

struct Sou_ongen_entry_t {
    s32 id;  // 0 free
    u8 age;
    // Wider than the num of Sou_lev_ongen_data_t, so a number above 255 would lose its high bits
    // if it were copied there.
    u16 num;
    u8 pan;
    u8 counter;
    u8 last_counter;
    f32 distance;
};

struct Sou_lev_ongen_data_t {
    u8 counter;
    u8 last_counter;
    u8 state;
    u8 in_area;
    s32 id;
    u8 num;
    u8 age;
    f32 distance;
    f32 last_distance;
};

struct Sou_room_ins_t {
    s32 id;
    u8 counter;
    u8 last_counter;
    u8 last_beat;
    u8 countdown;
};

// The tables have fixed sizes and no count beside them. Code that takes a slot as s32 must keep it
// inside the array, for instance 0 to 5 for trg and lev, since C++ does not check the index and a
// wrong one would reach into the neighbouring table.
struct Sou_pc_bss_t {
    Sou_trg_se_t trg[6];
    Sou_lev_se_t lev[6];
    Sou_voice_ctl_t voice[2];
    Sou_se_fade_t fade[16];
    Sou_sys_lev_t sys_lev[2];
    Sou_lev_ongen_data_t lev_ongen[4];
    Sou_ongen_entry_t ongen[50];
    Sou_room_ins_t room_ins[50];
};
extern Sou_pc_bss_t sou_pc_bss;
// Has 256 entries while trigger numbers are 16 bits wide: a step label such as 17153 lies far
// outside it and cannot serve as an index directly.
extern u8 TRGPRIO[256];

// ---------------------------------------------------------------- switches and counters

extern u8 sou_VesmoBootCheck_ok;
extern u8 sou_game_frame_counter;
extern u8 sou_2flameCounter;
// The walk code takes 0 as no steps at all, 12 as no outdoor villager steps and 14 as no indoor
// villager steps; 15 and 16 raise the echo of room steps from 5 to 50.
extern u8 sou_scene_mode;
extern u8 sou_pause_flag;
extern u8 sou_chime_status;
extern f32 sou_chime_volume;
extern u8 sou_out_mode;
extern u8 sou_voice_mode;
extern u8 sou_message_status;
extern u8 sou_message_speed;
extern s32 sou_now_spec;
extern u8 sou_sub_game_flag;
extern u8 sou_PrivateIslandStatus;
extern u8 sou_SE_SENTAKU_KETTEI_timer;
extern u8 sou_SE_ami_hit_water_timer;
extern u16 sou_last_sys_trg_num;
extern u8 sou_kokoro_toguru;
extern u8 sou_last_kokoro_counter;
extern u8 sou_se_fadeout_flag;
extern u8 sou_Na_VoiceSeCounter;
extern u16 sou_kiteki_counter;
extern u16 sou_kiteki_random;
extern u16 sou_ongenpos_kill_countdown;
extern u8 sou_metranome_counter;
extern u16 sou_last_uchiwa;
extern u16 sou_last_perio;
extern f32 sou_kazaguruma_speed;
extern f32 sou_fuusha_speed;
// Sou_WalkSe drops a step farther away than this; one at exactly this distance still sounds.
extern f32 SOU_ONGEN_AREA1;
extern f32 SOU_ONGEN_AREA2;
extern u8 sou_room_type;
extern u8 sou_pos_trg_25_count;
extern u16 sou_pos_trg_359_last;
extern u16 sou_pos_trg_290_last;
// Music.
extern u8 sou_now_bgm_handle;
extern u16 sou_now_bgm_num;
extern u8 sou_bgm_call_buffer;
extern u16 sou_bgm_call_buffer_u16;
extern u16 sou_bgm_call_buffer_fadetime;
extern u8 sou_now_bgm_fadeout;
extern f32 sou_bgm_vol_move_target;
extern f32 sou_bgm_vol_move_delta;
extern u16 sou_bgm_vol_move_time;
extern u16 sou_bgm_vol_move_counter;
extern f32 sou_bgm1_vol_now;
extern f32 sou_bgm2_vol_now;
extern u8 sou_tenki;
extern u8 sou_museum_type;
extern f32 sou_md_bgm_boost_pasent;
extern u8 sou_internal_filter_status;
// Walking.
extern u8 sou_player_dash;
// Stored together with the dash by Na_PlayerStatusLevel; the loudness and label of a step depend
// on the dash, not on this.
extern f32 sou_player_speed;
// Counts the steps that were started, for player and villagers together. Its lowest bit picks the
// foot, so another writer could make one foot sound twice running.
extern u8 sou_walk_flag;
// 1 after a variant on an odd count, until the next odd step clears it. While this or
// sou_last_walk_r is set, no variant is chosen.
extern u8 sou_last_walk_l;
// The same mark for even counts. The feet need separate marks because a step rewrites the mark of
// its own foot and leaves the other alone.
extern u8 sou_last_walk_r;
// Voices.
extern u8 sou_voice_se_toguru;
extern u8 sou_now_boin;
extern u8 sou_nobasu_count;
extern u8 sou_last_voice;
extern u8 sou_last_voice_toguru;
extern u8 sou_now_voice_seq;
extern u8 sou_voice_effect_counter;
extern u8 sou_voice_effect;
extern u8 sou_voice_sad_toguru;
// The train.
extern u16 sou_kisha_angle;
extern f32 sou_kisha_distance;
extern u16 sou_kisha_angle2;
extern f32 sou_kisha_distance2;
extern u16 sou_kisha_status;
extern u16 sou_shu_count;
extern u16 sou_tonton_count;

// ---------------------------------------------------------------- sound interface

u32 Na_GetAudioARAMSize(u32 audio_rom_size, u32 boot_sound_size);
void Na_InitAudio(void (*fatal_callback)(void), void* boot_sound, u32 boot_sound_size, u32 aram_size);
void Na_GameFrame(void);
s32 Na_CheckVesmoBoot(void);
void Na_SoftReset(void);
void Na_RestartPrepare(void);
s32 Na_CheckRestartReady(void);
s32 Na_Restart(void);
void Na_SubGameStart(void);
void Na_SubGameEnd(void);
u8 Na_SubGameOK(void);
void Na_SceneMode(u8 mode);
void Na_Pause(u8 pause);
void Na_SetOutMode(u8 mode);
void Na_SetVoiceMode(u8 mode);
void Na_SpecChange(s32 spec);
void Na_MessageStatus(u8 status);
u8 Na_MessageSpeed(u8 speed);
u8 Na_MessageSpeedGet(void);
void Na_PrivateIslandStatus(u8 status);
void Na_SysTrgStart(u16 num);
void Na_OngenTrgStart(u16 num, u16 angle, f32 distance);
void Na_OngenTrgStartSpeed(u16 num, u16 angle, f32 distance, f32 speed);
void Na_FloorTrgStart(u8 floor, u16 angle, f32 distance);
void Sou_PosTrgStart(u16 num, u16 angle, u8 echo, f32 distance, f32 factor);
u32 Na_GetSoundFrameCounter(void);
void Na_StartSeq(u8 group, u16 seq, s32 fade);
void Na_TrgSeEcho(u8 on);
void Na_LevSeEcho(u8 on);

// ---------------------------------------------------------------- state machine

void Sou_TrgStart(u16 num, u8 pan, u8 echo, f32 vol, f32 factor, f32 pitch, f32 distance);
void Sou_TrgEndCheck(void);
void Sou_TrgMake(s32 slot);
void Sou_LevStart(s32 slot, u8 num);
void Sou_LevStop(s32 slot, u8 num);
void Sou_LevSet(s32 slot);
void Sou_LevMake(s32 slot);
void Na_SysLevStart(u8 num);
void Na_SysLevStop(u8 num);
void Sou_VoiceMake(s32 r);
void Sou_VoiceStart(s32 r, u8 letter);
void Sou_ChimeMake(void);
void Sou_SeFadeout(u16 frames);
void Sou_SeTrFadeout(Sou_se_fade_t* record, u16 frames);
void Sou_SeFadeoutRoutine(void);
void Sou_SeFadeinRoutine(void);
void Sou_SeVolumeReset(void);
s32 Na_SeFadeoutCheck(void);
u8 angle2pan(u16 angle, f32 distance);
u8 pan_kochou(u8 pan, f32 scale);
f32 distance2vol(f32 d);
f32 distance2vol4KITEKI(f32 d);
f32 distance2vol4MD(f32 d);
void Na_RoomType(u8 type);
void Sou_SpecialRoutine00(void);
void Sou_SpecialRoutine02(void);
void Sou_SpecialRoutine03(void);
void Sou_SpecialRoutine08(void);
void Sou_SpecialRoutine11(void);
void Sou_SpecialRoutine12(void);
void Sou_InitAudio(void);
void Sou_lev_ongen_data_struct_clear(void);

// ---------------------------------------------------------------- music

extern u16 SEQ_TABLE[384];
void Na_BgmStart(u16 num);
void Na_BgmCrossfadeStart(u16 num);
void Na_BgmStop(u16 fade);
void Sou_SpecialRoutine06(void);
void Sou_SpecialRoutine07(void);
void Sou_Na_BgmStart(u16 num);
void Sou_BgmStart(u16 num, u16 fade);
void Sou_Na_BgmStop(u16 fade);
u16 Sou_BgmTrackMute(u16 num);
void Na_BgmMuteClear(void);
void Na_BGMVolume(u16 frames, f32 volume);
void Sou_BGMVolMove(void);
s32 Na_BgmFadeoutCheck(void);
void Sou_BgmFadeoutEndCheck(void);
void Na_Tenki(u8 weather);
void Na_Museum(u8 room);
void Na_MRWB_ARM(u8 on);
void Na_SetBirthdayLoopCount(s8 count);
void Na_MDPlayerPos(u16 angle, u16 ignored, u16 kind, s32 id, f32 distance);
void Sou_GroupControl(u8 group, u8 pan, f32 volume);
void Sou_GroupControl_MD(u8 group, u8 pan, f32 volume);
void Na_BGMFilter(u8 setting);
// 1 while the group plays (its enabled bit).
s32 Sou_GroupPlaying(s32 group);

// ---------------------------------------------------------------- walking

extern const u8 SE_FLOOR_DATA[89];
void Na_PlyWalkSe(u16 label, u16 angle, f32 distance);
// Takes floors 0 to 88 and the special 255; 89 to 254 make no sound.
void Na_PlyWalkSeRoom(u8 floor, u16 angle, f32 distance);
void Na_NpcWalkSe(u16 label, u16 angle, f32 distance);
// Here 255 is out of range like the other floors from 89 up and makes no sound, unlike in
// Na_PlyWalkSeRoom.
void Na_NpcWalkSeRoom(u8 floor, u16 angle, f32 distance);
// The dash stays in force until the next call, so a change of pace must be reported before the
// step it should affect.
void Na_PlayerStatusLevel(u8 dash, f32 speed);
// Adds 0 or 10 for a plain step, 20 or 30 for a variant and 40 more at dash 3, so a base label
// needs sounds at its offsets 0 to 70 in tens.
void Sou_WalkSe(u16 label, u16 angle, u8 echo, f32 distance, f32 factor);

// ---------------------------------------------------------------- positional sources

extern const u16 SE_ROOM_INS_DATA[17];
// A const object at namespace scope is private to its source file unless an extern declaration
// comes first. The file that defines such a table must therefore include this header, as
// sou_walk.cpp does for SE_FLOOR_DATA, or other files cannot link to it.
extern const u8 SE_ROOM_INS_RANDOM_OFFSET[17];
void Na_OngenPos(s32 id, u8 num, u16 angle, f32 distance);
void Sou_Ongen_Lev_Cont(void);
void Sou_Ongen_Lev_Prog(s32 slot);
// 1 in the call in which the source's chirp starts.
s32 Na_RoomIncectPos(s32 id, u8 kind, u16 angle, f32 distance);
void Sou_Insect_Lev_Cont(void);
void Na_FuushaOngenPos(s32 id, u16 angle, f32 distance, f32 speed);
void Na_kazagurumaLevel(f32 speed);
void Na_KishaStatusTrg(u8 status);
void Na_KishaStatusLevel(s32 id1, u16 angle1, s32 id2, u16 angle2, f32 speed, f32 distance1, f32 distance2);

// ---------------------------------------------------------------- voices

extern const u8 SHIIN2BOIN[86];
void Na_VoiceSe(u8 letter, s16 code, u8 size);

// ---------------------------------------------------------------- music and rhythm helpers (built elsewhere)

void Na_RhythmInit(void);
void Na_MelodyInit(void);
void Na_MelodyVoice(s16 code);
extern s32 na_melody_id_hist[2];
