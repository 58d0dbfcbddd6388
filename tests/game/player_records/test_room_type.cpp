// Room types: footprints and occupancy, the wallpaper and carpet loads
// (archive records, the owner's designs, the palette's byte order), the
// floor sounds and the night test of the lights.
#include "records_fixture.h"

#include "actor/furniture/ac_my_room.h"
#include "field/m_field_conv.h"
#include "player_records/m_room_type.h"
#include "submenu/m_needlework.h"

#include <algorithm>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace design_res {
// The loads read these as back-to-back records: res8 holds wallpapers of 4128 bytes, res7 carpets
// of 8224. Both vectors start empty, and a test that fills them also sets active.
extern std::vector<u8> res7, res8;
extern bool active;
}  // namespace design_res

s32 mFI_GetFieldId(void);

namespace {

// Gives three furniture indexes known shapes, so footprints don't depend on game data. The profile
// rows and archive vectors are globals, so TearDown empties them again for the next test.
class RoomType : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        std::memset(aMR_profile_rows, 0, sizeof(aMR_profile_rows));
        aMR_profile_rows[10].shape = 4;  // one unit
        aMR_profile_rows[20].shape = 3;  // two units
        aMR_profile_rows[30].shape = 5;  // four units
        // Must follow the edits to the rows, as it does after the clearing in TearDown.
        aMR_RefreshProfiles(-1);
    }
    void TearDown() override {
        design_res::active = false;
        design_res::res7.clear();
        design_res::res8.clear();
        std::memset(aMR_profile_rows, 0, sizeof(aMR_profile_rows));
        aMR_RefreshProfiles(-1);
        RecordsTest::TearDown();
    }
    // Returns the units in the order the lookup lists them, starting with the anchor. The
    // expectations compare whole vectors, so order counts. A negative result gives an empty list.
    static std::vector<std::pair<s32, s32>> covered(u16 item, s32 x, s32 z) {
        mRmTp_FtrPlaceInfo_t p[4];
        std::vector<std::pair<s32, s32>> out;
        if (mRmTp_GetFurnitureData(item, x, z, p) < 0) return out;
        for (const auto& u : p)
            if (u.exists) out.push_back({u.ut_x, u.ut_z});
        return out;
    }
};

TEST_F(RoomType, FootprintsByKindAndDirection) {
    using V = std::vector<std::pair<s32, s32>>;
    EXPECT_EQ(covered(mNT_ftr_idx_to_ftr_item_no(10, 1), 5, 5), (V{{5, 5}}));
    // Directions 0 to 3 put the second unit at x+1, z-1, x-1 and z+1.
    EXPECT_EQ(covered(mNT_ftr_idx_to_ftr_item_no(20, 0), 5, 5), (V{{5, 5}, {6, 5}}));
    EXPECT_EQ(covered(mNT_ftr_idx_to_ftr_item_no(20, 1), 5, 5), (V{{5, 5}, {5, 4}}));
    EXPECT_EQ(covered(mNT_ftr_idx_to_ftr_item_no(20, 2), 5, 5), (V{{5, 5}, {4, 5}}));
    EXPECT_EQ(covered(mNT_ftr_idx_to_ftr_item_no(20, 3), 5, 5), (V{{5, 5}, {5, 6}}));
    // A four-unit piece grows towards +x and +z even when turned to direction 2.
    EXPECT_EQ(covered(mNT_ftr_idx_to_ftr_item_no(30, 2), 5, 5), (V{{5, 5}, {6, 5}, {6, 6}, {5, 6}}));
    EXPECT_TRUE(covered(0x2100, 5, 5).empty()) << "no furniture";
    // The occupancy map skips units off the grid.
    u16 layer[256] = {}, map[256];
    // Cells are indexed z * 16 + x. This piece at x 15, z 0 also covers x 16, which unchecked
    // would land in cells 16 and 32, the start of the next rows.
    layer[0 * 16 + 15] = mNT_ftr_idx_to_ftr_item_no(30, 0);
    layer[3 * 16 + 3] = mNT_ftr_idx_to_ftr_item_no(20, 1);
    // map is uninitialised here, so the call has to write the empty cells too; the count of 4
    // below relies on it.
    mRmTp_MakeFtrNoTable(map, layer);
    EXPECT_EQ(map[0 * 16 + 15], layer[15]);
    EXPECT_EQ(map[1 * 16 + 15], layer[15]);
    EXPECT_EQ(map[3 * 16 + 3], layer[51]);
    EXPECT_EQ(map[2 * 16 + 3], layer[51]);
    s32 filled = 0;
    for (u16 v : map) filled += v != 0;
    EXPECT_EQ(filled, 4);
}

