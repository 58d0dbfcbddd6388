// The sound state machine: six trigger slots for one-shots, six level slots
// for looping sounds, two voice records, the fade records, the curves that
// turn distance into volume and angle into pan, and the start-up of all of
// this state. Each frame it re-sends every slot's parameters to the effect
// sequence (group 0), whose sub-tracks are the slots.
#include "sound.h"
#include "sdk/os.h"

#include "zaudio/zaudio.h"

#include <cstdio>
#include <cstring>

// Fade records share their index with group 0 sub-tracks: records 0-5 scale the one-shot slots and
// records 8-13 scale level slots 0-5. Sub-track 7 carries the chime and sub-track 14 the one-shots
// that bypass the slots.
Sou_pc_bss_t sou_pc_bss;
u8 TRGPRIO[256];

u8 sou_VesmoBootCheck_ok = 0;
u8 sou_game_frame_counter = 0;
u8 sou_2flameCounter = 0;
u8 sou_scene_mode = 0;
u8 sou_pause_flag = 0;
u8 sou_chime_status = 0;
f32 sou_chime_volume = 0.0f;
u8 sou_out_mode = 0;
u8 sou_voice_mode = 0;
u8 sou_message_status = 0;
u8 sou_message_speed = 0;
s32 sou_now_spec = 0;
u8 sou_sub_game_flag = 0;
u8 sou_PrivateIslandStatus = 0;
u8 sou_SE_SENTAKU_KETTEI_timer = 0;
u8 sou_SE_ami_hit_water_timer = 0;
u16 sou_last_sys_trg_num = 0;
u8 sou_kokoro_toguru = 0;
u8 sou_last_kokoro_counter = 0;
// 0 means no fade has been asked for, 1 a fade is running, 2 it has finished. Both nonzero values
// make the slots apply their fade scale.
u8 sou_se_fadeout_flag = 0;
// Gate for Na_VoiceSe: once set, further ordinary letters are refused until Sou_SpecialRoutine12
// clears it.
u8 sou_Na_VoiceSeCounter = 0;
// 0 is off; 1 makes Sou_SpecialRoutine00 draw its first random interval; higher values count
// towards that interval.
u16 sou_kiteki_counter = 0;
u16 sou_kiteki_random = 0;
u16 sou_ongenpos_kill_countdown = 0;
u8 sou_metranome_counter = 0;
u16 sou_last_uchiwa = 0;
u16 sou_last_perio = 0;
// This and sou_fuusha_speed multiply the volume of looping sounds 77 and 100, so at 0 those loops
// are silent.
f32 sou_kazaguruma_speed = 0.0f;
f32 sou_fuusha_speed = 0.0f;
// Distances at which the volume curves reach zero: AREA1 for distance2vol, AREA2 for
// distance2vol4MD. Both are divisors there, so neither may be 0.
f32 SOU_ONGEN_AREA1 = 540.0f;
f32 SOU_ONGEN_AREA2 = 533.0f;
u8 sou_room_type = 0;
u8 sou_pos_trg_25_count = 0;
u16 sou_pos_trg_359_last = 0;
u16 sou_pos_trg_290_last = 0;
u8 sou_now_bgm_handle = 1;
u16 sou_now_bgm_num = 0;
u8 sou_bgm_call_buffer = 0;
u16 sou_bgm_call_buffer_u16 = 0;
u16 sou_bgm_call_buffer_fadetime = 0;
u8 sou_now_bgm_fadeout = 0;
f32 sou_bgm_vol_move_target = 0.0f;
f32 sou_bgm_vol_move_delta = 0.0f;
u16 sou_bgm_vol_move_time = 0;
u16 sou_bgm_vol_move_counter = 0;
f32 sou_bgm1_vol_now = 1.0f;
f32 sou_bgm2_vol_now = 1.0f;
u8 sou_tenki = 0;
u8 sou_museum_type = 0;
f32 sou_md_bgm_boost_pasent = 1.0f;
u8 sou_internal_filter_status = 0;
u8 sou_player_dash = 0;
f32 sou_player_speed = 0.0f;
u8 sou_walk_flag = 0;
u8 sou_last_walk_l = 0;
u8 sou_last_walk_r = 0;
u8 sou_voice_se_toguru = 0;
u8 sou_now_boin = 0;
u8 sou_nobasu_count = 0;
u8 sou_last_voice = 0;
u8 sou_last_voice_toguru = 0;
u8 sou_now_voice_seq = 0;
u8 sou_voice_effect_counter = 0;
u8 sou_voice_effect = 0;
u8 sou_voice_sad_toguru = 0;
u16 sou_kisha_angle = 0;
f32 sou_kisha_distance = 0.0f;
u16 sou_kisha_angle2 = 0;
f32 sou_kisha_distance2 = 0.0f;
u16 sou_kisha_status = 0;
u16 sou_shu_count = 0;
u16 sou_tonton_count = 0;

