// The shrine's exchanges with a handheld console (see ac_shrine.h): the
// villager card read through the card reader, and the handheld minigame
// that takes five villagers of the town and brings back a result.
//
// Card data and minigame replies come from outside the game: a card's
// compressed villager is expanded into a bounded buffer and a failed
// expansion is a failed read; a reply is used only when it is for this
// town's player, not yet taken, and of a known game kind and result.
#include "actor/field_actors/ac_shrine.h"
#include "actor/field_actors/ac_shrine_link.h"
#include "actor/field_actors/link_neighbours.h"

#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_handbill.h"
#include "message/m_msg.h"
#include "message/m_msg_data.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "field/m_field_conv.h"
#include "pc_main.h"
#include "field/m_island.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "services/m_asr.h"
#include "submenu/m_submenu.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc_added.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_mail.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_post_office.h"

#include "Kervane/kervwrap.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Carries out actions 5 to 20, each a pair of an initialiser and a function called on every frame
// until it picks the next action. The card actions probe the link, read a card into
// aSHR_card_buffer, judge it with aSHR_evaluate_card, and reserve the villager at once or after a
// yes. The minigame actions take in a waiting reply, then send the loader, the game and the town's
// data in turn. The buffers are static and shared by the steps, so what one step reads must be
// used before a later one writes over it. Failed transfers leave through end_with, which also ends
// the link.
alignas(32) u8 aSHR_card_buffer[aSHR_CARD_SIZE];
alignas(32) u8 aSHR_decode_buffer[aSHR_DECODE_SIZE];
alignas(32) u8 aSHR_trans_buffer[aSHR_DECODE_SIZE];

namespace {

// Set by send_data_init and passed on by send_data on each frame, so the size stays the same for
// the whole transfer.
s32 l_send_size = 0;
// Marks the shutter lock as the shrine's: InitVar takes the lock under this label, and EndComm
// gives it back only if the label still owns it.
constexpr s32 kLockLabel = aSHR_ITEM;
// Index of the byte in an expanded card that tells where the villager belongs: 0 is the town,
// other values the island.
constexpr s32 kCardIsland = 12;
// The first letter for each of the six looks. They lie 18 apart, which is room for 3 game kinds of
// 6 results each.
const s32 kLetterStart[6] = {1256, 1274, 1292, 1310, 1328, 1346};

Msg_window* win() { return mMsg_Get_base_window_p(); }
mChoice* chw() { return mChoice_Get_base_window_p(); }

void InitVar(Game_play* play) {
    if (mSM_CheckAbleChange_unable_shutter_label(play, kLockLabel)) mSM_Set_unable_shutter_label(play, kLockLabel);
    mVnthbx_InitVar();
}
// Can be called when the lock is not held: the owner check then leaves the label as it is, and
// only the link is ended.
void EndComm(Game_play* play) {
    if (mSM_CheckOwner_unable_shutter_label(play, kLockLabel)) mSM_Set_unable_shutter_label(play, 0);
    mVnthbx_EndComm();
}
void restart(Game_play* play) {
    EndComm(play);
    InitVar(play);
}

// Ends the exchange with a message.
void end_with(Structure_actor* s, Game_play* play, s32 msg) {
    // The waiting steps lock the window, so the lock comes off before the message is sent on. The
    // action is changed here too, so the caller must not set another one afterwards.
    mMsg_Unset_LockContinue(win());
    mMsg_Set_ForceNext(win());
    mMsg_Set_continue_msg_num(win(), msg);
    aSHR_setup_action(s, play, aSHR_ACT_TALK_END);
    EndComm(play);
}

s32 choice_at_continue() {
    // -1 means that the message has not reached its continue point. Callers return on a negative
    // value and ask again on the next frame.
    if (!mMsg_Check_MainNormalContinue(win())) return -1;
    return mChoice_Get_ChoseNum(chw());
}

Home_info* my_home() {
    // Null when the player has no house among the four, so callers test it before they use the
    // island.
    const s32 h = mHS_get_arrange_idx(common_data.player_no);
    return h >= 0 && h < 4 ? &common_data.save.save.homes[h] : nullptr;
}

// ---- the card exchange ---------------------------------------------------------------

void clear_choice(Structure_actor*, Game_play*) { mChoice_Clear_ChoseNum(chw()); }

void question_scanla(Structure_actor* s, Game_play* play) {
    // Answer 0 goes to reading a card, 1 to sending the reader's program first, and any other ends
    // the talk.
    const s32 c = choice_at_continue();
    if (c < 0) return;
    if (c == 0) {
        aSHR_setup_action(s, play, 10);
    } else if (c == 1) {
        mMsg_Set_ForceNext(win());
        aSHR_setup_action(s, play, 6);
    } else {
        aSHR_setup_action(s, play, aSHR_ACT_TALK_END);
    }
}

// The order value is cleared on entry, so one left over from before cannot let the step through.
// The step waits until the value is set again and the message has come to its continue point.
void send_scanla_program_s_init(Structure_actor*, Game_play*) { mDemo_Set_OrderValue(4, 9, 0); }
void send_scanla_program_s(Structure_actor* s, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 9) != 0 && mMsg_Check_MainNormalContinue(win())) {
        mMsg_Set_LockContinue(win());
        aSHR_setup_action(s, play, 7);
    }
}