TEST_F(RoomType, WallpaperAndCarpetLoads) {
    design_res::active = true;
    {
        // Without the archive nothing is read (an offset from nowhere would
        // copy other data): the buffer keeps its bytes.
        std::vector<u8> kept(8224, 0xAA);
        mRmTp_CopyFloorData(kept.data(), 5);
        mRmTp_CopyWallData(kept.data(), 5);
        EXPECT_EQ(std::count(kept.begin(), kept.end(), 0xAA), 8224);
    }
    design_res::res8.resize(74 * 4128);
    // Adding the parity bit makes neighbouring bytes differ, so a swap shows: record 5 alternates
    // 5, 6 and its palette must come out as 6, 5.
    for (size_t i = 0; i < design_res::res8.size(); i++) design_res::res8[i] = static_cast<u8>(i / 4128 + (i & 1));
    design_res::res7.resize(90 * 8224);
    for (size_t i = 0; i < design_res::res7.size(); i++) design_res::res7[i] = static_cast<u8>(i / 8224);
    std::vector<u8> buf(8224);
    // 72 is the last index here that loads its own record. 73 falls back to record 0 although the
    // archive has a record 73, and so do 82 and -1.
    const struct {
        s32 index;
        u8 record;
    } walls[] = {{0, 0}, {5, 5}, {72, 72}, {73, 0}, {82, 0}, {-1, 0}};
    for (const auto& w : walls) {
        std::fill(buf.begin(), buf.end(), 0xAA);
        mRmTp_CopyWallData(buf.data(), w.index);
        // The palette's words come swapped: the odd byte first.
        EXPECT_EQ(buf[0], w.record + 1) << w.index;
        EXPECT_EQ(buf[1], w.record) << w.index;
        EXPECT_EQ(buf[32], w.record) << w.index;
        EXPECT_EQ(buf[33], w.record + 1) << w.index;
        EXPECT_EQ(buf[4127], w.record + 1) << w.index;
        EXPECT_EQ(buf[4128], 0xAA) << "nothing past the wallpaper record";
    }
    // Carpet 89 likewise falls back to record 0, although record 89 exists and is filled with 89.
    mRmTp_CopyFloorData(buf.data(), 89);
    EXPECT_EQ(buf[8223], 0);
    mRmTp_CopyFloorData(buf.data(), 88);
    EXPECT_EQ(buf[8223], 88);
    mRmTp_CopyWallData(nullptr, 3);  // no buffer: nothing
    // Index 75 loads design 1 of the room's owner; 91, carpet design 1.
    Private_info& ann = resident(0, "Ann   ", 0xF000);
    // Makes Ann the owner of house 0, whose designs the next loads use.
    Save_Get(homes)[0].personal_id = ann.personal_id;
    Original_data& design = *reinterpret_cast<Original_data*>(ann.design[1]);
    design.palette = 3;
    for (s32 i = 0; i < 512; i++) design.texture[i] = static_cast<u8>(i * 7);
    u16 palette[16];
    mNW_CopyOriginalPalette(palette, &design);
    mRmTp_CopyWallData(buf.data(), 75);
    EXPECT_EQ(0, std::memcmp(buf.data(), palette, 32));
    EXPECT_EQ(0, std::memcmp(buf.data() + 32, design.texture, 512));
    // After the 32 palette bytes the texture blocks lie 2048 bytes apart: two for a wallpaper,
    // four for a carpet. The design's 512 bytes open each block.
    EXPECT_EQ(0, std::memcmp(buf.data() + 2080, design.texture, 512));
    // Clears the wallpaper load's copies, which would otherwise satisfy the checks at 32 and 2080.
    std::fill(buf.begin(), buf.end(), 0);
    mRmTp_CopyFloorData(buf.data(), 91);
    for (s32 off : {32, 2080, 4128, 6176}) EXPECT_EQ(0, std::memcmp(buf.data() + off, design.texture, 512)) << off;
}

