// The player's buttons and stick turned into furniture actions: grabbing a
// piece with A, a short tap that switches, opens or plays it, the two stick
// timers that make the room ready to pull or to push, the open and
// music-player demos, and then the placers and the seat and bed judges.
#include "actor/furniture/ac_my_room.h"
#include "camera_events/m_demo.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_pockets.h"
#include "services/m_controller.h"
#include "submenu/m_submenu.h"
#include "pc_main.h"
#include "villagers/m_npc_name.h"

#include <cmath>
#include "player_records/m_home_info_types.h"

// Turns A, B and the stick into actions on the touched piece, one pass per call of
// aMR_MngFtrContactAction. player_action is the state the steps share: 0 idle, 1 just grabbed, 6
// holding with no direction ready, 7 ready to push, 8 ready to pull or open. The buttons are read
// first, then the pull and push timers, then the demo judge, and last the placers, seat and bed. A
// short press ends in tap, which switches the piece, starts a demo or sets open_request;
// aMR_JudgeDemoStart answers that request. While demo_flag is set, a pass ends after the contact
// check.
aMR_player_requests aMR_player_req = {mPlib_request_main_hold_type1, mPlib_request_main_sitdown_type1,
                                      mPlib_request_main_lie_bed_type1};

namespace {

constexpr u16 kButtonA = 0x8000;
constexpr u16 kButtonB = 0x4000;

// Contact slots may be out of range or name a piece that is gone, so this test comes before
// indexing the records.
bool built(s32 slot) {
    return l_aMR_work.used != nullptr && slot >= 0 && slot < l_aMR_work.len && l_aMR_work.used[slot];
}

const Ftr_profile* profile_of(const Ftr_record* r) { return aMR_GetFurnitureProfile(r->name); }

// Both ends count, which makes 140 songs.
bool is_song(u16 item) { return item >= 0x2A00 && item <= 0x2A8B; }

bool owner(void) { return aMR_CheckRoomOwner(common_data.player_no, nullptr, nullptr) != 0; }

bool shop_field(void) { return mFI_CheckShop() || mFI_GetFieldId() == 0x3002; }

// A contact without a normal falls back to direction 0.
s32 player_direct(const aMR_contact* c) { return c->normal != nullptr ? aMR_GetPlayerDirect(c->normal) : 0; }

bool holds_furniture(u16 item) { return aMR_IsFurnitureItem(item) || item == aMR_FILLER; }

// The house whose owner keeps the diary, -1 outside the player's rooms.
s32 diary_house(void) {
    const s32 scene = common_data.save.save.scene_no;
    if (scene == 20 || scene == 21 || scene == 22 || (scene >= 40 && scene <= 45)) return aMR_GetPlayerRoomIdx();
    if (scene == 47 && common_data.island_home != nullptr) {
        // island_home points at an element of homes, so the difference is the house number:
        // &homes[2] gives 2.
        const s32 h = (s32)(common_data.island_home - &common_data.save.save.homes[0]);
        return h >= 0 && h <= 3 ? h : -1;
    }
    return -1;
}

// Switch kinds that answer with the room's message or a positional sound.
bool switch_then(My_Room_actor* room, Ftr_record* piece, s16 msg, s32 sound) {
    // A negative msg or sound means none. Nothing is announced when the switch refuses.
    if (!aMR_FtrIdx2ChangeFtrSwitch(room, piece->own_index)) return false;
    if (msg >= 0) room->msg_next = msg;
    if (sound >= 0) aMR_sound_trg((u16)sound, &piece->position);
    return true;
}

bool switch_and_let_go(My_Room_actor* room, Ftr_record* piece) {
    if (!aMR_FtrIdx2ChangeFtrSwitch(room, piece->own_index)) return false;
    // Idle at once, but only when the switch took; a refused tap leaves the hold to
    // aMR_ManageMoveBottun.
    room->player_action = 0;
    return true;
}

// One contact's tap; true when it acted.
bool tap(My_Room_actor* room, aMR_contact* c, Actor* player, Game_play* play) {
    if (!c->found || !built(c->slot)) return false;
    Ftr_record* piece = &l_aMR_work.records[c->slot];
    const Ftr_profile* p = profile_of(piece);
    if (p == &iam_dummy) return false;
    const s32 part = c->part;
    // Part 2 is the side that can be operated. A nonzero demo_timer means a demo already runs on
    // this piece.
    const bool front_idle = part == 2 && piece->demo_timer == 0;

    // Comes before the piece's own reactions, so a diary on a table opens instead of the table
    // being switched. With no house or keeper found the tap does nothing for this contact.
    if (aMR_CheckDiaryOnMe(piece, play)) {
        const s32 house = diary_house();
        const s32 keeper = house != -1 ? mHS_get_pl_no_detail(house) : -1;
        if (house == -1 || keeper == -1) return false;
        room->player_action = 0;
        mSM_open_submenu(&play->submenu, 28, 0, keeper);
        return true;
    }
    switch (piece->name) {
    case 1200: return switch_then(room, piece, 54, -1);
    case 1057: return switch_then(room, piece, 52, 358);
    case 1061: return switch_then(room, piece, 53, -1);
    default: break;
    }
    // Ends the choice for radios either way: a tap on another part does not fall through to the
    // plain switch below.
    if (p->flags & aMR_FLAG_RADIO) return part == 2 && switch_and_let_go(room, piece);
    if (p->flags & aMR_FLAG_MUSIC) {
        if (owner()) {
            if (!front_idle) return false;
            aMR_SetMDFtrDemoData(room, piece, c);
            // 14 is the limit for a short tap, so this marks the press as spent: the next pass
            // with A up sees 14, skips tap and sets player_action to 0.
            room->a_hold_frames = 14;
            return true;
        }
        if (shop_field() || !front_idle) return false;
        // For a visitor a playing or an empty player opens the demo, while one that is loaded and
        // silent is simply switched on.
        if (piece->switch_on || piece->items[0] == 0) {
            aMR_SetMDFtrDemoData(room, piece, c);
            room->a_hold_frames = 14;
            return true;
        }
        return switch_and_let_go(room, piece);
    }
    if (p->flags & (aMR_FLAG_CONSOLE | aMR_FLAG_DISK)) {
        const s32 acted = aMR_FtrIdx2ChangeFtrSwitch(room, piece->own_index);
        room->a_hold_frames = 14;
        return acted != 0;
    }
    if (p->flags & (aMR_FLAG_CABINET | aMR_FLAG_LOCKER)) {
        if (!front_idle) return false;
        // Only asks. aMR_JudgeDemoStart picks the request up later in the same pass and may still
        // refuse it.
        aMR_RequestForceOpenDemo(room);
        return true;
    }
    if (p->flags & aMR_FLAG_DRAWER) {
        // Profile shape 4 needs no room test; other drawers need both units in front of them
        // clear.
        if (!front_idle || !(p->shape == 4 || aMR_CheckHikidashi(piece, player, c))) return false;
        aMR_RequestForceOpenDemo(room);
        return true;
    }
    if (piece->name == 1030) return part == 2 && switch_and_let_go(room, piece);
    if (p->flags & aMR_FLAG_MINIATURE) {
        if (!switch_and_let_go(room, piece)) return false;
        // Read after the switch, so the sound follows the new state: 22 for on, 23 for off.
        aMR_sound_trg(piece->switch_on ? 22 : 23, &piece->position);
        return true;
    }
    return switch_and_let_go(room, piece);
}

// The two stick timers share their rules: `ready` is the room's ready
// value (8 pull, 7 push) and `toward` whether the stick points the way.
void direct_timer(My_Room_actor* room, const aMR_contact* c, s16& timer, s16& refused, s16& moved, s16 ready,
                  bool toward) {
    // Holds the s16 counter below overflow when the stick is held for long.
    if (timer > 20000) timer = 20000;
    s16& pa = room->player_action;
    // A refused move keeps the ready state until the stick leaves the direction; only then does it
    // fall back to 6. Without this a held stick would try the same blocked move again and again.
    if (refused == 1) {
        if (!toward) {
            timer = 0;
            pa = 6;
            refused = 0;
            return;
        }
        pa = ready;
    } else if (c->found && c->range == 2 && built(c->slot)) {
        if (toward) {
            // The stick is still held after a finished move, so the piece becomes ready again at
            // once with the timer starting at 1.
            if (pa == 6 && moved == 1) {
                timer = 0;
                moved = 0;
                pa = ready;
            }
            // The first frame counts twice: the timer goes from 0 to 1 here and to 2 below, then
            // rises by one per frame.
            if (timer == 0 && pa == 6) {
                pa = ready;
                timer++;
            }
            if (pa == ready) timer++;
        } else if (pa == 6) {
            moved = 0;
        } else if (pa == ready) {
            // Letting the stick go while ready drops back to holding and forgets the time
            // gathered. The pull timer does this only from 8 and the push timer only from 7, so
            // neither cancels the other.
            moved = 0;
            pa = 6;
            timer = 0;
        }
    }
    // States 1 to 4 are not waiting for a direction, so no time may carry over from them.
    if (pa >= 1 && pa <= 4) timer = 0;
}

}  // namespace