namespace {

struct PrioRange {
    u8 first;
    u8 last;
    u8 prio;
};
// Low bytes not listed have priority 0.
const PrioRange kPrio[] = {
    {0, 96, 50},     {97, 104, 60},   {105, 127, 70},  {136, 136, 63}, {140, 140, 63}, {144, 144, 63},
    {148, 148, 63},  {152, 152, 63},  {168, 168, 63},  {172, 172, 63}, {176, 176, 63}, {180, 180, 63},
    {184, 184, 63},  {188, 188, 63},  {192, 192, 63},  {208, 208, 63}, {212, 212, 63}, {244, 244, 63},
    {137, 137, 128}, {141, 141, 128}, {145, 145, 128}, {149, 149, 128}, {169, 169, 128}, {173, 173, 128},
    {177, 177, 128}, {181, 181, 128}, {185, 185, 128}, {189, 189, 128}, {209, 209, 128}, {228, 228, 70},
    {232, 232, 70},  {248, 248, 70},  {229, 229, 28},  {233, 233, 28}, {249, 249, 28}, {230, 230, 60},
    {234, 234, 60},  {250, 250, 60},
};

// Fills TRGPRIO during static initialisation, before main runs. kPrio stands earlier in the same
// source, and TRGPRIO is already zeroed by then, which gives the unlisted entries their 0. The u32
// index cannot wrap at 255 as a u8 would.
struct PrioInit {
    PrioInit() {
        for (const PrioRange& r : kPrio)
            for (u32 i = r.first; i <= r.last; i++) TRGPRIO[i] = r.prio;
    }
} prio_init;

// Base numbers that have variants directly after them. 99 becomes 99 or 100; in the second list
// 1281 becomes anything from 1281 to 1284, which is why its neighbours lie at least four apart.
const u16 kVariants2[] = {99, 101, 103, 286, 328, 1141, 16424};
const u16 kVariants4[] = {59, 319, 1087, 1281, 1285, 1289, 1293, 1297, 1301,
                          1305, 1309, 1313, 1317, 1321, 1329, 1337, 1341};

template <size_t N>
bool among(u16 n, const u16 (&list)[N]) {
    for (u16 v : list)
        if (v == n) return true;
    return false;
}

// Only the low twelve bits reach the sequence: the low byte on port 0, bits 8-11 on port 1. The
// flag bits 0x1000, 0x4000 and 0x8000 are used on this side only, so 0x4028 goes out as 0x28 and
// 0.
void send_slot_start(u32 sub, u16 num) {
    Nap_SetS8(sou_cmd(0x06, 0, sub, 0), static_cast<u8>(num));
    Nap_SetS8(sou_cmd(0x06, 0, sub, 1), static_cast<u8>((num >> 8) & 0x0F));
}

// Fills the slot record before sending the start. The volume is not sent here; Sou_TrgMake does
// that from the stored fields. port5 is left alone because Sou_TrgEndCheck refreshes it for idle
// slots too.
void take_slot(s32 i, u16 num, u8 pan, u8 echo, f32 vol, f32 factor, f32 pitch, bool keep_echo) {
    Sou_trg_se_t& t = sou_pc_bss.trg[i];
    t.num = num;
    t.prio = TRGPRIO[num & 0xFF];
    t.frame = 1;
    t.vol = vol;
    t.factor = factor;
    t.pitch = pitch;
    t.pan = pan;
    t.port5_seen = 0;
    // An explicit echo wins. Otherwise a number with bit 0x4000 gets 40 if the slot's echo switch
    // is on, and 0 if not. An eviction passes keep_echo, so the slot's former echo stays.
    if (!keep_echo) t.echo = echo ? echo : ((num & 0x4000) && t.echo_sw ? 40 : 0);
    send_slot_start(static_cast<u32>(i), num);
}

u8 read_port5(s32 slot) { return static_cast<u8>(Nap_ReadSubPort(0, slot, 5)); }

void clear_lev_slot(Sou_lev_se_t& l) {
    memset(l.queue, 0, sizeof l.queue);
    memset(l.playing, 0, sizeof l.playing);
    l.vol = 0.0f;
    l.pan = 63;
    l.echo = 0;
    l.echo_flag = 0;
    l.echo_sw = 0;
}

// The end of a fade of records 8-13 reaches the level slot it scales; the
// other records have no level slot to hand it to.
void fade_end_to_level(s32 record, f32 value) {
    // Storing the end value in the slot itself keeps the result once the fade scale is no longer
    // applied. Record 9, for example, writes level slot 1.
    if (record >= 8 && record <= 13) sou_pc_bss.lev[record - 8].vol = value;
}

}  // namespace

