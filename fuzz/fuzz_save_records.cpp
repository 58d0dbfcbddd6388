// Fuzzes the two record readers that take outside data: the key-word check
// of a letter's 96 characters, and the installer of a player record read
// from a memory card, whose result must always be within what the game uses.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame/m_common_data.h"
#include "field/m_field_conv.h"
#include "player_records/m_home.h"
#include "villagers/m_mail.h"
#include "player_records/m_private.h"
#include "player_records/m_private_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    u16 text[96];
    for (int i = 0; i < 96; i++) {
        const size_t at = static_cast<size_t>(i) * 2;
        text[i] = at + 1 < size ? static_cast<u16>(data[at] | data[at + 1] << 8) : 0x20;
    }
    s32 words = -1;
    const s32 rate = mMck_check_key_hit(&words, text);
    if (rate < 0 || rate > 100 || words < 0 || words > 94) std::abort();

    common_data_init();
    mHS_house_init();
    for (Private_info& p : Save_Get(private_info)) mPr_ClearPrivateInfo(&p);
    std::memset(&g_foreigner_private, 0, sizeof(g_foreigner_private));
    std::memcpy(&g_foreigner_private, data, size < sizeof(Private_info) ? size : sizeof(Private_info));
    // Make the record one of the residents now and then.
    const s32 player = size > 0 ? data[size - 1] % 6 : 0;
    if (player < 4) Save_Get(private_info)[player].personal_id = g_foreigner_private.personal_id;
    if (mPr_LoadPak_and_SetPrivateInfo2(nullptr, player) == 1) {
        const Private_info* p = common_data.now_private;
        if (p == nullptr || p->money > 99999) std::abort();
        for (int i = 0; i < mPr_POCKETS_NUM; i++) {
            const u16 item = p->pockets[i];
            const s32 kind = item >> 12;
            const bool known = item == 0 || item == 0xFE23 || item == 0xFE24 ||
                               (kind >= 1 && kind <= 3 && !mNT_check_unknown(item));
            if (!known) std::abort();
        }
        for (const Quest_delivery& d : p->delivery) {
            if (mQst_type(&d.info) != mQst_TYPE_NONE &&
                (mQst_type(&d.info) != mQst_TYPE_DELIVERY || mQst_kind(&d.info) >= mQst_DELIVERY_KINDS)) {
                std::abort();
            }
        }
    }
    return 0;
}