// Before a probe the link is ended and started afresh; the steps after it
// start their own operation on the port the probe found.
void restart_init(Structure_actor*, Game_play* play) { restart(play); }
void reinit_init(Structure_actor*, Game_play* play) { InitVar(play); }
void restart_sound_init(Structure_actor* s, Game_play* play) {
    InitVar(play);
    aSHR_SetTransSE(s);
}

// A probe: found goes on, busy waits, anything else ends with the message.
void probe(Structure_actor* s, Game_play* play, s32 next, s32 failure) {
    const s32 r = mVnthbx_ConnectEnabled();
    if (r == 1) {
        aSHR_setup_action(s, play, next);
    } else if (r == 9) {
        aSHR_SetTransSE(s);
    } else {
        end_with(s, play, failure);
    }
}

void connect_check_to_send_scanla(Structure_actor* s, Game_play* play) { probe(s, play, 8, 8285); }

void send_scanla_program(Structure_actor* s, Game_play* play) {
    // The results differ from those of the other calls: here 0 is done, 1 and 2 are failures, and
    // the rest means still busy.
    const s32 r = mVnthbx_send_scnAppri(mEA_dl_scanla_program_p(), mEA_dl_scanla_program_size());
    if (r == 0) {
        restart(play);
        EndComm(play);
        mMsg_Unset_LockContinue(win());
        mMsg_Set_ForceNext(win());
        mMsg_Set_continue_msg_num(win(), 8284);
        aSHR_setup_action(s, play, 9);
    } else if (r == 1 || r == 2) {
        end_with(s, play, 8285);
    } else {
        aSHR_SetTransSE(s);
    }
}

void question_read(Structure_actor* s, Game_play* play) {
    const s32 c = choice_at_continue();
    if (c < 0) return;
    if (c == 0) {
        aSHR_setup_action(s, play, 10);
    } else {
        aSHR_setup_action(s, play, aSHR_ACT_TALK_END);
        EndComm(play);
    }
}

// Lasts a single frame. Both questions lead here, and the change to 11 restarts the link through
// that action's initialiser.
void read_scanla_s(Structure_actor* s, Game_play* play) { aSHR_setup_action(s, play, 11); }

void connect_check_to_read_scanla(Structure_actor* s, Game_play* play) {
    // Waits for message 8287 itself. Without the number, an earlier message resting at its
    // continue point would start the probe too soon.
    if (!mMsg_Check_MainNormalContinue(win()) || mMsg_Get_msg_num(win()) != 8287) return;
    mMsg_Set_LockContinue(win());
    probe(s, play, 12, 8288);
}

