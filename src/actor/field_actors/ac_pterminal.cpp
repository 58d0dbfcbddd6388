// The post office's letter-card terminal (see ac_pterminal.h).
//
// A card is outside data: its present is kept only when it is an item the
// game knows, its header-name position is kept within the header, and the
// message control codes in its texts are taken out, so a card can neither
// hand over a number that is no item nor steer the message window.
#include "actor/field_actors/ac_pterminal.h"
#include "actor/field_actors/link_neighbours.h"

#include "camera_events/m_demo.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_handbill.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "services/m_controller.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc_name.h"
#include "frame/game.h"

#include <cmath>
#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Runs the terminal's conversation as a state machine and turns a card's bytes into a letter. The
// move step requests a talk, the talk's callback enters the start state, and from then on the
// current state's function runs once a frame while the talk lasts. States change through
// aPT_Setup, which runs the new state's entry function before storing its number. The receive
// state fills this one shared buffer and passes it to aPT_SendMail, which puts the letter in the
// house mailbox.
alignas(32) u8 aPT_card_buffer[aPT_CARD_SIZE];
void (*aPT_sys_lev_start)(u8 num) = sAdo_SysLevStart;
void (*aPT_sys_lev_stop)(u8 num) = sAdo_SysLevStop;

namespace {

constexpr s32 kLockLabel = aPT_PROFILE_ID;
constexpr u8 kTalkColour[4] = {255, 255, 205, 255};
constexpr s32 kTransSE = 71;

Msg_window* win() { return mMsg_Get_base_window_p(); }
mChoice* chw() { return mChoice_Get_base_window_p(); }

// Takes the shutter label only if the lock can be had; EndComm gives it back only if this terminal
// owns it. That lets EndComm run repeatedly, or without a session, and not release somebody else's
// lock.
void InitVar(Game_play* play) {
    if (mSM_CheckAbleChange_unable_shutter_label(play, kLockLabel)) mSM_Set_unable_shutter_label(play, kLockLabel);
    mVnthbx_InitVar();
}
void EndComm(Game_play* play) {
    if (mSM_CheckOwner_unable_shutter_label(play, kLockLabel)) mSM_Set_unable_shutter_label(play, 0);
    mVnthbx_EndComm();
}

// The connection check locks the window, so the lock has to be lifted here or the next message
// would not come up.
void continue_with(s32 msg) {
    mMsg_Unset_LockContinue(win());
    mMsg_Set_ForceNext(win());
    mMsg_Set_continue_msg_num(win(), msg);
}

// Gives -1 until the window waits at a normal continue, so the question states do nothing before
// then.
s32 choice_at_continue() {
    if (!mMsg_Check_MainNormalContinue(win())) return -1;
    return mChoice_Get_ChoseNum(chw());
}

// An item the game knows by number.
bool known_item(u16 item) {
    // The converted number is used for the test only; the letter keeps the number it was given.
    const u16 e = mRmTp_FtrItemNo2Item1ItemNo(item, 0);
    switch (e >> 12) {
        case 1:
            return aMR_check_valid_furniture(e) != 0;
        case 3:
            // The low two bits do not count towards the index: 0x345F gives 279 and passes this
            // limit, 0x3460 gives 280 and fails.
            return ((e >> 2) & 0x3FF) < 280 && aMR_check_valid_furniture(e) != 0;
        case 2:
            // The second digit picks the group and the low byte the item: 0x2305 is item 5 of
            // group 3 and needs more than five kinds there.
            return (e & 0xFF) < item1_kinds[(e >> 8) & 15];
        default:
            return false;
    }
}

// Copies card text, leaving out control codes; blanks after.
void copy_text(u8* dst, const u8* src, s32 n) {
    s32 out = 0;
    for (s32 i = 0; i < n;) {
        const s32 size = mFont_CodeSize_get_n(src + i, n - i);
        if (src[i] == mFont_CONTROL) {
            // Steps at least one byte, so a control code reported with size 0 cannot hold up the
            // loop.
            i += size < 1 ? 1 : size;
            continue;
        }
        // Each byte written uses up one byte read, so the output never passes n; a character cut
        // off by the end of the field is copied only as far as the field goes.
        for (s32 k = 0; k < size && i < n; k++) dst[out++] = src[i++];
    }
    while (out < n) dst[out++] = ' ';
}

// ---- states ----------------------------------------------------------------------------

void init_none(Pterminal_actor*, Game_play*) {}
// Drops the previous answer, which the new question would otherwise take as its own.
void init_clear_choice(Pterminal_actor*, Game_play*) { mChoice_Clear_ChoseNum(chw()); }
// Closes a session that may still be open before starting a new one, and restarts the count for
// the timeout.
void init_connect(Pterminal_actor* t, Game_play* play) {
    t->counter = 0;
    EndComm(play);
    InitVar(play);
}
void init_restart(Pterminal_actor*, Game_play* play) {
    EndComm(play);
    InitVar(play);
}

// Repeats every frame of the state, so whichever way the talk got here the session ends and the
// shutter is released.
void wait(Pterminal_actor*, Game_play* play) { EndComm(play); }

void first_question(Pterminal_actor* t, Game_play* play) {
    switch (choice_at_continue()) {
        case 0:
            // The mailbox is checked before any connection is made, so a full one ends the talk at
            // once. A player without a house gets the same answer, as both give a negative number.
            if (aPT_CheckMailBoxVac() < 0) {
                continue_with(15853);
                aPT_Setup(t, play, aPT_STATE_WAIT);
            } else {
                continue_with(15865);
                aPT_Setup(t, play, aPT_STATE_CONNECT_TO_RCV);
            }
            break;
        case 1:
            continue_with(15858);
            aPT_Setup(t, play, aPT_STATE_CONNECT_TO_SND);
            break;
        case 2:
            continue_with(15852);
            aPT_Setup(t, play, aPT_STATE_WAIT);
            break;
        default:
            break;
    }
}

// Shared by both connection states: waits for the window to stand at the message in shown, then
// asks for the connection every frame. Result 1 goes to the state in found; result 9 holds off the
// timeout for as long as it lasts.
void connect(Pterminal_actor* t, Game_play* play, s32 shown, s32 found) {
    if (mMsg_Check_MainNormalContinue(win()) && mMsg_Get_msg_num(win()) == shown) {
        const s32 r = mVnthbx_ConnectEnabled();
        // Keeps the player from paging on while the check runs; continue_with undoes it.
        mMsg_Set_LockContinue(win());
        if (r == 1) {
            aPT_Setup(t, play, found);
        } else if (r != 9 && t->counter >= aPT_CONNECT_FRAMES) {
            continue_with(15859);
            aPT_Setup(t, play, aPT_STATE_WAIT);
        }
    }
    // Counts from entry to the state, including frames before the message is up. If that took 60
    // frames or more, the first failed check ends the attempt.
    t->counter++;
    t->trans_se_req = 1;
}

// The first question leads here through message 15865, so the check does not start until the
// window has moved on to 15855.
void connect_to_rcv(Pterminal_actor* t, Game_play* play) { connect(t, play, 15855, aPT_STATE_RECEIVE); }
void connect_to_snd(Pterminal_actor* t, Game_play* play) { connect(t, play, 15858, aPT_STATE_SEND); }

void send(Pterminal_actor* t, Game_play* play) {
    const s32 r = mVnthbx_send_scnAppri(mEA_dl_scanla_program_p(), mEA_dl_scanla_program_size());
    s32 msg = -1, next = aPT_STATE_WAIT;
    if (r == 0) {
        msg = 15860;
        next = aPT_STATE_READ_QUESTION;
    } else if (r == 1 || r == 2) {
        msg = 15857;
    } else {
        // Any other result means the transfer goes on: the state stays, and the sound is asked for
        // again.
        t->trans_se_req = 1;
        return;
    }
    continue_with(msg);
    EndComm(play);
    aPT_Setup(t, play, next);
}

void read_question(Pterminal_actor* t, Game_play* play) {
    switch (choice_at_continue()) {
        case 0:
            continue_with(15855);
            aPT_Setup(t, play, aPT_STATE_CONNECT_TO_RCV);
            break;
        case 1:
            continue_with(15862);
            aPT_Setup(t, play, aPT_STATE_WAIT);
            break;
        default:
            break;
    }
}

// Result 9 keeps reading and 1 means the buffer holds a card; anything else gives message 15856. A
// card that was read can still be refused by aPT_SendMail, which gives 15863 and not 15861.
void receive(Pterminal_actor* t, Game_play* play) {
    const s32 r = mVnthbx_Read(aPT_card_buffer, aPT_CARD_SIZE, 2);
    if (r == 9) {
        t->trans_se_req = 1;
        return;
    }
    EndComm(play);
    s32 msg = 15856;
    if (r == 1) msg = aPT_SendMail(aPT_card_buffer, nullptr) ? 15861 : 15863;
    continue_with(msg);
    aPT_Setup(t, play, aPT_STATE_WAIT);
}

typedef void (*aPT_PROC)(Pterminal_actor* t, Game_play* play);
// Both tables are indexed by the state number, so their entries must keep the order of the
// aPT_STATE values.
const aPT_PROC kMain[aPT_STATE_NUM] = {wait, first_question, connect_to_rcv, connect_to_snd,
                                      send, read_question, receive};
const aPT_PROC kInit[aPT_STATE_NUM] = {init_none, init_clear_choice, init_connect, init_connect,
                                      init_restart, init_clear_choice, init_none};

// The terminal that asked for the talk. Only that one gets its start state in the callback, and
// the destructor clears the pointer so that it cannot outlive the actor.
Pterminal_actor* l_talking = nullptr;

void set_talk_info(Actor* actor) {
    Pterminal_actor* t = reinterpret_cast<Pterminal_actor*>(actor);
    mDemo_Set_msg_num(t->message);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_ListenAble();
    mDemo_Set_camera(1);
    mDemo_Set_use_zoom_sound(1);
    mDemo_Set_talk_window_color(kTalkColour);
    mMsg_Set_continue_msg_num(win(), -1);
    // The callback has no play to pass on; aPT_Setup takes the running game in its place.
    if (l_talking == t) aPT_Setup(t, nullptr, t->start_state);
}

// Starts the loop on the first frame with a request and stops it on the first without. As the
// request is cleared here, a state must raise it every frame: requests on frames 1 to 3 start the
// sound on 1 and stop it on 4.
void trans_se_move(Pterminal_actor* t) {
    if (t->trans_se_req && !t->trans_se_on && aPT_sys_lev_start != nullptr) aPT_sys_lev_start(kTransSE);
    if (!t->trans_se_req && t->trans_se_on && aPT_sys_lev_stop != nullptr) aPT_sys_lev_stop(kTransSE);
    t->trans_se_on = t->trans_se_req;
    t->trans_se_req = 0;
}

void Pterminal_Actor_ct(Actor* actor, Game_play*) {
    Pterminal_actor* t = reinterpret_cast<Pterminal_actor*>(actor);
    t->message = 15854;
    t->start_state = aPT_STATE_FIRST_QUESTION;
    t->state = aPT_STATE_WAIT;
    t->counter = 0;
    t->trans_se_on = t->trans_se_req = 0;
}

// A terminal removed in the middle of a transfer would otherwise leave the sound looping and the
// shutter locked.
void Pterminal_Actor_dt(Actor* actor, Game_play* play) {
    Pterminal_actor* t = reinterpret_cast<Pterminal_actor*>(actor);
    if (t->trans_se_on && aPT_sys_lev_stop != nullptr) aPT_sys_lev_stop(kTransSE);
    if (play != nullptr) EndComm(play);
    if (l_talking == t) l_talking = nullptr;
}

void Pterminal_Actor_move(Actor* actor, Game_play* play) {
    Pterminal_actor* t = reinterpret_cast<Pterminal_actor*>(actor);
    Actor* player = get_player_actor_withoutCheck(play);
    if (!mDemo_Check(mDemo_TYPE_SPEAK, actor)) {
        if (chkTrigger(BUTTON_A) && mDemo_Get_talk_actor() == nullptr && t->state == aPT_STATE_WAIT &&
            player != nullptr && aPT_player_at_terminal(&player->world.position, player->shape_info.rot.y)) {
            // Player number 4 gets message 15851 and stays in the wait state, so no connection is
            // ever tried for that player.
            const bool visitor = common_data.player_no == 4;
            t->message = visitor ? 15851 : 15854;
            t->start_state = visitor ? aPT_STATE_WAIT : aPT_STATE_FIRST_QUESTION;
            l_talking = t;
            mDemo_Request(mDemo_TYPE_SPEAK, actor, set_talk_info);
        }
    } else {
        aPT_state_main(t, play);
        if (player != nullptr) {
            s16 facing = player->shape_info.rot.y;
            // Turns the player a little each frame towards the terminal; the position argument is
            // null, so only the angle is forced.
            add_calc_short_angle2(&facing, (s16)aPT_FACING, 0.16334f, 2048, 0);
            const s_xyz angle = {0, facing, 0};
            Player_actor_Set_force_position_angle(reinterpret_cast<Player_actor*>(player), nullptr, &angle, 0x20);
        }
    }
    // Runs after the state so that its request counts in the same frame, and outside the talk too,
    // so the sound stops when a talk ends early.
    trans_se_move(t);
}

void Pterminal_Actor_draw(Actor*, Game_play*) {}

}  // namespace

