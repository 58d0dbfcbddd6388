// Fuzzes the town map's reading of a save image: the residents, the
// villagers' houses and their places, the block combinations, the added
// bridge and the terrace heights come from the input; every label must land
// in a town block, no block may hold more than four, and the cursor must
// start inside the town.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "field/m_field_info.h"
#include "field/m_field_make.h"
#include "frame/data_objects.h"
#include "frame/m_common_data.h"
#include "submenu/m_map_ovl.h"

#include "fuzz_save_reader.h"
#include "camera_events/m_event_records_types.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        common_data_init();
        ready = true;
    }
    FuzzSaveReader in{data, size};
    for (Private_info& p : Save_Get(private_info)) in.fill(&p.personal_id, sizeof p.personal_id + 1);
    for (Animal_info& a : Save_Get(animals)) {
        in.fill(&a.id, sizeof a.id);
        in.fill(&a.home_block_x, 4);
    }
    in.fill(Save_Get(combi_table), sizeof Save_Get(combi_table));
    in.fill(&Save_Get(added_bridge), sizeof Save_Get(added_bridge));
    in.fill(Save_Get(land_name), sizeof Save_Get(land_name));
    for (Npc_list& n : common_data.npc_list) in.fill(&n.home_pos[1], sizeof n.home_pos[1]);
    in.fill(pluss_bridge, sizeof pluss_bridge);
    in.fill(mMP_house_pos_list, sizeof mMP_house_pos_list);
    mFM_SetBlockKindLoadCombi(nullptr);

    static Map_Overlay map;
    std::memset(&map, 0, sizeof map);
    mMP_set_init_data(nullptr, &map);
    if (map.cursor_col >= mMP_BLOCK_X || map.cursor_row >= mMP_BLOCK_Z) std::abort();
    if (map.land_name_len < 0 || map.land_name_len > 6) std::abort();
    for (const mMP_block_label& b : map.blocks) {
        if (b.count < 0 || b.count > mMP_LABELS_PER_BLOCK || b.kind < 0 || b.kind >= mMP_KIND_NUM) std::abort();
        if (b.kind >= mMP_KIND_SHOP) continue;
        for (s32 i = 0; i < b.count; i++) {
            const mMP_label_text* t = b.labels[i];
            if (t < map.texts || t >= map.texts + 19) std::abort();
            if (b.kind == mMP_KIND_VILLAGERS && i > 0 && b.labels[i - 1]->layer > t->layer) std::abort();
        }
    }
    return 0;
}