void read_scanla(Structure_actor* s, Game_play* play) {
    const s32 r = mVnthbx_Read(aSHR_card_buffer, aSHR_CARD_SIZE, 2);
    // 9 is busy and asks for the sound again, 1 is done, and anything else is a failed read.
    if (r == 9) {
        aSHR_SetTransSE(s);
        return;
    }
    if (r != 1) {
        end_with(s, play, 8288);
        return;
    }
    EndComm(play);
    mMsg_Unset_LockContinue(win());
    // Ends the talk unless aSHR_evaluate_card puts 13 or 14 here, the two questions about
    // replacing a villager.
    s32 next = aSHR_ACT_TALK_END;
    const s32 msg = aSHR_evaluate_card(aSHR_card_buffer, aSHR_CARD_SIZE, &next);
    mMsg_Set_ForceNext(win());
    mMsg_Set_continue_msg_num(win(), msg);
    aSHR_setup_action(s, play, next);
}

void question_npc_overwrite(Structure_actor* s, Game_play* play) {
    const s32 c = choice_at_continue();
    if (c < 0) return;
    if (c == 0) {
        // The card is still in the buffer from action 12, as no step between the read and this
        // answer writes to it.
        aSHR_request_reserve_add_npc(aSHR_card_buffer);
        // Actions 13 and 14 share this function. Only 14, the question for the island, touches the
        // island's record.
        if (s->action == 14) {
            Home_info* h = my_home();
            if (h != nullptr && mISL_GetNpcDayType(&h->island) == 2) {
                h->island.npc_day.year = 0x8000;
                h->island.npc_day.month = 128;
                h->island.npc_day.day = 128;
            }
        }
    }
    aSHR_setup_action(s, play, aSHR_ACT_TALK_END);
    EndComm(play);
}

// ---- the minigame ----------------------------------------------------------------------

void connect_check_to_check_exist(Structure_actor* s, Game_play* play) {
    if (!mMsg_Check_MainNormalContinue(win())) return;
    mMsg_Set_LockContinue(win());
    probe(s, play, 16, 4399);
}

void check_exist_to_trans(Structure_actor* s, Game_play* play) {
    mMsg_Set_LockContinue(win());
    const s32 r = mVnthbx_IsGame();
    // A result of 1 goes to fetching the reply before anything is sent; 0 and -1 go straight to
    // the loader. Any other result keeps the action, and the check is made again on the next
    // frame.
    if (r == 1) aSHR_setup_action(s, play, 17);
    else if (r == 0 || r == -1) aSHR_setup_action(s, play, 18);
}

void upload(Structure_actor* s, Game_play* play) {
    mMsg_Set_LockContinue(win());
    const s32 r = mVnthbx_Recv(aSHR_trans_buffer, mAP_REPLY_SIZE);
    if (r == 1) {
        // The return value is not used: a reply that is refused changes nothing, and the exchange
        // goes on to 19 all the same.
        aSHR_influence_updata(aSHR_trans_buffer, mAP_REPLY_SIZE, nullptr);
        aSHR_setup_action(s, play, 19);
    } else if (r == 9) {
        aSHR_SetTransSE(s);
    } else {
        end_with(s, play, 4401);
    }
}

void send_loader_init(Structure_actor* s, Game_play* play) {
    // The link is started first, then the town's four bytes are written into the loader's image.
    // This has to happen before send_loader passes that image to mVnthbx_Boot.
    restart_sound_init(s, play);
    aSHR_put_world_info(static_cast<u8*>(ZW_Get_HbyTargetClient_InHbyArchiveFile1234_data_p()),
                        ZW_Get_HbyTargetClient_InHbyArchiveFile1234_size());
}

// A transfer step: done goes on (or ends with done_msg), busy sounds.
void transfer(Structure_actor* s, Game_play* play, s32 r, s32 next, s32 done_msg) {
    mMsg_Set_LockContinue(win());
    // The caller has made its link call already and passes the result in r. A negative next marks
    // the last step, and only then is done_msg used: send_data passes -1 and 4402.
    if (r == 1) {
        if (next >= 0) aSHR_setup_action(s, play, next);
        else end_with(s, play, done_msg);
    } else if (r == 9) {
        aSHR_SetTransSE(s);
    } else {
        end_with(s, play, 4401);
    }
}

void send_loader(Structure_actor* s, Game_play* play) {
    transfer(s, play,
             mVnthbx_Boot(ZW_Get_HbyTargetClient_InHbyArchiveFile1234_data_p(),
                          ZW_Get_HbyTargetClient_InHbyArchiveFile1234_size()),
             19, 0);
}

