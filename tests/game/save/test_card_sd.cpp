// The SD-card side of the save layer over an in-memory SD stack with
// injected codes: the worker and its requests, the picture save, the SD land
// file, moving info, and the cast-off town's retention check, repayment and
// abandonment over host-folder memory cards.
#include "save/m_card_sd.h"

#include "frame/brevik.h"
#include "frame/graph.h"
#include "services/m_asr.h"
#include "save/m_card.h"
#include "save/m_card_file.h"
#include "save/m_card_work.h"
#include "frame/m_common_data.h"
#include "save/m_flashrom.h"
#include "pi_test.h"
#include "sd_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace sd_fixture;

// Town names are 6 bytes and SD names 8, both filled up with blanks and without a closing zero, so
// they are copied and compared by length.
const u8 kTown[6] = {'O', 'a', 'k', ' ', ' ', ' '};
const u8 kSdName[8] = {'M', 'Y', 'T', 'O', 'W', 'N', ' ', ' '};
constexpr u16 kTownId = 0x3021;
// Link ids are stored low byte first: 0x1234 becomes 0x34 at mCD_LINK_ID_AT and 0x12 in the byte
// after it.
constexpr u16 kLink = 0x1234;

// Gives each test a fresh world with one live town, plus helpers that build town images, put them
// on a memory card or wrap them as SD files. The helpers read the live save, so changing land_id
// and land_name before calling image() yields a different town.
class CardSd : public testing::Test {
protected:
    // open_world comes first; the town's id and name are then written over whatever it set up.
    // Player 0 is a resident here, and tests that need a traveller change player_no to 4.
    void SetUp() override {
        sd_fixture::open_world(arena_, sizeof arena_, &sd_);
        Save_Get(land_id) = kTownId;
        memcpy(Save_Get(land_name), kTown, 6);
        common_data.now_private = &Save_Get(private_info)[0];
        common_data.player_no = 0;
    }
    // The worker's result and the chosen SD stack are statics that outlive the fixture object.
    // Without the two clears, a later test would start with the previous test's stack instead of
    // the default one without an adapter.
    void TearDown() override {
        sd_fixture::close_world();
        mCD_SD_static_clear();
        mSD_static_clear();
        brevik_CleanupArena();
    }

