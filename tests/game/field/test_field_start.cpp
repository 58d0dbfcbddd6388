// A play scene's field start and end: the steps in their order (each step
// sees what the earlier ones left), the music mode chosen for each kind of
// field, and the end's bookkeeping.
#include "actors/m_actor.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "camera_events/m_event.h"
#include "field/m_field_make.h"
#include "field/m_field_start_block.h"
#include "player_records/m_home.h"
#include "frame/m_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"

void mFM_SetFieldInitData(s32 disp_num, u16 disp_size);
void mFM_FieldInit(Game_play* play);
void mFM_Field_dt(void);

namespace {

// What the start and end called of their neighbours, in order.
std::vector<std::string> calls;
// Answers of the neighbours: the floor sound and whether trees die.
s32 carpet_se = 0;
bool trees_die = false;

// A snapshot a hook takes of what the earlier steps left.
struct Seen {
    bool field = false;
    s32 field_type = -1;
    u32 border_attr = 99;  // the west border unit of block (1, 1)
    Item_no start_item = 0xFFFF;
    s32 ctor_flag = -1, floor_se = -1;
};
std::vector<Seen> seen;
Item_no* start_unit = nullptr;

void note(const char* name) {
    calls.emplace_back(name);
    Seen s;
    s.field = mFI_CheckFieldData() != 0;
    s.field_type = common_data.field_type;
    if (s.field && mFI_GetBlockXMax() > 1 && mFI_GetBlockZMax() > 1)
        s.border_attr = mCoBG_ColAttr(mFI_GetBlockTopP()[1 + mFI_GetBlockXMax()].unit_col[0]);
    if (start_unit != nullptr) s.start_item = *start_unit;
    s.ctor_flag = common_data.field_ctor_flag;
    s.floor_se = common_data.floor_se_idx;
    seen.push_back(s);
}

}  // namespace

// The neighbours the start and end call, recording while a field-start test
// runs (through linker wrappers; the renewal's own tests reach the real
// ones); their answers are the stand-ins' unless a test sets them.
namespace {
bool recording = false;
}  // namespace
extern "C" {
void __real__Z16mFI_ClearColKeepv();
void __real__Z22mAGrw_ChangeCedar2Treev();
void __real__Z19mAGrw_RenewalFgItemP10lbRTC_time(lbRTC_time*);
void __real__Z24mAGrw_RepairErrorDepositv();
void __real__Z17mAGrw_SetXmasTreev();
Item_no __real__Z14mAGrw_KillTreet(Item_no);
void __wrap__Z16mFI_ClearColKeepv() { recording ? note("ClearColKeep") : __real__Z16mFI_ClearColKeepv(); }
void __wrap__Z22mAGrw_ChangeCedar2Treev() {
    recording ? note("ChangeCedar2Tree") : __real__Z22mAGrw_ChangeCedar2Treev();
}
void __wrap__Z19mAGrw_RenewalFgItemP10lbRTC_time(lbRTC_time* t) {
    recording ? note("RenewalFgItem") : __real__Z19mAGrw_RenewalFgItemP10lbRTC_time(t);
}
void __wrap__Z24mAGrw_RepairErrorDepositv() {
    recording ? note("RepairErrorDeposit") : __real__Z24mAGrw_RepairErrorDepositv();
}
void __wrap__Z17mAGrw_SetXmasTreev() { recording ? note("SetXmasTree") : __real__Z17mAGrw_SetXmasTreev(); }
Item_no __wrap__Z14mAGrw_KillTreet(Item_no item) {
    if (!recording) return __real__Z14mAGrw_KillTreet(item);
    note("KillTree");
    return trees_die ? (Item_no)0x0070 : item;
}
}
extern "C" s32 __real__Z16mSN_ClearSnowmanPt(Item_no* item);
extern "C" s32 __wrap__Z16mSN_ClearSnowmanPt(Item_no* item) {
    note("ClearSnowman");
    return recording ? 0 : __real__Z16mSN_ClearSnowmanPt(item);
}
extern "C" void __real__Z19mNpc_SetNpcHomeYposv(void);
extern "C" void __real__Z29mNpc_SendRegisteredGoodbyMailv(void);
extern "C" void __wrap__Z19mNpc_SetNpcHomeYposv(void) {
    recording ? note("SetNpcHomeYpos") : __real__Z19mNpc_SetNpcHomeYposv();
}
extern "C" void __wrap__Z29mNpc_SendRegisteredGoodbyMailv(void) {
    recording ? note("SendRegisteredGoodbyMail") : __real__Z29mNpc_SendRegisteredGoodbyMailv();
}
extern "C" s32 __real__Z20mRmTp_GetCarpetSEIdxv(void);
extern "C" s32 __wrap__Z20mRmTp_GetCarpetSEIdxv(void) {
    if (!recording) return __real__Z20mRmTp_GetCarpetSEIdxv();
    note("GetCarpetSEIdx");
    return carpet_se;
}
// The music requests are followed through linker wrappers.
extern "C" void __wrap__Z21mBGMPsComp_scene_modeh(u8 mode) { calls.push_back("scene_mode " + std::to_string(mode)); }
extern "C" void __wrap__Z24mBGMPsComp_museum_statush(u8 status) {
    calls.push_back("museum_status " + std::to_string(status));
}
// The current player's first-intro and gateway flags.
void set_arrival(s32 intro, s32 gate) {
    if (intro) mEv_SetFirstIntro();
    else mEv_UnSetFirstIntro();
    if (gate) mEv_SetGateway();
    else mEv_UnSetGateway();
}