void send_program(Structure_actor* s, Game_play* play) {
    transfer(s, play,
             mVnthbx_SendGame(ZW_Get_HbyTargetChild_InHbyArchiveFile1234_data_p(),
                              ZW_Get_HbyTargetChild_InHbyArchiveFile1234_size(), ZW_Get_loaded_type_HbyProg() & 3),
             20, 0);
}

void send_data_init(Structure_actor* s, Game_play* play) {
    restart_sound_init(s, play);
    // Starts as zeros, so a place that the selection does not fill is sent as 0.
    u16 npc[mAP_NPC_MAX] = {};
    mAP_select_hby_game_npc(npc, mAP_NPC_MAX);
    const Private_info* p = common_data.now_private;
    Personal_id none{};
    // Reuses the buffer that held the reply. That is possible because action 17 has worked through
    // the reply before 18 to 20 are reached.
    l_send_size = mAP_make_send_data(aSHR_trans_buffer, npc[0], npc[1], npc[2], npc[3], npc[4],
                                     p != nullptr ? p->sex : (s8)0, p != nullptr ? p->face : (s8)0,
                                     p != nullptr ? &p->personal_id : &none);
}

void send_data(Structure_actor* s, Game_play* play) {
    transfer(s, play, mVnthbx_Send(aSHR_trans_buffer, (u32)l_send_size), -1, 4402);
}

void none(Structure_actor*, Game_play*) {}

struct Row {
    aSHR_ACTION_PROC proc, init;
};
// The row is the action less 5, so the order is fixed by the action numbers used above: action 16
// is row 11.
const Row kRows[aSHR_ACT_NUM - aSHR_ACT_CARD_FIRST] = {
    {question_scanla, clear_choice},                    // 5
    {send_scanla_program_s, send_scanla_program_s_init},  // 6
    {connect_check_to_send_scanla, restart_init},       // 7
    {send_scanla_program, restart_sound_init},          // 8
    {question_read, clear_choice},                      // 9
    {read_scanla_s, none},                              // 10
    {connect_check_to_read_scanla, restart_init},       // 11
    {read_scanla, restart_sound_init},                  // 12
    {question_npc_overwrite, clear_choice},             // 13
    {question_npc_overwrite, clear_choice},             // 14
    {connect_check_to_check_exist, restart_init},       // 15
    {check_exist_to_trans, reinit_init},                // 16
    {upload, reinit_init},                              // 17
    {send_loader, send_loader_init},                    // 18
    {send_program, restart_sound_init},                 // 19
    {send_data, send_data_init},                        // 20
};

// ---- what a card holds -------------------------------------------------------------------

u16 card_id(const u8* card) { return (u16)((card[0] << 8) | card[1]); }

// Added villagers have their own range of ids, looked up through mAN_getP_animalInfo and not in
// the default tables.
bool is_added(u16 npc) { return npc >= aSHR_ADDED_FIRST && npc <= aSHR_ADDED_LAST; }

// 1 for a town villager, 0 for an island villager.
s32 fg_to_village_npc_type(u16 npc) {
    if (is_added(npc)) {
        const Add_animal_info* rec = mAN_getP_animalInfo(npc);
        // Only a record that says island 1 makes it an island villager. A missing record counts as
        // town.
        return rec != nullptr && rec->island == 1 ? 0 : 1;
    }
    if (npc < 0xE000 || npc > 0xEFFF) return 1;
    const s32 grow = mNpc_GetDefGrowPermissionName(npc);
    // Permissions 2 and -1 stand for the island; ids outside 0xE000 to 0xEFFF never get this far
    // and count as town.
    return grow == 2 || grow == -1 ? 0 : 1;
}

bool lives_in_this_world(u16 npc, const u8* decoded) {
    // A known id is looked for among the town's villagers and on each island that has a house for
    // one. With id 0 the card is of an added villager, and the first expanded byte is compared
    // with the numbers of the added records.
    if (npc != 0) {
        if (mNpc_SearchAnimalinfo(common_data.save.save.animals, npc, ANIMAL_NUM_MAX) >= 0) return true;
        for (const Home_info& h : common_data.save.save.homes) {
            if (h.island.host_house >= 0 && h.island.animal.id.npc_id == npc) return true;
        }
        return false;
    }
    for (u16 id = aSHR_ADDED_FIRST; id <= aSHR_ADDED_LAST; id++) {
        const Add_animal_info* rec = mAN_getP_animalInfo(id);
        if (rec != nullptr && rec->number == decoded[0]) return true;
    }
    return false;
}

}  // namespace

