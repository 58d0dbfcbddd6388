// The room's message machine: every dialogue a piece of furniture opens
// with the player (storage, music players, the 8-bit consoles and their
// save, the remarks), run as 63 states each with an init, a control, a
// message and its talk kind. Also the 8-bit game start requests the console
// pieces make through the room.
#include "actor/furniture/ac_my_room.h"
#include "camera_events/m_demo.h"
#include "field/m_field_conv.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "message/m_string.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "scenes/ruvex_emu.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"
#include "submenu/submenu_neighbours.h"
#include "pc_main.h"

#include <cstring>

// Neighbours: the handheld link and the 8-bit front end's saves and card.
s32 mVnthbx_ConnectEnabled(void);
s32 mVnthbx_Boot(void* image, u32 size);
s32 mCD_GetThisLandSlotNo(void);
s32 memcard_game_list(s32* count, char* destination, s32 capacity);
s32 ruvex_internal_data_load(void);
s32 ruvex_internal_data_save(void);
s32 ruvex_external_data_save(void);
s32 ruvex_external_data_save_check(void);

namespace {
// The 8-bit front end's list of the disk games on the memory card (the
// games' titles, 10 bytes each); the list is read at once on the PC.
s32 card_titles(s32* count, char* names, s32 capacity) {
    // The 1 tells the callers that the list is ready. Both of them take a 0 from this service as
    // "no list" and go on as if the card held no games.
    memcard_game_list(count, names, capacity);
    return 1;
}
}  // namespace

// Calls with effects outside the room go through this table, so they can be replaced in one place.
// The entries are positional: the four save services stand in the order internal load, external
// check, internal save, external save, and swapping two would still compile.
aMR_msg_services aMR_msg_svc = {mDemo_Request,
                                mDemo_Check,
                                mDemo_CheckDemo,
                                mPlib_request_main_close_furniture_type1,
                                goto_emu_game,
                                card_titles,
                                ruvex_internal_data_load,
                                ruvex_external_data_save_check,
                                ruvex_internal_data_save,
                                ruvex_external_data_save};

