// The NPC engine on a synthetic model set: the control actor and its clip,
// the class areas, making NPCs by id, the birth check, the life cycle of a
// small NPC file, animation states, the speed and turn numbers, head
// requests, range keeping and drawing.
#include "actor_fixture.h"
#include "field_builder.h"
#include "actor/villagers/ac_npc.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "graphics/m_disc_store.h"
#include "graphics/sys_matrix.h"
#include "player/m_player.h"
#include "submenu/m_needlework.h"
#include "villagers/m_npc_default.h"

#include <cmath>
#include <initializer_list>
#include <tuple>
#include <memory>
#include <string>
#include <cstring>
#include <vector>

using namespace actor_test;

// Watches the villager records' place keeping through a wrapper: with a
// watcher set, the watcher takes the call.
void (*renewal_watch)(Actor*) = nullptr;
extern "C" void __real__Z18mNpc_RenewalSetNpcP5Actor(Actor*);
extern "C" void __wrap__Z18mNpc_RenewalSetNpcP5Actor(Actor* actor) {
    renewal_watch != nullptr ? renewal_watch(actor) : __real__Z18mNpc_RenewalSetNpcP5Actor(actor);
}
// Answers the design palettes while they are a stand-in.

namespace {

// ---- the synthetic model set ----------------------------------------------------
struct ModelSet {
    Gfx list[1] = {{0xDF000000, 0}};
    cKF_Joint_R joints[2] = {{list, 1, 0, {0, 0, 0}}, {list, 0, 0, {0, 10, 0}}};
    cKF_Skeleton_R skeleton = {2, 2, joints};
    cKF_Joint_R big_joints[aNPC_JOINT_MAX + 1] = {};
    cKF_Skeleton_R big_skeleton = {aNPC_JOINT_MAX + 1, 0, big_joints};
    // A root wearing the list whose 25 children are bare joints: the last
    // wears the hat, up at the head.
    cKF_Joint_R head_joints[aNPC_HEAD_JOINT + 1] = {};
    cKF_Skeleton_R head_skeleton = {aNPC_HEAD_JOINT + 1, 1, head_joints};
    u8 flags[aNPC_JOINT_MAX + 1] = {};
    s16 consts[3 + 3 * (aNPC_JOINT_MAX + 1)] = {};
    s16 keys[1] = {};
    s16 counts[1] = {};
    cKF_Animation_R animations[aNPC_ANIME_NUM];
    std::vector<aNPC_draw_row> rows;

    ModelSet() {
        for (s32 n = 0; n < aNPC_ANIME_NUM; n++) {
            animations[n] = {flags, keys, counts, consts, -1, (s16)(2 + n % 29)};
            aNPC_anime_table[n] = {&animations[n], (u8)(n & 1)};  // even plays once, odd loops
        }
        auto add = [&](u16 id, cKF_Skeleton_R* skel, u16 accessory) {
            aNPC_draw_row r = {};
            r.npc_id = id;
            r.data.model_kind = 1;
            r.data.model_bank = (s16)(0x100 + (id & 0xFF));
            r.data.skeleton = skel;
            r.data.accessory_kind = accessory;
            r.data.accessory_value = accessory == 0xFFFF ? 0xFFFF : 25;
            rows.push_back(r);
        };
        for (u16 id = 0xE000; id < 0xE010; id++) add(id, &skeleton, 0xFFFF);
        for (u16 id : {0xD0FD, 0xD001, 0xD003, 0xD008, 0xD012, 0xD019, 0xD01E, 0xD03A, 0xD075, 0xD076, 0xD090})
            add(id, &skeleton, 0xFFFF);
        add(0xD0A0, &skeleton, 12);       // wears a hat of its own
        add(0xD0A1, &big_skeleton, 0xFFFF);  // too many joints
        head_joints[0] = {list, aNPC_HEAD_JOINT, 0, {0, 0, 0}};
        head_joints[aNPC_HEAD_JOINT].translation = {0, 5200, 600};
        add(0xE0EE, &head_skeleton, 0xFFFF);
        aNPC_draw_rows = rows.data();
        aNPC_draw_row_count = (s32)rows.size();
    }
    ~ModelSet() {
        for (aNPC_anime_entry& e : aNPC_anime_table) e = {};
        aNPC_draw_rows = nullptr;
        aNPC_draw_row_count = 0;
    }
};

// ---- a recording tools manager ----------------------------------------------------
struct ToolsLog {
    struct Birth {
        s32 kind, mode;
        Actor* parent;
    };
    static inline std::vector<Birth> births;
    static inline std::vector<Actor*> made;
    static Actor* birth(s32 kind, s32 mode, Actor* parent, Game_play* p, s16, s32*) {
        births.push_back({kind, mode, parent});
        Actor* a = make_tool(p);
        made.push_back(a);
        return a;
    }
    static Actor* make_tool(Game_play* p) {
        return Actor_info_make_actor(&p->actor_info, p, FAKE_BG, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
    }
};

// ---- a small NPC file built only on the clip ----------------------------------------
enum : s16 { TEST_NPC_ROW = 200 };
struct Test_npc {
    Npc_actor npc;
    s32 own_steps;
};
std::vector<Actor*>& renewed() {
    static std::vector<Actor*> r;
    return r;
}
void note_renewal(Actor* a) { renewed().push_back(a); }

std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}
const Npc_clip* nclip() { return static_cast<const Npc_clip*>(CLIP(CLIP_NPC)); }

void tn_schedule(Actor* a, Game_play*, s32 phase) {
    trace().push_back("schedule " + std::to_string(phase));
    if (phase == 0) reinterpret_cast<Npc_actor*>(a)->hide_request = 0;
}
void tn_move(Actor* a, Game_play* p) {
    trace().push_back("move");
    nclip()->actor_move_show_before(a, p);
    reinterpret_cast<Test_npc*>(a)->own_steps++;
    nclip()->actor_move_show_after(a, p);
}
void tn_draw(Actor* a, Game_play* p) {
    trace().push_back("draw");
    nclip()->actor_draw(a, p);
}
const Npc_ct_data tn_ct_data = {tn_move, tn_draw, 5, nullptr, nullptr, nullptr, 0};
void tn_ct(Actor* a, Game_play* p) {
    if (nclip()->actor_birth_check(a, p) != 1) return;
    reinterpret_cast<Npc_actor*>(a)->special_schedule_proc = tn_schedule;
    nclip()->actor_ct(a, p, &tn_ct_data);
    trace().push_back("ct");
}
void tn_dt(Actor* a, Game_play* p) {
    trace().push_back("dt");
    nclip()->actor_dt(a, p);
}
void tn_init(Actor* a, Game_play* p) {
    trace().push_back("init");
    nclip()->actor_init(a, p);
}
void tn_save(Actor* a, Game_play* p) { nclip()->actor_save(a, p); }
void tn_none(Actor*, Game_play*) {}

class NpcEngine : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        trace().clear();
        renewed().clear();
        renewal_watch = note_renewal;
        ToolsLog::births.clear();
        ToolsLog::made.clear();
        tools_.birth_proc = ToolsLog::birth;
        common_data.post_office_night = 0;
        common_data.shop_status = 0;
        common_data.player_no = 0;
        mEv_UnSetFirstJob();
        std::memset(common_data.event_npc, 0, sizeof(common_data.event_npc));
        std::memset(common_data.mask_npc, 0, sizeof(common_data.mask_npc));
        Actor_profile* p = add_profile(TEST_NPC_ROW, ACTOR_PART_NPC, 0, sizeof(Test_npc));
        *p = Actor_profile{TEST_NPC_ROW, ACTOR_PART_NPC, 0, 0, 0xD0A0, 3, {}, sizeof(Test_npc),
                           tn_ct, tn_dt, tn_init, tn_none, tn_save};
        for (s16 row : {116, 174, 176, 257}) add_profile(row, ACTOR_PART_NPC, 0, sizeof(Npc_actor));
        control_ = make(aNPC_CTRL_PROFILE);
    }
    void TearDown() override {
        renewal_watch = nullptr;
        CLIP(aNPC_TOOLS_CLIP_SLOT) = nullptr;
        common_data.post_office_night = 0;
        common_data.shop_status = 0;
        mEv_UnSetFirstJob();
        PlayFixture::TearDown();
        EXPECT_EQ(aNPC_areas_used(), 0);
    }
    // An NPC made unplaced by id through the clip; the newest NPC.
    Npc_actor* spawn(u16 id) {
        if (nclip()->setupActor_proc(play(), id, -1, -1, 0, -1, -1, 0, 0) != 1) return nullptr;
        return reinterpret_cast<Npc_actor*>(info()->list[ACTOR_PART_NPC].head);
    }
    void frame() { Actor_info_call_actor(play(), info()); }
    // Another special NPC kind of the test file, known by its id.
    void add_test_kind(s16 row, u16 npc_id) {
        Actor_profile* p = add_profile(row, ACTOR_PART_NPC, 0, sizeof(Test_npc));
        *p = *actor_dlftbls[TEST_NPC_ROW].profile;
        p->id = row;
        p->name = npc_id;
    }

    ModelSet models_;
    Tools_clip tools_ = {};
    Actor* control_ = nullptr;
};

