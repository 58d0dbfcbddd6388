// The cast-off town's retention check, repayment and abandonment over the
// simulated SD card in slot B: town files placed with mtools on a volume
// made by the FAT builder, the memory-card town in a host folder.
#include "save/m_card_sd.h"

#include "frame/brevik.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "save/m_card.h"
#include "save/m_card_file.h"
#include "save/m_card_work.h"
#include "save/m_flashrom.h"
#include "sd_card_fixture.h"
#include "sd_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

const u8 kTown[6] = {'O', 'a', 'k', ' ', ' ', ' '};
const u8 kSdName[8] = {'M', 'Y', 'T', 'O', 'W', 'N', ' ', ' '};
constexpr u16 kTownId = 0x3021;
// The cast-off town and its SD file carry the same value when they belong together; the retention
// cases vary it to make a mismatch.
constexpr u16 kLink = 0x1234;
// One byte inside the town design block. Images get different values here, so a single read after
// a procedure tells which town the data came from.
constexpr u32 kMarkerAt = SAVE_TOWN_DESIGN_OFFSET + 100;
const std::string kFolder = "/PRIVATE/VANTOR/HALVORSK/PELLAVI";


// The base SetUp runs first and the base TearDown last, so the simulated card outlives the world
// opened over it. The town set up in common data here is what image() turns into save images.
class CardSdOnCard : public sdcard_fix::Card {
protected:
    void SetUp() override {
        sdcard_fix::Card::SetUp();
        sd_fixture::open_world(arena_, sizeof arena_, &sd_);
        mSD_set_stack(nullptr);  // the real card stack
        Save_Get(land_id) = kTownId;
        std::memcpy(Save_Get(land_name), kTown, 6);
        common_data.now_private = &Save_Get(private_info)[0];
        common_data.player_no = 0;
    }
    void TearDown() override {
        sd_fixture::close_world();
        mCD_SD_static_clear();
        mSD_static_clear();
        brevik_CleanupArena();
        sdcard_fix::Card::TearDown();
    }

    // A fresh card with the town files' folder, holding these files in
    // this order.
    void fresh_card(const std::vector<std::pair<std::string, std::vector<u8>>>& files) {
        ASSERT_EQ(pi_test::run_tool("make_fat_card.py", {img, "--sectors", std::to_string(kSectors), "--mkdir",
                                                        kFolder}),
                  0);
        load();
        for (const auto& [name, bytes] : files) place(kFolder + "/" + name, std::string(bytes.begin(), bytes.end()));
    }

    // Builds a town image from common data, then patches its link, SD name and marker by hand.
    // These edits break the sum made with the image, so fix_sum has to come last. The cast-off
    // flag is set just for the build and cleared again, leaving common data an ordinary town.
    std::vector<u8> image(u8 castoff, u16 link, u8 marker) {
        Save_Get(castoff_flag) = castoff;
        std::vector<u8> img(COMMON_DATA_SAVE_IMAGE_SIZE);
        mFRm_MakeLandImage(img.data());
        // Low byte first: link 0x1234 is stored as 0x34, 0x12.
        img[mCD_LINK_ID_AT] = static_cast<u8>(link);
        img[mCD_LINK_ID_AT + 1] = static_cast<u8>(link >> 8);
        std::memcpy(&img[mCD_SD_NAME_AT], kSdName, 8);
        img[kMarkerAt] = marker;
        fix_sum(img.data());
        Save_Get(castoff_flag) = 0;
        return img;
    }
    // The sum covers its own two bytes at 18 and 19, so they are zeroed before it is computed and
    // then filled low byte first. A later edit of the image needs this again, or its checksum no
    // longer comes to 0.
    static void fix_sum(u8* img) {
        img[18] = img[19] = 0;
        const u16 s = mFRm_GetFlatCheckSum(img, COMMON_DATA_SAVE_IMAGE_SIZE, 0);
        img[18] = static_cast<u8>(s);
        img[19] = static_cast<u8>(s >> 8);
    }
    static void write_town(const std::vector<u8>& img) {
        std::vector<u8> file(0x72000, 0);
        std::memcpy(&file[mCD_get_offset(mCD_FILE_LAND)], img.data(), img.size());
        std::memcpy(&file[mCD_get_offset(mCD_FILE_LAND_BACKUP)], img.data(), img.size());
        pi_test::write_file("save/card_a/PellavineIvra_MURA", file);
    }
    // A file of the wrong size gives an empty vector, so callers check for that before indexing
    // into the result.
    static std::vector<u8> town_part(s32 row) {
        std::vector<u8> f = pi_test::read_file("save/card_a/PellavineIvra_MURA");
        if (f.size() != 0x72000) return {};
        const u32 at = mCD_get_offset(row);
        return std::vector<u8>(f.begin() + at, f.begin() + at + COMMON_DATA_SAVE_IMAGE_SIZE);
    }
    static std::vector<u8> sd_file(const std::vector<u8>& img) {
        std::vector<u8> file(mCD_SD_FILE_SIZE);
        mCD_SD_make_file(file.data(), img.data(), nullptr);
        return file;
    }
    std::vector<u8> on_card(const std::string& name) {
        const std::string t = type(kFolder + "/" + name);
        return std::vector<u8>(t.begin(), t.end());
    }

    sd_fixture::FakeSd sd_;  // only its slot: no memory card in slot B
    alignas(32) static inline u8 arena_[4 * 1024 * 1024];
};

sd_fixture::Run retention() {
    return sd_fixture::run([](s32* s, s32* f) { return mCD_SD_CheckReten_SDmura(s, f); }, 300);
}
sd_fixture::Run repayment() {
    return sd_fixture::run([](s32* s, s32* f) { return mCD_SD_repayment_SDmura(s, f, 0); }, 300);
}

