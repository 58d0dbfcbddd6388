// Fuzzes the notice board over damaged save images: the 15 stored notices,
// the times of the last automatic run and treasure notice and the clock come
// from the input (the clock within what the game's clock gives); counting,
// pinning a notice and an automatic run must keep the board within its 15
// records.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame/m_common_data.h"
#include "services/lb_rtc.h"
#include "submenu/m_notice.h"

#include "fuzz_save_reader.h"

namespace {

// The clock as the game's clock can give it (2000-2099, each field within
// its range), whatever bytes the input has: an all-0xFF time is the board's
// empty-slot marker, never a time of day.
void game_clock(lbRTC_time* t) {
    t->year = static_cast<u16>(2000 + t->year % 100);
    t->month = static_cast<u8>(1 + t->month % 12);
    t->day = static_cast<u8>(1 + t->day % lbRTC_GetDaysByMonth(t->year, t->month));
    t->weekday = static_cast<u8>(t->weekday % 7);
    t->hour = static_cast<u8>(t->hour % 24);
    t->min = static_cast<u8>(t->min % 60);
    t->sec = static_cast<u8>(t->sec % 60);
}

}  // namespace


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        common_data_init();
        ready = true;
    }
    FuzzSaveReader in{data, size};
    in.fill(Save_Get(notice), sizeof Save_Get(notice));
    in.fill(&Save_Get(auto_notice_time), sizeof(lbRTC_time));
    in.fill(&Save_Get(treasure_notice_time), sizeof(lbRTC_time));
    in.fill(&Save_Get(board_last_run_time), sizeof(lbRTC_time));
    in.fill(&common_data.time.now_time, sizeof(lbRTC_time));
    game_clock(&common_data.time.now_time);
    const s32 before = mNtc_notice_write_num();
    if (before < 0 || before > mNtc_NOTICE_NUM) std::abort();
    mNtc_set_auto_nwrite_data();
    const s32 after = mNtc_notice_write_num();
    if (after < 0 || after > mNtc_NOTICE_NUM) std::abort();
    mNtc_board_data note;
    std::memset(&note, ' ', sizeof note);
    note.time = common_data.time.now_time;
    mNtc_notice_write(&note);
    const s32 last = mNtc_notice_write_num();
    if (last < 1 || last > mNtc_NOTICE_NUM) std::abort();
    return 0;
}
