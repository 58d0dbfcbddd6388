// The start data: what a game start writes into the common data before play
// begins. Each mode's first half builds or checks the town and the player;
// the second half runs the town's daily renewal. Almost every step belongs
// to the subsystem that owns the data; this file fixes the order and the
// few values it sets itself.
#include "m_start_data_init.h"

#include "services/lb_rtc.h"
#include "field/m_all_grow.h"
#include "field/m_cockroach.h"
#include "frame/m_common_data.h"
#include "villagers/m_npc_sick.h"
#include "camera_events/m_event.h"
#include "field/m_field_assessment.h"
#include "field/m_field_make.h"
#include "field/m_field_pal.h"
#include "field/m_field_reserve.h"
#include "field/m_field_services.h"
#include "field/m_field_shell.h"
#include "player_records/m_home.h"
#include "field/m_island.h"
#include "frame/m_kankyo.h"
#include "m_land.h"
#include "villagers/m_mail.h"
#include "field/m_mushroom.h"
#include "villagers/m_npc_friendship.h"
#include "frame/m_play.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "villagers/m_quest.h"
#include "villagers/m_quest_contest.h"
#include "villagers/m_quest_lost.h"
#include "villagers/m_quest_reserve.h"
#include "field/m_random_field.h"
#include "message/m_string.h"
#include "services/m_time.h"
#include "submenu/m_calendar.h"
#include "villagers/m_town_tune.h"
#include "frame/game.h"
#include "frame/game_neighbours.h"
#include "frame/play_neighbours.h"
#include "scenes/scene_neighbours.h"
#include "start_neighbours.h"
#include "libcq/qrand.h"
#include "sdk/os.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Runs a game start in two halves around the shared common_data and its save image.
// mSDI_StartDataInit settles the mode and calls mSDI_StartInitBefore, which hands over to one
// function per mode through a table. Only when that function returns 1 does mSDI_StartInitAfter
// run. The halves share no arguments beyond game and mode: the current player and the town pass
// between them through common_data, so the first half has to come first. Inside each half the
// order of calls matters too, since later steps work on what earlier ones cleared or filled.
s32 mFI_BlockDepositOFF(u16* rows, s32 lx, s32 lz);
#include "villagers/m_post_office.h"

namespace {

// Offsets into the town's save image that only this code writes.
constexpr u32 kBgTexIdx = 148612;
constexpr u32 kRandom148618 = 148618;
constexpr u32 kRandom148620 = 148620;
constexpr u32 kRandom142104 = 142104;
constexpr u32 kIslandWord = 185956;
constexpr u32 kMotherMail = 143076;
// Byte offsets of four lbRTC_time records in the save image. A new town fills all four with 0xFF
// bytes.
constexpr u32 kClearedTimes[] = {143068, 143238, 143246, 185976};

// Offsets inside a house record.
constexpr u32 kHomeOwnerA = 40;
constexpr u32 kHomeOwnerB = 42;
constexpr u32 kHomeRoomChange = 34;
constexpr u32 kHomeSize = 38;
constexpr u32 kHomeWobbletMsg = 8588;
// Four slots of 8 bytes each start here, so they end at 8588, exactly where the message begins.
constexpr u32 kHomeWobblets = 8556;
constexpr u32 kHomeWobbletWord = 8664;

// Lies inside the range 0x2100 to 0x2103 that mSDI_ClearMoneyPlayerHomeStationBlock picks up from
// the ground.
constexpr u16 kMoneyBag = 0x2100;
constexpr u16 kFirstJobItem1 = 0x1E98, kFirstJobItem2 = 0x313C, kFirstJobItem3 = 0x3138;

u8* image() { return common_data.save.image; }
// Gives the record as raw bytes so that the offsets above can be added to it. The index is not
// checked; the callers here pass 0 to 3.
u8* home_bytes(s32 i) { return reinterpret_cast<u8*>(&Save_Get(homes)[i]); }

// The event record of the game: the play scene's own, else one for the
// start scenes that have none.
Game_play_event l_start_event;
// The cast to Game_play holds only while play_main is the running exec, which is why that is
// tested first. A null game or another scene gets the static record, so both halves of such a
// start work on the same events.
Game_play_event* event_of(Game* game) {
    if (game != nullptr && game->exec == play_main) return &reinterpret_cast<Game_play*>(game)->event;
    return &l_start_event;
}

// Turns the no_game flag into a null game for the subsystem calls. mSDI_StartDataInit passes 1, so
// through it they get null, while event_of still sees the real game.
Game* opt(Game* game, s32 no_game) { return no_game ? nullptr : game; }

void start_time(void) { lbRTC_GetTime(&common_data.start_time); }

// Sets the number and the record pointer together so that they name the same player. The number
// must already be in range, because it indexes private_info directly.
void make_current(s32 player_no) {
    common_data.player_no = static_cast<u8>(player_no);
    common_data.now_private = &Save_Get(private_info)[player_no];
}

// The four ranges are inclusive and the gaps between them count as no tree: 0x083C to 0x084E,
// 0x085C and 0x0862 give false.
bool is_tree(u16 item) {
    return (item >= 0x0800 && item <= 0x083B) || (item >= 0x084F && item <= 0x085B) ||
           (item >= 0x085D && item <= 0x0861) || (item >= 0x0863 && item <= 0x0868);
}

// The field is stored by block, five blocks to a row, then by unit, sixteen to a row. For example
// unit(2, 2, 7, 1) is block 12, entry 23.
u16* unit(s32 bx, s32 bz, s32 ux, s32 uz) { return &Save_Get(fg)[5 * bz + bx][16 * uz + ux]; }

}  // namespace