TEST_F(CardSdOnCard, RetentionAnswersByTheTownFilesOnTheCard) {
    write_town(image(1, kLink, 1));
    const std::vector<u8> other_link = sd_file(image(0, 0x0999, 2));
    const std::vector<u8> right = sd_file(image(0, kLink, 3));
    // image() takes the id and name from common data, so they are switched for this one build and
    // put back after it. The link stays right, which leaves the town itself as the mismatch:
    // answer 28, not 47.
    Save_Get(land_id) = 0x3055;
    std::memcpy(Save_Get(land_name), "Elm   ", 6);
    const std::vector<u8> other_town = sd_file(image(0, kLink, 4));
    Save_Get(land_id) = kTownId;
    std::memcpy(Save_Get(land_name), kTown, 6);
    std::vector<u8> broken = right;
    // Flipped after the sums were made, so the file no longer matches them.
    broken[5000] ^= 1;

    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::vector<u8>>> files;
        s32 answer;
    };
    // The first row needs the search to go on past a file whose link is 0x0999; with nothing but
    // such files the answer is 47.
    const Case cases[] = {
        {"another link, then the right one", {{"A.PLV", other_link}, {"B.PLV", right}}, 0},
        {"only other links", {{"A.PLV", other_link}, {"B.PLV", other_link}}, 47},
        {"another town only", {{"A.PLV", other_town}}, 28},
        {"a broken file of the town's name", {{"MYTOWN.PLV", broken}}, 49},
        {"no town file", {}, 29},
        // Names outside the town files' rule are not listed at all.
        {"the right town under a name that is no town's", {{"MY-TOWN.PLV", right}}, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_card(c.files);
        const sd_fixture::Run r = retention();
        EXPECT_EQ(r.answer, c.answer);
        if (c.answer != 0) {
            EXPECT_EQ(r.sd, 1);
            EXPECT_EQ(r.slot, 1) << "the SD drive";
        }
        EXPECT_EQ(SoftResetEnable, 1);
        fsck_clean();
    }
    // No card at all is told apart from a card without town files: 34 here against 29 above.
    sdsim::Card::uninstall();  // the card taken out
    EXPECT_EQ(retention().answer, 34);
    card.install();
}

TEST_F(CardSdOnCard, RepaymentBringsTheTownBackAndRemovesItsFile) {
    std::vector<u8> castoff = image(1, kLink, 1);
    // The players' byte is 0xAB in the cast-off town and 0x01 in the SD town, while the marker is
    // 1 and 9. A right merge therefore reads 0xAB with 9, a pair that neither source holds by
    // itself.
    castoff[448 + 100] = 0xAB;  // the cast-off town's players
    fix_sum(castoff.data());
    write_town(castoff);
    std::vector<u8> sd_town = image(0, kLink, 9);
    sd_town[448 + 100] = 0x01;
    fix_sum(sd_town.data());
    const std::vector<u8> file = sd_file(sd_town);
    fresh_card({{"MYTOWN.PLV", file}});

    // A write-protected card: 37 from the SD drive, nothing changed.
    save();
    card.inverted = true;
    sd_fixture::Run r = repayment();
    card.inverted = false;
    EXPECT_EQ(r.answer, 37);
    EXPECT_EQ(r.sd, 1);
    EXPECT_EQ(r.slot, 1);
    EXPECT_EQ(town_part(mCD_FILE_LAND), castoff);
    EXPECT_EQ(on_card("MYTOWN.PLV"), file);

    // The refusal left both sides whole, so the same call succeeds once the card is writable.
    r = repayment();
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(r.sd, 0);
    for (s32 row : {mCD_FILE_LAND, mCD_FILE_LAND_BACKUP}) {
        const std::vector<u8> part = town_part(row);
        ASSERT_FALSE(part.empty());
        EXPECT_EQ(part[kMarkerAt], 9) << "the SD town's data";
        EXPECT_EQ(part[448 + 100], 0xAB) << "the cast-off town's players";
        EXPECT_EQ(part[mCD_CASTOFF_AT], 0);
        EXPECT_EQ(part[mCD_LINK_ID_AT] | part[mCD_LINK_ID_AT + 1], 0);
        EXPECT_EQ(mFRm_ReturnCheckSum(part.data(), COMMON_DATA_SAVE_IMAGE_SIZE), 0);
    }
    EXPECT_EQ(listing(kFolder).find("MYTOWN"), std::string::npos) << listing(kFolder);
    fsck_clean();
    // Repaid, the town is no cast-off town any more.
    EXPECT_EQ(retention().answer, 22);
}

TEST_F(CardSdOnCard, AbandonmentKeepsTheSdFile) {
    // The two towns share the link but differ in the marker, 3 here and 9 on the SD card, so a
    // town fetched from the SD file would show.
    write_town(image(1, kLink, 3));
    const std::vector<u8> file = sd_file(image(0, kLink, 9));
    fresh_card({{"MYTOWN.PLV", file}});
    const sd_fixture::Run r = sd_fixture::run([](s32* s, s32* f) { return mCD_abandonment_SDmura(s, f); }, 300);
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(r.slot, 0);
    const std::vector<u8> part = town_part(mCD_FILE_LAND);
    ASSERT_FALSE(part.empty());
    EXPECT_EQ(part[mCD_CASTOFF_AT], 0);
    EXPECT_EQ(part[kMarkerAt], 3) << "still the cast-off town's own data";
    EXPECT_EQ(on_card("MYTOWN.PLV"), file);
    EXPECT_EQ(retention().answer, 22);
    fsck_clean();
}

}  // namespace