    // This town's image as it would be saved, with a marker byte.
    // A byte of the town's own designs: moving a town and bringing it back
    // rewrite the villagers and the ground, never the designs.
    static constexpr u32 kMarkerAt = SAVE_TOWN_DESIGN_OFFSET + 100;
    // Builds a town image from the live save. castoff_flag is set only while the image is made and
    // then put back to 0, so it does not leak into the next image. Link, SD name and marker are
    // patched straight into the bytes, which is why the sum is worked out last.
    std::vector<u8> image(u8 castoff, u16 link, u8 marker) {
        Save_Get(castoff_flag) = castoff;
        std::vector<u8> img(COMMON_DATA_SAVE_IMAGE_SIZE);
        mFRm_MakeLandImage(img.data());
        img[mCD_LINK_ID_AT] = static_cast<u8>(link);
        img[mCD_LINK_ID_AT + 1] = static_cast<u8>(link >> 8);
        memcpy(&img[mCD_SD_NAME_AT], kSdName, 8);
        img[kMarkerAt] = marker;
        fix_sum(img.data());
        Save_Get(castoff_flag) = 0;
        return img;
    }
    // The sum field at bytes 18 and 19 lies inside the summed range, so it must be zero while
    // summing. A test that edits an image afterwards has to call this again, or the image counts
    // as damaged.
    static void fix_sum(u8* img) {
        img[18] = img[19] = 0;
        const u16 s = mFRm_GetFlatCheckSum(img, COMMON_DATA_SAVE_IMAGE_SIZE, 0);
        img[18] = static_cast<u8>(s);
        img[19] = static_cast<u8>(s >> 8);
    }
    // Writes the same image as main part and backup, so a test can tell afterwards which of the
    // two copies was changed. Slot 0 is card_a, any other slot card_b.
    static void write_town(s32 slot, const std::vector<u8>& img) {
        std::vector<u8> file(0x72000, 0);
        memcpy(&file[mCD_get_offset(mCD_FILE_LAND)], img.data(), img.size());
        memcpy(&file[mCD_get_offset(mCD_FILE_LAND_BACKUP)], img.data(), img.size());
        pi_test::write_file(std::string(slot ? "save/card_b/" : "save/card_a/") + "PellavineIvra_MURA", file);
    }
    // Reads one copy back from the host file. A missing or wrongly sized file gives an empty
    // vector, so callers check for empty before indexing, or compare with a whole image, which
    // then fails.
    static std::vector<u8> town_part(s32 slot, s32 row) {
        std::vector<u8> f = pi_test::read_file(std::string(slot ? "save/card_b/" : "save/card_a/") + "PellavineIvra_MURA");
        if (f.size() != 0x72000) return {};
        const u32 at = mCD_get_offset(row);
        return std::vector<u8>(f.begin() + at, f.begin() + at + COMMON_DATA_SAVE_IMAGE_SIZE);
    }
    // Wraps an image as an SD land file without a diary. The buffer has the full mCD_SD_FILE_SIZE,
    // the length over which the file's own sum is taken.
    std::vector<u8> sd_file(const std::vector<u8>& img) {
        std::vector<u8> file(mCD_SD_FILE_SIZE);
        mCD_SD_make_file(file.data(), img.data(), nullptr);
        return file;
    }
    using Run = sd_fixture::Run;
    template <typename F>
    Run run(F proc) {
        return sd_fixture::run(proc, 300);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it outlives both the
    // opening and the closing of the world.
    pi_test::ScratchDir dir_;
    FakeSd sd_;
    // One static buffer serves all the tests, so 4 MB are not part of each fixture object. Its
    // contents carry over from test to test.
    alignas(32) static inline u8 arena_[4 * 1024 * 1024];
};

// Covers the answers given when no adapter is found. The polled requests first answer "still
// working" (25, or 38 for pictures) and give the final 34 on the next call.
TEST_F(CardSd, WithoutAnAdapterEveryRequestGivesItsNoCardAnswer) {
    // The default stack: no device in either slot.
    mCsd_exitence_chk_start();
    // Soft reset is locked from the start of the check until its answer is collected, so the flag
    // has to be 1 again right after mCsd_exitence_chk.
    EXPECT_EQ(SoftResetEnable, 0);
    EXPECT_EQ(mCsd_exitence_chk(), 0) << "no card at the first check";
    EXPECT_EQ(SoftResetEnable, 1);
    EXPECT_EQ(mSdcardprobe_fg_chk(), 34);

    s32 count = 5;
    // The first call only hands the request over and answers 25; the second collects the result.
    EXPECT_EQ(mSD_mura_allcount_get(&count), 25);
    EXPECT_EQ(mSD_mura_allcount_get(&count), 34);
    u8 name[8];
    s32 index = 0;
    EXPECT_EQ(mSD_mura_nextname_get(name, &index), 25);
    EXPECT_EQ(mSD_mura_nextname_get(name, &index), 34);
    mCsd_sd_format_start();
    EXPECT_EQ(mCsd_sd_format_wait(), 34);
    u8 pic[64];
    EXPECT_EQ(mSD_sdcard_tiff_read(pic, sizeof pic, 3), 38);
    EXPECT_EQ(mSD_sdcard_tiff_read(pic, sizeof pic, 3), 34);

    // Without an adapter the moving info is 0 for a resident (player 2) and 1 for the traveller
    // (player 4). With an adapter the same two cases give 2 and 3.
    common_data.player_no = 2;
    mCD_movingInfo_set();
    EXPECT_EQ(mCD_movingInfo_get(), 0);
    common_data.player_no = 4;
    mCD_movingInfo_set();
    EXPECT_EQ(mCD_movingInfo_get(), 1);

    // The retention check and the repayment answer 34 with the SD flag.
    write_town(0, image(1, kLink, 1));
    Run r = run([](s32* s, s32* f) { return mCD_SD_CheckReten_SDmura(s, f); });
    EXPECT_EQ(r.answer, 34);
    EXPECT_EQ(r.sd, 1);
    r = run([](s32* s, s32* f) { return mCD_SD_repayment_SDmura(s, f, 0); });
    EXPECT_EQ(r.answer, 34);
    EXPECT_EQ(r.sd, 1);
}

// A finished job still occupies the worker until mCsd_thread_result_chk has collected it, so a
// second mSdcard_thread_init before that is refused with 0 and must not disturb the first job's
// result.
TEST_F(CardSd, TheWorkerTakesOneJobAtATime) {
    mSD_set_stack(&kFakeStack);
    sd_.format_code = 50;
    ASSERT_EQ(mSdcard_thread_init(3), 1);
    EXPECT_EQ(mSdcard_thread_init(7), 0) << "still pending";
    EXPECT_EQ(mSdcardprobe_fg_chk(), 50) << "the result word is the first job's";
    EXPECT_EQ(mCsd_thread_result_chk(), 1);
    // This second job has to be collected as well before the probe part starts.
    EXPECT_EQ(mSdcard_thread_init(7), 1);

    // Memory cards (8 KB sectors) are passed over; found only them, the
    // probe answers 0. The adapter's slot is tested.
    mCsd_thread_result_chk();
    // A bit mask of the slots that hold a device: 3 means both, 0 none. It is static because the
    // lambda must convert to a plain function pointer and so cannot capture.
    static s32 devices;
    mSD_stack probe = kFakeStack;
    probe.device = [](s32 slot) -> s32 { return (devices >> slot) & 1 ? 1 : -1; };
    // The answer names the slot that was tested: 40 for slot 0, 41 for slot 1.
    probe.test = [](s32 slot) -> s32 { return 40 + slot; };
    mSD_set_stack(&probe);
    // Removing the hook lets both slots pass as memory cards, which gives the "only memory cards"
    // case below.
    pc_card_set_faults(nullptr);
    devices = 3;
    EXPECT_EQ(mCsd_probe_chk(), 0);
    devices = 0;
    EXPECT_EQ(mCsd_probe_chk(), 34);
    PcCardFaults f{};
    f.before = sd_slot_probe;  // slot 1 is no memory card
    pc_card_set_faults(&f);
    devices = 3;
    // Slot 0 is passed over as a memory card and slot 1 is tested, hence 40 + 1. The drive number
    // is remembered as well.
    EXPECT_EQ(mCsd_probe_chk(), 41);
    EXPECT_EQ(mCsd_nowdrive_get(), 1);
}

// The picture request answers 38 while it runs and holds back its real answer until call 112, even
// when the missing adapter could be reported sooner.
TEST_F(CardSd, PictureSaveHoldsItsAnswerTo112Calls) {
    // One byte less than 614400 is refused and leaves no buffer set, although the pointer itself
    // is valid.
    mCsd_Set_EfbTextureBuffer_p(arena_, 614399);
    EXPECT_EQ(mCsd_Get_EfbTextureBuffer_p(), nullptr);
    static u8 picture[614400];  // the picture is read: it must be as large as said
    mCsd_Set_EfbTextureBuffer_p(picture, 614400);
    EXPECT_EQ(mCsd_Get_EfbTextureBuffer_p(), picture);

    s32 calls = 0, answer = 38;
    // The limit of 200 turns a request that does not finish into a failed expectation instead of
    // an endless loop.
    while (answer == 38 && calls < 200) {
        answer = mCD_SaveTiff_sdcard_bg();
        calls++;
    }
    EXPECT_EQ(calls, 112);
    EXPECT_EQ(answer, 34);
    EXPECT_EQ(SoftResetEnable, 1);

    mSD_set_stack(&kFakeStack);
    // The fake answers 48 to the picture write, so the search for a free number has to give up by
    // itself; the fake's counter then stands at 100.
    sd_.tiff_code = 48;
    calls = 0;
    answer = 38;
    while (answer == 38 && calls < 200) answer = (calls++, mCD_SaveTiff_sdcard_bg());
    EXPECT_EQ(answer, 48) << "no free photo number";
    EXPECT_EQ(sd_.tiff_written, 100u);
    mCsd_Set_EfbTextureBuffer_p(nullptr, 0);
}

// Checks the header as well as the contents: link at bytes 12 and 13, flags at 18 (image) and 19
// (diary), where 1 means compressed and 0 raw. Two-byte values are low byte first, so 0x8936 is
// stored as 0x36, 0x89.
TEST_F(CardSd, LandFileKeepsImageAndDiaryCompressedOrRaw) {
    std::vector<u8> img = image(0, kLink, 7);
    std::vector<u8> diary(mCD_SD_DIARY_SIZE, 0x11);
    std::vector<u8> file(mCD_SD_FILE_SIZE);
    mCD_SD_make_file(file.data(), img.data(), diary.data());
    EXPECT_EQ(file[18], 1);
    EXPECT_EQ(file[19], 1);
    EXPECT_EQ(file[16] | (file[17] << 8), 0x8936);
    EXPECT_EQ(memcmp(&file[2], &img[20], 8), 0);
    EXPECT_EQ(file[12] | (file[13] << 8), kLink);
    EXPECT_TRUE(mCD_SD_file_sum_ok(file.data()));
    std::vector<u8> back(COMMON_DATA_SAVE_IMAGE_SIZE), dback(mCD_SD_DIARY_SIZE);
    ASSERT_TRUE(mCD_SD_get_image(file.data(), back.data()));
    EXPECT_EQ(back, img);
    ASSERT_TRUE(mCD_SD_get_diary(file.data(), dback.data()));
    EXPECT_EQ(dback, diary);

    // Noise does not shrink: stored raw with flag 0; no diary: zero, flag 0.
    std::mt19937 rng(5);
    // The fixed seed makes the same noise on each run. The noise also overwrites the image's sum,
    // which shows that packing and unpacking do not depend on a valid image.
    for (u8& b : img) b = static_cast<u8>(rng());
    mCD_SD_make_file(file.data(), img.data(), nullptr);
    EXPECT_EQ(file[18], 0);
    EXPECT_EQ(file[19], 0);
    EXPECT_TRUE(std::all_of(file.begin() + mCD_SD_DIARY_AT, file.end(), [](u8 b) { return b == 0; }));
    ASSERT_TRUE(mCD_SD_get_image(file.data(), back.data()));
    EXPECT_EQ(back, img);

    // Hostile files: a damaged stream or an unknown flag is refused.
    std::vector<u8> bad = sd_file(image(0, kLink, 1));
    // The file's sum is not repaired here, and mCD_SD_get_image is called directly, so the refusal
    // has to come from unpacking itself.
    bad[mCD_SD_IMAGE_AT + 4] ^= 0xFF;
    EXPECT_FALSE(mCD_SD_get_image(bad.data(), back.data()));
    bad = sd_file(image(0, kLink, 1));
    // Only flags 0 and 1 are known, so 2 must not be taken for either of them.
    bad[18] = 2;
    EXPECT_FALSE(mCD_SD_get_image(bad.data(), back.data()));
}

// The blanks that fill up the typed name are dropped: the 8 bytes "MYTOWN  " give the stem MYTOWN.
// Switching between TMP and PLV replaces the ending and keeps the stem, and the comparison works
// with either ending.
TEST_F(CardSd, FileNamesComeFromTheTypedNameOnly) {
    mCsd_set_mura_filename(kSdName);
    EXPECT_STREQ(mCsd_mura_filename(), "MYTOWN.PLV");
    mCsd_set_mura_filename_tmp_set();
    EXPECT_STREQ(mCsd_mura_filename(), "MYTOWN.TMP");
    EXPECT_TRUE(mCsd_mura_filename_equal_cgeck(kSdName));
    mCsd_set_mura_filename_plv_set();
    EXPECT_STREQ(mCsd_mura_filename(), "MYTOWN.PLV");
    // The name's characters are compared with the same places of the town
    // name only: a town name that goes on after them still matches.
    const u8 longer[8] = {'M', 'Y', 'T', 'O', 'W', 'N', '2', ' '};
    EXPECT_TRUE(mCsd_mura_filename_equal_cgeck(longer));
    // The sixth character differs, X against N, and lies within the typed name, so this one does
    // not match.
    const u8 other[8] = {'M', 'Y', 'T', 'O', 'W', 'X', ' ', ' '};
    EXPECT_FALSE(mCsd_mura_filename_equal_cgeck(other));
    // A name outside the town files' form is kept as typed, and the card's
    // jobs refuse it before anything reaches a path.
    const u8 hostile[8] = {'.', '.', '/', 'x', '\\', ':', ' ', ' '};
    mCsd_set_mura_filename(hostile);
    EXPECT_STREQ(mCsd_mura_filename(), "../x\\:.PLV");
    const u8 data[4] = {1, 2, 3, 4};
    // These calls go to the real card stack and not to the fake, since the refusal with 51 is made
    // there.
    EXPECT_EQ(mSD_card_stack.mura_write(data, 4, 1, mCsd_mura_filename()), 51);
    EXPECT_EQ(mSD_card_stack.remove(mCsd_mura_filename()), 51);
}

// Having an adapter adds 2 and being the traveller adds 1, so the traveller with an adapter gets
// 3. Setting it again starts afresh and stays at 3.
TEST_F(CardSd, MovingInfoFollowsTheAdapterAndTheTraveller) {
    mSD_set_stack(&kFakeStack);
    common_data.player_no = 1;
    mCD_movingInfo_set();
    EXPECT_EQ(mCD_movingInfo_get(), 2);
    common_data.player_no = 4;
    mCD_movingInfo_set();
    EXPECT_EQ(mCD_movingInfo_get(), 3);
    mCD_movingInfo_set();
    EXPECT_EQ(mCD_movingInfo_get(), 3);
}

// Abandonment works on the memory card alone, so no SD stack is set. It clears the cast-off flag
// and the link in both copies and renews their sums, leaving the town's other data, seen by the
// marker, in place.
TEST_F(CardSd, AbandonmentMakesTheCastOffTownOrdinary) {
    write_town(0, image(1, kLink, 3));
    Run r = run([](s32* s, s32* f) { return mCD_abandonment_SDmura(s, f); });
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(r.slot, 0);
    EXPECT_EQ(r.sd, 0);
    for (s32 row : {mCD_FILE_LAND, mCD_FILE_LAND_BACKUP}) {
        std::vector<u8> part = town_part(0, row);
        ASSERT_FALSE(part.empty());
        EXPECT_EQ(part[mCD_CASTOFF_AT], 0);
        // Joining the two link bytes with OR gives 0 only if both are 0, so their order does not
        // matter here.
        EXPECT_EQ(part[mCD_LINK_ID_AT] | part[mCD_LINK_ID_AT + 1], 0);
        EXPECT_EQ(part[kMarkerAt], 3);
        EXPECT_EQ(mFRm_ReturnCheckSum(part.data(), COMMON_DATA_SAVE_IMAGE_SIZE), 0);
    }
    EXPECT_EQ(SoftResetEnable, 1);
}

// All three operations need a cast-off town on the memory card. With castoff 0 they stop with 22
// before writing, which the comparison with the earlier bytes confirms.
TEST_F(CardSd, AnOrdinaryTownAnswers22Everywhere) {
    mSD_set_stack(&kFakeStack);
    write_town(0, image(0, 0, 3));
    const std::vector<u8> before = town_part(0, mCD_FILE_LAND);
    EXPECT_EQ(run([](s32* s, s32* f) { return mCD_abandonment_SDmura(s, f); }).answer, 22);
    EXPECT_EQ(run([](s32* s, s32* f) { return mCD_SD_CheckReten_SDmura(s, f); }).answer, 22);
    EXPECT_EQ(run([](s32* s, s32* f) { return mCD_SD_repayment_SDmura(s, f, 0); }).answer, 22);
    EXPECT_EQ(town_part(0, mCD_FILE_LAND), before);
}

// A file counts as the right one only if both its town and its link agree with the cast-off town.
// If none does, the answer tells how near the search came.
TEST_F(CardSd, RetentionFindsTheFileWithTheCastOffTownsLink) {
    mSD_set_stack(&kFakeStack);
    write_town(0, image(1, kLink, 1));
    const std::vector<u8> other_link = sd_file(image(0, 0x0999, 2));
    const std::vector<u8> right = sd_file(image(0, kLink, 3));
    // The live save briefly becomes another town so that image() builds one with the same link. It
    // is put back at once, because later images are taken from the same save.
    Save_Get(land_id) = 0x3055;
    memcpy(Save_Get(land_name), "Elm   ", 6);
    const std::vector<u8> other_town = sd_file(image(0, kLink, 4));
    Save_Get(land_id) = kTownId;
    memcpy(Save_Get(land_name), kTown, 6);
    std::vector<u8> broken = right;
    // One flipped bit without a renewed sum is enough to make the file count as broken.
    broken[5000] ^= 1;

    using Files = std::vector<std::pair<std::string, std::vector<u8>>>;
    struct Case {
        const char* what;
        Files files;
        s32 answer;
    };
    // A full match gives 0, the right town with a wrong link 47, another town 28. A broken file
    // counts only under the town's own SD name (49); under another name it is passed over, as if
    // no file were there (29).
    const Case cases[] = {
        {"other link, then the right one", {{"A.PLV", other_link}, {"B.PLV", right}}, 0},
        {"only other links", {{"A.PLV", other_link}, {"B.PLV", other_link}}, 47},
        {"another town only", {{"A.PLV", other_town}}, 28},
        {"broken file of the town's name", {{"MYTOWN.PLV", broken}}, 49},
        {"broken file of another name", {{"ZZ.PLV", broken}}, 29},
        {"no town file", {}, 29},
        {"other link beats a broken file", {{"A.PLV", other_link}, {"MYTOWN.PLV", broken}}, 47},
    };
    for (const Case& c : cases) {
        sd_.files = c.files;
        Run r = run([](s32* s, s32* f) { return mCD_SD_CheckReten_SDmura(s, f); });
        EXPECT_EQ(r.answer, c.answer) << c.what;
    }
    sd_.files = {{"A.PLV", right}};
    // Even a card error while reading a file is passed over here and ends in 29, whereas the
    // station check hands the same code 50 on to its caller.
    sd_.read_code = 50;
    EXPECT_EQ(run([](s32* s, s32* f) { return mCD_SD_CheckReten_SDmura(s, f); }).answer, 29)
        << "an unreadable file, then the end of the listing";
}

// Repayment merges two towns: the players come from the cast-off town on the memory card and the
// rest from the SD file. That file is removed only once the town is back.
TEST_F(CardSd, RepaymentBringsTheSdTownBackAndRemovesItsFile) {
    mSD_set_stack(&kFakeStack);
    // The cast-off town's players differ from the SD town's.
    std::vector<u8> castoff = image(1, kLink, 1);
    // This byte lies in the players' part of the image. 0xAB here against 0x01 in the SD town
    // shows which side the players were taken from.
    castoff[448 + 100] = 0xAB;
    fix_sum(castoff.data());
    write_town(0, castoff);
    std::vector<u8> sd_town = image(0, kLink, 9);
    sd_town[448 + 100] = 0x01;
    fix_sum(sd_town.data());
    sd_.files = {{"MYTOWN.PLV", sd_file(sd_town)}};

    // Write protection ends the repayment with 37 although the file could be read. The SD flag and
    // slot 1 say that the answer is about the SD drive.
    sd_.write_protect = 37;
    Run r = run([](s32* s, s32* f) { return mCD_SD_repayment_SDmura(s, f, 0); });
    EXPECT_EQ(r.answer, 37);
    EXPECT_EQ(r.sd, 1);
    EXPECT_EQ(r.slot, 1) << "the SD drive";
    sd_.write_protect = 0;

    // A file whose sum is good but whose stream is broken is refused, and
    // the memory-card town stays as it was.
    std::vector<u8> hostile = sd_file(sd_town);
    // The damage below only matters to a compressed image; in a raw one (flag 0) the 0xFF bytes
    // would pass as plain data.
    ASSERT_EQ(hostile[18], 1);
    memset(&hostile[mCD_SD_IMAGE_AT + 12], 0xFF, 64);
    // An SD file keeps its own sum in bytes 0 and 1, unlike an image with 18 and 19. Renewing it
    // lets the file pass the sum check, so the refusal must come from unpacking.
    hostile[0] = hostile[1] = 0;
    const u16 s = mFRm_GetFlatCheckSum(hostile.data(), mCD_SD_FILE_SIZE, 0);
    hostile[0] = static_cast<u8>(s);
    hostile[1] = static_cast<u8>(s >> 8);
    sd_.files = {{"MYTOWN.PLV", hostile}};
    r = run([](s32* s, s32* f) { return mCD_SD_repayment_SDmura(s, f, 0); });
    EXPECT_EQ(r.answer, 41);
    // The image has to unpack completely before the card is written or the file removed; otherwise
    // a bad file could cost the player both halves of the town.
    EXPECT_EQ(town_part(0, mCD_FILE_LAND), castoff);
    EXPECT_TRUE(sd_.removed.empty());

    sd_.files = {{"MYTOWN.PLV", sd_file(sd_town)}};
    r = run([](s32* s, s32* f) { return mCD_SD_repayment_SDmura(s, f, 0); });
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(r.sd, 0);
    for (s32 row : {mCD_FILE_LAND, mCD_FILE_LAND_BACKUP}) {
        std::vector<u8> part = town_part(0, row);
        ASSERT_FALSE(part.empty());
        EXPECT_EQ(part[kMarkerAt], 9) << "the SD town's data";
        EXPECT_EQ(part[448 + 100], 0xAB) << "the cast-off town's players";
        EXPECT_EQ(part[mCD_CASTOFF_AT], 0);
        EXPECT_EQ(part[mCD_LINK_ID_AT] | part[mCD_LINK_ID_AT + 1], 0);
        EXPECT_EQ(mFRm_ReturnCheckSum(part.data(), COMMON_DATA_SAVE_IMAGE_SIZE), 0);
    }
    // Comparing the whole list also shows that the refused attempts before this one removed
    // nothing.
    EXPECT_EQ(sd_.removed, std::vector<std::string>{"MYTOWN.PLV"});
}

}  // namespace

