// The train trips between a memory-card town and its SD town over the
// in-memory SD stack and host-folder memory cards: the game start on
// arrival, the station's save before the trip, and the station check run
// as the SD worker's job.
#include "save/m_card_sd.h"

#include "frame/brevik.h"
#include "frame/graph.h"
#include "save/m_card.h"
#include "save/m_card_file.h"
#include "save/m_card_game_start.h"
#include "save/m_card_station.h"
#include "save/m_card_work.h"
#include "frame/m_common_data.h"
#include "save/m_flashrom.h"
#include "player_records/m_private.h"
#include "pi_test.h"
#include "sd_fixture.h"
#include "scenes/ruvex_town_save.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace sd_fixture;
using Bytes = std::vector<u8>;

const u8 kSdName[8] = {'M', 'Y', 'T', 'O', 'W', 'N', ' ', ' '};
constexpr u16 kOakId = 0x3021;  // the memory-card town
constexpr u16 kElmId = 0x3055;  // the SD town

// The same id goes into the resident's record in Oak and into the passport record, so the two can
// be matched as one person. The empty braces zero the fields not set here.
Personal_id traveller_id() {
    Personal_id pid{};
    std::memcpy(pid.player_name, "TRAVEL", 6);
    std::memcpy(pid.land_name, "Oak   ", 6);
    pid.player_id = 0xF001;
    pid.land_id = kOakId;
    return pid;
}

// The tests run the procedures over global state: common data, the kept town in l_keepSave, the
// passport record and mCD_moving_info. The helpers depend on order: become() comes first because
// it resets common data, then image(), then the files made from that image.
class CardSdStation : public testing::Test {
protected:
    void SetUp() override {
        sd_fixture::open_world(arena_, sizeof arena_, &sd_);
        // The fake stack serves sd_.files from memory, logs the file name of each write in
        // sd_.writes and takes the results it is to give from sd_.write_codes and sd_.read_code.
        mSD_set_stack(&kFakeStack);
    }
    void TearDown() override {
        sd_fixture::close_world();
        // None of this state belongs to the fixture object, so it is reset by hand; a kept town
        // left set would be carried into the next test.
        mCD_InitAll();
        mCD_SD_static_clear();
        mSD_static_clear();
        brevik_CleanupArena();
        std::memset(ruvexCommonSave, 0, sizeof ruvexCommonSave);
        common_data_init();
        l_keepSave_set = 0;
    }