// ---------------------------------------------------------------- one-shots

void Sou_TrgStart(u16 num, u8 pan, u8 echo, f32 vol, f32 factor, f32 pitch, f32) {
    // The variant is picked first, so the duplicate test, the priority lookup and the stored
    // number all use the final number.
    if (among(num, kVariants2))
        num = static_cast<u16>(num + (Nap_GetRandom() & 1));
    else if (among(num, kVariants4))
        num = static_cast<u16>(num + (Nap_GetRandom() & 3));
    Sou_trg_se_t* trg = sou_pc_bss.trg;
    // Bit 0x8000 forbids overlap: the request is ignored while a slot still holds the same number.
    if (num & 0x8000) {
        for (s32 i = 0; i < 6; i++)
            if (trg[i].num == num) return;
    }
    // Bit 0x1000 sends the sound straight to sub-track 14. It takes no slot, so it cannot be
    // evicted and is not followed by Sou_TrgEndCheck; vol and factor are not used on this path.
    if (num & 0x1000) {
        Nap_SetF32(sou_cmd(0x04, 0, 14), pitch);
        Nap_SetS8(sou_cmd(0x03, 0, 14), pan);
        Nap_SetS8(sou_cmd(0x05, 0, 14), echo);
        send_slot_start(14, num);
        return;
    }
    for (s32 i = 0; i < 6; i++) {
        if (trg[i].num == 0) {
            take_slot(i, num, pan, echo, vol, factor, pitch, false);
            OSReport("[TRG_ALLOC] id=0x%04X slot=%d lo=%d hi=%d\n", num, i, num & 0xFF, (num >> 8) & 0x0F);
            return;
        }
    }
    const u8 prio = TRGPRIO[num & 0xFF];
    OSReport("[TRG_SE] NO FREE for 0x%04X prio=%d | slots: [0x%04X f=%u p=%d] [0x%04X f=%u p=%d] [0x%04X f=%u p=%d] "
           "[0x%04X f=%u p=%d] [0x%04X f=%u p=%d] [0x%04X f=%u p=%d]\n",
           num, prio, trg[0].num, trg[0].frame, trg[0].prio, trg[1].num, trg[1].frame, trg[1].prio, trg[2].num,
           trg[2].frame, trg[2].prio, trg[3].num, trg[3].frame, trg[3].prio, trg[4].num, trg[4].frame, trg[4].prio,
           trg[5].num, trg[5].frame, trg[5].prio);
    // With all slots busy, the only candidate is the one with the highest frame count; on a tie
    // the lowest index wins.
    s32 cand = 0;
    for (s32 i = 1; i < 6; i++)
        if (trg[i].frame > trg[cand].frame) cand = i;
    // Equal priority is enough to evict. A newcomer of priority 50 replaces a candidate of 50 but
    // is dropped against one of 63, even if some younger slot has a lower priority.
    if (prio < trg[cand].prio) {
        OSReport("[TRG_SE] DROPPED 0x%04X prio=%d < slot %d prio=%d (0x%04X)\n", num, prio, cand, trg[cand].prio,
               trg[cand].num);
        return;
    }
    OSReport("[TRG_SE] EVICT slot %d (old=0x%04X) for 0x%04X\n", cand, trg[cand].num, num);
    take_slot(cand, num, pan, echo, vol, factor, pitch, true);
}

