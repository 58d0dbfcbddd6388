// What the visiting merchants share: the sale itself (a free pocket and the
// money checked before anything changes, then paid from the wallet and the
// money bags together and the goods put into the pocket at once), the
// hand-over clip, the number strings of their prices and the week's Sunday
// turnip price.
#pragma once
#include "pc_types.h"
#include "actor/field_actors/ac_handover_item.h"

enum aMRC_result : s32 {
    aMRC_SOLD = 0,
    aMRC_NO_MONEY = 1,
    aMRC_NO_POCKET = 2,
};

// Sells item (with its pocket condition) for price: no free pocket, or not
// enough in the wallet and the money bags together, changes nothing.
aMRC_result aMRC_sell(u16 item, u32 cond, u32 price);
// Takes price from the wallet alone (money bags do not count); false, and
// nothing taken, when the wallet holds less.
bool aMRC_pay_from_wallet(u32 price);
// The hand-over item clip, or none.
HandOverItem_clip* aMRC_hand_over(void);
// Free string slot of the message window = value, right-aligned in width
// characters.
void aMRC_set_number_str(s32 slot, u32 value, s32 width);
// The week's Sunday buying price of turnips.
u32 aMRC_sunday_price(void);