namespace {

// The order keeps the town from being lost: the memory-card copy is marked cast off only after the
// SD file has been written. Any failure before that leaves the ordinary town as it was.
TEST_F(CardSd, MovingATownWritesTheSdFileBeforeTheCastOffTown) {
    const std::vector<u8> town = image(0, 0, 5);
    write_town(0, town);
    auto move = [](s32* s, s32* f) { return mCD_SaveLand_sdcard_bg(s, f); };

    // No adapter: found and loaded, then 34 with the SD flag at call 112.
    Run r = run(move);
    EXPECT_EQ(r.answer, 34);
    EXPECT_EQ(r.sd, 1);
    EXPECT_EQ(r.calls, 112);
    EXPECT_EQ(town_part(0, mCD_FILE_LAND), town);

    // The SD write fails: the memory-card town is untouched.
    mSD_set_stack(&kFakeStack);
    // A code queued here is the answer to an SD write. 41 is final and ends the move, while 46
    // further down means busy and leads to another try.
    sd_.write_codes = {41};
    r = run(move);
    EXPECT_EQ(r.answer, 41);
    EXPECT_EQ(r.sd, 1);
    EXPECT_EQ(r.slot, 1);
    EXPECT_EQ(town_part(0, mCD_FILE_LAND), town);
    EXPECT_EQ(town_part(0, mCD_FILE_LAND_BACKUP), town);
    EXPECT_TRUE(sd_.files.empty());

    // Busy once, then written.
    sd_.write_codes = {46};
    r = run(move);
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(r.sd, 0);
    EXPECT_EQ(r.slot, 0);
    ASSERT_EQ(sd_.files.size(), 1u);
    EXPECT_EQ(sd_.files[0].first, "MYTOWN.PLV");
    std::vector<u8> file = sd_.files[0].second;
    ASSERT_EQ(file.size(), mCD_SD_WRITE_SIZE);
    // The move writes only mCD_SD_WRITE_SIZE bytes, but the sum covers mCD_SD_FILE_SIZE, so the
    // rest is filled with zeros before checking.
    file.resize(mCD_SD_FILE_SIZE, 0);
    EXPECT_TRUE(mCD_SD_file_sum_ok(file.data()));
    std::vector<u8> sd_town(COMMON_DATA_SAVE_IMAGE_SIZE);
    ASSERT_TRUE(mCD_SD_get_image(file.data(), sd_town.data()));
    const u16 link = static_cast<u16>(file[12] | (file[13] << 8));
    // The town started with link 0, so the move made this one. It must not be 0 and must be the
    // same in the file header, the SD town and both memory-card copies, since the retention check
    // pairs them by it.
    EXPECT_NE(link, 0);
    EXPECT_EQ(sd_town[mCD_LINK_ID_AT] | (sd_town[mCD_LINK_ID_AT + 1] << 8), link);
    EXPECT_EQ(sd_town[mCD_CASTOFF_AT], 0);
    EXPECT_EQ(sd_town[kMarkerAt], 5);
    // Moving rewrites the villagers, so the 20 bytes of their ids from the old image are kept at a
    // separate place in the SD town.
    EXPECT_EQ(memcmp(&sd_town[mCD_VILLAGER_IDS_AT], &town[115024], 20), 0);
    EXPECT_EQ(mFRm_ReturnCheckSum(sd_town.data(), COMMON_DATA_SAVE_IMAGE_SIZE), 0);
    for (s32 row : {mCD_FILE_LAND, mCD_FILE_LAND_BACKUP}) {
        std::vector<u8> part = town_part(0, row);
        EXPECT_EQ(part[mCD_CASTOFF_AT], 1);
        EXPECT_EQ(part[mCD_LINK_ID_AT] | (part[mCD_LINK_ID_AT + 1] << 8), link);
        EXPECT_EQ(mFRm_ReturnCheckSum(part.data(), COMMON_DATA_SAVE_IMAGE_SIZE), 0);
    }

    // A file of that name exists: 45 unless overwriting.
    write_town(0, town);
    r = run(move);
    EXPECT_EQ(r.answer, 45);
    EXPECT_EQ(town_part(0, mCD_FILE_LAND), town);
    r = run([](s32* s, s32* f) { return mCD_SaveLand_sdcard_pileup_bg(s, f); });
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(town_part(0, mCD_FILE_LAND)[mCD_CASTOFF_AT], 1);

    // The way back: the retention check finds the file, the repayment
    // brings the town back.
    sd_.files[0].second.resize(mCD_SD_FILE_SIZE, 0);
    EXPECT_EQ(run([](s32* s, s32* f) { return mCD_SD_CheckReten_SDmura(s, f); }).answer, 0);
    EXPECT_EQ(run([](s32* s, s32* f) { return mCD_SD_repayment_SDmura(s, f, 0); }).answer, 0);
    std::vector<u8> back = town_part(0, mCD_FILE_LAND);
    EXPECT_EQ(back[mCD_CASTOFF_AT], 0);
    EXPECT_EQ(back[kMarkerAt], 5);
}

}  // namespace

