// The bg-item actor's life: its clip, the season swap, the winter
// variant's first build, and the two indoor actors (shelf and letters).
#include "bg_item_fixture.h"
#include "frame/m_common_data.h"
#include "frame/m_scene.h"

#include <cstdlib>
#include <cstring>
#include "villagers/m_post_office_types.h"

using namespace bg_item_test;

// The post office's kept letters, set by the letter tests.
static void set_kept_mail(s32 n) {
    Save_Get(post_office).keep_mail_sum = static_cast<u16>(n);
    Save_Get(post_office).other_mail_sum = 0;
}

namespace {

struct Draw {
    u64 w0, w1;
};

MtxF matrix_of(const Gfx& g) {
    MtxF m;
    Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(static_cast<uintptr_t>(g.w1)), &m);
    return m;
}

}  // namespace

class BgItemActor : public BgItemFixture {};

TEST_F(BgItemActor, ClipLivesWithTheFirstActor) {
    load({{1, 1}});
    player(700, 700);
    Actor* a = make_bg(1);
    ASSERT_NE(a, nullptr);
    bIT_clip* clip = bIT_get_clip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->item_data, bIT_actor_work(a));
    EXPECT_EQ(clip->actor, a);
    void** slots = reinterpret_cast<void**>(clip);
    for (s32 s = 0; s < 21; s++) EXPECT_EQ(slots[s] == nullptr, s == 9 || s == 17 || s == 18) << s;
    // A second actor keeps the first one's clip; destroying either frees it.
    Actor* b = make_bg(79);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(bIT_get_clip(), clip);
    Actor_info_delete(info(), b, play());
    EXPECT_EQ(CLIP(CLIP_BG_ITEM), nullptr);
    // Indoor kinds and the dummy fill their rows.
    EXPECT_NE(actor_dlftbls[78].profile, nullptr);
    EXPECT_NE(actor_dlftbls[82].profile, nullptr);
    EXPECT_NE(actor_dlftbls[180].profile, nullptr);
    EXPECT_EQ(actor_dlftbls[81].profile->class_size, sizeof(bXI_actor));
}

TEST_F(BgItemActor, NoRoomForTheClipPublishesNone) {
    load({{1, 1}});
    player(700, 700);
    std::vector<void*> taken;
    for (void* p; (p = brevik_malloc(4096)) != nullptr;) taken.push_back(p);
    for (void* p; (p = brevik_malloc(64)) != nullptr;) taken.push_back(p);
    Actor* a = static_cast<Actor*>(std::calloc(1, sizeof(bIT_actor)));
    a->id = 1;
    bIT_actor_ct(a, play());
    EXPECT_EQ(CLIP(CLIP_BG_ITEM), nullptr);
    bIT_actor_move(a, play());  // the layer itself still works
    EXPECT_EQ(bIT_actor_work(a)->draw_tbl[0].valid, 1);
    bIT_actor_dt(a, play());
    std::free(a);
    for (void* p : taken) brevik_free(p);
}

TEST_F(BgItemActor, SceneItemLayerKindChoosesTheActor) {
    common_data.time.bg_item_profile = 81;
    for (auto [kind, profile] : {std::pair{0, 81}, std::pair{1, 180}, std::pair{2, 78}, std::pair{3, 82}}) {
        const Scene_command list[] = {{SCENE_CMD_FIELD, (u8)kind, 0, 0, 0, nullptr}, {SCENE_CMD_END, 0, 0, 0, 0, nullptr}};
        Scene_ct(play(), list);
        EXPECT_EQ(common_data.bg_item_profile, profile) << kind;
    }
    common_data.bg_item_profile = 0;
    common_data.time.bg_item_profile = 0;
}