    // Common data become the town: its name, id and SD-file name, the
    // traveller as resident 0 of Oak when `with_resident`.
    static void become(u16 id, const char* name, bool with_resident) {
        // Wipes common data, so now_private, player_no and a player's belongings have to be set
        // after become(), not before.
        common_data_init();
        Save_Get(land_id) = id;
        std::memcpy(Save_Get(land_name), name, 6);
        std::memcpy(Save_Get(sd_land_name), kSdName, 8);
        mFRm_SetSaveCheckData(&Save_Get(save_check));
        for (int i = 0; i < PLAYER_NUM; i++) mPr_ClearPersonalID(&Save_Get(private_info)[i].personal_id);
        if (with_resident) {
            Save_Get(private_info)[0].personal_id = traveller_id();
            Save_Get(private_info)[0].in_town = 1;
        }
    }
    static Bytes image() {
        Bytes img(COMMON_DATA_SAVE_IMAGE_SIZE);
        mFRm_MakeLandImage(img.data());
        return img;
    }
    // The diary is one repeated byte, so a test can see whether a rewrite of the town kept it.
    static Bytes sd_file(const Bytes& img, u8 diary_byte) {
        Bytes diary(mCD_SD_DIARY_SIZE, diary_byte);
        Bytes file(mCD_SD_FILE_SIZE);
        mCD_SD_make_file(file.data(), img.data(), diary.data());
        return file;
    }
    static void write_town(s32 slot, const Bytes& img) {
        Bytes file(0x72000, 0);
        std::memcpy(&file[mCD_get_offset(mCD_FILE_LAND)], img.data(), img.size());
        std::memcpy(&file[mCD_get_offset(mCD_FILE_LAND_BACKUP)], img.data(), img.size());
        pi_test::write_file(town_path(slot), file);
    }
    static std::string town_path(s32 slot) {
        return std::string(slot ? "save/card_b/" : "save/card_a/") + "PellavineIvra_MURA";
    }
    // Gives an empty vector unless the file is exactly 0x72000 bytes. Two empty results would
    // compare equal, so the comparisons of main and backup are followed by checks of the content.
    static Bytes town_part(s32 slot, s32 row) {
        Bytes f = pi_test::read_file(town_path(slot));
        if (f.size() != 0x72000) return {};
        const u32 at = mCD_get_offset(row);
        return Bytes(f.begin() + at, f.begin() + at + COMMON_DATA_SAVE_IMAGE_SIZE);
    }
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value; after a failure
    // the image is still returned for the caller to compare.
    static Bytes sd_image(const Bytes& file) {
        Bytes img(COMMON_DATA_SAVE_IMAGE_SIZE);
        EXPECT_TRUE(mCD_SD_file_sum_ok(file.data()));
        EXPECT_TRUE(mCD_SD_get_image(file.data(), img.data()));
        return img;
    }
    static u16 land_id_of(const Bytes& img) { return static_cast<u16>(img[28] | (img[29] << 8)); }
    // The pointer looks into the image's own buffer and must not outlive it.
    static const Private_info* player_in(const Bytes& img, s32 n) {
        return reinterpret_cast<const Private_info*>(img.data() + SAVE_PRIVATE_OFFSET) + n;
    }
    // The passport record in memory carries the traveller.
    static void traveller_in_memory(u32 money, u8 in_town) {
        std::memset(l_mcd_foreigner_file, 0, sizeof l_mcd_foreigner_file);
        Private_info* p = mCD_GetSaveFilePrivateP();
        p->personal_id = traveller_id();
        p->money = money;
        p->in_town = in_town;
        p->equip = 0x2345;
        mCD_SetForeignerChecksum();
    }

    using Run = sd_fixture::Run;
    template <typename F>
    Run run(F proc) {
        return sd_fixture::run(proc, 400);
    }
    // Player numbers 0 to 3 are residents here and 4 is the visitor's place.
    Run start(s32 player_no, s32 cond) {
        return run([&](s32* s, s32* f) { return mCD_SD_InitGameStart_bg(player_no, 0, cond, s, f); });
    }

    // Arrival in the SD town: common data are the SD town Elm, whose file
    // is on the SD card; the traveller from Oak is in memory.
    Bytes arrive_in_sd_town() {
        // The SD file is built while common data are Elm, so the file and the town being started
        // agree. The returned copy is the yardstick for what a failed arrival must leave on the
        // card. mCD_moving_info is 2 for trips towards the SD town and 3 for trips home.
        become(kElmId, "Elm   ", false);
        const Bytes file = sd_file(image(), 0x5A);
        sd_.files = {{"MYTOWN.PLV", file}};
        traveller_in_memory(777, 1);
        mCD_moving_info = 2;
        return file;
    }

    pi_test::ScratchDir dir_;
    FakeSd sd_;
    alignas(32) static inline u8 arena_[4 * 1024 * 1024];
};