namespace {

// The label the room holds the photo shutter with while it talks to the
// memory card or the handheld link.
constexpr s32 SHUTTER_LABEL = aMR_PROFILE_ID;
// A memory card holds at most 127 files; a larger count is not believed.
constexpr s32 CARD_GAMES_MAX = 127;
// Names are fixed 10-byte fields filled up with spaces and carry no terminator, so each use passes
// a length beside the pointer, either this one or the one mMsg_Get_Length_String measures.
constexpr s32 NAME_LEN = 10;

// One row for each of the three item slots of a piece, in slot order, so that the row the player
// picks is also the index of the item.
u8 item_name_table[3][NAME_LEN];
u8 ftr_name[NAME_LEN];
u8 else_string[66];
u8 cancel_string[66];
// The name shown for a list position without a name.
const u8 dummy[NAME_LEN] = {0x14, 0x0B, 0x60, ' ', ' ', ' ', ' ', ' ', ' ', ' '};
const u8 aMR_window_color[4] = {255, 255, 20, 255};
// A returned item goes into the piece once, however often the close is refused.
bool l_put_done = false;

Msg_window* win() { return mMsg_Get_base_window_p(); }
mChoice* chw() { return mChoice_Get_base_window_p(); }

// Ends a dialogue with no further message: the pending continuation is cancelled first, then the
// window is released. continue_with is the counterpart for a choice that is answered with another
// message.
void close_talk() {
    mMsg_Set_CancelNormalContinue(win());
    mMsg_Unset_LockContinue(win());
}
void continue_with(s32 msg) {
    mMsg_Set_continue_msg_num(win(), msg);
    mMsg_Unset_LockContinue(win());
}
bool window_disappearing() { return mMsg_Check_MainDisappear(win()) != 0; }
// Wider than window_disappearing: it is also true once the window is fully hidden. The closing
// states use it because they may be entered after the window has already gone, when the
// disappearing phase alone would never be seen.
bool window_closing() { return mMsg_Check_MainDisappear(win()) || mMsg_Check_MainHide(win()); }

// Null when there is no record array or demo_ftr lies outside 0 to len - 1. Callers must handle
// null and still move the state on, or the dialogue would stay open.
Ftr_record* demo_piece(My_Room_actor* room) {
    if (l_aMR_work.records == nullptr || room->demo_ftr < 0 || room->demo_ftr >= l_aMR_work.len) return nullptr;
    return &l_aMR_work.records[room->demo_ftr];
}

// Index of an empty pocket slot, or negative when there is none or no current player. A result of
// 0 or more therefore also proves that now_private is set, which take_out relies on.
s32 free_pocket() {
    Private_info* priv = common_data.now_private;
    return priv != nullptr ? mPr_GetPossessionItemIdxWithCond(priv, 0, 0) : -1;
}
// The 9 here and the 10 below are the same purposes open_inventory is given for storage and for
// songs, so the test matches what the player would be offered. If one changes, the other has to
// follow.
bool something_to_store() { return mSM_check_open_inventory_itemlist(9, 0) != 0; }
bool song_in_pockets() { return mSM_check_open_inventory_itemlist(10, 0) != 0; }
// Both ends count: 0x2A00 to 0x2A8B are 140 songs, the number aMR_GetMusicCountInMusicBox walks.
// Taking 0x2A00 off gives the music box index, so 0x2A05 is song 5.
bool is_song(u16 item) { return item >= 0x2A00 && item <= 0x2A8B; }

void set_item_strings(const Ftr_record* piece) {
    for (s32 i = 0; i < 3; i++) {
        // An empty slot is skipped without moving the others up, so message string i belongs to
        // slot i. The string of an empty slot keeps whatever it held before.
        if (piece->items[i] == 0) continue;
        u8 name[NAME_LEN];
        mIN_copy_name_str(name, piece->items[i]);
        mMsg_Set_item_str_art(win(), i, name, mMsg_Get_Length_String(name, NAME_LEN),
                              mIN_get_item_article(piece->items[i]));
    }
}

// Takes kept item k out into the first free pocket slot.
void take_out(Ftr_record* piece, s32 k, s32 slot) {
    const u16 item = piece->items[k];
    piece->items[k] = 0;
    aMR_TidyItemInFurniture(piece);
    mPr_SetPossessionItem(common_data.now_private, slot, item, 0);
}

// Only asks for a state. msg_now stays as it is until a later aMR_MessageControl accepts the
// change, so a control function can still test which state it runs in after calling this, and a
// later go in the same run replaces the earlier one.
void go(My_Room_actor* room, s32 state) { room->msg_next = (s16)state; }

// Clearing emu_request is what lets a console piece ask again. While it is set, both request
// functions return at once.
void end_emu_dialogue(My_Room_actor* room) {
    go(room, 0);
    room->emu_request = 0;
    close_talk();
}

void set_slot_string() {
    u8 text[66];
    // The memory-card slot of this town, as the 8-bit front end reports it.
    mString_Load_StringFromRom(text, sizeof(text), 1741 + (mCD_GetThisLandSlotNo() & 1));
    mMsg_Set_free_str(win(), 4, text, mMsg_Get_Length_String(text, sizeof(text)));
}

void set_town_name() {
    mMsg_Set_free_str(win(), 0, common_data.save.save.land_name,
                      mMsg_Get_Length_String(common_data.save.save.land_name, LAND_NAME_LEN));
}

void emulator_can_save() {
    continue_with(6069);
    mMsg_Set_ForceNext(win());
}

// The first entry of the submenu's selection. The callers read 0 as "nothing was chosen", and they
// look at it only after open_flag has dropped to 0.
u16 returned_item(Game_play* play) { return play->submenu.selected_list[0].item; }

// ---- init functions

void aMR_NoMsgInit(My_Room_actor*, Game_play*) {}
void aMR_NoMsgControl(My_Room_actor*, Game_play*) {}

void aMR_MsgInitOwnerExistItem(My_Room_actor* room, Game_play*) {
    if (Ftr_record* p = demo_piece(room)) set_item_strings(p);
}

void aMR_MsgInitOwnerWhichPutOut(My_Room_actor* room, Game_play*) {
    Ftr_record* p = demo_piece(room);
    if (p == nullptr) return;
    // Tidying comes before counting because the loops below take the first n slots as the filled
    // ones. With a gap left in the middle, an empty slot would be listed and a real item left out.
    aMR_TidyItemInFurniture(p);
    const s32 n = aMR_GetItemCountInFurniture(p);
    mChoice_Clear_ChoseNum(chw());
    for (s32 i = 0; i < n; i++) {
        mIN_copy_name_str(item_name_table[i], p->items[i]);
        // Only state 5 fills the message strings here. State 7 is reached from state 4 by way of
        // 8, and the init of state 4 has already set them.
        if (room->msg_now == 5)
            mMsg_Set_item_str_art(win(), i, item_name_table[i], mMsg_Get_Length_String(item_name_table[i], NAME_LEN),
                                  mIN_get_item_article(p->items[i]));
    }
    u8 quit[66];
    mChoice_Load_ChoseStringFromRom(chw(), quit, 41, nullptr);
    const u8* t[4] = {nullptr, nullptr, nullptr, nullptr};
    s32 l[4] = {0, 0, 0, 0};
    for (s32 i = 0; i < n; i++) {
        t[i] = item_name_table[i];
        l[i] = NAME_LEN;
    }
    // The way out always follows the last item. With two items the rows are name, name, quit, so
    // choice 2 leaves; with three it is choice 3, which is why the arrays have four places. The
    // control function tells them apart by comparing the choice with the same count.
    t[n] = quit;
    l[n] = 66;
    mChoice_Set_choice_data(chw(), t[0], l[0], t[1], l[1], t[2], l[2], t[3], l[3], nullptr, 0, nullptr, 0);
}

// Serves as both the init and the control of state 8. It polls until the window has come to a
// normal continue, and only then asks for state 7, whose init puts up the item list.
void aMR_MsgInitOwnerWaitWhichPutOut(My_Room_actor* room, Game_play*) {
    if (mMsg_Check_MainNormalContinue(win())) {
        go(room, 7);
        mChoice_no_b_close_set(chw());
    }
}

void aMR_MsgInitRequestCloseFtr(My_Room_actor*, Game_play*) {}
void aMR_MsgInitRequestCloseMD(My_Room_actor*, Game_play*) {}

void aMR_MsgInitOwnerExistMD(My_Room_actor* room, Game_play*) {
    Ftr_record* p = demo_piece(room);
    if (p == nullptr || p->items[0] == 0) return;
    u8 name[NAME_LEN];
    mIN_copy_name_str(name, p->items[0]);
    mMsg_Set_item_str_art(win(), 0, name, mMsg_Get_Length_String(name, NAME_LEN), mIN_get_item_article(p->items[0]));
}

void aMR_MsgInitQqqEmulator(My_Room_actor* room, Game_play*) {
    u16 name = 0;
    // The range is checked here because demo_piece looks at demo_ftr, while console dialogues keep
    // their piece in emu_ftr. Outside the range, furniture 0 supplies the name.
    if (l_aMR_work.records != nullptr && room->emu_ftr >= 0 && room->emu_ftr < l_aMR_work.len)
        name = l_aMR_work.records[room->emu_ftr].name;
    const Item_no item = mNT_ftr_idx_to_ftr_item_no(name, 0);
    mIN_copy_name_str(ftr_name, item);
    mMsg_Set_free_str_cl_art(win(), 1, ftr_name, mMsg_Get_Length_String(ftr_name, NAME_LEN), 5,
                             mIN_get_item_article(item));
}

void aMR_MsgInitExplainEmulator(My_Room_actor*, Game_play*) {}
void aMR_MsgInitExplainEmulatorMemory(My_Room_actor*, Game_play*) {}

void aMR_MsgInitQqqEmulatorMemory1(My_Room_actor* room, Game_play*) {
    // Fills free string 1, the same one state 40 fills with the furniture's name. States 40 and 42
    // share message 11122, so this decides whether it speaks of the piece or of the single game on
    // the card.
    mMsg_Set_free_str_cl(win(), 1, aMR_GetNameString(room, 0),
                         mMsg_Get_Length_String(aMR_GetNameString(room, 0), NAME_LEN), 5);
}

void aMR_MsgInitQqqEmulatorMemory2(My_Room_actor* room, Game_play*) {
    mChoice_Load_ChoseStringFromRom(chw(), cancel_string, 427, nullptr);
    mChoice_Set_choice_data(chw(), aMR_GetNameString(room, 0), NAME_LEN, aMR_GetNameString(room, 1), NAME_LEN,
                            cancel_string, 66, nullptr, 0, nullptr, 0, nullptr, 0);
}

void aMR_MsgInitQqqEmulatorMemoryOver3(My_Room_actor* room, Game_play*) {
    mChoice_Load_ChoseStringFromRom(chw(), cancel_string, 427, nullptr);
    mChoice_Load_ChoseStringFromRom(chw(), else_string, 565, nullptr);
    // The row order has to agree with the control function: 0 and 1 are titles, 2 pages on through
    // the list, 3 ends the dialogue.
    mChoice_Set_choice_data(chw(), aMR_GetNameString(room, 0), NAME_LEN, aMR_GetNameString(room, 1), NAME_LEN,
                            else_string, 66, cancel_string, 66, nullptr, 0, nullptr, 0);
}

void aMR_MsgInitQqqRepeatDisplay1(My_Room_actor* room, Game_play*) {
    // This runs as the init and again on each run of the control function, so rows that could not
    // be set at the state change are set on a later frame. Once the main index has left 0 it does
    // nothing, and the rows in use are left alone.
    if (mChoice_check_main_index(chw()) != 0) return;
    mChoice_Load_ChoseStringFromRom(chw(), cancel_string, 427, nullptr);
    mChoice_Load_ChoseStringFromRom(chw(), else_string, 565, nullptr);
    mChoice_Set_choice_data(chw(), aMR_GetNameString(room, room->card_game_top), NAME_LEN, else_string, 66,
                            cancel_string, 66, nullptr, 0, nullptr, 0, nullptr, 0);
}

void aMR_MsgInitQqqRepeatDisplay2(My_Room_actor* room, Game_play*) {
    if (mChoice_check_main_index(chw()) != 0) return;
    mChoice_Load_ChoseStringFromRom(chw(), cancel_string, 427, nullptr);
    mChoice_Load_ChoseStringFromRom(chw(), else_string, 565, nullptr);
    // The titles come from card_game_top and the one after it. Paging is row 2 here but row 1 in
    // the single-title version, and the two control functions differ to match.
    mChoice_Set_choice_data(chw(), aMR_GetNameString(room, room->card_game_top), NAME_LEN,
                            aMR_GetNameString(room, room->card_game_top + 1), NAME_LEN, else_string, 66,
                            cancel_string, 66, nullptr, 0, nullptr, 0);
}

void aMR_MsgInitNoPackNoData(My_Room_actor*, Game_play*) { set_slot_string(); }
void aMR_MsgInitHitokoto(My_Room_actor*, Game_play*) {}

void aMR_MsgInitSaveRuvex(My_Room_actor* room, Game_play* play) {
    room->save_timer = 130;
    // Bit 8 was set when a game with a number above 0 was started, bit 16 for a card game. Without
    // bit 8 the external save is used. The choice must be kept now, because the next line clears
    // both bits; left set, they would make aMR_MessageControl ask for this state again and again.
    room->save_external = (common_data.emu_status & 8) == 0 ? 1 : 0;
    common_data.emu_status &= ~(8 | 16);
    // The window is held until the save has finished; aMR_MsgControlSaveRuvex releases it on both
    // the success and the failure path.
    mMsg_Set_LockContinue(win());
    set_slot_string();
    aMR_lock_camera_shutter(SHUTTER_LABEL, play);
}

void aMR_MsgInitWaitRuvexBatu(My_Room_actor*, Game_play*) {}

void aMR_MsgInitPrepareCommunication(My_Room_actor* room, Game_play* play) {
    // Starts the wait for the link afresh, so frames counted in an earlier attempt do not shorten
    // this one.
    room->link_frames = 0;
    aMR_InitVar(SHUTTER_LABEL, play);
}

void aMR_MsgInitNotConnectHby(My_Room_actor*, Game_play*) {}

void aMR_MsgInitStartEmuDownLoad(My_Room_actor* room, Game_play* play) {
    u32 size = 0;
    room->hby_image = ruvex_hbx_getImage(room->emu_hby_program, &size);
    // The size is kept only together with an image. With no image the control function goes
    // straight to the failure message.
    room->hby_image_size = room->hby_image != nullptr ? size : 0;
    aMR_InitVar(SHUTTER_LABEL, play);
    mMsg_Set_LockContinue(win());
    // Sound 71 runs on until download_done stops it, so each way out of state 61 has to go through
    // that function.
    sAdo_SysLevStart(71);
}

// ---- control functions: storage

// Choice 0 of the owner's storage dialogues: put something in.
void put_in_choice(My_Room_actor* room, s32 to) {
    if (something_to_store()) {
        close_talk();
        go(room, to);
    } else {
        continue_with(2576);
        go(room, 17);
    }
}

void aMR_MsgControlOwnerNoItem(My_Room_actor* room, Game_play*) {
    const s32 c = mChoice_Get_ChoseNum(chw());
    // A negative number means the player has not answered yet. The control functions run each
    // frame and leave everything untouched until it changes.
    if (c < 0) return;
    if (c == 0) {
        put_in_choice(room, 14);
        return;
    }
    close_talk();
    go(room, 17);
}

void aMR_MsgControlOwnerExistItem(My_Room_actor* room, Game_play*) {
    const s32 c = mChoice_Get_ChoseNum(chw());
    if (c < 0) return;
    Ftr_record* p = demo_piece(room);
    if (c == 0) {
        put_in_choice(room, 21);
    } else if (c == 1 && p != nullptr) {
        // The item leaves the piece only when a pocket slot has been found. With full pockets it
        // stays where it is and message 2574 is shown; both ways then close the piece through
        // state 17.
        const s32 slot = free_pocket();
        if (slot >= 0) {
            take_out(p, 0, slot);
            close_talk();
        } else {
            continue_with(2574);
        }
        go(room, 17);
    } else {
        close_talk();
        go(room, 17);
    }
}

void aMR_MsgControlOwnerExistItem_ItemCount2(My_Room_actor* room, Game_play*) {
    const s32 c = mChoice_Get_ChoseNum(chw());
    if (c < 0) return;
    if (c == 0) {
        put_in_choice(room, 21);
    } else if (c == 1) {
        // The pockets are checked before the player is asked which item to take. If there is room,
        // message 12062 is queued, state 8 waits for it, and state 7 lists the items.
        if (free_pocket() < 0) {
            continue_with(2574);
            go(room, 17);
        } else {
            continue_with(12062);
            go(room, 8);
        }
    } else {
        close_talk();
        go(room, 17);
    }
}

void aMR_MsgControlOwnerWhichPutOut(My_Room_actor* room, Game_play*) {
    const s32 c = mChoice_Get_ChoseNum(chw());
    if (c < 0) return;
    Ftr_record* p = demo_piece(room);
    // With no piece the count is 0, so any answer falls through to the closing branch and take_out
    // is never reached with a null piece.
    const s32 n = p != nullptr ? aMR_GetItemCountInFurniture(p) : 0;
    if (c < n) {
        const s32 slot = free_pocket();
        if (slot >= 0) {
            take_out(p, c, slot);
            close_talk();
        } else {
            continue_with(2574);
        }
    } else {
        close_talk();
    }
    go(room, 17);
}

void aMR_MsgControlOwnerWaitWhichPutOut(My_Room_actor* room, Game_play* play) {
    aMR_MsgInitOwnerWaitWhichPutOut(room, play);
}

void aMR_MsgControlOtherNoItem(My_Room_actor* room, Game_play*) {
    if (window_disappearing()) go(room, 17);
}
void aMR_MsgControlOtherExistItem(My_Room_actor* room, Game_play*) {
    if (window_disappearing()) go(room, 17);
}

void open_inventory(My_Room_actor* room, Game_play* play, s32 purpose, s32 to) {
    // While another demo is running nothing changes, not even the state, so the opening is tried
    // again on the next frame.
    if (aMR_msg_svc.check_demo()) return;
    mSM_open_submenu(&play->submenu, 1, purpose, 0);
    mChoice_Clear_ChoseNum(chw());
    // Must be cleared for each new opening. Left true from the previous visit, it would make the
    // storing step ignore the item the player has just handed over.
    l_put_done = false;
    go(room, to);
}

void aMR_MsgControlOpenSubmenu(My_Room_actor* room, Game_play* play) { open_inventory(room, play, 9, 15); }
void aMR_MsgControlOpenSetItemSubmenu(My_Room_actor* room, Game_play* play) { open_inventory(room, play, 9, 22); }

// Asks the player to close the open piece; true when the player took it.
bool request_close(My_Room_actor* room, Game_play* play) {
    // A refusal leaves the state alone, so the calling control function runs again next frame and
    // asks once more. On acceptance the timer is set to 5, and state 16 holds on until it has
    // reached 0.
    if (!aMR_msg_svc.close_furniture(play)) return false;
    if (Ftr_record* p = demo_piece(room)) p->demo_timer = 5;
    go(room, 16);
    return true;
}

void aMR_MsgControlItemPutIn(My_Room_actor* room, Game_play* play) {
    // The submenu is still open, so the selection is not final yet. After it closes this function
    // may run on several frames, until the player accepts the closing request.
    if (play->submenu.open_flag != 0) return;
    const u16 item = returned_item(play);
    if (item != 0 && !l_put_done) {
        l_put_done = true;
        // The inventory has taken the item from the pockets: a piece that
        // cannot keep it (or no piece at all) gives it back rather than lose it.
        Ftr_record* p = demo_piece(room);
        if (p != nullptr) {
            aMR_ItemPutInFurnitureOrReturn(p, item);
        } else if (common_data.now_private != nullptr) {
            mPr_SetFreePossessionItem(common_data.now_private, item, 0);
        }
    }
    request_close(room, play);
}

void aMR_MsgControlItemSetSubmenu(My_Room_actor* room, Game_play* play) { aMR_MsgControlItemPutIn(room, play); }

void aMR_MsgControlRequestCloseFtr(My_Room_actor* room, Game_play* play) {
    if (window_closing()) request_close(room, play);
}

void aMR_MsgControlWaitCloseFtr(My_Room_actor* room, Game_play*) {
    // With demo_flag at 1 the piece's timer has to run out before the room goes idle. Otherwise
    // there is nothing to wait for, and demo_ftr is reset to 0 at once.
    if (room->demo_flag == 1) {
        Ftr_record* p = demo_piece(room);
        if (p != nullptr && p->demo_timer != 0) return;
        room->demo_flag = 0;
        go(room, 0);
    } else {
        go(room, 0);
        room->demo_ftr = 0;
    }
}

void aMR_MsgControlCanNotClean(My_Room_actor* room, Game_play*) {
    // Both numbers are written directly instead of through go, so the room is idle at once.
    // aMR_MessageControl then sees no difference between them and runs no init.
    room->msg_now = 0;
    room->msg_next = 0;
}

// ---- control functions: music players

void md_put_in_or_box(My_Room_actor* room, s32 c) {
    if (c == 0) {
        if (song_in_pockets()) {
            close_talk();
            go(room, 30);
        } else {
            continue_with(4285);
            go(room, 35);
        }
    } else {
        if (aMR_GetMusicCountInMusicBox() > 0) {
            close_talk();
            go(room, 32);
        } else {
            continue_with(12072);
            go(room, 35);
        }
    }
}

void aMR_MsgControlOwnerNoMD(My_Room_actor* room, Game_play*) {
    const s32 c = mChoice_Get_ChoseNum(chw());
    if (c < 0) return;
    if (c <= 1) {
        md_put_in_or_box(room, c);
        return;
    }
    close_talk();
    go(room, 35);
}

void aMR_MsgControlOwnerExistMD(My_Room_actor* room, Game_play*) {
    const s32 c = mChoice_Get_ChoseNum(chw());
    if (c < 0) return;
    if (c <= 1) {
        md_put_in_or_box(room, c);
        return;
    }
    // Choice 2 works the player's switch and then closes like the remaining answers. The dialogue
    // for an empty player has no such row, so there anything above 1 just closes.
    if (c == 2) aMR_FtrIdx2ChangeFtrSwitch(room, room->demo_ftr);
    close_talk();
    go(room, 35);
}

void aMR_MsgControlOtherNoMD(My_Room_actor* room, Game_play*) {
    if (window_disappearing()) go(room, 35);
}

void aMR_MsgControlOtherExistMD(My_Room_actor* room, Game_play*) {
    if (!window_disappearing()) return;
    go(room, 35);
    aMR_FtrIdx2ChangeFtrSwitch(room, room->demo_ftr);
}

void aMR_MsgControlOpenMDSubmenu(My_Room_actor* room, Game_play* play) { open_inventory(room, play, 10, 31); }

void aMR_MsgControlOpenMusicBox(My_Room_actor* room, Game_play* play) {
    if (aMR_msg_svc.check_demo()) return;
    Ftr_record* p = demo_piece(room);
    // The menu is told which song is in the player now: 0x2A05 gives 5. An empty slot, an item
    // that is no song or a missing piece gives -1.
    const s32 song = p != nullptr && is_song(p->items[0]) ? p->items[0] - 0x2A00 : -1;
    mSM_open_submenu(&play->submenu, 21, song, 0);
    mChoice_Clear_ChoseNum(chw());
    go(room, 33);
}

// A music player keeps its song in slot 0, and a new one replaces it. The slot is set before the
// switch and music calls, which are handed the piece and so find the new song in it.
void md_play_song(My_Room_actor* room, Ftr_record* p, u16 song) {
    p->items[0] = song;
    aMR_OneMDSwitchOn_TheOtherSwitchOff(p);
    aMR_ReserveBgm(room, aMR_SongMusicNo(song), p, 0);
    aMR_ChangeMDBgm(room, p);
}

// Unlike request_close this does not ask the player and cannot be refused. State 34 is requested
// in the same run, so the song functions need no flag against putting the song in twice.
void md_close(My_Room_actor* room) {
    if (Ftr_record* p = demo_piece(room)) p->demo_timer = 5;
    go(room, 34);
}

void aMR_MsgControlMDPutIn(My_Room_actor* room, Game_play* play) {
    if (play->submenu.open_flag != 0) return;
    const u16 song = returned_item(play);
    Ftr_record* p = demo_piece(room);
    if (song != 0 && p != nullptr) md_play_song(room, p, song);
    md_close(room);
}

void aMR_MsgControlMusicBoxMDPutIn(My_Room_actor* room, Game_play* play) {
    if (play->submenu.open_flag != 0) return;
    const u16 song = returned_item(play);
    Ftr_record* p = demo_piece(room);
    // Leaving the music box without a song is not a plain cancel: the room's players are then
    // checked, and those holding a song the box no longer has are emptied.
    if (song != 0 && p != nullptr)
        md_play_song(room, p, song);
    else
        aMR_DeleteDirectedMD(room);
    md_close(room);
}

void aMR_MsgControlRequestCloseMD(My_Room_actor* room, Game_play*) {
    if (window_closing()) md_close(room);
}

void aMR_MsgControlWaitCloseMD(My_Room_actor* room, Game_play*) {
    if (room->demo_flag == 1) {
        Ftr_record* p = demo_piece(room);
        if (p != nullptr && p->demo_timer != 0) return;
        room->player_action = 0;
        room->demo_flag = 0;
        go(room, 0);
    } else {
        go(room, 0);
        room->demo_ftr = 0;
    }
}

// ---- control functions: 8-bit games

void aMR_MsgControlQqqEmulator(My_Room_actor* room, Game_play* play) {
    mChoice_no_b_close_set(chw());
    const s32 c = mChoice_Get_ChoseNum(chw());
    if (c < 0) return;
    if (c == 0) {
        aMR_SetEmulatorStartMessage(room, 1, play);
    } else if (c == 1) {
        // Program 255 stands for "none to send": message 15191 is shown and state 58 ends the
        // dialogue. Any other value goes to state 57, which looks for the handheld link.
        if (room->emu_hby_program == 255) {
            mMsg_Set_continue_msg_num(win(), 15191);
            mMsg_Set_ForceNext(win());
            go(room, 58);
        } else {
            continue_with(15822);
            mMsg_Set_ForceNext(win());
            go(room, 57);
        }
    } else {
        end_emu_dialogue(room);
        mMsg_Set_ForceNext(win());
    }
}

void aMR_MsgControlQqqEmulatorMemory1(My_Room_actor* room, Game_play* play) {
    mChoice_no_b_close_set(chw());
    const s32 c = mChoice_Get_ChoseNum(chw());
    if (c < 0) return;
    if (c == 0) {
        room->emu_game = 0;
        // State 43 is requested before the call because aMR_SetEmulatorStartMessage may replace it
        // with 41 or 56. It only stands when that function returns early, for a player number of 3
        // or less.
        go(room, 43);
        aMR_SetEmulatorStartMessage(room, 0, play);
        return;
    }
    if (c == 1) {
        mMsg_Set_continue_msg_num(win(), 15191);
        go(room, 58);
    } else {
        end_emu_dialogue(room);
    }
    mMsg_Set_ForceNext(win());
}

void aMR_MsgControlQqqEmulatorMemory2(My_Room_actor* room, Game_play* play) {
    mChoice_no_b_close_set(chw());
    const s32 c = mChoice_Get_ChoseNum(chw());
    if (c < 0) return;
    if (c == 0 || c == 1) {
        // Card games are kept as zero or negative list positions: the first is 0, the second -1.
        // aMR_MessageControl lowers them by one at the start, giving -1 and -2, so they never meet
        // the positive numbers of other games.
        room->emu_game = -c;
        go(room, 43);
        aMR_SetEmulatorStartMessage(room, 0, play);
        return;
    }
    end_emu_dialogue(room);
    mMsg_Set_ForceNext(win());
}

// Picks between the two-title and the one-title page. With five games the pages start at 0, 2 and
// 4: at 2 three are left, so two are shown, at 4 only one is. An empty list, where count and top
// are both 0, also counts as two, and the missing names come out as the dummy.
bool two_games_left(const My_Room_actor* room) {
    return room->card_game_count - room->card_game_top > 1 || room->card_game_count == room->card_game_top;
}

void release_and_next() {
    mMsg_Unset_LockContinue(win());
    mMsg_Set_ForceNext(win());
}

void aMR_MsgControlQqqEmulatorMemoryOver3(My_Room_actor* room, Game_play* play) {
    mChoice_no_b_close_set(chw());
    const s32 c = mChoice_Get_ChoseNum(chw());
    if (c < 0) return;
    if (c == 0 || c == 1) {
        room->emu_game = -c;
        go(room, 43);
        aMR_SetEmulatorStartMessage(room, 0, play);
        return;
    }
    if (c == 2) {
        aMR_ReportDisplayMemoryGameSelectCount(room, 2);
        go(room, two_games_left(room) ? 48 : 46);
        mMsg_Set_continue_msg_num(win(), 12393);
    } else {
        end_emu_dialogue(room);
    }
    release_and_next();
}

void aMR_MsgControlQqqRepeatDisplay1(My_Room_actor* room, Game_play* play) {
    const s32 c = mChoice_Get_ChoseNum(chw());
    aMR_MsgInitQqqRepeatDisplay1(room, play);
    mChoice_no_b_close_set(chw());
    if (c < 0) return;
    if (c == 0) {
        // The index is worked out from card_game_top, so it must be taken before the list is moved
        // on below. The other way round, the next game would start instead of the chosen one.
        aMR_SetMemoryCardGameIndex(room, 0);
        go(room, 43);
        aMR_SetEmulatorStartMessage(room, 0, play);
        aMR_ReportDisplayMemoryGameSelectCount(room, 1);
        return;
    }
    if (c == 1) {
        aMR_ReportDisplayMemoryGameSelectCount(room, 1);
        go(room, two_games_left(room) ? 48 : (room->msg_now == 46 ? 47 : 46));
        mMsg_Set_continue_msg_num(win(), 12393);
    } else {
        end_emu_dialogue(room);
    }
    release_and_next();
}

void aMR_MsgControlQqqRepeatDisplay2(My_Room_actor* room, Game_play* play) {
    aMR_MsgInitQqqRepeatDisplay2(room, play);
    const s32 c = mChoice_Get_ChoseNum(chw());
    if (c < 0) return;
    mChoice_no_b_close_set(chw());
    if (c == 0 || c == 1) {
        aMR_SetMemoryCardGameIndex(room, c);
        go(room, 43);
        aMR_SetEmulatorStartMessage(room, 0, play);
        return;
    }
    if (c == 2) {
        aMR_ReportDisplayMemoryGameSelectCount(room, 2);
        // States 48 and 49 are twins because an init runs only when the state number changes;
        // asking for the current one again would leave the old titles up. With six games the pages
        // go 45, 48, 49 and then, back at the top of the list, 48.
        go(room, two_games_left(room) ? (room->msg_now == 48 ? 49 : 48) : 46);
        mMsg_Set_continue_msg_num(win(), 12393);
    } else {
        end_emu_dialogue(room);
    }
    release_and_next();
}

void aMR_MsgControlExplainEmulator(My_Room_actor* room, Game_play*) {
    if (!window_disappearing()) return;
    // Gives the go-ahead for the game. aMR_MessageControl tests it right after running the control
    // function, so the start can follow in the same call. While it is set no other state is taken
    // up.
    room->emu_go = 1;
    go(room, 0);
}
void aMR_MsgControlExplainEmulatorMemory(My_Room_actor* room, Game_play* play) {
    aMR_MsgControlExplainEmulator(room, play);
}

void aMR_MsgControlWaitRuvexBatu(My_Room_actor* room, Game_play*) {
    if (!window_closing()) return;
    go(room, 0);
    // States 56 and 58 both end here. The request is dropped without a game being started, and the
    // console can be used again.
    room->emu_request = 0;
}

void aMR_MsgControlNotConnectHby(My_Room_actor* room, Game_play* play) { aMR_MsgControlWaitRuvexBatu(room, play); }

void aMR_MsgControlNoPackNoData(My_Room_actor* room, Game_play*) {
    if (!window_disappearing()) return;
    go(room, 0);
    close_talk();
    room->emu_msg_busy = 0;
}

void aMR_MsgControlHitokoto(My_Room_actor* room, Game_play*) {
    if (!window_disappearing()) return;
    go(room, 0);
    room->player_action = 0;
}

void aMR_MsgControlSaveRuvex(My_Room_actor* room, Game_play* play) {
    if (room->save_timer > 0) room->save_timer--;
    // The save needs both: the 130 runs of the timer have passed and the window has reached a
    // normal continue. The timer stops at 0, so a slow message only delays the save.
    if (room->save_timer != 0) return;
    if (!mMsg_Check_MainNormalContinue(win())) return;
    aMR_lock_camera_shutter(SHUTTER_LABEL, play);
    const s32 r = room->save_external == 1 ? aMR_msg_svc.external_save() : aMR_msg_svc.internal_save();
    aMR_unlock_camera_shutter(SHUTTER_LABEL, play);
    set_slot_string();
    set_town_name();
    if (r == 0) {
        go(room, 0);
        release_and_next();
        mMsg_request_main_disappear(win());
    } else {
        s32 msg = 12402;
        // Results 1 to 6 map to messages 11116 to 11121, so 3 gives 11118. Result 7 has message
        // 15190, and any other failure 12402. After a failure the window goes on to that message;
        // after a success it is made to disappear.
        if (r >= 1 && r <= 6)
            msg = 11115 + r;
        else if (r == 7)
            msg = 15190;
        mMsg_Set_continue_msg_num(win(), msg);
        go(room, 0);
        release_and_next();
    }
    room->emu_msg_busy = 0;
    aMR_unlock_camera_shutter(SHUTTER_LABEL, play);
}

void aMR_MsgControlPrepareCommunication(My_Room_actor* room, Game_play* play) {
    if (!mMsg_Check_MainNormalContinue(win()) || mMsg_Get_msg_num(win()) != 15822) return;
    mMsg_Set_LockContinue(win());
    const s32 r = mVnthbx_ConnectEnabled();
    if (r == 1) {
        aMR_InitVar(SHUTTER_LABEL, play);
        // A result of 1 moves on to the transfer. A result of 9 keeps waiting with no limit,
        // though those frames are counted too. Any other result fails once the count is above 60,
        // so on the 62nd check at the earliest.
        go(room, 61);
    } else if (r != 9 && room->link_frames > 60) {
        continue_with(15823);
        go(room, 58);
        aMR_EndComm(SHUTTER_LABEL, play);
    }
    room->link_frames++;
}

// Common end of the transfer, good or bad; only the message differs. The image is given back and
// both fields are cleared so nothing refers to it afterwards. State 58 then waits for the window
// to close and drops the request.
void download_done(My_Room_actor* room, Game_play* play, s32 msg) {
    sAdo_SysLevStop(71);
    ruvex_hbx_removeImage(room->hby_image);
    room->hby_image = nullptr;
    room->hby_image_size = 0;
    aMR_InitVar(SHUTTER_LABEL, play);
    aMR_EndComm(SHUTTER_LABEL, play);
    continue_with(msg);
    mMsg_Set_ForceNext(win());
    go(room, 58);
}

void aMR_MsgControlStartEmuDownLoad(My_Room_actor* room, Game_play* play) {
    // Without an image there is nothing to send: the download fails, and
    // the link is never asked to boot a null program.
    if (room->hby_image == nullptr) {
        download_done(room, play, 15828);
        return;
    }
    const s32 r = mVnthbx_Boot(room->hby_image, (u32)room->hby_image_size);
    // 9 means the transfer is still running, and the same call is made again next frame with the
    // same image, which therefore has to stay in place until download_done. Only 1 counts as
    // success.
    if (r == 9) return;
    download_done(room, play, r == 1 ? 15827 : 15828);
}

// ---- the tables

typedef void (*msg_proc)(My_Room_actor*, Game_play*);

// One row per state. init runs once when the state is taken up, ctrl on each later pass of
// aMR_MessageControl that its talk or none_talk_proc allows.
struct msg_state {
    msg_proc init;
    msg_proc ctrl;
    // -1 marks a state without an opening message of its own: it is taken up at once, inside
    // whatever talk is going on. Any other number needs a new talk to be granted first.
    s32 msg_no;
    // 1 asks for talk kind 8, set up by aMR_speak_set; otherwise the kind is 9, set up by
    // aMR_report_set.
    s32 force_talk;
    // 1 lets the control function run without a talk held by the room. The states around a submenu
    // and the closing of a piece need it, because their work goes on after the dialogue has ended.
    s32 none_talk_proc;
    s32 window_se;
};

#define IDLE aMR_NoMsgInit, aMR_NoMsgControl
// The position in this list is the state number, and the numbers are written out in the go calls
// and request functions. A row may only be added or moved together with all of those; state 17,
// for example, must stay the eighteenth row.
const msg_state l_states[aMR_MSG_STATE_NUM] = {
    {IDLE, -1, 0, 0, 0},
    {IDLE, -1, 0, 0, 0},
    {aMR_NoMsgInit, aMR_MsgControlOwnerNoItem, 2570, 0, 0, 0},
    {aMR_MsgInitOwnerExistItem, aMR_MsgControlOwnerExistItem, 2571, 0, 0, 0},
    {aMR_MsgInitOwnerExistItem, aMR_MsgControlOwnerExistItem_ItemCount2, 12058, 0, 0, 0},
    {aMR_MsgInitOwnerWhichPutOut, aMR_MsgControlOwnerWhichPutOut, 12059, 0, 0, 0},
    {IDLE, 12062, 0, 0, 0},
    {aMR_MsgInitOwnerWhichPutOut, aMR_MsgControlOwnerWhichPutOut, -1, 0, 0, 0},
    {aMR_MsgInitOwnerWaitWhichPutOut, aMR_MsgControlOwnerWaitWhichPutOut, -1, 0, 0, 0},
    {aMR_NoMsgInit, aMR_MsgControlOtherNoItem, 2572, 0, 0, 0},
    {aMR_MsgInitOwnerExistItem, aMR_MsgControlOtherExistItem, 2573, 0, 0, 0},
    {aMR_MsgInitOwnerExistItem, aMR_MsgControlOtherExistItem, 12060, 0, 0, 0},
    {aMR_MsgInitOwnerExistItem, aMR_MsgControlOtherExistItem, 12061, 0, 0, 0},
    {IDLE, -1, 1, 0, 0},
    {aMR_MsgInitOwnerExistItem, aMR_MsgControlOpenSubmenu, -1, 0, 1, 0},
    {aMR_MsgInitOwnerExistItem, aMR_MsgControlItemPutIn, -1, 0, 1, 0},
    {aMR_NoMsgInit, aMR_MsgControlWaitCloseFtr, -1, 0, 1, 0},
    {aMR_MsgInitRequestCloseFtr, aMR_MsgControlRequestCloseFtr, -1, 0, 1, 0},
    {IDLE, -1, 0, 0, 0},
    {aMR_NoMsgInit, aMR_MsgControlCanNotClean, 12063, 1, 0, 0},
    {IDLE, 12063, 1, 0, 0},
    {aMR_MsgInitOwnerExistItem, aMR_MsgControlOpenSetItemSubmenu, -1, 0, 1, 0},
    {aMR_MsgInitOwnerExistItem, aMR_MsgControlItemSetSubmenu, -1, 0, 1, 0},
    {IDLE, -1, 0, 0, 1},
    {aMR_NoMsgInit, aMR_MsgControlOwnerNoMD, 4279, 0, 0, 1},
    {aMR_MsgInitOwnerExistMD, aMR_MsgControlOwnerExistMD, 4286, 0, 0, 1},
    {aMR_MsgInitOwnerExistMD, aMR_MsgControlOwnerExistMD, 4280, 0, 0, 1},
    {aMR_NoMsgInit, aMR_MsgControlOtherNoMD, 4281, 0, 0, 1},
    {aMR_MsgInitOwnerExistItem, aMR_MsgControlOtherExistMD, 4282, 0, 0, 1},
    {IDLE, -1, 1, 0, 1},
    {aMR_MsgInitOwnerExistItem, aMR_MsgControlOpenMDSubmenu, -1, 0, 1, 1},
    {aMR_MsgInitOwnerExistItem, aMR_MsgControlMDPutIn, -1, 0, 1, 1},
    {aMR_MsgInitOwnerExistItem, aMR_MsgControlOpenMusicBox, -1, 0, 1, 1},
    {aMR_MsgInitOwnerExistItem, aMR_MsgControlMusicBoxMDPutIn, -1, 0, 1, 1},
    {aMR_NoMsgInit, aMR_MsgControlWaitCloseMD, -1, 0, 1, 1},
    {aMR_MsgInitRequestCloseMD, aMR_MsgControlRequestCloseMD, -1, 0, 1, 1},
    {IDLE, -1, 0, 0, 1},
    {IDLE, 4284, 1, 1, 1},
    {IDLE, -1, 0, 1, 1},
    {IDLE, -1, 0, 1, 1},
    {aMR_MsgInitQqqEmulator, aMR_MsgControlQqqEmulator, 11122, 0, 0, 1},
    {aMR_MsgInitExplainEmulator, aMR_MsgControlExplainEmulator, -1, 0, 0, 1},
    {aMR_MsgInitQqqEmulatorMemory1, aMR_MsgControlQqqEmulatorMemory1, 11122, 0, 0, 1},
    {aMR_MsgInitExplainEmulatorMemory, aMR_MsgControlExplainEmulatorMemory, -1, 0, 0, 1},
    {aMR_MsgInitQqqEmulatorMemory2, aMR_MsgControlQqqEmulatorMemory2, 12392, 0, 0, 1},
    {aMR_MsgInitQqqEmulatorMemoryOver3, aMR_MsgControlQqqEmulatorMemoryOver3, 12392, 0, 0, 1},
    {aMR_MsgInitQqqRepeatDisplay1, aMR_MsgControlQqqRepeatDisplay1, -1, 0, 0, 1},
    {aMR_MsgInitQqqRepeatDisplay1, aMR_MsgControlQqqRepeatDisplay1, -1, 0, 0, 1},
    {aMR_MsgInitQqqRepeatDisplay2, aMR_MsgControlQqqRepeatDisplay2, -1, 0, 0, 1},
    {aMR_MsgInitQqqRepeatDisplay2, aMR_MsgControlQqqRepeatDisplay2, -1, 0, 0, 1},
    {aMR_MsgInitNoPackNoData, aMR_MsgControlNoPackNoData, 11113, 0, 0, 1},
    {aMR_MsgInitNoPackNoData, aMR_MsgControlNoPackNoData, 12395, 1, 0, 1},
    {aMR_MsgInitHitokoto, aMR_MsgControlHitokoto, 14986, 0, 0, 1},
    {aMR_MsgInitHitokoto, aMR_MsgControlHitokoto, 15089, 0, 0, 1},
    {aMR_MsgInitHitokoto, aMR_MsgControlHitokoto, 15192, 0, 0, 1},
    {aMR_MsgInitSaveRuvex, aMR_MsgControlSaveRuvex, 11115, 1, 0, 1},
    {aMR_MsgInitWaitRuvexBatu, aMR_MsgControlWaitRuvexBatu, -1, 0, 0, 1},
    {aMR_MsgInitPrepareCommunication, aMR_MsgControlPrepareCommunication, -1, 0, 0, 1},
    {aMR_MsgInitNotConnectHby, aMR_MsgControlNotConnectHby, -1, 0, 0, 1},
    {IDLE, -1, 0, 0, 1},
    {IDLE, -1, 0, 0, 1},
    {aMR_MsgInitStartEmuDownLoad, aMR_MsgControlStartEmuDownLoad, -1, 0, 0, 1},
    {IDLE, -1, 0, 0, 1},
};
#undef IDLE

bool valid_state(s32 s) { return s >= 0 && s < aMR_MSG_STATE_NUM; }
// Reads the table without a check, so the number must already have passed valid_state.
s32 talk_kind(s32 s) { return l_states[s].force_talk == 1 ? 8 : 9; }

// The talk callbacks receive only the Actor that aMR_MessageControl passed on. The cast relies on
// that actor being the first member of the room.
My_Room_actor* talk_room(Actor* actor) { return reinterpret_cast<My_Room_actor*>(actor); }

}  // namespace