s32 aMR_GetPlayerRoomIdx(void) {
    const s32 id = mFI_GetFieldId();
    // Field 0x6002 is room 2; a field whose top digit is not 6 counts as room 0.
    return (id >> 12) == 6 ? (id & 3) : 0;
}

s32 aMR_CheckDiaryOnMe(const Ftr_record* piece, Game_play* play) {
    Actor* player = play != nullptr ? get_player_actor_withoutCheck(play) : nullptr;
    const Item_no* l1 = aMR_GetLayerTopFg(1);
    // Only a layer 0 piece whose layer set is 1 can carry a diary, which is looked for on layer 1
    // above its units.
    if (player == nullptr || piece->layer != 0 || aMR_GetLayerSetInfo(piece->name) != 1 || l1 == nullptr) return 0;
    s32 ux, uz, units[4];
    if (!aMR_Wpos2PlaceNumber(&ux, &uz, piece->shape, piece->position.x, piece->position.z)) return 0;
    const s32 n = aMR_GetFurniturePoccessUnitNo(units, ux, uz, piece->shape);
    for (s32 i = 0; i < n; i++) {
        const u16 item = l1[units[i]];
        if (item < 0x2B00 || item > 0x2B0F) continue;
        const f32 cx = 20.0f + 40.0f * (f32)(units[i] & 15), cz = 20.0f + 40.0f * (f32)(units[i] >> 4);
        // Being in line on one axis is enough, since the player stands beside the piece. Unit 35
        // has its centre at 140, 100; a player at 150, 160 is 10 off in x and counts.
        if (std::abs(cx - player->world.position.x) < 12.0f || std::abs(cz - player->world.position.z) < 12.0f)
            return 1;
    }
    return 0;
}

