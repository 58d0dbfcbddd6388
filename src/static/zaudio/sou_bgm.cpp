// Music playback: the two music groups (1 and 3) take turns so that a new
// piece can start while the old one fades; the music table, the mutes of the
// hourly music by weather, of the museum rooms and of the island piece, the
// music volume ramp and the furniture music player.
#include "sound.h"

#include "sdk/os.h"
#include "zaudio/zaudio.h"

namespace {

struct SeqRun {
    u16 first;
    u16 last;
    u16 seq;  // sequence of `first`; consecutive numbers take consecutive sequences
    bool same;  // every number of the run plays `seq`
};
// The runs cover 0 to 383 without a gap, so each table entry gets a value. The run from 27 to 29
// gives 27 sequence 322, 28 sequence 323 and 29 sequence 324, while 83 to 87 all give 351.
const SeqRun kSeqRuns[] = {
    {0, 0, 351, true},       {1, 24, 144, false},     {25, 25, 81, true},      {26, 26, 83, true},
    {27, 29, 322, false},    {30, 35, 326, false},    {36, 36, 333, true},     {37, 39, 74, false},
    {40, 40, 131, true},     {41, 41, 70, true},      {42, 42, 123, true},     {43, 43, 122, true},
    {44, 44, 72, true},      {45, 45, 82, true},      {46, 46, 137, true},     {47, 52, 125, false},
    {53, 56, 318, false},    {57, 57, 332, true},     {58, 58, 228, true},     {59, 59, 335, true},
    {60, 60, 325, true},     {61, 61, 334, true},     {62, 62, 71, true},      {63, 64, 133, false},
    {65, 65, 136, true},     {66, 66, 138, true},     {67, 68, 141, false},    {69, 69, 168, true},
    {70, 70, 121, true},     {71, 71, 132, true},     {72, 72, 135, true},     {73, 76, 336, false},
    {77, 77, 84, true},      {78, 78, 139, true},     {79, 82, 77, false},     {83, 87, 351, true},
    {88, 90, 85, false},     {91, 91, 89, true},      {92, 121, 91, false},    {122, 122, 140, true},
    {123, 123, 124, true},   {124, 124, 140, true},   {125, 125, 143, true},   {126, 126, 73, true},
    {127, 127, 351, true},   {128, 185, 174, false},  {186, 186, 235, true},   {187, 187, 241, true},
    {188, 189, 233, false},  {190, 190, 232, true},   {191, 191, 243, true},   {192, 192, 237, true},
    {193, 193, 239, true},   {194, 194, 242, true},   {195, 195, 238, true},   {196, 196, 236, true},
    {197, 197, 240, true},   {198, 200, 315, false},  {201, 207, 351, true},   {208, 277, 0, false},
    {278, 287, 351, true},   {288, 345, 244, false},  {346, 346, 305, true},   {347, 347, 311, true},
    {348, 349, 303, false},  {350, 350, 302, true},   {351, 351, 313, true},   {352, 352, 307, true},
    {353, 353, 309, true},   {354, 354, 312, true},   {355, 355, 308, true},   {356, 356, 306, true},
    {357, 357, 310, true},   {358, 367, 351, true},   {368, 369, 340, false},  {370, 370, 345, true},
    {371, 371, 342, true},   {372, 372, 344, true},   {373, 373, 343, true},   {374, 374, 314, true},
    {375, 375, 88, true},    {376, 376, 90, true},    {377, 383, 351, true},
};

// Its constructor fills SEQ_TABLE during static initialisation. Until it has run the table reads
// as zeros, so other static initialisers must not depend on it.
struct SeqTableInit {
    SeqTableInit();
} seq_table_init;

// The three weather tables hold one mask per hourly piece and are indexed by music number minus 1,
// so music 5 in weather 0 takes 0x00E0.
const u16 BGM_MUTE_TABLE_FINE[24] = {0x01E0, 0x0D80, 0x3800, 0x0500, 0x00E0, 0x01C0, 0x05E0, 0x3DC0,
                                     0x0D80, 0x0D80, 0x1800, 0x1D00, 0x1D80, 0x1D80, 0x01F0, 0x00F8,
                                     0x0D80, 0x7C00, 0xF200, 0x1D00, 0x1D00, 0x05E0, 0x0D80, 0x0DFC};
const u16 BGM_MUTE_TABLE_SNOW[24] = {0x0302, 0x0C23, 0x216E, 0x040C, 0x0006, 0x0006, 0x0406, 0x381B,
                                     0x0803, 0x0C64, 0x1020, 0x1083, 0x1C02, 0x104F, 0x070E, 0x06C0,
                                     0x081D, 0x001B, 0x2023, 0x1017, 0x1803, 0x0006, 0x0C16, 0x0D82};
const u16 BGM_MUTE_TABLE_SAKURA[24] = {0x00E2, 0x00A7, 0x116E, 0x001C, 0x0006, 0x0106, 0x018E, 0x01DB,
                                       0x0107, 0x00FF, 0x0024, 0x0087, 0x0007, 0x0C4F, 0x00BE, 0x0418,
                                       0x045F, 0x001B, 0xCA07, 0x0517, 0x0107, 0x0106, 0x019F, 0x007B};
const u16 BGM_MUTE_TABLE_MUSEUM[6] = {0x0000, 0xFFE8, 0x9FF6, 0xFF1A, 0xFDFF, 0x62FC};
const u16 BGM_MUTE_PRIVATE_ISLAND = 0x04DC;

// The driver is handed a pointer to this array, so it must outlive the call in Na_BGMFilter and
// cannot be a local.
alignas(16) s16 filter_state[16];
bool filter_ready = false;

u8 other_group(u8 g) { return g == 1 ? 3 : 1; }

void stop_group(u8 group, s32 frames) { Nap_SetS32(sou_cmd(0x83, group, 0), frames); }

// Sends the mask first and then the value 1 to the tracks. Na_BgmMuteClear undoes it with a full
// mask and the value 0.
void mute(u8 group, u16 mask) {
    Nap_SetU16(sou_cmd(0x90, group, 0), mask);
    Nap_SetS8(sou_cmd(0x08, group, 0xFF), 1);
}

void group_volume(u8 group, f32 v) { Nap_SetF32(sou_cmd(0x41, group, 0), v); }

}  // namespace

