// The actor lists and the life cycle of actors, driven through a fake
// profile table whose functions record their calls.
#include "actor_fixture.h"

#include "actors/actor_neighbours.h"
#include "field_builder.h"
#include "field_hooks.h"
#include "pc_settings.h"
#include "villagers/m_npc.h"
#include "actor/structures/ac_structure.h"

#include <algorithm>
#include <memory>
#include <deque>
#include <map>
#include <random>

using namespace actor_test;

// Declared at global scope on purpose: inside the unnamed namespace below, the same prototypes
// would name new functions of internal linkage and the link would fail. SceneStartOrder calls the
// pair around Actor_info_ct.
void mEv_SetFirstJob(void);
void mEv_UnSetFirstJob(void);

namespace {

class ActorLists : public PlayFixture {};

// Row 20 gets a new profile for each size. An actor that was made is deleted at once, so the two
// counters checked at the end must be back at 0. The accepted sizes end at 0x100000: one byte more
// is refused, and so is 0.
TEST_F(ActorLists, MakeRefusals) {
    struct Case {
        u64 class_size;
        bool made;
    } cases[] = {{0, false}, {0x100000, true}, {0x100001, false}, {sizeof(Actor), true}};
    for (const Case& c : cases) {
        add_profile(20, ACTOR_PART_BG, 0, c.class_size);
        Actor* a = make(20);
        EXPECT_EQ(a != nullptr, c.made) << c.class_size;
        if (a != nullptr) Actor_info_delete(info(), a, play());
    }
    // The search starts at 21 because row 20 has just been given a profile. The ASSERT matters:
    // with the table full, empty_row would stay -1 and the next line would only repeat the
    // make(-1) case.
    s16 empty_row = -1;  // a row without a profile
    for (s16 i = 21; i < ACTOR_DLFTBLS_NUM && empty_row < 0; i++)
        if (actor_dlftbls[i].profile == nullptr) empty_row = i;
    ASSERT_GE(empty_row, 0);
    EXPECT_EQ(make(empty_row), nullptr);
    EXPECT_EQ(make(-1), nullptr);
    EXPECT_EQ(make(ACTOR_DLFTBLS_NUM), nullptr);
    // A refused make must leave no trace. The live count of row 20 also shows that the two
    // successful makes were counted back by their deletes.
    EXPECT_EQ(info()->total, 0);
    EXPECT_EQ(actor_dlftbls[20].live_count, 0);
}

TEST_F(ActorLists, AtMost201Actors) {
    // ASSERT stops the loop at the first null, so the index printed is the number of actors that
    // did fit. The refused one after it must raise neither the total nor the row's own count.
    for (int i = 0; i < 201; i++) ASSERT_NE(make(FAKE_CONTROL), nullptr) << i;
    EXPECT_EQ(info()->total, 201);
    EXPECT_EQ(make(FAKE_CONTROL), nullptr);
    EXPECT_EQ(info()->total, 201);
    EXPECT_EQ(actor_dlftbls[FAKE_CONTROL].live_count, 201);
}

TEST_F(ActorLists, NewActorDefaults) {
    // The position, angles, block, name and argument are all distinct, so two swapped parameters
    // show up below: 20 must reach eye.position.y, 2 world.angle.y, 3 shape_info.rot.z and 4
    // block_x.
    Actor* a = Actor_info_make_actor(info(), play(), FAKE_BG, 10, 20, 30, 1, 2, 3, 4, 5, -1, 0x1234, 9, -1, -1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->scale.x, 0.01f);
    EXPECT_EQ(a->max_fall_speed, -20.0f);
    EXPECT_EQ(a->cull_width, 350.0f);
    EXPECT_EQ(a->cull_height, 700.0f);
    EXPECT_EQ(a->cull_distance, 1000.0f);
    EXPECT_EQ(a->cull_radius, 350.0f);
    EXPECT_EQ(a->talk_distance, 55.0f);
    // The largest finite float: until a walk has measured the real distance, no actor can seem
    // near the player.
    EXPECT_EQ(a->player_dist_sq, 3.4028235e38f);
    EXPECT_EQ(a->eye.position.y, 20.0f);
    EXPECT_EQ(a->world.angle.y, 2);
    EXPECT_EQ(a->shape_info.rot.z, 3);
    // A pointer into the actor itself, so the shadow follows world.position without being updated.
    // A bytewise copy of an actor would still point at the first one.
    EXPECT_EQ(a->shape_info.shadow_pos, &a->world.position);
    EXPECT_EQ(a->shape_info.move_bg_idx, -1);
    EXPECT_EQ(a->col_status.weight, 50);
    EXPECT_EQ(a->col_status.radius, 10);
    EXPECT_EQ(a->fg_name, 0x1234);
    EXPECT_EQ(a->arg, 9);
    EXPECT_EQ(a->block_x, 4);
    // The cleared pointer is what marks construction as done. PendingConstructorRunsInsteadOfMove
    // sets it again and the next walk calls it instead of the move function.
    EXPECT_EQ(a->ct, nullptr);  // called and cleared
    EXPECT_EQ(count_calls('c', a), 1);
    EXPECT_EQ(a->dlftbl, &actor_dlftbls[FAKE_BG]);
}

// A new actor becomes the head of its part's list, so the order is the reverse of creation:
// second, then first. Both link directions, the part's count and the total have to agree after
// every change.
TEST_F(ActorLists, HeadInsertionDeletionAndSearch) {
    Actor* first = make(FAKE_BG);
    Actor* second = make(FAKE_BG_ALWAYS);
    EXPECT_EQ(info()->list[ACTOR_PART_BG].head, second);
    EXPECT_EQ(second->next, first);
    EXPECT_EQ(first->prev, second);
    EXPECT_EQ(Actor_info_name_search(info(), FAKE_BG, ACTOR_PART_BG), first);
    // Deletion returns the actor that followed the freed one, so a walk can go on without touching
    // freed memory. For the last actor of a list that is null, which the random test checks.
    EXPECT_EQ(Actor_info_delete(info(), second, play()), first);
    EXPECT_EQ(info()->list[ACTOR_PART_BG].head, first);
    EXPECT_EQ(info()->list[ACTOR_PART_BG].count, 1);
    EXPECT_EQ(info()->total, 1);
    EXPECT_EQ(first->prev, nullptr);

    // Row 34 holds the house variant whose profile id is 32.
    Actor_profile* house = add_profile(34, ACTOR_PART_CONTROL, 0);
    house->id = 32;
    Actor* control = make(34);
    ASSERT_NE(control, nullptr);
    // The search compares the id the actor took from its profile, not the row it was made from:
    // made through row 34, it is found as 32 and not as 34.
    EXPECT_EQ(Actor_info_name_search(info(), 32, ACTOR_PART_CONTROL), control);
    EXPECT_EQ(Actor_info_name_search(info(), 34, ACTOR_PART_CONTROL), nullptr);

    Actor* named = make(FAKE_ITEM, 0x2345);
    // The name must match in full within the given part; 0x2346, one higher, finds nothing.
    EXPECT_EQ(Actor_info_fgName_search(info(), 0x2345, ACTOR_PART_ITEM), named);
    EXPECT_EQ(Actor_info_fgName_search(info(), 0x2346, ACTOR_PART_ITEM), nullptr);
}

// Allocators of the two clips, counting what they hand out and take back.
struct FakeAreas {
    // The free functions below only count, so a block stays allocated until reset() and its
    // address is not handed out twice within a test.
    static inline std::deque<std::vector<u8>> blocks;  // elements never move
    // Static, because the clip's entries are plain function pointers with no object to carry
    // state. The counts therefore outlive a test, and each test using them starts with reset().
    static inline int npc_allocs, npc_frees, str_allocs, str_frees, draw_lookups;
    static inline u64 npc_size;
    static inline std::string npc_name;
    static inline s32 npc_flag;
    static inline bool str_empty;
    // Keeps only the latest request, so size, name and flag describe the last villager made. The
    // block comes zero-filled, as a vector of u8 built from a size is.
    static void* npc_get(size_t size, const char* name, s32 flag) {
        npc_allocs++;
        npc_size = size;
        npc_name = name;
        npc_flag = flag;
        blocks.emplace_back(size);
        return blocks.back().data();
    }
    static void npc_free(Actor*) { npc_frees++; }
    // Fills in the one field the tests depend on. Model bank 77 is what the villager's
    // construction looks for among the exchange banks.
    static void draw_data(Npc_draw_data* out, u16) {
        draw_lookups++;
        out->model_bank = 77;
    }
    // Takes no size, so every area is a fixed 864 bytes and the class made in it has to fit; the
    // 600 bytes of row 22 do. With str_empty set it returns null without counting, as an allocator
    // with no area left.
    static void* str_get() {
        if (str_empty) return nullptr;
        str_allocs++;
        blocks.emplace_back(864);
        return blocks.back().data();
    }
    static void str_free(Actor*) { str_frees++; }
    static void reset() {
        blocks.clear();
        npc_allocs = npc_frees = str_allocs = str_frees = draw_lookups = 0;
        str_empty = false;
    }
};

// The braces zero the rest of the clip, so just these three entries can be called. The clip is
// returned by value: the test's local copy must stay alive as long as CLIP points at it.
static Npc_clip fake_npc_clip() {
    Npc_clip clip = {};
    clip.get_actor_area_proc = FakeAreas::npc_get;
    clip.free_actor_area_proc = FakeAreas::npc_free;
    clip.dma_draw_data_proc = FakeAreas::draw_data;
    return clip;
}

// The top four bits of the name choose the allocator: 5 goes to the structure clip, 0xD and 0xE to
// the villager clip, anything else here to the game arena. Each area must go back to where it came
// from, even though all four actors share one row.
TEST_F(ActorLists, MemoryComesFromAndGoesBackToItsAllocator) {
    FakeAreas::reset();
    Npc_clip npc = fake_npc_clip();
    Structure_clip str = {};
    str.get_actor_area_proc = FakeAreas::str_get;
    str.free_actor_area_proc = FakeAreas::str_free;
    // Taken before the first make; each later comparison with it proves that the arena got back
    // every byte the actors had used.
    u32 arena_before = brevik_GetTotalFreeSize();

    // Without clips everything comes from the game arena.
    Actor* plain = make(FAKE_BG, 0x5001);
    // With no structure clip published, even the name 0x5001 is served from the arena.
    EXPECT_LT(brevik_GetTotalFreeSize(), arena_before);
    Actor_info_delete(info(), plain, play());
    EXPECT_EQ(brevik_GetTotalFreeSize(), arena_before);

    // The clips have to stay published until the deletes are done, since freeing goes through them
    // as well.
    CLIP(CLIP_NPC) = &npc;
    CLIP(CLIP_STRUCTURE) = &str;
    add_profile(22, ACTOR_PART_BG, 0, 600);
    Actor* structure = make(22, 0x5001);
    Actor* villager = make(22, 0xD002);
    Actor* special = make(22, 0xE003);
    Actor* other = make(22, 0x1004);
    // One request for 0x5001, two for 0xD002 and 0xE003. The fourth actor, 0x1004, touches neither
    // counter and shows up as the drop in free arena space below.
    EXPECT_EQ(FakeAreas::str_allocs, 1);
    EXPECT_EQ(FakeAreas::npc_allocs, 2);
    EXPECT_EQ(FakeAreas::npc_size, 600u);
    EXPECT_EQ(FakeAreas::npc_name, "");
    EXPECT_EQ(FakeAreas::npc_flag, 1);
    // The draw data is looked up once for each of the two villager names and not at all for the
    // structure or the plain actor.
    EXPECT_EQ(FakeAreas::draw_lookups, 2);
    EXPECT_LT(brevik_GetTotalFreeSize(), arena_before);
    EXPECT_EQ(actor_dlftbls[22].live_count, 4);

    for (Actor* a : {structure, villager, special, other}) Actor_info_delete(info(), a, play());
    EXPECT_EQ(FakeAreas::str_frees, 1);
    EXPECT_EQ(FakeAreas::npc_frees, 2);
    EXPECT_EQ(brevik_GetTotalFreeSize(), arena_before);
    EXPECT_EQ(actor_dlftbls[22].live_count, 0);

    // A villager's construction counts the bank holding its model's data.
    play()->object_exchange.banks[5].id = -77;
    // The bank carries -77 while the fake draw data says 77, so the lookup has to match an id
    // stored with its sign turned. FAKE_NPC with a 0xD name gets its area from the villager clip.
    Actor* villager_actor = make(FAKE_NPC, 0xD010);
    ASSERT_NE(villager_actor, nullptr);
    EXPECT_EQ(play()->object_exchange.banks[5].use_count, 1);
    Actor_info_delete(info(), villager_actor, play());

    // No area left: the make is refused with nothing linked or counted.
    FakeAreas::str_empty = true;
    // The name 0x5005 leads to the structure clip, which now answers null. There is no fallback to
    // the arena, and the counts are as they were after the last delete.
    EXPECT_EQ(make(22, 0x5005), nullptr);
    EXPECT_EQ(info()->total, 0);
    EXPECT_EQ(actor_dlftbls[22].live_count, 0);
}

// Makes and deletes actors at random and keeps a second, simple record of what the lists must
// hold. After each step every part's head and count, the total and the rows' live counts are
// compared, so a broken link is caught at the step that broke it.
TEST_F(ActorLists, RandomSequencesAgainstAListModel) {
    FakeAreas::reset();
    Npc_clip npc = fake_npc_clip();
    Structure_clip str = {};
    str.get_actor_area_proc = FakeAreas::str_get;
    str.free_actor_area_proc = FakeAreas::str_free;
    CLIP(CLIP_NPC) = &npc;
    CLIP(CLIP_STRUCTURE) = &str;
    // The seed is fixed and the raw output is reduced with %, because the standard fixes the
    // engine's sequence but not that of its distributions. A failure thus repeats on any platform.
    std::mt19937 rng(3);
    const s16 kinds[] = {FAKE_FG, FAKE_ITEM, FAKE_NPC, FAKE_BG, FAKE_BG_ALWAYS, FAKE_CONTROL};
    const u16 names[] = {0, 0x1234, 0x5001, 0xD002, 0xE003};  // arena, arena, structure, villager, special
    // A vector per part mirrors the list from the head, so inserting at the front here is the head
    // insertion of the real list.
    std::map<int, std::vector<Actor*>> model;  // part -> actors, head first
    std::map<Actor*, char> allocator;          // a arena, s structure, n villager clip
    int want_str_frees = 0, want_npc_frees = 0;
    u32 arena_before = brevik_GetTotalFreeSize();
    for (int step = 0; step < 600; step++) {
        int total = 0;
        for (auto& [part, v] : model) total += (int)v.size();
        // Two steps in three make an actor, one deletes. That is a net gain of about one in three
        // steps, so 600 steps carry the total to around 200, close to the limit. With no actors
        // left a make is forced, as there is nothing to delete.
        if (total == 0 || rng() % 3 != 0) {
            s16 id = kinds[rng() % 6];
            u16 name = names[rng() % 5];
            Actor* a = make(id, name);
            // total was counted before the make, so the make that lifts it to one above
            // ACTOR_TOTAL_LIMIT still succeeds and the following one is refused. The continue
            // skips the comparison, as the model has not changed.
            if (total > ACTOR_TOTAL_LIMIT) {
                ASSERT_EQ(a, nullptr);
                continue;
            }
            ASSERT_NE(a, nullptr);
            model[a->part].insert(model[a->part].begin(), a);
            // The same choice as the game's, by the top four bits: 0x5001 >> 12 is 5, 0xD002 and
            // 0xE003 give 13 and 14, while 0 and 0x1234 give 0 and 1 and stay in the arena.
            allocator[a] = (name >> 12) == 5 ? 's' : (name >> 12) >= 13 ? 'n' : 'a';
        } else {
            int part;
            // Draws until it hits a part that has actors. This ends because the branch is entered
            // only with total above 0.
            do part = (int)(rng() % 8);
            while (model[part].empty());
            auto& v = model[part];
            size_t index = rng() % v.size();
            Actor* victim = v[index];
            // The allocator must be read before the delete, and the entry dropped: a later make
            // may return the same address from another allocator.
            want_str_frees += allocator[victim] == 's';
            want_npc_frees += allocator[victim] == 'n';
            allocator.erase(victim);
            Actor* next = Actor_info_delete(info(), victim, play());
            // The expected successor has to be read before v.erase, which moves it down to index
            // itself.
            ASSERT_EQ(next, index + 1 < v.size() ? v[index + 1] : nullptr);
            v.erase(v.begin() + (long)index);
            ASSERT_EQ(FakeAreas::str_frees, want_str_frees);
            ASSERT_EQ(FakeAreas::npc_frees, want_npc_frees);
        }
        int sum = 0;
        std::map<s16, int> live;
        // Indexing the model with a part never used creates an empty vector, so such parts are
        // checked too: count 0 and a null head.
        for (int part = 0; part < 8; part++) {
            auto& v = model[part];
            sum += (int)v.size();
            ASSERT_EQ(info()->list[part].count, (s32)v.size());
            ASSERT_EQ(info()->list[part].head, v.empty() ? nullptr : v.front());
            for (Actor* a : v) live[a->id]++;
        }
        ASSERT_EQ(info()->total, sum);
        // live[id] yields 0 for a kind with no actor, so a row whose last actor has gone must be
        // back at 0.
        for (s16 id : kinds) ASSERT_EQ(actor_dlftbls[id].live_count, live[id]) << id;
    }
    // Ends the lists with whatever actors the random steps left. Allocations and frees must then
    // balance for both clips, and the arena must be as empty as before the first step.
    Actor_info_dt(info(), play());
    EXPECT_EQ(info()->total, 0);
    EXPECT_EQ(FakeAreas::str_frees, FakeAreas::str_allocs);
    EXPECT_EQ(FakeAreas::npc_frees, FakeAreas::npc_allocs);
    EXPECT_EQ(brevik_GetTotalFreeSize(), arena_before);
    actor_dlftbls_init();
}

// A parent has room for one child link. When a second child takes it, the first must lose its
// parent pointer at once: the dying parent can reach only the child it still points at, so the
// first child's pointer would be left dangling.
TEST_F(ActorLists, ChildLinksNeverOutliveTheirParent) {
    Actor* parent = make(FAKE_BG);
    Actor* first = Actor_info_make_child_actor(info(), parent, play(), FAKE_BG, 0, 0, 0, 0, 0, 0, -1, 0, 0, -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->block_x, -1);
    EXPECT_EQ(parent->child, first);
    EXPECT_EQ(first->parent, parent);
    Actor* second = Actor_info_make_child_actor(info(), parent, play(), FAKE_BG, 0, 0, 0, 0, 0, 0, -1, 0, 0, -1);
    EXPECT_EQ(parent->child, second);
    EXPECT_EQ(first->parent, nullptr);
    // Destroying the parent clears its child's link back.
    Actor_info_delete(info(), parent, play());
    EXPECT_EQ(second->parent, nullptr);
}

// Every constructor records its id and the value keep_start had at that moment. The second number
// splits the start in two phases: -1 for the actors made first, 3 for the placed ones, made once
// keep_start has been set to the number of banks.
TEST_F(ActorLists, SceneStartOrder) {
    // Static so that the lambda needs no capture and can convert to the plain function pointer of
    // the profile. It survives the test, hence the clear().
    static std::vector<std::pair<s16, s32>> made;  // id and keep_start when constructed
    made.clear();
    auto ct = [](Actor* a, Game_play* p) { made.push_back({a->id, p->object_exchange.keep_start}); };
    // All rows but the player's are put into one part, so that the search at the end finds
    // FAKE_ITEM there. The player keeps its own part, where get_player_actor_withoutCheck can find
    // it.
    for (s16 row : {(s16)FAKE_FG, (s16)FAKE_ITEM, (s16)FAKE_PLAYER, (s16)FAKE_BG, (s16)FAKE_CONTROL, (s16)91}) {
        Actor_profile* p = add_profile(row, row == FAKE_PLAYER ? ACTOR_PART_PLAYER : ACTOR_PART_BG, 0);
        p->ct = ct;
    }
    play()->object_exchange.num = 3;
    common_data.profile_no_a = FAKE_FG;
    common_data.profile_no_b = FAKE_ITEM;
    common_data.bg_item_profile = FAKE_BG;
    // The same controller twice: duplicates are not merged, and both appear in the expected order.
    s16 controllers[] = {FAKE_CONTROL, FAKE_CONTROL};
    play()->ctrl_actor_data = controllers;
    play()->ctrl_actor_data_count = 2;
    // Each entry gives profile, position, angle and argument; item->arg 5 and home.position.z 3
    // below come from the first one.
    Actor_data placed[] = {{FAKE_ITEM, {1, 2, 3}, {0, 0x4000, 0}, 5}, {FAKE_FG, {0, 0, 0}, {0, 0, 0}, 6}};
    play()->actor_data = placed;
    play()->actor_data_count = 2;
    Actor_data player = {FAKE_PLAYER, {100, 50, 200}, {0, 0x2000, 0}, 7};
    terrain_test::FieldBuilder field(1, 1);  // flat ground at height 0
    mEv_SetFirstJob();
    // Reads the lists, the profile numbers and the field, so all of them have to be set by now. It
    // consumes them: the counts go to 0 and the two profile numbers to ACTOR_PROFILE_NONE.
    Actor_info_ct(play(), info(), &player);
    mEv_UnSetFirstJob();

    std::vector<std::pair<s16, s32>> want = {{91, -1},         {FAKE_ITEM, -1},    {FAKE_PLAYER, -1},
                                             {FAKE_BG, -1},    {FAKE_CONTROL, -1}, {FAKE_CONTROL, -1},
                                             {FAKE_ITEM, 3},   {FAKE_FG, 3}};
    EXPECT_EQ(made, want);
    EXPECT_EQ(common_data.profile_no_a, ACTOR_PROFILE_NONE);
    EXPECT_EQ(common_data.profile_no_b, ACTOR_PROFILE_NONE);
    EXPECT_EQ(play()->ctrl_actor_data_count, 0);
    EXPECT_EQ(play()->actor_data_count, 0);
    Actor* p = get_player_actor_withoutCheck(play());
    ASSERT_NE(p, nullptr);
    // The player was given y 50 but stands at the height of the flat ground, 0; x and the argument
    // pass through unchanged.
    EXPECT_EQ(p->world.position.y, 0.0f);  // the ground under it
    EXPECT_EQ(p->world.position.x, 100.0f);
    EXPECT_EQ(p->arg, 7);
    // Two FAKE_ITEM actors are in this part, one from profile_no_b and one placed. The search runs
    // from the head and the placed one was made later, so it is the one found, with its z of 3.
    Actor* item = Actor_info_name_search(info(), FAKE_ITEM, ACTOR_PART_BG);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->home.position.z, 3.0f);
    EXPECT_EQ(item->arg, 5);
    EXPECT_EQ(info()->total, 8);
}