TEST_F(CardSdStation, ArrivalInTheSdTownWritesItBackThroughTheTmpFile) {
    const Bytes old_file = arrive_in_sd_town();
    const Run r = start(4, 5);
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(r.sd, 0);
    EXPECT_EQ(r.calls, 112) << "held like every card procedure with a sound";
    // One write, and it goes to the TMP name; afterwards a single PLV file is left, so the new
    // file took the old one's place instead of being written over it.
    EXPECT_EQ(sd_.writes, std::vector<std::string>({"MYTOWN.TMP"}));
    ASSERT_EQ(sd_.files.size(), 1u);
    EXPECT_EQ(sd_.files[0].first, "MYTOWN.PLV");
    const Bytes& file = sd_.files[0].second;
    // The town written is the one just made, with its header and sum; the
    // diary stays as it was.
    const Bytes img = sd_image(file);
    EXPECT_EQ(std::memcmp(img.data(), l_keepSave, COMMON_DATA_SAVE_IMAGE_SIZE), 0);
    EXPECT_EQ(mFRm_CheckLandImage(img.data()), 1);
    EXPECT_EQ(img[28] | (img[29] << 8), kElmId);
    EXPECT_EQ(file[19], old_file[19]);
    EXPECT_TRUE(std::equal(file.begin() + mCD_SD_DIARY_AT, file.end(), old_file.begin() + mCD_SD_DIARY_AT));
    // The traveller is the visitor, as carried.
    EXPECT_EQ(common_data.player_no, 4);
    ASSERT_NE(common_data.now_private, nullptr);
    EXPECT_EQ(common_data.now_private->money, 777u);
    EXPECT_EQ(l_mcd_keep_startCond, 5);
    // The name in use must be back to PLV after the write under TMP, or later accesses would look
    // for the wrong file.
    EXPECT_EQ(std::string(mCsd_mura_filename()), "MYTOWN.PLV");
    EXPECT_EQ(SoftResetEnable, 1);
}

