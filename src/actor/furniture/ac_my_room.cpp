// The room manager actor: its construction from the room's item layers, its
// frame, its draw and tear-down, its clip, the room's cockroaches and the
// player's surprise at them, the waltz tempo and the melody.
#include "actor/furniture/ac_my_room.h"
#include "actor/furniture/ac_ftr_kinds.h"
#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "field/m_cockroach.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "player/m_player_lib.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "pc_main.h"
#include "frame/data_objects.h"
#include "pc_data_objects.h"

#include <cstring>
#include "player_records/m_home_info_types.h"

// Neighbours whose headers this file does not include.
void mRmTp_MakeMelodyData(void);
u8* mRmTp_GetMelodyData(void);
s32 mSM_CheckAbleChange_unable_shutter_label(Game_play* play, s32 label);
s32 mSM_CheckOwner_unable_shutter_label(Game_play* play, s32 label);
void mSM_Set_unable_shutter_label(Game_play* play, s32 label);
void mVnthbx_InitVar(void);
void mVnthbx_EndComm(void);
void pc_touch_room_draw(Game_play* play);
s32 mPlib_get_player_actor_main_index(Game_play* play);

Actor_profile actor_profile_11 = {aMR_PROFILE_ID,
                                 ACTOR_PART_BG,
                                 0,
                                 0x20000030,
                                 0x8002,
                                 3,
                                 {},
                                 sizeof(My_Room_actor),
                                 My_Room_Actor_ct,
                                 My_Room_Actor_dt,
                                 My_Room_Actor_move,
                                 My_Room_Actor_draw,
                                 nullptr};
extern Actor_profile My_Room_Profile __attribute__((alias("actor_profile_11")));

void (*aMR_sound_trg)(u16 num, const xyz_t* pos) = sAdo_OngenTrgStart;

namespace {

// Refreshed by the constructor and on each frame, and cleared on tear-down. aMR_Play gives it out
// only while the clip is published, so both end together.
Game_play* l_play = nullptr;

// Takes the place of the one-time cockroach setup once that has run, so the frame can call
// goki_proc without testing for null.
void none_goki(My_Room_actor*, Game_play*) {}

// A cell that holds any of these values cannot take a cockroach. Both the random placement and the
// one beside the player rely on this test.
bool blocks_goki(u16 item) {
    return aMR_IsFurnitureItem(item) || item == aMR_FILLER || item == 0xFFFF || item == 0xFFFE || item == 0xFE1E;
}

void set_clip(My_Room_actor* room) {
    My_Room_clip& c = room->clip;
    // Clearing first leaves null in each slot that is not assigned below.
    std::memset(&c, 0, sizeof(c));
    c.room = room;
    c.judge_breed_new_furniture = aMR_JudgeBreedNewFurniture;
    c.search_pickup_furniture = aMR_SearchPickupFurniture;
    c.furniture2itembag = aMR_Furniture2ItemBag;
    c.judge_player_action = aMR_JudgePlayerAction;
    c.player_move_furniture = aMR_PlayerMoveFurniture;
    c.ftr_id2wpos = aMR_ftrID2Wpos;
    c.unitnum2ftritemno_ftrid = aMR_UnitNum2FtrItemNoFtrID;
    c.ftrid2extinguish_furniture = aMR_FtrID2ExtinguishFurniture;
    c.redma_ftr_bank = aMR_RedmaFtrBank;
    c.reserve_furniture = aMR_ReserveFurniture;
    c.count_friend_furniture = aMR_CountFriendFurniture;
    c.judge_place_2nd_layer = aMR_JudgePlace2ndLayer;
    c.open_close_common_move = aMR_OpenCloseCommonMove;
    c.get_bed_action = reinterpret_cast<void*>(aMR_GetBedAction);
    c.mini_disk_common_move = aMR_MiniDiskCommonMove;
    c.set_leaf = aMR_SetLeaf;
    c.ftr2leaf = aMR_Ftr2Leaf;
    c.leaf_start_pos = aMR_LeafStartPos;
    c.pickup_ftr_layer = aMR_PickupFtrLayer;
    c.leaf_pickuped = aMR_LeafPickuped;
    c.ruvex_emu_common_move = aMR_RuvexEmuCommonMove;
    c.ftrno2bank_address = aMR_FtrNo2BankAddress;
    c.call_sit_down_ongen_pos_se = aMR_CallSitDownOngenPosSE;
    // Points into the room actor itself, so it is good only as long as the actor lives.
    c.clock_info = &room->clock_on_30;
    c.sound_melody = aMR_SoundMelody;
    c.check_danna_kill = aMR_CheckDannaKill;
    CLIP(aMR_CLIP_SLOT) = &room->clip;
    pc_log("[PC] room: clip published\n");
}

// The pieces of both layers as construction and the rebuild make them.
void build_pieces(My_Room_actor* room, Game_play* play) {
    aMR_MakeFurnitureActor(room, play, 0);
    aMR_MakeFurnitureActor(room, play, 1);
    room->fit_ftr = -1;
}

// Counts the cells of both 16 by 16 layers that hold a furniture item. The constructor logs the
// difference from the pieces built: 40 items with 35 built reports 5 left.
s32 count_layer_furniture(void) {
    s32 n = 0;
    for (s32 l = 0; l < 2; l++) {
        const Item_no* fg = aMR_GetLayerTopFg(l);
        if (fg == nullptr) continue;
        for (s32 u = 0; u < 256; u++) n += aMR_IsFurnitureItem(fg[u]) ? 1 : 0;
    }
    return n;
}

}  // namespace

