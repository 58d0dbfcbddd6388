// Strings of the string archive.
#include "m_string.h"

#include <cstring>

#include "m_msg_data.h"
#include "m_txt.h"

// Loads a string archive entry into a blank-padded buffer, and builds number and date texts on top
// of that. The 1024-byte local buffer lets an entry over 66 bytes be cut, since mMsg_data_read
// would refuse it at a smaller capacity. A failed read gives all blanks, which the callers trim to
// length 0.
void mString_Load_StringFromRom(u8* buf, s32 length, s32 n) {
    if (buf == nullptr || length <= 0) return;
    u8 text[mMsg_TEXT_MAX];
    s32 got = mMsg_data_read(mMsg_RES_STRING, n, text, sizeof(text));
    if (got < 0) got = 0;
    const s32 cap = length < mMsg_STR_LEN ? length : mMsg_STR_LEN;
    if (got > cap) got = cap;
    std::memcpy(buf, text, static_cast<size_t>(got));
    std::memset(buf + got, mFont_SPACE, static_cast<size_t>(length - got));
}

s32 mString_Load_NumberStringAddUnitFromRom(u8* buf, s32 value, s32 unit) {
    if (buf == nullptr) return 0;
    u8 digits[12];
    // Twelve places hold any u32, which has at most ten digits; negative values print as 0.
    const s32 n = mFont_UnintToString(digits, sizeof(digits), static_cast<u32>(value < 0 ? 0 : value), sizeof(digits), 1, 0, 0);
    std::memcpy(buf, digits, static_cast<size_t>(n));
    u8 unit_text[mMsg_STR_LEN];
    mString_Load_StringFromRom(unit_text, mMsg_STR_LEN, unit);
    s32 u = mMsg_Get_Length_String(unit_text, mMsg_STR_LEN);
    if (n + u > mMsg_STR_LEN) u = mMsg_STR_LEN - n;
    std::memcpy(buf + n, unit_text, static_cast<size_t>(u));
    return n + u;
}

s32 mString_Load_YearStringFromRom(u8* buf, s32 year) {
    return mString_Load_NumberStringAddUnitFromRom(buf, year, mMsg_STR_YEAR_UNIT);
}

s32 mString_Load_DayStringFromRom(u8* buf, s32 day) {
    return mString_Load_NumberStringAddUnitFromRom(buf, day, mMsg_STR_DAY_UNIT);
}

s32 mString_Load_MonthStringFromRom(u8* buf, s32 month) {
    if (buf == nullptr) return 0;
    if (month < 1 || month > 12) return 0;
    // The month names are twelve consecutive entries: month 3 reads the first number plus 2.
    mString_Load_StringFromRom(buf, mMsg_STR_LEN, mMsg_STR_MONTH_FIRST + month - 1);
    return mMsg_Get_Length_String(buf, mMsg_STR_LEN);
}