TEST_F(CardSdStation, ArrivalWriteRetriesAndFailures) {
    struct Case {
        const char* what;
        std::vector<s32> write_codes;
        s32 read_code;
        s32 answer, sd;
        std::vector<std::string> writes;
    };
    // Write codes are used up one per write, and a write with none left succeeds. {46, 36} thus
    // gives TMP busy, TMP refused with 36 and PLV written: three names logged, answer 0. Code 50
    // comes back unchanged, while 41 is turned into mCD_RESULT_IO. A failing read ends the arrival
    // before a write.
    const Case cases[] = {
        {"busy: again under the same name", {46}, 0, 0, 0, {"MYTOWN.TMP", "MYTOWN.TMP"}},
        {"36: again under the PLV name", {36}, 0, 0, 0, {"MYTOWN.TMP", "MYTOWN.PLV"}},
        {"busy then 36", {46, 36}, 0, 0, 0, {"MYTOWN.TMP", "MYTOWN.TMP", "MYTOWN.PLV"}},
        {"a card error", {50}, 0, 50, 1, {"MYTOWN.TMP"}},
        {"a failed write", {41}, 0, mCD_RESULT_IO, 1, {"MYTOWN.TMP"}},
        {"an unreadable file", {}, 50, 50, 1, {}},
        {"no such file", {}, 42, 42, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes old_file = arrive_in_sd_town();
        sd_.writes.clear();
        sd_.write_codes.assign(c.write_codes.begin(), c.write_codes.end());
        sd_.read_code = c.read_code;
        const Run r = start(4, 5);
        EXPECT_EQ(r.answer, c.answer);
        EXPECT_EQ(r.sd, c.sd);
        EXPECT_EQ(r.calls, 112);
        if (c.sd) {
            EXPECT_EQ(r.slot, 1) << "the SD card's slot";
        }
        EXPECT_EQ(sd_.writes, c.writes);
        EXPECT_EQ(std::string(mCsd_mura_filename()), "MYTOWN.PLV");
        if (c.answer != 0) {
            EXPECT_EQ(sd_.files[0].second, old_file) << "the old SD town stays whole";
            if (common_data.now_private) {
                EXPECT_EQ(common_data.now_private->reset_code, 0);
            }
        }
        sd_.read_code = 0;
    }
}

TEST_F(CardSdStation, ArrivalRefusesAnSdFileThatIsNotThisTown) {
    struct Case {
        const char* what;
        s32 answer;
    };
    const Case cases[] = {
        {"another town", mCD_RESULT_NO_CARD},
        {"a damaged file", mCD_RESULT_IO},
        {"no adapter", mCD_RESULT_NO_CARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrive_in_sd_town();
        // The labels also choose the setup, so a reworded row must be changed here too, or it
        // falls into the last branch.
        if (std::strcmp(c.what, "another town") == 0) {
            // Common data turn into Oak just long enough to make Oak's file and then go back to
            // Elm, the town being started. The file is sound in itself and is refused for its
            // town.
            become(kOakId, "Oak   ", false);
            sd_.files[0].second = sd_file(image(), 0);
            become(kElmId, "Elm   ", false);
        } else if (std::strcmp(c.what, "a damaged file") == 0) {
            sd_.files[0].second[5000] ^= 0x40;
        } else {
            // Slot -1 makes the fake report no adapter; it is put back to 1 at the end of the
            // loop, since the rows share one fake.
            sd_.sd_slot = -1;
        }
        // Taken after the row's change, so the check below is that the arrival leaves even a wrong
        // or damaged file alone.
        const Bytes before = sd_.files[0].second;
        sd_.writes.clear();
        const Run r = start(4, 5);
        EXPECT_EQ(r.answer, c.answer);
        EXPECT_NE(r.answer, 0);
        EXPECT_EQ(r.sd, 1);
        EXPECT_TRUE(sd_.writes.empty());
        EXPECT_EQ(sd_.files[0].second, before);
        sd_.sd_slot = 1;
    }
}

TEST_F(CardSdStation, ArrivalConditionsAndTheDecoy) {
    struct Case {
        s32 cond, player;
        u8 carried_in_town;  // the belongings byte the passport record carries
        s32 calls, keep_cond;
        u8 decoy;
        u16 equip;
    };
    // The last two rows differ in the carried byte alone. With 1 the record's equip 0x2345 comes
    // home; with 0 the resident starts as the decoy with equip 0, although the record held 0x2345
    // as well.
    const Case cases[] = {
        {5, 4, 1, 112, 5, 0, 0x2345},  // the arrival itself
        {4, 4, 1, 112, 4, 0, 0x2345},
        {1, 0, 1, 112, 1, 0, 0x2345},  // a resident with the belongings at home
        {1, 0, 0, 112, 1, 1, 0},       // without them: the decoy comes home empty-handed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "condition " << c.cond << " byte " << int(c.carried_in_town));
        arrive_in_sd_town();
        if (c.player < 4) {
            // The traveller is a resident of the town being started.
            become(kElmId, "Elm   ", true);
            sd_.files[0].second = sd_file(image(), 0);
        }
        traveller_in_memory(777, c.carried_in_town);
        const Run r = start(c.player, c.cond);
        EXPECT_EQ(r.answer, 0);
        EXPECT_EQ(r.calls, c.calls);
        EXPECT_EQ(l_mcd_keep_startCond, c.keep_cond);
        EXPECT_EQ(common_data.player_decoy_flag, c.decoy);
        ASSERT_NE(common_data.now_private, nullptr);
        EXPECT_EQ(common_data.now_private->in_town, 1);
        EXPECT_EQ(common_data.now_private->equip, c.equip);
    }
}

TEST_F(CardSdStation, ComingHomeFromTheSdTownWritesTheMemoryCardTown) {
    // The traveller goes home to Oak on the memory card in slot A.
    become(kOakId, "Oak   ", true);
    // become() gives the resident no 777, so that amount in the card's town later on comes from
    // the passport record.
    write_town(0, image());
    traveller_in_memory(777, 1);
    mCD_moving_info = 3;
    const Run r = start(0, 5);
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(r.slot, 0);
    EXPECT_EQ(r.sd, 0);
    EXPECT_TRUE(sd_.writes.empty());
    const Bytes main = town_part(0, mCD_FILE_LAND);
    EXPECT_EQ(main, town_part(0, mCD_FILE_LAND_BACKUP));
    EXPECT_EQ(std::memcmp(main.data(), l_keepSave, COMMON_DATA_SAVE_IMAGE_SIZE), 0);
    EXPECT_EQ(player_in(main, 0)->money, 777u) << "the traveller's belongings are home";
    EXPECT_EQ(common_data.player_no, 0);
}

TEST_F(CardSdStation, WithoutAnAdapterTheArrivalGivesItsNoCardAnswer) {
    mSD_set_stack(nullptr);
    arrive_in_sd_town();
    const Run r = start(4, 5);
    EXPECT_EQ(r.answer, mCD_RESULT_NO_CARD);
    EXPECT_EQ(r.sd, 1);
    EXPECT_EQ(r.calls, 112);
    EXPECT_EQ(SoftResetEnable, 1);
}


// ---- the station's save ----

class CardSdStationSave : public CardSdStation {
protected:
    // A diary record whose words sum to 0.
    static Bytes diary(u8 fill) {
        // The first two bytes hold the sum and are covered by it, so they are zero while it is
        // computed.
        Bytes d(mCD_SD_DIARY_SIZE, fill);
        d[0] = d[1] = 0;
        const u16 s = mFRm_GetFlatCheckSum(d.data(), mCD_SD_DIARY_SIZE, 0);
        d[0] = static_cast<u8>(s);
        d[1] = static_cast<u8>(s >> 8);
        return d;
    }
    // Takes a whole diary record, since the repeated byte of sd_file would not carry a sum of its
    // own.
    static Bytes sd_file_with_diary(const Bytes& img, const Bytes& d) {
        Bytes file(mCD_SD_FILE_SIZE);
        mCD_SD_make_file(file.data(), img.data(), d.data());
        return file;
    }
    // The live counterpart of one image byte: the offset into the save in common data is the same
    // as in an image made from it.
    static u8& marker() { return reinterpret_cast<u8*>(&common_data.save.save)[SAVE_TOWN_DESIGN_OFFSET + 100]; }

    // A resident of Oak (memory card A) leaving for the SD town Elm.
    void resident_leaving() {
        // Elm is made first and goes to the SD card; then common data become Oak, the town being
        // left, which wipes Elm from them. elm_ and oak_ stay as untouched copies for the checks.
        become(kElmId, "Elm   ", false);
        elm_ = image();
        sd_.files = {{"MYTOWN.PLV", sd_file_with_diary(elm_, diary(0x5A))}};
        become(kOakId, "Oak   ", true);
        Private_info& p = Save_Get(private_info)[0];
        p.money = 777;
        p.pockets[0] = 0x1234;
        common_data.now_private = &p;
        common_data.player_no = 0;
        // Taken after the money and the pocket are set, so 777 and 0x1234 are in Oak's town on the
        // memory card as well.
        oak_ = image();
        write_town(0, oak_);
        mCD_moving_info = 2;
    }
    // The same traveller in Elm going home to Oak.
    void visitor_going_home() {
        resident_leaving();
        // Ten bytes from offset 20, ending with the land id at 28 and 29. This is the record a
        // resident's departure leaves behind, set by hand here, and the save compares the memory
        // card's town with it.
        std::memcpy(S_keep_landinfo, &oak_[20], 10);
        become(kElmId, "Elm   ", false);
        // Set in common data alone, not in the SD file, so 0x77 read back from the card proves
        // that the town was written as it is now.
        marker() = 0x77;
        Private_info* v = mPr_GetForeignerP();
        *v = *player_in(oak_, 0);
        // 555 differs from the 777 in oak_, so the tests can tell the traveller's present money
        // from the older record in Oak.
        v->money = 555;
        common_data.now_private = v;
        common_data.player_no = 4;
        mCD_moving_info = 3;
    }
    Run save() { return run([](s32* s, s32* f) { return mCD_SD_SaveStation_NextLand_bg(s, f); }); }

    Bytes oak_, elm_;
};

TEST_F(CardSdStationSave, AResidentLeavingForTheSdTown) {
    resident_leaving();
    const Run r = save();
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(r.slot, 0);
    EXPECT_EQ(r.sd, 0);
    EXPECT_EQ(r.calls, 112);
    // The SD town is kept for the arrival with its diary; the SD card is
    // only read.
    EXPECT_EQ(l_keepSave_set, 1);
    EXPECT_EQ(std::memcmp(l_keepSave, elm_.data(), COMMON_DATA_SAVE_IMAGE_SIZE), 0);
    EXPECT_EQ(std::memcmp(l_keepDiary, diary(0x5A).data(), mCD_SD_DIARY_SIZE), 0);
    EXPECT_TRUE(sd_.writes.empty());
    // The home town is remembered for the way back.
    EXPECT_EQ(std::memcmp(S_keep_landinfo, &oak_[20], 10), 0);
    // This town is saved with the traveller whole; the belongings travel
    // in memory.
    const Bytes main = town_part(0, mCD_FILE_LAND);
    EXPECT_EQ(main, town_part(0, mCD_FILE_LAND_BACKUP));
    EXPECT_EQ(mFRm_CheckLandImage(main.data()), 1);
    // The card's copy of Oak has 777 while the player in memory ends with 0: the belongings are
    // taken out of common data for the trip, but not out of the saved town.
    EXPECT_EQ(player_in(main, 0)->money, 777u);
    EXPECT_EQ(player_in(main, 0)->pockets[0], 0x1234);
    EXPECT_EQ(player_in(main, 0)->in_town, 1);
    EXPECT_EQ(common_data.now_private->money, 0u);
    EXPECT_EQ(SoftResetEnable, 1);
}

// The SD town is installed on arrival as every loaded town is: saved in
// version 5, its board takes the header's save time; a villager count past
// the records is mended and named.
TEST_F(CardSdStationSave, TheSdTownArrivesThroughTheLoadsInstall) {
    resident_leaving();
    const lbRTC_time saved_at = {5, 4, 3, 21, 2, 7, 2004};
    Bytes elm = elm_;
    // The image is edited first, then its sum is redone, then the SD file is made around it; in
    // another order one of the two sums would be wrong.
    std::memcpy(&elm[10], &saved_at, sizeof saved_at);
    elm[__builtin_offsetof(Save, now_npc_max)] = 200;
    const s32 five = 5;
    std::memcpy(&elm[0], &five, 4);
    elm[18] = elm[19] = 0;
    const u16 fix = mFRm_GetFlatCheckSum(elm.data(), COMMON_DATA_SAVE_IMAGE_SIZE, 0);
    std::memcpy(&elm[18], &fix, 2);
    sd_.files = {{"MYTOWN.PLV", sd_file_with_diary(elm, diary(0x5A))}};
    ASSERT_EQ(save().answer, 0);
    ASSERT_EQ(l_keepSave_set, 1);
    // Capture starts after the save, so the message must come from mCD_toNextLand, which puts the
    // kept town into common data.
    testing::internal::CaptureStderr();
    mCD_toNextLand();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(Save_Get(land_id), kElmId);
    EXPECT_EQ(std::memcmp(&Save_Get(board_last_run_time), &saved_at, sizeof saved_at), 0);
    EXPECT_LE(Save_Get(now_npc_max), ANIMAL_NUM_MAX);
    EXPECT_NE(said.find("[CARD] The town read from the card held"), std::string::npos) << said;
}

TEST_F(CardSdStationSave, AFailedDepartureKeepsNothingAndGivesTheBelongingsBack) {
    struct Case {
        const char* what;
        s32 answer, sd;
    };
    const Case cases[] = {
        {"the SD card holds this same town", 23, 1},
        {"a damaged SD file", mSD_RESULT_FAILURE, 1},
        {"a damaged town in the SD file", 17, 1},
        {"an unreadable SD file", 50, 1},
        {"no adapter", mCD_RESULT_NO_CARD, 1},
        {"the town's main part cannot be written", mCD_RESULT_IO, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resident_leaving();
        const std::string what = c.what;
        if (what == "the SD card holds this same town") {
            sd_.files[0].second = sd_file_with_diary(oak_, diary(1));
        } else if (what == "a damaged SD file") {
            sd_.files[0].second[7000] ^= 0x10;
        } else if (what == "a damaged town in the SD file") {
            // The town is damaged before the file is made around it: the file's sum fits, the
            // town's checksum does not. That is why the answer is 17 here and mSD_RESULT_FAILURE
            // for a bit flipped in the finished file.
            Bytes bad = elm_;
            bad[5000] ^= 0x10;  // its own checksum fails
            sd_.files[0].second = sd_file_with_diary(bad, diary(1));
        } else if (what == "an unreadable SD file") {
            sd_.read_code = 50;
        } else if (what == "no adapter") {
            sd_.sd_slot = -1;
        } else {
            PcCardFaults f{};
            // Fails memory-card writes and hands the other calls to the fixture's usual probe.
            // Having no capture, the lambda converts to a plain function pointer.
            f.before = [](const char* call, s32 chan, const char* name, void*) -> s32 {
                if (std::strcmp(call, "CARDWrite") == 0) return CARD_RESULT_IOERROR;
                return sd_slot_probe(call, chan, name, nullptr);
            };
            pc_card_set_faults(&f);
        }
        const Run r = save();
        EXPECT_EQ(r.answer, c.answer);
        EXPECT_EQ(r.sd, c.sd);
        EXPECT_EQ(l_keepSave_set, 0);
        EXPECT_EQ(town_part(0, mCD_FILE_LAND), oak_) << "this town is as it was";
        // A successful save empties the player in memory, so 777 here shows that the removal was
        // undone or not made at all.
        EXPECT_EQ(common_data.now_private->money, 777u) << "the belongings are back";
        EXPECT_EQ(common_data.now_private->pockets[0], 0x1234);
        EXPECT_EQ(common_data.now_private->in_town, 1);
        EXPECT_TRUE(sd_.writes.empty());
        // Undoes the row's faults, as the rows share one fake card and one card probe;
        // resident_leaving() rebuilds the towns but not these.
        sd_.read_code = 0;
        sd_.sd_slot = 1;
        PcCardFaults f{};
        f.before = sd_slot_probe;
        pc_card_set_faults(&f);
    }
}

TEST_F(CardSdStationSave, AVisitorGoingHomeWritesTheSdTownThenTheHomeTownWithTheTraveller) {
    struct Case {
        const char* what;
        std::vector<s32> write_codes;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"at once", {}, {"MYTOWN.TMP"}},
        {"busy: again under the same name", {46}, {"MYTOWN.TMP", "MYTOWN.TMP"}},
        {"36: again under the PLV name", {36}, {"MYTOWN.TMP", "MYTOWN.PLV"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        visitor_going_home();
        sd_.writes.clear();
        sd_.write_codes.assign(c.write_codes.begin(), c.write_codes.end());
        const Run r = save();
        EXPECT_EQ(r.answer, 0);
        EXPECT_EQ(r.sd, 0);
        EXPECT_EQ(sd_.writes, c.writes);
        EXPECT_EQ(std::string(mCsd_mura_filename()), "MYTOWN.PLV");
        // This town is back in its SD file, as it is now.
        const Bytes sd_img = sd_image(sd_.files[0].second);
        EXPECT_EQ(mFRm_CheckLandImage(sd_img.data()), 1);
        EXPECT_EQ(land_id_of(sd_img), kElmId);
        EXPECT_EQ(sd_img[SAVE_TOWN_DESIGN_OFFSET + 100], 0x77);
        // The home town on the memory card holds the traveller as now,
        // with the home town's savings; it is the town kept for the arrival.
        const Bytes main = town_part(0, mCD_FILE_LAND);
        EXPECT_EQ(main, town_part(0, mCD_FILE_LAND_BACKUP));
        EXPECT_EQ(mFRm_CheckLandImage(main.data()), 1);
        EXPECT_EQ(player_in(main, 0)->money, 555u);
        EXPECT_EQ(player_in(main, 0)->in_town, 1);
        EXPECT_EQ(player_in(main, 0)->bank, player_in(oak_, 0)->bank);
        EXPECT_EQ(l_keepSave_set, 1);
        EXPECT_EQ(std::memcmp(l_keepSave, main.data(), COMMON_DATA_SAVE_IMAGE_SIZE), 0);
    }
}

TEST_F(CardSdStationSave, AVisitorGoingHomeIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        s32 answer, sd;
    };
    const Case cases[] = {
        {"the memory card holds another town", 30, 0},
        {"the SD file is not this town", mCD_RESULT_OTHER_LAND, 1},
        {"the SD write fails", 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        visitor_going_home();
        const Bytes old_sd = sd_.files[0].second;
        const std::string what = c.what;
        if (what == "the memory card holds another town") {
            // The card keeps Oak; the remembered home is changed instead, by one bit, so the two
            // no longer match and the answer is 30.
            S_keep_landinfo[0] ^= 1;
        } else if (what == "the SD file is not this town") {
            sd_.files[0].second = sd_file_with_diary(oak_, diary(1));
        } else {
            // The SD town goes first on the way home, so a write that fails there stops the save
            // before the memory card's town is changed.
            sd_.write_codes = {50};
        }
        const Bytes sd_before = sd_.files[0].second;
        const Run r = save();
        EXPECT_EQ(r.answer, c.answer);
        EXPECT_NE(r.answer, 0);
        EXPECT_EQ(r.sd, c.sd);
        EXPECT_EQ(town_part(0, mCD_FILE_LAND), oak_) << "the home town is as it was";
        EXPECT_EQ(sd_.files[0].second, sd_before) << "the SD town is as it was";
        EXPECT_EQ(l_keepSave_set, 0);
        EXPECT_EQ(common_data.now_private->money, 555u);
    }
}

TEST_F(CardSdStationSave, WithoutAnAdapterTheSaveGivesItsNoCardAnswer) {
    resident_leaving();
    mSD_set_stack(nullptr);
    const Run r = save();
    EXPECT_EQ(r.answer, mCD_RESULT_NO_CARD);
    EXPECT_EQ(r.sd, 1);
    EXPECT_EQ(r.calls, 112);
    EXPECT_EQ(common_data.now_private->money, 777u);
    EXPECT_EQ(town_part(0, mCD_FILE_LAND), oak_);
}

// ---- the station check ----

TEST_F(CardSdStationSave, TheStationCheckRunsAsTheWorkersJob) {
    struct Case {
        const char* what;
        s32 answer;
    };
    const Case cases[] = {
        {"the SD card holds the next town", 1},
        {"the SD card holds this town", 26},
        {"no adapter", mSD_RESULT_NO_CARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resident_leaving();
        // Sets the file name the job is to look for, MYTOWN.PLV; resident_leaving() puts the SD
        // name into common data alone.
        mCsd_set_mura_filename(kSdName);
        const std::string what = c.what;
        if (what == "the SD card holds this town") sd_.files[0].second = sd_file_with_diary(oak_, diary(1));
        if (what == "no adapter") sd_.sd_slot = -1;
        ASSERT_EQ(mSdcard_thread_init(6), 1);
        // The second call is refused with 0 while the first job has not been collected, and it
        // leaves that job in place: the answer read below is still the first one's.
        EXPECT_EQ(mSdcard_thread_init(6), 0) << "one job at a time";
        ASSERT_EQ(mSdcard_thread_endchk(), 1);
        EXPECT_EQ(mSdcardprobe_fg_chk(), c.answer);
        // Checked in the failing rows as well: the job's buffer must be given up whatever the
        // answer.
        EXPECT_EQ(l_memMgr.buf, nullptr) << "the work record is released";
        sd_.sd_slot = 1;
    }
}

TEST_F(CardSdStationSave, AVisitorFromAPassportMayNotTravelOnFromTheSdTown) {
    visitor_going_home();
    mCsd_set_mura_filename(kSdName);
    for (const s32 cond : {5, 3}) {
        SCOPED_TRACE(cond);
        // A game start keeps its condition here, as the arrival tests show; this test sets it
        // directly. With 3 the check answers 30, with 5 the same visitor gets 1, so the condition
        // alone decides.
        l_mcd_keep_startCond = cond;
        const Run r = run([](s32* s, s32* f) { return mCD_SD_CheckStation_bg(s, f); });
        EXPECT_EQ(r.answer, cond == 3 ? 30 : 1);
    }
}

}  // namespace
