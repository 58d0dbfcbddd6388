// Fuzzes the reading of a STUN answer: the first 12 bytes are the expected
// transaction id, and the rest is read once against it and once with the
// id it carries (so the attributes are reached).
#include "pc_mp_stun.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 12) return 0;
    const u8* tid = data;
    const u8* msg = data + 12;
    const s32 len = static_cast<s32>(size - 12);
    PcNetAddr a{};
    pc_stun_parse(msg, len, tid, &a);
    if (len >= 20) pc_stun_parse(msg, len, msg + 8, &a);
    return 0;
}
