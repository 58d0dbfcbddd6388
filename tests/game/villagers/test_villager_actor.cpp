// What the villager records answer about an actor: word endings, race,
// shown names, looks, sex and voice, house plates, the visited house's floor
// and wall, the hummed melody, the soccer contest and the monument near a
// villager's house. Strings come from a small in-memory string archive whose
// text n is the four digits of n followed by "nm".
#include "disc_data.h"
#include "records_fixture.h"
#include "field_builder.h"

#include "frame/data_objects.h"
#include "frame/game.h"
#include "actors/m_clip.h"
#include "message/m_msg.h"
#include "message/m_msg_data.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_name.h"
#include "frame/m_play.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_quest_reserve.h"
#include "villagers/m_town_tune.h"

#include <memory>
#include <string>
#include <map>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"


namespace {

// Names and word endings are fixed-length bytes without a terminator, so the length is passed in
// and trailing spaces stay part of the comparison.
std::string text(const u8* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

// Gives each test a fresh string archive in memory: a count, then an offset and a length for each
// text, then the texts themselves. A result such as "0521nm" therefore shows which string number
// the code under test asked for.
class VillagerActor : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        const u32 count = 2000;
        // The header takes 4 + 8 * 2000 = 16004 bytes, so text 0 starts at offset 16004 and, being
        // six characters long, text 1 at 16010.
        archive_.assign(4 + 8 * count, 0);
        put32(0, count);
        for (u32 n = 0; n < count; n++) {
            char t[8];
            std::snprintf(t, sizeof t, "%04unm", n);
            const auto it = long_texts_.find(n);
            const std::string text = it != long_texts_.end() ? it->second : std::string(t, 6);
            // The offset is the archive's size before the text is appended, so this has to run
            // ahead of the insert below.
            put32(4 + 8 * n, static_cast<u32>(archive_.size()));
            put32(8 + 8 * n, static_cast<u32>(text.size()));
            archive_.insert(archive_.end(), text.begin(), text.end());
        }
        mMsg_data_clear();
        // The pointer is handed over once the archive is complete; a later insert could move the
        // vector's storage and leave it dangling.
        mMsg_data_set_host(mMsg_RES_STRING, archive_.data(), static_cast<u32>(archive_.size()));
        // A cached name wins over the archive, so one left by an earlier test would hide the text
        // expected here.
        mNpc_ClearCacheName();
    }
    // Undoes the globals the tests point at their own data. The archive dies with the fixture and
    // the clips are locals of a test, so neither may stay registered; the default villager table
    // is zeroed because one test writes an entry.
    void TearDown() override {
        mMsg_data_clear();
        std::memset(npc_def_list, 0, sizeof(npc_def_list));
        CLIP(CLIP_NPC) = nullptr;
        RecordsTest::TearDown();
    }
    // Texts longer than the usual six characters, by string number.
    std::map<u32, std::string> long_texts_ = {{1932 + 3, "Clock Tower 12"}, {1932 + 4, "Lighthouse by the Sea"}};
    // Writes the highest byte first: 2000, or 0x7D0, becomes 00 00 07 D0. It overwrites bytes in
    // place, so the four bytes at the given index must already exist.
    void put32(size_t at, u32 v) {
        for (s32 i = 0; i < 4; i++) archive_[at + i] = static_cast<u8>(v >> (24 - 8 * i));
    }
    // An actor of the given part and name id; NPC fields left empty.
    static Npc_actor actor(u8 part, u16 name, Animal_info* record = nullptr) {
        // The memset gives null pointers and zero numbers for the fields not set here, so a test
        // fills in just what its case needs. The record is borrowed and must outlive the actor.
        Npc_actor a;
        std::memset(&a, 0, sizeof a);
        a.actor.part = part;
        a.actor.fg_name = name;
        a.animal_info = record;
        return a;
    }
    std::vector<u8> archive_;
};

// Expected for an actor that has no word ending of its own to give. The four bytes have no
// terminator and are compared by length.
const u8 kDefaultEnding[4] = {0xD3, 0xAF, 0x9D, 0x20};

}  // namespace