void ruvex_emu_initial_common_data(void) {}

// Truncation gives five equally wide steps, 0x2800 to 0x2804. A draw of 0.5 becomes 2.5, then 2,
// and so 0x2802.
void decide_fruit(u16* fruit) { *fruit = static_cast<u16>(0x2800 + static_cast<s32>(fqrand() * 5.0f)); }

// Yields 0, 1 or 2.
void decide_fish_location(u8* location) { *location = static_cast<u8>(fqrand() * 3.0f); }

// Loads the string once and copies the whole 64-byte buffer into each of the four houses, so the
// field has the same bytes everywhere.
void title_game_haniwa_data_init(void) {
    u8 text[64];
    mString_Load_StringFromRom(text, sizeof(text), 1372);
    for (s32 i = 0; i < 4; i++) {
        u8* home = home_bytes(i);
        std::memcpy(home + kHomeWobbletMsg, text, sizeof(text));
        // Clears just the first two bytes of each 8-byte slot; the other six keep what they held.
        for (s32 w = 0; w < 4; w++) std::memset(home + kHomeWobblets + 8 * w, 0, 2);
        std::memset(home + kHomeWobbletWord, 0, 4);
    }
}

void mSDI_PullTreeUT(u16* item) {
    if (is_tree(*item)) *item = 0;
}

// Walks one column of a block from top to bottom, 16 units apart. The block is the flat index, not
// an x and z pair.
void mSDI_PullTreeBlock(s32 block, s32 column) {
    for (s32 uz = 0; uz < 16; uz++) mSDI_PullTreeUT(&Save_Get(fg)[block][16 * uz + column]);
}

// Clears the outermost columns of the field over six block rows: column 0 of the leftmost block
// and column 15 of the rightmost. For the last row, bz 5, those are blocks 25 and 29.
void mSDI_PullTree(void) {
    for (s32 bz = 0; bz < 6; bz++) {
        mSDI_PullTreeBlock(5 * bz + 0, 0);
        mSDI_PullTreeBlock(5 * bz + 4, 15);
    }
}

// Clears a square of two by two units at the top middle of block 12, columns 7 and 8 of rows 0 and
// 1.
void mSDI_PullTreeUnderPlayerBlock(void) {
    mSDI_PullTreeUT(unit(2, 2, 7, 0));
    mSDI_PullTreeUT(unit(2, 2, 8, 0));
    mSDI_PullTreeUT(unit(2, 2, 7, 1));
    mSDI_PullTreeUT(unit(2, 2, 8, 1));
}

void mSDI_ClearMoneyPlayerHomeStationBlock(void) {
    // Each pair is x, then z, so these are blocks 7 and 2.
    static const s32 blocks[2][2] = {{2, 1}, {2, 0}};
    for (const auto& b : blocks) {
        const s32 block = 5 * b[1] + b[0];
        for (s32 uz = 0; uz < 16; uz++) {
            for (s32 ux = 0; ux < 16; ux++) {
                u16* item = &Save_Get(fg)[block][16 * uz + ux];
                if (*item >= 0x2100 && *item <= 0x2103) {
                    // The item has to be handed over before its unit is zeroed, since the unit
                    // holds the only copy read here.
                    mPB_keep_item(*item);
                    *item = 0;
                    // The deposit rows use the same block index as the field, so the mark for this
                    // unit is dropped along with the item.
                    mFI_BlockDepositOFF(Save_Get(deposit)[block], ux, uz);
                }
            }
        }
    }
}

