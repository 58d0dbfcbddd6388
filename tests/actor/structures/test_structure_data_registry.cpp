// Every model, skeleton, animation, texture, palette, material animation and
// shadow the buildings and the field's fixed objects draw, read through the
// pointers and family fields the draws use: each points at a registered
// object of its own with room for what it holds, so the game data can fill
// it, and no two of them share one.
#include "actor/field_actors/ac_lighthouse_switch.h"
#include "actor/field_actors/ac_mural.h"
#include "actor/field_actors/ac_turi.h"
#include "actor/structures/ac_booth.h"
#include "actor/structures/ac_br_shop.h"
#include "actor/structures/ac_buggy.h"
#include "actor/structures/ac_count.h"
#include "actor/structures/ac_decoration.h"
#include "actor/structures/ac_douzou.h"
#include "actor/structures/ac_facility.h"
#include "actor/structures/ac_fall.h"
#include "actor/structures/ac_flag.h"
#include "actor/structures/ac_kamakura.h"
#include "actor/structures/ac_kamakura_indoor.h"
#include "actor/structures/ac_mbg.h"
#include "actor/structures/ac_mikanbox.h"
#include "actor/structures/ac_monument.h"
#include "actor/structures/ac_radio.h"
#include "actor/structures/ac_shop.h"
#include "actor/structures/ac_shop_indoor.h"
#include "actor/structures/ac_station.h"
#include "actor/structures/ac_structure_data.h"
#include "actor/structures/ac_tent.h"
#include "actor/structures/ac_toudai.h"
#include "actor/structures/ac_train_window.h"
#include "disc_chain.h"
#include "frame/THA_GA.h"
#include "graphics/m_disc_store.h"
#include "pc_data_objects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string what;
    const void* at;
    u64 bytes;
    bool shared;  // a list another slot reads as well, on purpose
};

constexpr u64 kModel = aSTR_MODEL_ROOM * sizeof(Gfx);
constexpr u64 kSkeleton = sizeof(cKF_Skeleton_R);
constexpr u64 kAnime = sizeof(cKF_Animation_R);
constexpr u64 kTexture = aSTR_TEXTURE_ROOM;
constexpr u64 kPalette = aSTR_PALETTE_ROOM * sizeof(u16);
constexpr u64 kEvw = aSTR_EVW_ROOM * sizeof(Evw_Anime);

void add(std::vector<Row>& rows, const std::string& what, const void* at, u64 bytes, bool shared = false) {
    rows.push_back({what, at, bytes, shared});
}

// A shadow's list and vertices, and its record where the data gives it
// whole (a record of the program's own keeps the game's count).
void add_shadow(std::vector<Row>& rows, const std::string& what, const Structure_shadow_data& shadow,
                bool disc_record = true) {
    if (disc_record) add(rows, what + " record", &shadow, sizeof shadow);
    add(rows, what + " list", shadow.dl, kModel);
    add(rows, what + " vertices", shadow.vtx, static_cast<u64>(shadow.vtx_num ? shadow.vtx_num : 1) * sizeof(Vtx));
}

