// Making a field from a fuzzed save image (town words, island hosts),
// combination table, ground records, item-layout records and scene actor
// table: every scene is made and freed
// without reading or writing outside its records, and the per-block step
// takes any layout file's records.
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "frame/data_objects.h"
#include "frame/m_common_data.h"
#include "field/m_field_actor_bg.h"
#include "field/m_field_make.h"
#include "pc_boot_fixup.h"
#include "player_records/m_home_info_types.h"

namespace {

// Consumes the input front to back; past its end every byte reads 0.
struct Input {
    const uint8_t* p;
    size_t left;
    void take(void* dst, size_t n) {
        const size_t k = n < left ? n : left;
        std::memcpy(dst, p, k);
        std::memset(static_cast<uint8_t*>(dst) + k, 0, n - k);
        p += k;
        left -= k;
    }
    uint8_t byte() {
        uint8_t b;
        take(&b, 1);
        return b;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    const s32 scene = in.byte() % 53;
    const uint8_t owner_kind = in.byte();
    const s32 slots_wanted = in.byte() % 6;
    std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    common_data.room_owner = owner_kind < 8 ? owner_kind : (owner_kind < 128 ? 0xE000 | owner_kind : 0xFFFF);
    // Small, telling parts first: the table count and the town's words, the
    // island hosts, the actor table, the combination table, then the ground
    // records; the rest is a layout file.
    in.take(data_combi_table_number, sizeof(data_combi_table_number));
    in.take(common_data.save.image + SAVE_COMBI_OFFSET, 70 * sizeof(u16));
    for (Home_info& h : Save_Get(homes)) in.take(&h.island.host_house, sizeof(h.island.host_house));
    in.take(fd_npc_land_actable, sizeof(fd_npc_land_actable));
    in.take(data_combi_table, sizeof(data_combi_table));
    for (mFM_bg_data_c& bg : data_bgd) {
        in.take(&bg.bg_num, sizeof(bg.bg_num));
        in.take(bg.unit_col, 16 * sizeof(u32));
    }
    // The tables arrive as the disc holds them; the boot converts them.
    const PCDataFixup fixups[] = {{data_combi_table_number, sizeof(data_combi_table_number), PC_FIXUP_U32},
                                  {fd_npc_land_actable, sizeof(fd_npc_land_actable), PC_FIXUP_REC24},
                                  {data_combi_table, sizeof(data_combi_table), PC_FIXUP_REC6}};
    for (const PCDataFixup& f : fixups) pc_fixup_apply(&f);
    Save_Set(scene_no, scene);
    mFM_SetBlockKindLoadCombi(nullptr);

    mFM_field_info* field = mFM_MakeField(scene, 64, slots_wanted);
    if (field != nullptr) {
        g_fdinfo = field;
        mFM_FreeField(field);
        g_fdinfo = nullptr;
    }

    // The rest is a layout file as read from the disc (big-endian records).
    const size_t count = in.left / mFM_LAYOUT_RECORD_SIZE;
    std::vector<mFM_fg_data_c> records(count);
    if (count > 0) std::memcpy(records.data(), in.p, count * mFM_LAYOUT_RECORD_SIZE);
    mFM_ByteSwapFGData(records.data(), (s32)count);
    const bool rooms = scene % 2 == 1;
    const s32 slots = rooms ? 536 : 416, base = rooms ? 416 : 0;
    std::vector<mFM_fg_data_c*> fg_index((size_t)slots);
    mFM_bg_data_c* bg_index[mFM_BG_DATA_NUM];
    mFM_SortBGData(bg_index, data_bgd, mFM_BG_DATA_NUM);
    mFM_SortFGData(fg_index.data(), records.data(), slots, (s32)count, base);
    static Item_no grids[4][256];
    mFM_block_info blocks[4] = {};
    for (s32 i = 0; i < 4; i++) blocks[i].fg_top = grids[i];
    u16 words[4];
    std::memcpy(words, common_data.save.image + SAVE_COMBI_OFFSET, sizeof(words));
    mFM_BlockDataSet(rooms ? 0x4000 : 0, blocks, words, bg_index, fg_index.data(), 2, 2, base, slots);
    return 0;
}