u16 SEQ_TABLE[384];

SeqTableInit::SeqTableInit() {
    for (const SeqRun& r : kSeqRuns)
        for (u32 n = r.first; n <= r.last; n++)
            SEQ_TABLE[n] = static_cast<u16>(r.same ? r.seq : r.seq + (n - r.first));
}

// Numbers beyond the table get 351, the same sequence the table uses for its filler runs.
static u16 seq_of(u16 num) { return num < 384 ? SEQ_TABLE[num] : 351; }

// Returns 0 for a group number out of range or a group that does not exist. The flags are read
// with acquire order because another thread may change them.
s32 Sou_GroupPlaying(s32 group) {
    if (group < 0 || group >= NAS_GROUPS || !AG.groups_p[group]) return 0;
    return __atomic_load_n(&AG.groups_p[group]->flags, __ATOMIC_ACQUIRE) & 1;
}

// ---------------------------------------------------------------- requests

void Na_BgmStart(u16 num) {
    // The three request functions only note what is wanted. There is room for one request, so a
    // second one made before Sou_SpecialRoutine06 runs replaces the first.
    sou_bgm_call_buffer = 1;
    sou_bgm_call_buffer_u16 = num;
}

void Na_BgmCrossfadeStart(u16 num) {
    sou_bgm_call_buffer = 2;
    sou_bgm_call_buffer_u16 = num;
}

void Na_BgmStop(u16 fade) {
    sou_bgm_call_buffer = 3;
    sou_bgm_call_buffer_fadetime = fade;
}