std::vector<Row> registry_rows() {
    std::vector<Row> rows;
    for (s32 k = 0; k < aSHOP_SIZE_NUM; k++) {
        for (s32 w = 0; w < 2; w++) {
            const std::string n = "shop " + std::to_string(k) + (w ? " winter" : " summer");
            add(rows, n + " skeleton", aSHOP_family[k].skeleton[w], kSkeleton);
            add(rows, n + " door", aSHOP_family[k].door_anime[w], kAnime);
            add(rows, n + " window", aSHOP_family[k].window_model[w], kModel);
        }
    }
    for (s32 w = 0; w < 2; w++) {
        const std::string s = w ? " winter" : " summer";
        add(rows, "broker's tent door" + s, aBRS_family.door_anime[w], kAnime);
        add(rows, "broker's tent window" + s, aBRS_family.window_model[w], kModel);
        add(rows, "wagon door" + s, aBGY_family.door_anime[w], kAnime);
        add(rows, "wagon window" + s, aBGY_family.window_model[w], kModel);
        for (s32 b = 0; b < 2; b++) {
            const std::string f = (b ? "post office" : "tailor's") + s;
            add(rows, f + " open", aFAC_open_anime[b][w], kAnime);
            add(rows, f + " out", aFAC_out_anime[b][w], kAnime);
            add(rows, (b ? "museum window" : "police box window") + s, aFAC_window[b][w], kModel);
        }
        add(rows, "lighthouse beam" + s, aTOU_light_model[w], kModel);
        add(rows, "lighthouse lamp" + s, aTOU_anime[w], kAnime);
        add(rows, "fall water" + std::to_string(w), aFL_water_anime[w], kEvw);
        add(rows, "rainbow" + std::to_string(w), aFL_rainbow_model[w], kModel);
        add(rows, "reserved site" + s, aRSV_model[w], kModel);
        add(rows, "notice" + s, aRSV_attention_model[w], kModel);
        add(rows, "flag skeleton" + s, aFLAG_skeleton[w], kSkeleton);
        add(rows, "flag wave" + s, aFLAG_anime[w], kAnime);
        add(rows, "statue skeleton" + s, aDOU_skeleton[w], kSkeleton);
        add(rows, "statue's first eyes" + s, aDOU_eye_tex[w][0], kTexture);
        add(rows, "statue's last mouth" + s, aDOU_mouth_tex[w][aDOU_LOOKS - 1], kTexture);
        add(rows, "notice of the crates " + std::to_string(w), aMIK_notice_model[w], kModel);
        add(rows, "carp palette " + std::to_string(w), aKOI_palette[w], kPalette);
        add(rows, "moon stand skeleton " + std::to_string(w), aTUK_skeleton[w], kSkeleton);
        add(rows, "moon stand anime " + std::to_string(w), aTUK_anime[w], kAnime);
        add(rows, "fountain water" + s, aMNM_fountain_anime[w], kEvw);
        add(rows, "stall second list " + std::to_string(w), aYAT_model[w][1], kModel);
        add(rows, "mat second list " + std::to_string(w), aGOZ_model[w][1], kModel);
        add(rows, "dump" + s, aDUM_model[w], kModel);
        add(rows, "tourney stand " + std::to_string(w), aTUR_model[w], kModel);
        add_shadow(rows, "tourney stand shadow " + std::to_string(w), *aTUR_shadow[w], false);
        for (s32 m = 0; m < 4; m++) {
            add(rows, "monument skeleton " + std::to_string(m) + s, aMNM_skeleton[w][m], kSkeleton);
            add(rows, "monument anime " + std::to_string(m) + s, aMNM_anime[w][m], kAnime);
        }
        // The heliport, the footprints and the ground drawing are the
        // same in both seasons.
        for (s32 m = 0; m < 11; m++) {
            add(rows, "monument model " + std::to_string(m) + s, aMNM_model[w][m], kModel,
                w == 1 && (m == 1 || m == 5 || m == 6));
        }
    }
    add(rows, "groundhog second list", aGHOG_model[1], kModel);
    add(rows, "countdown celebration", aCOU_celebration_anime, kAnime);
    add(rows, "countdown clock", aCOU_clock_anime, kAnime);
    for (s32 d = 0; d < 10; d++) add(rows, "digit " + std::to_string(d), aCOU_digit_tex[d], kTexture);
    add(rows, "carp skeleton", aKOI_skeleton, kSkeleton);
    add(rows, "carp anime", aKOI_anime, kAnime);
    add(rows, "lotus anime", aLOT_anime, kAnime);
    add(rows, "lotus palettes", aLOT_palette, sizeof aLOT_palette);
    add(rows, "statue anime", aDOU_anime, kAnime);
    add(rows, "snow hut window", aKKR_window_model, kModel);
    add(rows, "test platform", aMBG_model, kModel);
    add(rows, "switch skeleton", aLS_switch_skeleton, kSkeleton);
    add(rows, "switch on", aLS_switch_on_anime, kAnime);
    add(rows, "switch off", aLS_switch_off_anime, kAnime);
    add(rows, "pole skeleton", aLS_pole_skeleton, kSkeleton);
    add(rows, "pole anime", aLS_pole_anime, kAnime);
    add(rows, "pole shadow", aLS_pole_shadow_model, kModel);
    add(rows, "snow hut room", aKI_room_model, kModel);
    add(rows, "snow hut room translucent", aKI_room_model_xlu, kModel);
    add(rows, "snow hut ring", aKI_ring_model, kModel);
    for (s32 k = 0; k < 3; k++) add(rows, "fire " + std::to_string(k), aKI_fire_texture[k], kTexture);
    for (s32 k = 0; k < 2; k++) add(rows, "hut wall " + std::to_string(k), aKI_wall_texture[k], kTexture);
    add(rows, "mural", aMural_model, kModel);
    for (s32 k = 0; k < aSI_KIND_NUM; k++) {
        const std::string n = "interior " + std::to_string(k);
        // The fourth kind wears the first one's walls and floor, the fifth
        // the first one's lottery stand.
        add(rows, n + " wall", aSI_wall_model[k].opaque, kModel, k == 3);
        add(rows, n + " wall translucent", aSI_wall_model[k].translucent, kModel, k == 3);
        add(rows, n + " floor", aSI_floor_model[k].opaque, kModel, k == 3);
        add(rows, n + " lottery", aSI_fukubiki_model[k].opaque, kModel, k == 4);
    }
    add(rows, "train tunnel", rom_train_out_tunnel_model, kModel);
    add(rows, "train sky", rom_train_out_bgsky_model, kModel);
    add(rows, "train glass", rom_train_out_shineglass_modelT, kModel);
    add_shadow(rows, "station low 0", aSTA_shadow_low_data0);
    add_shadow(rows, "station high 2", aSTA_shadow_hi_data2);
    add_shadow(rows, "lighthouse shadow", aTOU_shadow_data);
    add_shadow(rows, "statue shadow", aDOU_shadow_data);
    return rows;
}

