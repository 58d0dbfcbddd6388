// Fuzzes what comes over the handheld link to the shrine: any card (its id,
// its compressed villager at 149, cut off anywhere) is judged to one of the
// card messages with a next action the exchange has, and books a newcomer
// only when it says so; any minigame reply either is refused whole (no
// friendship changed, no letter) or brings a letter of the 18 of the
// writer's looks with one of the 18 presents.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "actor/field_actors/ac_shrine.h"
#include "actor/field_actors/ac_shrine_link.h"
#include "frame/m_common_data.h"
#include "player_records/m_home.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_added_types.h"
#include "player_records/m_private_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    common_data_init();
    mHS_house_init();
    mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
    const u8 sel = size > 0 ? data[0] : 0;
    if (size > 0) {
        data++;
        size--;
    }
    static Private_info me;
    std::memset(&me, 0, sizeof(me));
    std::memcpy(me.personal_id.land_name, "Ivra  ", 6);
    me.personal_id.land_id = 0x3042;
    common_data.now_private = &me;
    // A few villagers, so the letter's writer can be found.
    for (s32 i = 0; i < (sel & 7); i++) Save_Get(animals)[i].id.npc_id = (u16)(0xE001 + i);

    // The card: the input from the id on; most inputs get the stream's magic.
    static u8 card[aSHR_CARD_SIZE];
    std::memset(card, 0, sizeof(card));
    std::memcpy(card, data, size < sizeof(card) ? size : sizeof(card));
    if (sel & 8) std::memcpy(card + aSHR_CARD_DATA_AT, "Yaz0", 4);
    const u32 cut = (sel & 16) ? (u32)(size < sizeof(card) ? size : sizeof(card)) : (u32)sizeof(card);
    s32 next = -1;
    const s32 msg = aSHR_evaluate_card(card, cut, &next);
    switch (msg) {
        case 8288: case 8289: case 8292: case 8293: case 8294: case 8295:
        case 8290:
            break;
        default:
            std::abort();
    }
    if (next != aSHR_ACT_TALK_END && next != 13 && next != 14) std::abort();
    if ((msg == 8290) != (next == 13) || (msg == 8292) != (next == 14)) std::abort();
    if ((Save_Get(new_comer).flag != 0) != (msg == 8289)) std::abort();

    // The reply: the same bytes as a minigame result, for this town or not.
    u8 reply[72] = {};
    std::memcpy(reply, data, size < sizeof(reply) ? size : sizeof(reply));
    if (sel & 32) {
        std::memcpy(reply + 52, "Ivra  ", 6);
        reply[60] = 0x30;
        reply[61] = 0x42;
    }
    aSHR_letter letter{};
    const u32 len = (sel & 64) ? (u32)(size < sizeof(reply) ? size : sizeof(reply)) : 72u;
    const s32 used = aSHR_influence_updata(reply, len, &letter);
    if (!used && (letter.letter != 0 || letter.posted)) std::abort();
    if (letter.letter != 0) {
        if (letter.letter < 1256 || letter.letter > 1346 + 17) std::abort();
        if (letter.present < 0x3408 || letter.present > 0x344C || (letter.present - 0x3408) % 4 != 0) std::abort();
    }
    common_data.now_private = nullptr;
    return 0;
}