void aPT_state_main(Pterminal_actor* t, Game_play* play) {
    if (t->state >= 0 && t->state < aPT_STATE_NUM) kMain[t->state](t, play);
}

// Returns 0 and changes nothing for a state out of range. The state is stored last, so an entry
// function still sees the old one. With no game at all the state changes without its entry
// function.
s32 aPT_Setup(Pterminal_actor* t, Game_play* play, s32 state) {
    if (state < 0 || state >= aPT_STATE_NUM) return 0;
    if (play == nullptr) play = reinterpret_cast<Game_play*>(gamePT);
    if (play != nullptr) kInit[state](t, play);
    t->state = state;
    return 1;
}

// The spot is the part of a circle of radius 43 round (60, 220) that lies beyond x = 90. A player
// at (100, 220) is 40 away and passes if facing between 0xB000 and 0xCFFF; the angle is made
// unsigned because as s16 those values are negative.
s32 aPT_player_at_terminal(const xyz_t* pos, s16 facing) {
    const f32 dx = pos->x - 60.0f, dz = pos->z - 220.0f;
    const u16 f = (u16)facing;
    return pos->x > 90.0f && std::sqrt(dx * dx + dz * dz) <= 43.0f && f >= 0xB000 && f <= 0xCFFF ? 1 : 0;
}