// The last argument is the bank index. Bank 1 lies below keep_start and keeps its count when its
// actor is destroyed. Bank 3 starts at 2 and ends at 1: the plain actor gives its use back, while
// the villager, known by its 0xD name, leaves the count alone.
TEST_F(ActorLists, BankCountsAndActorDt) {
    Object_Exchange* ex = &play()->object_exchange;
    ex->keep_start = 2;
    Actor* fixed = Actor_info_make_actor(info(), play(), FAKE_BG, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, 1);
    Actor* exchange = Actor_info_make_actor(info(), play(), FAKE_BG, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, 3);
    Actor* villager = Actor_info_make_actor(info(), play(), FAKE_BG, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0xD001, 0, -1, 3);
    EXPECT_EQ(ex->banks[1].use_count, 1);
    EXPECT_EQ(ex->banks[3].use_count, 2);
    Actor_dt(fixed, play());
    Actor_dt(exchange, play());
    Actor_dt(villager, play());
    Actor_dt(exchange, play());  // idempotent
    EXPECT_EQ(ex->banks[1].use_count, 1);
    EXPECT_EQ(ex->banks[3].use_count, 1);
    // With the index at -1 a second Actor_dt has no bank to release, and neither the destructor
    // nor the save function runs twice. Without that the count of bank 3 would fall to 0.
    EXPECT_EQ(exchange->bank_idx, -1);
    EXPECT_EQ(count_calls('d', exchange), 1);
    EXPECT_EQ(count_calls('s', exchange), 1);
}

