// The players of a room over a fake game: which remote players are wanted in
// the local scene (a table of the rules), puppets made and given up, the
// remote state made safe before any actor uses it, the local look and state
// handed to the session, and the name tags with their 6-second bubble.
#include "mp_fixture.h"
#include "mp_players_fake.h"
#include "pc_main.h"
#include "pc_mp_game.h"
#include "pc_mp_players.h"
#include "pc_multiplayer.h"
#include "pc_port_services.h"
#include "pc_settings.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace mp_test;
using mp_players_test::g_game;

// Filled up with spaces to six bytes and without a closing zero, so it is handled by its length
// and not as a C string.
const u8 kTownName[6] = {'O', 'a', 'k', ' ', ' ', ' '};
constexpr u16 kLand = 0x2201;

// Hands its argument back, so the tests can pass the address of a plain int where the glue wants a
// game.
void* w_play(void* game) { return game; }
bool w_true() { return true; }
bool w_false() { return false; }
void w_player_name(u8 out[6]) { memcpy(out, "Bert  ", 6); }
// Gives out the same name and land that mine_ is computed from; if they parted, the players of
// standing_here() would be in another town.
bool w_town(u8 name[6], u16* land) {
    memcpy(name, kTownName, 6);
    *land = kLand;
    return true;
}
// standing_here() uses the same 7, and the "another scene" case relies on 8 being different.
s32 w_scene() { return 7; }
// Each out pointer may be null and is written only if it is given.
u32 w_land_file(const char** name, u32* size, u32* main_ofs, u32* backup_ofs) {
    if (name) *name = "TOWN";
    if (size) *size = 0;
    if (main_ofs) *main_ofs = 0;
    if (backup_ofs) *backup_ofs = 0;
    return 0;
}
void w_snapshot(u8*) {}
bool w_image_ok(const u8*) { return true; }
s32 w_slot() { return 0; }

class MpPlayers : public MpTest {
protected:
    int game_ = 0;
    u32 mine_ = pc_mp_town_id(kTownName, kLand);

    void SetUp() override {
        MpTest::SetUp();
        // The functions are matched to the members by position. Several have the same signature,
        // so two in the wrong order would still compile.
        g_pc_mp_world = PcMpWorld{w_play, w_true,  w_player_name, w_town,     w_scene,    w_true,  w_false,
                                  w_false, w_false, w_land_file,   w_snapshot, w_image_ok, w_slot,
                                  [](void*) { return false; }};
        mp_players_test::install();
        g_game.state.field_id = 0;
        g_pc_settings.mp_port = 0;
        g_pc_settings.mp_name[0] = 0;
    }
    void TearDown() override {
        // Leaving and resetting come before the base fixture's own clean-up; a room left open
        // would carry over into the next test.
        pc_mp_game_leave();
        pc_mp_game_reset_for_test();
        MpTest::TearDown();
    }
    // One frame is 16 ms on the test's clock, so frames(40) is 640 ms. The clock moves first, then
    // the sessions in made tick, then the glue runs its frame, so all of them work with the new
    // time.
    void frames(int n) {
        for (int i = 0; i < n; i++) {
            shim.now += 16;
            for (PcMp* mp : made) pc_mp_tick(mp);
            pc_mp_game_frame(&game_);
        }
    }
    PcMp* glue() { return pc_mp_game_mp(); }
    void host() {
        PCMpHostOptions o{};
        snprintf(o.room_name, sizeof o.room_name, "Oak");
        o.max_players = 4;
        ASSERT_EQ(pc_mp_game_host(&o), 1);
        // One frame lets the glue hand the local look and state to the new session; tests read
        // them straight after host().
        frames(1);
    }
    // A remote player entry of the glue's session, as its state last came.
    PcMpPlayer& remote(s32 slot, const char* name) {
        // Writes straight into the session's table, without a guest or any packets, so the slot
        // must be a valid index.
        PcMpPlayer& p = glue()->players[slot];
        // Clears whatever an earlier case left in the slot before the fields are set.
        p = PcMpPlayer{};
        p.used = 1;
        p.slot = slot;
        snprintf(p.name, sizeof p.name, "%s", name);
        p.state = standing_here();
        // Counts as heard just now. Silence is measured from this time on the session's own clock.
        p.state_ms = glue()->now;
        return p;
    }
    // A state that passes every rule: the local town and scene, a place inside the field, and no
    // animations or held model. 0xFFFF and 255 are the values that an index past its table is
    // turned into as well.
    PcMpState standing_here() const {
        PcMpState s{};
        s.town = mine_;
        s.scene = 7;
        s.outside = 1;
        s.pos[0] = 1000.0f;
        s.pos[2] = 1200.0f;
        s.anim = 0xFFFF;
        s.upper_anim = s.held_model = s.held_anim = 255;
        return s;
    }
};