My_Room_actor* aMR_Room(void) {
    My_Room_clip* c = static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT));
    return c != nullptr ? c->room : nullptr;
}

Game_play* aMR_Play(void) { return aMR_Room() != nullptr ? l_play : nullptr; }

// The arguments have no influence; the answer rests on the field type alone.
s32 aMR_CheckRoomOwner(s32, void*, void*) { return common_data.field_type == 1; }

void My_Room_Actor_ct(Actor* actor, Game_play* play) {
    My_Room_actor* room = reinterpret_cast<My_Room_actor*>(actor);
    l_play = play;
    // The shared work is wiped before anything is stored in it, so pointers and counts of an
    // earlier room cannot carry over.
    std::memset(&l_aMR_work, 0, sizeof(l_aMR_work));
    room->scene = common_data.save.save.scene_no;
    // Kinds are bound to the profiles before any piece is made, because build_pieces below
    // constructs furniture that depends on them.
    aMR_BindFurnitureKinds();
    aMR_RefreshProfiles(-1);
    set_clip(room);
    aMR_InitFurnitureWork();
    aMR_SetMelodyData();
    // Cockroaches are left to the first frame: the frame calls this pointer, and the setup
    // replaces it with none_goki when done.
    room->goki_proc = aMR_GokiInfoCt;
    aMR_GetSavedWaltzTempo();
    // The limit has to be known before the records are cleared, since it sizes both memsets: one
    // Ftr_record and one used byte per slot.
    l_aMR_work.len = aMR_GetSceneFurnitureMax();
    aMR_SecureFurnitureRam();
    // Without record memory the clearing is skipped; aMR_AllFurnitureDestruct and
    // aMR_ClearChangeSwitchFlag test for the same case.
    if (l_aMR_work.records != nullptr) {
        std::memset(l_aMR_work.records, 0, sizeof(Ftr_record) * (size_t)l_aMR_work.len);
        std::memset(l_aMR_work.used, 0, (size_t)l_aMR_work.len);
    }
    aMR_SecureFurnitureBank(room);
    aMR_InitHaniwaOnTable(room);
    room->player_action = 0;
    aMR_InitFurnitureBankTable();
    room->bgm_request_ftr = nullptr;
    room->bgm_ftr = nullptr;
    room->bgm_request = -1;
    room->bgm_now = -1;
    room->pickup_ftr = -1;
    room->fit_ftr = -1;
    build_pieces(room, play);
    common_data.room_built = 1;
    aMR_MakeItemDataInFurniture();
    aMR_DeleteMusicWhichMusicBoxDontHave();
    aMR_InitDummyKeyAnime(room);
    room->turn_armed = 1;
    room->sit_timer = room->bed_timer = 0;
    room->msg_now = room->msg_next = 0;
    aMR_ClearSwitchSaveData(room);
    aMR_OneMDFurnitureSwitchOn();
    if (room->scene == 48) aMR_SetMDIslandNPC();
    room->emu_request = 0;
    room->emu_go = 0;
    mCkRh_InitCanLookGokiCount();
    // Written back at once, so that a save before the first frame keeps them.
    aMR_SaveSwitchData(room);
    aMR_SaveHaniwaStepData(room);
    const s32 built = aMR_CountFurniture();
    pc_log("[PC] room: scene %d, limit %d: %d built, %d left on the layer\n", room->scene, l_aMR_work.len, built,
           count_layer_furniture() - built);
}