// Checks how the part, the record and a riding insect decide between the record's ending, the
// default and a flea's. Race 32 is the answer when there is none to give, even for a special NPC
// whose borrowed record says 17.
TEST_F(VillagerActor, WordEndingsAndRace) {
    Animal_info& rec = villager(0, 0xE00C, "Mabel ");
    std::memcpy(rec.word_ending, "zip!", 4);
    rec.race = 17;
    Npc_actor flea_host = actor(ACTOR_PART_NPC, 0xE00C, &rec);
    Actor insect = {};
    // A non-null insect pointer is enough to make the actor a flea host; the insect itself stays
    // empty.
    flea_host.insect = &insect;
    Npc_actor lone_flea_host = actor(ACTOR_PART_NPC, 0xD001);
    lone_flea_host.insect = &insect;
    Npc_actor with_record = actor(ACTOR_PART_NPC, 0xE00C, &rec);
    Npc_actor special = actor(ACTOR_PART_NPC, 0xD001, &rec);  // a special NPC borrowing a record
    Npc_actor no_record = actor(ACTOR_PART_NPC, 0xE00C);
    Npc_actor other = actor(ACTOR_PART_BG, 0xE00C);
    struct Case {
        const char* what;
        Actor* a;
        // Random values the ending lookup is to use up. One draw picks among the sixteen texts
        // from 1848: 0.5 gives 1848 + 8 = 1856, and 0.999 gives 1848 + 15 = 1863.
        std::vector<f32> draws;
        // The two differ on a flea host: the plain lookup answers with a flea's ending, the tag
        // form with the host's own or the default.
        std::string ending, for_tag;
        s32 race;
    } cases[] = {
        {"no actor", nullptr, {}, text(kDefaultEnding, 4), text(kDefaultEnding, 4), 32},
        {"not of the NPC part", &other.actor, {}, text(kDefaultEnding, 4), text(kDefaultEnding, 4), 32},
        {"an NPC without a record", &no_record.actor, {}, text(kDefaultEnding, 4), text(kDefaultEnding, 4), 32},
        {"a villager", &with_record.actor, {}, "zip!", "zip!", 17},
        {"a special NPC with a record has no race", &special.actor, {}, "zip!", "zip!", 32},
        {"a flea: the last of the sixteen", &flea_host.actor, {0.999f}, "1863", "zip!", 17},
        {"a flea: the first", &flea_host.actor, {0.0f}, "1848", "zip!", 17},
        {"a flea on an NPC without a record", &lone_flea_host.actor, {0.5f}, "1856", text(kDefaultEnding, 4), 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scripted_rand::Script script(c.draws);
        EXPECT_EQ(text(mNpc_GetWordEnding(c.a), 4), c.ending);
        // Comparing the count catches a missing draw as well as an extra one. The same count after
        // the tag form proves that it drew nothing.
        EXPECT_EQ(script.draws(), static_cast<s32>(c.draws.size()));
        EXPECT_EQ(text(mNpc_GetWordEnding_forTag(c.a), 4), c.for_tag) << "never draws";
        EXPECT_EQ(script.draws(), static_cast<s32>(c.draws.size()));
        EXPECT_EQ(mNpc_GetRace(c.a), c.race);
    }
}

TEST_F(VillagerActor, ResetWordEndingTakesTheDefaultVillagersOwn) {
    // The low byte of 0xE00C is 12, which selects the entry, and entries are 8 bytes long.
    u8* def = npc_def_list + 12 * 8;
    // Bytes 2 and 3 hold the ending's string number, high byte first: 1300 is 0x0514, stored as 05
    // 14. The conversion has to follow these writes, since it works on the bytes already in the
    // entry.
    def[2] = 1300 >> 8;
    def[3] = 1300 & 0xFF;
    pi_test::convert_disc_records(def, 8, PC_FIXUP_REC8_LO);
    Animal_info& plain = villager(0, 0xE00C, "Mabel ");
    Animal_info& added = villager(1, 0xE0F0, "Added ");
    std::memcpy(plain.word_ending, "zip!", 4);
    std::memcpy(added.word_ending, "hum.", 4);
    Npc_actor a = actor(ACTOR_PART_NPC, 0xE00C, &plain);
    Npc_actor b = actor(ACTOR_PART_NPC, 0xE0F0, &added);
    Npc_actor not_npc = actor(ACTOR_PART_BG, 0xE00C);
    // Neither call may touch a record. The first actor has the right name id but the wrong part,
    // the second is null.
    mNpc_ResetWordEnding(&not_npc.actor);
    mNpc_ResetWordEnding(nullptr);
    EXPECT_EQ(text(plain.word_ending, 4), "zip!") << "only NPC actors with a record";
    mNpc_ResetWordEnding(&a.actor);
    EXPECT_EQ(text(plain.word_ending, 4), "1300");
    mNpc_ResetWordEnding(&b.actor);
    EXPECT_EQ(text(added.word_ending, 4), "hum.") << "an added villager's own ending is not decoded";
}

// Checks four answers about the same actor, because they fall back separately: looks 7 is returned
// as it stands, while sex and voice turn to 2 for it.
TEST_F(VillagerActor, ShownNamesLooksSexAndVoice) {
    Animal_info& mabel = villager(0, 0xE0F0, "Mabel ");
    mabel.id.looks = 4;
    Animal_info& odd = villager(1, 0xE0F1, "Odd   ");
    odd.id.looks = 7;
    // These registrations link the two special name ids to villagers. The actors below carry no
    // record, so the shown name can come only through the link.
    ASSERT_EQ(mNpc_RegistEventNpc(0xD050, 0xE0F0, 0xE0F0, 0), 1);
    ASSERT_EQ(mNpc_RegistMaskNpc(0xD051, 0xE0F1, 0), 1);
    Npc_actor looks4 = actor(ACTOR_PART_NPC, 0xE0F0, &mabel);
    Npc_actor looks7 = actor(ACTOR_PART_NPC, 0xE0F1, &odd);
    Npc_actor event = actor(ACTOR_PART_NPC, 0xD050);
    Npc_actor masked = actor(ACTOR_PART_NPC, 0xD051);
    Npc_actor clerk = actor(ACTOR_PART_NPC, 0xD000);
    Npc_actor unlisted = actor(ACTOR_PART_NPC, 0xD0FF);
    Npc_actor thing = actor(ACTOR_PART_BG, 0xD007);
    const std::string none = text(l_no_name_npc_name, 6);
    struct Case {
        const char* what;
        Actor* a;
        std::string name;
        // With no villager record on the actor, looks answers 2. The event NPC shows Mabel's name
        // but not her looks, which are 4, and the clerk still gets a voice of its own, 3.
        s32 looks, sex, voice;
    } cases[] = {
        {"no actor", nullptr, none, 2, 2, 2},
        {"a villager", &looks4.actor, "Mabel ", 4, 0, 3},
        {"looks above 5", &looks7.actor, "Odd   ", 7, 2, 2},
        {"an event NPC shows its villager's name", &event.actor, "Mabel ", 2, 2, 2},
        {"a masked NPC shows the villager it plays", &masked.actor, "Odd   ", 2, 2, 2},
        {"a special NPC of the table", &clerk.actor, "0521nm", 2, 2, 3},
        {"a special NPC outside the table", &unlisted.actor, none, 2, 2, 2},
        {"another actor by its name id", &thing.actor, "0524nm", 2, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as zero bytes, so a lookup that wrote nothing would not match any expected name.
        u8 name[6] = {};
        mNpc_GetNpcWorldName(name, c.a);
        EXPECT_EQ(text(name, 6), c.name);
        EXPECT_EQ(mNpc_GetNpcLooks(c.a), c.looks);
        EXPECT_EQ(mNpc_GetNpcSex(c.a), c.sex);
        EXPECT_EQ(mNpc_GetNpcSoundSpec(c.a), c.voice);
    }
    mNpc_GetNpcWorldName(nullptr, &looks4.actor);  // no destination: nothing written

    // The message text's form answers the length without trailing spaces.
    u8 shown[6];
    EXPECT_EQ(mNpc_GetActorWorldName(shown, &looks4.actor), 5);
    // The casts choose the overload: this one takes an actor, the next a 16-bit name id with no
    // actor at all.
    EXPECT_EQ(mNpc_GetActorWorldName(shown, static_cast<Actor*>(nullptr)), 0);
    mNpc_GetActorWorldName(static_cast<void*>(shown), static_cast<s16>(0xD0FF));
    EXPECT_EQ(text(shown, 6), none);
}

// The name depends on the low byte of the actor's parameter, so 0x101 shows the same text as 1.
// Going back and forth between the two values shows that a cached name is not reused for the other
// parameter.
TEST_F(VillagerActor, TheSwitchingNameFollowsItsParameterAndIsCached) {
    Npc_actor n = actor(ACTOR_PART_NPC, 0xD06F);
    const struct {
        s16 arg;
        const char* name;
    } steps[] = {{1, "1256nm"}, {2, "1751nm"}, {0x101, "1256nm"}, {2, "1751nm"}};
    for (const auto& s : steps) {
        n.actor.arg = s.arg;
        u8 name[6];
        mNpc_GetNpcWorldName(name, &n.actor);
        EXPECT_EQ(text(name, 6), s.name) << s.arg;
        u8 cached[6];
        // The cache is asked with both the name id and the low byte, and answers 1 when it holds
        // that pair.
        ASSERT_EQ(mNpc_GetCacheName(cached, static_cast<s16>(0xD06F), static_cast<u8>(s.arg & 0xFF)), 1) << s.arg;
        EXPECT_EQ(text(cached, 6), s.name);
    }
    // A cached name is used as it stands.
    mNpc_SetCacheName("Cache!", static_cast<s16>(0xD06F), 2);
    // Parameter 2 matches the entry just stored; from the archive it would read "1751nm".
    n.actor.arg = 2;
    u8 name[6];
    mNpc_GetNpcWorldName(name, &n.actor);
    EXPECT_EQ(text(name, 6), "Cache!");
}

// Covers the name on a house plate, found from a world position, and the floor and wall of the
// house being visited, found from the field id and the room's owner.
TEST_F(VillagerActor, HousePlatesAndTheVisitedHouse) {
    terrain_test::FieldBuilder field(7, 8);
    // Block (6, 7) is the island block of the plate cases below; there the name comes from the
    // visited island's villager.
    field.kind(6, 7, 0x100000);
    Animal_info& a = villager(3, 0xE0F0, "Mabel ", 2, 3);
    a.home_ut_x = 5;
    a.home_ut_z = 6;
    // Turns block and unit numbers into a world position. The extra 20 moves the point off the
    // unit's edge, so that it falls clearly into one unit.
    const auto at = [](s32 bx, s32 bz, s32 ux, s32 uz, f32* x, f32* z) {
        *x = bx * mFI_BLOCK_SIZE + ux * mFI_UNIT_SIZE + 20.0f;
        *z = bz * mFI_BLOCK_SIZE + uz * mFI_UNIT_SIZE + 20.0f;
    };
    Home_info& host = Save_Get(homes)[1];
    std::memcpy(host.island.animal.id.name, "Isle  ", 6);
    struct Case {
        const char* what;
        s32 bx, bz, ux, uz;
        bool island_home;
        std::string name;
    } plates[] = {
        {"the unit on the -x side of the home", 2, 3, 4, 6, false, "Mabel "},
        {"the home unit itself", 2, 3, 5, 6, false, "......"},
        {"another row", 2, 3, 4, 7, false, "......"},
        {"another block", 1, 3, 4, 6, false, "......"},
        {"an island block", 6, 7, 4, 6, true, "Isle  "},
        {"an island block without a visited island", 6, 7, 4, 6, false, "......"},
    };
    for (const Case& c : plates) {
        SCOPED_TRACE(c.what);
        common_data.island_home = c.island_home ? &host : nullptr;
        f32 x, z;
        at(c.bx, c.bz, c.ux, c.uz, &x, &z);
        // The dots stand for "not written". With the home at unit (5, 6) the plate is read at unit
        // (4, 6), and a miss must leave the buffer as it was.
        u8 name[6] = {'.', '.', '.', '.', '.', '.'};
        mNpc_GetAnimalPlateName(name, x, z);
        EXPECT_EQ(text(name, 6), c.name);
    }
    u8 untouched[6] = {'.', '.', '.', '.', '.', '.'};
    mNpc_GetAnimalPlateName(untouched, -10.0f, 20.0f);
    EXPECT_EQ(text(untouched, 6), "......") << "outside the field";

    // Index 3 is the slot Mabel was placed in, so the visited house has to be matched to the
    // villager list by its owner. The island villager has a separate entry with different numbers.
    common_data.npc_list[3].floor = 7;
    common_data.npc_list[3].wall = 9;
    common_data.island_npc_list.floor = 21;
    common_data.island_npc_list.wall = 22;
    struct Room {
        const char* what;
        u16 field_id;
        // Both 0 and -1 mean that nobody owns the room; -1 is stored as 0xFFFF by the cast below.
        // Those rows keep an island villager set, to show that it is not used in their place.
        s16 room_npc;
        u16 island_villager;  // 0: no visited island
        s32 floor, wall;
    } rooms[] = {
        {"a town villager's house", 0x4001, static_cast<s16>(0xE0F0), 0, 7, 9},
        {"not a villager house", 0x1000, static_cast<s16>(0xE0F0), 0, -1, -1},
        {"no villager", 0x4001, 0, 0xE010, -1, -1},
        {"no villager (-1)", 0x4001, -1, 0xE010, -1, -1},
        {"the island villager's house", 0x4001, static_cast<s16>(0xE010), 0xE010, 21, 22},
        {"a stranger without an island villager", 0x4001, static_cast<s16>(0xE010), 0, -1, -1},
    };
    for (const Room& r : rooms) {
        SCOPED_TRACE(r.what);
        field.id(r.field_id);
        common_data.room_owner = static_cast<u16>(r.room_npc);
        host.island.animal.id.npc_id = r.island_villager;
        common_data.island_home = r.island_villager != 0 ? &host : nullptr;
        EXPECT_EQ(mNpc_GetNpcFloorNo(), r.floor);
        EXPECT_EQ(mNpc_GetNpcWallNo(), r.wall);
    }
}

// The melodies handed to the sound layer are recorded while a test asks for
// it (the program links with the call wrapped), else they go on to play.
namespace {
// Instrument and notes of each recorded call, in order. The test clears the list before it starts
// recording.
std::vector<std::pair<u16, std::vector<u8>>> g_melodies;
bool g_record_melodies = false;
}  // namespace
extern "C" void __real__Z9sAdo_InsttPh(u16 inst, u8* notes);
// With the linker's wrap option, calls to the sound function land here and the __real_ name
// reaches the function itself. The C linkage keeps both symbols spelled exactly as the linker
// expects.
extern "C" void __wrap__Z9sAdo_InsttPh(u16 inst, u8* notes) {
    if (!g_record_melodies) return __real__Z9sAdo_InsttPh(inst, notes);
    // The sixteen notes are copied, as the caller's buffer need not outlive the call.
    g_melodies.push_back({inst, std::vector<u8>(notes, notes + 16)});
}

TEST_F(VillagerActor, OnlyAnNpcWithAnInstrumentHums) {
    g_melodies.clear();
    g_record_melodies = true;
    Npc_actor hums = actor(ACTOR_PART_NPC, 0xE00C);
    hums.melody_inst = 3;
    Npc_actor silent = actor(ACTOR_PART_NPC, 0xE00C);
    Npc_actor other = actor(ACTOR_PART_BG, 0xE00C);
    other.melody_inst = 3;
    u8 notes[16];
    for (s32 i = 0; i < 16; i++) notes[i] = static_cast<u8>(i);
    Save_Set(town_tune, 0x123456789ABCDEF0ull);
    // Each of these lacks one condition: an instrument, the NPC part, or an actor. None may reach
    // the sound layer by either function.
    for (Actor* a : {&silent.actor, &other.actor, static_cast<Actor*>(nullptr)}) {
        mMld_ActorMakeThisMelody(notes, a);
        mMld_ActorMakeMelody(a);
    }
    EXPECT_TRUE(g_melodies.empty());
    mMld_ActorMakeThisMelody(notes, &hums.actor);
    mMld_ActorMakeMelody(&hums.actor);
    // Recording ends before the ASSERT below, which returns from the test on failure and would
    // otherwise leave the flag set for later tests.
    g_record_melodies = false;
    ASSERT_EQ(g_melodies.size(), 2u);
    EXPECT_EQ(g_melodies[0].first, 3);
    EXPECT_EQ(g_melodies[0].second, std::vector<u8>(notes, notes + 16));
    u8 tune[16];
    // The town tune runs 1 to 15 and then 0, while the notes passed in run 0 to 15, so the two
    // recorded melodies cannot be mistaken for each other.
    mMld_GetMelody(tune);
    EXPECT_EQ(g_melodies[1].first, 3);
    EXPECT_EQ(g_melodies[1].second, std::vector<u8>(tune, tune + 16)) << "the town tune";
}

namespace {
// Stands in for the NPC engine's force-call entry. The members are static because the clip holds a
// plain function pointer; the calls are recorded and the answer is set for each case.
struct ForceCall {
    static inline std::vector<std::pair<Actor*, s32>> calls;
    static inline s32 answer = 1;
    static s32 proc(Actor* a, s32 msg) {
        calls.push_back({a, msg});
        return answer;
    }
};
}  // namespace

// Checks that the ball brings the villager over when the contest waits at progress 2, a current
// player exists and the engine accepts the call. Then progress becomes 1 and the player is noted
// in the contest; otherwise both stay as they were.
TEST_F(VillagerActor, TheBallReachingTheSoccerVillager) {
    Animal_info& kicker = villager(5, 0xE0F2, "Kicker");
    kicker.id.looks = 3;
    mQst_set_type(&kicker.contest.info, mQst_TYPE_CONTEST);
    // Kind 0 of a contest is the soccer one. The type, the kind and progress 2 together make the
    // villager a target.
    mQst_set_kind(&kicker.contest.info, 0);
    Animal_info& bystander = villager(6, 0xE0F3, "Bystan");
    Npc_actor ball_target = actor(ACTOR_PART_NPC, 0xE0F2, &kicker);
    Npc_actor not_target = actor(ACTOR_PART_NPC, 0xE0F3, &bystander);
    Npc_actor not_npc = actor(ACTOR_PART_BG, 0xE0F2, &kicker);
    Private_info& me = resident(0, "Player", 0xF001);
    common_data.now_private = &me;
    Npc_clip clip = {};
    clip.force_call_req_proc = ForceCall::proc;
    Npc_clip no_entry = {};

    struct Case {
        const char* what;
        u8 progress;
        Npc_clip* clip;
        s32 answer;
        bool has_player;
        // Being a target depends on the contest alone: it stays 1 without a clip or a current
        // player, and drops to 0 at progress 3.
        s32 target;  // mQst_CheckSoccerTarget of the ball target
        u8 progress_after;
        bool called;
    } cases[] = {
        {"the NPC engine is not running", 2, nullptr, 1, true, 1, 2, false},
        {"a clip without the force-call entry", 2, &no_entry, 1, true, 1, 2, false},
        {"the contest is not waiting for the ball", 3, &clip, 1, true, 0, 3, false},
        {"the villager does not come", 2, &clip, 0, true, 1, 2, true},
        {"no current player", 2, &clip, 1, false, 1, 2, false},
        {"the villager comes over", 2, &clip, 1, true, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The contest is set afresh for each case, because an accepted call changes its progress
        // and its player.
        mQst_set_progress(&kicker.contest.info, c.progress);
        kicker.contest.player = {};
        CLIP(CLIP_NPC) = c.clip;
        common_data.now_private = c.has_player ? &me : nullptr;
        ForceCall::calls.clear();
        ForceCall::answer = c.answer;
        EXPECT_EQ(mQst_CheckSoccerTarget(&ball_target.actor), c.target);
        EXPECT_EQ(mQst_CheckSoccerTarget(&not_target.actor), 0);
        EXPECT_EQ(mQst_CheckSoccerTarget(&not_npc.actor), 0);
        mQst_NextSoccer(&ball_target.actor);
        EXPECT_EQ(mQst_progress(&kicker.contest.info), c.progress_after);
        ASSERT_EQ(ForceCall::calls.size(), c.called ? 1u : 0u);
        if (c.called) {
            EXPECT_EQ(ForceCall::calls[0].first, &ball_target.actor);
            // Message numbers follow the looks from 3467 on; the kicker's looks are 3, so 3470 is
            // asked for.
            EXPECT_EQ(ForceCall::calls[0].second, 3467 + 3) << "the message of the villager's looks";
        }
        const bool taken = c.progress_after == 1;
        EXPECT_EQ(mPr_CheckCmpPersonalID(&kicker.contest.player, &me.personal_id), taken ? 1 : 0);
    }
    mQst_NextSoccer(nullptr);
    // Everything else is as in the successful case, so the missing contest type alone must stop
    // the call.
    mQst_set_type(&kicker.contest.info, mQst_TYPE_NONE);
    mQst_set_progress(&kicker.contest.info, 2);
    CLIP(CLIP_NPC) = &clip;
    common_data.now_private = &me;
    ForceCall::calls.clear();
    EXPECT_EQ(mQst_CheckSoccerTarget(&ball_target.actor), 0) << "no soccer contest";
    mQst_NextSoccer(&ball_target.actor);
    EXPECT_TRUE(ForceCall::calls.empty());
}

// Checks that the block numbers are given only while the play scene runs with a player in it, and
// that the outputs keep their values when the answer is 0.
TEST_F(VillagerActor, ThePlayersBlockIsReadOnlyInThePlayScene) {
    terrain_test::FieldBuilder field(7, 8);
    auto play = std::make_unique<Game_play>();
    std::memset(static_cast<void*>(play.get()), 0, sizeof(Game_play));
    Actor player = {};
    // The offsets of 100 and 5 lie inside the block, so the position has to be cut down to the
    // whole block numbers 2 and 3.
    player.world.position = {2 * mFI_BLOCK_SIZE + 100.0f, 0.0f, 3 * mFI_BLOCK_SIZE + 5.0f};
    Game* saved = gamePT;
    struct Case {
        const char* what;
        bool state, in_play, has_player;
        s32 result, bx, bz;
    } cases[] = {
        {"no running state", false, false, true, 0, -7, -7},
        {"another state", true, false, true, 0, -7, -7},
        {"the play scene without a player", true, true, false, 0, -7, -7},
        {"the play scene", true, true, true, 1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The play scene is recognised by its exec function; a running state with any other one
        // counts as a different scene.
        play->game.exec = c.in_play ? play_main : nullptr;
        play->actor_info.list[ACTOR_PART_PLAYER].head = c.has_player ? &player : nullptr;
        gamePT = c.state ? &play->game : nullptr;
        s32 bx = -7, bz = -7;
        EXPECT_EQ(mQst_GetPlayerBlockNum(&bx, &bz), c.result);
        EXPECT_EQ(bx, c.bx);
        EXPECT_EQ(bz, c.bz);
    }
    // The play object is local to this test, so the global must not keep pointing at it. The loop
    // uses EXPECT, which does not return, so this line is reached after a failed check too.
    gamePT = saved;
}

TEST_F(VillagerActor, MonumentNearAVillagersHouseAndMonumentNames) {
    // Puts the monument in block (2, 1) at unit (4, 2). Mabel lives in that block and Odd in the
    // next one, so the answer has to follow the house and not the actor's position, which is left
    // at zero.
    Save_Get(fg)[(1 - 1) * mFI_SAVED_BLOCKS_X + (2 - 1)][2 * 16 + 4] = 0x5853;
    villager(0, 0xE0F0, "Mabel ", 2, 1);
    villager(1, 0xE0F1, "Odd   ", 3, 1);
    Npc_actor at_monument = actor(ACTOR_PART_NPC, 0xE0F0);
    Npc_actor elsewhere = actor(ACTOR_PART_NPC, 0xE0F1);
    Npc_actor away = actor(ACTOR_PART_NPC, 0xE0F5);
    Npc_actor special = actor(ACTOR_PART_NPC, 0xD0F0);
    EXPECT_EQ(mMM_check_monument_in_npc_house_block(&at_monument.actor), 0x5853);
    EXPECT_EQ(mMM_check_monument_in_npc_house_block(&elsewhere.actor), 0);
    EXPECT_EQ(mMM_check_monument_in_npc_house_block(&away.actor), 0) << "not living here";
    EXPECT_EQ(mMM_check_monument_in_npc_house_block(&special.actor), 0);
    EXPECT_EQ(mMM_check_monument_in_npc_house_block(nullptr), 0);

    // The string number is 1932 plus the distance from 0x5853: 0x5855 gives 1934 and 0x5861 gives
    // 1946. An item that is no monument, 0x1234, falls back to 1932.
    const struct {
        u16 monument;
        s32 slot;
        const char* name;
    } names[] = {{0x5855, 2, "1934nm"}, {0x5861, 0, "1946nm"}, {0x1234, 4, "1932nm"},
                 {0x5856, 1, "Clock Tower 12"}, {0x5857, 3, "Lighthouse by th"}};  // whole; cut to 16
    Msg_window* w = mMsg_Get_base_window_p();
    for (const auto& n : names) {
        mMM_set_monument_name_str(n.monument, n.slot);
        // Reads exactly the stored length, so a wrong length fails as surely as a wrong text.
        EXPECT_EQ(text(w->item_str[n.slot].str, w->item_str[n.slot].len), n.name) << std::hex << n.monument;
    }
}