TEST_F(MpPlayers, WhoIsWantedHere) {
    host();
    struct Case {
        const char* what;
        // Gets both the remote player and the local state, since the house cases have to move
        // both.
        void (*change)(PcMpPlayer&, PcMpState& me);
        u32 silent_ms;
        bool wanted;
    } cases[] = {
        {"same town, scene, field", [](PcMpPlayer&, PcMpState&) {}, 0, true},
        {"heard 4,999 ms ago", [](PcMpPlayer&, PcMpState&) {}, 4999, true},
        {"silent 5 s", [](PcMpPlayer&, PcMpState&) {}, 5000, false},
        {"another town", [](PcMpPlayer& p, PcMpState&) { p.state.town ^= 1; }, 0, false},
        {"no town", [](PcMpPlayer& p, PcMpState&) { p.state.town = 0; }, 0, false},
        {"another scene", [](PcMpPlayer& p, PcMpState&) { p.state.scene = 8; }, 0, false},
        {"in a house", [](PcMpPlayer& p, PcMpState&) { p.state.field_id = 0x6001; }, 0, false},
        {"both in one room", [](PcMpPlayer& p, PcMpState& me) {
             // Inside a house the field id does not settle it alone: this case and the next share
             // 0x4000, and the room decides, 0xE012 for both here against 0xE013 and 0xE012 there.
             p.state.field_id = me.field_id = 0x4000;
             p.state.room = me.room = 0xE012;
         }, 0, true},
        {"another room of that house", [](PcMpPlayer& p, PcMpState& me) {
             p.state.field_id = me.field_id = 0x4000;
             p.state.room = 0xE013;
             me.room = 0xE012;
         }, 0, false},
        {"the local entry", [](PcMpPlayer& p, PcMpState&) { p.local = 1; }, 0, false},
        {"unused", [](PcMpPlayer& p, PcMpState&) { p.used = 0; }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives up the last case's puppet and empties the list, so that made counts this case
        // alone.
        pc_mp_players_leave();
        g_game.made.clear();
        g_game.state = PcMpState{};
        PcMpPlayer& p = remote(1, "Anna");
        c.change(p, g_game.state);
        // Must come after the change, because this is where the local state is taken over from the
        // fake game; the remote player is then compared with it.
        pc_mp_players_my_state(&game_);
        // The time last heard is set back instead of moving the clock on, so nothing else in the
        // session grows older. 4,999 ms is still wanted and 5,000 is not.
        p.state_ms = glue()->now - c.silent_ms;
        EXPECT_EQ(pc_mp_players_wanted_here(&p), c.wanted);
        pc_mp_players_manage(&game_);
        // The rule, the making of a puppet and the target it follows must all give the same
        // answer.
        EXPECT_EQ(g_game.made.size(), c.wanted ? 1u : 0u);
        PcMpState s;
        PcMpLook l;
        EXPECT_EQ(pc_mp_game_puppet_target(1, &s, &l), c.wanted ? 1 : 0);
    }
    // Out of the room, nobody.
    PcMpPlayer& p = remote(1, "Anna");
    pc_mp_players_my_state(&game_);
    pc_mp_game_leave();
    EXPECT_FALSE(pc_mp_players_wanted_here(&p));
}

TEST_F(MpPlayers, OnePuppetPerSlotMadeAgainAfterAFullListAndGivenUp) {
    host();
    // The escape character in the name must not reach the terminal: it is printed as a space, so
    // the line reads "Anna [31m".
    remote(1, "Anna\x1b[31m");
    remote(2, "Carl");
    pc_mp_players_my_state(&game_);
    // The fake game turns the puppet down, as a full actor list would. The slot stays empty and is
    // tried again on a later call.
    g_game.refuse = true;
    pc_mp_players_manage(&game_);
    EXPECT_EQ(pc_mp_game_puppet(1), nullptr);
    g_game.refuse = false;
    g_game.can_make = false;  // a wipe runs
    pc_mp_players_manage(&game_);
    EXPECT_TRUE(g_game.made.empty());
    g_game.can_make = true;
    testing::internal::CaptureStdout();
    pc_mp_players_manage(&game_);
    // The second call must find both puppets in place and make nothing, so made holds {1, 2} and
    // not four entries.
    pc_mp_players_manage(&game_);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_game.made, (std::vector<s32>{1, 2}));
    EXPECT_NE(out.find("[MP] Anna [31m is here\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[PC] puppet: slot 1 made\n"), std::string::npos) << out;
    void* one = pc_mp_game_puppet(1);
    ASSERT_NE(one, nullptr);
    // The actor is named along with the slot, so the end of some other actor does not clear a slot
    // that has a puppet of its own.
    pc_mp_game_puppet_gone(1, pc_mp_game_puppet(2));  // another actor: kept
    EXPECT_EQ(pc_mp_game_puppet(1), one);
    pc_mp_game_puppet_gone(1, one);
    EXPECT_EQ(pc_mp_game_puppet(1), nullptr);
    pc_mp_players_manage(&game_);
    // Slot 1 is made once more, while slot 2 still has its puppet: two and one make three.
    EXPECT_EQ(g_game.made.size(), 3u);
    pc_mp_game_leave();
    EXPECT_EQ(pc_mp_game_puppet(1), nullptr);
    EXPECT_EQ(pc_mp_game_puppet(2), nullptr);
}

