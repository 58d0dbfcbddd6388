// Fuzzes the notice board over damaged save images: the 15 stored notices,
// the times of the last automatic run and treasure notice and the clock come
// from the input; counting, pinning a notice and an automatic run must keep
// the board within its 15 records.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame/m_common_data.h"
#include "submenu/m_notice.h"

#include "fuzz_save_reader.h"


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
