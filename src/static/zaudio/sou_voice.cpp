// Villager voices: while a message types out, each letter can sound as a
// syllable on one of the two voice records of the voice sequence (group 4).
#include "sound.h"

#include "zaudio/zaudio.h"

// Maps a letter to the vowel that prolongs it, 1 to 5, with 45 standing for itself; letter 7 gives
// 2. The length also bounds the letters Na_VoiceSe accepts. Entries 78-85 are codes without a
// vowel.
const u8 SHIIN2BOIN[86] = {
    0,                                                          // 0
    1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5,  // 1-20
    1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5,                 // 21-35
    1, 3, 5,                                                    // 36-38
    1, 2, 3, 4, 5, 1,                                           // 39-44
    45,                                                         // 45
    1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1,                            // 46-56
    4, 5,                                                       // 57-58
    1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5,                 // 59-73
    3, 1, 3, 5,                                                 // 74-77
    0, 0, 0, 0, 0, 0, 0, 0,                                     // 78-85
};

namespace {

// Carries bit 0x1000, which Sou_TrgStart routes to sub-track 14 in place of a one-shot slot.
constexpr u16 kBeep = 0x906D;

u8 random_byte(void) { return static_cast<u8>(Nap_GetRandom()); }

// Writes both records, because successive letters alternate between them and must sound alike.
void set_bases(f32 vol, f32 pitch) {
    for (Sou_voice_ctl_t& v : sou_pc_bss.voice) {
        v.vol_base = vol;
        v.pitch_base = pitch;
    }
}

// Takes pitch first and volume second, the reverse of set_bases.
void set_factors(f32 pitch, f32 vol) {
    for (Sou_voice_ctl_t& v : sou_pc_bss.voice) {
        v.pitch_factor = pitch;
        v.vol_factor = vol;
    }
}

// Counts down one per letter and, at 0, reloads with 10 to 13, so the inflection pattern varies in
// length.
void count_effect(void) {
    if (sou_voice_effect_counter == 0)
        sou_voice_effect_counter = static_cast<u8>(10 + (random_byte() >> 6));
    else
        sou_voice_effect_counter--;
}

}  // namespace