// Carries out the noted request but leaves it in place. Sou_SpecialRoutine07 has to clear it
// before the next run, or the same music would be started again.
void Sou_SpecialRoutine06(void) {
    const u16 num = sou_bgm_call_buffer_u16;
    // Music numbers reach the table only when it holds them.
    if ((sou_bgm_call_buffer == 1 || sou_bgm_call_buffer == 2) && num >= 384) return;
    switch (sou_bgm_call_buffer) {
    case 1: Sou_Na_BgmStart(num); break;
    case 2: {
        const u8 old = sou_now_bgm_handle;
        // The handle must change before Sou_BgmTrackMute is called, because that function sets the
        // mutes of the current group. The old group fades out over the same 700 frames in which
        // the new one comes in.
        sou_now_bgm_handle = other_group(old);
        stop_group(old, 700);
        const u16 played = Sou_BgmTrackMute(num);
        Na_StartSeq(sou_now_bgm_handle, seq_of(played), 700);
        break;
    }
    case 3: Sou_Na_BgmStop(sou_bgm_call_buffer_fadetime); break;
    default: break;
    }
}

void Sou_SpecialRoutine07(void) {
    sou_bgm_call_buffer = 0;
    sou_bgm_call_buffer_u16 = 0;
    sou_bgm_call_buffer_fadetime = 0;
}

void Sou_Na_BgmStart(u16 num) {
    Sou_BgmStart(num, 0);
    // These numbers start silent and centred in both groups. Na_MDPlayerPos then raises the volume
    // according to the distance, so this must come after the start.
    if (num >= 208 && num <= 367) {
        Sou_GroupControl(1, 63, 0.0f);
        Sou_GroupControl(3, 63, 0.0f);
    }
}

// Only begins the fade. The music number stays set until Sou_BgmFadeoutEndCheck finds both groups
// silent. The mask limits the fade to 4095 frames, so 0x1064 becomes 100.
void Sou_Na_BgmStop(u16 fade) {
    sou_now_bgm_fadeout = 1;
    stop_group(sou_now_bgm_handle, fade & 0x0FFF);
}

// Number 0 stops both groups at once and leaves the handle alone. Other numbers switch to the
// other group before anything is sent.
void Sou_BgmStart(u16 num, u16 fade) {
    sou_now_bgm_num = num;
    if (num == 0) {
        stop_group(1, 0);
        stop_group(3, 0);
        return;
    }
    const u8 old = sou_now_bgm_handle;
    sou_now_bgm_handle = other_group(old);
    const u8 now = sou_now_bgm_handle;
    // These pieces are not started here: the group already playing is told the other group's
    // number and the sequence. Music 112 gives 91 + (112 - 92) = 111, and the highest, 121, gives
    // 120, so the sequence fits in a byte.
    if (num >= 112 && num <= 121) {
        Nap_SetS8(sou_cmd(0x46, old, 0, 0), now);
        Nap_SetS8(sou_cmd(0x46, old, 0, 1), static_cast<u8>(seq_of(num)));
        Na_BgmMuteClear();
        return;
    }
    // These five numbers are played as system sounds 367 to 371 instead of sequences.
    if (num >= 83 && num <= 87) {
        Na_SysTrgStart(static_cast<u16>(367 + (num - 83)));
        return;
    }
    // The old group may fade while the new group is cut off at once, as it may still be fading out
    // an earlier piece.
    stop_group(old, fade);
    stop_group(now, 0);
    // The number that comes back can differ from the one asked for, so the sequence is looked up
    // only after this call.
    const u16 played = Sou_BgmTrackMute(num);
    const u16 seq = seq_of(played);
    OSReport("[BGM] music %d: sequence %d in group %d\n", num, seq, now);
    Na_StartSeq(now, seq, fade);
    Na_StaffRollStart(seq);
    Na_SetKappaSeqHandle(now);
}

// ---------------------------------------------------------------- mutes

void Na_BgmMuteClear(void) {
    const u8 g = sou_now_bgm_handle;
    Nap_SetU16(sou_cmd(0x90, g, 0), 0xFFFF);
    Nap_SetS8(sou_cmd(0x08, g, 0xFF), 0);
}

