// Players and passport files the card tests put on their host-folder cards,
// and where the two town images lie in the town file.
#pragma once
#include "brevik.h"
#include "m_card.h"
#include "m_card_work.h"
#include "m_common_data.h"
#include "m_flashrom.h"
#include "m_personal_id.h"
#include "sdk/card.h"

#include <cstring>
#include <vector>

namespace card_fixture {

using Bytes = std::vector<unsigned char>;

// A fresh game on the host-folder cards, its heap in the test's arena.
inline void fresh_cards(void* arena, size_t size) {
    brevik_InitArena(arena, size);
    CARDInit();
    mCD_InitAll();
    common_data_init();
}

// The same with the town "AB" (id 0x3021) and its first player current.
inline void fresh_town(void* arena, size_t size) {
    fresh_cards(arena, size);
    Save_Get(land_id) = 0x3021;
    std::memcpy(Save_Get(land_name), "AB    ", 6);
    common_data.now_private = &Save_Get(private_info)[0];
}

// The image of another town ("CD", id 0x3055), made from the common data,
// which is left as it was.
inline Bytes other_town_image(void) {
    Bytes img(0x2E000);
    Common_data* keep = new Common_data(common_data);
    Save_Get(land_id) = 0x3055;
    std::memcpy(Save_Get(land_name), "CD    ", 6);
    mFRm_MakeLandImage(img.data());
    common_data = *keep;
    delete keep;
    return img;
}

// Back to no faults, no procedure, no heap.
inline void end_cards(void) {
    pc_card_set_faults(nullptr);
    mCD_InitAll();
    mCD_ClearMemMgr_com2(&l_memMgr);
    brevik_CleanupArena();
}

constexpr u32 kMain = 0x10000;
constexpr u32 kBackup = 0x3E000;

// Player n of a town: "PLAYR" and a letter, from the town "XY" (or the
// 6-byte name given).
inline Personal_id player(int n, u16 land_id = 0x3021, const char* town = "XY    ") {
    Personal_id pid{};
    std::memcpy(pid.player_name, "PLAYR ", 6);
    pid.player_name[5] = static_cast<u8>('A' + n);
    std::memcpy(pid.land_name, town, 6);
    pid.player_id = static_cast<u16>(0xF000 | n);
    pid.land_id = land_id;
    return pid;
}

// A passport file for the player: its record sums to 0.
inline Bytes passport(const Personal_id& pid) {
    Bytes f(0x8000, 0);
    std::memcpy(&f[0x3060], &pid, sizeof pid);
    u16 sum = mFRm_GetFlatCheckSum(&f[0x3040], 13504, 0);
    std::memcpy(&f[0x3040], &sum, 2);
    return f;
}

constexpr u32 kDiary = 0x1460;
constexpr u32 kDiarySize = 53696;

// A diary record of a pattern: its 16-bit words sum to 0.
inline Bytes diary(unsigned char seed) {
    Bytes d(kDiarySize);
    for (u32 i = 2; i < kDiarySize; i++) d[i] = static_cast<unsigned char>(seed + i * 7);
    d[0] = d[1] = 0;
    u16 sum = mFRm_GetFlatCheckSum(d.data(), kDiarySize, 0);
    std::memcpy(d.data(), &sum, 2);
    return d;
}

// While set, the save subsystem's ARAM buffers are host memory (the game's
// ARAM is not made in these tests); when cleared they are read as empty.
extern bool fake_aram;
// The villager engine's calls at the station, counted while `record` is set.
struct VillagerCalls {
    bool record;
    int leaver, leaver_mode, clear_in, clear_just;
};
extern VillagerCalls villager_calls;

}  // namespace card_fixture
