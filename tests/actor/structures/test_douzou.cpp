// The player statues on the structure bench: which houses have a statue,
// the ground and items at their places, the sparkle waits by material, the
// talk from the front of a statue, and save bytes out of range.
#include "building_rig.h"

#include "actor/structures/ac_douzou.h"
#include "bg_item/bg_item.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "villagers/m_post_office.h"

#include <cstring>
#include <utility>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using namespace structure_bench;
using namespace building_rig;

namespace {

std::vector<s32> sparkle_materials;
void record_effect(s32 kind, xyz_t, s32, s16, Game*, u16 item, s16 arg0, s16) {
    if (kind == aDOU_SPARKLE_EFFECT && item == aDOU_ITEM) sparkle_materials.push_back(arg0);
}

constexpr s32 kUx = 20, kUz = 10;

class Statues : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        Save_Set(house_arrange, 0xE4);  // player n lives in house n
        for (s32 n = 0; n < 4; n++) {
            Personal_id id{};
            std::memcpy(id.player_name, "PLAYER", PLAYER_NAME_LEN);
            id.player_name[5] = (u8)('0' + n);
            id.player_id = (u16)(0xF000 | n);
            id.land_id = 0x3001;
            Save_Get(private_info)[n].personal_id = id;
            Save_Get(private_info)[n].sex = 0;
            Save_Get(private_info)[n].face = 0;
            Save_Get(homes)[n].personal_id = id;
            Save_Get(homes)[n].size_info = 0;
        }
        std::memset(Save_Get(police_box), 0, sizeof(Save_Get(police_box)));
        sparkle_materials.clear();
        effects_ = {};
        effects_.effect_make_proc = record_effect;
        CLIP(CLIP_EFFECT) = &effects_;
        play()->block_table.block_x = 1;
        play()->block_table.block_z = 0;
    }
    void TearDown() override {
        CLIP(CLIP_EFFECT) = nullptr;
        play()->game.pads[0].pressed.button = 0;
        common_data.reset_scold_flag = 0;
        common_data.reset_scold_reason = 0;
        BuildingBench::TearDown();
    }
    void statue(s32 house, s32 material) { Save_Get(homes)[house].size_info = (u8)((5 << 3) | (material << 6)); }
    Effect_clip effects_;
};

TEST_F(Statues, OnlyHousesAtTheLastStageHaveStatues) {
    Save_Get(homes)[0].size_info = 4 << 3;
    statue(1, 2);
    Save_Get(homes)[2].size_info = 6 << 3;
    statue(3, 0);
    Save_Get(private_info)[3].personal_id.land_id = 0xFFFF;  // not in use
    for (s32 n = 0; n < 4; n++) EXPECT_EQ(aDOU_set_check(n), n == 1 ? 1 : 0) << n;
    EXPECT_EQ(aDOU_set_check(4), 0);
    EXPECT_EQ(aDOU_set_check(-1), 0);
    EXPECT_EQ(aDOU_get_color(1), 2);
}

TEST_F(Statues, NoStatueRaisesNothingAndTakesNothing) {
    for (s32 n = 0; n < 4; n++) Save_Get(homes)[n].size_info = 4 << 3;
    field_->item(kUx, kUz + 5, 0x2A00);
    Structure_actor* s = build(aDOU_ITEM, kUx, kUz);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(item_at(kUx, kUz + 5), 0x2A00);
    for (s32 i = 0; i < 50; i++) move(s);
    EXPECT_TRUE(sparkle_materials.empty());
    EXPECT_EQ(item_at(kUx, kUz), aDOU_DOOR_ITEM);
}