// The pointers as the program starts: other tests point them at fixtures
// of their own and clear them after, so they are read before any test runs.
std::vector<Row>& at_start() {
    static std::vector<Row> rows;
    return rows;
}

class ReadAtStart : public ::testing::Environment {
public:
    void SetUp() override { at_start() = registry_rows(); }
};

::testing::Environment* const read_at_start = ::testing::AddGlobalTestEnvironment(new ReadAtStart);

TEST(StructureDataRegistry, EachDrawnObjectIsARegisteredObjectOfItsOwnWithItsRoom) {
    ASSERT_FALSE(at_start().empty());
    std::set<const void*> seen_models;
    for (const Row& row : at_start()) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(row.at, nullptr);
        PCDataObject object{};
        ASSERT_TRUE(pc_data_object_find(row.at, row.bytes, &object));
        // The object starts where the draw reads it: a map can fill it
        // from its first byte.
        EXPECT_EQ(object.addr, static_cast<const u8*>(row.at));
        EXPECT_GE(object.size, row.bytes);
        // No two lists the draws tell apart share one object.
        if (row.bytes == kModel && !row.shared) {
            EXPECT_TRUE(seen_models.insert(row.at).second) << "a list shared with another slot";
        }
    }
}

}  // namespace

// A structure's model is called only when its list ends in its room; one
// that does not is named once, however often it is drawn; none is nothing,
// quietly. The lists lie at the end of the store of lists.
TEST(StructureData, AModelIsCalledOnlyWhenItsListEndsInItsRoom) {
    Gfx* const lists = disc_gfx_store + DISC_GFX_STORE - 2;
    const pi_test::KeptBytes kept(lists, 2 * sizeof(Gfx));
    lists[0] = {0xDF000000u, 0};  // ends
    lists[1] = {0xE7000000u, 0};  // runs off the store's end
    static Gfx room[8];
    THA_GA buf;
    disc_chain::RefusalLog log;
    for (s32 frame = 0; frame < 2; frame++) {
        THA_GA_ct(&buf, room, sizeof room);
        aSTR_call_model(&buf, &lists[0]);
        aSTR_call_model(&buf, &lists[1]);
        aSTR_call_model(&buf, nullptr);
        aSTR_call_model(nullptr, &lists[0]);
        ASSERT_EQ(THA_GA_getHeadPtr(&buf) - room, 1);
        EXPECT_EQ(room[0].w1, static_cast<u64>(reinterpret_cast<uintptr_t>(&lists[0])));
    }
    EXPECT_EQ(log.refusals().size(), 1u);
}

