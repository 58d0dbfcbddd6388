// The sound interface: starts the sound system at boot, runs the state
// machine once per game frame, carries the game's scene-level switches into
// it and turns one-shot requests into trigger-slot requests.
#include "sound.h"
#include "sdk/os.h"

#include "pc_data_objects.h"
#include "pc_sound_bank.h"
#include "zaudio/zaudio.h"
#include "zaudio/zchannel.h"

#include <cstdio>
#include <cstring>

namespace {

void (*fatalErrorCallback)(void) = nullptr;
u8* bootsound_ptr = nullptr;
u32 bootsound_size = 0;

// Audio memory of the sound library.
alignas(32) u8 audio_memory[0xD0000];

// The boot jingle's sequence, bank and wave system, compiled in. The data
// of the disc's own program may replace them; by default they hold the
// project's jingle.
#include "bootsound_images.inc"
alignas(32) u8 HLV_SEQ[96] = PC_HLV_SEQ_INIT;
alignas(32) u8 HLV_BANK[2176] = PC_HLV_BANK_INIT;
alignas(32) u8 HLV_WAVE[576] = PC_HLV_WAVE_INIT;
PC_DATA_OBJECT(HLV_SEQ);
PC_DATA_OBJECT(HLV_BANK);
PC_DATA_OBJECT(HLV_WAVE);
void* hosted_wave = nullptr;
void* hosted_bank = nullptr;

void Sou_DVD_Error(const char*, u8*, u32) {
    if (fatalErrorCallback) fatalErrorCallback();
}

void stop_group(u8 group, s32 frames) { Nap_SetS32(sou_cmd(0x83, group, 0), frames); }

void chime(f32 volume, u8 status) {
    sou_chime_volume = volume;
    sou_chime_status = status;
}

void clear_levels(void) {
    Sou_lev_ongen_data_struct_clear();
    Sou_SeVolumeReset();
}

// Loads the boot jingle's samples: the caller's sample block goes to the
// start of the ARAM mother heap.
u32 boot_aram_callback(const char*, u32, u32, s32* status, zaheap_* heap) {
    Init_AramMotherHeap();
    if (!Zac_AllocHeap(heap, Get_AramMotherHeap(), bootsound_size)) return 0;
    DVDT_DRAMtoARAM(0, reinterpret_cast<uintptr_t>(bootsound_ptr), heap->address, bootsound_size, status, nullptr);
    return heap->address;
}

void boot_sequence_start(u64) { Zaq_StartSeq(Zaq_SetSeqData(nullptr, HLV_SEQ, sizeof HLV_SEQ, 0)); }

void BootSound(void) {
    if (!hosted_wave) {
        pc_zaudio_bswap_wsys(HLV_WAVE, sizeof HLV_WAVE);
        pc_zaudio_bswap_ibnk(HLV_BANK, sizeof HLV_BANK);
    }
    Bank_Init();
    Wavegroup_Init();
    if (!hosted_wave) hosted_wave = pc_zaudio_host_wsys(HLV_WAVE, sizeof HLV_WAVE);
    Wavegroup_Regist(hosted_wave, 0);
    if (!hosted_bank) hosted_bank = pc_zaudio_host_ibnk(HLV_BANK, sizeof HLV_BANK);
    Bank_Regist(hosted_bank, 0);
    Zac_RegisterARAMCallback(boot_aram_callback);
    WaveScene_Set(0, 0);
    DVDT_CheckPass(0, nullptr, boot_sequence_start);
    Zac_RegisterARAMCallback(nullptr);
}

bool playing(s32 group) { return Sou_GroupPlaying(group) != 0; }

}  // namespace

// ---------------------------------------------------------------- start and frame

u32 Na_GetAudioARAMSize(u32 audio_rom_size, u32 boot_sound_size) { return audio_rom_size + boot_sound_size + 66560u; }

void Na_InitAudio(void (*fatal_callback)(void), void* boot_sound, u32 boot_sound_size, u32 aram_size) {
    fatalErrorCallback = fatal_callback;
    SetPreCopy_VesmoRom(nullptr, 0, 0);
    Zac_RegisterDVDErrorCallback(Sou_DVD_Error);
    Zac_Start(audio_memory, sizeof audio_memory, aram_size);
    bootsound_ptr = static_cast<u8*>(boot_sound);
    bootsound_size = boot_sound_size;
    if (!pc_audio_initialized) {
        // No sound system: the state machine still runs, its commands go
        // nowhere, and the game never waits for an engine that won't come.
        sou_VesmoBootCheck_ok = 2;
        return;
    }
    BootSound();
    sou_VesmoBootCheck_ok = 1;
}