TEST_F(Statues, ItemsAtAStatuesPlaceGoToLostAndFound) {
    statue(0, 0);
    statue(2, 1);
    // Statue places are 200 / 280 ahead: units 5 and 7 rows on.
    field_->item(kUx, kUz + 5, 0x2A00);       // house 0's place
    field_->item(kUx - 1, kUz + 7, 0x2A01);   // house 2's place
    field_->item(kUx + 5, kUz + 5, 0x2A02);   // house 1: no statue
    Structure_actor* s = build(aDOU_ITEM, kUx, kUz);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(item_at(kUx, kUz + 5), 0);
    EXPECT_EQ(item_at(kUx - 1, kUz + 7), 0);
    EXPECT_EQ(item_at(kUx + 5, kUz + 5), 0x2A02);
    EXPECT_EQ(s->actor.cull_width, 850.0f);
}

TEST_F(Statues, SparkleWaitsByMaterial) {
    const struct {
        s32 material;
        s32 low, high;
    } cases[] = {{0, 5, 14}, {1, 15, 44}, {2, 20, 59}, {3, 30, 89}};
    for (const auto& c : cases) {
        EXPECT_EQ(aDOU_sparkle_wait(c.material, 0.0f), c.low);
        EXPECT_EQ(aDOU_sparkle_wait(c.material, 0.99999f), c.high);
    }
    // Over many frames a gold statue sparkles every 6 to 15 frames (the wait
    // plus the frame that draws it).
    statue(0, 0);
    Structure_actor* s = build(aDOU_ITEM, kUx, kUz);
    ASSERT_NE(s, nullptr);
    std::vector<s32> at;
    for (s32 f = 0; f < 600; f++) {
        const size_t before = sparkle_materials.size();
        move(s);
        if (sparkle_materials.size() != before) at.push_back(f);
    }
    ASSERT_GT(at.size(), 30u);
    for (size_t i = 1; i < at.size(); i++) {
        EXPECT_GE(at[i] - at[i - 1], 6);
        EXPECT_LE(at[i] - at[i - 1], 15);
    }
    for (s32 m : sparkle_materials) EXPECT_EQ(m, 0);
}

TEST_F(Statues, TalkFromTheFrontOfAStatue) {
    statue(0, 0);
    Structure_actor* s = build(aDOU_ITEM, kUx, kUz);
    ASSERT_NE(s, nullptr);
    move(s);
    const xyz_t w = s->actor.world.position;
    const xyz_t p = {w.x + aDOU_place[0].x, w.y, w.z + aDOU_place[0].z};
    const struct {
        f32 dx, dz;
        s16 facing;
        s32 want;
    } cases[] = {
        {0.0f, 40.0f, (s16)0x8000, 0}, {0.0f, 49.0f, (s16)0x8000, 0}, {0.0f, 50.0f, (s16)0x8000, -1},
        {0.0f, 40.0f, 0x6000, 0},      {0.0f, 40.0f, 0x5FFF, -1},     {0.0f, -40.0f, (s16)0x8000, -1},
        // The 6144 sector: about 33.7 degrees either side of straight ahead.
        {20.0f, 30.0f, (s16)0x8000, 0}, {30.0f, 20.0f, (s16)0x8000, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dz << " " << c.facing);
        Player_actor* pl = player({p.x + c.dx, p.y, p.z + c.dz}, c.facing);
        EXPECT_EQ(aDOU_talk_target(&s->actor, &pl->actor), c.want);
        s->ivalue3 = -1;
        play()->game.pads[0].pressed.button = BUTTON_A;
        move(s);
        play()->game.pads[0].pressed.button = 0;
        EXPECT_EQ(s->ivalue3, c.want);  // the statue the talk is asked for
        mDemo_Init(play());
    }
    // Without a press nothing is asked, even right in front.
    player({p.x, p.y, p.z + 40.0f}, (s16)0x8000);
    s->ivalue3 = -1;
    move(s);
    EXPECT_EQ(s->ivalue3, -1);
    // While the scolding visit is due, the press is taken and noted instead.
    common_data.reset_scold_flag = 1;
    player({p.x, p.y, p.z + 40.0f}, (s16)0x8000);
    play()->game.pads[0].pressed.button = BUTTON_A;
    s->ivalue3 = -1;
    move(s);
    EXPECT_EQ(s->ivalue3, -1);
    EXPECT_EQ(common_data.reset_scold_reason, 4);
}

