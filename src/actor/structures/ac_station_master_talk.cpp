// The station master's talk procedures. While a card step runs the window
// is held at its continue code and the menu lock belongs to the station
// master; every way out of a card step gives both back.
#include "ac_station_master_talk.h"

#include "ac_station.h"
#include "ac_structure.h"
#include "actors/m_actor.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "m_train_control.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "message/m_string.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "save/m_card.h"
#include "save/m_card_sd.h"
#include "save/m_card_station.h"
#include "sound/m_bgm_pscomp.h"
#include "submenu/m_submenu.h"

// The card and SD work goes through these pointers. Each use tests for null and puts a result of
// its own in place of the call, so an empty table leads to fault or fallback answers, not a crash.
aSTM_card_steps aSTM_steps;

// The name of an SD town file as the card reports it.
u8 aSTC_eng_name[8];

namespace {

constexpr s32 kStringLength = 66;
constexpr s32 kSlotName = 1741;   // + slot: "slot A", "slot B"
constexpr s32 kMediaName = 1878;  // + media: the memory card, the SD card
constexpr u16 kPriority = 360;
// Player numbers from 4 up count as visitors, who get other fault messages and another follow-up
// after a failed save.
constexpr s32 kVisitor = 4;
constexpr s32 kDemoWait = 75;

Msg_window* win() { return mMsg_Get_base_window_p(); }
bool at_continue() { return mMsg_Check_MainNormalContinue(win()) != 0; }
s32 choice() { return mChoice_Get_ChoseNum(mChoice_Get_base_window_p()); }
// A handshake value shared with the running demo. Zero means nothing to do; this file writes only
// 0 and 2, with 2 meaning that a town name is being fetched, so other values come from outside.
u16 signal() { return mDemo_Get_OrderValue(4, 9); }
void set_signal(u16 value) { mDemo_Set_OrderValue(4, 9, value); }
void lock() { mMsg_Set_LockContinue(win()); }
void unlock() { mMsg_Unset_LockContinue(win()); }
void next_msg(s32 n) { mMsg_Set_continue_msg_num(win(), n); }
bool visitor() { return common_data.player_no >= kVisitor; }

// Takes the menu lock only when it can be changed, and release_shutter drops it only when this
// label owns it. A lock held by someone else is left alone.
void ban_shutter(Game_play* play) {
    if (mSM_CheckAbleChange_unable_shutter_label(play, aSTM_SHUTTER_LABEL)) {
        mSM_Set_unable_shutter_label(play, aSTM_SHUTTER_LABEL);
    }
}
void release_shutter(Game_play* play) {
    if (mSM_CheckOwner_unable_shutter_label(play, aSTM_SHUTTER_LABEL)) mSM_Set_unable_shutter_label(play, 0);
}
// Pairs with let_go. Call it before entering a procedure that polls a card step, since those
// procedures only give the locks back and do not take them.
void hold_card(Game_play* play) {
    lock();
    ban_shutter(play);
}
void let_go(Game_play* play) {
    unlock();
    release_shutter(play);
}

// The result is ignored: an index outside the table leaves the present procedure running.
void go(aSTM_talk* m, s32 index) { aSTC_clip_change_talk_proc(m, index); }
void end(aSTM_talk* m) { go(m, aSTM_PROC_NONE); }

void set_free_str(s32 slot, s32 string) {
    u8 buf[kStringLength];
    mString_Load_StringFromRom(buf, kStringLength, string);
    mMsg_Set_free_str(win(), slot, buf, mMsg_Get_Length_String(buf, kStringLength));
}

// The names of the slot a card step reported and of the other one, and of
// the medium on the SD paths.
void card_strings(s32 slot, bool with_media, s32 media) {
    // For slot 0, string 3 becomes the name of slot B (1742) and strings 4 and 5 that of slot A
    // (1741). Any other slot number leaves the three strings as they were.
    if (slot == 0 || slot == 1) {
        set_free_str(3, kSlotName + (1 - slot));
        set_free_str(5, kSlotName + slot);
        set_free_str(4, kSlotName + slot);
    }
    if (with_media) set_free_str(6, kMediaName + media);
}

// demo_bgm remembers what is playing, so asking for the same number again does nothing. The value
// 1 is no tune but the mark aSTM_save_talk_end leaves for its silence, which is lifted only after
// the new music has been started.
void change_sound(aSTM_talk* m, u16 music) {
    if (music == m->demo_bgm) return;
    if (m->demo_bgm == 63 || m->demo_bgm == 71) mBGMPsComp_delete_ps_demo(m->demo_bgm, kPriority);
    mBGMPsComp_make_ps_demo(music, kPriority);
    if (m->demo_bgm == 1) mBGMPsComp_delete_ps_quiet();
    m->demo_bgm = music;
}

// Whether the train stands at the platform: then it is called to wait;
// else the timetable is held while the player saves.
bool train_check(aSTM_talk* m, Game_play* play) {
    Actor* car = Actor_info_fgName_search(&play->actor_info, mTRC_CAR_ITEM, ACTOR_PART_ITEM);
    // Both the car's own action and the shared train state must be at standing or below; a car
    // that exists but is under way counts as no train.
    if (car != nullptr && reinterpret_cast<Structure_actor*>(car)->action <= mTRC_STATE_STANDING &&
        common_data.train_data.state <= mTRC_STATE_STANDING) {
        m->train_car = car;
        common_data.train_data.request = mTRC_REQUEST_CALL;
        change_sound(m, 71);
        return true;
    }
    // A null train_car is read again after the save, where it picks the closing message and
    // decides whether the held timetable must be let go.
    m->train_car = nullptr;
    common_data.train_data.request = mTRC_REQUEST_HOLD;
    return false;
}

// A passed check: on to saving, with or without the train here.
void check_passed(aSTM_talk* m, Game_play* play, s32 train_msg) {
    // train_msg is used only when the train is here. Otherwise 2379 comes first and
    // aSTM_chk_train2_talk picks between 2389 and 2383 from check_result.
    if (train_check(m, play)) {
        next_msg(train_msg);
        go(m, aSTM_PROC_BEFORE_SAVE);
    } else {
        next_msg(2379);
        go(m, aSTM_PROC_CHK_TRAIN2);
    }
}

// The kind is kept because the later format step has its own pair of result messages for code 4
// and for code 5.
void offer_format(aSTM_talk* m, s32 code) {
    m->damage_kind = (u8)code;
    next_msg(code == 4 ? 2390 : 2382);
    go(m, aSTM_PROC_CHK_REPAIR);
}

// Codes 0, 1, 4, 5 and 20 never get here, as aSTM_cardproc handles them first. Codes without a
// case share 2375.
s32 card_fault_msg(s32 code) {
    switch (code) {
        case 2: case 3: return 2409;
        case 6: return 2410;
        case 9: return 2401;
        case 11: return 2408;
        case 12: return 2376;
        case 17: return 2380;
        case 19: return 2402;
        case 21: return 2411;
        case 23: return 2374;
        default: return 2375;
    }
}

// Not the same as the memory card's table: code 23 agrees, but 34 and 35 depend on whether the
// player is a visitor.
s32 sd_fault_msg(s32 code) {
    switch (code) {
        case 2: case 3: return 2409;
        case 6: return 2410;
        case 12: return 2376;
        case 13: case 23: case 42: return 2374;
        case 17: return 2380;
        case 19: return 2402;
        case 21: case 50: return 2411;
        case 30: return 2414;
        case 31: return 2413;
        case 34: case 35: return visitor() ? 2375 : 2403;
        case 36: case 41: case 46: return 2403;
        default: return 2375;
    }
}

// Saving has its own mapping, and the same code can read differently from a check: 13 gives 2403
// here and 2374 in the SD check. Codes without a case give 2403 rather than 2375.
s32 save_fault_msg(s32 code, s32 media) {
    switch (code) {
        case 2: case 3: return 2409;
        case 4: return 2390;
        case 5: return 2382;
        case 6: return 2410;
        case 9: return 2401;
        case 11: return 2408;
        case 12: return 2376;
        case 13: case 41: return 2403;
        case 14: case 24: return 2375;
        case 22:
            // The moving record comes before the medium: a kind of 3 gives 2414 whichever medium
            // was reported.
            if (aSTM_steps.moving_get != nullptr && aSTM_steps.moving_get() == 3) return 2414;
            return media == 1 ? 2403 : 2375;
        case 17: return 2380;
        case 19: return 2402;
        case 21: case 46: case 50: return 2411;
        case 23: return visitor() ? 2414 : 2374;
        case 30: return 2414;
        case 31: return 2413;
        case 34: case 35: case 36: case 42: return visitor() ? 2375 : 2374;
        case 37: return 2412;
        case 51: return 2415;
        default: return 2403;
    }
}

s32 drive_slot_name() { return kSlotName + mCsd_nowdrive_get(); }

// The medium to check: 0 wait, 1 memory card, 2 SD card, 3 a choice of SD
// towns, 4 and 5 SD faults.
s32 check_sdcard_whitch(aSTM_talk* m) {
    // The moving record is consulted once per request. The flag is cleared before the towns are
    // counted, so a busy count can be polled without setting the record again. Kinds 0 and 1 mean
    // the memory card and 3 the SD card; other kinds fall through to the count.
    if (m->check_moving) {
        if (aSTM_steps.moving_set != nullptr) aSTM_steps.moving_set();
        const s32 kind = aSTM_steps.moving_get != nullptr ? aSTM_steps.moving_get() : 0;
        m->check_moving = 0;
        if (kind == 0 || kind == 1) return 1;
        if (kind == 3) return 2;
    }
    s32 count = 0;
    // With no counting step the result is 34, which the switch below turns into the memory card.
    const s32 r = aSTM_steps.sd_count != nullptr ? aSTM_steps.sd_count(&count) : 34;
    switch (r) {
        case aSTM_BUSY:
            return 0;
        case 35: case 36: case 41: case 46:
            set_free_str(5, drive_slot_name());
            set_free_str(4, drive_slot_name());
            set_free_str(6, kMediaName + 1);
            return 5;
        case 34: case 50:
            return 1;
        case 37:
            return 4;
        default:
            // One town or none needs no question; from two up the player chooses.
            if (count <= 1) return 2;
            set_free_str(5, drive_slot_name());
            return 3;
    }
}

// The next SD town's name: 1 shown, -1 wait, 2 the last one, 3 and 0 faults.
s32 sdcard_select_local(aSTM_talk* m) {
    // The step works on an s32 while the field is an s16, so the index goes through a local. It is
    // stored back on every result, busy included, so that the next call carries on from there.
    s32 index = m->sd_land_index;
    const s32 r = aSTM_steps.sd_next_name != nullptr ? aSTM_steps.sd_next_name(aSTC_eng_name, &index) : 34;
    m->sd_land_index = (s16)index;
    switch (r) {
        case 0:
            mMsg_Set_item_str(win(), 0, aSTC_eng_name, mMsg_Get_Length_String(aSTC_eng_name, 8));
            set_free_str(5, drive_slot_name());
            return 1;
        case aSTM_BUSY:
            return -1;
        case 34: case 35: case 36: case 41: case 46: case 50:
            set_free_str(6, kMediaName + 1);
            return 0;
        case 44:
            return 2;
        case 37:
            return 3;
        default:
            return 0;
    }
}

// ---- the procedures -----------------------------------------------------------------

void aSTM_chk_leave_talk(aSTM_talk* m, Game_play*) {
    // Waits until the window has reached its continue point. A choice other than 0 or 1 keeps the
    // procedure in place for another look.
    if (!at_continue()) return;
    if (choice() == 0) go(m, aSTM_PROC_CHK_LEAVE2);
    else if (choice() == 1) end(m);
}

void aSTM_chk_leave_talk2(aSTM_talk* m, Game_play* play) {
    if (!at_continue()) return;
    hold_card(play);
    go(m, aSTM_PROC_SD_WHICH);
    // Asks aSTM_sdcard_whitch to consult the moving record afresh on its first call.
    m->check_moving = 1;
}

void aSTM_sayonara(aSTM_talk* m, Game_play*) {
    // The farewell music waits until the window is gone. Later calls do not restart it, because
    // change_sound ignores a number it already has.
    if (!mMsg_Check_MainDisappear(win())) return;
    mBGMPsComp_scene_mode(7);
    change_sound(m, 64);
}

void aSTM_chk_train_talk(aSTM_talk* m, Game_play* play) {
    if (!at_continue()) return;
    if (train_check(m, play)) {
        next_msg(2383);
        go(m, aSTM_PROC_BEFORE_SAVE);
    } else {
        next_msg(2379);
        go(m, aSTM_PROC_CHK_TRAIN2);
    }
}

void aSTM_chk_train2_talk(aSTM_talk* m, Game_play*) {
    if (!at_continue()) return;
    // check_result still holds the code from the card or SD check, and 1 is the next-land case.
    next_msg(m->check_result == 1 ? 2389 : 2383);
    go(m, aSTM_PROC_BEFORE_SAVE);
    change_sound(m, 71);
}

void aSTM_before_save_talk(aSTM_talk* m, Game_play* play) {
    // The signal is cleared as soon as it is seen, so the same one cannot also set off a later
    // procedure.
    if (signal() == 0) return;
    set_signal(0);
    go(m, aSTM_PROC_SAVE);
    hold_card(play);
    Actor_info_save_actor(play);
}

void aSTM_save_talk(aSTM_talk* m, Game_play* play) {
    s32 slot = 0, media = 0, code;
    // aSTM_sdcard_whitch sets sd_land_index to -1 for the memory card and to 0 for the SD card, so
    // anything but -1 takes the SD save. On the memory card, check_result 1 saves for the next
    // land and other results save the passport.
    if (m->sd_land_index != -1) {
        code = aSTM_steps.sd_save_next_land != nullptr ? aSTM_steps.sd_save_next_land(&slot, &media) : 34;
    } else if (m->check_result == 1) {
        code = aSTM_steps.save_next_land != nullptr ? aSTM_steps.save_next_land(&slot) : 2;
    } else {
        code = aSTM_steps.save_passport != nullptr ? aSTM_steps.save_passport(&slot) : 2;
    }
    // Leaves the window and the menu locked; the next call polls the same step again.
    if (code == aSTM_BUSY) return;
    if (code == 0) {
        let_go(play);
        // With the train here the master goes on to thought 14, without it to 11.
        // aSTM_save_talk_end tests for 11 to fade into silence.
        if (m->train_car != nullptr) {
            next_msg(2384);
            m->next_think = 14;
        } else {
            next_msg(2404);
            m->next_think = 11;
        }
        go(m, aSTM_PROC_SAVE_END);
        mEv_SetGateway();
        mDemo_Set_talk_return_demo_wait(1);
        return;
    }
    card_strings(slot, true, media);
    // Codes 4 and 5 lead to the offer to format, the others only to the error talk. The messages
    // for both come from save_fault_msg below.
    if (code == 4 || code == 5) {
        m->damage_kind = (u8)code;
        go(m, aSTM_PROC_CHK_REPAIR);
    } else {
        go(m, aSTM_PROC_SAVE_ERROR);
    }
    const s32 msg = save_fault_msg(code, media);
    let_go(play);
    next_msg(msg);
    m->next_think = visitor() ? 10 : 9;
    mMsg_Set_ForceNext(win());
    // Silence is requested before the save tune is removed. Resetting demo_bgm to 0 lets a later
    // change_sound(71) start the tune again instead of taking it for already playing.
    mBGMPsComp_make_ps_quiet(kPriority);
    mBGMPsComp_delete_ps_demo(m->demo_bgm, kPriority);
    m->demo_bgm = 0;
    // Without a train, train_check had put the timetable on hold; a failed save must lift that. A
    // called train keeps its request.
    if (m->train_car == nullptr) common_data.train_data.request = mTRC_REQUEST_NONE;
}

void aSTM_chk_over_save_talk(aSTM_talk* m, Game_play*) {
    if (!at_continue()) return;
    if (choice() == 0) {
        m->next_think = 9;
        end(m);
    } else if (choice() == 1) {
        // Going ahead returns to the train check, which then leads on to the save.
        go(m, aSTM_PROC_CHK_TRAIN);
        change_sound(m, 71);
    }
}

void aSTM_save_talk_end(aSTM_talk* m, Game_play* play) {
    // Runs once, after the window has gone, on the path without a train. Setting demo_bgm to 1
    // both blocks a repeat and tells change_sound that there is a silence to lift.
    if (m->demo_bgm != 1 && m->next_think == 11 && mMsg_Check_MainDisappear(win())) {
        if (m->demo_bgm != 0) mBGMPsComp_delete_ps_demo(m->demo_bgm, kPriority);
        mBGMPsComp_make_ps_quiet(540);
        m->demo_bgm = 1;
    }
    // First the talk demo must be over, then the waiting state is requested on each call until the
    // player's index reads 75; only then does the procedure end.
    if (mDemo_Check(mDemo_TYPE_TALK, m->actor)) return;
    if (mPlib_get_player_actor_main_index() == kDemoWait) end(m);
    else mPlib_request_main_demo_wait_type1(play, 0, m->actor);
}

void aSTM_save_error(aSTM_talk* m, Game_play*) {
    // Nothing changes while the master still speaks. Afterwards tune 47 gives way to 72, and
    // keep_bgm records it so the swap is made once; the silence from the failed save is lifted
    // here.
    if (mDemo_Check(mDemo_TYPE_SPEAK, m->actor) || mDemo_Check(mDemo_TYPE_TALK, m->actor)) return;
    if (m->keep_bgm == 47) {
        mBGMPsComp_delete_ps_happening(47, kPriority);
        mBGMPsComp_make_ps_happening(72, kPriority);
        m->keep_bgm = 72;
    }
    mBGMPsComp_delete_ps_quiet();
}

void aSTM_chk_repairid(aSTM_talk* m, Game_play*) {
    // Both conditions are needed, and the signal is cleared only when both hold. One that arrives
    // before the window is ready is therefore not lost.
    if (signal() == 0 || !at_continue()) return;
    set_signal(0);
    if (choice() == 0) go(m, aSTM_PROC_REPAIR_BF);
    else if (choice() == 1) end(m);
}

void aSTM_repairid_bf(aSTM_talk* m, Game_play* play) {
    if (signal() == 0 || !at_continue()) return;
    set_signal(0);
    hold_card(play);
    go(m, aSTM_PROC_REPAIR);
}

void aSTM_repairid(aSTM_talk* m, Game_play* play) {
    const s32 r = aSTM_steps.format != nullptr ? aSTM_steps.format(m->card_slot) : -1;
    // -1 is failure and 1 is success; any other result means another call. A missing step counts
    // as failure. Both ends give the locks back before showing the message that fits damage_kind.
    if (r == -1) {
        let_go(play);
        next_msg(m->damage_kind == 4 ? 2392 : 2386);
        end(m);
    } else if (r == 1) {
        let_go(play);
        next_msg(m->damage_kind == 4 ? 2394 : 2388);
        go(m, aSTM_PROC_REPAIR_AFTER);
    }
}

void aSTM_repairid_after(aSTM_talk* m, Game_play* play) {
    if (signal() == 0 || !at_continue()) return;
    set_signal(0);
    hold_card(play);
    // A formatted card is not trusted to be the right medium: the whole choice and check start
    // over.
    go(m, aSTM_PROC_SD_WHICH);
    m->check_moving = 1;
}

void aSTM_cardproc(aSTM_talk* m, Game_play* play) {
    s32 slot = 0;
    const s32 code = aSTM_steps.check != nullptr ? aSTM_steps.check(&slot) : 2;
    // Stored before the busy test, so it may hold the busy code for a while. The final code
    // overwrites it, and the save and aSTM_chk_train2_talk read that one.
    m->check_result = (u8)code;
    if (code == aSTM_BUSY) return;
    card_strings(slot, false, 0);
    m->card_slot = (u8)slot;
    // One release ahead of the switch covers every outcome, faults included. A case that goes back
    // to card work must take the locks again later.
    let_go(play);
    switch (code) {
        case 0: check_passed(m, play, 2383); break;
        case 1: check_passed(m, play, 2389); break;
        case 20:
            next_msg(2398);
            go(m, aSTM_PROC_CHK_OVER_SAVE);
            break;
        case 4: case 5: offer_format(m, code); break;
        default:
            next_msg(card_fault_msg(code));
            end(m);
            break;
    }
}

void aSTM_sdcardproc(aSTM_talk* m, Game_play* play) {
    s32 slot = 0, media = 0;
    const s32 code = aSTM_steps.sd_check != nullptr ? aSTM_steps.sd_check(&slot, &media) : 34;
    m->check_result = (u8)code;
    if (code == aSTM_BUSY) return;
    card_strings(slot, true, media);
    m->card_slot = (u8)slot;
    let_go(play);
    switch (code) {
        case 1: check_passed(m, play, 2389); break;
        case 4: case 5: offer_format(m, code); break;
        // Code 26 is no fault here: it leads to the question in aSTM_sdcard_select_2, which can
        // start the search again.
        case 26:
            next_msg(13756);
            go(m, aSTM_PROC_SD_SELECT2);
            break;
        default:
            next_msg(sd_fault_msg(code));
            end(m);
            break;
    }
}

void aSTM_sdcard_whitch(aSTM_talk* m, Game_play* play) {
    const s32 answer = check_sdcard_whitch(m);
    // Answers 3 to 5 put words before the player, so the window must move again. Answers 1 and 2
    // go straight to another card step and 0 is still waiting, so those keep the locks.
    if (answer >= 3) let_go(play);
    switch (answer) {
        case 1:
            go(m, aSTM_PROC_CARD);
            set_free_str(6, kMediaName);
            m->sd_land_index = -1;
            break;
        case 2:
            go(m, aSTM_PROC_SDCARD);
            m->sd_land_index = 0;
            break;
        case 3:
            go(m, aSTM_PROC_SD_SELECT0);
            m->sd_land_index = 0;
            next_msg(13752);
            break;
        case 4:
            end(m);
            next_msg(2412);
            break;
        case 5:
            end(m);
            next_msg(2374);
            break;
        default:
            break;
    }
}

void aSTM_sdcard_select_0(aSTM_talk* m, Game_play* play) {
    // Signal 1 only takes the locks and changes to 2; the first name is fetched on the next call.
    // A busy fetch keeps signal 2, and every finished one gives the locks back and clears the
    // signal.
    if (signal() == 1) {
        set_signal(2);
        hold_card(play);
    } else if (signal() == 2) {
        const s32 r = sdcard_select_local(m);
        if (r == -1) return;
        if (r == 1) go(m, aSTM_PROC_SD_SELECT1);
        else {
            // The first fetch has no special case for result 2, so it shares 2403 with result 0.
            next_msg(r == 3 ? 2412 : 2403);
            end(m);
        }
        let_go(play);
        set_signal(0);
    }
}

void aSTM_sdcard_select_1(aSTM_talk* m, Game_play* play) {
    // Read once, because the branches below write the signal. 2 means a name is being fetched, and
    // any other value but 0 means the player has answered.
    const u16 s = signal();
    if (s == 2) {
        const s32 r = sdcard_select_local(m);
        if (r == -1) return;
        switch (r) {
            case 1:
                next_msg(13753);
                // Stays in the same procedure: the next name is shown and the same question is
                // asked again.
                go(m, aSTM_PROC_SD_SELECT1);
                break;
            case 2:
                next_msg(13755);
                go(m, aSTM_PROC_SD_SELECT2);
                break;
            case 3:
                next_msg(2412);
                end(m);
                break;
            default:
                next_msg(2403);
                end(m);
                break;
        }
        let_go(play);
        set_signal(0);
    } else if (s != 0) {
        set_signal(0);
        switch (choice()) {
            case 0:
                // Choice 0 accepts the town shown, and sd_land_index stays as the fetch left it.
                go(m, aSTM_PROC_SDCARD);
                hold_card(play);
                break;
            case 1:
                // Choice 1 puts back the signal cleared above, so the next call fetches another
                // name under the locks.
                set_signal(2);
                hold_card(play);
                break;
            case 2:
                end(m);
                break;
            default:
                break;
        }
    }
}

void aSTM_sdcard_select_2(aSTM_talk* m, Game_play* play) {
    if (signal() == 0) return;
    set_signal(0);
    if (choice() == 0) {
        go(m, aSTM_PROC_SD_WHICH);
        hold_card(play);
        // Starting over resets both the moving check and the town index; otherwise the search
        // would go on from where the last one stopped.
        m->check_moving = 1;
        m->sd_land_index = 0;
    } else if (choice() == 1) {
        end(m);
    }
    // The window is pushed on whatever the choice was.
    mMsg_Set_ForceNext(win());
}

void aSTM_give_live_md_talk(aSTM_talk* m, Game_play*) {
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    const u16 item = (u16)mNT_get_new_music_live_version(10);
    // The item number and two settings go out through the demo's order values. The pocket is
    // filled only when there is a current player record, but the rest runs either way.
    mDemo_Set_OrderValue(5, 0, item);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 0);
    if (common_data.now_private != nullptr) mPr_SetFreePossessionItem(common_data.now_private, item, 0);
    mNT_present_new_music_live_version(10);
    end(m);
}