TEST_F(NpcEngine, TheControlActorsPublishAndClearTheirOwnClip) {
    ASSERT_NE(control_, nullptr);
    const Npc_clip* field = nclip();
    ASSERT_NE(field, nullptr);
    EXPECT_NE(field->setupActor_proc, nullptr);
    EXPECT_NE(field->force_call_req_proc, nullptr);
    EXPECT_EQ(field->force_call_req_proc(control_, 1), 0);
    // Row 34 is the house variant under the same id; the slot is taken, so
    // its clip stays its own and its end leaves the published one alone.
    Actor* house = make(aNPC_CTRL_HOUSE_ROW);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->id, aNPC_CTRL_PROFILE);
    EXPECT_EQ(nclip(), field);
    EXPECT_EQ(reinterpret_cast<NPC_Control_actor*>(house)->clip.setupActor_proc, nullptr);
    EXPECT_NE(reinterpret_cast<NPC_Control_actor*>(house)->clip.actor_move, nullptr);
    Actor_info_delete(info(), house, play());
    EXPECT_EQ(nclip(), field);
    Actor_info_delete(info(), control_, play());
    EXPECT_EQ(CLIP(CLIP_NPC), nullptr);

    // Alone, the house variant publishes its clip without the maker.
    house = make(aNPC_CTRL_HOUSE_ROW);
    ASSERT_NE(nclip(), nullptr);
    EXPECT_EQ(nclip()->setupActor_proc, nullptr);
    EXPECT_EQ(nclip()->talk_demo_proc, aNPC_talk_demo_proc);
}

TEST_F(NpcEngine, TheAttentionRequestReachesTheClipForOneFrame) {
    const xyz_t point = {100, 0, 200};
    nclip()->set_attention_request_proc(2, nullptr, &point);
    EXPECT_EQ(nclip()->attention_kind, 0);
    frame();
    EXPECT_EQ(nclip()->attention_kind, 2);
    EXPECT_EQ(nclip()->attention_point.z, 200.0f);
    frame();
    EXPECT_EQ(nclip()->attention_kind, 0);
}

TEST_F(NpcEngine, ClassAreasThenTheArenaTaggedByOrigin) {
    const Npc_clip* c = nclip();
    const u32 free_before = brevik_GetTotalFreeSize();
    std::vector<void*> areas;
    for (int i = 0; i < aNPC_CLASS_AREA_NUM; i++) {
        areas.push_back(c->get_actor_area_proc(3440, "", 1));
        ASSERT_NE(areas.back(), nullptr) << i;
    }
    EXPECT_EQ(aNPC_areas_used(), 9);
    EXPECT_EQ(brevik_GetTotalFreeSize(), free_before);
    // A tenth, a clerk's and a train guide's class come from the arena.
    void* tenth = c->get_actor_area_proc(3440, "", 1);
    void* clerk = c->get_actor_area_proc(4384, "", 1);
    void* guide = c->get_actor_area_proc(34304, "", 1);
    for (void* p : {tenth, clerk, guide}) ASSERT_NE(p, nullptr);
    EXPECT_LT(brevik_GetTotalFreeSize(), free_before - 34304 - 4384 - 3440);
    std::memset(guide, 0xA5, 34304);  // all of it is usable
    std::memset(areas[8], 0x5A, aNPC_CLASS_AREA_SIZE);
    for (void* p : {tenth, clerk, guide}) c->free_actor_area_proc(static_cast<Actor*>(p));
    EXPECT_EQ(brevik_GetTotalFreeSize(), free_before);
    EXPECT_EQ(aNPC_areas_used(), 9);
    // A freed area is used again.
    c->free_actor_area_proc(static_cast<Actor*>(areas[4]));
    EXPECT_EQ(aNPC_areas_used(), 8);
    EXPECT_EQ(c->get_actor_area_proc(3584, "", 1), areas[4]);
    EXPECT_EQ(brevik_GetTotalFreeSize(), free_before);
    for (void* p : areas) c->free_actor_area_proc(static_cast<Actor*>(p));
    EXPECT_EQ(aNPC_areas_used(), 0);
    // An area just above the size comes from the arena.
    void* above = c->get_actor_area_proc(3585, "", 1);
    EXPECT_EQ(aNPC_areas_used(), 0);
    c->free_actor_area_proc(static_cast<Actor*>(above));
    EXPECT_EQ(brevik_GetTotalFreeSize(), free_before);
}

TEST_F(NpcEngine, IdSubstitutionsAloneAndCombined) {
    struct Case {
        const char* what;
        u16 id;
        bool night, first_job;
        s32 shop;
        u16 want;
    } cases[] = {
        {"plain post clerk", 0xD003, false, false, 0, 0xD003},
        {"night post clerk", 0xD003, true, false, 0, 0xD012},
        {"night flag leaves others", 0xD008, true, false, 0, 0xD008},
        {"first job", 0xD008, false, true, 0, 0xD019},
        {"first job, last clerk", 0xD00B, false, true, 0, 0xD01C},
        {"lottery day", 0xD008, false, false, 3, 0xD01E},
        {"lottery day, clerk 2", 0xD009, false, false, 3, 0xD03A},
        {"lottery day, clerk 4", 0xD00B, false, false, 3, 0xD03C},
        {"first job before lottery", 0xD009, false, true, 3, 0xD01A},
        {"another shop status", 0xD008, false, false, 4, 0xD008},
        {"outside the clerks", 0xD007, false, true, 3, 0xD007},
        {"after the clerks", 0xD00C, false, true, 3, 0xD00C},
        {"all at once", 0xD003, true, true, 3, 0xD012},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common_data.post_office_night = c.night ? 1 : 0;
        common_data.shop_status = c.shop;
        if (c.first_job) mEv_SetFirstJob();
        else mEv_UnSetFirstJob();
        EXPECT_EQ(aNPC_substitute_id(c.id), c.want);
    }
}

TEST_F(NpcEngine, IdsMapToProfiles) {
    struct Case {
        u16 id;
        s16 profile;
    } cases[] = {{0xE000, 113}, {0xEFFF, 113}, {0xD01E, 116}, {0xD03A, 116}, {0xD03B, 116}, {0xD03C, 116},
                 {0xD066, 174}, {0xD06A, 176}, {0xD090, 257}, {0xD091, 257}, {0xD0A0, TEST_NPC_ROW},
                 {0xD0FF, -1}, {0x1234, -1}, {0xC000, -1}};
    for (const Case& c : cases) EXPECT_EQ(aNPC_profile_of(c.id), c.profile) << std::hex << c.id;
    struct Looks {
        u16 id;
        s16 bank;
    } looks[] = {{0xD07E, 1752}, {0xD091, 1752}, {0xD03E, 1248}, {0xD07C, 1248}, {0xD07D, 1248},
                 {0xD080, 1248}, {0xD065, 1248}, {0xD068, 1248}, {0xD069, 1248}, {0xD06B, 1248},
                 {0xD090, 1248}, {0xD018, 532},  {0xD05D, 532},  {0xD066, 532},  {0xD098, 532},
                 {0xD001, -1},   {0xE000, -1}};
    for (const Looks& l : looks) EXPECT_EQ(aNPC_looks_bank(l.id), l.bank) << std::hex << l.id;
}

TEST_F(NpcEngine, MakingNpcsByIdAndPlace) {
    terrain_test::FieldBuilder town(6, 5);  // a small field of flat ground
    const Npc_clip* c = nclip();
    // Placed at the centre of unit (3, 5) of block (1, 2).
    ASSERT_EQ(c->setupActor_proc(play(), 0xE001, 2, 2, -1, 1, 2, 3, 5), 1);
    Actor* v = info()->list[ACTOR_PART_NPC].head;
    EXPECT_EQ(v->id, aNPC_NORMAL_PROFILE);
    EXPECT_EQ(v->fg_name, 0xE001);
    EXPECT_EQ(v->world.position.x, 640.0f + 40 * 3 + 20);
    EXPECT_EQ(v->world.position.z, 1280.0f + 40 * 5 + 20);
    EXPECT_EQ(v->block_x, 1);
    EXPECT_EQ(v->block_z, 2);
    // The same villager in the island's slot is made as the island villager.
    ASSERT_EQ(c->setupActor_proc(play(), 0xE002, aNPC_ISLAND_INDEX, aNPC_ISLAND_INDEX, -1, 1, 2, 4, 5), 1);
    Actor* island = nullptr;
    for (Actor* a = info()->list[ACTOR_PART_NPC].head; a != nullptr; a = a->next)
        if (a->fg_name == 0xE002) island = a;
    ASSERT_NE(island, nullptr);
    EXPECT_EQ(island->id, aNPC_ISLAND_PROFILE);
    // The substituted id is the one made.
    common_data.shop_status = 3;
    ASSERT_NE(spawn(0xD008), nullptr);
    EXPECT_EQ(info()->list[ACTOR_PART_NPC].head->id, 116);
    EXPECT_EQ(info()->list[ACTOR_PART_NPC].head->fg_name, 0xD01E);
    EXPECT_EQ(info()->list[ACTOR_PART_NPC].head->block_x, -1);
    struct Refusal {
        const char* what;
        u16 id;
        s32 bx, bz, ux, uz;
    } refusals[] = {
        {"no profile", 0xD0FF, -1, -1, 0, 0}, {"no draw data", 0xE0F0, -1, -1, 0, 0},
        {"block outside", 0xE002, 9, 2, 0, 0}, {"negative block", 0xE002, -3, 0, 0, 0},
        {"unit outside", 0xE002, 1, 1, 16, 0},   {"negative unit", 0xE002, 1, 1, 0, -1},
        {"unit outside in z", 0xE002, 1, 1, 0, 16}, {"not an NPC id", 0x2001, -1, -1, 0, 0},
        {"a kind the actor list refuses", 0xD0FD, -1, -1, 0, 0},
    };
    add_test_kind(203, 0xD0FD);
    actor_dlftbls[203].profile->class_size = 0;
    const s32 total = info()->total;
    for (const Refusal& r : refusals) {
        EXPECT_EQ(c->setupActor_proc(play(), r.id, -1, -1, -1, r.bx, r.bz, r.ux, r.uz), 0) << r.what;
    }
    EXPECT_EQ(info()->total, total);
    // The last unit of a block is in it.
    EXPECT_EQ(c->setupActor_proc(play(), 0xE00A, -1, -1, -1, 5, 4, 15, 15), 1);
    EXPECT_EQ(info()->list[ACTOR_PART_NPC].head->world.position.x, 640.0f * 5 + 40 * 15 + 20);
}

