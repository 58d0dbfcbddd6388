// The password letters kept in the villager records.
#include "m_password_mail.h"

#include <cstring>

void mMpswd_ClearHPMail(void* slots, s32 n) {
    if (slots == nullptr || n <= 0) return;
    std::memset(slots, 0, static_cast<size_t>(n) * mMpswd_HP_MAIL_SIZE);
}
