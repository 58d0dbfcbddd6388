// The birthday input (menu kind 9): a month and a day that become the
// current player's birthday; its window drawn from the disc's models.
#pragma once
#include "m_submenu.h"

struct Birthday_Overlay {
    u16 month;      // 1-12
    u16 day;        // a valid day of the month in a leap year
    s32 selection;  // 0 month, 1 day, 2 the close button
};
extern Birthday_Overlay birthday_ovl_data;

// One step of the month (sel 0) or day (sel 1): dir +1 up, -1 down.
void mBR_step(Birthday_Overlay* br, s32 sel, s32 dir);
void mBR_birthday_ovl_init(Submenu* submenu);
void mBR_birthday_ovl_move(Submenu* submenu);
void mBR_birthday_ovl_draw(Submenu* submenu, Game_play* play);
// The window and its texts over the menu beneath.
void mBR_set_dl(Submenu* submenu, Game_play* play);
