#include "effect_scene.h"

#include "actors/m_actor.h"
#include "pc_main.h"

#include <cstring>
#include <string>

using namespace effect_test;

namespace {

bool light_listed(Game_play* play) {
    for (Light_list* n = play->global_light.list; n != nullptr; n = n->next)
        if (n->info == &eEC_ctrl_work.light) return true;
    return false;
}

// A kind whose ct only sets its timer (mark 2: 10 frames, the manager's own
// start value) and whose move does nothing; it dies by distance.
constexpr s16 kPlain = 74;
constexpr s16 kPlainMark = 2;
// A kind that ignores kills and never dies by distance.
constexpr s16 kNeverDies = 39;

}  // namespace

TEST_F(EffectScene, ProfileAndConstructionPublishClipAndLight) {
    EXPECT_EQ(actor_profile_33.id, 33);
    EXPECT_EQ(actor_profile_33.part, ACTOR_PART_CONTROL);
    EXPECT_EQ(actor_profile_33.flags, 0x20000030u);
    EXPECT_EQ(actor_profile_33.bank, 3);
    EXPECT_EQ(actor_profile_33.class_size, sizeof(Actor) + sizeof(Effect_clip));
    EXPECT_EQ(actor_profile_33.save, nullptr);

    eEC_ctrl_work.make_cursor = 40;
    eEC_ctrl_work.status[7] = 2;
    eMH_special_point_light_num = 2;
    Effect_Control* ctrl = build({10, 0, 20});
    ASSERT_EQ(CLIP(CLIP_EFFECT), &ctrl->clip);
    EXPECT_EQ(reinterpret_cast<u8*>(&ctrl->clip), reinterpret_cast<u8*>(&ctrl->actor) + sizeof(Actor));
    void* const* entries = reinterpret_cast<void* const*>(&ctrl->clip);
    for (s32 i = 0; i < 18; i++) EXPECT_EQ(entries[i] == nullptr, i == 8 || i == 9) << "entry " << i;
    EXPECT_EQ(ctrl->clip.effect_make_proc, eEC_Name2EffectMake);
    EXPECT_EQ(ctrl->clip.make_effect_proc, eEC_MakeEffect);
    EXPECT_EQ(ctrl->clip.effect_kill_all_proc, eEC_Name2EffectKillAll);
    EXPECT_EQ(eEC_ctrl_work.make_cursor, 0);
    EXPECT_EQ(eEC_ctrl_work.status[7], 0);
    EXPECT_EQ(eMH_special_point_light_num, -1);
    const Light_data& light = eEC_ctrl_work.light;
    EXPECT_EQ(light.type, 1);
    EXPECT_EQ(light.lights.diffuse.y, 127);
    EXPECT_EQ(light.lights.diffuse.x, 0);
    EXPECT_EQ(light.lights.diffuse.color[0] | light.lights.diffuse.color[1] | light.lights.diffuse.color[2], 0);
    EXPECT_TRUE(light_listed(play()));
    EXPECT_EQ(eEL_light_data.end_frame, 10);

    // The actor goes: the clip and the light go with it, the slots stay.
    make(kPlain, {0, 0, 0});
    destroy();
    EXPECT_EQ(CLIP(CLIP_EFFECT), nullptr);
    EXPECT_FALSE(light_listed(play()));
    EXPECT_EQ(live_count(), 1);
}

TEST_F(EffectScene, SlotSearchFollowsTheFiveRules) {
    struct Case {
        const char* what;
        s32 cursor;
        u8 fill;  // status of every slot
        std::vector<std::pair<s32, u8>> set;
        s32 prio;
        s32 expect;
    } cases[] = {
        {"fresh pool", 0, 0, {}, 2, 0},
        {"free from the cursor up", 3, 0, {}, 1, 3},
        {"wraps to the bottom", 3, 2, {{0, 0}}, 2, 0},
        {"never the slot made last", 3, 2, {{2, 0}}, 2, -1},
        {"rule 2 reaches c-2", 100, 2, {{98, 0}}, 2, 98},
        {"slot 99 free after the cursor passed it", 100, 2, {{99, 0}}, 3, -1},
        {"rule 3 takes a lower status from c up", 50, 2, {{60, 1}, {10, 1}}, 2, 60},
        {"rule 3 takes status 2 for priority 3", 50, 2, {}, 3, 50},
        {"rule 4 below the cursor", 50, 2, {{10, 1}}, 2, 10},
        {"rule 4 whatever the priority", 100, 2, {{40, 3}, {99, 0}}, 1, 40},
        {"rule 4 never a status-2 slot", 100, 2, {{99, 0}}, 1, -1},
        {"full at priority 2 refuses 2", 0, 2, {}, 2, -1},
        {"full at priority 2 gives 3 the cursor", 0, 2, {}, 3, 0},
        {"rule 4 stops before c-1", 50, 2, {{49, 1}}, 2, -1},
    };
    for (const Case& c : cases) {
        std::memset(eEC_ctrl_work.status, c.fill, sizeof(eEC_ctrl_work.status));
        for (auto [i, s] : c.set) eEC_ctrl_work.status[i] = s;
        eEC_ctrl_work.make_cursor = c.cursor;
        EXPECT_EQ(eEC_GetEffectBuff(c.prio), c.expect) << c.what;
    }
}

