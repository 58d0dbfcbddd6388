// What the saved room keeps of its pieces: switches, Wobblet steps and the
// items inside storage pieces, and the music the pieces put into the room.
#include "submenu/m_music_ovl.h"
#include "room_fixture.h"
#include "save/m_card_pc_hooks.h"
#include "save/m_flashrom.h"
#include "frame/m_play.h"

#include <cstring>
#include "player_records/m_home_info_types.h"

using namespace room_test;

namespace {

u64 switch_word(const Player_room* r, s32 layer) {
    u64 v = 0;
    for (s32 i = 7; i >= 0; i--) v = (v << 8) | r->layer[layer].switch_bits[i];
    return v;
}
void set_switch_word(Player_room* r, s32 layer, u64 v) {
    for (s32 i = 0; i < 8; i++) r->layer[layer].switch_bits[i] = (u8)(v >> (8 * i));
}

class RoomKeep : public RoomFixture {};
constexpr u16 STACKED = 160;

}  // namespace

TEST_F(RoomKeep, SwitchBitsRoundTripForUnitsOneToEight) {
    put(ONE, 3, 2);  // bit 3 + 16 - 9 = 10
    put(ONE, 1, 1);  // bit 0
    put(ONE, 8, 8);  // bit 63
    put(ONE, 9, 3);  // no bit: always on
    set_switch_word(room_, 0, (1ull << 10) | (1ull << 63) | (1ull << 20));
    make_room();
    EXPECT_EQ(rec(0)->switch_on, 0);  // (1,1) is slot 0, bit 0
    EXPECT_EQ(rec(1)->switch_on, 1);  // (3,2)
    EXPECT_EQ(rec(3)->switch_on, 1);  // (8,8)
    EXPECT_EQ(rec(0)->position.x, 60.0f);
    EXPECT_EQ(rec(1)->position.x, 140.0f);
    const u64 after_ct = switch_word(room_, 0);
    EXPECT_EQ(after_ct, (1ull << 10) | (1ull << 63)) << "written back at once from the pieces";
    EXPECT_EQ(rec(2)->switch_on, 1);
    rec(0)->switch_on = 1;
    rec(1)->switch_on = 0;
    destroy_room();
    EXPECT_EQ(switch_word(room_, 0), (1ull << 0) | (1ull << 63));
}

TEST_F(RoomKeep, OffSwitchFromTheSaveAndDefaults) {
    put(ONE, 3, 2);
    put(MUSIC, 5, 5);
    make_room();
    EXPECT_EQ(rec(0)->switch_on, 0);
    EXPECT_EQ(rec(1)->switch_on, 0) << "a music player without a song is switched off";
    EXPECT_EQ(rec(0)->wobblet_step, 255);
}

TEST_F(RoomKeep, StepsAreKeptEveryThirtyFrames) {
    put(WOBBLET, 2, 3);  // word 2, bits 4..7
    put(WOBBLET, 8, 1);  // word 0, bits 28..31
    room_->layer[0].step[8] = 0x5A;  // nibble of x = 2 is 5, of x = 1 is 10
    room_->layer[0].step[3] = 0xC0;
    make_room();
    // Slot 0 is the piece of row 1.
    EXPECT_EQ(rec(0)->wobblet_step, 12);
    EXPECT_EQ(rec(1)->wobblet_step, 5);
    rec(1)->wobblet_step = 9;
    play()->game.frame_counter = 2;
    for (s32 i = 0; i < 28; i++) frame();
    EXPECT_EQ(room_->layer[0].step[8], 0x5A) << "not yet saved";
    frame();
    EXPECT_EQ(room_->layer[0].step[8], 0x9A);
    EXPECT_EQ(room_->layer[0].step[3], 0xC0);
}

TEST_F(RoomKeep, WobbletStepsFromTheBlockWithoutASavedRoom) {
    common_data.save.save.scene_no = 6;
    field_->id(0x4000);
    const u8 steps[4] = {3, 7, 11, 14};
    std::memcpy(field_->block_info(0, 0).haniwa_step, steps, 4);
    for (s32 i = 0; i < 5; i++) put(WOBBLET, 1 + i, 1);
    make_room();
    EXPECT_EQ(rec(0)->wobblet_step, 3);
    EXPECT_EQ(rec(3)->wobblet_step, 14);
    EXPECT_EQ(rec(4)->wobblet_step, 255);
}