s32 aMR_GetMessageNum(s32 state, My_Room_actor* room) {
    if (!valid_state(state)) return -1;
    const s32 scene = common_data.save.save.scene_no;
    if (state == 9 && (scene == 6 || scene == 48)) {
        Ftr_record* p = demo_piece(room);
        const s32 name = p != nullptr ? p->name : 0;
        // In scenes 6 and 48 the remark on an empty piece is one of sixteen, 10632 to 10647,
        // chosen by the piece's index and name. It is not random: index 3 with name 20 gives 23,
        // masked to 7, so message 10639 each time.
        return 10632 + ((room->demo_ftr + name) & 15);
    }
    return l_states[state].msg_no;
}

void aMR_speak_set(Actor* actor) {
    My_Room_actor* room = talk_room(actor);
    mDemo_Set_msg_num(aMR_GetMessageNum(room->msg_now, room));
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(1);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(aMR_window_color);
    // Drops any follow-up message left from an earlier dialogue, which would otherwise come up
    // after this one.
    mMsg_Set_continue_msg_num(win(), -1);
}

void aMR_report_set(Actor* actor) {
    My_Room_actor* room = talk_room(actor);
    // The state is checked here as well because the table is read directly below. An invalid
    // number falls back to the idle row.
    const s32 s = valid_state(room->msg_now) ? room->msg_now : 0;
    mDemo_Set_msg_num(aMR_GetMessageNum(s, room));
    mDemo_Set_ListenAble();
    mDemo_Set_use_zoom_sound(l_states[s].window_se & 1);
    mDemo_Set_talk_window_color(aMR_window_color);
    mMsg_Set_continue_msg_num(win(), -1);
}