TEST_F(EffectScene, MakeFillsTheSlotAndKeepsTheKindsBytes) {
    build();
    // The slot's old occupant left bytes and a guard behind.
    eEC_Effect& slot = eEC_ctrl_work.effects[0];
    std::memset(slot.effect_specific, 0xAB, sizeof(slot.effect_specific));
    slot.guard = 5;
    slot.reserved = 9;
    slot.velocity = {1, 2, 3};
    const xyz_t offset = {4, 5, 6};
    eEC_Effect* e = eEC_MakeEffect(kPlain, {1, 2, 3}, &offset, game(), nullptr, 0x1234, 2, kPlainMark, -8);
    ASSERT_EQ(e, &slot);
    EXPECT_EQ(eEC_ctrl_work.status[0], 2);
    EXPECT_EQ(e->name, kPlain);
    EXPECT_EQ(e->timer, 10);
    EXPECT_EQ(e->item_name, 0x1234);
    EXPECT_EQ(e->prio, 2);
    EXPECT_EQ(e->state, 0);
    EXPECT_EQ(e->arg_a, kPlainMark);
    EXPECT_EQ(e->arg_b, -8);
    EXPECT_TRUE(near(e->position, {1, 2, 3}));
    EXPECT_TRUE(near(e->offset, offset));
    EXPECT_TRUE(near(e->velocity, {0, 0, 0}));
    EXPECT_TRUE(near(e->acceleration, {0, 0, 0}));
    EXPECT_TRUE(near(e->scale, {0.01f, 0.01f, 0.01f}));
    EXPECT_EQ(e->guard, 5);
    EXPECT_EQ(e->reserved, 9);
    EXPECT_EQ(e->effect_specific[11], 0xAB);
    EXPECT_EQ(eEC_ctrl_work.make_cursor, 1);

    EXPECT_TRUE(near(make(kPlain, {0, 0, 0})->offset, {0, 0, 0}));
    EXPECT_EQ(eEC_ctrl_work.make_cursor, 2);
    // A kind outside the table is refused, whoever asks.
    for (s16 kind : {(s16)-1, (s16)133, (s16)32767}) EXPECT_EQ(make(kind, {0, 0, 0}), nullptr);
    EXPECT_EQ(live_count(), 2);
    // A full pool refuses and changes nothing.
    std::memset(eEC_ctrl_work.status, 2, sizeof(eEC_ctrl_work.status));
    EXPECT_EQ(make(kPlain, {0, 0, 0}, 2), nullptr);
    EXPECT_EQ(eEC_ctrl_work.make_cursor, 2);
}

TEST_F(EffectScene, KillByKindAndRequester) {
    build();
    const u16 villager = 0xE001, other = 0xE002;
    struct Slot {
        s16 kind;
        u16 item;
    };
    auto fill = [&](std::initializer_list<Slot> slots) {
        eEC_InitEffectControlWork();
        for (const Slot& s : slots) make(s.kind, {0, 0, 0}, 1, s.item);
    };
    // Shock ignores kills, by kind and in a kill-all.
    fill({{0, villager}});
    eEC_Name2EffectKill(0, villager);
    eEC_Name2EffectKillAll(villager);
    EXPECT_EQ(live_of(0), 1);
    EXPECT_EQ(first_of(0)->state, 0);

    // Warau is freed at once; another requester's is not.
    fill({{3, villager}, {3, other}});
    eEC_Name2EffectKill(3, villager);
    EXPECT_EQ(live_of(3), 1);
    EXPECT_EQ(first_of(3)->item_name, other);

    // Kangaeru ends over 7 frames; a second kill 3 frames later restarts it.
    fill({{10, villager}});
    eEC_Name2EffectKill(10, villager);
    EXPECT_EQ(first_of(10)->state, 2);
    EXPECT_EQ(first_of(10)->timer, 7);
    first_of(10)->timer = 4;
    eEC_Name2EffectKill(10, villager);
    EXPECT_EQ(first_of(10)->timer, 7);

    // Siawase_hikari ends over 72 frames and takes the same requester's
    // petals at once.
    fill({{13, villager}, {14, villager}, {14, villager}, {14, other}});
    eEC_Name2EffectKill(13, villager);
    EXPECT_EQ(first_of(13)->timer, 72);
    EXPECT_EQ(live_of(14), 1);
    EXPECT_EQ(first_of(14)->item_name, other);

    // Takurami ignores kills, so its chained sparkle is never followed.
    fill({{16, villager}, {17, villager}});
    eEC_Name2EffectKill(16, villager);
    EXPECT_EQ(live_of(16) + live_of(17), 2);
    // A kill-all follows no chain either, but frees the sparkle by its own
    // kill frames.
    eEC_Name2EffectKillAll(villager);
    EXPECT_EQ(live_of(16), 1);
    EXPECT_EQ(live_of(17), 0);

    // A guarded slot is passed by.
    fill({{3, villager}});
    first_of(3)->guard = -1;
    eEC_Name2EffectKill(3, villager);
    eEC_Name2EffectKillAll(villager);
    EXPECT_EQ(live_of(3), 1);
    first_of(3)->guard = 0;

    // Kill-all of the player's requests ends each by its kind.
    fill({{3, 65535}, {10, 65535}, {0, 65535}, {3, villager}});
    eEC_Name2EffectKillAll(65535);
    EXPECT_EQ(live_of(3), 1);
    EXPECT_EQ(first_of(10)->state, 2);
    EXPECT_EQ(first_of(10)->timer, 7);
    EXPECT_EQ(live_of(0), 1);
    // Nothing to kill, or a kind outside the table: nothing happens.
    eEC_Name2EffectKill(10, 0x1111);
    eEC_Name2EffectKill(-1, villager);
    eEC_Name2EffectKill(133, villager);
    EXPECT_EQ(live_count(), 3);
}