class ActorWalk : public PlayFixture {};

// The make has already called the constructor once, so the count of 2 means one more call, from
// the walk. Construction takes the whole turn; the move follows in the next walk.
TEST_F(ActorWalk, PendingConstructorRunsInsteadOfMove) {
    Actor* a = make(FAKE_BG_ALWAYS);
    a->ct = rec_ct;
    a->velocity = {2, 0, 0};
    Actor_info_call_actor(play(), info());
    EXPECT_EQ(count_calls('c', a), 2);
    EXPECT_EQ(count_calls('m', a), 0);
    EXPECT_EQ(a->ct, nullptr);
    Actor_info_call_actor(play(), info());
    EXPECT_EQ(count_calls('m', a), 1);
}

// All five actors are in the same walk. FAKE_BG moves only with bit 0x40, the one Actor_cull_check
// clears for an actor out of view; a villager moves without it.
TEST_F(ActorWalk, WhoMovesAndStatusClearing) {
    struct Case {
        s16 id;
        u32 extra_flags;
        bool moves;
    } cases[] = {{FAKE_BG, 0, false}, {FAKE_BG, 0x40, true}, {FAKE_BG_ALWAYS, 0, true}, {FAKE_NPC, 0, true},
                 {FAKE_CONTROL, 0x01000000, false}};
    std::vector<Actor*> actors;
    for (const Case& c : cases) {
        Actor* a = make(c.id);
        a->flags |= c.extra_flags;
        a->col_status.push = {1, 2, 3};
        a->col_status.frame_bytes[2] = 9;
        actors.push_back(a);
    }
    Actor_info_call_actor(play(), info());
    for (size_t i = 0; i < actors.size(); i++) {
        EXPECT_EQ(count_calls('m', actors[i]), cases[i].moves ? 1 : 0) << i;
        // The collision push, the frame bytes and bit 0x01000000 are cleared for actors that did
        // not move as well, so nothing of one frame leaks into the next.
        EXPECT_EQ(actors[i]->col_status.push.x, 0.0f) << i;
        EXPECT_EQ(actors[i]->col_status.frame_bytes[2], 0) << i;
        EXPECT_EQ(actors[i]->flags & 0x01000000, 0u) << i;
    }
}

