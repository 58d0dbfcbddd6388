// The clip area: CLIP() reaches the global record's own 64 slots (the actors
// publish through the one, the scenes read the other), and the reset at a
// scene's start empties every one of them.
#include "actors/m_clip.h"
#include "frame/m_common_data.h"

#include <gtest/gtest.h>

namespace {

TEST(ClipArea, ClipIsTheRecordsSlots) {
    for (s32 i = 0; i < COMMON_DATA_CLIP_NUM; i++) EXPECT_EQ(&CLIP(i), &common_data.clip.slots[i]) << i;
}

TEST(ClipArea, ResetEmptiesEverySlot) {
    static int marker;
    for (s32 i = 0; i < COMMON_DATA_CLIP_NUM; i++) CLIP(i) = &marker;
    clip_clear();
    for (s32 i = 0; i < COMMON_DATA_CLIP_NUM; i++) EXPECT_EQ(CLIP(i), nullptr) << i;
}

}  // namespace