s32 aMR_CheckHikidashi(const Ftr_record* piece, Actor*, const aMR_contact* c) {
    const Item_no* fg = aMR_GetLayerTopFg(0);
    if (piece->shape > 3 || fg == nullptr) return 0;
    s32 ux, uz, units[4];
    if (!aMR_Wpos2PlaceNumber(&ux, &uz, piece->shape, piece->position.x, piece->position.z)) return 0;
    // Guards the loop below, which reads exactly two units.
    if (aMR_GetFurniturePoccessUnitNo(units, ux, uz, piece->shape) != 2) return 0;
    for (s32 i = 0; i < 2; i++) {
        s32 x = units[i] & 15, z = units[i] >> 4;
        // Steps from each unit toward the contact side. A drawer opens only if both units reached
        // lie on the grid and hold no furniture or filler on layer 0.
        aMR_Direct2PlussUnit(&x, &z, c->direct);
        if (x < 0 || x > 15 || z < 0 || z > 15) return 0;
        if (holds_furniture(fg[x + 16 * z])) return 0;
    }
    return 1;
}

s32 aMR_PullDirect2PushDirect(s32 d);

namespace {
s32 change_switch(My_Room_actor* room, s32 slot);
}  // namespace

// Every switch the player operates is logged with the state it ends in.
s32 aMR_FtrIdx2ChangeFtrSwitch(My_Room_actor* room, s32 slot) {
    const s32 changed = change_switch(room, slot);
    if (changed) pc_log("[PC] room: slot %d switch %d\n", slot, l_aMR_work.records[slot].switch_on);
    return changed;
}

