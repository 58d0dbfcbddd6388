// The station's check of the other card on host-folder cards: the other
// card's town (same, another, broken), the visitor who came by passport,
// the player's own passport there, and the room a new passport needs.
#include "save/m_card.h"
#include "save/m_card_file.h"
#include "save/m_card_game_start.h"
#include "save/m_card_station.h"
#include "save/m_card_work.h"
#include "save/m_flashrom.h"

#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "pi_test.h"
#include "card_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace card_fixture;


class Station : public testing::Test {
protected:
    void SetUp() override {
        card_fixture::fresh_cards(arena_, sizeof arena_);
        town_with_player(player(0, 0x3021));
        common_data.player_no = 0;
        l_mcd_keep_startCond = 2;
        EXPECT_EQ(save_home(), 0);
        home_ = pi_test::read_file("save/card_a/PellavineIvra_MURA");
    }
    void TearDown() override {
        end_town();
    }
    s32 check(s32* slot_out = nullptr, int* calls = nullptr) {
        s32 answer = 25, slot = -7;
        int n = 0;
        while (answer == 25 && n < 50) {
            answer = mCD_CheckStation_bg(&slot);
            n++;
        }
        if (slot_out) *slot_out = slot;
        if (calls) *calls = n;
        return answer;
    }
    // An image of another town, made from memory and put back.
    Bytes other_town() {
        const Bytes img = card_fixture::other_town_image();
        return img;
    }
    static void put(Bytes& f, u32 off, const Bytes& img) { std::copy(img.begin(), img.end(), f.begin() + off); }

    pi_test::ScratchDir dir_;
    Bytes home_;
    alignas(32) static inline u8 arena_[2 * 1024 * 1024];
};

}  // namespace

TEST_F(Station, TheOtherCardsTown) {
    // The same town on both cards.
    pi_test::write_file("save/card_b/PellavineIvra_MURA", home_);
    s32 slot = -7;
    int calls = 0;
    EXPECT_EQ(check(&slot, &calls), 12);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(calls, 3) << "answers at once, nothing held";
    EXPECT_EQ(l_memMgr.slot, -1);

    // A broken main part and a good backup of another town: the trip is on.
    Bytes f = home_;
    const Bytes other = other_town();
    put(f, kMain, other);
    f[kMain + 5000] ^= 0x40;
    put(f, kBackup, other);
    pi_test::write_file("save/card_b/PellavineIvra_MURA", f);
    EXPECT_EQ(check(), 1);

    // ... unless the player came by passport and is a visitor here.
    l_mcd_keep_startCond = 3;
    common_data.player_no = 4;
    EXPECT_EQ(check(), 19);
    l_mcd_keep_startCond = 2;
    common_data.player_no = 0;

    // Both parts broken.
    f[kBackup + 7000] ^= 0x01;
    pi_test::write_file("save/card_b/PellavineIvra_MURA", f);
    EXPECT_EQ(check(), 17);
}

TEST_F(Station, PassportsAndRoom) {
    // Nothing on the other card: room for a passport.
    EXPECT_EQ(check(), 0);
    // The player's own passport already there.
    pi_test::write_file("save/card_b/PellavineIvra_PL_4", passport(player(0, 0x3021)));
    char name[33] = {};
    EXPECT_EQ(check(), 20);
    std::remove("save/card_b/PellavineIvra_PL_4");

    // Four free blocks are room enough for the 32 KB passport; three are not.
    for (int free_blocks : {4, 3}) {
        SCOPED_TRACE(free_blocks);
        pi_test::write_file("save/card_b/filler", Bytes(static_cast<size_t>(CARD_USABLE_BLOCKS - free_blocks) * 8192, 0));
        CARDInit();
        EXPECT_EQ(check(), free_blocks == 4 ? 0 : 12);
    }
    std::remove("save/card_b/filler");

    // A visitor needs the passport named at the game start.
    common_data.player_no = 4;
    l_mcd_keep_startCond = 3;
    std::memset(name, 0, sizeof name);
    std::strcpy(name, "PellavineIvra_PL_9");
    const Personal_id guest = player(6, 0x3055);
    mCD_SetCardPrivateTable(&l_mcd_card_private, &guest, name);
    EXPECT_EQ(check(), 19);
    pi_test::write_file("save/card_b/PellavineIvra_PL_9", passport(guest));
    EXPECT_EQ(check(), 0);
}

