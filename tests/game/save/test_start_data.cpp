// The start data by mode: the order of the steps that reach stand-in owners
// (recorded), the values the start writes itself with a pinned generator,
// the new town's cleared tree columns, the decoy start and the failures.
#include "save/m_start_data_init.h"

#include "libcq/qrand.h"
#include "frame/m_common_data.h"
#include "save/start_neighbours.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "save/m_flashrom_types.h"
#include "player_records/m_private_types.h"

namespace {
// The switch for all the wrappers below. It points at the running test's log between SetUp and
// TearDown. While it is null, note() does nothing and the wrapped functions run as built.
std::vector<std::string>* g_log = nullptr;
void note(const char* name) {
    if (g_log) g_log->push_back(name);
}
}  // namespace

// Recording versions of the stand-in owners the start data calls.
extern "C" void __real__Z19mNpc_InitNpcAllInfoi(s32);
// With a log set, the call is recorded and the built function is skipped, so its effects on the
// town are absent in these tests. The wrapper names contain the mangled parameter types, so a
// changed signature needs a new pair of names here.
extern "C" void __wrap__Z19mNpc_InitNpcAllInfoi(s32 flag) {
    g_log ? note("InitNpcAllInfo") : __real__Z19mNpc_InitNpcAllInfoi(flag);
}
extern "C" void __real__Z19mPB_police_box_initP4Game(Game*);
extern "C" void __wrap__Z19mPB_police_box_initP4Game(Game* game) {
    g_log ? note("police_box_init") : __real__Z19mPB_police_box_initP4Game(game);
}
// The design defaults are built: recorded while a test follows the order.
extern "C" void __real__Z18mNW_InitMyOriginalv(void);
extern "C" void __wrap__Z18mNW_InitMyOriginalv(void) {
    g_log ? note("InitMyOriginal") : __real__Z18mNW_InitMyOriginalv();
}
extern "C" void __real__Z21mNW_InitOneMyOriginali(s32);
extern "C" void __wrap__Z21mNW_InitOneMyOriginali(s32 player) {
    g_log ? note("InitOneMyOriginal") : __real__Z21mNW_InitOneMyOriginali(player);
}
extern "C" void __real__Z14mMkRm_MarkRoomP4Game(Game*);
extern "C" void __wrap__Z14mMkRm_MarkRoomP4Game(Game* game) {
    g_log ? note("MarkRoom") : __real__Z14mMkRm_MarkRoomP4Game(game);
}
extern "C" void __real__Z25mSP_ExchangeLineUp_InGameP4Game(Game*);
extern "C" void __wrap__Z25mSP_ExchangeLineUp_InGameP4Game(Game* game) {
    g_log ? note("ExchangeLineUp") : __real__Z25mSP_ExchangeLineUp_InGameP4Game(game);
}
extern "C" void __real__Z20mNpc_SetReturnAnimalP11Animal_info(Animal_info*);
extern "C" void __wrap__Z20mNpc_SetReturnAnimalP11Animal_info(Animal_info* in) {
    g_log ? note("SetReturnAnimal") : __real__Z20mNpc_SetReturnAnimalP11Animal_info(in);
}
// This function has no built counterpart to go on to. It is defined here outright, and without a
// log it does nothing.
void mEA_InitLetterScanla(void) { note("InitLetterScanla"); }
extern "C" void __real__Z16mNpc_ForceRemovev(void);
extern "C" void __wrap__Z16mNpc_ForceRemovev(void) { g_log ? note("ForceRemove") : __real__Z16mNpc_ForceRemovev(); }
extern "C" void __real__Z14mPO_first_workv(void);
extern "C" void __wrap__Z14mPO_first_workv(void) { g_log ? note("PO_first_work") : __real__Z14mPO_first_workv(); }
extern "C" void __real__Z9mNpc_Growv(void);
extern "C" void __wrap__Z9mNpc_Growv(void) { g_log ? note("Grow") : __real__Z9mNpc_Growv(); }
extern "C" void __real__Z9mTRC_initv(void);
extern "C" void __wrap__Z9mTRC_initv(void) { g_log ? note("TRC_init") : __real__Z9mTRC_initv(); }
extern "C" void __real__Z22mPr_SendMailFromMotherv(void);
extern "C" void __wrap__Z22mPr_SendMailFromMotherv(void) {
    g_log ? note("SendMailFromMother") : __real__Z22mPr_SendMailFromMotherv();
}
extern "C" void __real__Z14mSN_decide_msgv(void);
extern "C" void __wrap__Z14mSN_decide_msgv(void) { g_log ? note("SN_decide_msg") : __real__Z14mSN_decide_msgv(); }
extern "C" void __real__Z18mPr_RenewalMapInfoP16Private_map_infoiPKh(Private_map_info*, s32, const u8*);
extern "C" void __wrap__Z18mPr_RenewalMapInfoP16Private_map_infoiPKh(Private_map_info* map, s32 n, const u8* land) {
    g_log ? note("RenewalMapInfo") : __real__Z18mPr_RenewalMapInfoP16Private_map_infoiPKh(map, n, land);
}
extern "C" void __real__Z17mMpswd_SendHPMailv(void);
extern "C" void __wrap__Z17mMpswd_SendHPMailv(void) { g_log ? note("SendHPMail") : __real__Z17mMpswd_SendHPMailv(); }