namespace {

class FieldStart : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        for (Home_info& h : Save_Get(homes)) h.island.host_house = -1;
        play = std::make_unique<Game_play>();
        std::memset(play.get(), 0, sizeof(Game_play));
        common_data.room_owner = 0xFFFF;
        mFM_SetFieldInitData(4, 64);
        reset();
    }
    void TearDown() override {
        if (g_fdinfo != nullptr) mFM_Field_dt();
        reset();
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        common_data.room_owner = 0;
        common_data.field_type = 0;
        common_data.last_scene_no = 0;
        recording = false;
    }
    void reset() {
        recording = true;
        calls.clear();
        seen.clear();
        carpet_se = 0;
        for (u32 p = 0; p < 4; p++) mEv_ClearPersonalEventFlag(p);
        trees_die = false;
        start_unit = nullptr;
    }
    // Start the field of a scene; the music calls it made.
    std::vector<std::string> start(s32 scene, u8 wipe = 0) {
        Save_Set(scene_no, scene);
        common_data.room_owner = 0xFFFF;
        play->wipe_type = wipe;
        calls.clear();
        mFM_FieldInit(play.get());
        std::vector<std::string> music;
        for (const std::string& c : calls)
            if (c.rfind("scene_mode", 0) == 0 || c.rfind("museum_status", 0) == 0) music.push_back(c);
        return music;
    }
    std::unique_ptr<Game_play> play;
};

TEST_F(FieldStart, TownStartRunsItsStepsInOrder) {
    // The player starts on a grown tree at unit (7, 2) of saved block (3, 3).
    Actor_data start_rec{};
    start_rec.position = {(s16)(3 * 640 + 7 * 40 + 20), 0, (s16)(3 * 640 + 2 * 40 + 20)};
    play->player_data = &start_rec;
    start_unit = &Save_Get(fg)[(3 - 1) * 5 + (3 - 1)][2 * 16 + 7];
    *start_unit = 0x0804;
    trees_die = true;
    carpet_se = 9;
    common_data.field_ctor_flag = 1;
    common_data.field_type = 7;
    mFI_StartBlockLeave();  // left over from the scene before
    Save_Set(scene_no, 7);
    calls.clear();
    mFM_FieldInit(play.get());
    EXPECT_EQ(mFI_InStartBlock(), 1) << "a field starts with the player in its first block";

    const std::vector<std::string> want = {
        "ClearColKeep", "ChangeCedar2Tree", "RenewalFgItem", "KillTree", "RepairErrorDeposit", "SetXmasTree",
        "SetNpcHomeYpos", "SendRegisteredGoodbyMail", "GetCarpetSEIdx", "scene_mode 1"};
    EXPECT_EQ(calls, want);
    ASSERT_EQ(seen.size(), 9u);
    // The field exists from the first neighbour on; the field type and the
    // border wear come before the renewal.
    EXPECT_TRUE(seen[0].field);
    EXPECT_EQ(seen[0].field_type, 7) << "the field type is set after the collision keep is cleared";
    EXPECT_EQ(seen[0].border_attr, 0u);
    EXPECT_EQ(seen[1].field_type, 0);
    EXPECT_EQ(seen[1].border_attr, 2u) << "worn grass before the renewal";
    // The god hand comes after the renewal and before the buried-item repair.
    EXPECT_EQ(seen[2].start_item, 0x0804);
    EXPECT_EQ(seen[4].start_item, 0x0070);
    // The floor sound is stored and the constructors' byte cleared last.
    EXPECT_EQ(seen[8].ctor_flag, 1);
    EXPECT_EQ(common_data.floor_se_idx, 9);
    EXPECT_EQ(common_data.field_ctor_flag, 0);
    EXPECT_EQ(g_fdinfo->field_id, 0);

    mFM_Field_dt();
    EXPECT_EQ(g_fdinfo, nullptr);
    EXPECT_EQ(common_data.last_field_id, 0);
}

