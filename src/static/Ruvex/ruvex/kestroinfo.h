// ROM info tags: the tag lists of the 8-bit games, the three passes that
// place each game's blocks in the player's save record, the checksums, and
// the high scores followed in the emulated work RAM.
#pragma once
#include "pc_types.h"

constexpr u32 KESTRO_BUILTIN_GAMES = 17;
constexpr u32 KESTRO_RECORD_DATA = 1624;   // a town record's game data area
constexpr u32 KESTRO_BBRAM = 32768;
constexpr u32 KESTRO_WRAM = 2048;

struct KestroTagsEntry {
    char id[16];        // GID text
    char name[32];      // GNM text (ASCII)
    char name_jp[32];   // the name in Japanese
};
// Game data: empty until the disc fills them.
extern KestroTagsEntry tags_table_table[KESTRO_BUILTIN_GAMES];
extern u8 vineNameTable[KESTRO_BUILTIN_GAMES][10];

extern const u8* kestroinfo_tags_start;
extern const u8* kestroinfo_tags_end;
extern u32 kestroinfo_tags_size;
extern u8* kestroinfo_data_start;
extern u32 kestroinfo_data_size;
extern u32 highscore_num;
extern u8* highscore_flags;
extern u8 highscore_updated;
extern u8 tcs_bad, ics_bad;

// Where the passes read and write besides the record.
struct KestroTagTargets {
    u8* bbram;         // 32,768 bytes
    u8* wram_mirror;   // 2,048 bytes
    u32 record_data;   // bytes of the record's game data area
    // Reads entry index of the ROM list into the ROM buffer ("ROM" tag):
    // the buffer and the bytes read, or null (the image then stays).
    u8* (*rom_reload)(u32 index, u32* size);
};
extern KestroTagTargets kestroinfo_targets;

void kestroinfo_init(void);
void kestroinfo_tags_set(s32 index);
// Uses a list given by the caller (a card game's, or a test's).
void kestroinfo_tags_use(const u8* list, u32 size);
void kestroinfo_data_set(u8* image, u32 size);
const u8* kestroinfo_get_vineName(void);
const u8* kestroinfo_next_tag_raw(const u8* tag);
const u8* kestroinfo_next_tag(const u8* tag);
void kestroinfo_tag_process1(u8* record, s32 mode, u32* largest);
void kestroinfo_tag_process2(void);
void kestroinfo_tag_process3(u8* record);
u32 kestroinfo_get_highscore_num(void);
void highscore_setup_flags(u8* bytes);
void kestroinfo_update_highscore(u8* record, s32 reset);
void update_highscore_raw(u32 offset, u32 length, const u8* initial, u8* saved, u8* state);
u16 calc_check_sum2(const u8* data, u32 n);
void special_brevik(void);