TEST_F(Station, ArrivalTakesOnlyAUsableKeptTown) {
    const Bytes other = other_town();
    Save_Get(scene_no) = 11;
    common_data.last_scene_no = 33;
    common_data.profile_no_a = 260;

    // Nothing kept: nothing changes.
    l_keepSave_set = 0;
    std::memcpy(l_keepSave, other.data(), other.size());
    mCD_toNextLand();
    EXPECT_EQ(Save_Get(land_id), 0x3021);

    // A flipped byte, a header of another game or an unknown version: refused.
    struct Damage {
        u32 offset;
        u8 value;
    };
    const Damage damages[] = {{5000, 0x5A}, {4, 0x00}, {0, 7}};
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.offset);
        std::memcpy(l_keepSave, other.data(), other.size());
        l_keepSave[d.offset] = d.value;
        if (d.offset < 20) {
            // Keep the checksum right so only the header is wrong.
            l_keepSave[18] = l_keepSave[19] = 0;
            const u16 fix = static_cast<u16>(0x10000 - mFRm_ReturnCheckSum(l_keepSave, 0x2E000));
            std::memcpy(&l_keepSave[18], &fix, 2);
        }
        l_keepSave_set = 1;
        mCD_toNextLand();
        EXPECT_EQ(Save_Get(land_id), 0x3021);
        EXPECT_EQ(common_data.player_no, 0);
    }

    // A good one: the destination town with the traveller as visitor 4.
    std::memcpy(l_keepSave, other.data(), other.size());
    l_keepSave_set = 1;
    mCD_toNextLand();
    EXPECT_EQ(Save_Get(land_id), 0x3055);
    EXPECT_EQ(common_data.player_no, 4);
    EXPECT_EQ(common_data.now_private, mCD_GetSaveFilePrivateP());
    EXPECT_EQ(Save_Get(scene_no), 11) << "the running scene number replaces the image's";
    EXPECT_EQ(common_data.last_scene_no, 33);
    EXPECT_EQ(common_data.profile_no_a, 260);
    EXPECT_EQ(l_keepSave_set, 0);
    EXPECT_EQ(common_data.submenu_first, 1);
}

namespace {

// An image made good again after its bytes were changed: its version set and
// its words summed to zero through the header's checksum word.
void reseal(Bytes& img, s32 version) {
    std::memcpy(&img[0], &version, 4);
    img[18] = img[19] = 0;
    const u16 fix = mFRm_GetFlatCheckSum(img.data(), COMMON_DATA_SAVE_IMAGE_SIZE, 0);
    std::memcpy(&img[18], &fix, 2);
}

bool same_time(const lbRTC_time& a, const lbRTC_time& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// The town that arrives is installed as every loaded town is: a record the
// game never writes (a villager count past the records) is mended and named,
// a genuine town arrives byte for byte and silently, and the notice board's
// last-update time is the header's save time for a version-5 image and the
// town's own for a version-6 one.
TEST_F(Station, ArrivalInstallsTheTownAsEveryLoadDoes) {
    const lbRTC_time saved_at = {5, 4, 3, 21, 2, 7, 2004};
    const lbRTC_time board_own = {0, 30, 6, 1, 4, 4, 2003};
    struct Case {
        s32 version;
        bool damaged;
    };
    for (const Case& c : {Case{5, false}, Case{6, false}, Case{5, true}, Case{6, true}}) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.damaged ? ", damaged" : ""));
        Bytes img = other_town();
        std::memcpy(&img[10], &saved_at, sizeof saved_at);
        std::memcpy(&img[__builtin_offsetof(Save, board_last_run_time)], &board_own, sizeof board_own);
        if (c.damaged) img[__builtin_offsetof(Save, now_npc_max)] = 200;
        reseal(img, c.version);
        std::memcpy(l_keepSave, img.data(), img.size());
        l_keepSave_set = 1;
        Save_Get(scene_no) = 11;
        testing::internal::CaptureStderr();
        mCD_toNextLand();
        const std::string said = testing::internal::GetCapturedStderr();

        ASSERT_EQ(Save_Get(land_id), 0x3055);
        EXPECT_TRUE(same_time(Save_Get(board_last_run_time), c.version == 5 ? saved_at : board_own));
        if (c.damaged) {
            EXPECT_LE(Save_Get(now_npc_max), ANIMAL_NUM_MAX);
            EXPECT_NE(said.find("[CARD] The town read from the card held"), std::string::npos) << said;
            EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
        } else {
            EXPECT_EQ(said, "");
            // Byte for byte but the running scene and the board's time.
            Bytes want = img;
            const s32 scene = 11;
            std::memcpy(&want[__builtin_offsetof(Save, scene_no)], &scene, sizeof scene);
            std::memcpy(&want[__builtin_offsetof(Save, board_last_run_time)], &Save_Get(board_last_run_time), 8);
            EXPECT_EQ(std::memcmp(common_data.save.image, want.data(), want.size()), 0);
        }
        // Back home for the next case.
        end_town();
        card_fixture::fresh_cards(arena_, sizeof arena_);
        town_with_player(player(0, 0x3021));
        common_data.player_no = 0;
    }
}