// Moves two runs of item numbers in block 7 onto one run of eight: 0xF001 to 0xF004 become 0xA000
// to 0xA003, and 0xF10E to 0xF111 become 0xA004 to 0xA007. The results lie outside both source
// ranges, so running it again changes nothing.
void mSDI_set_haniwa_post(void) {
    for (s32 i = 0; i < 256; i++) {
        u16* item = &Save_Get(fg)[5 * 1 + 2][i];
        if (*item >= 0xF001 && *item <= 0xF004) {
            *item = static_cast<u16>(*item - 0x5001);
        } else if (*item >= 0xF10E && *item <= 0xF111) {
            *item = static_cast<u16>(*item - 0x510A);
        }
    }
}

// Builds the whole town and has no failing path. Unlike the starts for an existing town it checks
// neither player_no nor the save, so the caller must pass a valid player number.
s32 mSDI_StartInitNew(Game* game, s32 player_no, s32 no_game) {
    u8* img = image();
    common_data.start_kind = 15;
    start_time();
    OSReport("player no -- %d\n", player_no);
    make_current(player_no);
    Private_info* priv = common_data.now_private;
    reinterpret_cast<u8*>(priv)[16] = 0;

    decide_fruit(&Save_Get(town_fruit));
    s32 bg = 0;
    mFM_DecideBgTexIdx(&bg);
    img[kBgTexIdx] = static_cast<u8>(bg);
    // The field start reads the ground set from its own byte.
    Save_Set(ground_tex_set, static_cast<u8>(bg));
    mFAs_ClearGoodField();

    // The size is that of the whole array, so the marks of every block are cleared before a new
    // field is made.
    std::memset(Save_Get(deposit), 0, sizeof(Save_Get(deposit)));
    Save_Set(dust_flag, 0);

    mLd_LandDataInit();
    mRF_RenewIslandPattern();
    std::memset(img + kIslandWord, 0, 2);

    mFM_InitFgCombiSaveData(opt(game, no_game));
    // Trees are pulled before the two mAGrw calls further down change tree items, so those calls
    // work on the trees that remain.
    mSDI_PullTree();
    mSDI_PullTreeUnderPlayerBlock();
    mFM_SetBlockKindLoadCombi(opt(game, no_game));
    mAGrw_ChangeTree2FruitTree();
    mAGrw_ChangeTree2Cedar();

    mMld_SetDefaultMelody();
    mEv_ClearEventSaveInfo(&Save_Get(event_save));
    // Takes the real game even when no_game is set, so a running play scene has its own event
    // record initialised.
    mEv_init(event_of(game));
    mNpc_InitNpcAllInfo(no_game);

    for (s32 i = 0; i < 4; i++) {
        mPr_ClearPrivateInfo(&Save_Get(private_info)[i]);
        u8* home = home_bytes(i);
        // House i starts out with owner number i, matching the player records by index.
        home[kHomeOwnerA] = static_cast<u8>(i);
        home[kHomeOwnerB] = static_cast<u8>(i);
        std::memset(home + kHomeRoomChange, 0, 4);
        std::memset(home + kHomeSize, 0, 2);
        mPr_ClearMotherMailInfo(img + kMotherMail + 16 * i);
    }
    // Must follow the loop, which clears all four player records, including the current one.
    mPr_InitPrivateInfo(priv);
    mNpc_SetRemoveAnimalNo(&Save_Get(remove_animal_no), Save_Get(animals), -1);
    title_game_haniwa_data_init();

    mPB_police_box_init(opt(game, no_game));
    // The post office's record of a new town: no letters, both leaflets
    // done, the first delivery due now.
    mPO_post_office_init();
    mSN_snowman_init();
    mHS_house_init();
    mGH_animal_return_init();
    mMC_mask_cat_init();
    mDE_maskcat_init(&Save_Get(mask_cat));

    lbRTC_time cleared;
    std::memset(&cleared, 0xFF, sizeof(cleared));
    // Every byte of the source is 0xFF, so no field of these times holds a real date.
    for (u32 off : kClearedTimes) lbRTC_TimeCopy(reinterpret_cast<lbRTC_time*>(img + off), &cleared);

    img[kRandom142104] = static_cast<u8>(fqrand() * 15.0f);
    // Given after the record has been both cleared and initialised, so neither step can undo it.
    mPr_SetPossessionItem(priv, 0, kMoneyBag, 2);
    s32 r = 1 + static_cast<s32>(fqrand() * 30.0f);
    // Skips the value 4: the draw gives 1 to 30, and anything above 3 moves up by one, leaving 1
    // to 3 and 5 to 31. A draw of 0.1 gives 4, which is stored as 5.
    if (r > 3) r++;
    img[kRandom148618] = static_cast<u8>(r);
    img[kRandom148620] = static_cast<u8>(fqrand() * 4.0f);

    mHm_SetNowHome();
    mCkRh_InitGokiSaveData_AllRoom();
    mNW_InitMyOriginal();
    mNW_InitNeedleworkData();
    mEv_2nd_init(event_of(game));
    ruvex_emu_initial_common_data();
    mRmTp_SetDefaultLightSwitchData(1);
    mFI_PullTanukiPathTrees();
    common_data.start_clear_byte = 0;
    mNpc_ClearSick(&Save_Get(sick_animal));
    return 1;
}