// One call takes up a requested state if it can, runs the control of the current one, starts a
// game that has been cleared to go, and last looks at the emulator status. The status part comes
// after the control function and so overrides whatever state that asked for.
void aMR_MessageControl(My_Room_actor* room, Game_play* play) {
    Actor* self = &room->actor;
    // A state number from nowhere is not run: the room goes back to idle.
    if (!valid_state(room->msg_next)) room->msg_next = 0;
    if (!valid_state(room->msg_now)) room->msg_now = 0;
    if (room->msg_next != room->msg_now && room->emu_go == 0) {
        const s32 next = room->msg_next;
        const s32 kind = talk_kind(next);
        // States without a message change at once. The others wait while the room still holds a
        // talk of the wanted kind, then request one; a refused request leaves msg_next standing,
        // so it is tried again on the next call.
        bool change = l_states[next].msg_no == -1;
        if (!change && !aMR_msg_svc.check(kind, self))
            change = aMR_msg_svc.request(kind, self, kind == 8 ? aMR_speak_set : aMR_report_set) != 0;
        if (change) {
            pc_log("[PC] room: msg %d -> %d\n", room->msg_now, next);
            room->msg_now = (s16)next;
            mChoice_no_b_close_set(chw());
            l_states[next].init(room, play);
            // Clears the answer to the previous dialogue before the new control function runs,
            // possibly in this same call. Otherwise the old choice would be taken as the answer to
            // the new question.
            mChoice_Clear_ChoseNum(chw());
        }
    }
    const s32 now = room->msg_now;
    if (aMR_msg_svc.check(talk_kind(now), self) || l_states[now].none_talk_proc == 1) l_states[now].ctrl(room, play);

    if (room->emu_request == 1 && room->emu_go == 1 && !aMR_msg_svc.check_demo()) {
        s32 game = room->emu_game;
        // Card games arrive as 0, -1, -2 and become -1, -2, -3, so the first of them can be told
        // from the positive numbers. The sign also decides the status bit set below.
        if (game <= 0) game -= 1;
        aMR_SaveWaltzTempo2();
        // Only a 1 means the start was accepted. Otherwise emu_request stays set and the start is
        // tried again on the next call.
        if (aMR_msg_svc.goto_emu(play, (s16)game) == 1) {
            mBGMPsComp_scene_mode(17);
            mPlib_request_main_refuse_type1(play);
            room->emu_request = 0;
            // Remembers which kind of save is due later: 16 for a card game, 8 for the others.
            // aMR_MsgInitSaveRuvex reads it.
            common_data.emu_status |= game < 0 ? 16 : 8;
            pc_log("[PC] room: 8-bit game %d\n", game);
        }
    }
    if (common_data.emu_status & 1) {
        // A game that could not start is told of once: by the player coming
        // back when that message is due, else by the room.
        if (!common_data.fail_emu_demo_pending) {
            room->msg_next = 51;
            room->emu_msg_busy = 1;
        }
        // Bits 8 and 16 are cleared along with the failure bit, so the test below does not open
        // the save dialogue for a game that never ran.
        common_data.emu_status &= ~(1 | 8 | 16);
    }
    // The bits stay set until the init of state 55 clears them, so the request is repeated on each
    // call until it is taken up. In the call that starts the game emu_go is still 1, which keeps
    // the save dialogue from opening there.
    if (common_data.emu_status & (8 | 16)) {
        room->msg_next = 55;
        room->emu_msg_busy = 1;
    }
}

