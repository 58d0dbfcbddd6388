// The common data record: the save image is a fixed prefix, and the
// initialisation routines set and keep what they should.
#include "frame/m_common_data.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include "save/m_flashrom_types.h"

namespace {

TEST(CommonData, SaveImageIsAFixedPrefix) {
    // The save must start at offset 0, so a pointer to the record is also a pointer to the save
    // image.
    EXPECT_EQ(offsetof(Common_data, save), 0u);
    EXPECT_EQ(sizeof(Save_t), 0x2E000u);
    EXPECT_EQ(offsetof(Save, scene_no), 0x28u);
    EXPECT_GE(offsetof(Common_data, field_not_ready), 0x2E000u) << "run-time state lies behind the image";
}

TEST(CommonData, ReinitSetsItsValuesAndKeepsTheControllerByte) {
    // A non-zero fill makes sure that the zeros and nulls checked below were written by the call,
    // not left over from static storage.
    std::memset(&common_data, 0x5A, sizeof(common_data));
    // Set after the fill, which would otherwise overwrite it; 1 differs from both 0x5A and a
    // cleared 0.
    common_data.controller_connected = 1;

    common_data_reinit();

    EXPECT_EQ(common_data.last_scene_no, -1);
    EXPECT_EQ(common_data.fade_in_wipe_type, 255);
    EXPECT_EQ(common_data.field_not_ready, 1);
    EXPECT_EQ(common_data.profile_no_a, 260);
    EXPECT_EQ(common_data.profile_no_b, 260);
    EXPECT_EQ(common_data.controller_connected, 1);

    const mFRm_chk_t& chk = Save_Get(save_check);
    EXPECT_EQ(chk.version, 0);
    EXPECT_EQ(chk.code, 0xFFFFFFFFu);
    EXPECT_EQ(chk.land_id, 0xFFFF);
    for (u8 b : chk.save_time) EXPECT_EQ(b, 0xFF);
    EXPECT_EQ(chk.checksum, 0);
    EXPECT_EQ(common_data.save.save.scene_no, 0);
    // Everything behind the header is zero.
    const u8* image = common_data.save.image;
    // Starts past the header because its code, land_id and save_time hold 0xFF bytes; ASSERT stops
    // at the first bad byte instead of reporting thousands.
    for (size_t i = sizeof(mFRm_chk_t); i < sizeof(common_data.save.image); i++) ASSERT_EQ(image[i], 0) << i;
    for (void* slot : common_data.clip.slots) EXPECT_EQ(slot, nullptr);

    // The second round uses 0, so a routine that simply stored 1 would fail here.
    common_data.controller_connected = 0;
    common_data_init();
    EXPECT_EQ(common_data.controller_connected, 0);
    EXPECT_EQ(common_data.last_scene_no, -1);
}

TEST(CommonData, ClearEmptiesOnlyTheClipArea) {
    common_data_init();
    int marker = 0;
    for (void*& slot : common_data.clip.slots) slot = &marker;
    // None of these three values is what initialisation leaves (0, -1 and 255), so a clear that
    // reset more than the clip area would show.
    common_data.save.save.scene_no = 12;
    common_data.last_scene_no = 3;
    common_data.fade_in_wipe_type = 4;

    common_data_clear();

    for (void* slot : common_data.clip.slots) EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(common_data.save.save.scene_no, 12);
    EXPECT_EQ(common_data.last_scene_no, 3);
    EXPECT_EQ(common_data.fade_in_wipe_type, 4);
}

TEST(CommonData, ClearTouchesNoByteOutsideTheClipArea) {
    std::memset(&common_data, 0xA7, sizeof(common_data));
    common_data_clear();
    const u8* bytes = reinterpret_cast<const u8*>(&common_data);
    const size_t clip_begin = offsetof(Common_data, clip);
    // The range is half-open: clip_end is the first byte that must still hold 0xA7.
    const size_t clip_end = clip_begin + sizeof(Clip);
    for (size_t i = 0; i < sizeof(common_data); i++) {
        if (i >= clip_begin && i < clip_end) {
            ASSERT_EQ(bytes[i], 0) << i;
        } else {
            ASSERT_EQ(bytes[i], 0xA7) << i;
        }
    }
    // The record is global and still full of 0xA7, so it is initialised again for whatever test
    // runs next.
    common_data_init();
}

}  // namespace