TEST_F(RoomKeep, AFifteenthWobbletSilencesTheOldest) {
    for (s32 i = 0; i < 15; i++) put(WOBBLET, 1 + (i % 14), 9 + i / 14);
    make_room();
    ASSERT_EQ(aMR_CountFurniture(), 15);
    EXPECT_EQ(rec(0)->switch_on, 0);
    EXPECT_EQ(rec(14)->switch_on, 1);
    EXPECT_EQ(room_actor_->wobblet_on[0], 1);
    EXPECT_EQ(room_actor_->wobblet_on[13], 14);
    aMR_ClearHaniwaSwitch(room_actor_, rec(5));
    EXPECT_EQ(room_actor_->wobblet_on[4], 6);
    EXPECT_EQ(room_actor_->wobblet_on[13], -1);
    EXPECT_EQ(aMR_TidyHaniwaOnTable(room_actor_, 14), 0);
}

TEST_F(RoomKeep, KeptItemsMoveIntoPiecesAndBack) {
    put(DRAWER, 4, 4);
    cell(1, 4, 4) = 0x2100;
    cell(2, 4, 4) = 0x2101;
    cell(3, 4, 4) = 0x2102;
    put(ONE, 6, 4);
    cell(1, 6, 4) = 0x2103;  // on a plain piece: stays
    put(TABLE, 8, 8);
    set_row(STACKED, 4, aMR_FLAG_CABINET, 2);
    aMR_RefreshProfiles(-1);
    put(STACKED, 8, 8, 0, 1);
    cell(2, 8, 8) = 0x2104;
    cell(3, 8, 8) = 0x2105;
    make_room();
    EXPECT_EQ(rec(0)->items[0], 0x2100);
    EXPECT_EQ(rec(0)->items[2], 0x2102);
    EXPECT_EQ(cell(1, 4, 4), 0);
    EXPECT_EQ(cell(1, 6, 4), 0x2103);
    Ftr_record* upper = rec(3);
    ASSERT_EQ(upper->layer, 1);
    EXPECT_EQ(upper->items[0], 0x2104);
    EXPECT_EQ(upper->items[1], 0x2105);
    // A piece on the second layer has room for two only.
    EXPECT_EQ(aMR_ItemPutInFurniture(upper, 0x2106), 0);
    upper->items[0] = 0;
    EXPECT_EQ(aMR_ItemPutInFurniture(upper, 0x2106), 1);
    EXPECT_EQ(aMR_ItemPutInFurniture(rec(0), 0x2107), 0);
    rec(0)->items[1] = 0;
    aMR_TidyItemInFurniture(rec(0));
    EXPECT_EQ(rec(0)->items[1], 0x2102);
    EXPECT_EQ(aMR_GetItemCountInFurniture(rec(0)), 2);

    destroy_room();
    EXPECT_EQ(cell(1, 4, 4), 0x2100);
    EXPECT_EQ(cell(2, 4, 4), 0x2102);
    EXPECT_EQ(cell(3, 4, 4), 0);
    EXPECT_EQ(cell(2, 8, 8), 0x2106);
    EXPECT_EQ(cell(3, 8, 8), 0x2105);
}

TEST_F(RoomKeep, StorageIntoCopyFillsTheCopyOnly) {
    put(DRAWER, 4, 4);
    cell(1, 4, 4) = 0x2100;
    cell(3, 4, 4) = 0x2102;
    make_room();
    std::vector<u8> image(COMMON_DATA_SAVE_DATA_SIZE);
    std::memcpy(image.data(), common_data.save.image, image.size());
    aMR_PC_StorageIntoCopy(image.data(), (u32)image.size());
    const size_t at = (const u8*)&cell(1, 4, 4) - common_data.save.image;
    u16 v;
    std::memcpy(&v, image.data() + at, 2);
    EXPECT_EQ(v, 0x2100);
    std::memcpy(&v, image.data() + ((const u8*)&cell(3, 4, 4) - common_data.save.image), 2);
    EXPECT_EQ(v, 0x2102);
    EXPECT_EQ(cell(1, 4, 4), 0) << "the live data is untouched";
    // A copy too short for the cell is left alone.
    std::vector<u8> small(at + 1, 0xEE);
    aMR_PC_StorageIntoCopy(small.data(), (u32)small.size());
    EXPECT_EQ(small[at], 0xEE);
    // An empty entry leaves the copy's cell as it is.
    const size_t empty_at = (const u8*)&cell(2, 4, 4) - common_data.save.image;
    image[empty_at] = 0xEE;
    image[empty_at + 1] = 0xEE;
    aMR_PC_StorageIntoCopy(image.data(), (u32)image.size());
    EXPECT_EQ(image[empty_at], 0xEE);
    std::vector<u8> exact(at + 2, 0);
    aMR_PC_StorageIntoCopy(exact.data(), (u32)exact.size());
    std::memcpy(&v, exact.data() + at, 2);
    EXPECT_EQ(v, 0x2100);
}

