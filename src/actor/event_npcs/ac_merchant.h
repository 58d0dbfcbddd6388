// What the visiting merchants share: the sale itself (a free pocket and the
// money checked before anything changes, then paid from the wallet and the
// money bags together and the goods put into the pocket at once), the
// hand-over clip, the number strings of their prices and the week's Sunday
// turnip price.
#pragma once
#include "pc_types.h"
#include "actor/field_actors/ac_handover_item.h"
#include "player_records/m_personal_id.h"

// The visitors' own run-time words, never saved: the event code clears them
// with the special event and with the run-time event information (every
// game start and arrival in a town).
struct aMRC_visit_words {
    Personal_id broker_visitor;  // the last player the tent broker greeted
    s32 broker_inside;           // 1 while the broker is in his tent
    s32 broker_bought;           // 1 after a purchase in the tent this visit
    u8 castaway_gift;            // 1 once the castaway on the beach gave his gift
};
extern aMRC_visit_words aMRC_visit;
void aMRC_clear_visit_words(void);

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

// Notes a message of a visitor's talk in the log ("[PC] npc ID: talk N").
struct Actor;
void aMRC_log_talk(const Actor* npc, s32 msg);

// ---- what the visitors who take items share -----------------------------------
struct Game_play;
// An item's kind (bits 12-15) and category (bits 8-11).
inline s32 aMRC_kind(u16 item) { return item >> 12; }
inline s32 aMRC_category(u16 item) { return (item >> 8) & 0xF; }
// Kind 2 of a category: 2 tools, 3 fish, 6 carpets, 8 fruit.
inline bool aMRC_is(u16 item, s32 category) { return aMRC_kind(item) == 2 && aMRC_category(item) == category; }
// Opens the pocket menu for picking one item (mode 6 leaves it in its
// pocket, mode 8 hands it over), clearing the last pick first.
void aMRC_open_pockets(Game_play* play, s32 mode, bool new2);
// True once the pocket menu has closed.
bool aMRC_pockets_closed(Game_play* play);
// The item the closed menu reports (0 none) and its pocket slot (15 none).
u16 aMRC_picked(Game_play* play, u8* slot);
// True while no hand-over holds an item.
bool aMRC_hand_over_idle(void);
// Item string n := the item's name with its article.
void aMRC_set_item_name(s32 slot, u16 item);
// The first empty pocket slot of the current player, -1 none.
s32 aMRC_free_slot(void);
// Pocket slot := item (condition cond); nothing outside 0-14.
void aMRC_set_pocket(s32 slot, u16 item, u32 cond);
// The item into the first empty pocket; false when none.
bool aMRC_give(u16 item, u32 cond);