// ---- memory-card list

const u8* aMR_GetNameString(My_Room_actor* room, s32 i) {
    if (room->card_game_names != nullptr && i >= 0 && i < room->card_game_count)
        return room->card_game_names + NAME_LEN * i;
    return dummy;
}

// With the page starting at 4, row 1 gives -5, the sixth game counted from 0, in the same form the
// first page uses.
void aMR_SetMemoryCardGameIndex(My_Room_actor* room, s32 i) { room->emu_game = -(i + room->card_game_top); }

void aMR_ReportDisplayMemoryGameSelectCount(My_Room_actor* room, s32 n) {
    room->card_game_top += n;
    // Paging past the end returns to the first game: with five games, moving 2 on from 4 gives 6
    // and so 0.
    if (room->card_game_top >= room->card_game_count) room->card_game_top = 0;
}

s32 aMR_GetCardRuvexCount(My_Room_actor*, Game_play* play) {
    aMR_lock_camera_shutter(SHUTTER_LABEL, play);
    s32 n = 0;
    // A null destination with capacity 0 asks for the number of games only; the titles are fetched
    // in a second call once a buffer of the right size exists.
    const s32 ok = aMR_msg_svc.titles(&n, nullptr, 0);
    aMR_unlock_camera_shutter(SHUTTER_LABEL, play);
    return ok ? n : 0;
}