TEST_F(ActorWalk, CrashBytesAndPlayerDistances) {
    // Static because the move function below cannot capture. It reads the bytes while it runs,
    // which is the only moment they name this actor: afterwards the walk has gone on to 163.
    static u8 seen_point, seen_specific;
    add_profile(150, ACTOR_PART_BG, 0x10)->move = [](Actor*, Game_play* p) {
        seen_point = p->game.doing_point;
        seen_specific = p->game.doing_point_specific;
    };
    Actor* player = Actor_info_make_actor(info(), play(), FAKE_PLAYER, 30, 10, 40, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
    Actor* a = make(150);
    // Below the lowest height allowed, so the walk lifts it to -25000 before it measures: the
    // player at y 10 is then 25010 above. On the ground the offsets of 30 and 40 give a distance
    // of 50, whose square is the 2500 in the next sum.
    a->world.position.y = -30000.0f;
    Actor_info_call_actor(play(), info());
    EXPECT_EQ(seen_point, 150);
    EXPECT_EQ(seen_specific, 161);
    EXPECT_EQ(play()->game.doing_point_specific, 163);
    EXPECT_EQ(a->world.position.y, -25000.0f);
    EXPECT_FLOAT_EQ(a->player_dist_xz, 50.0f);
    EXPECT_FLOAT_EQ(a->player_dy, 25010.0f);
    EXPECT_FLOAT_EQ(a->player_dist_sq, 2500.0f + 25010.0f * 25010.0f);
    EXPECT_EQ(a->player_angle_y, atans_table(40, 30));
    (void)player;
}

// While drawn is set the walk runs the destructor but leaves the actor in its list, so the total
// is still 2. Only the draw walk clears the mark, and the next walk frees the memory without a
// second destructor call.
TEST_F(ActorWalk, DeletedWhileDrawnIsDestroyedAtOnceAndFreedLater) {
    Actor* keep = make(FAKE_BG_ALWAYS);
    Actor* a = make(FAKE_BG_ALWAYS);
    a->drawn = 1;
    Actor_delete(a);
    // A null actor must be accepted and ignored.
    Actor_delete(nullptr);
    Actor_info_call_actor(play(), info());
    EXPECT_EQ(count_calls('d', a), 1);
    EXPECT_EQ(info()->total, 2);
    // The draw walk skips it (no draw function) and marks it undrawn.
    Actor_info_draw_actor(play(), info());
    EXPECT_EQ(a->drawn, 0);
    Actor_info_call_actor(play(), info());
    EXPECT_EQ(info()->total, 1);
    EXPECT_EQ(info()->list[ACTOR_PART_BG].head, keep);
    EXPECT_EQ(count_calls('d', a), 1);
    EXPECT_EQ(actor_dlftbls[FAKE_BG_ALWAYS].live_count, 1);

    // Not drawn in the last frame: freed at the first walk.
    EXPECT_EQ(keep->drawn, 1);
    // Cleared by hand, since the draw walk above has just marked this actor as drawn. One walk now
    // destroys and frees it.
    keep->drawn = 0;
    Actor_delete(keep);
    Actor_info_call_actor(play(), info());
    EXPECT_EQ(info()->total, 0);
    EXPECT_EQ(count_calls('d', keep), 1);
}

// A move adds half the velocity plus the whole collision push. From x 1 with no velocity and a
// push of 0.5 comes 1.5, y rises by half of 4, and z gets -1 + 2 / 2 = 0.
TEST_F(ActorWalk, PositionOperations) {
    Actor* a = make(FAKE_BG);
    a->velocity = {2, 0, 0};
    Actor_position_move(a);
    EXPECT_EQ(a->world.position.x, 1.0f);
    a->col_status.push = {0.5f, 0, -1};
    a->velocity = {0, 4, 2};
    static int hooked;
    hooked = 0;
    play()->actor_position_hook = [](Actor*) { hooked++; };
    Actor_position_move(a);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(a->world.position.x, 1.5f);
    EXPECT_EQ(a->world.position.y, 2.0f);
    EXPECT_EQ(a->world.position.z, 0.0f);

    // Half the gravity is taken off per call: 0 becomes -0.5. -19.8 would become -20.3 and stops
    // at the default fall limit of -20. A negative gravity goes straight to that limit, and 0
    // leaves the vertical speed alone.
    struct Case {
        f32 gravity, vy, want_vy;
    } cases[] = {{1, 0, -0.5f}, {-1, 0, -20.0f}, {1, -19.8f, -20.0f}, {0, 3, 3}};
    for (const Case& c : cases) {
        a->speed = 4;
        // A quarter turn: the whole speed of 4 goes along +x, with z near 0 rather than exact.
        a->world.angle.y = 0x4000;
        a->gravity = c.gravity;
        a->velocity.y = c.vy;
        Actor_position_speed_set(a);
        EXPECT_NEAR(a->velocity.x, 4.0f, 1e-5);
        EXPECT_NEAR(a->velocity.z, 0.0f, 1e-5);
        EXPECT_FLOAT_EQ(a->velocity.y, c.want_vy) << c.gravity << " " << c.vy;
    }
}

TEST_F(ActorWalk, LookDirection) {
    Actor* player = make(FAKE_PLAYER);
    Actor* a = make(FAKE_BG);
    player->shape_info.rot.y = 0x1000;
    // The cast wraps 0x9000 into the negative range of s16, as the game's angles do. The range is
    // exclusive: an exact hit passes with 1 but not with 0.
    a->player_angle_y = (s16)(0x1000 + 0x8000);  // the player faces the actor
    EXPECT_EQ(Actor_player_look_direction_check(a, 1, play()), 1);
    EXPECT_EQ(Actor_player_look_direction_check(a, 0, play()), 0);
    a->player_angle_y = 0x1000;  // the player has its back to it
    // Half a turn, 0x8000, is more than the widest range that fits, so a player with its back
    // turned never passes.
    EXPECT_EQ(Actor_player_look_direction_check(a, 0x7FFF, play()), 0);
}

// Deletion only clears the move function here, so the actor can still be examined afterwards. With
// seamless crossing off, any other block than the player's is enough, unless the actor has no
// name, a block of -1 or flag 0x10.
TEST_F(ActorWalk, DeleteCheck) {
    play()->block_table.block_x = 2;
    play()->block_table.block_z = 2;
    struct Case {
        u16 fg_name;
        s8 bx, bz;
        u32 flags;
        s32 seamless;
        bool deleted;
    } cases[] = {
        {0x1000, 1, 3, 0, 0, true},  {0, 1, 3, 0, 0, false},      {0x1000, 2, 2, 0, 0, false},
        {0x1000, 1, 3, 0, 1, false}, {0x1000, -1, 3, 0, 0, false}, {0x1000, 1, 3, 0x10, 0, false},
        {0x1000, 3, 1, 0, 1, false}, {0x1000, 0, 2, 0, 1, true},   {0x1000, 4, 2, 0, 1, true},
        {0x1000, 2, 0, 0, 1, true},  {0x1000, 2, 4, 0, 1, true},
    };
    // An outdoor field of 5 x 5 blocks with the player in block (2, 2): with
    // seamless crossing on, blocks one away on each axis, such as (1, 3) and
    // (3, 1), are near enough to be kept; two away on either axis are not.
    terrain_test::FieldBuilder field(5, 5);
    // A block is 640 wide, so 2 * 640 + 320 is the middle of block 2 on both axes.
    ASSERT_NE(make(FAKE_PLAYER, 0, -1, -1, 2 * 640 + 320, 2 * 640 + 320), nullptr);
    s32 seamless = g_pc_settings.seamless_blocks;
    for (const Case& c : cases) {
        Actor* a = make(FAKE_BG, c.fg_name, c.bx, c.bz);
        a->flags |= c.flags;
        g_pc_settings.seamless_blocks = c.seamless;
        // The expected value works because the actors spared for other reasons all have seamless
        // crossing off, where the answer is 0. With it on, near and kept mean the same.
        EXPECT_EQ(mFI_SeamlessNear(c.bx, c.bz), c.seamless && !c.deleted) << (int)c.bx << "," << (int)c.bz;
        Actor_delete_check(a, play());
        EXPECT_EQ(a->move == nullptr, c.deleted) << c.fg_name << " " << (int)c.bx;
    }
    g_pc_settings.seamless_blocks = seamless;
}

class ActorDraw : public PlayFixture {};

// Flattens the commands from start up to the buffer's present head into pairs of words. The caller
// must take start before drawing, as the head moves with each command.
static std::vector<u32> words(Gfx* start, THA_GA* buffer) {
    std::vector<u32> out;
    for (Gfx* g = start; g < THA_GA_getHeadPtr(buffer); g++) {
        out.push_back((u32)g->w0);
        out.push_back((u32)g->w1);
    }
    return out;
}

TEST_F(ActorDraw, AlphaEdgeWordsAroundTheDraw) {
    // The draw function adds one marker command to the opaque list only. The words set around it
    // must therefore enclose the marker there and stand back to back in the other two lists.
    add_profile(FAKE_TA, ACTOR_PART_BG, 0x830)->draw = [](Actor*, Game_play* p) {
        Gfx* g = THA_GA_getHeadPtr(&p->game.graph->polygon_opaque_thaga);
        *g = {0x12345678, 0};
        THA_GA_setHeadPtr(&p->game.graph->polygon_opaque_thaga, g + 1);
    };
    Actor* a = make(FAKE_TA);
    Gfx* opa = THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga);
    Gfx* xlu = THA_GA_getHeadPtr(&graph_class.polygon_translucent_thaga);
    Gfx* shadow = THA_GA_getHeadPtr(&graph_class.shadow_thaga);
    Actor_info_draw_actor(play(), info());
    EXPECT_EQ(a->drawn, 1);
    std::vector<u32> want_opa = {0xD5020001, 0, 0xCE000000, 127, 0x12345678, 0, 0xD5020000, 0, 0xCE000000, 144};
    std::vector<u32> want_other = {0xD5020001, 0, 0xCE000000, 127, 0xD5020000, 0, 0xCE000000, 144};
    // The actor's light set is loaded first (count and load-light commands);
    // after the actors the glow sprites' set-up follows in the translucent list.
    auto without_lights = [](std::vector<u32> w) {
        std::vector<u32> out;
        for (size_t i = 0; i + 1 < w.size(); i += 2) {
            if (w[i] == 0xDB020000u || (w[i] & 0xFFFF00FFu) == 0xDC08000Au) continue;
            out.push_back(w[i]);
            out.push_back(w[i + 1]);
        }
        return out;
    };
    EXPECT_EQ(without_lights(words(opa, &graph_class.polygon_opaque_thaga)), want_opa);
    std::vector<u32> xlu_words = without_lights(words(xlu, &graph_class.polygon_translucent_thaga));
    ASSERT_GE(xlu_words.size(), want_other.size());
    // The glow sprites' commands follow in this list, so only its beginning is compared; the size
    // check before it keeps resize from padding a short list with zeros.
    xlu_words.resize(want_other.size());
    EXPECT_EQ(xlu_words, want_other);
    // Compared unfiltered: the shadow list gets no light commands.
    EXPECT_EQ(words(shadow, &graph_class.shadow_thaga), want_other);
    // The model matrix: rotation from shape_info, translation with the y offset, scale.
    MtxF m;
    Matrix_get(&m);
    // The matrix the draw walk left current. With no rotation, its first element is the default
    // scale of 0.01.
    EXPECT_FLOAT_EQ(m.mf[0][0], 0.01f);
}