s32 Na_CheckVesmoBoot(void) { return sou_VesmoBootCheck_ok == 3 ? 1 : 0; }

void Na_GameFrame(void) {
    sou_game_frame_counter++;
    switch (sou_VesmoBootCheck_ok) {
    case 1:
        if (!Vesmo_CheckBoot()) break;
        sou_VesmoBootCheck_ok = 2;
        [[fallthrough]];
    case 2:
        Sou_InitAudio();
        sou_VesmoBootCheck_ok = 3;
        break;
    case 3:
        Sou_BGMVolMove();
        Sou_SeFadeoutRoutine();
        Sou_SeFadeinRoutine();
        Sou_TrgEndCheck();
        for (s32 i = 0; i < 6; i++) Sou_TrgMake(i);
        for (s32 r = 0; r < 2; r++) Sou_VoiceMake(r);
        for (s32 i = 0; i < 6; i++) {
            Sou_LevSet(i);
            Sou_LevMake(i);
        }
        Sou_ChimeMake();
        Sou_Ongen_Lev_Cont();
        Sou_Insect_Lev_Cont();
        for (s32 i = 0; i < 4; i++) Sou_Ongen_Lev_Prog(i);
        Sou_BgmFadeoutEndCheck();
        Sou_SpecialRoutine00();
        Sou_SpecialRoutine02();
        Sou_SpecialRoutine03();
        Sou_SpecialRoutine06();
        Sou_SpecialRoutine07();
        Sou_SpecialRoutine08();
        Sou_SpecialRoutine11();
        Nap_SendStart();
        break;
    default: break;
    }
    if (sou_2flameCounter == 0) {
        sou_2flameCounter = 1;
        Sou_SpecialRoutine12();
    } else {
        sou_2flameCounter = 0;
    }
}

// ---------------------------------------------------------------- reset and restart

void Na_SoftReset(void) {
    sou_pause_flag = 0;
    sou_scene_mode = 0;
    for (Sou_sys_lev_t& s : sou_pc_bss.sys_lev) s = {0, 0};
    for (Sou_lev_se_t& l : sou_pc_bss.lev) {
        memset(l.queue, 0, sizeof l.queue);
        memset(l.playing, 0, sizeof l.playing);
    }
    stop_group(0, 180);
    Na_BgmStop(180);
    stop_group(2, 180);
    stop_group(4, 180);
    Na_BGMVolume(2, 1.0f);
    Na_StartSeq(0, 346, 0);
    Nap_SendStart();
}

void Na_RestartPrepare(void) {
    sou_VesmoBootCheck_ok = 0;
    Nap_FlushPort();
    Nap_StartSpecChange(0);
}

s32 Na_CheckRestartReady(void) {
    // Without a running sound system there is nothing to wait for.
    if (__atomic_load_n(&AUDIO_SYSTEM_READY, __ATOMIC_ACQUIRE) != 1) return 1;
    return Nap_CheckSpecChange();
}

s32 Na_Restart(void) {
    if (sou_VesmoBootCheck_ok == 0) {
        sou_VesmoBootCheck_ok = 2;
        Na_GameFrame();
    }
    return sou_VesmoBootCheck_ok;
}

void Na_SubGameStart(void) {
    sou_sub_game_flag = 1;
    sou_VesmoBootCheck_ok = 4;
    Nap_SendStart();
}

void Na_SubGameEnd(void) {
    sou_VesmoBootCheck_ok = 3;
    Nap_SendStart();
}

u8 Na_SubGameOK(void) { return !playing(0) && !playing(1) && !playing(3) ? 1 : 0; }

// ---------------------------------------------------------------- scene switches

