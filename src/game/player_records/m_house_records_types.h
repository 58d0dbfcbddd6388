// The records and constants of m_house_records.h without its functions. The
// one global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "pc_types.h"

// A resident's letters from mother (16 bytes).
struct Mother_mail_info {
    u16 year;  // the last day handled; 0xFFFF / 0xFF after clearing
    u8 month;
    u8 day;
    u8 bits[11];  // 0-6 everyday letters 0-55, 7-9 monthly pairs, 10: bit 0 August, bit 1 the first letter
    u8 spare;
};
static_assert(sizeof(Mother_mail_info) == 16, "mother's letter record");

// One 4-bit entry per exhibit: 0 not shown, 1-4 resident 0-3 gave it, 5 a
// player since deleted.
struct Museum_display {
    u8 fossil[13];
    u8 art[8];
    u8 fish[24];
    u8 pad_45;
    u8 insect[24];
};
static_assert(sizeof(Museum_display) == 70, "museum display record");

// A standing snowman (4 bytes).
struct Snowman_info {
    u8 exists;
    u8 head_size;  // 255 x the head's size ratio when it was finished
    u8 body_size;  // 255 x the body's size ratio
    u8 grade;  // 0 the best
};
static_assert(sizeof(Snowman_info) == 4, "snowman record");