namespace {

// The station check compares the town on the memory card, the one on the SD card and the live one
// before a trip. Which of them must agree depends on the moving info: 2 for a resident leaving, 3
// for a traveller going home.
TEST_F(CardSd, StationCheckAnswersByTheOtherTown) {
    auto check = [](s32* s, s32* f) { return mCD_SD_CheckStation_bg(s, f); };
    write_town(0, image(0, 0, 1));
    Run r = run(check);
    EXPECT_EQ(r.answer, 34) << "no adapter";
    EXPECT_EQ(r.sd, 1);
    EXPECT_EQ(r.calls, 1) << "answers at once";

    mSD_set_stack(&kFakeStack);
    Save_Get(land_id) = 0x3055;
    memcpy(Save_Get(land_name), "Elm   ", 6);
    const std::vector<u8> elm = image(0, 0, 2);
    Save_Get(land_id) = kTownId;
    memcpy(Save_Get(land_name), kTown, 6);
    // It carries marker 3 while the card's town has marker 1, so the answer 26 rests on the town's
    // identity and not on equal contents.
    const std::vector<u8> oak = image(0, 0, 3);

    // A resident of the memory-card town; the SD card holds the next town.
    struct Case {
        const char* what;
        std::vector<u8> file;
        s32 read_code;
        s32 answer;
    };
    std::vector<u8> broken = sd_file(elm);
    broken[100] ^= 1;
    std::vector<u8> bad_stream = sd_file(elm);
    memset(&bad_stream[mCD_SD_IMAGE_AT + 12], 0xFF, 64);
    bad_stream[0] = bad_stream[1] = 0;
    const u16 s = mFRm_GetFlatCheckSum(bad_stream.data(), mCD_SD_FILE_SIZE, 0);
    bad_stream[0] = static_cast<u8>(s);
    bad_stream[1] = static_cast<u8>(s >> 8);
    // Damage to the file itself and read code 41 are both reported as 17, while the card error 50
    // comes through unchanged.
    const Case cases[] = {
        {"another town", sd_file(elm), 0, 1},
        {"this same town", sd_file(oak), 0, 26},
        {"bad checksum", broken, 0, 17},
        {"damaged stream", bad_stream, 0, 17},
        {"unreadable", sd_file(elm), 41, 17},
        {"card error", sd_file(elm), 50, 50},
    };
    for (const Case& c : cases) {
        // Moving info and file name are set anew for each case, so no case depends on what the run
        // before it left behind.
        mCD_moving_info = 2;
        mCsd_set_mura_filename(kSdName);
        sd_.files = {{"MYTOWN.PLV", c.file}};
        sd_.read_code = c.read_code;
        r = run(check);
        EXPECT_EQ(r.answer, c.answer) << c.what;
    }
    sd_.read_code = 0;

    // A traveller in the SD town going home to the memory card.
    Save_Get(land_id) = 0x3055;
    memcpy(Save_Get(land_name), "Elm   ", 6);
    mCD_moving_info = 3;
    mCsd_set_mura_filename(kSdName);
    sd_.files = {{"MYTOWN.PLV", sd_file(elm)}};
    // The home town kept for the trip is the 10 bytes at offset 20 of its image. With Oak's bytes
    // the memory card matches and the answer is 1; with Elm's it does not, which gives 30.
    memcpy(S_keep_landinfo, &oak[20], 10);
    EXPECT_EQ(run(check).answer, 1);
    memcpy(S_keep_landinfo, &elm[20], 10);
    EXPECT_EQ(run(check).answer, 30) << "not the home town kept for the trip";
    // Now the SD file holds Oak while the live town is Elm, so the file is not the town the
    // traveller is standing in.
    sd_.files = {{"MYTOWN.PLV", sd_file(oak)}};
    r = run(check);
    EXPECT_EQ(r.answer, mCD_RESULT_OTHER_LAND) << "this town is not the SD town";
    EXPECT_EQ(r.sd, 1);
}

}  // namespace