void My_Room_Actor_move(Actor* actor, Game_play* play) {
    My_Room_actor* room = reinterpret_cast<My_Room_actor*>(actor);
    l_play = play;
    aMR_PC_SyncRoom(room, play);
    aMR_PC_KeepState(room, play);
    room->goki_proc(room, play);
    // The surprise is held back while the player is busy with a room action. The flag stays set,
    // so it is asked for again on a later frame.
    if (room->player_action == 0) aMR_RequestPlayerBikkuri(room, play);
    // The music's source is reported each frame, so the sound follows the piece when it is moved
    // or turned.
    if (!aMR_InShop() && room->bgm_ftr != nullptr && room->bgm_request != 27) {
        mBGMPsComp_MDPlayerPos_param_set(&room->bgm_ftr->position, (u16)room->bgm_ftr->angle_s,
                                         (s16)aMR_Fname2ConpoIndex(room->bgm_ftr->name),
                                         (u32)(uintptr_t)room->bgm_ftr);
    }
    aMR_SetReserveFurniture(room, play);
    if (room->bgm_wait > 0)
        room->bgm_wait--;
    else
        room->bgm_wait = 0;
    // A requested change of music waits until the countdown has run out and the message window is
    // hidden, so until then the request just stays pending.
    if (!aMR_InShop() && room->bgm_wait == 0 && room->bgm_request_ftr != nullptr &&
        mMsg_Check_MainHide(mMsg_Get_base_window_p()))
        aMR_ChangeMDBgm(room, room->bgm_request_ftr);
    aMR_MakeClockInfo(room, play);
    // The contact is rebuilt from scratch each frame; without the clearing, a touch from the last
    // frame would still be there for the contact handling below.
    std::memset(&room->contact[0], 0, sizeof(room->contact[0]));
    room->contact[0].slot = 100;
    aMR_RewriteFactorInfo(play);
    aMR_MngFtrContactAction(room, play);
    if (aMR_CheckRoomOwner(common_data.player_no, nullptr, nullptr))
        aMR_HouseOwnerMove(room, play);
    else
        aMR_HouseOtherMove(room, play);
    aMR_SetFtrDemoMsg(room, play);
    aMR_MessageControl(room, play);
    // Comes last, so that everything earlier in the frame can still see switch_changed. Wobblets,
    // for instance, start and stop on it. A switch thrown in one frame is therefore not taken for
    // a new one in the next.
    aMR_ClearChangeSwitchFlag();
}

void My_Room_Actor_draw(Actor* actor, Game_play* play) {
    My_Room_actor* room = reinterpret_cast<My_Room_actor*>(actor);
    aMR_DrawFurniture(room, play, 0, 1068);
    aMR_DrawFurniture(room, play, 1, 1068);
    aMR_DrawLeaf(room, play);
    pc_touch_room_draw(play);
}

// Takes down each piece in use while its record is still whole: collision, item, shared music and
// radio parts, weight, then the kind's own destructor. The slot is released last, so a second call
// finds nothing left to do.
void aMR_AllFurnitureDestruct(My_Room_actor* room) {
    sAdo_RhythmAllStop();
    if (l_aMR_work.used == nullptr) return;
    for (s32 i = 0; i < l_aMR_work.len; i++) {
        if (!l_aMR_work.used[i]) continue;
        Ftr_record* r = &l_aMR_work.records[i];
        // An id of -1 means no moving collision is registered. It is put back to -1 after the
        // removal, so the same id is not removed twice.
        if (r->move_bg_id != -1) mCoBG_CrossOffMoveBg(r->move_bg_id);
        r->move_bg_id = -1;
        aMR_KeepItem2Fg(r);
        const Ftr_profile* p = aMR_GetFurnitureProfile(r->name);
        if (p->flags & aMR_FLAG_MUSIC) aMR_MiniDiskCommonDt(r, room);
        if (p->flags & aMR_FLAG_RADIO) aMR_RadioCommonDt(r, room);
        aMR_MinusWeight(room, r);
        // Both the function table and its destructor are optional for a kind.
        if (p->func != nullptr && p->func->dt != nullptr) p->func->dt(r, aMR_FtrNo2BankAddress(r->name));
        l_aMR_work.used[i] = 0;
    }
}