// Checks the save data behind the chosen game and picks the message and state that follow. Mode 1
// loads the internal data, the other mode checks the external data. Bit 4 of emu_status is set up
// front and taken back only when no game will start.
void aMR_SetEmulatorStartMessage(My_Room_actor* room, s32 mode, Game_play* play) {
    common_data.emu_status |= 4;
    s32 r;
    if (mode == 1) {
        aMR_lock_camera_shutter(SHUTTER_LABEL, play);
        r = aMR_msg_svc.internal_load();
        aMR_unlock_camera_shutter(SHUTTER_LABEL, play);
    } else {
        // For player numbers 0 to 3 the external check is skipped. The state the caller requested,
        // 43, stays in force and leads to the game.
        if (common_data.player_no <= 3) {
            emulator_can_save();
            set_slot_string();
            return;
        }
        aMR_lock_camera_shutter(SHUTTER_LABEL, play);
        r = aMR_msg_svc.external_check();
        aMR_unlock_camera_shutter(SHUTTER_LABEL, play);
    }
    set_slot_string();
    set_town_name();
    if (r == 0) {
        go(room, 41);
        emulator_can_save();
    } else if (r >= 1 && r <= 6) {
        go(room, 41);
        continue_with(15183 + r);
        mMsg_Set_ForceNext(win());
    } else {
        continue_with(12401);
        mMsg_Set_ForceNext(win());
        go(room, 56);
        common_data.emu_status &= ~4;
    }
}