// The sickness and lost-item steps are built: they are recorded through
// wrappers that go on to the real ones.
extern "C" {
void __real__Z14mNpc_ClearSickP11Sick_animal(Sick_animal*);
void __real__Z13mNpc_HealSickP11Sick_animal(Sick_animal*);
void __real__Z25mQst_SetLostAfterRecoveryPK11Personal_id(const Personal_id*);
void __real__Z14mQst_OccurSickv(void);
void __real__Z18mQst_SetRewardSickv(void);
// Unlike the wrappers above, these five run the real step whether or not a log is set, so the save
// they work on must be in a state they can handle.
void __wrap__Z14mNpc_ClearSickP11Sick_animal(Sick_animal* rec) {
    note("ClearSick");
    __real__Z14mNpc_ClearSickP11Sick_animal(rec);
}
void __wrap__Z13mNpc_HealSickP11Sick_animal(Sick_animal* rec) {
    note("HealSick");
    __real__Z13mNpc_HealSickP11Sick_animal(rec);
}
void __wrap__Z25mQst_SetLostAfterRecoveryPK11Personal_id(const Personal_id* player) {
    note("SetLostAfterRecovery");
    __real__Z25mQst_SetLostAfterRecoveryPK11Personal_id(player);
}
void __wrap__Z14mQst_OccurSickv(void) {
    note("OccurSick");
    __real__Z14mQst_OccurSickv();
}
void __wrap__Z18mQst_SetRewardSickv(void) {
    note("SetRewardSick");
    __real__Z18mQst_SetRewardSickv();
}
}