void aSHR_link_install(void) {
    // Called from the shrine's constructor. Calling it again writes the same entries, so a second
    // shrine does no harm to a running one.
    for (s32 i = 0; i < aSHR_ACT_NUM - aSHR_ACT_CARD_FIRST; i++) {
        aSHR_link_proc[i] = kRows[i].proc;
        aSHR_link_init[i] = kRows[i].init;
    }
}

void aSHR_put_world_info(u8* client, u32 size) {
    // The four bytes lie at 208: a shorter program has no room for them.
    if (client == nullptr || size < aSHR_WORLD_INFO_END) return;
    mAP_set_world_info4(client + aSHR_WORLD_INFO_AT);
}

s32 aSHR_evaluate_card(const u8* card, u32 size, s32* next) {
    *next = aSHR_ACT_TALK_END;
    // The length is checked before the two id bytes are read, and it covers the whole compressed
    // part that is expanded or reserved below.
    if (card == nullptr || size < aSHR_CARD_DATA_AT + mAN_DATA_SIZE) return 8288;
    const u16 id = card_id(card);
    const u16 npc = mEA_animal_scanla_info_to_npc_no(id);
    const bool special = mEA_animal_scanla_info_to_check_special_npc(id) != 0;
    // Refused before any other test, so a special villager is turned away whether or not there is
    // room.
    if (special) return 8295;
    if (npc == 0) {
        // A card of an added villager carries it compressed; an expansion
        // that fails is a card that could not be read.
        std::memset(aSHR_decode_buffer, 0, 16);
        if (decode_szs(card + aSHR_CARD_DATA_AT, mAN_DATA_SIZE, aSHR_decode_buffer, aSHR_DECODE_SIZE) < 0) {
            return 8288;
        }
    }
    // Asked before the tests for room, so a villager who already lives here cannot be offered as a
    // replacement. With an id other than 0 the decode buffer, which may hold an older card, is not
    // looked at.
    if (lives_in_this_world(npc, aSHR_decode_buffer)) return 8294;
    const bool town = npc != 0 ? fg_to_village_npc_type(npc) == 1 : aSHR_decode_buffer[kCardIsland] == 0;
    // A full town reserves nothing yet: next becomes 13, and question_npc_overwrite makes the
    // reservation if the player agrees.
    if (town && mNpc_GetAnimalNum() >= ANIMAL_NUM_MAX) {
        *next = 13;
        return 8290;
    }
    Home_info* h = my_home();
    const bool has_island = h != nullptr && h->island.host_house >= 0;
    // Also guards the line after it: an island villager gets past here only with a home whose
    // island has a house, so h is not null there.
    if (!town && !has_island) return 8293;
    if (!town && !mNpc_CheckFreeAnimalInfo(&h->island.animal)) {
        *next = 14;
        return 8292;
    }
    // There is room, so the villager is reserved without a question and the talk ends with 8289.
    aSHR_request_reserve_add_npc(card);
    return 8289;
}

void aSHR_request_reserve_add_npc(const u8* card) {
    const Private_info* p = common_data.now_private;
    // Without a player nothing is reserved, as the reservation carries the player's id. The data
    // is passed on still compressed.
    if (p == nullptr) return;
    const u16 npc = mEA_animal_scanla_info_to_npc_no(card_id(card));
    mAN_set_new_comer_compress_data(card + aSHR_CARD_DATA_AT, &p->personal_id, npc);
}