// Bit 0x20 alone gets an actor drawn, and each of the four other conditions is enough to stop it:
// bit 0x80, hidden by a talk, drawn by its owner, or a nonzero answer from draw_chk_proc.
TEST_F(ActorDraw, WhoIsDrawn) {
    struct Case {
        u32 flags;
        u8 talk_hidden, by_owner;
        bool filtered;
        bool drawn;
    } cases[] = {{0x20, 0, 0, false, true},  {0x20 | 0x80, 0, 0, false, false}, {0x20, 1, 0, false, false},
                 {0x20, 0, 1, false, false}, {0x20, 0, 0, true, false}};
    static Actor* filtered_actor;
    play()->draw_chk_proc = [](Actor* a, Game_play*) -> s32 { return a == filtered_actor ? 1 : 0; };
    for (const Case& c : cases) {
        Actor* a = make(FAKE_BG);
        // Assigned, not added, so the profile's own flags cannot influence a case.
        a->flags = c.flags;
        a->talk_hidden = c.talk_hidden;
        a->drawn_by_owner = c.by_owner;
        a->world.position = {0, 0, 100};
        filtered_actor = c.filtered ? a : nullptr;
        // The recorded calls are dropped each time, because the next actor may be given the
        // address of the one just deleted.
        calls().clear();
        Actor_info_draw_actor(play(), info());
        EXPECT_EQ(a->drawn, c.drawn ? 1 : 0) << std::hex << c.flags;
        EXPECT_EQ(count_calls('w', a), c.drawn ? 1 : 0);
        Actor_info_delete(info(), a, play());
    }
}

