// The boot jingle as it is heard: the sound interface's boot registers the
// compiled-in bank and wave system, loads the caller's samples into ARAM and
// starts the sequence on a root; the DSP output, dumped to a WAV file, holds
// the jingle's notes at their designed pitches and times.
#include "zaudio_fixture.h"

#include "zaudio/zchannel.h"

using zaudio_test::Library;

namespace {

class BootJingle : public Library {
protected:
    void TearDown() override {
        pc_audio_shutdown();
        Library::TearDown();
    }
};

TEST_F(BootJingle, SoundsItsNotesAtTheirPitchesAndTimes) {
    ASSERT_EQ(pi_test::run_tool("make_bootsound.py", {"--bin", dir.path()}), 0);
    std::vector<unsigned char> sample = pi_test::read_file(dir.file("sample.bin"));
    ASSERT_EQ(sample.size(), 26272u);
    testing::internal::CaptureStdout();
    Na_InitAudio(nullptr, sample.data(), static_cast<u32>(sample.size()), Na_GetAudioARAMSize(0, 26272));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(pc_audio_initialized, 1);
    // Wave group 0 and bank 0 are registered, and the scene is being loaded.
    ASSERT_NE(wavegroup[0], nullptr);
    ASSERT_NE(Bank_Get(0), nullptr);
    EXPECT_EQ(GetSoundHandle(wavegroup[0], 0), nullptr);
    ASSERT_EQ(pc_audio_dump_open("out.wav"), 1);
    for (int video = 0; video < 150; video++) {
        pc_audio_frame();
        drain_output();
        if (video == 3) {
            // The samples reached ARAM and a root plays the sequence.
            EXPECT_NE(GetSoundHandle(wavegroup[0], 0), nullptr);
            EXPECT_TRUE(rootseq[0] != nullptr && rootseq[0]->state == 1);
            const zaheap_* m = Get_AramMotherHeap();
            EXPECT_EQ(0, std::memcmp(pc_aram_get_base() + m->address, sample.data(), sample.size()));
        }
    }
    pc_audio_shutdown();
    EXPECT_EQ(rootseq[0], nullptr);  // the sequence ended its root
    EXPECT_EQ(pi_test::run_tool("check_bootsound.py", {"out.wav", dir.file("notes.json")}), 0);
    // The check catches a jingle played at another tempo.
    std::vector<unsigned char> notes = pi_test::read_file(dir.file("notes.json"));
    std::string text(notes.begin(), notes.end());
    const size_t at = text.find("95.9");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 4, "90.0");
    pi_test::write_file(dir.file("slow.json"), std::vector<unsigned char>(text.begin(), text.end()));
    EXPECT_NE(pi_test::run_tool("check_bootsound.py", {"out.wav", dir.file("slow.json")}), 0);
}

}  // namespace
