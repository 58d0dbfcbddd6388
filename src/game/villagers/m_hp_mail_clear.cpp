// Clearing a villager record's password-letter slots.
#include "m_npc_record.h"

#include <cstring>

void mMpswd_ClearHPMail(u8 (*slots)[28], s32 n) {
    if (slots == nullptr || n <= 0) return;
    std::memset(slots, 0, static_cast<size_t>(n) * 28);
}