// Adds a player to an existing town, leaving the other player records alone. On a refusal it
// returns 0 with start_kind and the start time already written, but with the current player
// unchanged.
s32 mSDI_StartInitNewPlayer(Game* game, s32 player_no, s32 no_game) {
    common_data.start_kind = 16;
    start_time();
    if (player_no < 0 || player_no >= PLAYER_NUM) return 0;
    Private_info* priv = &Save_Get(private_info)[player_no];
    // A slot whose id already passes the check is refused, so a resident cannot be overwritten.
    // mSDI_StartInitFrom makes the opposite test.
    if (!mFRm_CheckSaveData() || mPr_CheckPrivate(&priv->personal_id)) return 0;

    mPr_InitPrivateInfo(priv);
    common_data.now_private = priv;
    mPr_SetPossessionItem(priv, 0, kMoneyBag, 2);
    common_data.player_no = static_cast<u8>(player_no);
    reinterpret_cast<u8*>(priv)[16] = 0;

    mNW_InitOneMyOriginal(player_no);
    mCkRh_InitGokiSaveData_InitNewPlayer();
    mNpc_HealSick(&Save_Get(sick_animal));

    mRF_RenewIslandPattern();
    mFM_RenewalIslandFg(opt(game, no_game));
    mFM_SetBlockKindLoadCombi(opt(game, no_game));
    mEv_init_force(event_of(game));
    mSP_ExchangeLineUp_InGame(opt(game, no_game));

    mNpc_SetRemoveAnimalNo(&Save_Get(remove_animal_no), Save_Get(animals), -1);
    mSDI_ClearMoneyPlayerHomeStationBlock();
    mRmTp_SetDefaultLightSwitchData(1);
    mFI_PullTanukiPathTrees();
    mHm_SetNowHome();
    return 1;
}

// Starts an existing resident, with in_town choosing between two paths. A value of 1 keeps the
// belongings; any other value empties them.
s32 mSDI_StartInitFrom(Game* game, s32 player_no, s32 no_game) {
    common_data.start_kind = 7;
    start_time();
    if (player_no < 0 || player_no >= PLAYER_NUM) return 0;
    Private_info* priv = &Save_Get(private_info)[player_no];
    if (!mFRm_CheckSaveData() || !mPr_CheckPrivate(&priv->personal_id)) return 0;

    if (priv->in_town == 1) {
        make_current(player_no);
        mHm_SetNowHome();
        mFM_SetBlockKindLoadCombi(opt(game, no_game));
        mEv_init_force(event_of(game));
        mHsRm_GetHuusuiRoom(opt(game, no_game), player_no);
        mCkRh_DecideNowGokiFamilyCount(player_no);
        mSP_ExchangeLineUp_InGame(opt(game, no_game));
        mNpc_SetRemoveAnimalNo(&Save_Get(remove_animal_no), Save_Get(animals), -1);
        mMkRm_MarkRoom(opt(game, no_game));
        mRmTp_SetDefaultLightSwitchData(2);
        mQst_SetLostAfterRecovery(&priv->personal_id);
        return 1;
    }

    // The belongings left with a passport and never came back: the player
    // starts with empty pockets and shows as a decoy.
    common_data.player_decoy_flag = 1;
    // Set back to 1 here, so the next start from this record takes the ordinary path and the
    // belongings are emptied just once.
    priv->in_town = 1;
    make_current(player_no);
    mHm_SetNowHome();
    mFM_SetBlockKindLoadCombi(opt(game, no_game));
    mHsRm_GetHuusuiRoom(opt(game, no_game), player_no);
    mCkRh_DecideNowGokiFamilyCount(player_no);
    mSP_ExchangeLineUp_InGame(opt(game, no_game));
    mNpc_SetRemoveAnimalNo(&Save_Get(remove_animal_no), Save_Get(animals), -1);
    std::memset(priv->pockets, 0, sizeof(priv->pockets));
    priv->ticket_month = 0;
    priv->ticket_count = 0;
    // Cleared together with the pockets, so no slot keeps the condition of an item that is gone.
    std::memset(priv->pocket_cond, 0, sizeof(priv->pocket_cond));
    priv->money = 0;
    mQst_ClearDelivery(priv->delivery, mPr_DELIVERY_NUM);
    // The single lost quest goes through the same routine as the delivery array, as an array of
    // one.
    mQst_ClearDelivery(&priv->lost_quest, 1);
    mQst_ClearErrand(priv->errand, mPr_ERRAND_NUM);
    mMkRm_MarkRoom(opt(game, no_game));
    mRmTp_SetDefaultLightSwitchData(2);
    return 1;
}

