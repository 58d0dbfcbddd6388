// The port's hooks into the room manager: the touch editor and the
// multiplayer room replication change a house room's layers under it, so it
// rebuilds its pieces when the room is quiet; the saved switches and steps
// are kept fresh; and save copies get the items kept inside pieces.
#include "actor/furniture/ac_my_room.h"
#include "actor/furniture/ac_my_indoor.h"
#include "actor/furniture/ac_my_room_touch.h"
#include "actors/m_clip.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player/m_player_lib.h"

#include <cstddef>
#include <cstring>
#include "player_records/m_home_info_types.h"

// Lets a house room's saved layers change while the player is in it, and copies stored items into
// save images. Once edits or replicated changes are pending, the sync waits until the quiet test
// passes, takes the pieces down, writes the changes into the saved room and builds the pieces
// again. Keeping the switches and steps fresh runs apart from that, on the frame counter. The copy
// path goes from the live records to the image it is given and leaves the live layers alone,
// finding its cells through the save's layout.
s32 mPlib_get_player_actor_main_index(Game_play* play);
bool pc_mp_room_changes_pending(s32 house, s32 floor);
s32 pc_mp_room_apply_changes(s32 house, s32 floor);
s32 mRmTp_GetNowSceneOriginalWallStatus(void);
s32 mRmTp_GetNowSceneOriginalFloorStatus(void);

s32 aMR_PC_FurnitureMax(void) { return aMR_GetSceneFurnitureMax(); }

// A booked carrier (fit_ftr not -1) and an active reservation both refer to a piece by slot
// number, so a rebuild under them would leave the number naming another piece or none.
s32 aMR_PC_RoomQuiet(My_Room_actor* room, Game_play* play) {
    if (room->player_action != 0 || room->demo_flag != 0 || room->msg_now != 0 || room->pickup_busy != 0 ||
        room->fit_ftr != -1)
        return 0;
    if (get_player_actor_withoutCheck(play) == nullptr || aMR_CheckReserveFlag(room, 1)) return 0;
    const s32 action = mPlib_get_player_actor_main_index(play);
    if (action < 7 || action > 10) return 0;
    return mMsg_Check_MainHide(mMsg_Get_base_window_p()) != 0;
}

void aMR_PC_KeepState(My_Room_actor* room, Game_play* play) {
    if (l_aMR_work.used == nullptr || play == nullptr) return;
    // Saves only when the counter divides by 30, so a changed switch can wait up to 29 frames
    // before it is written.
    if (play->game.frame_counter % 30 != 0) return;
    aMR_SaveSwitchData(room);
    aMR_SaveHaniwaStepData(room);
}

void aMR_RebuildPieces(My_Room_actor* room, Game_play* play) {
    aMR_InitFurnitureWork();
    // Zeroing runs no destructors, so a caller must already have taken the pieces down and saved
    // what should outlive them.
    if (l_aMR_work.records != nullptr) {
        std::memset(l_aMR_work.records, 0, sizeof(Ftr_record) * (size_t)l_aMR_work.len);
        std::memset(l_aMR_work.used, 0, (size_t)l_aMR_work.len);
    }
    aMR_InitHaniwaOnTable(room);
    aMR_InitFurnitureBankTable();
    // These fields describe the pieces just cleared; the two music pointers would otherwise still
    // point into zeroed records. They are reset before the two layers are built.
    room->weight = 0;
    room->step_read = 0;
    room->bgm_request_ftr = nullptr;
    room->bgm_ftr = nullptr;
    room->bgm_request = -1;
    room->bgm_now = -1;
    aMR_MakeFurnitureActor(room, play, 0);
    aMR_MakeFurnitureActor(room, play, 1);
    room->fit_ftr = -1;
    aMR_MakeItemDataInFurniture();
    aMR_DeleteMusicWhichMusicBoxDontHave();
    aMR_ClearSwitchSaveData(room);
    aMR_OneMDFurnitureSwitchOn();
    // Written back at once, as construction does.
    aMR_SaveSwitchData(room);
    aMR_SaveHaniwaStepData(room);
}