// Frees slots by watching port 5 of each sub-track, which the sequence raises while a sound plays.
// A change from zero to nonzero marks the sound as started, and the change back to zero releases
// the slot. Ages count calls, so this is meant to run once per frame.
void Sou_TrgEndCheck(void) {
    for (s32 i = 0; i < 6; i++) {
        Sou_trg_se_t& t = sou_pc_bss.trg[i];
        if (t.num != 0) {
            t.frame++;
            const u8 p5 = read_port5(i);
            if (t.port5 == 0 && p5 != 0) {
                t.port5_seen = 1;
                OSReport("[TRG_P5] slot %d id=0x%04X port5 ON=%d (frame %u)\n", i, t.num, p5, t.frame);
            } else if (t.port5 != 0 && p5 == 0) {
                OSReport("[TRG_P5] slot %d id=0x%04X port5 OFF (frame %u) -> FREE\n", i, t.num, t.frame);
                t.num = 0;
                t.frame = 0;
            }
            // Frees a slot whose sound never raised port 5, which would otherwise stay taken. The
            // frame count starts at 1, so the thirtieth check makes it 31 and releases the slot.
            // The number is tested again because the branch above may just have cleared it.
            if (t.num != 0 && t.frame > 30 && !t.port5_seen) {
                OSReport("[TRG_P5] slot %d id=0x%04X STUCK (port5 never set, %u frames) -> FORCE FREE\n", i, t.num,
                       t.frame);
                t.num = 0;
                t.frame = 0;
            }
        }
        // Stored for idle slots as well, so the edge test for the next sound compares against the
        // previous call and not against an old value.
        t.port5 = read_port5(i);
    }
}

void Sou_TrgMake(s32 slot) {
    Sou_trg_se_t& t = sou_pc_bss.trg[slot];
    t.final_vol = t.vol * t.factor;
    const f32 fade_scale = sou_pc_bss.fade[slot].scale;
    // The scale comes from the fade record with the slot's own index. Sou_SeFadeout does not start
    // records 0-5, so it leaves their scales as they are.
    const f32 sent = sou_se_fadeout_flag ? t.final_vol * fade_scale : t.final_vol;
    const u32 sub = static_cast<u32>(slot);
    Nap_SetF32(sou_cmd(0x01, 0, sub), sent);
    Nap_SetF32(sou_cmd(0x04, 0, sub), t.pitch);
    Nap_SetS8(sou_cmd(0x03, 0, sub), t.pan);
    Nap_SetS8(sou_cmd(0x05, 0, sub), t.echo);
    // The short circuit means make_calls advances only while the slot holds a sound, which limits
    // the log to one line in fifteen such calls.
    if (t.num != 0 && ++t.make_calls % 15 == 0) {
        OSReport("[TRG_VOL] slot=%d id=0x%04X vol=%.3f opt=%.3f fade_flag=%d fade_scale=%.3f final=%.3f\n", slot, t.num,
               t.vol, t.factor, sou_se_fadeout_flag, fade_scale, sent);
    }
}

// ---------------------------------------------------------------- level slots

void Sou_LevStart(s32 slot, u8 num) {
    Sou_lev_se_t& l = sou_pc_bss.lev[slot];
    for (u8 p : l.playing)
        if (p == num) return;
    for (u8& q : l.queue) {
        if (q == 0) {
            q = num;
            return;
        }
    }
}

// Moves at most one queued number per call to the front of the playing list, where index 0 is the
// loop now sounding and the rest are those it covered. With 7 playing and 9 queued, the list
// becomes 9, 7.
void Sou_LevSet(s32 slot) {
    Sou_lev_se_t& l = sou_pc_bss.lev[slot];
    const u8 h = l.queue[0];
    if (h == 0) return;
    s32 empty = -1;
    for (s32 i = 0; i < 8; i++) {
        if (l.playing[i] == 0) {
            empty = i;
            break;
        }
    }
    if (empty >= 0) {
        for (s32 i = empty; i > 0; i--) l.playing[i] = l.playing[i - 1];
        l.playing[0] = h;
    }
    // Bit 0x80 is kept here as the echo flag and the low seven bits are sent. 141 (0x8D) therefore
    // sets the flag and sends 13.
    l.echo_flag = h & 0x80;
    Nap_SetS8(sou_cmd(0x06, 0, static_cast<u32>(8 + slot), 0), h & 0x7F);
    memmove(l.queue, l.queue + 1, 3);
    l.queue[3] = 0;
}

void Sou_LevMake(s32 slot) {
    Sou_lev_se_t& l = sou_pc_bss.lev[slot];
    const u32 sub = static_cast<u32>(8 + slot);
    // While paused only a reduced volume goes out; pan and echo keep the values last sent. Loop 71
    // stays at 85 percent, others drop to half, so a volume of 0.4 is sent as 0.2.
    if (sou_pause_flag == 1) {
        Nap_SetF32(sou_cmd(0x01, 0, sub), l.vol * (l.playing[0] == 71 ? 0.85f : 0.5f));
        return;
    }
    f32 v = l.vol;
    if (sou_se_fadeout_flag) v *= sou_pc_bss.fade[8 + slot].scale;
    if (l.playing[0] == 77) v *= sou_kazaguruma_speed;
    if (l.playing[0] == 100) v *= sou_fuusha_speed;
    Nap_SetF32(sou_cmd(0x01, 0, sub), v);
    Nap_SetS8(sou_cmd(0x03, 0, sub), l.pan);
    // Echo needs the slot's switch and the number's 0x80 flag together, and scene mode 15
    // suppresses it.
    l.echo = (l.echo_sw && l.echo_flag && sou_scene_mode != 15) ? 40 : 0;
    Nap_SetS8(sou_cmd(0x05, 0, sub), l.echo);
}