TEST_F(RoomType, FloorSoundsAndStepLines) {
    const struct {
        s32 scene;
        s32 se;
    } scenes[] = {{9, 69}, {12, 76}, {25, 72}, {29, 72}, {35, 78}, {42, 84}, {45, 84}, {46, 83}, {52, 88}, {7, -1}};
    for (const auto& s : scenes) {
        Save_Set(scene_no, s.scene);
        EXPECT_EQ(mRmTp_GetCarpetSEIdx(), s.se) << s.scene;
    }
    // The limit itself is still silent: in scene 20, z 200.0 gives no step sound and 200.5 does.
    const struct {
        s32 scene;
        f32 z;
        bool steps;
    } lines[] = {{20, 200.0f, false}, {20, 200.5f, true}, {21, 281.0f, true}, {22, 360.0f, false},
                 {42, 361.0f, true},  {7, 999.0f, false}};
    for (const auto& l : lines) {
        Save_Set(scene_no, l.scene);
        const xyz_t p = {0.0f, 0.0f, l.z};
        EXPECT_EQ(mRmTp_SoundStepWalkSE(&p), l.steps) << l.scene << " " << l.z;
    }
    // Only house 1 gets this bit here. In scene 21, 0x6001 then yields 286, while 0x6000 yields
    // 260.
    Save_Get(homes)[1].flags |= 8;
    const struct {
        s32 scene;
        s32 idx;
    } cols[] = {{20, 7}, {21, 286}, {22, 287}, {40, 288}, {41, 284}, {43, 289}};
    for (const auto& c : cols) {
        Save_Set(scene_no, c.scene);
        EXPECT_EQ(mRmTp_GetPlayerRoomCollisionIdx(0x6001, 7), c.idx) << c.scene;
    }
    Save_Set(scene_no, 21);
    EXPECT_EQ(mRmTp_GetPlayerRoomCollisionIdx(0x6000, 7), 260);
    // Outside the cases with an index of their own, the second argument comes back unchanged, as
    // for scene 20 above.
    EXPECT_EQ(mRmTp_GetPlayerRoomCollisionIdx(0x5000, 7), 7);
}

TEST_F(RoomType, NightStartsAtSixAndEndsAtFive) {
    resident(1, "Bob   ", 0xF001);
    Save_Get(homes)[1].personal_id = Save_Get(private_info)[1].personal_id;
    // Night runs from 18 * 3600 = 64800 up to but not including 5 * 3600 = 18000, across midnight,
    // so both 86399 and 0 count as night.
    const struct {
        s32 sec;
        s32 night;
    } times[] = {{64799, 0}, {64800, 1}, {86399, 1}, {0, 1}, {17999, 1}, {18000, 0}, {43200, 0}};
    for (const auto& t : times) {
        common_data.time.now_sec = t.sec;
        // With 0 as second argument the hour alone decides, even for ownerless house 0; with 1 the
        // house also needs an owner.
        EXPECT_EQ(mRmTp_CheckMyRoomLightON(0, 0), t.night) << t.sec;
        EXPECT_EQ(mRmTp_CheckMyRoomLightON(0, 1), 0) << "house 0 has no owner";
        EXPECT_EQ(mRmTp_CheckMyRoomLightON(5, 1), t.night) << "house 5 reads as house 1";
    }
    EXPECT_EQ(mRmTp_IndexLightSwitchON(16), 0);
    EXPECT_EQ(mRmTp_Index2LightSwitchStatus(16), 1);
}

}  // namespace
