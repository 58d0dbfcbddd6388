// The save layer's one piece that waits for the game's texture resources:
// the banner and icon pictures of the card files stay blank until then.
#include "save/m_card_work.h"

__attribute__((weak)) void mCD_set_bti_data(u8*, u8*, s32, u32, u32) {}