void Na_SceneMode(u8 mode) {
    const u8 old = sou_scene_mode;
    if (mode == old) return;
    OSReport("[SCENE_MODE] %d -> %d\n", old, mode);
    sou_ongenpos_kill_countdown = 0;
    sou_se_fadeout_flag = 0;
    switch (mode) {
    case 0:
        chime(0.0f, 0);
        if (old == 11) Na_StartSeq(0, 346, 0);
        break;
    case 1:
        Na_TrgSeEcho(0);
        Na_LevSeEcho(0);
        na_melody_id_hist[0] = na_melody_id_hist[1] = -1;
        Na_BGMVolume(0, 1.0f);
        stop_group(2, 0);
        chime(1.0f, 1);
        if (old == 8 || old == 9) break;
        clear_levels();
        if (old == 0) {
            Na_StartSeq(0, 346, 0);
        } else if (old == 5 || old == 6) {
            Na_StartSeq(0, 346, 0);
            Nap_SendStart();
        }
        break;
    case 2:
    case 10:
        if (old == 17) {
            Na_StartSeq(0, 346, 0);
            Na_StartSeq(2, 350, 0);
            clear_levels();
            sou_sub_game_flag = 0;
        } else {
            chime(0.45f, 1);
            clear_levels();
            Na_StartSeq(2, 350, 0);
            Nap_SetF32(sou_cmd(0x41, 2, 0), 1.0f);
        }
        break;
    case 3:
        clear_levels();
        Na_StartSeq(0, 346, 0);
        chime(0.0f, 0);
        break;
    case 4:
        Na_StartSeq(0, 346, 0);
        chime(0.0f, 0);
        break;
    case 5:
        sou_chime_status = 0;
        stop_group(0, 180);
        break;
    case 6:
        sou_chime_status = 0;
        stop_group(0, 0);
        break;
    case 7: chime(0.0f, 0); break;
    case 8:
    case 9:
        chime(0.0f, 0);
        Na_StartSeq(0, 346, 0);
        clear_levels();
        Na_BGMVolume(0, 1.0f);
        stop_group(2, 0);
        break;
    case 11:
    case 18:
        sou_chime_status = 0;
        stop_group(0, 360);
        break;
    case 12:
        sou_ongenpos_kill_countdown = 70;
        Sou_SeFadeout(70);
        if (old == 13) sou_chime_status = 0;
        break;
    case 13:
        sou_chime_status = 1;
        sou_ongenpos_kill_countdown = 70;
        break;
    case 14:
        sou_ongenpos_kill_countdown = 30;
        sou_chime_status = 1;
        stop_group(2, 216);
        Sou_SeFadeout(35);
        Na_BgmStop(216);
        break;
    case 15:
    case 16:
        Na_TrgSeEcho(1);
        Na_LevSeEcho(1);
        chime(0.45f, 1);
        clear_levels();
        break;
    case 17:
        stop_group(1, 360);
        stop_group(3, 360);
        stop_group(0, 180);
        stop_group(2, 180);
        break;
    default: break;
    }
    sou_scene_mode = mode;
}

void Na_Pause(u8 pause) {
    if (pause == sou_pause_flag) return;
    if (pause == 0) {
        if (sou_scene_mode == 2) {
            sou_chime_volume = 0.45f;
            Nap_SetF32(sou_cmd(0x41, 2, 0), 1.0f);
        } else {
            sou_chime_volume = 1.0f;
        }
    } else if (pause == 1) {
        if (sou_scene_mode == 2) {
            Nap_SetF32(sou_cmd(0x41, 2, 0), 0.0f);
            sou_chime_volume = 0.35f;
        } else {
            sou_chime_volume = 0.45f;
        }
    }
    sou_pause_flag = pause;
}

void Na_SetOutMode(u8 mode) {
    sou_out_mode = mode;
    switch (mode) {
    case 0: Nap_SetS32(sou_cmd(0xF0, 0, 0), 0); break;
    case 1: Nap_SetS32(sou_cmd(0xF0, 0, 0), 3); break;
    case 2: Nap_SetS32(sou_cmd(0xF0, 0, 0), 1); break;
    default: break;
    }
}

void Na_SetVoiceMode(u8 mode) { sou_voice_mode = mode; }

void Na_MessageStatus(u8 status) {
    sou_message_status = status;
    sou_voice_effect = 0;
    sou_voice_effect_counter = 0;
}

u8 Na_MessageSpeed(u8 speed) {
    sou_message_speed = speed;
    return speed;
}

u8 Na_MessageSpeedGet(void) { return sou_message_speed; }

void Na_PrivateIslandStatus(u8 status) { sou_PrivateIslandStatus = status; }

void Na_SpecChange(s32 spec) {
    if (spec == sou_now_spec) return;
    stop_group(4, 0);
    Nap_SetS32(sou_cmd(0xE3, 0, 0), 0);
    Nap_SetS32(sou_cmd(0xE3, 0, 0), 1);
    switch (spec) {
    case 2:
    case 5:
    case 7:
        Na_StartSeq(4, 347, 0);
        sou_now_voice_seq = 1;
        break;
    case 3:
    case 9:
        Na_StartSeq(4, 348, 0);
        sou_now_voice_seq = 2;
        break;
    case 4:
    case 6:
    case 8:
        Na_StartSeq(4, 349, 0);
        sou_now_voice_seq = 3;
        break;
    default: break;
    }
    sou_now_spec = spec;
}