s32 aPT_CheckMailBoxVac(void) {
    const s32 h = mHS_get_arrange_idx(common_data.player_no);
    // Keeps the index within the four homes; -1 reads as a full mailbox to the callers.
    if (h < 0 || h > 3) return -1;
    return mMl_chk_mail_free_space(common_data.save.save.homes[h].mailbox, MAIL_BOX_NUM);
}

// Fills exactly six bytes with no terminator, so the buffer must hold at least six. Numbers
// outside the switch use the name table, then the name of 0xE000, then blanks.
const u8* aPT_get_old_npc_name_p_for_pterminal(u16 npc, u8* buffer) {
    s32 string = -1;
    switch (npc) {
        case 0xD00D:
        case 0xD010:
            string = 1928;
            break;
        case 0xD00E:
            string = 1927;
            break;
        case 0xD03E:
            string = 1925;
            break;
        case 0xD07E:
            string = 1926;
            break;
        default:
            break;
    }
    if (string >= 0) {
        mString_Load_StringFromRom(buffer, 6, string);
        return buffer;
    }
    const u8* name = mNpc_GetNpcWorldNamePTableNo(npc);
    if (name == nullptr) name = mNpc_GetNpcWorldNamePTableNo(0xE000);
    if (name != nullptr) std::memcpy(buffer, name, 6);
    else std::memset(buffer, ' ', 6);
    return buffer;
}