// ---- music box

s32 aMR_GetMusicCountInMusicBox(void) {
    s32 n = 0;
    for (s32 s = 0; s < 140; s++) n += mMU_md_rack_get(s) ? 1 : 0;
    return n;
}

void aMR_DeleteDirectedMD(My_Room_actor* room) {
    if (l_aMR_work.records == nullptr || l_aMR_work.used == nullptr) return;
    for (s32 i = 0; i < l_aMR_work.len; i++) {
        if (!l_aMR_work.used[i]) continue;
        Ftr_record* r = &l_aMR_work.records[i];
        if (!(aMR_GetFurnitureProfile(r->name)->flags & aMR_FLAG_MUSIC) || !is_song(r->items[0])) continue;
        // A player is emptied only if the music box does not have its song. Unused records, pieces
        // without the music flag and slots holding no song have been passed over before this.
        if (mMU_md_rack_get(r->items[0] - 0x2A00)) continue;
        if (r->switch_on) {
            // This piece is the one switched on, so the room's music has to change with it: all
            // players are switched off and the slot is emptied before the default music is
            // reserved and changed to. A player that is off only loses its song.
            aMR_AllMDSwitchOff();
            r->items[0] = 0;
            aMR_ReserveDefaultBgm(room, r);
            aMR_ChangeMDBgm(room, r);
        } else {
            r->items[0] = 0;
        }
        aMR_sound_trg(23, &r->position);
        r->switch_on = 0;
        r->switch_changed = 1;
    }
}