void aMR_PC_SyncRoom(My_Room_actor* room, Game_play* play) {
    const s32 id = mFI_GetFieldId();
    if (id < 0x6000 || id > 0x6003) return;
    // The low two bits of the field id are the index into homes: 0x6002 gives house 2.
    const s32 house = id & 3;
    const s32 floor = mFI_GetNowPlayerHouseFloorNo();
    if (floor < 0 || floor > 2) return;
    const bool m = pc_mp_room_changes_pending(house, floor);
    const bool t = pc_touch_room_edits_pending(house, floor);
    if (!m && !t) return;
    // Nothing has been applied yet, so in a busy room the changes stay pending and the next call
    // tries again.
    if (!aMR_PC_RoomQuiet(room, play)) return;
    if (t) aMR_SaveHaniwaStepData(room);
    // The pieces are destructed before the saved layers change, because the rebuild only wipes
    // their records.
    aMR_AllFurnitureDestruct(room);
    aMR_SaveSwitchData(room);
    Player_room& pr = common_data.save.save.homes[house].room[floor];
    if (t) pc_touch_room_apply_edits(&pr);
    My_Indoor_clip* indoor = static_cast<My_Indoor_clip*>(CLIP(aMI_CLIP_SLOT));
    // The changes are applied even when there is no indoor actor, since that call comes before the
    // clip tests. Only the carpet and wallpaper refresh needs the actor.
    if (m && pc_mp_room_apply_changes(house, floor) && indoor != nullptr && indoor->actor != nullptr) {
        My_Indoor_actor* a = indoor->actor;
        a->floor_idx = pr.carpet;
        a->wall_idx = pr.wallpaper;
        a->wall_own = mRmTp_GetNowSceneOriginalWallStatus();
        a->floor_own = mRmTp_GetNowSceneOriginalFloorStatus();
        indoor->indoor_dma_again();
    }
    aMR_RebuildPieces(room, play);
}

// The offset inside the save data of a room layer's cell, from the records'
// layout; -1 when the cell is in no saved room.
static s64 cell_offset(s32 layer, s32 unit) {
    const s32 scene = common_data.save.save.scene_no;
    // A layer has 16 cells to a row: column 3 of row 2 is unit 35, so its cell lies 35 items into
    // that layer.
    const size_t cell = offsetof(Player_room, layer) + (size_t)layer * sizeof(Player_room_layer) +
                        offsetof(Player_room_layer, items) + (size_t)unit * sizeof(Item_no);
    const size_t homes = offsetof(Save, homes);
    // Here the room is the cottage on one resident's island, so the owner is found by comparing
    // island_home with the address of each home.
    if (scene == 47) {
        for (s32 h = 0; h < 4; h++)
            if (common_data.island_home == &common_data.save.save.homes[h])
                return (s64)(homes + (size_t)h * sizeof(Home_info) + offsetof(Home_info, island) +
                             offsetof(mISL_island, cottage) + offsetof(mISL_cottage, room) + cell);
        return -1;
    }
    const s32 id = mFI_GetFieldId();
    if (id < 0x6000 || id > 0x6003) return -1;
    const s32 floor = mFI_GetPlayerHouseFloorNo(scene);
    if (floor < 0 || floor > 2) return -1;
    return (s64)(homes + (size_t)(id & 3) * sizeof(Home_info) + offsetof(Home_info, room) +
                 (size_t)floor * sizeof(Player_room) + cell);
}

void aMR_PC_StorageIntoCopy(u8* image, u32 size) {
    if (image == nullptr || l_aMR_work.used == nullptr || aMR_Room() == nullptr) return;
    for (s32 i = 0; i < l_aMR_work.len; i++) {
        if (!l_aMR_work.used[i]) continue;
        const Ftr_record* r = &l_aMR_work.records[i];
        s32 ux, uz;
        if (!aMR_Wpos2PlaceNumber(&ux, &uz, r->shape, r->position.x, r->position.z)) continue;
        for (s32 j = 0; j < 3; j++) {
            // Item j belongs j + 1 layers above its piece. A layer 0 piece fills layers 1 to 3; a
            // layer 1 piece reaches only 2 and 3, and its third item is skipped.
            const s32 k = r->layer + 1 + j;
            if (r->items[j] == 0 || k > 3 || aMR_GetLayerTopFg(k) == nullptr) continue;
            const s64 e = cell_offset(k, ux + 16 * uz);
            // A cell outside the saved rooms, or one whose two bytes would run past the end of the
            // image, is left out.
            if (e < 0 || (u64)e + 2 > size) continue;
            std::memcpy(image + e, &r->items[j], sizeof(u16));
        }
    }
}