void Sou_LevStop(s32 slot, u8 num) {
    Sou_lev_se_t& l = sou_pc_bss.lev[slot];
    // Zero marks an empty queue place, so it must not enter this loop: removing a zero shifts in
    // another zero and the index would never advance.
    if (num != 0) {
        for (s32 i = 0; i < 4;) {
            if (l.queue[i] == num) {
                // The index stays put after a removal, so a second copy that slides into this
                // place is tested too.
                memmove(l.queue + i, l.queue + i + 1, static_cast<size_t>(3 - i));
                l.queue[3] = 0;
            } else {
                i++;
            }
        }
    }
    // Stopping the sounding loop brings back the one it covered. With 9, 7 in the list, stopping 9
    // sends the stop, takes 7 out and queues it, and the next Sou_LevSet starts it again.
    if (l.playing[0] == num) {
        // Also for an idle slot (number 0): the stop reaches its sub-track.
        memmove(l.playing, l.playing + 1, 7);
        l.playing[7] = 0;
        Nap_SetS8(sou_cmd(0x06, 0, static_cast<u32>(8 + slot), 5), 255);
        if (l.playing[0] != 0) {
            const u8 next = l.playing[0];
            // The covered loop must leave the playing list before it is queued, because
            // Sou_LevStart refuses numbers it finds there.
            memmove(l.playing, l.playing + 1, 7);
            l.playing[7] = 0;
            Sou_LevStart(slot, next);
        }
        return;
    }
    // A covered loop is not sounding, so it is taken off the list without a command to the
    // sub-track.
    for (s32 i = 1; i < 8; i++) {
        if (l.playing[i] == num) {
            memmove(l.playing + i, l.playing + i + 1, static_cast<size_t>(7 - i));
            l.playing[7] = 0;
            return;
        }
    }
}

// Two records stand for level slots 4 and 5. The first free record is used; if both are busy, the
// one with the larger age is reused, and record 0 on a tie.
void Na_SysLevStart(u8 num) {
    Sou_sys_lev_t* r = sou_pc_bss.sys_lev;
    s32 rec = r[0].num == 0 ? 0 : r[1].num == 0 ? 1 : (r[1].age > r[0].age ? 1 : 0);
    r[0].age++;
    r[1].age++;
    r[rec].num = num;
    // Clearing leaves level slots at volume 0, so without this the loop would start unheard.
    sou_pc_bss.lev[4 + rec].vol = 1.0f;
    if (num == 141 && sou_kiteki_counter == 0) sou_kiteki_counter = 1;
    Sou_LevStart(4 + rec, num);
}

void Na_SysLevStop(u8 num) {
    if (num == 141) sou_kiteki_counter = 0;
    for (s32 rec = 0; rec < 2; rec++) {
        if (sou_pc_bss.sys_lev[rec].num == num) {
            sou_pc_bss.sys_lev[rec] = {0, 0};
            Sou_LevStop(4 + rec, num);
            return;
        }
    }
    // No record holds the number, but slot 4 may still have it queued or playing; if it does not,
    // a nonzero number changes nothing.
    Sou_LevStop(4, num);
}

// ---------------------------------------------------------------- voices and chime

void Sou_VoiceMake(s32 r) {
    Sou_voice_ctl_t& v = sou_pc_bss.voice[r];
    v.vol = v.vol_base * v.vol_factor;
    v.pitch = v.pitch_base * v.pitch_factor;
    const u32 sub = static_cast<u32>(r);
    Nap_SetF32(sou_cmd(0x01, 4, sub), v.vol);
    Nap_SetF32(sou_cmd(0x04, 4, sub), v.pitch);
    Nap_SetS8(sou_cmd(0x03, 4, sub), v.pan);
    Nap_SetS8(sou_cmd(0x05, 4, sub), v.echo);
}

void Sou_VoiceStart(s32 r, u8 letter) { Nap_SetS8(sou_cmd(0x06, 4, static_cast<u32>(r), 0), letter); }

void Sou_ChimeMake(void) { Nap_SetF32(sou_cmd(0x01, 0, 7), sou_chime_volume); }