TEST_F(BgItemActor, SeasonSwapWaitsForTheOldActorToLeave) {
    load({{1, 1}});
    player(700, 700);
    mBI_ct();
    Actor* old = make_bg(81);
    ASSERT_NE(old, nullptr);
    common_data.time.bg_item_profile = 1;
    mBI_change_bg_item(play());
    EXPECT_EQ(common_data.bg_item_profile, 1);
    // This frame the old actor is still listed: the hook waits; the walk
    // then removes it and with it the clip.
    Actor_info_call_actor(play(), info());
    EXPECT_EQ(mBI_search_bg_item(info()), nullptr);
    EXPECT_EQ(CLIP(CLIP_BG_ITEM), nullptr);
    // The next frame makes the ordinary variant.
    Actor_info_call_actor(play(), info());
    Actor* now = mBI_search_bg_item(info());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->id, 1);
    EXPECT_NE(CLIP(CLIP_BG_ITEM), nullptr);
    // With no bg-item actor a swap does nothing.
    Actor_info_delete(info(), now, play());
    mBI_change_bg_item(play());
    Actor_info_call_actor(play(), info());
    EXPECT_EQ(mBI_search_bg_item(info()), nullptr);
}

TEST_F(BgItemActor, RefusedActorIsTriedAgainNextFrame) {
    load({{1, 1}});
    player(700, 700);
    mBI_ct();
    make_bg(1);
    common_data.time.bg_item_profile = 79;
    mBI_change_bg_item(play());
    Actor_profile* cherry = actor_dlftbls[79].profile;
    actor_dlftbls[79].profile = nullptr;  // the kind cannot be made for now
    Actor_info_call_actor(play(), info());
    Actor_info_call_actor(play(), info());
    EXPECT_EQ(mBI_search_bg_item(info()), nullptr);
    actor_dlftbls[79].profile = cherry;
    Actor_info_call_actor(play(), info());
    Actor* a = mBI_search_bg_item(info());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, 79);
}

TEST_F(BgItemActor, WinterShowsItsItemsAtOnce) {
    load({{1, 1}});
    item(20, 20) = 0x0804;
    player(700, 700);
    Actor* a = make_bg(80);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(mFI_ItemisBorn(), 1);
    bWI_actor_move(a, play());
    bIT_item_data* w = bIT_actor_work(a);
    EXPECT_NE(w->draw_tbl[w->tbl_idx[0]].type_head[26], 0);
    EXPECT_EQ(w->draw_data.draw_part_table, bIT_variant_winter.draw_part_table);
}

TEST_F(BgItemActor, DestructionFinishesEveryRecord) {
    load({{1, 1}});
    player(700, 700);
    Actor* a = make_bg(1);
    bIT_clip* clip = bIT_get_clip();
    // A flight in the air, a dig under way, a sprung pitfall, a struck rock.
    ASSERT_EQ(clip->player_drop_entry(play(), 0x2800, 18, 18, 0), 1);
    EXPECT_EQ(item(18, 18), 0xFFFF);
    ASSERT_EQ(clip->dig_hole_effect_entry(0, centre(20, 20), 12, 0), 1);
    item(22, 22) = 0x002D;
    field_->set(22, 22, mCoBG_MakeCol(7, 0, 0, 0, 0, 0, 0));
    clip->pit_fall(0x002D, 22, 22, 0);
    item(24, 24) = 0x006A;
    ASSERT_EQ(clip->ten_coin_entry(centre(24, 24), 0), 1);
    ASSERT_EQ(clip->drop_entry_v1(0x0062, centre(26, 26), centre(27, 27)), 1);  // a hive in the air
    Actor_info_delete(info(), a, play());
    EXPECT_EQ(item(27, 27), 0);  // a hive is never written
    EXPECT_EQ(item(18, 18), 0x2800);  // the flight is written
    EXPECT_EQ(item(20, 20), 0x0011);  // the dig is finished
    EXPECT_EQ(item(22, 22), 0x0000);  // the pit's unit is emptied
    EXPECT_EQ(item(24, 24), 0x0063);  // the rock turns ordinary
    for (s32 z = 16; z < 32; z++)
        for (s32 x = 16; x < 32; x++) EXPECT_NE(item(x, z), 0xFFFF) << x << "," << z;
    EXPECT_EQ(CLIP(CLIP_BG_ITEM), nullptr);
}

// ---- police box and post office ---------------------------------------------------------

class BgPoliceItem : public BgItemFixture {};