TEST_F(MpPlayers, ARemoteStateIsMadeSafe) {
    struct Case {
        const char* what;
        void (*change)(PcMpState&, PcMpLook&);
        // False when x or z is not a finite number: such a state is refused as a whole. Other bad
        // values are repaired one by one and the state is still used.
        bool usable;
        void (*check)(const PcMpState&, const PcMpLook&);
    } cases[] = {
        {"x not a number", [](PcMpState& s, PcMpLook&) { s.pos[0] = NAN; }, false, nullptr},
        {"z infinite", [](PcMpState& s, PcMpLook&) { s.pos[2] = -INFINITY; }, false, nullptr},
        {"outside the field", [](PcMpState& s, PcMpLook&) { s.pos[0] = -50.0f; s.pos[2] = 1e9f; s.pos[1] = 1e7f; },
         true, [](const PcMpState& s, const PcMpLook&) {
             // Finite places are pulled to the nearest edge: -50 becomes 0, 1e9 becomes 3840 and
             // the height of 1e7 becomes 4000.
             EXPECT_EQ(s.pos[0], 0.0f);
             EXPECT_EQ(s.pos[2], 3840.0f);
             EXPECT_EQ(s.pos[1], 4000.0f);
         }},
        {"indices past their tables", [](PcMpState& s, PcMpLook&) {
             // Each value is one past the last that its table allows; the case after this one
             // checks that the last ones, such as move 3 and anim 160, are kept.
             s.move = 4;
             s.anim = 161;
             s.upper_table = 5;
             s.upper_anim = 161;
             s.held_class = 26;
             s.held_model = 61;
             s.held_anim = 61;
         }, true, [](const PcMpState& s, const PcMpLook&) {
             EXPECT_EQ(s.move, 0);
             EXPECT_EQ(s.anim, 0xFFFF);
             EXPECT_EQ(s.upper_table, 0);
             EXPECT_EQ(s.upper_anim, 255);
             EXPECT_EQ(s.held_class, 0);
             EXPECT_EQ(s.held_model, 255);
             EXPECT_EQ(s.held_anim, 255);
         }},
        {"the last of each table", [](PcMpState& s, PcMpLook&) {
             s.move = 3;
             s.anim = 160;
             s.upper_table = 4;
             s.upper_anim = 160;
             s.held_kind = 90;
             s.held_class = 25;
             s.held_model = 60;
             s.held_anim = 60;
         }, true, [](const PcMpState& s, const PcMpLook&) {
             EXPECT_EQ(s.move, 3);
             EXPECT_EQ(s.anim, 160);
             EXPECT_EQ(s.upper_table, 4);
             EXPECT_EQ(s.upper_anim, 160);
             EXPECT_EQ(s.held_kind, 90);
             EXPECT_EQ(s.held_class, 25);
             EXPECT_EQ(s.held_model, 60);
             EXPECT_EQ(s.held_anim, 60);
         }},
        {"an unknown item kind drops the item", [](PcMpState& s, PcMpLook&) { s.held_kind = 91; s.held_class = 10; },
         true, [](const PcMpState& s, const PcMpLook&) {
             // 10 is a valid class by itself, but it goes with the unknown kind: without an item
             // there is no class to keep.
             EXPECT_EQ(s.held_kind, 0);
             EXPECT_EQ(s.held_class, 0);
         }},
        {"frames", [](PcMpState& s, PcMpLook&) { s.anim_frame = NAN; s.upper_frame = -3.0f; s.held_frame = 1e30f; },
         true, [](const PcMpState& s, const PcMpLook&) {
             // NaN compares false with every number, so a simple range check can let it through;
             // it must come out as 0. The others are held to 0 and 10,000.
             EXPECT_EQ(s.anim_frame, 0.0f);
             EXPECT_EQ(s.upper_frame, 0.0f);
             EXPECT_EQ(s.held_frame, 10000.0f);
         }},
        {"a carried item far away", [](PcMpState& s, PcMpLook&) { s.carried_ofs[0] = 30000; s.carried_ofs[1] = -201; },
         true, [](const PcMpState& s, const PcMpLook&) {
             // 30000 is cut to 200, and -201, one past the limit, to -200.
             EXPECT_EQ(s.carried_ofs[0], 200);
             EXPECT_EQ(s.carried_ofs[1], -200);
         }},
        {"look bytes", [](PcMpState&, PcMpLook& l) {
             l.b[0] = 7;
             l.b[1] = 13;
             l.b[2] = 200;
             // The cloth number has its low byte in b[4] and its high byte in b[5], so this is
             // 0x1234. It is none of the known ones and becomes 0. The cases below test both
             // limits: 0xFD07 and 0x24FE are kept, 0xFD08 and 0x24FF become 0.
             l.b[4] = 0x34;
             l.b[5] = 0x12;
         }, true, [](const PcMpState&, const PcMpLook& l) {
             EXPECT_EQ(l.b[0], 1);
             EXPECT_EQ(l.b[1], 5);
             EXPECT_EQ(l.b[2], 8);
             EXPECT_EQ(l.b[4] | (l.b[5] << 8), 0);
         }},
        {"a design cloth", [](PcMpState&, PcMpLook& l) { l.b[4] = 0x07; l.b[5] = 0xFD; }, true,
         [](const PcMpState&, const PcMpLook& l) { EXPECT_EQ(l.b[4] | (l.b[5] << 8), 0xFD07); }},
        {"design 8", [](PcMpState&, PcMpLook& l) { l.b[4] = 0x08; l.b[5] = 0xFD; }, true,
         [](const PcMpState&, const PcMpLook& l) { EXPECT_EQ(l.b[4] | (l.b[5] << 8), 0); }},
        {"the last shirt", [](PcMpState&, PcMpLook& l) { l.b[4] = 0xFE; l.b[5] = 0x24; }, true,
         [](const PcMpState&, const PcMpLook& l) { EXPECT_EQ(l.b[4] | (l.b[5] << 8), 0x24FE); }},
        {"past the shirts", [](PcMpState&, PcMpLook& l) { l.b[4] = 0xFF; l.b[5] = 0x24; }, true,
         [](const PcMpState&, const PcMpLook& l) { EXPECT_EQ(l.b[4] | (l.b[5] << 8), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PcMpState s = standing_here();
        PcMpLook l{};
        c.change(s, l);
        ASSERT_EQ(pc_mp_players_sanitize(&s, &l), c.usable);
        // Refused states have no check: what is left in them is not to be used.
        if (c.check != nullptr) c.check(s, l);
    }
    // A state that cannot be placed makes no puppet and asks none to stay.
    host();
    PcMpPlayer& p = remote(1, "Anna");
    // All else about her is as it should be, so the height alone keeps the puppet from being made.
    p.state.pos[1] = NAN;
    pc_mp_players_my_state(&game_);
    pc_mp_players_manage(&game_);
    EXPECT_TRUE(g_game.made.empty());
    PcMpState s;
    PcMpLook l;
    EXPECT_EQ(pc_mp_game_puppet_target(1, &s, &l), 0);
    // Slots outside the table must get the answer 0 and not be looked up.
    EXPECT_EQ(pc_mp_game_puppet_target(8, &s, &l), 0);
    EXPECT_EQ(pc_mp_game_puppet_target(-1, &s, &l), 0);
}

TEST_F(MpPlayers, TheLocalLookAndStateGoToTheSession) {
    g_game.look.b[0] = 1;
    g_game.look.b[1] = 3;
    g_game.look.b[4] = 0x17;
    g_game.look.b[5] = 0x24;
    g_game.state.pos[0] = 321.0f;
    g_game.state.field_id = 0;
    g_game.state.anim = 3;
    // The mode is a global that other tests share, so it is kept here and put back at the end. It
    // is set before host(), whose frame builds the look.
    const s32 ko = g_pc_ko_mode;
    g_pc_ko_mode = 1;
    host();
    // Only three bytes are compared with the game's look, because byte 3 is the language byte and
    // follows g_pc_ko_mode.
    EXPECT_EQ(std::memcmp(glue()->look.b, g_game.look.b, 3), 0);
    EXPECT_EQ(glue()->look.b[3], 1);
    EXPECT_EQ(glue()->look.b[4], 0x17);
    // The test sets neither town nor scene in the fake game's state; they have to come from w_town
    // and w_scene.
    EXPECT_EQ(glue()->state.town, mine_);
    EXPECT_EQ(glue()->state.scene, 7);
    EXPECT_EQ(glue()->state.outside, 1);
    EXPECT_EQ(glue()->state.pos[0], 321.0f);
    EXPECT_EQ(glue()->state.anim, 3);
    // Without a current player: all zero but the language byte, and a
    // zero state.
    g_game.player = false;
    // 30 frames are 480 ms, time for the empty look and state to replace the old ones.
    frames(30);
    const u8 zero_look[8] = {0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(glue()->look.b, zero_look, 8), 0);
    PcMpState zero;
    // memset clears any padding too, which memcmp compares along with the fields.
    memset(&zero, 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&glue()->state, &zero, sizeof zero), 0);
    g_pc_ko_mode = ko;
    EXPECT_EQ(pc_mp_players_my_slot(), 0);
}

// A guest's state travels to the glue's room and is followed there.
TEST_F(MpPlayers, AGuestsStateMakesItsPuppet) {
    host();
    // A second session with a network port of its own, so the join and the states really travel as
    // packets over the loopback.
    PcMp* g = session("Anna");
    pc_mp_join(g, PcNetAddr{kLoopback, pc_mp_port(glue())}, 0, "");
    frames(40);
    ASSERT_EQ(pc_mp_mode(g), PC_MP_GUEST);
    PcMpState s = standing_here();
    s.pos[0] = 1500.0f;
    pc_mp_set_state(g, &s);
    frames(40);
    // The host has slot 0 and the first guest gets slot 1.
    ASSERT_EQ(g_game.made, (std::vector<s32>{1}));
    PcMpState got;
    PcMpLook look;
    ASSERT_EQ(pc_mp_game_puppet_target(1, &got, &look), 1);
    EXPECT_EQ(got.pos[0], 1500.0f);
    // The guest goes quiet (no ticks of its own): after 5 s it is no longer
    // wanted.
    made.erase(std::find(made.begin(), made.end(), g));
    // 330 steps of 16 ms are 5,280 ms, just past the limit of 5 s. Only the glue runs, so the
    // guest sends nothing meanwhile.
    for (int i = 0; i < 330; i++) {
        shim.now += 16;
        pc_mp_game_frame(&game_);
    }
    EXPECT_EQ(pc_mp_game_puppet_target(1, &got, &look), 0);
    free_session(g);
}

// A guest walks and stops. Of her states the one with her last place is
// lost, or one from her walk comes after it: the host's puppet still ends up
// following her to where she stands, and the host tells that place, and no
// other, once two states in a row put her there (what a test waits for).
TEST_F(MpPlayers, AStillGuestsLastPlaceComesThroughALostOrLateState) {
    host();
    PcMp* g = session("Anna");
    pc_mp_join(g, PcNetAddr{kLoopback, pc_mp_port(glue())}, 0, "");
    frames(40);
    ASSERT_EQ(pc_mp_mode(g), PC_MP_GUEST);
    PcMpState s = standing_here();
    pc_mp_set_state(g, &s);
    frames(40);
    ASSERT_EQ(g_game.made, (std::vector<s32>{1}));
    const s32 verbose = g_pc_verbose;
    // Turned on for the "stands at" lines that this test reads from the output.
    g_pc_verbose = 1;
    // Everything runs on one loopback address, so the port is what tells her packets from the
    // host's.
    const u16 her_port = pc_mp_port(g);
    auto is_hers = [&](const Datagram& d) {
        // Byte 4 is the packet type; the size is checked first so that a short datagram is not
        // read past its end.
        return d.from.port == her_port && d.bytes.size() > 16 && d.bytes[4] == PKT_STATE;
    };
    auto target_z = [&]() {
        PcMpState got;
        PcMpLook look;
        // -1 stands for no puppet to follow; it lies below any place used here, so the checks
        // would fail on it.
        return pc_mp_game_puppet_target(1, &got, &look) == 1 ? got.pos[2] : -1.0f;
    };
    auto stands_lines = [](const std::string& out) {
        std::vector<std::string> lines;
        // Cuts each line from its marker up to the newline, then searches on from the next
        // character, so all lines are found in order.
        for (size_t at = out.find("[MP] player 1 stands at "); at != std::string::npos;
             at = out.find("[MP] player 1 stands at ", at + 1))
            lines.push_back(out.substr(at, out.find('\n', at) - at));
        return lines;
    };
    bool drop_next = false, hold_next = false;
    std::vector<u8> held;
    // Asked about each datagram; true takes it out of the traffic. Both switches work once: the
    // first state of hers that meets one resets it. A held packet is also copied, to be sent in
    // later.
    shim.cut = [&](const Datagram& d) {
        if (!is_hers(d)) return false;
        if (hold_next) {
            held = d.bytes;
            hold_next = false;
            return true;
        }
        const bool drop = drop_next;
        drop_next = false;
        return drop;
    };
    // Ten steps north; the state with her last place is lost.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 10; i++) {
        // Ten steps of 5 take z from 1200 to 1150.
        s.pos[2] -= 5.0f;
        pc_mp_set_state(g, &s);
        // Set just before the frame of the last step, so the loss hits the state with her final
        // place and not one from the walk.
        drop_next = i == 9;
        frames(1);
    }
    frames(10);
    // Still true would mean that no state of hers went out and nothing was lost, and the rest
    // would prove nothing.
    EXPECT_FALSE(drop_next);
    EXPECT_GT(target_z(), 1150.0f);  // the loss is felt
    // She does not move again, so her place can arrive only because her session goes on sending
    // its state while she stands still.
    frames(90);
    EXPECT_EQ(target_z(), 1150.0f);
    // One line in all: later states with the same place must not repeat it.
    EXPECT_EQ(stands_lines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"[MP] player 1 stands at 1000,1150"}));
    // Ten more; a state from the walk's start comes after her last ones.
    testing::internal::CaptureStdout();
    // Set before the first step, so the packet held back is from the start of this walk, whose end
    // is 1150 - 50 = 1100.
    hold_next = true;
    for (int i = 0; i < 10; i++) {
        s.pos[2] -= 5.0f;
        pc_mp_set_state(g, &s);
        frames(1);
    }
    frames(40);
    ASSERT_FALSE(held.empty());
    // Sent in from her own address and port, so the host cannot tell by the sender that it is
    // late; her place must settle at 1100 all the same.
    shim.inject(PcNetAddr{kLoopback, her_port}, pc_mp_port(glue()), held);
    frames(100);
    EXPECT_EQ(target_z(), 1100.0f);
    const auto told = stands_lines(testing::internal::GetCapturedStdout());
    EXPECT_FALSE(told.empty());
    // How often the place is told is left open here, but no line may name a spot from the walk.
    for (const std::string& line : told) EXPECT_EQ(line, "[MP] player 1 stands at 1000,1100");
    // What was heard before the puppets were given up counts for nothing:
    // her state as it stands is a first one, the next at her place a second.
    pc_mp_players_leave();
    testing::internal::CaptureStdout();
    frames(1);
    EXPECT_TRUE(stands_lines(testing::internal::GetCapturedStdout()).empty());
    testing::internal::CaptureStdout();
    // A change in this time shows that another state has been heard. The loop stops right there,
    // or after 100 frames if none comes.
    const u32 heard = glue()->players[1].state_ms;
    for (int i = 0; i < 100 && glue()->players[1].state_ms == heard; i++) frames(1);
    EXPECT_EQ(stands_lines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"[MP] player 1 stands at 1000,1100"}));
    g_pc_verbose = verbose;
    // The function refers to locals of this test, so it must be gone before they are.
    shim.cut = nullptr;
}