void Na_VoiceSe(u8 L, s16 code, u8 size) {
    if (L >= sizeof SHIIN2BOIN) return;  // no such letter
    // These four letters neither wait for the gate nor close it, so an ordinary letter can still
    // sound before the next clearing.
    if (L != 79 && L != 80 && L != 83 && L != 85) {
        if (sou_Na_VoiceSeCounter) return;
        sou_Na_VoiceSeCounter = 1;
    }
    if (code > 299) return;
    // In mode 0 the voice sequence must report on port 1 the number that was asked for; until then
    // letters are dropped.
    if (sou_voice_mode == 0 && Nap_ReadSubPort(4, 0, 1) != sou_now_voice_seq) return;
    if (sou_scene_mode == 0) return;
    if (L == 84) {
        if (code == 250) return;
        if (sou_voice_mode == 0) {
            // These codes are played as code 0, while 250 has already returned without a sound.
            if (code == 249 || (code >= 253 && code <= 258)) code = 0;
            Na_MelodyVoice(code);
        } else if (sou_voice_mode == 1) {
            Na_SysTrgStart(kBeep);
        }
        return;
    }
    // Alternating the records lets a new letter start while the previous one rings out on the
    // other.
    const s32 record = sou_voice_se_toguru;
    sou_voice_se_toguru ^= 1;
    const s32 spec = sou_now_spec;
    // Listed specs set the bases afresh for each letter, which undoes earlier changes by letters
    // 79 and 80 and by size. Other specs keep the current bases.
    switch (spec) {
    case 2:
    case 3:
    case 4: set_bases(0.65f, 1.0f); break;
    case 5:
    case 6: set_bases(0.9f, 1.0f); break;
    case 7: set_bases(0.9f, 1.3f); break;
    case 8: set_bases(0.9f, 0.75f); break;
    case 9: set_bases(0.7f, 0.65f); break;
    default: break;
    }
    if (sou_voice_mode == 1) {
        if (L != 83 && L != 85) Na_SysTrgStart(kBeep);
        return;
    }
    if (sou_voice_mode != 0) return;

    const bool plain_spec = spec != 5 && spec != 6;
    u8 o = L;
    bool r = false;
    if (!plain_spec) {
        if (L == 78 || L == 82 || L == 83 || L == 85) {
            Na_SysTrgStart(kBeep);
            o = 0;
        }
    } else {
        switch (L) {
        case 78:
            Na_SysTrgStart(kBeep);
            o = 0;
            sou_nobasu_count = 0;
            break;
        case 79: {
            o = 0;
            sou_nobasu_count = 0;
            const f32 raise = sou_now_voice_seq == 1   ? 1.24f
                              : sou_now_voice_seq == 2 ? 1.3f
                              : sou_now_voice_seq == 3 ? 1.13f
                                                       : 0.0f;
            for (Sou_voice_ctl_t& v : sou_pc_bss.voice) v.pitch_base *= raise;
            break;
        }
        case 80:
            o = 0;
            sou_nobasu_count = 0;
            for (Sou_voice_ctl_t& v : sou_pc_bss.voice) v.vol_base *= 1.15f;
            break;
        // The first 81 repeats the last letter's vowel and the next one in a row picks a random
        // syllable. After letter 7, two of them give 2 and then a random number.
        case 81:
            if (!sou_nobasu_count) {
                o = sou_now_boin;
                sou_nobasu_count = 1;
            } else {
                sou_nobasu_count = 0;
                r = true;
            }
            break;
        case 82:
        case 83:
        case 85:
            o = 0;
            sou_nobasu_count = 0;
            break;
        default:
            sou_nobasu_count = 0;
            sou_now_boin = SHIIN2BOIN[L];
            break;
        }
        if (L != 81) {
            // Every second repeat is replaced by a random syllable, so 7, 7, 7 can sound as 7,
            // random, 7. Letters above 77 are excluded.
            if (L == sou_last_voice) {
                r = sou_last_voice_toguru == 0;
                sou_last_voice_toguru ^= 1;
            }
            if (L > 77) r = false;
        }
        // Gives 0 to 63; a 0 means this letter stays silent.
        if (r) o = static_cast<u8>(random_byte() >> 2);
    }
    sou_last_voice = L;

    if (L <= 77 && plain_spec) {
        switch (sou_message_status) {
        case 1: {
            count_effect();
            const u8 c = sou_voice_effect_counter;
            // The counter falls from 10-13 to 0, so pitch and volume jump up at 10 and 9 and again
            // from 4 down, with a lower pitch between.
            if (c <= 2) set_factors(1.25f, 1.25f);
            else if (c <= 4) set_factors(1.2f, 1.2f);
            else if (c == 9 || c == 10) set_factors(1.25f, 1.25f);
            else set_factors(0.9f, 1.05f);
            break;
        }
        case 2:
        case 4:
        case 5: {
            // Counts up to a random limit of 14 to 17 while pitch and volume sink, then starts
            // over from the other starting level. At count 10 from 1.0 the factors are 0.78 and
            // 0.75.
            if (sou_voice_effect_counter == 0) {
                sou_voice_effect = static_cast<u8>(14 + (random_byte() >> 6));
                sou_voice_effect_counter = 1;
            } else if (sou_voice_effect_counter == sou_voice_effect) {
                sou_voice_effect_counter = 0;
                sou_voice_sad_toguru ^= 1;
            } else {
                sou_voice_effect_counter++;
            }
            const f32 start = sou_voice_sad_toguru ? 1.1f : 1.0f;
            set_factors(start - sou_voice_effect_counter * 0.022f, start - sou_voice_effect_counter * 0.025f);
            break;
        }
        case 3: {
            count_effect();
            const u8 c = sou_voice_effect_counter;
            if (c <= 1) set_factors(1.05f, 1.05f);
            else if (c == 2) set_factors(0.9f, 1.15f);
            else set_factors(1.15f, 1.05f);
            break;
        }
        default: set_factors(1.0f, 1.0f); break;
        }
    }
    if (L == 82 || L == 83 || L == 85) return;
    // Size 32 is neutral. Size 42 adds 0.3 to the volume base, up to 4.0; size 21 takes off 0.2,
    // down to 0.4.
    if (size != 32) {
        for (Sou_voice_ctl_t& v : sou_pc_bss.voice) {
            if (size > 32) {
                const f32 b = v.vol_base + 0.03f * static_cast<f32>(size - 32);
                v.vol_base = b < 4.0f ? b : 4.0f;
            } else {
                const f32 b = v.vol_base - 0.02f * static_cast<f32>(31 - size);
                v.vol_base = b > 0.4f ? b : 0.4f;
            }
        }
    }
    // Only 1 to 77 are syllables; 0 and the remaining codes start nothing.
    if (o >= 1 && o <= 77) Sou_VoiceStart(record, o);
}