namespace {

using Log = std::vector<std::string>;

// Sets the check code and the same land id in both the check block and the town. Without these the
// start modes 1, 2 and 3 return 0.
void make_town_valid(void) {
    Save_Get(save_check).code = 0x56504C4Au;
    Save_Get(save_check).land_id = 0x3012;
    common_data.save.save.land_id = 0x3012;
}

// Gives resident p a player id of 0xF000 + p and the town's land id. That is enough for the start
// to see the slot as in use, and names stay as common_data_init left them.
void register_player(s32 p, u8 in_town) {
    Private_info& priv = Save_Get(private_info)[p];
    priv.personal_id.player_id = static_cast<u16>(0xF000 + p);
    priv.personal_id.land_id = 0x3012;
    priv.in_town = in_town;
}

class StartData : public ::testing::Test {
protected:
    void SetUp() override {
        common_data_init();
        // A fixed seed makes the random choices of the start the same on each run.
        sqrand(1);
        g_log = &log_;
    }
    void TearDown() override {
        // The log is taken away before the fixture is destroyed, because g_log would otherwise
        // point at a dead vector.
        g_log = nullptr;
        common_data_init();
    }
    Log log_;
};

// The steps shared by all the modes tested, in the order they must run. The sickness steps come
// after them and are added by after().
const Log kAfter = {"InitLetterScanla", "ForceRemove", "PO_first_work", "Grow",         "TRC_init",
                    "SendMailFromMother", "SN_decide_msg", "RenewalMapInfo", "SendHPMail"};

// Modes 2, 3 and 4 also let sickness occur, and that comes before the reward step, which closes
// the list in each mode.
Log after(bool sick) {
    Log l = kAfter;
    if (sick) l.push_back("OccurSick");
    l.push_back("SetRewardSick");
    return l;
}

// The first list is taken by value, so the case's own list is not changed by the appending.
Log join(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(StartData, EachModeRunsItsStepsInOrder) {
    struct Case {
        s32 mode;
        s32 player;
        u8 in_town;
        // A value of -1 means that the mode leaves the destination alone, since the loop presets
        // it to -1. In mode 3, player 4 still gets destination 7, while player 5 gets none.
        s32 kind;  // destination written
        Log first;
        bool sick;
    };
    const Case cases[] = {
        {0, 0, 1, 15, {"InitNpcAllInfo", "police_box_init", "InitMyOriginal", "ClearSick"}, false},
        {7, 0, 1, 15, {"InitNpcAllInfo", "police_box_init", "InitMyOriginal", "ClearSick"}, false},
        {1, 1, 1, 16, {"InitOneMyOriginal", "HealSick", "ExchangeLineUp"}, false},
        {2, 0, 1, 7, {"ExchangeLineUp", "MarkRoom", "SetLostAfterRecovery"}, true},
        {2, 0, 0, 7, {"ExchangeLineUp", "MarkRoom"}, true},
        {3, 0, 1, 7, {"ExchangeLineUp", "SetReturnAnimal", "SetLostAfterRecovery", "MarkRoom"}, true},
        {3, 4, 1, 7, {"ExchangeLineUp", "SetReturnAnimal", "SetLostAfterRecovery", "MarkRoom"}, true},
        {3, 5, 1, -1, {"ExchangeLineUp", "SetReturnAnimal", "SetLostAfterRecovery", "MarkRoom"}, true},
        {4, 0, 1, -1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " player " << c.player << " in town " << int(c.in_town));
        common_data_init();
        make_town_valid();
        // Player 0 is registered in each case. Mode 1 creates player 1, whose slot has to be
        // empty, as the failure test shows.
        register_player(0, c.in_town);
        common_data.now_private = &Save_Get(private_info)[0];
        common_data.start_kind = -1;
        common_data.player_decoy_flag = 0;
        // Money that the mode 2 checks look for afterwards. It survives when the player was in
        // town and is 0 when the player was away.
        Save_Get(private_info)[0].money = 500;
        log_.clear();
        ASSERT_EQ(mSDI_StartDataInit(nullptr, c.player, c.mode), 1);
        // The whole log is compared, so a missing, extra or displaced step fails the case,
        // including steps of the tail.
        EXPECT_EQ(log_, join(c.first, after(c.sick)));
        EXPECT_EQ(common_data.start_kind, c.kind);
        EXPECT_EQ(common_data.letter_scan_no[0], 0xFFFF);
        EXPECT_EQ(common_data.letter_scan_no[1], 0xFFFF);
        EXPECT_LE(common_data.fish_location, 2);
        EXPECT_EQ(common_data.island_npc_start_pos, 255);
        if (c.mode == 2) {
            // Belongings that left with a passport never came back: empty
            // pockets and wallet, a decoy; otherwise nothing is emptied.
            EXPECT_EQ(common_data.player_decoy_flag, c.in_town ? 0 : 1);
            EXPECT_EQ(Save_Get(private_info)[0].money, c.in_town ? 500u : 0u);
            // The player counts as in town again after either start, so a second start in mode 2
            // would not empty the pockets once more.
            EXPECT_EQ(Save_Get(private_info)[0].in_town, 1);
            EXPECT_EQ(common_data.now_private, &Save_Get(private_info)[0]);
        }
    }
}

TEST_F(StartData, FailuresStopBeforeTheRenewal) {
    struct Case {
        s32 mode;
        bool valid;
        bool in_use;
        s32 kind;
    };
    // Mode 1 needs a valid town and a free slot, so it fails on an invalid town and on a slot in
    // use. Mode 2 needs a valid town and a slot in use. Mode 3 is tried on an invalid town.
    const Case cases[] = {
        {1, false, false, 16}, {1, true, true, 16}, {2, false, true, 7}, {2, true, false, 7}, {3, false, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " valid " << c.valid << " in use " << c.in_use);
        common_data_init();
        if (c.valid) make_town_valid();
        if (c.in_use) register_player(2, 1);
        common_data.start_kind = -1;
        log_.clear();
        EXPECT_EQ(mSDI_StartDataInit(nullptr, 2, c.mode), 0);
        EXPECT_EQ(common_data.start_kind, c.kind);  // set even on failure
        // None of the recorded steps ran. The letter scan numbers below were not set to 0xFFFF
        // either, which a successful start does.
        EXPECT_TRUE(log_.empty());
        EXPECT_NE(common_data.letter_scan_no[0], 0xFFFF);
    }
}

TEST_F(StartData, NewTownValuesAndClearedTrees) {
    // This points into common_data itself, so it remains usable after each common_data_init in the
    // loop and shows the new town's bytes.
    const u8* img = common_data.save.image;
    for (u32 seed = 1; seed < 40; seed++) {
        SCOPED_TRACE(seed);
        common_data_init();
        // The multiplication wraps at 32 bits and spreads the neighbouring numbers 1 to 39 over
        // the whole seed range.
        sqrand(seed * 2654435761u);
        // Trees where the start must clear them, and one it keeps.
        for (s32 bz = 0; bz < 6; bz++) {
            // Blocks lie five to a row, and units sixteen to a row within a block. Block 5 * bz is
            // the west edge with unit column 0, and block 5 * bz + 4 is the east edge with column
            // 15. The trees stand in unit row 3, at indexes 48 and 63.
            Save_Get(fg)[5 * bz][16 * 3 + 0] = 0x0800;
            Save_Get(fg)[5 * bz + 4][16 * 3 + 15] = 0x0868;
        }
        // The tree routines are first called on their own with trees known to be there. The start
        // further down is then tested on the town it makes itself.
        mSDI_PullTree();
        mSDI_PullTreeUnderPlayerBlock();
        for (s32 bz = 0; bz < 6; bz++) {
            EXPECT_EQ(Save_Get(fg)[5 * bz][16 * 3 + 0], 0);
            EXPECT_EQ(Save_Get(fg)[5 * bz + 4][16 * 3 + 15], 0);
        }
        ASSERT_EQ(mSDI_StartDataInit(nullptr, 1, 0), 1);
        // The value lies between 1 and 31 but must not be 4. Running many seeds gives a forbidden
        // value a chance to appear.
        EXPECT_NE(img[148618], 4);
        EXPECT_GE(img[148618], 1);
        EXPECT_LE(img[148618], 31);
        EXPECT_LE(img[148620], 3);
        EXPECT_LE(img[142104], 14);
        EXPECT_GE(Save_Get(town_fruit), 0x2800);
        EXPECT_LE(Save_Get(town_fruit), 0x2804);
        EXPECT_EQ(common_data.player_no, 1);
        EXPECT_EQ(common_data.now_private, &Save_Get(private_info)[1]);
        EXPECT_EQ(Save_Get(private_info)[1].pockets[0], 0x2100);
        // Four times of eight bytes each, all 0xFF, which is the form of a cleared time.
        for (u32 off : {143068u, 143238u, 143246u, 185976u})
            for (u32 b = 0; b < 8; b++) EXPECT_EQ(img[off + b], 0xFF);
        // No tree on the town's west and east unit columns, nor under the
        // player's start.
        for (s32 bz = 0; bz < 6; bz++) {
            for (s32 uz = 0; uz < 16; uz++) {
                const u16 w = Save_Get(fg)[5 * bz][16 * uz + 0];
                const u16 e = Save_Get(fg)[5 * bz + 4][16 * uz + 15];
                // The tree numbers run from 0x0800 to 0x0868 with gaps: 0x085C, 0x0862 and 0x083C
                // to 0x084E are not counted. So 0x083B on an edge fails the test and 0x083C does
                // not.
                EXPECT_FALSE(w >= 0x0800 && w <= 0x0868 && w != 0x085C && w != 0x0862 && !(w > 0x083B && w < 0x084F));
                EXPECT_FALSE(e >= 0x0800 && e <= 0x0868 && e != 0x085C && e != 0x0862 && !(e > 0x083B && e < 0x084F));
            }
        }
    }
}

TEST_F(StartData, SupportRoutinesOverItems) {
    // Money bags near the player's house and the station go to the police
    // box; Wobblet posts of the house block turn into their posted form.
    u16* home_block = Save_Get(fg)[5 * 1 + 2];
    u16* station_block = Save_Get(fg)[2];
    home_block[5] = 0x2101;
    station_block[17] = 0x2103;
    // One number past the last money bag, which the clearing must leave lying in the same block.
    station_block[18] = 0x2104;
    // Buried marks are kept as one 16-bit word per unit row. Unit 17 is in row 1, so its mark is
    // in word 1, and removing the bag must also clear its bit there.
    Save_Get(deposit)[2][1] = 0xFFFF;
    mSDI_ClearMoneyPlayerHomeStationBlock();
    EXPECT_EQ(home_block[5], 0);
    EXPECT_EQ(station_block[17], 0);
    EXPECT_EQ(station_block[18], 0x2104);
    EXPECT_NE(Save_Get(deposit)[2][1], 0xFFFF);

    // Both ranges are tested at their first and last values and just outside. 0xF001 to 0xF004
    // become 0xA000 to 0xA003, and 0xF10E to 0xF111 become 0xA004 to 0xA007. The four neighbours
    // stay as they are.
    const u16 in[] = {0xF000, 0xF001, 0xF004, 0xF005, 0xF10D, 0xF10E, 0xF111, 0xF112};
    const u16 out[] = {0xF000, 0xA000, 0xA003, 0xF005, 0xF10D, 0xA004, 0xA007, 0xF112};
    for (s32 i = 0; i < 8; i++) home_block[100 + i] = in[i];
    mSDI_set_haniwa_post();
    for (s32 i = 0; i < 8; i++) EXPECT_EQ(home_block[100 + i], out[i]) << i;

    // Starting from 0, which is no fruit, makes the check fail if decide_fruit does not write its
    // result.
    u16 fruit = 0;
    sqrand(7);
    for (s32 i = 0; i < 50; i++) {
        decide_fruit(&fruit);
        EXPECT_TRUE(fruit >= 0x2800 && fruit <= 0x2804);
    }
}
