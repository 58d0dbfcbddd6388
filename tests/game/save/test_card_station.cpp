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