void My_Room_Actor_dt(Actor* actor, Game_play*) {
    My_Room_actor* room = reinterpret_cast<My_Room_actor*>(actor);
    // Must come before the furniture memory is freed, as it walks the records and calls the
    // pieces' destructors.
    aMR_AllFurnitureDestruct(room);
    aMR_SaveSwitchData(room);
    aMR_FreeFurnitureRam(room);
    aMR_GokiInfoDt(room);
    aMR_FreeCardGameNames(room);
    CLIP(aMR_CLIP_SLOT) = nullptr;
    l_play = nullptr;
    mCkRh_SetGoingOutCottageTime(room->scene);
    s32& flags = common_data.emu_status;
    // Bit 8 wins over bit 16 and other bits are dropped: 24 becomes 8, 17 becomes 16 and 1 becomes
    // 0. Only the two kept states start the sub game's sound.
    if (flags & 8) {
        flags = 8;
        sAdo_SubGameStart();
    } else if (flags & 16) {
        flags = 16;
        sAdo_SubGameStart();
    } else {
        flags = 0;
    }
}

void aMR_ClearChangeSwitchFlag(void) {
    if (l_aMR_work.records == nullptr || l_aMR_work.used == nullptr) return;
    // Goes over all slots, used or not, so no stale flag waits in a slot for a later piece.
    for (s32 i = 0; i < l_aMR_work.len; i++) l_aMR_work.records[i].switch_changed = 0;
}

// ---- waltz tempo and melody

Na_rhythm_info* aMR_NowSceneWaltzTempo(void) {
    // Finds the tempo inside the saved room record, so writing through the pointer changes the
    // save data. In the player houses field id 0x6002 on floor 1 gives homes[2].room[1].tempo;
    // places without such a record give null.
    const s32 scene = common_data.save.save.scene_no;
    if (scene == 47) {
        Home_info* island = common_data.island_home;
        return island != nullptr ? &island->island.cottage.room.tempo : nullptr;
    }
    const s32 id = mFI_GetFieldId();
    if (id >= 0x6000 && id <= 0x6003) {
        const s32 floor = mFI_GetPlayerHouseFloorNo(scene);
        if (floor < 0 || floor > 2) return nullptr;
        return &common_data.save.save.homes[id & 3].room[floor].tempo;
    }
    return nullptr;
}

void aMR_GetSavedWaltzTempo(void) { sAdo_SetRhythmInfo(aMR_NowSceneWaltzTempo()); }

void aMR_SaveWaltzTempo(void) {
    Na_rhythm_info* t = aMR_NowSceneWaltzTempo();
    // The flag lets the tempo be stored once; further calls leave the record alone until the flag
    // is reset to 0. aMR_SaveWaltzTempo2 still stores the step data each time.
    if (t != nullptr && common_data.furniture_saved_tempo == 0) {
        sAdo_GetRhythmInfo(t);
        common_data.furniture_saved_tempo = 1;
    }
}

void aMR_SaveWaltzTempo2(void) {
    My_Room_actor* room = aMR_Room();
    if (room == nullptr) return;
    aMR_SaveWaltzTempo();
    aMR_SaveHaniwaStepData(room);
}

void aMR_SetMelodyData(void) { mRmTp_MakeMelodyData(); }
u8* aMR_GetMelodyData(void) { return mRmTp_GetMelodyData(); }

// ---- locks and shutter

void aMR_ThrowItem_FurnitureLock(void) {
    if (My_Room_actor* room = aMR_Room()) room->throw_lock = 1;
}
void aMR_ThrowItem_FurnitureUnlock(void) {
    if (My_Room_actor* room = aMR_Room()) room->throw_lock = 0;
}

s32 aMR_lock_camera_shutter(s32 label, Game_play* play) {
    // The shutter has one owner label at a time. Locking fails with 0 if the label may not take
    // it, and unlocking works only for the label that holds it, so one user cannot release
    // another's lock. Label 0 stands for unlocked.
    if (!mSM_CheckAbleChange_unable_shutter_label(play, label)) return 0;
    mSM_Set_unable_shutter_label(play, label);
    return 1;
}

s32 aMR_unlock_camera_shutter(s32 label, Game_play* play) {
    if (!mSM_CheckOwner_unable_shutter_label(play, label)) return 0;
    mSM_Set_unable_shutter_label(play, 0);
    return 1;
}

