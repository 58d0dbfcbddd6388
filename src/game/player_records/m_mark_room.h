// House rating: an outside body rates each resident's house interior and
// writes the score as a letter, with hint letters on other days.
#pragma once
#include "pc_types.h"

struct Game;

#define mMkRm_SERIES_NUM 60
#define mMkRm_NO_SERIES 53

// One furniture row of the rating table (catalogue data; the group indexes
// are rewritten at every rating).
struct mMkRm_ftr_info_t {
    u16 series_group;  // bits 0-5 the series, 6-15 the piece's index in its series
    u8 info;           // bit 0 directional, bit 1 lucky, bits 2-7 point class
    u8 clean;          // bits 0-1 == 1: things placed on it count as clutter
};
static_assert(sizeof(mMkRm_ftr_info_t) == 4, "rating row");

struct mMkRm_ftr_table_t {
    mMkRm_ftr_info_t row[1304];
};
struct mMkRm_series_name_t {
    u8 name[mMkRm_SERIES_NUM][10];
};
struct mMkRm_series_t {
    u8 kind;   // 1 base, 2 theme, 3 set, 0 no series
    u8 count;  // pieces in the table, counted at every rating
    u8 theme;  // wallpaper and carpet index that match it; 255 none
};

extern mMkRm_ftr_table_t mMkRm_ftr_info;
extern mMkRm_series_name_t mMkRm_series_name;
extern mMkRm_series_t mMkRm_series_info[mMkRm_SERIES_NUM];
extern u64 mMkRm_letter_bit;

void mMkRm_MarkRoom(Game* game);
void mMkRm_ReportChangePlayerRoom(void);
s32 mMkRm_GetMarkOrder(s32 player_no);
void mMkRm_ReportMarkEnd(s32 player_no);
s32 mMkRm_MarkRoomOvl(s32 player_no);
s32 mMkRm_MarkRoomOneFloor(const u16* layer0, const u16* layer1, s32 size, s32 wall, s32 carpet, u16* item_a,
                           u16* item_b, u8* name, u32 mask);
void mMkRm_SendMarkLetter(s32 house, s32 score, s32 size, const u8* name, u16 item_a, u16 item_b);
s32 mMkRm_DecideLetterNo(u16* present, s32 house, s32 score, s32 size);
s32 mMkRm_NoMarkLetter(s32 house, s32 letter_no);
void mMkRm_NoMarkLetter_Hint(s32 house, s32 player_no);
void mMkRm_GetSeriesName(u8* buffer, s32 series);
u16 mMkRm_GetRemainOneFtr(s32 group, s32 series);
void mMkRm_ProcAfterSending(s32 house, s32 letter_no);
u16 mMkRm_GetSetItemNo(u16 a, u16 b);
s32 mMkRm_CountCharactor(const u8* text, s32 n, s32 direction);
s32 mMkRm_ForbidMinusPoint(s32 score);