namespace {
s32 change_switch(My_Room_actor* room, s32 slot) {
    if (room == nullptr || !built(slot)) return 0;
    Ftr_record* piece = &l_aMR_work.records[slot];
    const u16 flags = profile_of(piece)->flags;
    // These pieces switch on through their own call. The off report comes after the switch bit has
    // been operated.
    if (flags & aMR_FLAG_WOBBLET) {
        if (!piece->switch_on) {
            aMR_HaniwaSwitchOn(room, piece);
        } else {
            piece->switch_changed = 1;
            aMR_OperateSwitchBit(piece);
            aMR_HaniwaOffReport(room, slot);
        }
        return 1;
    }
    if (flags & aMR_FLAG_MUSIC) {
        // A player without a song refuses, and switch_then and switch_and_let_go pass that on as
        // "did not act".
        if (!is_song(piece->items[0])) return 0;
        if (!piece->switch_on) {
            const u16 md = mNpc_GetNowMD();
            // A nonzero song from mNpc_GetNowMD replaces the one in the piece. It is stored before
            // the music number is worked out, so that song is the one reserved.
            if (md != 0) piece->items[0] = md;
            aMR_OneMDSwitchOn_TheOtherSwitchOff(piece);
            aMR_ReserveBgm(room, aMR_SongMusicNo(piece->items[0]), piece, 30);
            aMR_sound_trg(22, &piece->position);
        } else {
            aMR_AllMDSwitchOff();
            piece->switch_changed = 1;
            piece->switch_on = 0;
            aMR_ReserveDefaultBgm(room, piece);
            aMR_sound_trg(23, &piece->position);
        }
        return 1;
    }
    piece->switch_changed = 1;
    aMR_OperateSwitchBit(piece);
    if (flags & aMR_FLAG_RADIO) aMR_sound_trg(piece->switch_on ? 22 : 23, &piece->position);
    return 1;
}
}  // namespace

// Returns 1 only when the piece took the item. 0 covers both no item and an item handed back.
s32 aMR_ItemPutInFurnitureOrReturn(Ftr_record* piece, u16 item) {
    if (item == 0) return 0;
    if (aMR_ItemPutInFurniture(piece, item)) return 1;
    // The inventory already took it from the pockets: a full piece (or a
    // piece on a top with its two items) must not swallow it.
    if (common_data.now_private != nullptr) mPr_SetFreePossessionItem(common_data.now_private, item, 0);
    return 0;
}

void aMR_RequestForceOpenDemo(My_Room_actor* room) {
    // aMR_JudgeDemoStart accepts a request only in state 8, so both fields have to be set
    // together.
    room->player_action = 8;
    room->open_request = 1;
}

static void set_demo(My_Room_actor* room, Ftr_record* piece, const aMR_contact* c, s16 msg) {
    // A nonzero demo_timer keeps tap and aMR_JudgeDemoStart from starting a second demo on the
    // same piece.
    piece->demo_timer = 1;
    room->demo_frames = 0;
    room->msg_next = msg;
    room->demo_flag = 1;
    // Taken from the contact, so piece has to be the record of c->slot; aMR_SetFtrDemoMsg finds it
    // again through this number.
    room->demo_ftr = (s16)c->slot;
    room->pull_timer = 0;
}

void aMR_SetOpenFtrDemoData(My_Room_actor* room, Ftr_record* piece, const aMR_contact* c) { set_demo(room, piece, c, 1); }
void aMR_SetMDFtrDemoData(My_Room_actor* room, Ftr_record* piece, const aMR_contact* c) { set_demo(room, piece, c, 23); }

void aMR_MngPullDirectTimer(My_Room_actor* room, const aMR_contact* c, Actor*, Game_play*) {
    // Pulling follows the contact's direction and pushing the converted one. Both timers share
    // player_action and pull runs first, so once it sets 8 the push timer finds neither 6 nor 7
    // and stays out.
    direct_timer(room, c, room->pull_timer, room->pull_refused, room->pull_moved, 8,
                 aMR_Get3dDirectStatus(c->direct) == 1);
}