TEST_F(RoomKeep, SaveImageMadeInABuiltRoomHoldsTheKeptItems) {
    put(DRAWER, 4, 4);
    cell(1, 4, 4) = 0x2100;
    cell(2, 4, 4) = 0x2101;
    put(TABLE, 8, 8);
    set_row(STACKED, 4, aMR_FLAG_CABINET, 2);
    aMR_RefreshProfiles(-1);
    put(STACKED, 8, 8, 0, 1);
    cell(2, 8, 8) = 0x2104;
    make_room();
    ASSERT_EQ(cell(1, 4, 4), 0) << "the built room holds the items off the layers";
    ASSERT_EQ(cell(2, 8, 8), 0);
    auto at = [](const u16& c) { return (size_t)((const u8*)&c - common_data.save.image); };
    auto read = [](const std::vector<u8>& img, size_t off) {
        u16 v;
        std::memcpy(&v, img.data() + off, 2);
        return v;
    };
    play()->game.exec = play_main;
    std::vector<u8> image(0x2E000, 0);
    mCD_PC_SnapshotSave(image.data());
    EXPECT_EQ(read(image, at(cell(1, 4, 4))), 0x2100);
    EXPECT_EQ(read(image, at(cell(2, 4, 4))), 0x2101);
    EXPECT_EQ(read(image, at(cell(2, 8, 8))), 0x2104) << "a second-layer piece's item one layer up";
    EXPECT_EQ(mFRm_ReturnCheckSum(image.data(), 0x2E000), 0) << "the items are in before the checksum";
    EXPECT_EQ(cell(1, 4, 4), 0) << "the live data is untouched";
    EXPECT_EQ(cell(2, 8, 8), 0);
    // Once the room is torn down the layers hold the items themselves.
    destroy_room();
    play()->game.exec = nullptr;
    EXPECT_EQ(cell(1, 4, 4), 0x2100);
}

TEST_F(RoomKeep, MusicNumbersAndTheRadio) {
    for (s32 s = 0; s < 140; s++) mMU_md_rack_set_on(s);  // the room's music box holds every song
    EXPECT_EQ(aMR_SongMusicNo(0x2A00), 208);
    EXPECT_EQ(aMR_SongMusicNo(0x2A45), 277);
    EXPECT_EQ(aMR_SongMusicNo(0x2A46), 288);
    EXPECT_EQ(aMR_SongMusicNo(0x2A8B), 357);
    EXPECT_EQ(aMR_SongMusicNo(0x2A8C), -1);
    put(RADIO, 3, 3);
    put(MUSIC, 5, 3);
    room_->layer[1].items[5 + 16 * 3] = 0x2A10;
    set_switch_word(room_, 0, 1ull << (5 + 24 - 9));
    make_room();
    Ftr_record* radio = rec(0);
    Ftr_record* md = rec(1);
    EXPECT_EQ(radio->switch_on, 0) << "a radio always starts off";
    EXPECT_EQ(md->items[0], 0x2A10);
    EXPECT_EQ(md->switch_on, 1);
    EXPECT_EQ(md->md_state, 1);
    aMR_MiniDiskCommonMove(md, room_actor_, 0, 0);
    EXPECT_EQ(room_actor_->bgm_request, 208 + 0x10);
    EXPECT_EQ(room_actor_->bgm_request_ftr, md);
    aMR_ChangeMDBgm(room_actor_, md);
    EXPECT_EQ(room_actor_->bgm_ftr, md);
    EXPECT_EQ(room_actor_->bgm_now, 224);
    radio->switch_on = 1;
    radio->switch_changed = 1;
    aMR_RadioCommonMove(radio, room_actor_);
    EXPECT_EQ(room_actor_->bgm_now, 27);
    EXPECT_EQ(md->switch_on, 0);
    EXPECT_EQ(radio->switch_on, 1);
    radio->switch_on = 0;
    radio->switch_changed = 1;
    aMR_RadioCommonMove(radio, room_actor_);
    EXPECT_EQ(room_actor_->bgm_now, -1);
    EXPECT_EQ(room_actor_->bgm_ftr, nullptr);
}

TEST_F(RoomKeep, FriendsAndSameIndexSwitchOff) {
    // Outside units 1..8 of the switch word: all start on.
    put(ONE, 9, 3);
    put(ONE, 11, 3);
    put(ONE, 13, 3);
    put(TV, 10, 5);
    make_room();
    rec(1)->switch_on = 0;
    EXPECT_EQ(aMR_CountFriendFurniture(rec(0), 0), 2);
    EXPECT_EQ(aMR_CountFriendFurniture(rec(0), 1), 1);
    EXPECT_EQ(aMR_CountFriendFurniture(rec(0), 2), 1);
    aMR_SameFurnitureSwitchOFF(ONE);
    EXPECT_EQ(rec(2)->switch_on, 0);
    EXPECT_EQ(rec(2)->switch_changed, 1);
    EXPECT_EQ(rec(3)->switch_changed, 0);
    frame();
    EXPECT_EQ(rec(2)->switch_changed, 0) << "cleared at the end of the frame";
}