void Na_TrgSeEcho(u8 on) {
    for (Sou_trg_se_t& t : sou_pc_bss.trg) t.echo_sw = on;
}

void Na_LevSeEcho(u8 on) {
    for (Sou_lev_se_t& l : sou_pc_bss.lev) l.echo_sw = on;
}

u32 Na_GetSoundFrameCounter(void) { return __atomic_load_n(&AG.frame_counter, __ATOMIC_ACQUIRE); }

void Na_StartSeq(u8 group, u16 seq, s32 fade) {
    Nap_SetS32(sou_cmd(0x82, group, seq & 0xFFu, static_cast<u32>(seq >> 8)), fade);
}

// ---------------------------------------------------------------- one-shots

void Na_SysTrgStart(u16 num) {
    if (num == 84 && sou_last_sys_trg_num == 84) {
        if (sou_kokoro_toguru == 0) {
            sou_kokoro_toguru = 1;
            if (static_cast<u8>(sou_game_frame_counter - sou_last_kokoro_counter) == 1) return;
        } else {
            sou_kokoro_toguru = 0;
        }
    }
    sou_last_kokoro_counter = sou_game_frame_counter;
    sou_kokoro_toguru = 0;
    sou_last_sys_trg_num = num;
    if (num == 13) sou_SE_SENTAKU_KETTEI_timer = 1;
    if (num == 0x8005 && sou_SE_SENTAKU_KETTEI_timer != 0) return;
    if (num == 1060 && sou_scene_mode != 1) num = 366;
    Sou_TrgStart(num, 63, 0, 1.0f, 1.0f, 1.0f, 0.0f);
}

void Na_OngenTrgStart(u16 num, u16 angle, f32 distance) {
    if (sou_scene_mode == 0) return;
    if (num == 301 && sou_now_bgm_num != 0) return;
    if (num == 92 && sou_SE_ami_hit_water_timer != 0) return;
    if (num == 348) sou_SE_ami_hit_water_timer = 1;
    if (num == 1083 && (distance > 375.0f || sou_now_bgm_num == 66 || sou_now_bgm_num == 78 || sou_scene_mode == 12))
        return;
    if (sou_scene_mode == 14 && num >= 1281 && num <= 1321 && (num - 1281) % 4 == 0) return;
    Sou_PosTrgStart(num, angle, 0, distance, 1.0f);
}

void Na_OngenTrgStartSpeed(u16 num, u16 angle, f32 distance, f32 speed) {
    if (sou_scene_mode == 0) return;
    f32 factor = 0.5f + speed * 0.07f;
    if (factor > 0.9f) factor = 0.9f;
    Sou_PosTrgStart(num, angle, 0, distance, factor);
}

void Na_FloorTrgStart(u8 floor, u16 angle, f32 distance) {
    if (sou_scene_mode == 0) return;
    if (floor >= sizeof SE_FLOOR_DATA) return;
    Sou_PosTrgStart(SE_FLOOR_DATA[floor], angle, 0, distance, 1.0f);
}

void Sou_PosTrgStart(u16 num, u16 angle, u8 echo, f32 distance, f32 factor) {
    f32 vol;
    if (num >= 110 && num <= 113) {
        if (distance > 6400.0f) return;
        vol = distance2vol4KITEKI(distance);
    } else {
        if (num == 0 || distance > SOU_ONGEN_AREA1) return;
        vol = distance2vol(distance);
    }
    const u8 pan = angle2pan(angle, distance);
    if (num == 25) {
        if (sou_pos_trg_25_count % 4 == 0) num = 26;
        sou_pos_trg_25_count++;
    } else if (num == 359) {
        const u16 r = static_cast<u16>(Nap_GetRandom() & 1);
        num = static_cast<u16>((sou_pos_trg_359_last == 359 ? 360 : 359) + r);
        sou_pos_trg_359_last = num;
    } else if (num == 290) {
        const u16 last = sou_pos_trg_290_last;
        const u16 r = static_cast<u16>(Nap_GetRandom() & 3);
        u16 k = 0;
        if (last == 290)
            k = static_cast<u16>(r + 1);
        else if (last >= 291 && last <= 293)
            k = r > last - 291 ? static_cast<u16>(r + 1) : r;
        else if (last == 294)
            k = r;
        num = static_cast<u16>(290 + k);
        sou_pos_trg_290_last = num;
    }
    Sou_TrgStart(num, pan, echo, vol, factor, 1.0f, distance);
}
