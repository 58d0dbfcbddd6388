// Fuzzes the message text readers: the input is a message archive served
// from memory (and, cut in two, a letter archive), read by the window's
// interpreter for a few hundred frames with pressed buttons, by the string,
// choice and letter loaders, and as 8/9-bit text. Every loader writes into
// buffers of exactly their size, so any write past them is caught.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "frame/game.h"
#include "message/m_handbill.h"
#include "message/m_msg.h"
#include "message/m_msg_data.h"
#include "message/m_string.h"
#include "message/m_txt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<u8> arc(data, data + size);
    mMsg_data_clear();
    for (s32 res = mMsg_RES_FIRST; res < mMsg_RES_FIRST + mMsg_RES_NUM; res++)
        mMsg_data_set_host(res, arc.data(), static_cast<u32>(arc.size()));

    Msg_window* w = mMsg_Get_base_window_p();
    mMsg_request_main_forceoff();
    const s32 first = size >= 2 ? (data[0] << 8 | data[1]) % 64 : 0;
    if (mMsg_request_main_appear(w, nullptr, first)) {
        static const u16 presses[] = {0, BUTTON_A, 0, BUTTON_B, BUTTON_DDOWN, 0, BUTTON_A};
        for (s32 f = 0; f < 300; f++) {
            if (f % 40 == 39) mMsg_Set_continue_msg_num(w, (first + f) % 64);
            mMsg_window_frame(w, presses[f % 7]);
        }
    }
    mMsg_request_main_forceoff();

    std::vector<u8> str(66), header(14), body(110), footer(20);
    mString_Load_StringFromRom(str.data(), 66, first);
    mChoice_Load_ChoseStringFromRom(mChoice_Get_base_window_p(), str.data(), first, nullptr);
    s32 pos = 0;
    mHandbill_Load_HandbillFromRom(header.data(), &pos, footer.data(), body.data(), first);
    if (pos < -1 || pos > 14) __builtin_trap();

    // The text as 8/9-bit text of n codes, its source sized by the formula.
    const s32 n = static_cast<s32>(size % 301);
    std::vector<u8> src(static_cast<size_t>(mTxt_9bit_size(n) > n ? mTxt_9bit_size(n) : n), 0);
    std::memcpy(src.data(), data, std::min(src.size(), size));
    std::vector<u16> codes(static_cast<size_t>(n) + 1);
    mTxt_conv_16bit(src.data(), codes.data(), n);
    std::vector<u8> again(static_cast<size_t>(mTxt_9bit_size(n)));
    if (mTxt_conv_9or8bit(codes.data(), again.data(), n, static_cast<s32>(again.size())) < 0) __builtin_trap();

    std::vector<u8> ruby(arc);
    if (mFont_Change_RubyToKana(ruby.data(), static_cast<s32>(ruby.size())) > static_cast<s32>(ruby.size()))
        __builtin_trap();
    mMsg_data_clear();
    return 0;
}
