// The checks a town read from a card passes before it is played: records
// beyond what the game itself can write (a file edited by hand, or damaged
// and then given a matching checksum) are brought back within the game's
// own limits, so that the next save does not write the damage back as if
// it were genuine.
#pragma once
#include "pc_types.h"

struct Save;

// The game's limits a loaded town is held to.
constexpr u32 mFRm_WALLET_MAX = 99999;
constexpr u32 mFRm_SAVINGS_MAX = 999999999;
constexpr u32 mFRm_LOAN_MAX = 998000;  // the largest loan a house order takes
constexpr u8 mFRm_HOUSE_SIZE_MAX = 5;

// An item a pocket may hold (one the game makes).
bool mFRm_PocketItemOk(u16 item);

// Mends the town in place: amounts clamped to their caps, items no game
// makes dropped from the pockets, villager homes outside the town cleared
// (no house), a villager count beyond the records recounted, house sizes
// clamped, text-command bytes in names turned into spaces, design palettes
// kept to the 16 and a design order that is none put back in turn, catalog
// marks past the items there are cleared, orders the catalog could not
// have taken dropped, a fortune of no kind cleared, and a bridge record the
// town could not have written (a block outside the town, a booking for a
// day no calendar gives, a built bridge whose block holds none) cleared, so
// that the chief offers one again. Returns the number of records changed;
// each kind of change is named once on standard error. What the game
// itself writes is never changed.
s32 mFRm_RepairLand(Save* save);
// Mends a diary record (the 53,696 bytes of part 0 of the town file) in
// place: the text-command bytes no stored text may hold made spaces (every
// other code, in the 8-bit and the 9-bit form, is what the game's editor
// can write and stays), the bytes after the last page zero. Returns the
// pages (and tail) changed, each kind named once on standard error. The
// record's checksum word is left as it was: the save sets it.
s32 mFRm_RepairDiary(u8* diary);
// A name as the mending leaves it: text-command bytes made spaces. True
// when a byte was changed.
bool mFRm_MendName(u8* text, s32 length);