TEST_F(NpcEngine, TheBirthCheckRefusesDuplicates) {
    Npc_actor* first = spawn(0xE003);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->actor.move, nullptr);
    Npc_actor* second = spawn(0xE003);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->actor.move, nullptr);  // deleted at once
    EXPECT_EQ(second->actor.save, nullptr);
    EXPECT_EQ(second->actor.dt, nullptr);
    EXPECT_EQ(renewed(), (std::vector<Actor*>{&second->actor}));  // its place written back
    EXPECT_NE(first->actor.move, nullptr);
    // Another id is fine; a villager whose id an event NPC shows is refused.
    Npc_actor* other = spawn(0xE004);
    ASSERT_NE(other, nullptr) << info()->total;
    EXPECT_NE(other->actor.move, nullptr);
    ASSERT_EQ(mNpc_RegistEventNpc(0xD0A0, 0xE005, 0xE005, 0), 1);
    EXPECT_EQ(spawn(0xE005)->actor.move, nullptr);
    // The event NPC itself borrows the looks and the name.
    Npc_actor* event = spawn(0xD0A0);
    ASSERT_NE(event, nullptr);
    ASSERT_NE(event->actor.move, nullptr);
    EXPECT_EQ(event->event_npc, &common_data.event_npc[0]);
    EXPECT_EQ(common_data.event_npc[0].kept, 1);
    EXPECT_EQ(event->name_id, 0xE005);
    EXPECT_EQ(event->draw_data.model_bank, 0x105);
    Actor_info_delete(info(), &event->actor, play());
    EXPECT_EQ(common_data.event_npc[0].exist, 0);
}

TEST_F(NpcEngine, ConstructionDefaults) {
    Npc_actor* n = spawn(0xE006);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->head_step_x, 0x200);
    EXPECT_EQ(n->head_step_y, 0x400);
    EXPECT_EQ(n->look_range, 0x3000);
    EXPECT_EQ(n->talk_anime, -1);
    EXPECT_EQ(n->wait_anime, -1);
    EXPECT_EQ(n->range_kind, 3);
    EXPECT_EQ(n->range_radius, 280.0f);
    EXPECT_EQ(n->bg_check_mode, 3);
    EXPECT_EQ(n->time_scale, 1.0f);
    EXPECT_EQ(n->anime_speed, 0.5f);
    EXPECT_EQ(n->talk_act, 8);
    EXPECT_EQ(n->hide_now, 1);
    EXPECT_EQ(n->action, 255);
    EXPECT_EQ(n->schedule_index, 0);  // a villager follows its time table
    EXPECT_EQ(n->no_umbrella, 0);
    EXPECT_EQ(n->draw_data.model_bank, 0x106);
    EXPECT_EQ(n->anime_no, 22 % 256);
    // A special NPC keeps its umbrella shut; an id neither special nor a villager is deleted.
    // A skeleton larger than the record holds gives no model, and nothing breaks.
    add_test_kind(201, 0xD0A1);
    Npc_actor* big = spawn(0xD0A1);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->has_model, 0);
    for (int i = 0; i < 3; i++) frame();
    Actor_info_draw_actor(play(), info());
}

TEST_F(NpcEngine, LifeCycleOfASplitMoveNpc) {
    common_data.player_no = 0;
    CLIP(aNPC_TOOLS_CLIP_SLOT) = &tools_;
    Npc_actor* n = spawn(0xD0A0);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(trace(), (std::vector<std::string>{"ct"}));
    EXPECT_EQ(n->no_umbrella, 1);  // a special NPC keeps its umbrella shut
    // Its draw data names a hat: made through the tools manager in mode 4.
    ASSERT_EQ(ToolsLog::births.size(), 1u);
    EXPECT_EQ(ToolsLog::births[0].kind, 12);
    EXPECT_EQ(ToolsLog::births[0].mode, aNPC_TOOL_MODE_ACCESSORY);
    EXPECT_EQ(ToolsLog::births[0].parent, &n->actor);
    EXPECT_EQ(n->accessory, ToolsLog::made[0]);
    EXPECT_EQ(n->accessory_value, 25);
    EXPECT_EQ(n->schedule_index, 6);
    EXPECT_EQ(n->hide_now, 1);

    frame();  // constructed in the frame it was made; the first walk runs its init
    EXPECT_EQ(trace(), (std::vector<std::string>{"ct", "init", "schedule 0"}));
    EXPECT_EQ(n->actor.move, tn_move);
    EXPECT_EQ(n->actor.draw, tn_draw);
    EXPECT_EQ(n->hide_now, 1);
    EXPECT_EQ(n->action, 0);  // the wait action it asked for
    EXPECT_EQ(n->action_priority, 1);

    frame();
    EXPECT_EQ(n->hide_now, 0);
    EXPECT_EQ(n->actor.shape_info.shadow_on, 1);
    EXPECT_EQ(trace().back(), "move");
    EXPECT_EQ(reinterpret_cast<Test_npc*>(n)->own_steps, 1);

    // Hidden again: only the schedule, action and timers run.
    n->hide_request = 1;
    trace().clear();
    frame();
    EXPECT_EQ(n->hide_now, 1);
    EXPECT_EQ(n->actor.shape_info.shadow_on, 0);
    EXPECT_EQ(reinterpret_cast<Test_npc*>(n)->own_steps, 2);  // its own move still runs both halves

    // A save writes its place back, except in the title demo.
    renewed().clear();
    tn_save(&n->actor, play());
    EXPECT_EQ(renewed(), (std::vector<Actor*>{&n->actor}));
    const s32 demo = mEv_CheckTitleDemo();
    mEv_SetTitleDemo(1);
    tn_save(&n->actor, play());
    mEv_SetTitleDemo(demo);
    EXPECT_EQ(renewed().size(), 1u);

    // The end deletes the accessory and the right-hand prop but not the left-hand one.
    Actor* right = ToolsLog::make_tool(play());
    Actor* left = ToolsLog::make_tool(play());
    n->right_hand_item = right;
    n->left_hand_item = left;
    Actor* hat = n->accessory;
    Actor_info_delete(info(), &n->actor, play());
    EXPECT_EQ(trace().back(), "dt");
    EXPECT_EQ(hat->move, nullptr);
    EXPECT_EQ(right->move, nullptr);
    EXPECT_NE(left->move, nullptr);
}

TEST_F(NpcEngine, TheTownVillagerRunsTheFrameAlone) {
    Npc_actor* v = spawn(0xE007);
    ASSERT_NE(v, nullptr);
    frame();
    EXPECT_NE(v->actor.move, nullptr);
    EXPECT_EQ(v->actor.draw != nullptr, true);
    EXPECT_EQ(v->talk_end_check_proc != nullptr, true);  // the engine's own for villagers
    EXPECT_EQ(v->hide_now, 1);  // hidden until its schedule shows it
    frame();
    EXPECT_EQ(v->hide_now, 0);  // without a schedule record: out in the town
    EXPECT_EQ(v->actor.shape_info.shadow_on, 1);
    v->hide_request = 1;
    frame();
    EXPECT_EQ(v->hide_now, 1);
    EXPECT_EQ(v->actor.shape_info.shadow_on, 0);
}

// The player's standing cylinder and a villager's meet: both are marked and
// pushed apart by the overlap, so neither walks through the other.
TEST_F(NpcEngine, ThePlayerAndAVillagerPushEachOtherApart) {
    Npc_actor* v = spawn(0xE006);
    ASSERT_NE(v, nullptr);
    auto player = std::make_unique<Player_actor>();
    Player_actor_ct_forCorect(player.get(), play());
    player->actor.move = [](Actor*, Game_play*) {};
    CollisionCheck_Status_ct(&player->actor.col_status);
    CollisionCheck_Status_ct(&v->actor.col_status);
    v->actor.world.position = {500.0f, 0.0f, 500.0f};
    player->actor.world.position = {530.0f, 0.0f, 500.0f};  // 10 inside the two radii of 20

    CollisionCheck* check = &play()->collision_check;
    CollisionCheck_ct(play(), check);
    CollisionCheck_Uty_ActorWorldPosSetPipeC(&v->actor, &v->col_pipe);
    ASSERT_GE(CollisionCheck_setOC(play(), check, &v->col_pipe.base), 0);
    Player_actor_Excute_Corect_forStand(player.get(), play());
    CollisionCheck_OC(play(), check);
    EXPECT_EQ(player->stand_pipe.base.hit_actor, &v->actor);
    EXPECT_EQ(v->col_pipe.base.hit_actor, &player->actor);
    EXPECT_FLOAT_EQ(player->actor.col_status.push.x, 5.0f);
    EXPECT_FLOAT_EQ(v->actor.col_status.push.x, -5.0f);
    Player_actor_dt_forCorect(player.get(), play());
}