// The limits come from the defaults seen in NewActorDefaults. In depth an actor is in between -350
// and 1000 + 350, both ends excluded. Sideways w is added to the width: with w 1, 350.5 is in and
// 352 out, and with w 500, 700 is in.
TEST_F(ActorDraw, ViewVolume) {
    Actor* a = make(FAKE_BG);
    struct Case {
        xyz_t p;
        f32 w;
        bool in;
    } cases[] = {
        {{0, 0, 0}, 1, true},        {{0, 0, 1349}, 1, true},     {{0, 0, 1350}, 1, false},
        {{0, 0, -350}, 1, false},    {{0, 0, -349}, 1, true},     {{350.5f, 0, 10}, 1, true},
        {{352, 0, 10}, 1, false},    {{700, 0, 10}, 500, true},   {{0, -701.5f, 10}, 1, false},
        {{0, 350.5f, 10}, 1, true},  {{0, 352, 10}, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Actor_draw_actor_no_culling_check2(a, &c.p, c.w), c.in ? 1 : 0)
            << c.p.x << "," << c.p.y << "," << c.p.z << " w " << c.w;
    }
    // Far beyond the 1350 of the depth limit. The flag is set first so that its clearing can be
    // seen.
    a->projected_pos = {0, 0, 5000};
    a->projected_w = 1;
    a->flags |= 0x40;
    Actor_cull_check(a);
    EXPECT_EQ(a->flags & 0x40, 0u);
}