// The resting procedure that end() selects; it keeps talk_proc callable.
void aSTM_none(aSTM_talk*, Game_play*) {}

s32 sd_check_step(s32* slot, s32* media) { return mCD_SD_CheckStation_bg(slot, media); }
s32 sd_save_step(s32* slot, s32* media) { return mCD_SD_SaveStation_NextLand_bg(slot, media); }

}  // namespace

// The position in this table is the index that aSTC_clip_change_talk_proc takes, so the order must
// match the aSTM_PROC_ constants. Moving a line here alone would send the talk to the wrong step.
const aSTM_TALK_PROC aSTM_proc_table[aSTM_PROC_NUM] = {
    aSTM_chk_leave_talk,   aSTM_chk_leave_talk2,   aSTM_sayonara,        aSTM_chk_train_talk,
    aSTM_chk_train2_talk,  aSTM_before_save_talk,  aSTM_save_talk,       aSTM_chk_over_save_talk,
    aSTM_save_talk_end,    aSTM_save_error,        aSTM_chk_repairid,    aSTM_repairid_bf,
    aSTM_repairid,         aSTM_repairid_after,    aSTM_cardproc,        aSTM_sdcardproc,
    aSTM_sdcard_whitch,    aSTM_sdcard_select_0,   aSTM_sdcard_select_1, aSTM_sdcard_select_2,
    aSTM_give_live_md_talk, aSTM_none,
};

// Sets every step used in this file, so calling it again puts the real ones back after a
// replacement.
void aSTM_default_steps(void) {
    aSTM_steps.check = mCD_CheckStation_bg;
    aSTM_steps.sd_check = sd_check_step;
    aSTM_steps.save_passport = mCD_SaveStation_Passport_bg;
    aSTM_steps.save_next_land = mCD_SaveStation_NextLand_bg;
    aSTM_steps.sd_save_next_land = sd_save_step;
    aSTM_steps.format = mCD_card_format_bg;
    aSTM_steps.moving_set = mCD_movingInfo_set;
    aSTM_steps.moving_get = mCD_movingInfo_get;
    aSTM_steps.sd_count = mSD_mura_allcount_get;
    aSTM_steps.sd_next_name = mSD_mura_nextname_get;
}

namespace {
// The real card steps from the start; tests put their own in.
struct DefaultSteps {
    // Runs during static initialisation. aSTM_steps is defined earlier in the same file, so it is
    // initialised before this constructor fills it.
    DefaultSteps() { aSTM_default_steps(); }
} default_steps;
}  // namespace