// ---------------------------------------------------------------- fades

void Sou_SeTrFadeout(Sou_se_fade_t* record, u16 frames) {
    record->out_counter = 1;
    record->out_length = frames;
}

void Sou_SeFadeout(u16 frames) {
    sou_se_fadeout_flag = 1;
    for (s32 k = 8; k <= 13; k++) Sou_SeTrFadeout(&sou_pc_bss.fade[k], frames);
}

// Advances the fade-outs by one step. A length of 4 gives scales 0.75, 0.5, 0.25 and 0 on
// successive calls, and one more call returns the record to idle.
void Sou_SeFadeoutRoutine(void) {
    for (s32 k = 0; k < 16; k++) {
        Sou_se_fade_t& f = sou_pc_bss.fade[k];
        // 0xFFFF is the end mark and has to be tested before the running case. It keeps the
        // counter nonzero for one call after silence, so Na_SeFadeoutCheck reports the end only
        // after that.
        if (f.out_counter == 0xFFFF) {
            f.scale = 0.0f;
            f.out_counter = 0;
        } else if (f.out_counter != 0 && f.out_counter == f.out_length) {
            f.scale = 0.0f;
            f.out_counter = 0xFFFF;
            fade_end_to_level(k, 0.0f);
        } else if (f.out_counter != 0) {
            f.scale = static_cast<f32>(f.out_length - f.out_counter) / static_cast<f32>(f.out_length);
            f.out_counter++;
        }
    }
}

// Mirror of the fade-out: a length of 4 with the counter starting at 1 gives 0.25, 0.5, 0.75 and
// then 1. At the end the level slot's volume is set to 1 as well.
void Sou_SeFadeinRoutine(void) {
    for (s32 k = 0; k < 16; k++) {
        Sou_se_fade_t& f = sou_pc_bss.fade[k];
        if (f.in_counter == 0) continue;
        if (f.in_counter >= f.in_length) {
            f.scale = 1.0f;
            f.in_counter = 0;
            fade_end_to_level(k, 1.0f);
        } else {
            f.scale = static_cast<f32>(f.in_counter) / static_cast<f32>(f.in_length);
            f.in_counter++;
        }
    }
}

// Cancels the level fades without touching their scales, and mutes the level slots until a volume
// is written to them again.
void Sou_SeVolumeReset(void) {
    for (s32 k = 8; k <= 13; k++) {
        sou_pc_bss.fade[k].out_counter = 0;
        sou_pc_bss.fade[k].in_counter = 0;
    }
    for (Sou_lev_se_t& l : sou_pc_bss.lev) l.vol = 0.0f;
}

// Returns 0 while a record is still fading out and 1 otherwise. The flag moves to 2 and not back
// to 0, so the final scales stay in force.
s32 Na_SeFadeoutCheck(void) {
    if (sou_se_fadeout_flag == 0) return 1;
    for (const Sou_se_fade_t& f : sou_pc_bss.fade)
        if (f.out_counter != 0) return 0;
    sou_se_fadeout_flag = 2;
    return 1;
}

// ---------------------------------------------------------------- curves

f32 distance2vol(f32 d) {
    if (d > SOU_ONGEN_AREA1) return 0.0f;
    return 1.15f - 1.15f * d * d / (SOU_ONGEN_AREA1 * SOU_ONGEN_AREA1);
}

// A straight line that is not clamped: 1.15 at 320, about 0 at 6400 and negative beyond, so the
// caller has to keep the distance in range.
f32 distance2vol4KITEKI(f32 d) { return 1.15f - (d - 320.0f) * 0.00018914473f; }

// The clamp means music from a source is still heard at 0.2 outside the radius and does not exceed
// 0.8 close by.
f32 distance2vol4MD(f32 d) {
    f32 v = d > SOU_ONGEN_AREA2 ? 0.0f : 1.15f - 1.15f * d * d / (SOU_ONGEN_AREA2 * SOU_ONGEN_AREA2);
    if (v < 0.2f) v = 0.2f;
    if (v > 0.8f) v = 0.8f;
    return v;
}

// Stretches or narrows the pan around the centre, 64, according to the output mode; mode 1 returns
// it untouched. Pan 84 is 20 off centre, so at scale 1 mode 0 gives 96 and mode 2 gives 79. The
// clamp keeps results within 0-127.
u8 pan_kochou(u8 pan, f32 scale) {
    if (sou_out_mode == 1) return pan;
    if (sou_out_mode == 0) scale *= 1.6f;
    else if (sou_out_mode == 2) scale *= 0.75f;
    s32 v = static_cast<s32>((static_cast<s32>(pan) - 64) * scale);
    if (v < -64) v = -64;
    if (v > 63) v = 63;
    return static_cast<u8>(v + 64);
}