void aMR_MngPushDirectTimer(My_Room_actor* room, const aMR_contact* c, Actor*, Game_play*) {
    direct_timer(room, c, room->push_timer, room->push_refused, room->push_moved, 7,
                 aMR_JudgeStickFull(aMR_PullDirect2PushDirect(c->direct)) == 1);
}

void aMR_ManageMoveBottun(My_Room_actor* room, Game_play* play, aMR_contact* c0, aMR_contact* c1) {
    if (room->emu_msg_busy == 1) return;
    // Holds state 8 and ignores the buttons until the open request has been answered; otherwise
    // releasing A would reset the state first.
    if (room->open_request == 1) {
        room->player_action = 8;
        return;
    }
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return;
    s16& pa = room->player_action;
    const bool calm = room->demo_flag == 0 && room->msg_now == 0;
    const bool b_new = chkTrigger(kButtonB) != 0;
    if (chkTrigger(kButtonA) && !b_new && calm) {
        if (c0->found && c0->range == 2 && pa == 0 && built(c0->slot)) {
            const s16 st = l_aMR_work.records[c0->slot].state;
            // Pieces in states 12 to 15 cannot be grabbed.
            if (st >= 12 && st <= 15) return;
            // Worked out before the hold request, which is handed this position.
            aMR_SetNicePos(&room->hold_pos, c0->start, c0->end, c0, 1, &player->world.position);
            // The state changes only if the player accepts the hold; a refusal leaves it idle.
            if (aMR_player_req.hold(play, c0->slot, player_direct(c0), &room->hold_pos)) {
                pa = 1;
                room->a_hold_frames = 0;
            }
        }
    } else if (chkButton(kButtonA) && !b_new && calm) {
        // Counts frames of holding and stops at 14. A release at 13 or less is a tap, at 14 it is
        // just letting go.
        if ((pa == 1 || pa == 6) && room->a_hold_frames < 14) room->a_hold_frames++;
    } else if (!chkButton(kButtonA) && calm) {
        if (pa != 1 && pa != 6) {
            room->a_hold_frames = 14;
        } else if (room->a_hold_frames < 14) {
            // The second contact is tried first, and the first only if that one did not act, so
            // one release operates at most one piece.
            if (tap(room, c1, player, play) || tap(room, c0, player, play)) return;
        }
        if (pa == 1 || pa == 6 || pa == 7 || pa == 8) pa = 0;
        // After a refused move, letting go passes through 6 for one pass. The flag is then clear,
        // so the next pass with A up reaches 0.
        if (room->pull_refused == 1) {
            pa = 6;
            room->pull_refused = 0;
        }
        if (room->push_refused == 1) {
            pa = 6;
            room->push_refused = 0;
        }
    }
    // Idle clears the timers and moved marks, so a new grab does not inherit time from the last
    // one.
    if (pa == 0) {
        room->pull_timer = 0;
        room->push_timer = 0;
        room->push_moved = 0;
        room->pull_moved = 0;
    }
}

s32 aMR_JudgeDemoStart(My_Room_actor* room, aMR_contact* c0, Game_play* play, Actor* player) {
    if (room->open_request == 1 && room->player_action == 8 && room->demo_flag == 0 && c0->found &&
        c0->range == 2 && built(c0->slot) && !mPlib_check_player_warp_forEvent()) {
        Ftr_record* piece = &l_aMR_work.records[c0->slot];
        const Ftr_profile* p = profile_of(piece);
        if (c0->part == 2 && (p->flags & (aMR_FLAG_CABINET | aMR_FLAG_LOCKER))) {
            // While the piece's demo_timer still runs, the request is left standing and tried
            // again in the next pass.
            if (piece->demo_timer == 0) {
                aMR_SetOpenFtrDemoData(room, piece, c0);
                room->open_request = 0;
                return 1;
            }
        } else if (c0->part == 2 && (p->flags & aMR_FLAG_DRAWER)) {
            if (piece->demo_timer == 0) {
                if (p->shape == 4 || aMR_CheckHikidashi(piece, player, c0)) {
                    aMR_SetOpenFtrDemoData(room, piece, c0);
                    room->open_request = 0;
                    return 1;
                }
                // The way in front is blocked: the player gets the refusal and the request is
                // dropped, so it does not repeat.
                aMR_SetBubu(player, room, play, &room->pull_refused);
                room->open_request = 0;
                return 0;
            }
        } else {
            // The request was for another piece (one on a top): it is
            // dropped, else the room would hold at "pull ready" for good.
            room->player_action = 6;
            room->pull_timer = 0;
            room->open_request = 0;
        }
    }
    // Also true for a demo started earlier, including the music demo that tap sets up without a
    // request; the caller then skips moving, seat and bed.
    return room->demo_flag == 1;
}