TEST_F(MpPlayers, TagsFollowTheDrawAndCarryTheLastSixSeconds) {
    host();
    // The newline in the name must show as a space, or it would break the tag.
    remote(1, "Anna\n");
    pc_mp_players_my_state(&game_);
    pc_mp_players_manage(&game_);
    ASSERT_NE(pc_mp_game_puppet(1), nullptr);
    PcMpTag tags[8];
    EXPECT_EQ(pc_mp_game_tags(tags, 8), 0);  // not drawn yet
    pc_mp_game_puppet_screen(1, 200.0f, 100.0f);
    ASSERT_EQ(pc_mp_game_tags(tags, 8), 1);
    EXPECT_STREQ(tags[0].name, "Anna ");
    // An empty text means there is no bubble, and the name is shown alone.
    EXPECT_STREQ(tags[0].text, "");
    // 1280 x 960: 4 pixels a unit, the 4:3 picture across the whole window.
    EXPECT_EQ(tags[0].x, 4.0f * 40.0f + 640.0f);
    EXPECT_EQ(tags[0].y, 400.0f);
    // In a wider window the picture keeps its scale and stays centred: the middle moves from 640
    // to 800, and the 4 x 40 to its right stays as it was.
    g_game.window_w = 1600;
    ASSERT_EQ(pc_mp_game_tags(tags, 8), 1);
    EXPECT_EQ(tags[0].x, 4.0f * 40.0f + 800.0f);
    // An array without room gets no tags, even though one is due.
    EXPECT_EQ(pc_mp_game_tags(tags, 0), 0);
    // What she said shows for 5,999 ms on the session's clock.
    pc_mp_said(1, "hello\x07", glue()->now - 5999);
    ASSERT_EQ(pc_mp_game_tags(tags, 8), 1);
    EXPECT_STREQ(tags[0].text, "hello ");
    // At exactly 6,000 ms the text is gone, while the tag with the name stays.
    pc_mp_said(1, "hello", glue()->now - 6000);
    ASSERT_EQ(pc_mp_game_tags(tags, 8), 1);
    EXPECT_STREQ(tags[0].text, "");
    // The tag goes 3 frames after the last draw.
    pc_mp_game_puppet_screen(1, 200.0f, 100.0f);
    frames(3);
    // No packets come for this made-up player, so she is marked as just heard; if the tag goes, it
    // is for want of a draw and not for silence.
    glue()->players[1].state_ms = glue()->now;
    EXPECT_EQ(pc_mp_game_tags(tags, 8), 1);
    frames(1);
    glue()->players[1].state_ms = glue()->now;
    EXPECT_EQ(pc_mp_game_tags(tags, 8), 0);
}

}  // namespace
