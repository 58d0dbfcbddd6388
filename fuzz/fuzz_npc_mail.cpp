// Fuzzes the villagers' judging of a player's letter: any 110-byte body (the
// plain and the 9-bit packed forms) gives a verdict of 0-2 and a count of at
// most 96 characters, and a villager of the town takes the letter in and
// keeps it whole, whatever its body and present.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame/m_common_data.h"
#include "player_records/m_home.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_mail.h"
#include "villagers/m_post_office.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    u8 body[MAIL_BODY_LEN];
    std::memset(body, ' ', sizeof(body));
    std::memcpy(body, data, size < sizeof(body) ? size : sizeof(body));
    u32 count = 0;
    const s32 verdict = mNpc_CheckNormalMail_length(&count, body);
    if (verdict < 0 || verdict > 2 || count > mNpc_MAIL_TEXT_LEN) std::abort();
    if (mNpc_CheckNormalMail(body) != verdict) std::abort();

    // The same body as a letter from a resident to a villager of the town.
    common_data_init();
    mHS_house_init();
    Private_info& ann = Save_Get(private_info)[0];
    mPr_ClearPrivateInfo(&ann);
    std::memcpy(ann.personal_id.player_name, "Ann   ", 6);
    std::memcpy(ann.personal_id.land_name, "Ivra  ", 6);
    ann.personal_id.player_id = 0x10;
    ann.personal_id.land_id = 0x3042;
    std::memcpy(Save_Get(land_name), "Ivra  ", 6);
    Save_Set(land_id, 0x3042);
    mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
    Animal_info& v = Save_Get(animals)[0];
    v.id.npc_id = 0xE010;
    v.id.land_id = 0x3042;
    std::memcpy(v.id.land_name, "Ivra  ", 6);
    std::memcpy(v.id.name, "Kiki  ", 6);
    const s8 start = size > MAIL_BODY_LEN ? static_cast<s8>(data[MAIL_BODY_LEN]) : 0;
    const s32 m = mNpc_ForceGetFreeAnimalMemoryIdx(&v.id, v.memory, ANIMAL_MEMORY_NUM);
    v.memory[m].player = ann.personal_id;
    v.memory[m].friendship = start;
    Mail mail;
    mMl_clear_mail(&mail);
    mail.type = 1;
    mMl_set_mail_name_npcinfo(&mail.to, &v.id);
    mMl_set_to_plname(&mail.from, &ann.personal_id);
    std::memcpy(mail.body, body, sizeof(body));
    mail.present = size > MAIL_BODY_LEN + 2 ? static_cast<u16>(data[MAIL_BODY_LEN + 1] << 8 | data[MAIL_BODY_LEN + 2]) : 0;
    if (mNpc_SendMailtoNpc(&mail) != 1) std::abort();
    if ((v.memory[m].flags & 1) == 0) std::abort();
    if (std::memcmp(v.memory[m].mail.body, body, sizeof(body)) != 0) std::abort();
    return 0;
}