namespace {

// A villager of the game the town knows a name for.
bool name_found(u16 id) { return id != 0 && mNpc_GetNpcWorldNamePTableNo(id) != nullptr; }

void set_letter_str(s32 slot, const u8* text, s32 size) {
    mHandbill_Set_free_str(slot, text, mMsg_Get_Length_String(text, size));
}

void set_letter_random_str(s32 slot, s32 base) {
    u8 text[mMsg_STR_LEN];
    // Picks one of 32 strings from base on, as fqrand stays below 1: 0.5 gives base + 16, so with
    // base 1012 string 1028.
    mString_Load_StringFromRom(text, mMsg_STR_LEN, base + (s32)(fqrand() * 32.0f));
    set_letter_str(slot, text, mMsg_STR_LEN);
}

// The texts the letter inserts: the player, the writer, the topic villager,
// two chosen words, the present and the third villager.
void set_letter_strings(const u8* reply, const u8* player_name, s32 writer, s32 topic, s32 third, u16 present) {
    u8 name[mAP_NAME_SIZE];
    set_letter_str(0, player_name, PLAYER_NAME_LEN);
    mAP_receive_data_to_hby_npc_name(name, reply, writer);
    set_letter_str(1, name, mAP_NAME_SIZE);
    mAP_receive_data_to_hby_npc_name(name, reply, topic);
    set_letter_str(2, name, mAP_NAME_SIZE);
    set_letter_random_str(3, 1012);
    set_letter_random_str(4, 948);
    u8 item[10];
    mIN_copy_name_str(item, present);
    set_letter_str(5, item, sizeof(item));
    mAP_receive_data_to_hby_npc_name(name, reply, third);
    set_letter_str(6, name, mAP_NAME_SIZE);
}

}  // namespace

