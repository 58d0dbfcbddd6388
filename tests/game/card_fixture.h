// Players and passport files the card tests put on their host-folder cards,
// and where the two town images lie in the town file.
#pragma once
#include "m_flashrom.h"
#include "m_personal_id.h"

#include <cstring>
#include <vector>

namespace card_fixture {

using Bytes = std::vector<unsigned char>;

constexpr u32 kMain = 0x10000;
constexpr u32 kBackup = 0x3E000;

// Player n of a town: "PLAYR" and a letter, from the town "XY".
inline Personal_id player(int n, u16 land_id) {
    Personal_id pid{};
    std::memcpy(pid.player_name, "PLAYR ", 6);
    pid.player_name[5] = static_cast<u8>('A' + n);
    std::memcpy(pid.land_name, "XY    ", 6);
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

}  // namespace card_fixture