TEST_F(ActorDraw, SpecularHighlightCommands) {
    play()->view.eye = {0, 100, 0};  // straight above: the eye is nudged along x
    play()->kankyo.sun_direction[1] = 100;
    THA_GA* opa = &graph_class.polygon_opaque_thaga;
    Gfx* start = THA_GA_getHeadPtr(opa);
    // Commands grow from the head and data is taken from the tail of the same buffer, so the
    // Hilite has to end at or below the tail as it was before the call.
    u8* tail = opa->tha.tail;
    xyz_t object = {0, 0, 0};
    Hilite* h = Setpos_HiliteReflect_init(&object, play());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(THA_GA_getHeadPtr(opa), start + 4);
    EXPECT_LE(reinterpret_cast<u8*>(h) + sizeof(Hilite), tail);
    EXPECT_EQ(start[0].w0, 0xDC08000Au);
    EXPECT_EQ(start[1].w0, 0xDC08030Au);
    // The two light records lie one behind the other, 16 bytes apart.
    EXPECT_EQ(start[1].w1, start[0].w1 + 16);
    EXPECT_EQ(start[2].w0, 0xE7000000u);
    u32 x = (u32)h->x1, y = (u32)h->y1;
    // Both corners are packed into 12-bit fields, the second 60 beyond the first. The masks come
    // after the addition so that a coordinate wraps within its field and does not spill into the
    // next.
    EXPECT_EQ(start[3].w0, 0xF2000000u | ((x & 0xFFF) << 12) | (y & 0xFFF));
    EXPECT_EQ(start[3].w1, 0x01000000u | (((x + 60) & 0xFFF) << 12) | ((y + 60) & 0xFFF));

    // No room in the translucent buffer: nothing written, the buffer crashed.
    THA_GA* xlu = &graph_class.polygon_translucent_thaga;
    // Leaves 16 bytes, too little for the commands and the Hilite together. The call must give up
    // before it writes: the head stays and the caller gets null.
    THA_GA_setHeadPtr(xlu, reinterpret_cast<Gfx*>(xlu->tha.tail - 16));
    Gfx* head = THA_GA_getHeadPtr(xlu);
    EXPECT_EQ(Setpos_HiliteReflect_xlu_init(&object, play()), nullptr);
    EXPECT_EQ(THA_GA_getHeadPtr(xlu), head);
    EXPECT_EQ(THA_GA_isCrash(xlu), 1);
}