TEST_F(FieldStart, TitleDemoAndIndoorStartsSkipTheTownSteps) {
    start(32);
    Item_no item = 0;
    ASSERT_TRUE(mFI_GetBlockUtNum2FG(&item, 5, 5, 14, 8));
    EXPECT_EQ(item, 0x080C);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetNpcHomeYpos"), 0);
    mFM_Field_dt();

    common_data.field_type = 7;
    start(9);  // a shop: indoors, no border wear, no god hand
    EXPECT_EQ(common_data.field_type, 3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "KillTree"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SendRegisteredGoodbyMail"), 1);
    mFM_Field_dt();
    EXPECT_EQ(common_data.last_field_id, 0x3001);
}

TEST_F(FieldStart, MusicModeByFieldKindSceneAndEvents) {
    using V = std::vector<std::string>;
    struct Case {
        s32 scene;
        u8 wipe;
        s32 intro, gate;
        V music;
    } cases[] = {
        {7, 0, 0, 0, {"scene_mode 1"}},
        {7, 0, 1, 1, {"scene_mode 9"}},
        {7, 0, 0, 1, {"scene_mode 8"}},
        {33, 0, 0, 0, {}},
        {37, 0, 0, 0, {"scene_mode 15", "museum_status 5"}},
        {39, 0, 1, 0, {"scene_mode 15", "museum_status 3"}},
        {37, 6, 0, 0, {"museum_status 5"}},
        {9, 6, 0, 0, {}},
        {50, 0, 0, 0, {"scene_mode 16"}},
        {9, 0, 0, 0, {"scene_mode 2"}},
        {9, 0, 1, 0, {"scene_mode 10"}},
        {20, 0, 0, 0, {"scene_mode 2"}},
        {6, 0, 0, 0, {"scene_mode 2"}},
        {19, 0, 0, 0, {"scene_mode 3"}},
        {34, 0, 0, 0, {"scene_mode 3"}},
        {15, 0, 0, 0, {"scene_mode 4"}},
        {49, 0, 0, 0, {"scene_mode 4"}},
    };
    for (const Case& c : cases) {
        set_arrival(c.intro, c.gate);
        EXPECT_EQ(start(c.scene, c.wipe), c.music) << "scene " << c.scene << " wipe " << (int)c.wipe;
        mFM_Field_dt();
    }
}

TEST_F(FieldStart, LeavingTheMuseumResetsItsMusic) {
    struct {
        s32 from, to;
        bool reset;
    } cases[] = {{37, 7, true}, {37, 36, false}, {35, 39, false}, {9, 7, false}};
    for (const auto& c : cases) {
        start(c.from);
        const u16 id = g_fdinfo->field_id;
        common_data.last_scene_no = c.from;
        Save_Set(scene_no, c.to);
        calls.clear();
        mFM_Field_dt();
        EXPECT_EQ(calls, c.reset ? std::vector<std::string>{"museum_status 0"} : std::vector<std::string>{})
            << c.from << " -> " << c.to;
        EXPECT_EQ(common_data.last_field_id, id);
    }
}

TEST_F(FieldStart, FieldTypeOfTheRoomPlayed) {
    struct {
        s32 scene;
        u16 owner;
        u8 player;
        s32 host;  // house hosting the island, -1 none
        s32 intro;
        u8 type;
    } cases[] = {
        {7, 0xFFFF, 1, -1, 0, 0},  {20, 1, 1, -1, 0, 1}, {20, 1, 1, -1, 1, 3}, {20, 2, 1, -1, 0, 3},
        {20, 1, 4, -1, 0, 3},      {47, 1, 1, 1, 0, 1},  {47, 1, 1, 2, 0, 3},  {47, 1, 1, -1, 0, 3},
        {6, 0xE001, 1, -1, 0, 2},  {9, 0xFFFF, 1, -1, 0, 3},
    };
    mHS_house_init();  // each player in the house of the same number
    for (const auto& c : cases) {
        for (Home_info& h : Save_Get(homes)) h.island.host_house = -1;
        if (c.host >= 0) Save_Get(homes)[c.host].island.host_house = c.host;
        common_data.player_no = c.player;
        set_arrival(c.intro, 0);
        Save_Set(scene_no, c.scene);
        common_data.room_owner = c.owner;
        mFM_FieldInit(play.get());
        EXPECT_EQ(common_data.field_type, c.type)
            << "scene " << c.scene << " owner " << c.owner << " player " << (int)c.player << " host " << c.host;
        mFM_Field_dt();
    }
    common_data.player_no = 0;
}

}  // namespace