void aMR_InitVar(s32 label, Game_play* play) {
    aMR_lock_camera_shutter(label, play);
    mVnthbx_InitVar();
}

s32 aMR_EndComm(s32 label, Game_play* play) {
    // The communication is ended whether or not this label held the shutter, and the result is 0
    // either way.
    aMR_unlock_camera_shutter(label, play);
    mVnthbx_EndComm();
    return 0;
}

aMR_contact* aMR_GetContactInfoLayer1(void) {
    My_Room_actor* room = aMR_Room();
    // The frame clears and refills this entry, so read it afresh instead of keeping its contents
    // from one frame to the next.
    return room != nullptr ? &room->contact[0] : nullptr;
}

// ---- cockroaches

s32 aMR_MakeIndoorGoki(const xyz_t* point, s16 arg, s16 angle, Game_play* play) {
    if (play == nullptr) return 0;
    Actor* a = Actor_info_make_actor(&play->actor_info, play, aMR_COCKROACH_PROFILE, point->x, point->y, point->z, 0,
                                     angle, 0, -1, -1, -1, 0, arg, -1, -1);
    return a != nullptr;
}

// Gives the side of the square of cells, counted from row and column 1, in which a cockroach may
// appear. Scenes not listed give 0, and then none is placed at random.
static s32 goki_square(s32 scene) {
    switch (scene) {
    case 20: return 4;
    case 21:
    case 41: return 6;
    case 22:
    case 40:
    case 42:
    case 43:
    case 44:
    case 45:
    case 47: return 8;
    default: return 0;
    }
}

s32 aMR_RandomMakeIndoorGoki(s16 arg, Game_play* play) {
    const s32 n = goki_square(common_data.save.save.scene_no);
    const Item_no* fg = aMR_GetLayerTopFg(0);
    if (n == 0 || fg == nullptr) return 0;
    // Room for 8 by 8 cells, the largest square goki_square returns; a larger side there needs a
    // larger array here.
    s32 units[64];
    s32 c = 0;
    for (s32 z = 1; z <= n; z++)
        for (s32 x = 1; x <= n; x++)
            if (!blocks_goki(fg[x + 16 * z])) units[c++] = x + 16 * z;
    if (c == 0) return 0;
    // Every free cell is equally likely. With 10 free cells a draw of 0.37 gives entry 3, and the
    // next line keeps the index inside the list should the product reach c.
    s32 k = (s32)(fqrand() * (f32)c);
    if (k >= c) k = c - 1;
    xyz_t pos;
    if (!mFI_UtNum2CenterWpos(&pos, units[k] & 15, units[k] >> 4)) return 0;
    pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos(pos, 0.0f);
    return aMR_MakeIndoorGoki(&pos, arg, 0, play);
}

static void goki_made(My_Room_actor* room) {
    // Moves one cockroach from the room's hidden family to the visible count. aMR_GokiInfoDt adds
    // the visible ones back on leaving, so both counts must change together.
    mCkRh_CalcCanLookGokiCount(1);
    mCkRh_MinusGokiN_NowRoom(1, room->scene);
    // The player is startled once, by the first cockroach made; the pending flag keeps the second
    // and third from asking again.
    if (common_data.goki_room_pending == 0 && common_data.field_type == 1) {
        aMR_SetSurprise(room, -32768);
        common_data.goki_room_pending = 1;
    }
}

void aMR_GokiInfoCt(My_Room_actor* room, Game_play* play) {
    s32 n = mCkRh_NowSceneGokiFamilyCount();
    // At most three are shown at once, the same limit that aMR_MakeGokiburi and
    // aMR_CheckFtrAndGoki use.
    if (n > 3) n = 3;
    mCkRh_InitCanLookGokiCount();
    const s32 scene = room->scene;
    const bool first_near_player = scene == 20 || scene == 21 || scene == 22 || scene == 40 || scene == 47 ||
                                   (scene >= 42 && scene <= 45);
    for (s32 i = 0; i < n; i++) {
        s32 made = 0;
        if (i == 0) {
            Actor* player = get_player_actor_withoutCheck(play);
            if (first_near_player && player != nullptr) {
                static const f32 dx[4] = {10.0f, -10.0f, 15.0f, -15.0f};
                xyz_t pt = player->world.position;
                // The low two bits of the frame counter vary the side and distance: frame 6 gives
                // entry 2, so 15 units towards positive X.
                pt.x += dx[play->frame_counter & 3];
                pt.z -= 10.0f;
                pt.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(pt, 0.0f);
                const u16* cell = mFI_GetUnitFG(pt);
                // If the cell is taken, this cockroach is skipped without another try, and it
                // stays in the family count because goki_made is not called.
                if (cell != nullptr && !blocks_goki(*cell)) made = aMR_MakeIndoorGoki(&pt, 0, 0, play);
            }
        } else {
            made = aMR_RandomMakeIndoorGoki(0, play);
        }
        if (made) goki_made(room);
    }
    // Makes the setup run once; left in place, it would make more cockroaches on every frame.
    room->goki_proc = none_goki;
}