namespace {

// After a good main part a failing backup write still answers success; the
// old backup stays whole.
TEST_F(CardSd, AFailingBackupWriteKeepsTheOldBackup) {
    const std::vector<u8> castoff = image(1, kLink, 3);
    write_town(0, castoff);
    // Writes after the first committed write (the main part's) fail.
    static s32 phase;
    // phase is 0 before any write, 1 once the main part is being written and 2 after the close
    // that follows. It is static so the captureless hook can reach it, and is set here so that a
    // repeated run starts at 0.
    phase = 0;
    PcCardFaults f{};
    f.before = [](const char* call, s32 chan, const char* name, void*) -> s32 {
        if (strcmp(call, "CARDWrite") == 0) {
            // Only writes in phase 2 fail, and those belong to the backup; the main part's writes
            // ran in phases 0 and 1.
            if (phase == 2) return CARD_RESULT_IOERROR;
            phase = 1;
        }
        if (strcmp(call, "CARDClose") == 0 && phase == 1) phase = 2;
        // Other calls still go through the fixture's own hook, so slot 1 stays no memory card
        // although this hook has replaced it.
        return sd_slot_probe(call, chan, name, nullptr);
    };
    pc_card_set_faults(&f);
    Run r = run([](s32* s, s32* fl) { return mCD_abandonment_SDmura(s, fl); });
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(town_part(0, mCD_FILE_LAND)[mCD_CASTOFF_AT], 0);
    // The two copies now differ: the main part is ordinary, and the backup is still the complete
    // cast-off town, byte for byte.
    EXPECT_EQ(town_part(0, mCD_FILE_LAND_BACKUP), castoff);
}

}  // namespace