TEST_F(EffectScene, MakeByKindRefusesKindsOutsideTheTable) {
    build();
    record_requests();
    for (s32 kind : {-1, 133, 0x7FFF, -0x8000}) eEC_Name2EffectMake(kind, {0, 0, 0}, 2, 0, game(), 65535, 0, 0);
    EXPECT_EQ(live_count(), 0);
    // The recorder saw them through entry 0 and passed them on.
    EXPECT_EQ(requests().size(), 0u);  // direct calls do not go through the clip
    eEC_request(133, {0, 0, 0}, 2, 0, game(), 65535, 0, 0);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(live_count(), 0);
}

TEST_F(EffectScene, FrameStepsTimersAndDistance) {
    place_player({100, 0, 100});
    build({0, 0, 0});
    struct Case {
        const char* what;
        s16 kind;
        xyz_t offset;  // from the player
        s16 guard;
        bool lives;
    } cases[] = {
        {"800.5 along x", kPlain, {800.5f, 0, 0}, 0, false},
        {"800.5 along -z", kPlain, {0, 0, -800.5f}, 0, false},
        {"800.5 along y", kPlain, {0, 800.5f, 0}, 0, false},
        {"799 on every axis", kPlain, {799, 799, -799}, 0, true},
        {"exactly 800", kPlain, {800, 0, 0}, 0, true},
        {"guarded", kPlain, {5000, 0, 0}, -1, true},
        {"never dies by distance", kNeverDies, {5000, 5000, 5000}, 0, true},
    };
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        eEC_ctrl_work.effects[0].guard = c.guard;
        eEC_Effect* e = make(c.kind, {100 + c.offset.x, c.offset.y, 100 + c.offset.z}, 2, 65535, kPlainMark);
        const s16 start = e->timer;
        ASSERT_NE(e, nullptr);
        move();
        EXPECT_EQ(eEC_ctrl_work.status[0] != 0, c.lives) << c.what;
        EXPECT_EQ(e->timer, c.lives ? start - 1 : 0) << c.what;
        e->guard = 0;
    }
    // The actor follows the player.
    EXPECT_TRUE(near(control()->actor.world.position, {100, 0, 100}));

    // A timer of 1 runs out in the step; the slot is not drawn.
    eEC_InitEffectControlWork();
    eEC_Effect* e = make(kPlain, {100, 0, 100});
    e->timer = 1;
    e->reserved = 4;
    frame();
    EXPECT_EQ(eEC_ctrl_work.status[0], 0);
    EXPECT_EQ(e->timer, 0);
    EXPECT_EQ(e->reserved, 0);
}

TEST_F(EffectScene, WithoutAPlayerNothingDiesByDistanceAndTheActorStays) {
    build({7, 8, 9});
    eEC_Effect* e = make(kPlain, {90000, 0, 0}, 2, 65535, kPlainMark);
    move();
    EXPECT_NE(eEC_ctrl_work.status[0], 0);
    EXPECT_EQ(e->timer, 9);
    EXPECT_TRUE(near(control()->actor.world.position, {7, 8, 9}));
}

