// The clip area's layout, held by value in the global record.
#pragma once

#define COMMON_DATA_CLIP_NUM 64

// The clip area in which actor-hosted modules publish their function tables.
struct Clip {
    void* slots[COMMON_DATA_CLIP_NUM];
};