// Does not make player_no current but works with the now_private already set. Numbers above 4
// leave start_kind as it was.
s32 mSDI_StartInitPak(Game* game, s32 player_no, s32 no_game) {
    if (player_no <= 4) common_data.start_kind = 7;
    if (!mFRm_CheckSaveData()) return 0;
    mFM_SetBlockKindLoadCombi(opt(game, no_game));
    mHm_SetNowHome();
    mEv_init_force(event_of(game));
    mHsRm_GetHuusuiRoom(opt(game, no_game), player_no);
    mCkRh_DecideNowGokiFamilyCount(player_no);
    mSP_ExchangeLineUp_InGame(opt(game, no_game));
    mNpc_SetRemoveAnimalNo(&Save_Get(remove_animal_no), Save_Get(animals), -1);
    mNpc_SetReturnAnimal(mNpc_GetInAnimalP());
    mNpc_SendRegisteredGoodbyMail();
    // With no current player there is no id to pass, so this step is skipped and the start goes
    // on.
    if (common_data.now_private != nullptr) mQst_SetLostAfterRecovery(&common_data.now_private->personal_id);
    mMkRm_MarkRoom(opt(game, no_game));
    mEv_SetGateway();
    mRmTp_SetDefaultLightSwitchData(2);
    return 1;
}

// Returns 1 so that the daily renewal still runs in this mode.
s32 mSDI_StartInitErr(Game*, s32, s32) { return 1; }

s32 mSDI_StartInitBefore(Game* game, s32 player_no, s32 mode, s32 no_game) {
    using First = s32 (*)(Game*, s32, s32);
    // Indexed by mode, so the order must match the mSDI_MODE values. The range check relies on
    // mSDI_MODE_ERR being the last of them.
    static const First first[] = {mSDI_StartInitNew, mSDI_StartInitNewPlayer, mSDI_StartInitFrom,
                                  mSDI_StartInitPak, mSDI_StartInitErr};
    if (mode < 0 || mode > mSDI_MODE_ERR) mode = mSDI_MODE_NEW;
    // Must come before the mode's function, because mSDI_StartInitPak sets the gateway again near
    // its end.
    mEv_UnSetGateway();
    return first[mode](game, player_no, no_game);
}