TEST_F(EffectScene, DrawSetsUpBothListsBeforeTheSlots) {
    build();
    frame();
    const auto opa = opaque();
    const auto xlu = translucent();
    ASSERT_EQ(opa.size(), 1u);
    ASSERT_EQ(xlu.size(), 1u);
    EXPECT_EQ(opa[0].w0 >> 24, 0xDEu);
    EXPECT_EQ(xlu[0].w0 >> 24, 0xDEu);
}

// One seed and one script of requests, run twice from the same start: the
// pool's bytes and every command of the frames come out the same.
TEST_F(EffectScene, SameSeedSameScriptSameFrames) {
    terrain_test::FieldBuilder field(7, 10);
    auto run = [&](std::vector<u8>* pool, std::vector<Cmd>* cmds) {
        std::memset(&eEC_ctrl_work, 0, sizeof(eEC_ctrl_work));
        play()->frame_counter = 0;
        place_player({1300, 0, 1300}, 0x2000);
        weather(1);
        season(mTM_SEASON_WINTER);
        build();
        sqrand(0x5EED);
        struct Ask {
            s32 kind;
            s16 a, b;
        } script[] = {{31, 2, 0}, {53, 1, 1}, {47, 11, 1}, {83, 22, 2}, {57, 12, 1}, {62, 9, 1},
                      {99, 80, 0}, {70, 5, 0}, {0, 0, 0}, {16, 0, 0},  {1, 0, 4},  {106, 0, 0}};
        for (s32 f = 0; f < 40; f++) {
            const Ask& s = script[f % 12];
            if (f < 24) eEC_request(s.kind, {1300.0f + f, 10, 1300.0f - f}, 2, static_cast<s16>(f * 3000), game(),
                                    static_cast<u16>(f % 3), s.a, s.b);
            frame();
            for (const Cmd& c : translucent()) {
                // Matrices come from the frame's buffer; their contents, not
                // their addresses, are the frame's.
                if (c.w0 == 0xDA380003u) {
                    const u32* m = reinterpret_cast<const u32*>(c.w1);
                    for (s32 i = 0; i < 16; i++) cmds->push_back({c.w0, m[i]});
                } else {
                    cmds->push_back(c);
                }
            }
        }
        const u8* bytes = reinterpret_cast<const u8*>(&eEC_ctrl_work);
        pool->assign(bytes, bytes + offsetof(eEC_ctrl_work_t, light_node));
        destroy();
    };
    std::vector<u8> pool1, pool2;
    std::vector<Cmd> cmds1, cmds2;
    run(&pool1, &cmds1);
    run(&pool2, &cmds2);
    EXPECT_GT(cmds1.size(), 500u);
    EXPECT_TRUE(pool1 == pool2);
    EXPECT_TRUE(cmds1 == cmds2);
}

// Taking over a live slot is allowed by the rules; it leaves one line in a
// verbose run.
TEST_F(EffectScene, TakeoverOfALiveSlotIsReportedOnce) {
    build();
    for (s32 i = 0; i < eEC_EFFECT_NUM; i++) make(kPlain, {0, 0, 0}, 1);
    const s32 saved = g_pc_verbose;
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    eEC_Effect* e = make(kNeverDies, {0, 0, 0}, 2);
    make(kNeverDies, {0, 0, 0}, 1);  // refused: nothing to report
    const std::string out = testing::internal::GetCapturedStdout();
    g_pc_verbose = saved;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, &eEC_ctrl_work.effects[0]);  // rule 3 from the cursor (100) finds nothing; rule 4 takes slot 0
    // The burst's own verbose lines may follow; the takeover is told once.
    const std::string told = "[EFFECT] slot 0 of kind 74 taken over by kind 39\n";
    EXPECT_EQ(out.substr(0, told.size()), told);
    EXPECT_EQ(out.find("[EFFECT]", told.size()), std::string::npos);
}

// A verbose run names the marks and the evening shows' kinds it makes (the
// fireworks, the moons, the shooting stars, the summoning light), and no
// other kind: the edges of each range.
TEST_F(EffectScene, VerboseMakesNameTheShowKindsOnly) {
    build();
    const s32 saved = g_pc_verbose;
    g_pc_verbose = 1;
    const s16 shown[] = {38, 43, 64, 65, 81, 115, 117, 123, 125};
    const s16 quiet[] = {37, 44, 63, 80, 82, 114, 118, 122, 126};
    for (s16 kind : shown) {
        eEC_InitEffectControlWork();
        testing::internal::CaptureStdout();
        make(kind, {0, 0, 0});
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("[PC] effect: kind " + std::to_string(kind) + " slot 0\n"), std::string::npos) << kind;
    }
    for (s16 kind : quiet) {
        eEC_InitEffectControlWork();
        testing::internal::CaptureStdout();
        make(kind, {0, 0, 0});
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("[PC] effect: kind " + std::to_string(kind) + " "), std::string::npos) << kind;
    }
    g_pc_verbose = saved;
}