void aMR_SetFtrDemoMsg(My_Room_actor* room, Game_play*) {
    // Counted before the test below, so the answer can be chosen in the first pass that shows
    // message 1 or 23.
    if (room->msg_now == 1 || room->msg_now == 23) room->demo_frames++;
    if (room->demo_flag != 1 || room->demo_frames <= 0 || !built(room->demo_ftr)) return;
    const Ftr_record* piece = &l_aMR_work.records[room->demo_ftr];
    const bool own = owner();
    if (room->msg_now == 1) {
        // The owner gets message 2 for an empty piece and 3, 4 or 5 for one, two or more items; a
        // visitor gets 9 to 12 the same way. In scenes 6 and 48 a filled piece answers 9 for
        // everybody.
        const s32 n = aMR_GetItemCountInFurniture(piece);
        const s32 scene = common_data.save.save.scene_no;
        if (n == 0)
            room->msg_next = own ? 2 : 9;
        else if (scene == 6 || scene == 48)
            room->msg_next = 9;
        else if (own)
            room->msg_next = n == 1 ? 3 : (n == 2 ? 4 : 5);
        else
            room->msg_next = n == 1 ? 10 : (n == 2 ? 11 : 12);
    } else if (room->msg_now == 23) {
        // Without a song the owner gets 24 and a visitor 27. With one, the owner gets 25 while it
        // plays and 26 while it is off; a visitor gets 28 in both cases.
        if (!is_song(piece->items[0]))
            room->msg_next = own ? 24 : 27;
        else if (own)
            room->msg_next = piece->switch_on ? 25 : 26;
        else
            room->msg_next = 28;
    }
}

void aMR_MngFtrContactAction(My_Room_actor* room, Game_play* play) {
    Actor* player = get_player_actor_withoutCheck(play);
    aMR_contact* c0 = &room->contact[0];
    aMR_contact* c1 = &room->contact[1];
    // Runs before the early returns, so the contacts are renewed even while a demo or message
    // blocks the actions.
    aMR_AllContactCheck(room, c0, c1, player);
    if (player == nullptr) return;
    const s32 scene = common_data.save.save.scene_no;
    if (room->demo_flag != 0 || (scene >= 35 && scene <= 39) || shop_field() || room->emu_request != 0 ||
        room->msg_now != 0 || mDemo_Check(8, &room->actor) || mDemo_Check(9, &room->actor))
        return;
    aMR_ManageMoveBottun(room, play, c0, c1);
    // The timers would turn state 8 back into 6 when the stick is not held, and the judge below
    // needs the 8.
    if (room->open_request == 0) {
        aMR_MngPullDirectTimer(room, c0, player, play);
        aMR_MngPushDirectTimer(room, c0, player, play);
    }
    if (aMR_JudgeDemoStart(room, c0, play, player)) return;
    // Only the owner may move furniture, and not while throw_lock is set; sitting and lying down
    // are open to visitors too.
    if (owner() && room->throw_lock == 0) {
        aMR_PlacePushFurniture(room, c0, &player->world.position, player, play);
        aMR_PlacePullFurniture(room, c0, player, play);
        aMR_PlaceKurukuruFurniture(room, c0, player, play);
    }
    aMR_SitDownFurniture(room, c0, player, play);
    aMR_JudgeGoToBed(room, c0, player, play);
}