class ActorFieldItems : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The block's grid is a saved town grid, inside Common_data as in the
        // town, so the snapshot copy holds it.
        field_ = std::make_unique<terrain_test::FieldBuilder>(1, 1);
        // 256 units are one block of 16 by 16. The pointer goes into the global save data, so the
        // units are cleared for each test; they would otherwise carry names over from the one
        // before.
        items_ = Save_Get(fg)[0];
        std::memset(items_, 0, 256 * sizeof(u16));
        field_->block_info(0, 0).fg_top = items_;
        field_hooks = {};
    }
    void TearDown() override {
        // Released before the base fixture goes, the reverse of the order in SetUp.
        field_.reset();
        PlayFixture::TearDown();
    }
    std::unique_ptr<terrain_test::FieldBuilder> field_;
    // Rows run along z: unit (1, 2) is index 33. A unit is 40 wide, so an actor at (60, 100)
    // stands on it, 60 / 40 being 1 and 100 / 40 being 2.
    u16& unit(int ux, int uz) { return items_[uz * 16 + ux]; }
    u16* items_;
};

// Actors of the item and field parts write their name back when deleted, others only with
// restore_fg. An actor from a move list or without a block writes nothing.
TEST_F(ActorFieldItems, WriteBackOnDelete) {
    struct Case {
        s16 id;
        u16 fg_name;
        s8 bx;
        s16 move_list_idx;
        u8 restore_fg;
        bool written;
    } cases[] = {{FAKE_ITEM, 0x2001, 0, -1, 0, true}, {FAKE_FG, 0x2002, 0, -1, 0, true},
                 {FAKE_BG, 0x2003, 0, -1, 0, false},  {FAKE_BG, 0x2004, 0, -1, 1, true},
                 {FAKE_ITEM, 0x2005, 0, 3, 0, false}, {FAKE_ITEM, 0x2006, -1, -1, 0, false}};
    for (const Case& c : cases) {
        // Emptied each time, so a name left by the previous case cannot pass for a write.
        unit(1, 2) = 0;
        Actor* a = make(c.id, c.fg_name, c.bx, 0, 60, 100);
        a->move_list_idx = c.move_list_idx;
        a->restore_fg = c.restore_fg;
        Actor_info_delete(info(), a, play());
        EXPECT_EQ(unit(1, 2), c.written ? c.fg_name : 0) << std::hex << c.fg_name;
    }
    // A name of high nibble 8 goes to an empty unit around the home position.
    std::fill(items_, items_ + 256, 0x1111);
    // The only empty unit of a full grid, diagonal to the actor's own. The name must find it and
    // leave the occupied home unit as it is.
    unit(2, 3) = 0;
    Actor* a = make(FAKE_ITEM, 0x8123, 0, 0, 60, 100);
    Actor_info_delete(info(), a, play());
    EXPECT_EQ(unit(2, 3), 0x8123);
    EXPECT_EQ(unit(1, 2), 0x1111);
    // The hook notes the quiet flag at the moment of the write. The flag must be back at 0
    // afterwards, or later writes would not be relayed either.
    EXPECT_EQ(field_hooks.quiet_at_write, 1);  // not relayed to peers
    EXPECT_EQ(pc_mp_fg_quiet, 0);
    // Names 0xA008-0xA010 are quiet too; others are relayed.
    struct Quiet {
        u16 fg_name;
        s32 quiet;
    } quiet_cases[] = {{0xA008, 1}, {0xA010, 1}, {0xA011, 0}, {0x2001, 0}};
    // Covers both ends of the quiet range: 0xA010 is the last name inside it and 0xA011 the first
    // one relayed.
    for (const Quiet& q : quiet_cases) {
        Actor* b = make(FAKE_ITEM, q.fg_name, 0, 0, 60, 100);
        Actor_info_delete(info(), b, play());
        EXPECT_EQ(field_hooks.quiet_at_write, q.quiet) << std::hex << q.fg_name;
    }
    EXPECT_EQ(pc_mp_fg_quiet, 0);
}

TEST_F(ActorFieldItems, SnapshotCopy) {
    // Filled with 0xEE, so a unit the copy did not touch reads 0xEEEE and can be told from one
    // written as 0.
    std::vector<u8> copy(COMMON_DATA_SAVE_DATA_SIZE, 0xEE);
    make(FAKE_ITEM, 0x2001, 0, 0, 60, 100);  // unit (1, 2)
    make(FAKE_ITEM, 0x580A, 0, 0, 100, 100);  // unit (2, 2): written as 0
    make(FAKE_ITEM, 0x8001, 0, 0, 140, 100);  // unit (3, 2): skipped
    make(FAKE_BG, 0x2002, 0, 0, 180, 100);    // unit (4, 2): part 5, not restored
    add_profile(40, ACTOR_PART_ITEM, 0);
    make(40, 0x5001, 0, 0, 220, 20);          // a house at unit (5, 0); its front is unit (5, 2)
    auto at = [&](int ux, int uz) {
        // The copy has the layout of common_data from its start, so the distance of a live unit
        // from there is its place in the copy. memcpy reads it without relying on alignment.
        size_t offset = reinterpret_cast<u8*>(&unit(ux, uz)) - reinterpret_cast<u8*>(&common_data);
        u16 v;
        std::memcpy(&v, &copy[offset], 2);
        return v;
    };
    {
        size_t offset = reinterpret_cast<u8*>(&unit(5, 2)) - reinterpret_cast<u8*>(&common_data);
        // Starts the unit in front of the house at 0xFFFF, so the 0 expected there can only come
        // from the restoring.
        copy[offset] = 0xFF;
        copy[offset + 1] = 0xFF;
    }
    Actor_info_PC_restore_fgdata_copy(play(), copy.data());
    EXPECT_EQ(at(1, 2), 0x2001);
    EXPECT_EQ(at(2, 2), 0);
    EXPECT_EQ(at(3, 2), 0xEEEE);
    EXPECT_EQ(at(4, 2), 0xEEEE);
    EXPECT_EQ(at(5, 0), 0x5001);
    EXPECT_EQ(at(5, 2), 0);
    EXPECT_EQ(unit(1, 2), 0);  // the live layer is untouched
}

TEST_F(ActorFieldItems, SaveCallsEachSaveOnce) {
    Actor* a = make(FAKE_ITEM, 0x2001, 0, 0, 60, 100);
    // The first call uses up the actor's save function, the second finds nothing to do. The actor
    // itself stays alive, yet its name is already in the grid.
    Actor_info_save_actor(play());
    Actor_info_save_actor(play());
    EXPECT_EQ(count_calls('s', a), 1);
    EXPECT_EQ(unit(1, 2), 0x2001);
}

}  // namespace