// Uses the top byte of the angle, where 256 steps make a full turn. 0 and 128 both give the
// centre, 64, so front and back sound alike; 192 gives 0. Step 64 is set to 127 because the
// formula would give 128.
u8 angle2pan(u16 angle, f32) {
    const s32 a = angle >> 8;
    s32 p;
    if (a >= 64 && a <= 192)
        p = a == 64 ? 127 : 192 - a;
    else if (a > 192)
        p = a - 192;
    else
        p = a + 64;
    return pan_kochou(static_cast<u8>(p), 1.0f);
}

void Na_RoomType(u8 type) {
    if (type == sou_room_type) return;
    switch (type) {
    case 0: SOU_ONGEN_AREA1 = 540.0f; break;
    case 1:
        SOU_ONGEN_AREA1 = 540.0f;
        SOU_ONGEN_AREA2 = 545.0f;
        break;
    case 2:
        SOU_ONGEN_AREA1 = 470.0f;
        SOU_ONGEN_AREA2 = 520.0f;
        break;
    case 3:
        SOU_ONGEN_AREA1 = 510.0f;
        SOU_ONGEN_AREA2 = 545.0f;
        break;
    // An unlisted type is still remembered below but leaves both radii unchanged.
    default: break;
    }
    sou_room_type = type;
}

// ---------------------------------------------------------------- timers

void Sou_SpecialRoutine00(void) {
    if (sou_kiteki_counter == 0) return;
    const u16 r16 = static_cast<u16>(Nap_GetRandom());
    if (sou_kiteki_counter == 1) sou_kiteki_random = static_cast<u16>((r16 >> 8) + 64);
    if (sou_kiteki_counter == sou_kiteki_random) {
        Na_SysTrgStart(16424);
        sou_kiteki_random = static_cast<u16>((r16 >> 7) + 128);
        // Restarts at 2, since 1 would draw the first interval again and overwrite the one just
        // chosen.
        sou_kiteki_counter = 2;
    }
    sou_kiteki_counter++;
}

// Runs only once something has made the timer nonzero. Started at 1, it returns to 0 on the
// twenty-ninth call.
void Sou_SpecialRoutine02(void) {
    if (sou_SE_SENTAKU_KETTEI_timer != 0 && ++sou_SE_SENTAKU_KETTEI_timer >= 30) sou_SE_SENTAKU_KETTEI_timer = 0;
}

void Sou_SpecialRoutine03(void) {
    if (sou_SE_ami_hit_water_timer != 0 && ++sou_SE_ami_hit_water_timer >= 10) sou_SE_ami_hit_water_timer = 0;
}

// Stops at 1 and not at 0, so an expired countdown can be told from one that was never set.
void Sou_SpecialRoutine08(void) {
    if (sou_ongenpos_kill_countdown > 1) sou_ongenpos_kill_countdown--;
}

// Holds loops 7, 8 and 9 at 0.4 in the system slots for these scene modes, replacing the 1.0 given
// by Na_SysLevStart. It has to run before Sou_LevMake to affect the volume sent that frame.
void Sou_SpecialRoutine11(void) {
    const u8 m = sou_scene_mode;
    if (m != 2 && m != 14 && m != 15 && m != 16) return;
    for (s32 slot = 4; slot <= 5; slot++) {
        const u8 p = sou_pc_bss.lev[slot].playing[0];
        if (p == 7 || p == 8 || p == 9) sou_pc_bss.lev[slot].vol = 0.4f;
    }
}

void Sou_SpecialRoutine12(void) { sou_Na_VoiceSeCounter = 0; }

// ---------------------------------------------------------------- clearing and start-up

void Sou_lev_ongen_data_struct_clear(void) {
    // 9999 lies far outside the listening radii, so a cleared entry counts as out of earshot.
    for (Sou_ongen_entry_t& e : sou_pc_bss.ongen) e = {0, 0, 0, 63, 0, 0, 9999.0f};
    for (Sou_lev_ongen_data_t& s : sou_pc_bss.lev_ongen) s = {0, 0, 0, 0, 0, 0, 0, 9999.0f, 9999.0f};
    for (Sou_room_ins_t& r : sou_pc_bss.room_ins) r = {};
    for (Sou_lev_se_t& l : sou_pc_bss.lev) clear_lev_slot(l);
}