// Returns 0 when the reply is refused, with no friendship changed, and 1 once it has been
// accepted, even if no letter comes of it. out tells the rest: it stays cleared until a letter is
// chosen, and posted is set only when that letter is handed to the post office.
s32 aSHR_influence_updata(const u8* reply, u32 size, aSHR_letter* out) {
    if (out != nullptr) *out = aSHR_letter{};
    // Checked before anything is read from it: the length, the town, the
    // taken flag, then the kind and the result.
    if (reply == nullptr || size < mAP_REPLY_SIZE) return 0;
    Personal_id pid{};
    mAP_receive_data_to_hby_personalID(&pid, reply);
    const Private_info* me = common_data.now_private;
    if (me == nullptr || std::memcmp(pid.land_name, me->personal_id.land_name, LAND_NAME_LEN) != 0 ||
        pid.land_id != me->personal_id.land_id) {
        return 0;
    }
    if (mAP_receive_data_to_update_already(reply)) return 0;
    const s32 kind = mAP_receive_data_to_hby_game_type(reply);
    const s32 result = mAP_receive_data_to_hby_game_result(reply);
    // Both bounds are relied on below: kind and result make up the letter index, which must stay
    // within 0 to 17.
    if (kind < 0 || kind > 2 || result < 0 || result > 5) return 0;
    const s32 n = mAP_hby_game_type_to_npc_num(kind);
    u16 ids[mAP_NPC_MAX] = {};
    bool here[mAP_NPC_MAX] = {};
    u16 sent[mAP_NPC_MAX] = {};
    u8 change[mAP_NPC_MAX] = {};
    mAP_receive_data_to_hby_distinguish(&sent[0], &sent[1], &sent[2], &sent[3], &sent[4], reply);
    mAP_receive_data_to_hby_friendship(&change[0], &change[1], &change[2], &change[3], &change[4], reply);
    s32 k = 0;
    for (s32 i = 0; i < n && i < mAP_NPC_MAX; i++) {
        u16 id = sent[i];
        if (id <= 0xFF) {
            // An added villager's id byte.
            id = 0;
            for (u16 a = aSHR_ADDED_FIRST; a <= aSHR_ADDED_LAST; a++) {
                const Add_animal_info* rec = mAN_getP_animalInfo(a);
                if (rec != nullptr && rec->number == sent[i]) id = a;
            }
        }
        ids[i] = id;
        // An id that matches no added villager gets no friendship and cannot be the writer.
        if (id == 0) continue;
        // The reply's byte is a signed change; the record keeps its own range.
        mNpc_AddFriendshipPlayer(&pid, id, (s8)change[i]);
        here[i] = mNpc_SearchAnimalinfo(common_data.save.save.animals, id, ANIMAL_NUM_MAX) >= 0;
        k += here[i] ? 1 : 0;
    }
    if (k == 0) return 1;
    const s32 topic = mAP_receive_data_to_topic_npc_receive_index(reply);
    const bool topic_here = topic >= 0 && topic < n && here[topic];
    // The number of possible writers: villagers who live here, less the topic villager if that one
    // does too. At 0 there is no letter, but the friendship stays changed.
    const s32 span = topic_here ? k - 1 : k;
    if (span <= 0) return 1;
    const s32 r = (s32)(fqrand() * (f32)span);
    s32 writer = -1;
    // pos counts only possible writers. With villagers 0, 1 and 2 here and topic 1, span is 2; a
    // draw of 0.6 gives r = 1, which passes over 0 and picks 2.
    for (s32 i = 0, pos = 0; i < n; i++) {
        if (i == topic || !here[i]) continue;
        if (pos++ == r) {
            writer = i;
            break;
        }
    }
    if (writer < 0) return 1;
    // A letter always has its sender.
    const Animal_info* writer_rec = mNpc_GetAnimalInfoP(ids[writer]);
    if (writer_rec == nullptr) return 1;
    // The letter names a third villager of the game, neither the writer nor
    // the topic villager.
    const s32 r3 = (s32)(fqrand() * (f32)(n - 2));
    s32 third = -1;
    for (s32 i = 0, pos = 0; i < n; i++) {
        if (i == writer || i == topic || !name_found(ids[i])) continue;
        // r3 is drawn over n - 2 places, but a villager without a known name takes none. If too
        // few are left to reach r3, third stays -1 and no letter is written.
        if (pos++ == r3) {
            third = i;
            break;
        }
    }
    if (third < 0) return 1;
    const s32 looks = mNpc_GetLooks(ids[writer]);
    // Keeps the lookup in kLetterStart within its six entries.
    if (looks < 0 || looks > 5) return 1;
    // Six results to each kind: kind 2 with result 3 gives 15. For looks 1 that is letter 1274 +
    // 15 = 1289, and the present is 0x3408 + 60 = 0x3444.
    const s32 index = result + 6 * kind;
    // Filled in before the posting, so a caller sees the chosen letter even when it could not be
    // sent.
    if (out != nullptr) {
        out->letter = kLetterStart[looks] + index;
        out->present = (u16)(0x3408 + 4 * index);
        out->writer = ids[writer];
        out->third = ids[third];
    }
    // Posted to the player of this town with the reply's personal ID.
    for (s32 pl = 0; pl < 4; pl++) {
        const Private_info& who = common_data.save.save.private_info[pl];
        if (std::memcmp(&who.personal_id, &pid, sizeof(Personal_id)) != 0) continue;
        // With more than 4 letters kept, this one is dropped. The friendship changes made above
        // remain.
        if (Save_Get(post_office).keep_mail_sum > 4) break;
        Mail mail{};
        mMl_clear_mail(&mail);
        mMl_set_to_plname(&mail.to, &who.personal_id);
        mail.to.kind = 0;
        mMl_set_mail_name_npcinfo(&mail.from, &writer_rec->id);
        mail.from.kind = 1;
        mail.present = (u16)(0x3408 + 4 * index);
        // The inserted texts are set before the letter is loaded, since the loading puts them into
        // it.
        set_letter_strings(reply, who.personal_id.player_name, writer, topic, third, mail.present);
        mail.paper = mNpc_GetPaperType();
        mail.type = 0;
        s32 pos = 0;
        u8 header[64], footer[64];
        mHandbill_Load_HandbillFromRom2(header, sizeof(header), &pos, footer, sizeof(footer), mail.body,
                                        MAIL_BODY_LEN, kLetterStart[looks] + index);
        // Held to 0 to 10 before the cast to u8: -1 becomes 0 and 14 becomes 10, where a plain
        // cast would turn -1 into 255.
        mail.header_name_pos = (u8)(pos < 0 ? 0 : (pos > 10 ? 10 : pos));
        std::memcpy(mail.header, header, MAIL_HEADER_LEN);
        std::memcpy(mail.footer, footer, MAIL_FOOTER_LEN);
        mPO_receipt_proc(&mail, 0);
        if (out != nullptr) out->posted = 1;
        // Stops at the first player who matches, so one reply brings one letter at the most.
        break;
    }
    return 1;
}
