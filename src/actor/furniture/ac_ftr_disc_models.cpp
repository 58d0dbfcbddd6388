// The display lists of pieces that are models alone (the museum's fossils
// among them): the disc links each index's lists, and the room that holds
// them, through pointers of its relocation map; the binding hands them to
// the profiles.
#include "actor/furniture/ac_ftr_kinds.h"
#include "graphics/m_disc_store.h"
#include "pc_main.h"

aMR_ftr_models aMR_ftr_model_table[aMR_FTR_INDEX_NUM];
PC_DATA_OBJECT(aMR_ftr_model_table);
alignas(16) Gfx aMR_ftr_model_store[aMR_FTR_MODEL_STORE] = {{(u64)0xDF000000, 0}};
PC_DATA_OBJECT(aMR_ftr_model_store);
alignas(16) Vtx aMR_ftr_model_store_v[aMR_FTR_MODEL_STORE_V];
PC_DATA_OBJECT(aMR_ftr_model_store_v);

namespace {

bool l_refusal_logged[aMR_FTR_INDEX_NUM];

}  // namespace

bool aMR_DiscModelFits(const Gfx* model) {
    if (model == nullptr || (reinterpret_cast<uintptr_t>(model) & 15) != 0) return false;
    return disc_list_fits(model);
}

void aMR_BindDiscModels(void) {
    for (s32 i = 0; i < aMR_FTR_INDEX_NUM; i++) {
        const aMR_ftr_models& m = aMR_ftr_model_table[i];
        Gfx* const from[4] = {m.opa, m.opa2, m.xlu, m.xlu2};
        aMR_profile_parts& p = aMR_profile_part_table[i];
        Gfx** const to[4] = {&p.model_opa, &p.model_opa2, &p.model_xlu, &p.model_xlu2};
        for (s32 k = 0; k < 4; k++) {
            if (from[k] == nullptr) continue;
            if (aMR_DiscModelFits(from[k])) {
                *to[k] = from[k];
            } else if (!l_refusal_logged[i]) {
                // A list outside the program's data, or one that never
                // ends there, would be read past its room: not drawn.
                l_refusal_logged[i] = true;
                pc_log("[PC] room: furniture %d's model is refused\n", (int)i);
            }
        }
    }
}