s32 aMR_MakeGokiburi(const xyz_t* point, Game_play* play, s16 arg) {
    // Needs a cockroach left in the family and fewer than three in view. Unlike goki_made, this
    // path never startles the player.
    if (mCkRh_NowSceneGokiFamilyCount() <= 0 || mCkRh_GetCanLookGokiCount() >= 3) return 0;
    if (!aMR_MakeIndoorGoki(point, arg, 0, play)) return 0;
    mCkRh_CalcCanLookGokiCount(1);
    mCkRh_MinusGokiN_NowRoom(1, common_data.save.save.scene_no);
    return 1;
}

void aMR_GokiInfoDt(My_Room_actor* room) { mCkRh_PlussGokiN_NowRoom(mCkRh_GetCanLookGokiCount(), room->scene); }

// Tests the point against the four edge lines of a piece, seen from above. Being in front of any
// one edge means it is outside; only a point behind all four is covered. Height plays no part.
s32 aMR_CheckFtrAndGoki2(const aMR_corner* corners, const xyz_t* point) {
    const f32 p[2] = {point->x, point->z};
    for (s32 i = 0; i < 4; i++)
        if (mCoBG_GetPointInfoFrontLine(corners[i].start, p, corners[i].normal)) return 0;
    return 1;
}

void aMR_CheckFtrAndGoki(My_Room_actor*, Ftr_record* piece, Game_play* play) {
    if (play == nullptr) return;
    s32 met = 0;
    // Walks the background actors and stops after three cockroaches, as no more are made at once.
    for (Actor* a = play->actor_info.list[ACTOR_PART_BG].head; a != nullptr && met < 3; a = a->next) {
        if (a->id != aMR_COCKROACH_PROFILE) continue;
        met++;
        // The hit is passed on through the cockroach's arg, which these functions otherwise set
        // when it is made.
        if (aMR_CheckFtrAndGoki2(piece->corners, &a->world.position)) a->arg = 2;
    }
}

s32 aMR_CheckDannaKill(const xyz_t* point) {
    const u16* cell = mFI_GetUnitFG(*point);
    if (cell == nullptr || aMR_Room() == nullptr) return 0;
    // The cell test rules out most points cheaply before the piece itself is looked up.
    if (!aMR_IsFurnitureItem(*cell) && *cell != aMR_FILLER) return 0;
    s32 ux, uz;
    if (!aMR_Wpos2PlaceNumber(&ux, &uz, 0, point->x, point->z)) return 0;
    u16 item;
    s32 slot;
    if (!aMR_UnitNum2FtrItemNoFtrID(&item, &slot, ux, uz, 0)) return 0;
    const Ftr_record* r = &l_aMR_work.records[slot];
    // Flat pieces do not count as hitting a cockroach, even where they cover the point.
    if (aMR_GetFurnitureProfile(r->name)->flags & aMR_FLAG_FLAT) return 0;
    // The cell only shows that a piece is near; its real corners decide, since a piece need not
    // fill its cells.
    return aMR_CheckFtrAndGoki2(r->corners, point);
}

void aMR_SetSurprise(My_Room_actor* room, s16 kind) {
    if (room == nullptr) return;
    room->surprise = 1;
    room->surprise_kind = kind;
}

void aMR_RequestPlayerBikkuri(My_Room_actor* room, Game_play* play) {
    if (!room->surprise) return;
    // The request is repeated each frame until the player's main index is 100, and only then is
    // the flag dropped, so a request that is not taken up at first is not lost.
    if (mPlib_get_player_actor_main_index(play) == 100)
        room->surprise = 0;
    else
        mPlib_request_main_shock_type1(play, room->surprise_kind, 0, 20.0f);
}

// The room's palette, from the disc.
alignas(16) u8 room[32];
PC_DATA_OBJECT(room);
