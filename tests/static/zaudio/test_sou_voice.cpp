/*
 * Sends letters with Na_VoiceSe and checks which ones reach the voice records, and with what
 * volume and pitch base. Accepted letters alternate between two records through
 * sou_voice_se_toguru, while sou_Na_VoiceSeCounter limits their rate. Tests therefore zero the
 * counter before a letter that the limit must not drop. letter_sent then runs one engine frame and
 * reads the letter from the record's port.
 */
#include "zaudio_fixture.h"

using zaudio_test::Sound;

namespace {

class Voice : public Sound {
protected:
    void SetUp() override {
        Sound::SetUp();
        sou_scene_mode = 2;
        Na_SpecChange(2);
        Nap_SendStart();
        engine_frame();
        // The voice sequence reports its set on port 1.
        sub(4, 0)->ports[1] = 1;
    }
    // The letter written to a voice record's sub-track since the last call.
    s32 letter_sent(s32 record) {
        Nap_SendStart();
        // Cleared before the frame, so 0 afterwards means that no letter came; letter 0 itself
        // would look the same.
        sub(4, record)->ports[0] = 0;
        engine_frame();
        return sub(4, record)->ports[0];
    }
    void next_pair() {
        frame();
        frame();
    }
};

}  // namespace

TEST_F(Voice, OneLetterPerTwoFrames) {
    sou_Na_VoiceSeCounter = 0;
    Na_VoiceSe(12, 0, 32);
    Na_VoiceSe(13, 0, 32);
    EXPECT_EQ(letter_sent(0), 12);
    EXPECT_EQ(letter_sent(1), 0) << "the second ordinary letter is limited";
    // Letter 12 took record 0 and left the toggle at 1. The dropped 13 did not move it, so 80
    // brings it back to 0.
    Na_VoiceSe(80, 0, 32);
    EXPECT_EQ(sou_voice_se_toguru, 0) << "raise letters are never limited";
}

TEST_F(Voice, RepeatedLetterSoundsAsItselfEveryOtherTime) {
    std::vector<s32> got;
    for (int i = 0; i < 3; i++) {
        next_pair();
        sou_Na_VoiceSeCounter = 0;
        // Read before the call, because an accepted letter flips the toggle.
        const s32 record = sou_voice_se_toguru;
        Na_VoiceSe(12, 0, 32);
        got.push_back(letter_sent(record));
    }
    EXPECT_EQ(got[0], 12);
    EXPECT_EQ(got[2], 12);
    EXPECT_GE(got[1], 0);
    EXPECT_LE(got[1], 77);
}

TEST_F(Voice, ProlongPlaysTheLastVowel) {
    sou_Na_VoiceSeCounter = 0;
    Na_VoiceSe(12, 0, 32);
    letter_sent(0);
    sou_Na_VoiceSeCounter = 0;
    Na_VoiceSe(81, 0, 32);
    EXPECT_EQ(letter_sent(1), 2) << "letter 12's vowel";
    sou_Na_VoiceSeCounter = 0;
    Na_VoiceSe(81, 0, 32);
    EXPECT_EQ(sou_nobasu_count, 0);
}

TEST_F(Voice, LetterSizeMovesTheVolumeBase) {
    struct Case {
        // From 32 to 40 the base grows by 0.24, or 0.03 per step; at that rate 255 would give
        // 7.34, so 4.0 shows an upper limit.
        u8 size;
        f32 base;
    } cases[] = {{0, 0.4f}, {255, 4.0f}, {32, 0.65f}, {40, 0.65f + 0.24f}};
    for (const Case& c : cases) {
        sou_Na_VoiceSeCounter = 0;
        Na_VoiceSe(12, 0, c.size);
        EXPECT_FLOAT_EQ(sou_pc_bss.voice[0].vol_base, c.base) << int(c.size);
        EXPECT_FLOAT_EQ(sou_pc_bss.voice[1].vol_base, c.base) << int(c.size);
    }
}

TEST_F(Voice, BeepModeAndDrops) {
    sou_voice_mode = 1;
    // The beep is a direct sound: it plays on sub-track 14 of the effects.
    for (u8 L : {12, 83}) {
        sou_Na_VoiceSeCounter = 0;
        Na_VoiceSe(L, 0, 32);
        Nap_SendStart();
        sub(0, 14)->ports[0] = 0;
        engine_frame();
        EXPECT_EQ(sub(0, 14)->ports[0], L != 83 ? 0x6D : 0) << int(L);
    }
    sou_voice_mode = 0;
    const u8 toggle = sou_voice_se_toguru;
    sou_Na_VoiceSeCounter = 0;
    Na_VoiceSe(86, 0, 32);
    Na_VoiceSe(12, 300, 32);
    // Zeroed again so that the set number on port 1, not the rate limit, drops the next letter.
    sou_Na_VoiceSeCounter = 0;
    sub(4, 0)->ports[1] = 2;  // another voice set playing
    Na_VoiceSe(12, 0, 32);
    EXPECT_EQ(sou_voice_se_toguru, toggle) << "none of them reached a record";
}

TEST_F(Voice, VowelTable) {
    struct Case {
        u8 letter, vowel;
    } cases[] = {{0, 0}, {1, 1}, {6, 1}, {35, 5}, {36, 1}, {38, 5}, {44, 1}, {45, 45},
                 {46, 1}, {56, 1}, {57, 4}, {58, 5}, {59, 1}, {73, 5}, {74, 3}, {77, 5}, {78, 0}, {85, 0}};
    for (const Case& c : cases) EXPECT_EQ(SHIIN2BOIN[c.letter], c.vowel) << int(c.letter);
}

TEST_F(Voice, PitchRaiseByVoiceSet) {
    for (u8 set : {4, 0}) {
        // Both places get the same set, since a letter is dropped when port 1 reports another one.
        sou_now_voice_seq = set;
        sub(4, 0)->ports[1] = set;
        Na_VoiceSe(79, 0, 32);
        EXPECT_FLOAT_EQ(sou_pc_bss.voice[0].pitch_base, 0.0f) << int(set);
    }
}