// Clears the current group's mutes, applies those the piece needs and returns the number to play.
// In weather 1 each of the pieces 1 to 24 is replaced by 69, which needs no mask.
u16 Sou_BgmTrackMute(u16 num) {
    const u8 g = sou_now_bgm_handle;
    Na_BgmMuteClear();
    if (num == 376 && sou_PrivateIslandStatus == 0) mute(g, BGM_MUTE_PRIVATE_ISLAND);
    // Only 1 to 24 have mask entries; 0 would index before the tables. Music 376 also leaves here
    // and keeps the mask set just above.
    if (num == 0 || num > 24) return num;
    switch (sou_tenki) {
    case 0: mute(g, BGM_MUTE_TABLE_FINE[num - 1]); return num;
    case 1: return 69;
    case 2: mute(g, BGM_MUTE_TABLE_SNOW[num - 1]); return num;
    case 3: mute(g, BGM_MUTE_TABLE_SAKURA[num - 1]); return num;
    default: return num;
    }
}

// Repeating the current room sends nothing, so this may be called every frame. On a change the old
// mask is cleared before the new one is set.
void Na_Museum(u8 room) {
    if (room == sou_museum_type) return;
    // A room outside the table is not stored and mutes nothing.
    if (room >= 6) return;
    Na_BgmMuteClear();
    mute(sou_now_bgm_handle, BGM_MUTE_TABLE_MUSEUM[room]);
    sou_museum_type = room;
}

// The weather is read when a piece starts, so a change here does not alter the mutes of music
// already playing.
void Na_Tenki(u8 weather) { sou_tenki = weather; }

// ---------------------------------------------------------------- volume

void Na_BGMVolume(u16 frames, f32 volume) {
    if (volume < 0.0f) volume = 0.0f;
    if (volume > 1.0f) volume = 1.0f;
    // Lengths from 0x8000 up are cut to 0x7FFF, which fits a signed 16-bit value.
    if (frames & 0x8000) frames = 0x7FFF;
    // A length of 0 sets both groups at once, and the zero time stored below also ends a ramp in
    // progress. Otherwise Sou_BGMVolMove does the work step by step.
    if (frames == 0) {
        group_volume(1, volume);
        group_volume(3, volume);
        sou_bgm1_vol_now = volume;
        sou_bgm2_vol_now = volume;
    } else {
        sou_bgm_vol_move_target = volume;
    }
    // Equal time and counter mark a ramp that has not begun, which is how Sou_BGMVolMove knows
    // when to work out its step.
    sou_bgm_vol_move_time = frames;
    sou_bgm_vol_move_counter = frames;
}

// Moves the current group's volume one step per call. From 0.2 to 1.0 in 4 frames the step is 0.2,
// the calls give 0.2, 0.4, 0.6 and 0.8, and a fifth sets the target itself, so no rounding error
// remains.
void Sou_BGMVolMove(void) {
    if (sou_bgm_vol_move_time == 0) return;
    const u8 g = sou_now_bgm_handle;
    f32& noted = g == 1 ? sou_bgm1_vol_now : sou_bgm2_vol_now;
    f32 v;
    if (sou_bgm_vol_move_counter == 0) {
        sou_bgm_vol_move_time = 0;
        v = sou_bgm_vol_move_target;
    } else {
        if (sou_bgm_vol_move_counter == sou_bgm_vol_move_time) {
            // With nothing to change the ramp is cut short: this call sends the target and the
            // next one ends the ramp.
            if (sou_bgm_vol_move_target == noted) {
                sou_bgm_vol_move_delta = 0.0f;
                sou_bgm_vol_move_counter = 1;
            } else {
                sou_bgm_vol_move_delta =
                    (sou_bgm_vol_move_target - noted) / static_cast<f32>(sou_bgm_vol_move_time);
            }
        }
        v = sou_bgm_vol_move_target - sou_bgm_vol_move_delta * static_cast<f32>(sou_bgm_vol_move_counter);
        sou_bgm_vol_move_counter--;
    }
    // The furniture player can leave a noted volume of up to 2.25, so a ramp may start above 1.
    // The early steps are then held at 1 until the line falls below it.
    if (v < 0.0f) v = 0.0f;
    if (v > 1.0f) v = 1.0f;
    noted = v;
    group_volume(g, v);
}