TEST_F(NpcEngine, AnimationStatesAndNumbers) {
    Npc_actor* n = spawn(0xE008);
    ASSERT_NE(n, nullptr);
    // 4 plays once over 6 frames at half speed; 3 loops over 5.
    aNPC_Animation_init(&n->actor, 4, 0);
    EXPECT_EQ(n->anime_no, 4);
    EXPECT_EQ(n->anime_state, 0);
    std::vector<s32> states;
    for (int i = 0; i < 12; i++) {
        aNPC_anime_step(n);
        states.push_back(n->anime_state);
    }
    EXPECT_EQ(states, (std::vector<s32>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
    aNPC_Animation_init(&n->actor, 3, 0);
    states.clear();
    for (int i = 0; i < 10; i++) {
        aNPC_anime_step(n);
        states.push_back(n->anime_state);
    }
    EXPECT_EQ(states, (std::vector<s32>{0, 0, 0, 0, 0, 0, 0, 2, 0, 0}));
    // The number already playing keeps its frame; the state starts again.
    const f32 frame_now = n->body_skeleton.frame_ctrl.current;
    aNPC_Animation_init(&n->actor, 3, 0);
    EXPECT_EQ(n->body_skeleton.frame_ctrl.current, frame_now);
    // The generic wait and talk become the NPC's own.
    n->wait_anime = 121;
    n->talk_anime = 122;
    aNPC_Animation_init(&n->actor, 22, 0);
    EXPECT_EQ(n->anime_no, 121);
    aNPC_Animation_init(&n->actor, 23, 0);
    EXPECT_EQ(n->anime_no, 122);
    // Numbers outside the table or without data are refused.
    aNPC_anime_table[40].animation = nullptr;
    for (s32 bad : {-1, 252, 1000, 40}) {
        aNPC_Animation_init(&n->actor, bad, 0);
        EXPECT_EQ(n->anime_no, 122) << bad;
    }
    // The secondary kinds play 246-248.
    n->second_anime_kind = 2;
    aNPC_Animation_init(&n->actor, 1, 0);
    EXPECT_EQ(n->second_skeleton.animation, aNPC_anime_table[247].animation);
    // The speed returns to 0.5 each frame unless kept.
    n->anime_speed = 1.5f;
    aNPC_actor_move_show_after(&n->actor, play());
    EXPECT_EQ(n->anime_speed, 0.5f);
    EXPECT_EQ(n->body_skeleton.frame_ctrl.speed, 0.5f);
    n->keep_anime_speed = 1;
    n->anime_speed = 1.5f;
    n->time_scale = 0.4f;
    aNPC_actor_move_show_after(&n->actor, play());
    EXPECT_EQ(n->anime_speed, 1.5f);
    EXPECT_EQ(n->body_skeleton.frame_ctrl.speed, 1.5f * 0.4f);
}

// The disc's rows, each with a skeleton of its own whose joint table and
// lists lie in the shared stores.
struct DiscRowSkeletons {
    static constexpr s32 kJoints = 1000;  // where the tests' joint tables lie in the store
    static constexpr s32 kLists = 1000;
    ~DiscRowSkeletons() {
        for (aNPC_disc_draw_row& r : aNPC_disc_draw_table) r = {};
        for (aNPC_disc_anime_row& r : aNPC_disc_anime_table) r = {};
        for (cKF_Skeleton_R& k : aNPC_disc_skeletons) k = {};
        std::memset(&disc_joint_store[kJoints], 0, 64 * sizeof(cKF_Joint_R));
        std::memset(&disc_gfx_store[kLists], 0, 64 * sizeof(Gfx));
    }
    // Row `row` for NPC `id`, its joints at `at` in the joint store.
    void row(s32 row, u16 id, s32 at, std::initializer_list<cKF_Joint_R> joints, u8 drawn) {
        aNPC_disc_draw_table[row] = {id, 7, 0xFFFF, 0xFFFF};
        s32 j = 0;
        for (const cKF_Joint_R& joint : joints) disc_joint_store[kJoints + at + j++] = joint;
        aNPC_disc_skeletons[row] = {static_cast<u8>(joints.size()), drawn, &disc_joint_store[kJoints + at]};
    }
    // A list in the store of lists at `at`: a colour, then the end.
    static Gfx* list(s32 at, u32 colour) {
        Gfx* l = &disc_gfx_store[kLists + at];
        l[0] = {0xFA000000u, colour};
        l[1] = {static_cast<u64>(G_ENDDL) << 24, 0};
        return l;
    }
};

// Animation heads that carry only their length run their frames on the
// row's skeleton (joints without lists), so that waits on an animation's
// end and frames come true while the pose holds.
TEST_F(NpcEngine, DiscAnimationHeadsRunTheirFramesOnTheRowsSkeleton) {
    DiscRowSkeletons rows;
    rows.row(5, 0xE0F1, 0, {{nullptr, 1, 0, {0, 0, 0}}, {nullptr, 1, 0, {0, 20, 0}}, {nullptr, 0, 1, {0, 5, -3}}}, 0);
    for (aNPC_anime_entry& e : aNPC_anime_table) e = {};
    aNPC_disc_anime_table[57] = {4, 0};   // once, to frame 4
    aNPC_disc_anime_table[59] = {3, 1};   // repeats over frames 1-3
    aNPC_disc_anime_table[60] = {-2, 0};  // a bad length is none

    Npc_actor* n = spawn(0xE0F1);
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->has_model, 1);
    const cKF_Skeleton_R* skel = n->body_skeleton.skeleton;
    EXPECT_EQ(skel, &aNPC_disc_skeletons[5]) << "the row's own skeleton";
    ASSERT_NE(skel, nullptr);
    EXPECT_EQ(skel->num_joints, 3);
    EXPECT_EQ(skel->joint_table[1].translation.y, 20);
    EXPECT_EQ(skel->joint_table[2].model, nullptr);

    struct Case {
        s32 anime;
        std::vector<s32> states;  // anime_state after each step at half speed
    } cases[] = {
        {57, {0, 0, 0, 0, 0, 1, 1, 1}},  // 1 -> 4 by 0.5: ends on the sixth step and stays
        {59, {0, 0, 0, 2, 0, 0, 0, 2}},  // wraps after 3 steps, again after 4
    };
    for (const Case& c : cases) {
        aNPC_Animation_init(&n->actor, c.anime, 0);
        ASSERT_EQ(n->anime_no, c.anime);
        EXPECT_EQ(n->body_skeleton.animation->frames, aNPC_disc_anime_table[c.anime].frames);
        std::vector<s32> states;
        for (size_t i = 0; i < c.states.size(); i++) {
            n->joint_work[0][1] = 77;
            aNPC_anime_step(n);
            states.push_back(n->anime_state);
            EXPECT_EQ(n->joint_work[0][1], 77) << "the pose holds";
        }
        EXPECT_EQ(states, c.states) << c.anime;
    }
    // A frame of the enter animation is passed on the way.
    aNPC_Animation_init(&n->actor, 57, 0);
    int passed = 0;
    for (int i = 0; i < 6; i++) {
        aNPC_anime_step(n);
        passed += cKF_FrameControl_passCheck_now(&n->body_skeleton.frame_ctrl, 3.0f);
    }
    EXPECT_EQ(passed, 1);

    // No length, a bad one or a number past the table: refused, the last stays.
    for (s32 bad : {58, 60, 252}) {
        aNPC_Animation_init(&n->actor, bad, 0);
        EXPECT_EQ(n->anime_no, 57) << bad;
    }
    // The table's own animation comes before the disc's head.
    cKF_Animation_R keyed = {models_.flags, models_.keys, models_.counts, models_.consts, -1, 9};
    aNPC_anime_table[59] = {&keyed, 0};
    aNPC_Animation_init(&n->actor, 59, 0);
    EXPECT_EQ(n->body_skeleton.animation, &keyed);
    aNPC_anime_table[59] = {};
}

// Two villagers, each with a body of its own: each draw record takes its
// row's skeleton, and each draws its own list on its own joint after its
// row's looks in segment 8. A row whose joints or lists leave their rooms
// has no body.
TEST_F(NpcEngine, EachRowWearsItsOwnSkeletonAndLists) {
    DiscRowSkeletons rows;
    // Row 5's list lies after row 6's, so that a spoiled one finds no end.
    Gfx* other = DiscRowSkeletons::list(0, 0x55667788u);
    Gfx* body = DiscRowSkeletons::list(16, 0x11223344u);
    rows.row(5, 0xE0F1, 0, {{nullptr, 1, 0, {0, 0, 0}}, {body, 0, 0, {0, 20, 0}}}, 1);
    rows.row(6, 0xE0F2, 8, {{nullptr, 2, 0, {0, 0, 0}}, {nullptr, 0, 0, {0, 10, 0}}, {other, 0, 0, {4, 5, -3}}}, 1);
    const Npc_draw_data* a = aNPC_find_draw_data(0xE0F1);
    const Npc_draw_data* b = aNPC_find_draw_data(0xE0F2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->skeleton, &aNPC_disc_skeletons[5]);
    EXPECT_EQ(b->skeleton, &aNPC_disc_skeletons[6]);
    EXPECT_EQ(a->textures[0], reinterpret_cast<const u8*>(aNPC_disc_looks[5]));
    EXPECT_EQ(b->textures[0], reinterpret_cast<const u8*>(aNPC_disc_looks[6]));

    for (const auto& [id, row, model] : {std::tuple<u16, s32, Gfx*>{0xE0F1, 5, body}, {0xE0F2, 6, other}}) {
        SCOPED_TRACE(row);
        Npc_actor* n = spawn(id);
        ASSERT_NE(n, nullptr);
        n->hide_now = 0;
        THA_GA* opa = gfx_buf_opaque(play()->game.graph);
        Gfx* start = THA_GA_getHeadPtr(opa);
        aNPC_actor_draw(&n->actor, play());
        EXPECT_EQ((u32)start[0].w0, 0xDB060000u | 8u * 4u);
        EXPECT_EQ(start[0].w1, gfx_addr(aNPC_disc_looks[row]));
        s32 calls = 0;
        for (Gfx* g = start; g < THA_GA_getHeadPtr(opa); g++) {
            if ((u32)g->w0 == 0xDE000000u && (g->w1 == gfx_addr(body) || g->w1 == gfx_addr(other))) {
                EXPECT_EQ(g->w1, gfx_addr(model));
                calls++;
            }
        }
        EXPECT_EQ(calls, 1) << "its own list, once";
        Actor_delete(&n->actor);
        frame();
    }

    // Refused: a list that never ends, a joint table outside every
    // registered object, more drawn joints than the record counts.
    static cKF_Joint_R loose[2] = {{nullptr, 1, 0, {0, 0, 0}}, {nullptr, 0, 0, {0, 0, 0}}};
    struct Case {
        const char* what;
        void (*spoil)();
    } cases[] = {
        {"a list without its end", [] { disc_gfx_store[DiscRowSkeletons::kLists + 17] = {}; }},
        {"joints in no object", [] { aNPC_disc_skeletons[5].joint_table = loose; }},
        {"a drawn joint not counted", [] { aNPC_disc_skeletons[5].num_dl_joints = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rows.row(5, 0xE0F1, 0, {{nullptr, 1, 0, {0, 0, 0}}, {DiscRowSkeletons::list(16, 1u), 0, 0, {0, 20, 0}}}, 1);
        ASSERT_NE(aNPC_find_draw_data(0xE0F1)->skeleton, nullptr);
        c.spoil();
        EXPECT_EQ(aNPC_find_draw_data(0xE0F1)->skeleton, nullptr);
        EXPECT_EQ(aNPC_find_draw_data(0xE0F2)->skeleton, &aNPC_disc_skeletons[6]) << "the other row keeps its body";
    }
}

TEST_F(NpcEngine, DiscDrawRowsWithoutASkeletonOrWithTooManyJointsHaveNoModel) {
    DiscRowSkeletons rows;
    for (s32 joints : {0, aNPC_JOINT_MAX + 1, 255}) {
        aNPC_disc_draw_table[5] = {0xE0F1, 7, 0xFFFF, 0xFFFF};
        aNPC_disc_skeletons[5] = {static_cast<u8>(joints), 0, &disc_joint_store[DiscRowSkeletons::kJoints]};
        Npc_actor* n = spawn(0xE0F1);
        ASSERT_NE(n, nullptr) << joints;
        EXPECT_EQ(n->has_model, 0) << joints;
        EXPECT_EQ(n->draw_data.skeleton, nullptr) << joints;
        EXPECT_EQ(n->draw_data.model_bank, 7);
        Actor_delete(&n->actor);
        frame();
    }
    aNPC_disc_skeletons[5].num_joints = aNPC_JOINT_MAX;
    Npc_actor* n = spawn(0xE0F1);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->has_model, 1) << "all the joints an NPC holds";
}

TEST_F(NpcEngine, SpeedChasesItsTargetAsTheFloatTranscriptionSays) {
    // Accel 0.3, decel 0.2; worked out in single precision by a transcription.
    struct Case {
        f32 target, scale, start;
        f32 want[8];
    } cases[] = {
        {0.5f, 1.0f, 0.0f, {0.150000006f, 0.300000012f, 0.450000018f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
        {1.0f, 1.0f, 0.0f, {0.150000006f, 0.300000012f, 0.450000018f, 0.600000024f, 0.75f, 0.899999976f, 1.0f, 1.0f}},
        {0.5f, 0.4f, 0.0f,
         {0.0600000024f, 0.120000005f, 0.180000007f, 0.200000003f, 0.200000003f, 0.200000003f, 0.200000003f,
          0.200000003f}},
        {1.0f, 0.4f, 0.0f,
         {0.0600000024f, 0.120000005f, 0.180000007f, 0.24000001f, 0.300000012f, 0.360000014f, 0.400000006f,
          0.400000006f}},
        {0.5f, 0.4f, 1.0f,
         {0.959999979f, 0.919999957f, 0.879999936f, 0.839999914f, 0.799999893f, 0.759999871f, 0.71999985f,
          0.679999828f}},
    };
    Npc_actor* n = spawn(0xE009);
    ASSERT_NE(n, nullptr);
    for (const Case& c : cases) {
        n->speed_target = c.target;
        n->time_scale = c.scale;
        n->speed_accel = 0.3f;
        n->speed_decel = 0.2f;
        n->actor.speed = c.start;
        for (int i = 0; i < 8; i++) {
            aNPC_speed_step(n);
            EXPECT_EQ(n->actor.speed, c.want[i]) << c.target << " x " << c.scale << " frame " << i;
        }
    }
    // It moves along its world angle.
    n->actor.world.position = {0, 0, 0};
    n->actor.world.angle.y = 0x4000;
    n->time_scale = 1.0f;
    n->speed_target = 1.0f;
    n->actor.speed = 1.0f;
    aNPC_speed_step(n);
    EXPECT_NEAR(n->actor.world.position.x, 0.5f, 1e-6);
    EXPECT_NEAR(n->actor.world.position.z, 0.0f, 1e-6);
}

TEST_F(NpcEngine, TurningByTheScaledStep) {
    Npc_actor* n = spawn(0xE00A);
    ASSERT_NE(n, nullptr);
    n->actor.world.angle.y = 0;
    n->target_angle = 0x1000;
    n->turn_step = 0x800;
    n->time_scale = 0.4f;  // 819 in steps of the 30-a-second frame: 409 a frame
    std::vector<s16> angles;
    for (int i = 0; i < 11; i++) {
        aNPC_turn_step(n);
        angles.push_back(n->actor.world.angle.y);
    }
    EXPECT_EQ(angles, (std::vector<s16>{409, 818, 1227, 1636, 2045, 2454, 2863, 3272, 3681, 4090, 4096}));
    EXPECT_EQ(n->actor.shape_info.rot.y, 0x1000);
    n->target_angle = -0x400;
    n->time_scale = 1.0f;
    aNPC_turn_step(n);
    EXPECT_EQ(n->actor.world.angle.y, 0x1000 - 0x400);
}

TEST_F(NpcEngine, HeadRequestsByPriorityThenSubPriority) {
    Npc_actor* n = spawn(0xE00B);
    ASSERT_NE(n, nullptr);
    const xyz_t a = {1, 0, 0}, b = {2, 0, 0};
    struct Step {
        u8 priority, sub;
        u32 flags;
        s32 taken;
        f32 x;  // the point after the step
    } steps[] = {
        {2, 5, 0, 1, 1},      // the first request
        {2, 5, 0, 0, 1},      // the same pair does not replace
        {2, 4, 0, 0, 1},      // a lower sub-priority neither
        {1, 9, 0, 0, 1},      // nor a lower priority with any sub-priority
        {2, 6, 0, 1, 1},      // a higher sub-priority does
        {3, 0, 0, 1, 2},      // a higher priority does
        {4, 0, 0x100, 1, 1},  // with 0x100 only priority 4 is taken
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); i++) {
        const Step& s = steps[i];
        n->condition_flags = s.flags;
        const xyz_t* at = (i % 2 == 0) ? &a : &b;
        EXPECT_EQ(aNPC_set_head_request(&n->actor, s.priority, s.sub, nullptr, at), s.taken) << i;
        EXPECT_EQ(n->head_request_pos.x, s.x) << i;
    }
    aNPC_head_step(n, play());  // applied and cleared
    EXPECT_EQ(n->head_request_priority, 0);
    n->condition_flags = 0;
    EXPECT_EQ(aNPC_set_head_request(&n->actor, 1, 0, nullptr, &a), 1);  // the next frame starts afresh
    aNPC_head_step(n, play());
    n->condition_flags = 0x100;
    EXPECT_EQ(aNPC_set_head_request(&n->actor, 3, 9, nullptr, &a), 0);
    EXPECT_EQ(aNPC_set_head_request(&n->actor, 4, 0, nullptr, &a), 1);
}

TEST_F(NpcEngine, TheHeadTurnsTowardsItsTargetWithinRange) {
    Npc_actor* n = spawn(0xE00C);
    ASSERT_NE(n, nullptr);
    n->actor.world.position = {0, 0, 0};
    n->actor.shape_info.rot.y = 0;
    const xyz_t side = {100, 40, 100};  // 0x2000 to the side: within 0x3000
    const xyz_t behind = {0, 40, -100};
    aNPC_set_head_request(&n->actor, 1, 0, nullptr, &side);
    aNPC_head_step(n, play());
    EXPECT_EQ(n->head_angle_y, 0x200);  // 0x400 in steps of the 30-a-second frame
    for (int i = 0; i < 20; i++) {
        aNPC_set_head_request(&n->actor, 1, 0, nullptr, &side);
        aNPC_head_step(n, play());
    }
    EXPECT_EQ(n->head_angle_y, 0x2000);
    // Out of range it looks ahead again; a fixed y stays.
    n->head_fix = 2;
    aNPC_set_head_request(&n->actor, 1, 0, nullptr, &behind);
    aNPC_head_step(n, play());
    EXPECT_EQ(n->head_angle_y, 0x2000);
    n->head_fix = 0;
    aNPC_set_head_request(&n->actor, 1, 0, nullptr, &behind);
    aNPC_head_step(n, play());
    EXPECT_EQ(n->head_angle_y, 0x2000 - 0x200);
    // Villagers look at the attention point of the town.
    n->head_angle_y = 0;
    const xyz_t point = {100, 40, 100};
    nclip()->set_attention_request_proc(2, nullptr, &point);
    frame();
    aNPC_head_step(n, play());
    EXPECT_EQ(n->head_angle_y, 0x200);
}

TEST_F(NpcEngine, RangeKeepingByMode) {
    Npc_actor* n = spawn(0xE00D);
    ASSERT_NE(n, nullptr);
    n->actor.block_x = 1;
    n->actor.block_z = 1;
    n->range_centre_x = 960;
    n->range_centre_z = 960;
    struct Case {
        const char* what;
        u8 kind, mode;
        u32 flags;
        xyz_t from;
        f32 x, z;
        u8 mode_after;
    } cases[] = {
        {"home block keeps inside", 3, 0, 0, {600, 0, 1400}, 640, 1279, 0},
        {"inside the circle turns to the circle", 3, 0, 0, {1000, 0, 960}, 1000, 960, 1},
        {"circle puts it back on the rim", 3, 1, 0, {960 + 560, 0, 960}, 960 + 280, 960, 1},
        {"border units stay free", 3, 2, 0, {650, 0, 1270}, 680, 1239, 2},
        {"other kinds do not keep", 2, 0, 0, {600, 0, 1400}, 600, 1400, 0},
        {"range check off", 3, 1, 0x1, {960 + 560, 0, 960}, 960 + 560, 960, 1},
        {"correction off", 3, 1, 0x2, {960 + 560, 0, 960}, 960 + 560, 960, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        n->range_kind = c.kind;
        n->range_mode = c.mode;
        n->condition_flags = c.flags;
        n->actor.world.position = c.from;
        aNPC_range_step(n);
        EXPECT_FLOAT_EQ(n->actor.world.position.x, c.x);
        EXPECT_FLOAT_EQ(n->actor.world.position.z, c.z);
        EXPECT_EQ(n->range_mode, c.mode_after);
    }
}

TEST_F(NpcEngine, PointersToGoneActorsAreDropped) {
    Npc_actor* a = spawn(0xE00E);
    Npc_actor* b = spawn(0xE00F);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    Actor* flea = ToolsLog::make_tool(play());
    Actor* target = ToolsLog::make_tool(play());
    nclip()->set_insect_actor(&a->actor, flea);
    a->act_obj = target;
    b->partner = &a->actor;
    b->talk_partner = &a->actor;
    const xyz_t p = {0, 0, 0};
    nclip()->set_attention_request_proc(1, target, &p);
    frame();
    EXPECT_EQ(nclip()->attention_actor, target);
    EXPECT_EQ(a->insect, flea);
    Actor_delete(flea);
    Actor_delete(target);
    nclip()->set_attention_request_proc(1, target, &p);
    frame();
    EXPECT_EQ(nclip()->attention_kind, 1);
    EXPECT_EQ(nclip()->attention_actor, nullptr);
    frame();
    EXPECT_EQ(a->insect, nullptr);
    a->partner = flea;  // whatever it was engaged with is gone
    frame();
    EXPECT_EQ(a->partner, nullptr);
    a->partner = &b->actor;
    EXPECT_EQ(a->act_obj, nullptr);
    Actor_info_delete(info(), &a->actor, play());
    EXPECT_EQ(b->partner, nullptr);
    EXPECT_EQ(b->talk_partner, nullptr);
}

TEST_F(NpcEngine, WhatAVillagerFindsWhereItIsMade) {
    terrain_test::FieldBuilder town(4, 4);
    town.level(2, 1, 1);
    // Unit (5, 6) of block (2, 1) is unit (37, 22) of the field.
    struct Case {
        u16 item;
        u16 after;
    } cases[] = {{17, 0}, {41, 0}, {93, 0}, {16, 16}, {42, 42}, {92, 92}};
    CLIP(aNPC_TOOLS_CLIP_SLOT) = &tools_;
    common_data.event.today[0] = {};
    common_data.event.today[0].type = 61;
    common_data.event.today[0].status = 1;
    common_data.event.today_count = 1;
    u16 id = 0xE001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        town.item(37, 22, c.item);
        ASSERT_EQ(nclip()->setupActor_proc(play(), id, -1, -1, -1, 2, 1, 5, 6), 1);
        Actor* v = info()->list[ACTOR_PART_NPC].head;
        EXPECT_EQ(*mFI_GetUnitFG(v->world.position), c.after);
        EXPECT_EQ(v->world.position.y, 120.0f);  // on the block's raised ground
        Actor_info_delete(info(), v, play());
        id++;
    }
    // While the event runs a villager without an accessory of its own wears the event's.
    ASSERT_EQ(ToolsLog::births.size(), std::size(cases));
    EXPECT_EQ(ToolsLog::births[0].kind, 70);
    EXPECT_EQ(ToolsLog::births[0].mode, aNPC_TOOL_MODE_ACCESSORY);
    Npc_actor* hatted = spawn(0xE00E);
    EXPECT_EQ(hatted->accessory_kind, 70);
    EXPECT_EQ(hatted->accessory_value, 25);
    // Special NPCs do not, nor does anyone once the event's bit is off.
    add_test_kind(203, 0xD0FD);
    const size_t births = ToolsLog::births.size();
    ASSERT_NE(spawn(0xD0FD), nullptr);
    common_data.event.today[0].status = 2;
    ASSERT_NE(spawn(0xE00F), nullptr);
    EXPECT_EQ(ToolsLog::births.size(), births);
    // Without the tools manager nobody wears anything.
    common_data.event.today[0].status = 1;
    CLIP(aNPC_TOOLS_CLIP_SLOT) = nullptr;
    Npc_actor* bare = spawn(0xE00D);
    EXPECT_EQ(bare->accessory, nullptr);
    EXPECT_EQ(bare->accessory_kind, -1);
    common_data.event.today_count = 0;
}

TEST_F(NpcEngine, DrawDataAreFetchedAgainAfterABankExchange) {
    Npc_actor* n = spawn(0xE002);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->draw_data.model_bank, 0x102);
    models_.rows[2].data.model_bank = 0x222;
    EXPECT_EQ(n->draw_data.model_bank, 0x102);
    nclip()->rebuild_dma();
    EXPECT_EQ(n->draw_data.model_bank, 0x222);
    // An id without a row gets an empty record whose accessory is none.
    Npc_draw_data out;
    std::memset(&out, 0x77, sizeof(out));
    nclip()->dma_draw_data_proc(&out, 0xE0F0);
    EXPECT_EQ(out.model_bank, 0);
    EXPECT_EQ(out.skeleton, nullptr);
    EXPECT_EQ(out.accessory_kind, 0xFFFF);
    // A special NPC's looks give its bank.
    nclip()->dma_draw_data_proc(&out, 0xD090);
    EXPECT_EQ(out.model_bank, 1248);
}

TEST_F(NpcEngine, GroundChecksByMode) {
    terrain_test::FieldBuilder town(4, 4);
    town.level(1, 1, 1);
    Npc_actor* n = spawn(0xE003);
    ASSERT_NE(n, nullptr);
    struct Case {
        const char* what;
        u8 mode;
        u32 flags;
        xyz_t at;
        f32 y;
        bool blocked;
    } cases[] = {
        {"no check", 0, 0, {900, 110, 900}, 110, false},
        {"ground only", 1, 0, {900, 110, 900}, 120, false},
        {"ground and walls", 2, 0, {900, 110, 900}, 120, false},
        {"with the boundary", 3, 0, {900, 110, 900}, 120, false},
        {"ground check off", 3, 0x10, {900, 110, 900}, 110, false},
        {"off the field", 3, 0, {-50, 120, 900}, 120, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        n->bg_check_mode = c.mode;
        n->condition_flags = c.flags;
        n->actor.last_world_pos = {900, 120, 900};
        n->actor.world.position = c.at;
        n->actor.velocity = {};
        aNPC_bg_check_step(n);
        EXPECT_FLOAT_EQ(n->actor.world.position.y, c.y);
        EXPECT_EQ(n->bg_check_result != 0, c.blocked);
        if (c.blocked) { EXPECT_TRUE(mFI_WposCheck(n->actor.world.position)); }
    }
    // Walking from the low block into the raised one: held in front of the
    // wall and blocked, unless only the ground is checked.
    for (u8 mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        n->bg_check_mode = mode;
        n->condition_flags = 0;
        n->actor.world.angle.y = n->actor.shape_info.rot.y = 0x4000;
        n->actor.last_world_pos = {610, 0, 900};
        n->actor.world.position = {636, 0, 900};
        n->actor.bg_check.result = mCoBG_RES_ON_GROUND;
        aNPC_bg_check_step(n);
        if (mode == 1) {
            EXPECT_EQ(n->bg_check_result, 0);
        } else {
            EXPECT_LE(n->actor.world.position.x, 640.0f - 20.0f + 0.01f);
            EXPECT_NE(n->bg_check_result, 0);
        }
    }
}

TEST(NpcRecord, CallerFieldsInTheirOrderWithinTheRecord) {
    EXPECT_EQ(sizeof(Npc_actor), 3440u);
    EXPECT_EQ(offsetof(Npc_actor, actor), 0u);
    size_t last = sizeof(Actor) - 1;
    for (const Npc_actor_field& f : aNPC_caller_fields) {
        EXPECT_GT(f.offset, last) << f.name;
        last = f.offset;
    }
    EXPECT_LT(last, offsetof(Npc_actor, reserve));
    EXPECT_GE(offsetof(Npc_actor, joint_work) + sizeof(((Npc_actor*)nullptr)->joint_work[0]),
              offsetof(Npc_actor, joint_work) + (size_t)(26 + 1) * 3 * sizeof(s16));
}

size_t opaque_words(Game_play* p) {
    THA_GA* buf = gfx_buf_opaque(p->game.graph);
    return (size_t)(reinterpret_cast<u8*>(buf->tha.head) - reinterpret_cast<u8*>(buf->tha.start));
}

// ---- emotion marks ------------------------------------------------------------------
// A recording effect clip: the makes and kills the engine asks for.
struct MarkLog {
    struct Make {
        s32 kind;
        xyz_t at;
        s32 prio;
        s16 angle;
        u16 name;
        s16 arg_a, arg_b;
    };
    static inline std::vector<Make> makes;
    static inline std::vector<std::pair<s32, u16>> kills;
    static void make(s32 kind, xyz_t at, s32 prio, s16 angle, Game*, u16 name, s16 arg_a, s16 arg_b) {
        makes.push_back({kind, at, prio, angle, name, arg_a, arg_b});
    }
    static void kill(s32 kind, u16 name) { kills.push_back({kind, name}); }
};

TEST_F(NpcEngine, EmotionCodesNameTheMarksThatAreMarks) {
    struct Case {
        u16 code;
        bool mark;
    } cases[] = {
        {0, false},    // none
        {1, true},     // the jolt (kind 0)
        {7, true},     // the question mark (6)
        {8, true},     // the exclamation mark (7)
        {9, true},     // sweat (8)
        {10, false},   // a sweat drop: a part of a mark, not one
        {17, true},    // the scheming glance (16)
        {18, false},   // its sparkle
        {99, true},    // the breath puff (98)
        {101, true},   // the last mark (100)
        {133, false},  // the last kind is no mark
        {134, false},  // past the kinds
        {253, false},  // the musician's guitar codes
        {255, false},
        {65535, false},
    };
    for (const Case& c : cases) EXPECT_EQ(aNPC_is_mark_code(c.code), c.mark) << c.code;
}

TEST_F(NpcEngine, ACharacterWithItsOwnMatrixIsDrawnAtTheModelsScale) {
    // The boatman puts a matrix of his own (the boat's place and turn, in
    // world units) before the engine draws him; the actor list's matrix
    // carries the scale already. Either way his head, where a mark stands,
    // lies where a person's head would, not a hundred times higher.
    Effect_clip clip = {};
    clip.effect_make_proc = MarkLog::make;
    clip.effect_kill_proc = MarkLog::kill;
    CLIP(CLIP_EFFECT) = &clip;
    struct Restore {
        ~Restore() { CLIP(CLIP_EFFECT) = nullptr; }
    } restore;
    for (u8 own : {0, 1}) {
        MarkLog::makes.clear();
        Npc_actor* n = spawn(0xE0EE);
        ASSERT_NE(n, nullptr);
        n->hide_now = 0;
        n->own_matrix = own;
        n->mark_request = 8;
        ASSERT_EQ(n->actor.scale.y, 0.01f);
        Matrix_translate(100.0f, 8.0f, 200.0f, 0);
        if (!own) Matrix_scale(0.01f, 0.01f, 0.01f, 1);
        aNPC_actor_draw(&n->actor, play());
        ASSERT_EQ(MarkLog::makes.size(), 1u) << (int)own;
        EXPECT_NEAR(MarkLog::makes[0].at.x, 100.0f, 1e-3f) << (int)own;
        EXPECT_NEAR(MarkLog::makes[0].at.y, 60.0f, 1e-3f) << (int)own;
        EXPECT_NEAR(MarkLog::makes[0].at.z, 206.0f, 1e-3f) << (int)own;
        aNPC_clear_mark(n);
        Actor_delete(&n->actor);
        frame();
    }
}

TEST_F(NpcEngine, AMarkIsMadeAtTheHeadWhenDrawnAndKilledByTheNextAndAtTalksEnd) {
    Effect_clip clip = {};
    clip.effect_make_proc = MarkLog::make;
    clip.effect_kill_proc = MarkLog::kill;
    MarkLog::makes.clear();
    MarkLog::kills.clear();
    CLIP(CLIP_EFFECT) = &clip;
    struct Restore {
        ~Restore() { CLIP(CLIP_EFFECT) = nullptr; }
    } restore;

    // The skeleton with the hat joint: the mark stands on that joint.
    Npc_actor* n = spawn(0xE0EE);
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->has_model, 1);
    n->hide_now = 0;
    n->actor.shape_info.rot.y = 0x1234;
    n->mark_request = 8;
    // The actor's matrix as the actor list loads it: its place and scale.
    Matrix_translate(100.0f, 8.0f, 200.0f, 0);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    aNPC_actor_draw(&n->actor, play());
    ASSERT_EQ(MarkLog::makes.size(), 1u);
    const MarkLog::Make& m = MarkLog::makes[0];
    EXPECT_EQ(m.kind, 7);
    EXPECT_EQ(m.prio, 1);
    EXPECT_EQ(m.angle, 0x1234);
    EXPECT_EQ(m.name, 0xE0EE);
    EXPECT_EQ(m.arg_a, 0);
    EXPECT_EQ(m.arg_b, 0);
    EXPECT_NEAR(m.at.x, 100.0f, 1e-3f);
    EXPECT_NEAR(m.at.y, 60.0f, 1e-3f);
    EXPECT_NEAR(m.at.z, 206.0f, 1e-3f);
    EXPECT_TRUE(MarkLog::kills.empty());
    EXPECT_EQ(n->mark_request, 0);
    EXPECT_EQ(n->mark_shown, 8);
    // Drawn again without a request: no second mark.
    aNPC_actor_draw(&n->actor, play());
    EXPECT_EQ(MarkLog::makes.size(), 1u);
    // The next mark kills the one before first.
    n->mark_request = 4;
    aNPC_actor_draw(&n->actor, play());
    ASSERT_EQ(MarkLog::makes.size(), 2u);
    EXPECT_EQ(MarkLog::makes[1].kind, 3);
    EXPECT_EQ(MarkLog::kills, (std::vector<std::pair<s32, u16>>{{7, 0xE0EE}}));
    // The talk's end kills the one shown and forgets one not yet shown.
    n->mark_request = 1;
    aNPC_talk_end(n);
    EXPECT_EQ(MarkLog::kills.back(), (std::pair<s32, u16>{3, 0xE0EE}));
    EXPECT_EQ(n->mark_request, 0);
    EXPECT_EQ(n->mark_shown, 0);
    aNPC_actor_draw(&n->actor, play());
    EXPECT_EQ(MarkLog::makes.size(), 2u);
    aNPC_talk_end(n);
    EXPECT_EQ(MarkLog::kills.size(), 2u) << "nothing shown, nothing killed";

    // A skeleton without the hat joint: the eye point.
    Npc_actor* e = spawn(0xE001);
    ASSERT_NE(e, nullptr);
    e->hide_now = 0;
    e->actor.world.position = {100.0f, 8.0f, 200.0f};
    e->mark_request = 7;
    aNPC_actor_draw(&e->actor, play());
    ASSERT_EQ(MarkLog::makes.size(), 3u);
    EXPECT_EQ(MarkLog::makes[2].kind, 6);
    EXPECT_EQ(MarkLog::makes[2].name, 0xE001);
    EXPECT_EQ((std::vector<f32>{MarkLog::makes[2].at.x, MarkLog::makes[2].at.y, MarkLog::makes[2].at.z}),
              (std::vector<f32>{100.0f, 8.0f + e->eye_height, 200.0f}));
    // Hidden, the mark waits for the draw that shows it.
    e->hide_now = 1;
    e->mark_request = 9;
    aNPC_actor_draw(&e->actor, play());
    EXPECT_EQ(MarkLog::makes.size(), 3u);
    EXPECT_EQ(e->mark_request, 9);
    // Gone, its looping mark goes with it.
    e->hide_now = 0;
    aNPC_actor_draw(&e->actor, play());
    ASSERT_EQ(MarkLog::makes.size(), 4u);
    Actor_delete(&e->actor);
    frame();
    EXPECT_EQ(MarkLog::kills.back(), (std::pair<s32, u16>{8, 0xE001}));

    // Without effects in the scene the request is dropped quietly.
    CLIP(CLIP_EFFECT) = nullptr;
    n->mark_request = 8;
    aNPC_actor_draw(&n->actor, play());
    EXPECT_EQ(n->mark_request, 0);
    EXPECT_EQ(n->mark_shown, 0);
    EXPECT_EQ(MarkLog::makes.size(), 4u);
}

TEST_F(NpcEngine, DrawingHiddenShownAndTheMaskedCat) {
    Npc_actor* n = spawn(0xE001);
    ASSERT_NE(n, nullptr);
    size_t before = opaque_words(play());
    aNPC_actor_draw(&n->actor, play());
    EXPECT_EQ(opaque_words(play()), before);  // hidden: nothing
    n->hide_now = 0;
    aNPC_actor_draw(&n->actor, play());
    EXPECT_GT(opaque_words(play()), before);

    // The masked cat: the face and the palette of its palette number come
    // first; a number past the last palette draws with the last.
    add_test_kind(202, 0xD075);
    Npc_actor* cat = spawn(0xD075);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(aNPC_check_mask_cat_type(&cat->actor), 1);
    EXPECT_EQ(aNPC_check_mask_cat_type(&n->actor), 0);
    cat->hide_now = 0;
    const u16* palette = mNW_PaletteIdx2Palette(15);
    ASSERT_NE(palette, mNW_PaletteIdx2Palette(7));
    Save_Get(mask_cat).mask_palette = 23;
    Gfx* start = reinterpret_cast<Gfx*>(gfx_buf_opaque(play()->game.graph)->tha.head);
    aNPC_actor_draw(&cat->actor, play());
    EXPECT_EQ((u32)start[0].w0, 0xDB060000u | 8u * 4u);
    EXPECT_EQ(start[0].w1, gfx_addr(Save_Get(mask_cat).mask_texture));
    EXPECT_EQ((u32)start[1].w0, 0xDB060000u | 9u * 4u);
    EXPECT_EQ(start[1].w1, gfx_addr(palette));
    // The ordinary villager never takes the face, hidden cats draw nothing.
    start = reinterpret_cast<Gfx*>(gfx_buf_opaque(play()->game.graph)->tha.head);
    aNPC_actor_draw(&n->actor, play());
    EXPECT_NE((u32)start[0].w0, 0xDB060000u | 8u * 4u);
    cat->hide_now = 1;
    before = opaque_words(play());
    aNPC_actor_draw(&cat->actor, play());
    EXPECT_EQ(opaque_words(play()), before);
}

TEST_F(NpcEngine, TheCarriagePassengerIsTheCatOnlyAsItself) {
    add_test_kind(204, 0xD076);
    ASSERT_EQ(mNpc_RegistMaskNpc(0xD076, 0xD004, 0), 1);
    Npc_actor* guide_look = spawn(0xD076);
    ASSERT_NE(guide_look, nullptr);
    EXPECT_EQ(guide_look->mask_npc, &common_data.mask_npc[0]);
    EXPECT_EQ(aNPC_check_mask_cat_type(&guide_look->actor), 0);
    Actor_info_delete(info(), &guide_look->actor, play());
    EXPECT_EQ(common_data.mask_npc[0].exist, 0);  // the end gives the registration back
    ASSERT_EQ(mNpc_RegistMaskNpc(0xD076, 0xD076, 0), 1);
    Npc_actor* cat = spawn(0xD076);
    EXPECT_EQ(aNPC_check_mask_cat_type(&cat->actor), 1);
}

}  // namespace

// Each frame the holder draws, its worn accessory gets the matrix of the
// joint it is worn on and its right-hand prop the hand's, each marked ready
// for the prop's own draw; a worn accessory keeps its own size (the
// wearer's scale is taken out), an event hat and a held prop keep the
// joint's. A hidden holder writes nothing; a skeleton without those joints
// puts the accessory at its eye point and the prop where it stands.
TEST_F(NpcEngine, TheDrawWritesItsPropsMatricesAtTheirJointsAndMarksThemReady) {
    CLIP(aNPC_TOOLS_CLIP_SLOT) = &tools_;
    tools_.get_mtx_set_type_proc = [](s32 kind) { return kind >= 68 ? 1 : kind >= 52 ? 2 : 0; };
    ASSERT_LE(sizeof(Tool_actor), 0x200u) << "the fixture's prop holds the tools manager's head";
    models_.head_joints[aNPC_RIGHT_HAND_JOINT].translation = {900, 2500, 300};
    struct Restore {
        ModelSet& m;
        ~Restore() { m.head_joints[aNPC_RIGHT_HAND_JOINT].translation = {}; }
    } restore{models_};
    auto origin = [](const MtxF& m) {
        Matrix_push();
        Matrix_put(&m);
        xyz_t o, x;
        Matrix_Position_Zero(&o);
        Matrix_Position_VecX(&x, 1.0f);
        Matrix_pull();
        const f32 dx = x.x - o.x, dy = x.y - o.y, dz = x.z - o.z;
        return std::pair<xyz_t, f32>{o, std::sqrt(dx * dx + dy * dy + dz * dz)};
    };
    struct Case {
        const char* what;
        u16 npc_id;
        s32 kind;
        bool hidden;
        xyz_t worn_at;
        f32 worn_scale;
        xyz_t held_at;
    } cases[] = {
        // Joint 25 at (0, 52, 6) and the hand, joint 20, at (9, 25, 3) from
        // the root, turned a quarter to face +x.
        {"a worn hat", 0xE0EE, 60, false, {106.0f, 60.0f, 200.0f}, 1.0f, {103.0f, 33.0f, 191.0f}},
        {"an event hat", 0xE0EE, 73, false, {106.0f, 60.0f, 200.0f}, 0.01f, {103.0f, 33.0f, 191.0f}},
        {"hidden", 0xE0EE, 60, true, {}, 0.0f, {}},
        {"no hat joint, no hand", 0xE000, 60, false, {100.0f, 48.0f, 200.0f}, 1.0f, {100.0f, 8.0f, 200.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Npc_actor* n = spawn(c.npc_id);
        ASSERT_NE(n, nullptr);
        n->hide_now = c.hidden ? 1 : 0;
        n->actor.world.position = {100.0f, 8.0f, 200.0f};
        n->right_hand_pos = n->actor.world.position;
        n->actor.shape_info.rot.y = 0x4000;
        aNPC_make_accessory(&n->actor, play(), c.kind, 25);
        ASSERT_NE(n->accessory, nullptr);
        n->right_hand_item = ToolsLog::make_tool(play());
        ASSERT_NE(n->right_hand_item, nullptr);
        Tool_actor* worn = reinterpret_cast<Tool_actor*>(n->accessory);
        Tool_actor* held = reinterpret_cast<Tool_actor*>(n->right_hand_item);
        worn->matrix_set = held->matrix_set = 0;
        Matrix_translate(100.0f, 8.0f, 200.0f, 0);
        Matrix_RotateY(0x4000, 1);
        Matrix_scale(0.01f, 0.01f, 0.01f, 1);
        aNPC_actor_draw(&n->actor, play());
        if (c.hidden) {
            EXPECT_EQ(worn->matrix_set, 0);
            EXPECT_EQ(held->matrix_set, 0);
        } else {
            EXPECT_EQ(worn->matrix_set, 1);
            EXPECT_EQ(held->matrix_set, 1);
            const auto [w, ws] = origin(worn->matrix);
            EXPECT_NEAR(w.x, c.worn_at.x, 1e-3f);
            EXPECT_NEAR(w.y, c.worn_at.y, 1e-3f);
            EXPECT_NEAR(w.z, c.worn_at.z, 1e-3f);
            EXPECT_NEAR(ws, c.worn_scale, 1e-4f);
            const auto [h, hs] = origin(held->matrix);
            EXPECT_NEAR(h.x, c.held_at.x, 1e-3f);
            EXPECT_NEAR(h.y, c.held_at.y, 1e-3f);
            EXPECT_NEAR(h.z, c.held_at.z, 1e-3f);
            EXPECT_NEAR(hs, 0.01f, 1e-4f) << "a held prop keeps the holder's scale";
            EXPECT_NEAR(n->right_hand_pos.x, c.held_at.x, 1e-3f);
            EXPECT_NEAR(n->right_hand_pos.z, c.held_at.z, 1e-3f);
        }
        Actor_delete(&n->actor);
        frame();
    }
    // A prop that is no longer in the actor list is not written to, and
    // placing one leaves the drawing's own matrix as it was.
    Npc_actor* n = spawn(0xE0EE);
    ASSERT_NE(n, nullptr);
    n->hide_now = 0;
    Tool_actor gone = {};
    n->right_hand_item = &gone.actor;
    Matrix_translate(100.0f, 8.0f, 200.0f, 0);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    aNPC_actor_draw(&n->actor, play());
    EXPECT_EQ(gone.matrix_set, 0);
    n->right_hand_item = nullptr;
    MtxF before;
    Matrix_translate(1.0f, 2.0f, 3.0f, 0);
    Matrix_get(&before);
    const MtxF joint = before;
    aNPC_set_prop_matrix(n, &gone.actor, aTOL_MTX_SET_ACCESSORY, &joint);
    EXPECT_EQ(gone.matrix_set, 1);
    EXPECT_EQ(std::memcmp(get_Matrix_now(), &before, sizeof(MtxF)), 0) << "the matrix stack is as it was";
}
