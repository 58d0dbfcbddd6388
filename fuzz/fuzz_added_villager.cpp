// Fuzzes the added villagers' intake: any 1,865-byte block registered and
// moved in the next day either is refused whole (nothing added, nothing
// decoded) or gives a villager whose record is within the game's ranges and
// whose decoded record matches its slot. Then the same block in a saved slot
// is decoded at loading under the same rule (an island villager's block
// aside: the intake drops it, as the player has no island).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame/m_common_data.h"
#include "player_records/m_home.h"
#include "villagers/m_npc_added.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    u8 block[mAN_DATA_SIZE] = {};
    std::memcpy(block, data, size < sizeof(block) ? size : sizeof(block));
    // Most inputs start as a stream with its magic, so the decoder is reached.
    if (size > 0 && (data[0] & 1)) std::memcpy(block, "Yaz0", 4);

    common_data_init();
    mHS_house_init();
    std::memcpy(Save_Get(land_name), "Ivra  ", 6);
    Save_Set(land_id, 0x3042);
    mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
    Save_Set(now_npc_max, 6);
    common_data.time.now_time = {0, 0, 12, 20, 4, 5, 2004};
    Personal_id player = {};
    std::memcpy(player.player_name, "Ann   ", 6);
    std::memcpy(player.land_name, "Ivra  ", 6);
    player.player_id = 0xF001;
    player.land_id = 0x3042;

    mAN_set_new_comer_compress_data(block, &player, 0);
    common_data.time.now_time.day = 21;
    mAN_regist_add_npc();
    if (Save_Get(new_comer).flag != 0) std::abort();
    const Animal_info& a = Save_Get(animals)[0];
    const bool added = a.id.npc_id != 0;
    if (added) {
        if (a.id.npc_id != 0xE0EC || !mNpc_AnimalInfoInRange(&a)) std::abort();
        const Add_animal_info* rec = mAN_getP_animalInfo(0xE0EC);
        if (rec == nullptr || rec->race >= mNpc_RACE_NUM || rec->looks > 5) std::abort();
        if (Save_Get(added_animals).used != 1u || Save_Get(now_npc_max) != 7) std::abort();
    } else if (Save_Get(added_animals).used != 0 || common_data.add_animal_decoded != 0 ||
               Save_Get(now_npc_max) != 6) {
        std::abort();
    }

    // The block as saved data decoded at loading.
    common_data.add_animal_decoded = 0;
    Save_Get(added_animals).used = 0;
    mAN_set_cd(&Save_Get(added_animals), block, 3);
    mAN_regist_add_npc_info();
    const bool decoded = (common_data.add_animal_decoded >> 3) & 1;
    if ((common_data.add_animal_decoded & ~(1u << 3)) != 0) std::abort();
    // An island villager's block moves into the player's island, which only
    // a resident has: for this visiting player the intake drops it, while
    // the same block saved decodes. Every other block decodes at loading
    // exactly when the intake took it.
    const bool island = decoded && common_data.add_animal_info[3].island == 1;
    if (island ? added : decoded != added) std::abort();
    return 0;
}