s32 Na_BgmFadeoutCheck(void) { return !Sou_GroupPlaying(1) && !Sou_GroupPlaying(3) ? 1 : 0; }

// Both groups must be silent, since a crossfade can leave the other one sounding after the current
// one has stopped.
void Sou_BgmFadeoutEndCheck(void) {
    if (sou_now_bgm_fadeout && Na_BgmFadeoutCheck()) {
        sou_now_bgm_num = 0;
        sou_now_bgm_fadeout = 0;
    }
}

// ---------------------------------------------------------------- special pieces

void Na_MRWB_ARM(u8 on) {
    // Acts only while music 43 is the current piece, so a late call cannot touch the tracks of
    // another one.
    if (sou_now_bgm_num != 43) return;
    for (u32 s = 0; s < 3; s++) Nap_SetS8(sou_cmd(0x08, sou_now_bgm_handle, s), on != 0 ? 1 : 0);
}

void Na_SetBirthdayLoopCount(s8 count) { Nap_SetS8(sou_cmd(0x46, sou_now_bgm_handle, 0, 4), static_cast<u8>(count)); }

// ---------------------------------------------------------------- furniture music player

void Sou_GroupControl(u8 group, u8 pan, f32 volume) {
    if (volume > 1.0f) volume = 1.0f;
    group_volume(group, volume);
    for (u32 s = 0; s < 16; s++) Nap_SetS8(sou_cmd(0x03, group, s), pan);
}

// Unlike Sou_GroupControl, this allows a boost up to 2.25 and notes the volume, so that a later
// ramp starts from what is really set.
void Sou_GroupControl_MD(u8 group, u8 pan, f32 volume) {
    if (volume > 2.25f) volume = 2.25f;
    group_volume(group, volume);
    if (group == 1) sou_bgm1_vol_now = volume;
    if (group == 3) sou_bgm2_vol_now = volume;
    for (u32 s = 0; s < 16; s++) Nap_SetS8(sou_cmd(0x03, group, s), pan);
}

// Setting 0 is only noted and sends nothing to the driver. For other settings the state is zeroed
// on first use and then carried over between calls.
void Na_BGMFilter(u8 setting) {
    sou_internal_filter_status = setting;
    if (setting == 0) return;
    if (!filter_ready) {
        for (s16& v : filter_state) v = 0;
        filter_ready = true;
    }
    Nap_SetU16(sou_cmd(0x90, sou_now_bgm_handle, 0), 0xFFFF);
    Nap_SetPtr(sou_cmd(0x13, sou_now_bgm_handle, 0xFF, setting), filter_state);
}

// Places the music at a piece of furniture; kind chooses boost and filter. Kinds outside 1 to 16
// get no filter and keep the boost of the previous call. Only kinds 1 to 5 also report a
// positional source, number 78.
void Na_MDPlayerPos(u16 angle, u16, u16 kind, s32 id, f32 distance) {
    if (sou_sub_game_flag == 1) return;
    u8 filter = 0;
    if (kind >= 1 && kind <= 5) {
        sou_md_bgm_boost_pasent = 1.08f;
        filter = 0x30;
        Na_OngenPos(id, 78, angle, distance);
    } else if (kind >= 6 && kind <= 8) {
        sou_md_bgm_boost_pasent = 1.4f;
        filter = 0xE3;
    } else if (kind >= 9 && kind <= 16) {
        sou_md_bgm_boost_pasent = 1.0f;
    }
    Na_BGMFilter(filter);
    const u8 pan = angle2pan(angle, distance);
    f32 vol = distance2vol4MD(distance);
    // Pause halves the volume before the boost. A distance volume of 1.0 with kind 6 while paused
    // gives 1.0 * 0.5 * 1.4 = 0.7.
    if (sou_pause_flag) vol *= 0.5f;
    vol *= sou_md_bgm_boost_pasent;
    // Both groups get the same place and volume, so it does not matter which of them is playing.
    Sou_GroupControl_MD(1, pan, vol);
    Sou_GroupControl_MD(3, pan, vol);
}