TEST_F(Statues, LooksOutOfRangeReadAsTheFirst) {
    statue(0, 3);
    const struct {
        s8 sex, face;
        s32 look;
    } cases[] = {{0, 0, 0}, {0, 7, 7}, {1, 0, 8}, {1, 7, 15}, {2, 0, 0}, {0, 8, 0}, {-1, 3, 0}, {1, -1, 0}};
    for (const auto& c : cases) {
        Save_Get(private_info)[0].sex = c.sex;
        Save_Get(private_info)[0].face = c.face;
        EXPECT_EQ(aDOU_get_douzou_type(0), c.look) << (int)c.sex << " " << (int)c.face;
    }
}

// Each statue wears its owner's look: the look's eye texture in segment 8
// and mouth texture in segment 9, the winter set in winter, then its own
// shadow under it; the summer or winter statue skeleton by the season.
std::vector<const Vtx*> statue_shadows;
void record_statue_shadow(Game_play*, const bIT_shadow_data* d, s32) { statue_shadows.push_back(d->vtx); }

TEST_F(Statues, EachStatueWearsItsLooksFaceAndItsShadow) {
    static Gfx body[2] = {{0xE7000000ull, 0}, {0xDF000000ull, 0}};
    PC_DATA_OBJECT(body);  // where the disc's list would lie
    statue(1, 2);
    statue(3, 0);
    Save_Get(private_info)[1].sex = 1;
    Save_Get(private_info)[1].face = 5;  // look 13
    Save_Get(private_info)[3].face = 2;  // look 2
    bIT_clip items{};
    items.draw_shadow = record_statue_shadow;
    CLIP(CLIP_BG_ITEM) = &items;
    aDOU_shadow_data.vtx_num = 4;
    for (u8 season : {0, 3}) {
        SCOPED_TRACE(static_cast<int>(season));
        const s32 w = season == 3 ? 1 : 0;
        common_data.time.season = season;
        StoreSkeleton filled(aDOU_skeleton[w], 9, body);
        Structure_actor* s = build(aDOU_ITEM, kUx, kUz);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->keyframe.skeleton, aDOU_skeleton[w]);
        EXPECT_EQ(s->keyframe.animation, aDOU_anime);
        Graph* g = play()->game.graph;
        const Gfx* o = THA_GA_getHeadPtr(gfx_buf_opaque(g));
        statue_shadows.clear();
        s->actor.draw(&s->actor, play());
        std::vector<std::pair<u64, u64>> faces;
        for (const Gfx& c : records(o, gfx_buf_opaque(g))) {
            if (c.w0 == 0xDB060020u || c.w0 == 0xDB060024u) faces.push_back({c.w0, c.w1});
        }
        const std::vector<std::pair<u64, u64>> want = {
            {0xDB060020u, gfx_addr(aDOU_eye_tex[w][13])}, {0xDB060024u, gfx_addr(aDOU_mouth_tex[w][13])},
            {0xDB060020u, gfx_addr(aDOU_eye_tex[w][2])},  {0xDB060024u, gfx_addr(aDOU_mouth_tex[w][2])}};
        EXPECT_EQ(faces, want);
        EXPECT_NE(aDOU_eye_tex[w][13], aDOU_eye_tex[1 - w][13]);
        EXPECT_NE(aDOU_eye_tex[w][13], aDOU_eye_tex[w][2]);
        EXPECT_EQ(statue_shadows, (std::vector<const Vtx*>{aDOU_shadow_data.vtx, aDOU_shadow_data.vtx}));
        Actor_info_delete(info(), &s->actor, play());
    }
    aDOU_shadow_data.vtx_num = 0;
    CLIP(CLIP_BG_ITEM) = nullptr;
    common_data.time.season = 0;
}

}  // namespace
