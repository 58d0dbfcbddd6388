// Fuzzes the item-password reader: any 32 characters decode or are refused
// without reading past the text, a decoded code unpacks and passes through
// every check, and any 110-byte letter body (plain or 9-bit packed) is read
// for a password the same way twice.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame/m_common_data.h"
#include "player_records/m_password.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    u8 text[32];
    std::memset(text, 'A', sizeof text);
    std::memcpy(text, data, size < sizeof text ? size : sizeof text);
    u8 restored[25] = {1};
    if (mMpswd_new_decode_code(restored + 1, text)) {
        Mpswd_password pw;
        mMpswd_password(&pw, restored);
        if (pw.type > 7 || pw.checksum > 15) std::abort();
        mMpswd_password_zuru_check(&pw);
        mMpswd_check_npc_code(&pw);
        mMpswd_check_present(&pw);
        const u16 id = mMpswd_get_pw_npc_name(&pw);
        if (pw.npc_type == 2 && id != 0 && (id < 0xE0EC || id > 0xE0FE)) std::abort();
    }
    u8 body[110];
    std::memset(body, ' ', sizeof body);
    std::memcpy(body, data, size < sizeof body ? size : sizeof body);
    u8 a[25], b[25];
    std::memset(a, 0xEE, sizeof a);
    std::memset(b, 0x11, sizeof b);
    const s32 ra = mMpswd_restore_code(a, body);
    const s32 rb = mMpswd_restore_code(b, body);
    if (ra != rb || (ra && std::memcmp(a, b, sizeof a) != 0)) std::abort();
    if (ra) {
        if (a[0] > 1) std::abort();
        Mpswd_password pw;
        mMpswd_password(&pw, a);
        mMpswd_password_zuru_check(&pw);
        mMpswd_check_present(&pw);
    }
    return 0;
}