s32 aPT_SendMail(const u8* card, Mail* out) {
    // The high byte comes first: bytes 0x01, 0x23 give 0x0123.
    const u16 id = (u16)((card[0] << 8) | card[1]);
    const s32 letter_no = mEA_animal_scanla_info_to_letter_no(id);
    const s32 bit = mEA_animal_scanla_info_to_save_idx(id);
    // A letter already marked as delivered is refused before anything is built. A negative index
    // means that the card has no mark, and it is neither checked here nor set below.
    if (bit >= 0 && mEA_CheckLetterScanla(bit)) return 0;
    Mail mail;
    mMl_clear_mail(&mail);
    const s32 slot = aPT_CheckMailBoxVac();
    const Private_info* me = common_data.now_private;
    if (slot < 0 || letter_no == -1 || me == nullptr) return 0;
    u8 sender[6];
    u16 present;
    // With -2 the card carries the whole letter. Its fields follow each other: id 0-1, sender 2-7,
    // paper 8, name position 9, header 10-19, body 20-115, footer 116-131, present 132-133. For
    // other numbers the letter comes from the game's own text.
    if (letter_no == -2) {
        copy_text(mail.header, card + 10, 10);
        copy_text(mail.body, card + 20, 96);
        copy_text(mail.footer, card + 116, 16);
        mail.paper = card[8];
        mail.header_name_pos = card[9] > 10 ? 10 : card[9];
        present = (u16)((card[132] << 8) | card[133]);
        copy_text(sender, card + 2, 6);
    } else {
        const u16 npc = mEA_animal_scanla_info_to_npc_no(id);
        aPT_get_old_npc_name_p_for_pterminal(npc, sender);
        u8 header[64], footer[64];
        s32 pos = 0;
        mHandbill_Load_HandbillFromRom2(header, sizeof(header), &pos, footer, sizeof(footer), mail.body,
                                        MAIL_BODY_LEN, letter_no + 1364);
        mail.header_name_pos = (u8)(pos < 0 ? 0 : (pos > 10 ? 10 : pos));
        // The text is loaded into larger local buffers, and only as much as the letter's fields
        // hold is copied.
        std::memcpy(mail.header, header, MAIL_HEADER_LEN);
        std::memcpy(mail.footer, footer, MAIL_FOOTER_LEN);
        mail.paper = (u8)(mEA_animal_scanla_info_to_paper_idx(id) & 0x3F);
        present = mEA_animal_scanla_info_to_present(id);
        mail.letter_kind = npc >= 0xD000 && npc <= 0xDFFF ? 11 : 0;
    }
    // An unknown present becomes 0 and the letter is still delivered.
    mail.present = known_item(present) ? present : 0;
    mMl_set_to_plname(&mail.to, &me->personal_id);
    mail.to.kind = 0;
    std::memcpy(mail.from.personal_id.player_name, sender, 6);
    mail.from.kind = 1;
    mail.type = 0;
    const s32 h = mHS_get_arrange_idx(common_data.player_no);
    // The index needs no second check: a slot of 0 or more came from aPT_CheckMailBoxVac, which
    // had already found the same index to be 0 to 3.
    mMl_copy_mail(&common_data.save.save.homes[h].mailbox[slot], &mail);
    // Marked only once the letter is in the mailbox, so a refused card can be read again later.
    if (bit >= 0) mEA_SetLetterScanla(bit);
    if (out != nullptr) *out = mail;
    return 1;
}

Actor_profile actor_profile_245 = {
    aPT_PROFILE_ID, ACTOR_PART_BG, 0, 0x20000030, 0, 3, {}, sizeof(Pterminal_actor),
    Pterminal_Actor_ct, Pterminal_Actor_dt, Pterminal_Actor_move, Pterminal_Actor_draw, nullptr,
};
// A second name for the same object, not a copy; the alias attribute needs its target defined in
// the same source file.
extern Actor_profile Pterminal_Profile __attribute__((alias("actor_profile_245")));