TEST_F(BgPoliceItem, ShelfDrawsEachTableOnceLaterSpotFirst) {
    load({{1, 1}});
    player(700, 700);
    u16 lost[20] = {};
    lost[0] = 0x2800;  // apples in spots 0 and 1
    lost[1] = 0x2800;
    lost[3] = 0x2801;  // another fruit in spot 3
    std::memcpy(common_data.save.image + 142036, lost, sizeof(lost));
    item(16 + 1, 16) = 0xF14A;
    item(16 + 5, 16) = 0xF14B;
    item(16 + 7, 16) = 0xF14C;  // slot 2 is empty
    item(16 + 9, 16) = 0xF14D;
    item(16 + 11, 16) = 0xF169;  // beyond the list
    Actor* a = Actor_info_make_actor(info(), play(), 78, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1, -1, -1);
    ASSERT_NE(a, nullptr);
    mFI_BornItemON();
    bPI_actor_move(a, play());
    THA_GA* opa = gfx_buf_opaque(play()->game.graph);
    Gfx* start = THA_GA_getHeadPtr(opa);
    bPI_actor_draw(a, play());
    std::vector<Gfx> g = records(start, opa);
    std::vector<f32> apple_x;
    s32 calls = 0, mats = 0;
    for (size_t i = 0; i < g.size(); i++) {
        if (g[i].w0 == 0xDE000000) calls++;
        if (g[i].w0 == 0xDA380003) apple_x.push_back(matrix_of(g[i]).mf[3][0]);
        if (g[i].w0 == 0xE7000000) mats++;
    }
    // Preset, two material calls, three models.
    EXPECT_EQ(calls, 1 + 2 + 3);
    EXPECT_EQ(mats, 3);
    ASSERT_EQ(apple_x.size(), 3u);
    EXPECT_FLOAT_EQ(apple_x[0], 640.0f + 20.0f + 40.0f * 5);  // the later apple first
    EXPECT_FLOAT_EQ(apple_x[1], 640.0f + 20.0f + 40.0f * 1);
    EXPECT_FLOAT_EQ(apple_x[2], 640.0f + 20.0f + 40.0f * 9);
    std::memset(common_data.save.image + 142036, 0, sizeof(lost));
}

TEST_F(BgPoliceItem, LettersAndTheNightFlag) {
    struct Case {
        s32 sec;
        u8 night;
    };
    for (const Case& c : {Case{6 * 3600 + 3599, 1}, Case{7 * 3600, 0}, Case{18 * 3600 + 3599, 0},
                          Case{19 * 3600, 1}}) {
        common_data.time.now_sec = c.sec;
        Actor* a = Actor_info_make_actor(info(), play(), 82, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1, -1, -1);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(common_data.post_office_night, c.night) << c.sec;
        Actor_info_delete(info(), a, play());
    }
    for (s32 kept : {0, 3, 9}) {
        set_kept_mail(kept);
        Actor* a = Actor_info_make_actor(info(), play(), 82, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1, -1, -1);
        THA_GA* opa = gfx_buf_opaque(play()->game.graph);
        Gfx* start = THA_GA_getHeadPtr(opa);
        bPTI_actor_draw(a, play());
        set_kept_mail(1);  // counted once: a later change shows nothing new
        bPTI_actor_draw(a, play());
        std::vector<f32> xs;
        for (const Gfx& g : records(start, opa)) {
            if (g.w0 != 0xDA380003) continue;
            MtxF m = matrix_of(g);
            EXPECT_FLOAT_EQ(m.mf[3][1], 60.0f);
            EXPECT_FLOAT_EQ(m.mf[3][2], 60.0f);
            xs.push_back(m.mf[3][0]);
        }
        size_t shown = kept > 5 ? 5u : (size_t)kept;
        ASSERT_EQ(xs.size(), 2 * shown) << kept;
        for (size_t k = 0; k < shown; k++) EXPECT_FLOAT_EQ(xs[k], 80.0f + 40.0f * k);
        Actor_info_delete(info(), a, play());
    }
    set_kept_mail(0);
}