// Runs for every mode once the first half has succeeded. It reads now_private once at the top, so
// the current player must be settled by then.
void mSDI_StartInitAfter(Game* game, s32 renew_reserve, s32 mode, s32 list_flag) {
    u8* img = image();
    Sick_animal* sick = &Save_Get(sick_animal);
    Private_info* priv = common_data.now_private;

    common_data.letter_scan_no[0] = 0xFFFF;
    mEA_InitLetterScanla();
    common_data.letter_scan_no[1] = 0xFFFF;

    mNpc_RenewalAnimalMemory();
    // Comes well before the sickness steps near the end, which then find this case already healed.
    if (mLd_PlayerManKindCheck() == 0 && mEv_CheckFirstJob() == 1) mNpc_HealSick(sick);

    mNpc_ForceRemove();
    // The result is kept until the event letters go out much later, so the renewal is asked for
    // only once per start.
    const s32 first_today = mTM_renewal_renew_time();
    mEv_ClearEventInfo();
    mEnv_DecideWeather_NormalGameStart();
    mMl_start_send_mail();
    mPO_first_work();
    mTM_set_season();

    mAGrw_ClearAllShine_Stone();
    mAGrw_RestoreStoneShine(common_data.player_no);
    mFAs_SetFieldRank();

    mEv_2nd_init(event_of(game));
    mEv_alarm_init();
    mAN_regist_add_npc();
    mNpc_Grow();
    mNpc_BuildIslandAnimalHome();
    Kabu_manager();

    mNpc_InitNpcData();
    // The list is initialised before it is filled from the town's animals.
    mNpc_InitNpcList(common_data.npc_list, ANIMAL_NUM_MAX);
    mNpc_SetNpcList(common_data.npc_list, Save_Get(animals), ANIMAL_NUM_MAX, list_flag);
    mNpc_InitNpcList(&common_data.island_npc_list, 1);
    mNpc_ClearTalkInfo();

    if (renew_reserve == 1) mFM_RenewalReserve();

    mNpc_ChangePresentCloth();
    mQst_ClearNotSaveQuest(common_data.quest_not_save);
    mGH_check_delete();
    mMC_check_delete();
    mNpc_ClearIslandNpcRoomData();
    mFM_SetIslandNpcRoomData(game, list_flag);

    mCD_calendar_check_loaded();
    mCD_calendar_wellcome_on();
    mBm_check_birthday_msg();

    mPr_SetItemCollectBit(kFirstJobItem1);
    mPr_SetItemCollectBit(kFirstJobItem2);
    mPr_SetItemCollectBit(kFirstJobItem3);

    mAP_decide_today_hby_game();

    // Runs for every start from the town, but for a passport start only when the kind check gives
    // 0. New, new player and error starts skip it.
    if (mode == mSDI_MODE_FROM || (mode == mSDI_MODE_PAK && mLd_PlayerManKindCheck() == 0)) mNpc_SetParentNameAllAnimal();

    mNPS_set_all_schedule_area();
    mNpcW_InitNpcWalk();
    mHm_CheckRehouseOrder();
    decide_fish_location(&common_data.fish_location);
    mTRC_init();
    common_data.goki_room_pending = 0;
    common_data.fish_spawn_flags = 0;
    mNtc_auto_nwrite_time_ct();

    mPr_SendMailFromMother();
    mNpc_Remail();
    mPr_SendForeingerAnimalMail(priv);
    mPr_StartSetCompleteTalkInfo();
    mMsm_SendInformationMail();
    mMsm_SendCompMail();
    mEv_send_event_letters(first_today);

    mFI_SetFirstSetShell();
    mMsr_FirstClearMushroom();
    mSN_decide_msg();

    if (priv != nullptr) mPr_RenewalMapInfo(priv->map, mPr_MAP_NUM, img + 20);

    mSP_SetTanukiShopStatus();
    mEnv_DecideTodayWindPowerRange();
    mFI_SetClimate(0);
    mISL_RestoreIsland();
    common_data.island_npc_start_pos = 255;
    common_data.island_npc_start_pos_z = 255;
    common_data.newcomer_regist = 255;

    mMpswd_SendHPMail();
    mQst_InitReserveAll();
    mQst_SetReverveAll();
    mISL_ClearNowPlayerAction_land();
    mQst_ClearOfferTalk();
    mQst_SendRemailAll();

    // Healing and worsening come before mQst_OccurSick, so a sickness that begins in this start is
    // not also healed or worsened by it.
    mNpc_HealingSick(sick);
    mNpc_GetWorseSickAnimal(sick);
    if (mode != mSDI_MODE_NEW && mode != mSDI_MODE_NEW_PLAYER) mQst_OccurSick();
    mQst_SetRewardSick();
    mQst_ClearTalkSelect();

    mSDI_set_haniwa_post();
}

// Returns the first half's result unchanged when it is not 1, and then nothing of the daily
// renewal has run.
s32 mSDI_StartDataInit(Game* game, s32 player_no, s32 mode) {
    // Indexed by mode; only a new game renews the reserves.
    static const s32 renew_reserve[] = {1, 0, 0, 0, 0};
    // Limited here as well as in mSDI_StartInitBefore, which corrects only its own copy. The table
    // above and the second half need a valid mode too.
    if (mode < 0 || mode > mSDI_MODE_ERR) mode = mSDI_MODE_NEW;
    const s32 result = mSDI_StartInitBefore(game, player_no, mode, 1);
    if (result != 1) return result;
    mSDI_StartInitAfter(game, renew_reserve[mode], mode, 1);
    return 1;
}