// Puts the state back to its start values, then starts the effect sequence and sets up music, so a
// repeated call begins afresh. sou_VesmoBootCheck_ok and TRGPRIO are left as they are.
void Sou_InitAudio(void) {
    sou_game_frame_counter = 0;
    sou_2flameCounter = 0;
    sou_scene_mode = 0;
    sou_pause_flag = 0;
    sou_chime_status = 0;
    sou_chime_volume = 0.0f;
    sou_out_mode = 0;
    sou_voice_mode = 0;
    sou_message_status = 0;
    sou_message_speed = 0;
    sou_now_spec = 0;
    sou_sub_game_flag = 0;
    sou_PrivateIslandStatus = 0;
    sou_SE_SENTAKU_KETTEI_timer = 0;
    sou_SE_ami_hit_water_timer = 0;
    sou_last_sys_trg_num = 0;
    sou_kokoro_toguru = 0;
    sou_last_kokoro_counter = 0;
    sou_se_fadeout_flag = 0;
    sou_Na_VoiceSeCounter = 0;
    sou_kiteki_counter = 0;
    sou_kiteki_random = 0;
    sou_ongenpos_kill_countdown = 0;
    sou_metranome_counter = 0;
    sou_last_uchiwa = 0;
    sou_last_perio = 0;
    sou_kazaguruma_speed = 0.0f;
    sou_fuusha_speed = 0.0f;
    SOU_ONGEN_AREA1 = 540.0f;
    SOU_ONGEN_AREA2 = 533.0f;
    sou_room_type = 0;
    sou_pos_trg_25_count = 0;
    sou_pos_trg_359_last = 0;
    sou_pos_trg_290_last = 0;
    sou_now_bgm_handle = 1;
    sou_now_bgm_num = 0;
    sou_bgm_call_buffer = 0;
    sou_bgm_call_buffer_u16 = 0;
    sou_bgm_call_buffer_fadetime = 0;
    sou_now_bgm_fadeout = 0;
    sou_bgm_vol_move_target = 0.0f;
    sou_bgm_vol_move_delta = 0.0f;
    sou_bgm_vol_move_time = 0;
    sou_bgm_vol_move_counter = 0;
    sou_tenki = 0;
    sou_museum_type = 0;
    sou_md_bgm_boost_pasent = 1.0f;
    sou_internal_filter_status = 0;
    sou_player_dash = 0;
    sou_player_speed = 0.0f;
    sou_walk_flag = 0;
    sou_last_walk_l = 0;
    sou_last_walk_r = 0;
    sou_voice_se_toguru = 0;
    sou_now_boin = 0;
    sou_nobasu_count = 0;
    sou_last_voice = 0;
    sou_last_voice_toguru = 0;
    sou_now_voice_seq = 0;
    sou_voice_effect_counter = 0;
    sou_voice_effect = 0;
    sou_voice_sad_toguru = 0;
    sou_kisha_angle = 0;
    sou_kisha_distance = 0.0f;
    sou_kisha_angle2 = 0;
    sou_kisha_distance2 = 0.0f;
    sou_kisha_status = 0;
    sou_shu_count = 0;
    sou_tonton_count = 0;

    for (Sou_trg_se_t& t : sou_pc_bss.trg) {
        t = {};
        // These are multiplied together, so 1 is the neutral value; left at 0 they would silence
        // the slot.
        t.vol = t.factor = t.final_vol = t.pitch = 1.0f;
        t.pan = 63;
    }
    for (Sou_voice_ctl_t& v : sou_pc_bss.voice) v = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 63, 0};
    // Counters at 0 mean idle, and a scale of 1 lets a slot through at full volume if the fade
    // flag is set before its record has run.
    for (Sou_se_fade_t& f : sou_pc_bss.fade) f = {0, 0, 0, 0, 1.0f};
    for (Sou_sys_lev_t& s : sou_pc_bss.sys_lev) s = {0, 0};
    Sou_lev_ongen_data_struct_clear();

    Na_StartSeq(0, 346, 0);
    Nap_SetF32(sou_cmd(0x41, 0, 0), 1.15f);
    Nap_SetF32(sou_cmd(0x41, 1, 0), 1.0f);
    Nap_SetF32(sou_cmd(0x41, 3, 0), 1.0f);
    Nap_SetF32(sou_cmd(0x41, 2, 0), 1.0f);
    sou_bgm1_vol_now = 1.0f;
    sou_bgm2_vol_now = 1.0f;
    Na_Pause(0);
    Na_BGMVolume(2, 1.0f);
    Na_RhythmInit();
    Na_MelodyInit();
    Na_StaffRollInit();
}