// ---- 8-bit game start requests

void aMR_RequestStartEmu(My_Room_actor* room, Ftr_record* piece, s32 game, s32 program) {
    // Ignored while a request is under way or the message window is not hidden, so a console
    // cannot break into another dialogue. Nothing is queued; the piece has to ask again.
    if (room->emu_request || !mMsg_Check_MainHide(win())) return;
    room->emu_request = 1;
    room->emu_game = game;
    room->emu_hby_program = program;
    // Withdraws the go-ahead of an earlier game. Until it is 0 aMR_MessageControl takes up no new
    // state, and left at 1 the game would start before the player had answered.
    room->emu_go = 0;
    room->msg_next = 40;
    room->emu_ftr = piece->own_index;
}

void aMR_RequestStartEmu_MemoryC(My_Room_actor* room, Ftr_record* piece, s32 game, Game_play* play) {
    if (room->emu_request || !mMsg_Check_MainHide(win())) return;
    s32 n = aMR_GetCardRuvexCount(room, play);
    if (n > CARD_GAMES_MAX) n = CARD_GAMES_MAX;
    room->card_game_count = n;
    room->card_game_top = 0;
    // With no game on the card only the message of state 50 is shown. emu_request is left alone,
    // so the next attempt counts the card afresh.
    if (n <= 0) {
        room->msg_next = 50;
        room->emu_msg_busy = 1;
        return;
    }
    // The list of the previous request is kept until here or until aMR_FreeCardGameNames, because
    // the dialogue pages read it while they are open. The new one takes 10 bytes per game, at most
    // 1270.
    if (room->card_game_names != nullptr) brevik_free(room->card_game_names);
    room->card_game_names = static_cast<u8*>(brevik_malloc((u32)(NAME_LEN * n)));
    bool read = false;
    if (room->card_game_names != nullptr) {
        // A name the read leaves out shows as blank, never as old arena bytes.
        std::memset(room->card_game_names, ' ', (size_t)(NAME_LEN * n));
        // The second count goes into its own variable and card_game_count keeps the first. If
        // fewer titles come back this time, the remaining places show as spaces.
        s32 found = 0;
        read = aMR_msg_svc.titles(&found, reinterpret_cast<char*>(room->card_game_names), NAME_LEN * n) != 0;
    }
    // A failed allocation and a failed read end the same way: no list is kept and state 50 reports
    // it as if the card held no games.
    if (!read) {
        if (room->card_game_names != nullptr) brevik_free(room->card_game_names);
        room->card_game_names = nullptr;
        room->msg_next = 50;
        room->emu_msg_busy = 1;
        return;
    }
    // The names are file names from outside: bytes the message window would
    // take for its own codes are shown as spaces.
    for (s32 i = 0; i < NAME_LEN * n; i++) {
        const u8 b = room->card_game_names[i];
        if (b < 0x20 || b == 0x7F || b == 0x80) room->card_game_names[i] = ' ';
    }
    room->emu_request = 1;
    room->emu_game = game;
    room->emu_go = 0;
    // One game is offered by name in state 42, two in state 44, and three or more start the paged
    // list in state 45.
    room->msg_next = n == 1 ? 42 : (n == 2 ? 44 : 45);
    room->emu_ftr = piece->own_index;
}

void aMR_RuvexEmuCommonMove(Ftr_record* piece, My_Room_actor* room, Game_play* play, s32 game, s32 program) {
    // Acts only when the piece's switch has just changed. Game number 0 stands for the games on
    // the memory card, and the program number is then not used; any other number is passed on
    // directly.
    if (!piece->switch_changed) return;
    if (game != 0)
        aMR_RequestStartEmu(room, piece, game, program);
    else
        aMR_RequestStartEmu_MemoryC(room, piece, 0, play);
}

// The room owns the list. The pointer is cleared after freeing, so a second call does nothing and
// aMR_GetNameString falls back to the dummy name.
void aMR_FreeCardGameNames(My_Room_actor* room) {
    if (room->card_game_names != nullptr) brevik_free(room->card_game_names);
    room->card_game_names = nullptr;
}
