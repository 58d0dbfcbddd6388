// The boat demo (see ac_boat_demo.h).
//
// Every state change happens in the demo's own frame and only one per
// frame: actors run in list order, and the boat starts moving only when it
// sees state 4, so state 4 stays from one frame of the demo to the next and
// every other actor sees it once whatever its place in the list.
//
// The commands only grow during a trip; a wait takes a command at or past
// the one it waits for, so a boat that is ahead of the demo never leaves it
// waiting. A boat or boatman that disappears in the middle of the trip ends
// it: the player is given back his waiting pose and the music its level.
#include "ac_boat_demo.h"

#include "actor/insects/ac_weather.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "field/m_field_info.h"
#include "field/m_field_make.h"
#include "field/m_field_move.h"
#include "field/m_island.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "pc_main.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "libcq/qrand.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_island.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_schedule.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

void (*aBTD_sound_trg)(u16 se, const xyz_t* pos) = sAdo_OngenTrgStart;
void (*aBTD_player_wait)(Game_play* play) = mPlib_request_main_wait_type3;

namespace {

// First messages of the songs, dialogue lines and second verses by pattern
// (return flag x 2 + the player's sex).
const s32 kFirstVerse[4] = {12433, 12643, 12438, 12648};
const s32 kDialogue[4] = {12443, 12653, 12453, 12663};
const s32 kSecondVerse[4] = {12463, 12673, 12463, 12673};
constexpr s32 kVerseNum = 5;
constexpr s32 kFirstBgm = 92;   // + 5 x pattern + verse
constexpr s32 kSecondBgm = 112; // + the second verse's draw
constexpr u16 kFade = 0;

// An index 0..n-1 from one draw (never n, whatever the float's rounding).
s32 draw(s32 n) {
    s32 r = static_cast<s32>(fqrand() * static_cast<f32>(n));
    return r < 0 ? 0 : (r >= n ? n - 1 : r);
}

// In the list and not on its way out.
bool actor_alive(Game_play* play, const Actor* actor) {
    if (actor == nullptr || actor->move == nullptr) return false;
    for (s32 part = 0; part < ACTOR_PART_NUM; part++) {
        for (const Actor* a = play->actor_info.list[part].head; a != nullptr; a = a->next) {
            if (a == actor) return true;
        }
    }
    return false;
}

s32 player_sex() {
    const Private_info* p = common_data.now_private;
    return p != nullptr && p->sex == 1 ? 1 : 0;
}

// The island record's byte that remembers the last verse of this direction.
u8* last_verse_byte(s32 return_flag) {
    Home_info* host = island_host();
    return host != nullptr ? &host->island.spare[return_flag ? 1 : 0] : nullptr;
}

void stop_song(Boat_demo_actor* d) {
    if (d->song_bgm >= 0) mBGMPsComp_delete_ps_demo(static_cast<u16>(d->song_bgm), kFade);
    d->song_bgm = -1;
}
void start_song(Boat_demo_actor* d, s32 bgm) {
    stop_song(d);
    mBGMPsComp_make_ps_demo(static_cast<u16>(bgm), kFade);
    d->song_bgm = bgm;
}
void set_quiet(Boat_demo_actor* d, bool on) {
    if (on == (d->quiet != 0)) return;
    if (on) mBGMPsComp_make_ps_quietField(kFade);
    else mBGMPsComp_delete_ps_quietField();
    d->quiet = on ? 1 : 0;
}

void release_partners(Boat_demo_actor* d) {
    Actor* self = &d->actor;
    if (d->boat != nullptr && d->boat->parent == self) d->boat->parent = nullptr;
    if (d->boatman != nullptr && d->boatman->parent == self) d->boatman->parent = nullptr;
}

// Ends the demo together with whichever partner is left.
void finish(Boat_demo_actor* d, Game_play* play) {
    if (actor_alive(play, d->boat)) Actor_delete(d->boat);
    if (actor_alive(play, d->boatman)) Actor_delete(d->boatman);
    release_partners(d);
    d->boat = d->boatman = nullptr;
    Actor_delete(&d->actor);
}

void set_action(Boat_demo_actor* d, Game_play* play, s32 action) {
    d->action = action;
    d->timer = 0;
    pc_log("[PC] boat demo: state %d\n", (int)action);
    switch (action) {
        case aBTD_ACT_SONG_WAIT:
            set_quiet(d, true);
            break;
        case aBTD_ACT_SONG: {
            const s32 pattern = d->return_flag * 2 + player_sex();
            const aBTD_song song = aBTD_decide_song(pattern, last_verse_byte(d->return_flag));
            d->song_msg = song.msg;
            pc_log("[PC] boat demo: song verse %d, message %d, music %d\n", (int)song.verse, (int)song.msg,
                   (int)song.bgm);
            start_song(d, song.bgm);
            d->timer = aBTD_SONG_WAIT;
            break;
        }
        case aBTD_ACT_DIALOGUE: {
            d->dialogue_msg = aBTD_decide_dialogue(d->return_flag * 2 + player_sex());
            mMsg_Set_continue_msg_num(mMsg_Get_base_window_p(), d->dialogue_msg);
            aBTD_change_season(play, d->return_flag);
            break;
        }
        case aBTD_ACT_SECOND_VERSE: {
            const aBTD_song second = aBTD_decide_second_verse(d->return_flag * 2 + player_sex());
            d->second_msg = second.msg;
            pc_log("[PC] boat demo: second verse %d, message %d, music %d\n", (int)second.verse, (int)second.msg,
                   (int)second.bgm);
            start_song(d, second.bgm);
            mMsg_Set_continue_msg_num(mMsg_Get_base_window_p(), d->second_msg);
            break;
        }
        case aBTD_ACT_ANCHORED:
            stop_song(d);
            set_quiet(d, false);
            if (d->return_flag) aBTD_trip_back();
            else aBTD_arrive_island();
            break;
        default:
            break;
    }
}

// State 0: the boat is looked for, the boatman made at its unit.
void birth(Boat_demo_actor* d, Game_play* play) {
    if (d->boat == nullptr) {
        d->boat = Actor_info_fgName_search(&play->actor_info, aBTD_BOAT_ITEM, ACTOR_PART_ITEM);
        if (d->boat == nullptr) return;
    }
    s32 bx, bz, ux, uz;
    if (!mFI_Wpos2BlockNum(&bx, &bz, d->boat->world.position) ||
        !mFI_Wpos2UtNum_inBlock(&ux, &uz, d->boat->world.position)) {
        return;
    }
    // The boatman reads the direction when he is made.
    d->return_flag = mFI_CheckBlockKind(bx, bz, aBTD_ISLAND_BLOCK_KIND) ? 1 : 0;
    Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (clip == nullptr || clip->setupActor_proc == nullptr) return;
    if (!clip->setupActor_proc(play, aBTD_BOATMAN_ID, -1, -1, 0, bx, bz, ux, uz)) return;
    d->boatman = Actor_info_fgName_search(&play->actor_info, aBTD_BOATMAN_ID, ACTOR_PART_NPC);
    if (d->boatman == nullptr) return;
    d->boat->parent = &d->actor;
    d->boatman->parent = &d->actor;
    set_action(d, play, aBTD_ACT_RIDE_WAIT);
}

// A partner gone: in the first and last states the demo simply goes with
// it; in the middle of the trip the player and the music are given back.
bool partner_gone(Boat_demo_actor* d, Game_play* play) {
    if (d->action == aBTD_ACT_BIRTH) return false;
    const bool boat = actor_alive(play, d->boat);
    const bool boatman = actor_alive(play, d->boatman);
    if (boat && boatman) return false;
    if (d->action != aBTD_ACT_RIDE_WAIT && d->action != aBTD_ACT_ANCHORED) {
        pc_log("[PC] boat demo: the %s is gone in state %d; the trip ends\n", boat ? "boatman" : "boat",
               (int)d->action);
        stop_song(d);
        set_quiet(d, false);
        if (aBTD_player_wait != nullptr) aBTD_player_wait(play);
    }
    if (!boat) d->boat = nullptr;
    if (!boatman) d->boatman = nullptr;
    finish(d, play);
    return true;
}

bool window_shows(s32 msg) {
    Msg_window* w = mMsg_Get_base_window_p();
    return w->show != 0 && mMsg_Get_msg_num(w) == msg;
}
bool window_hidden() { return mMsg_Get_base_window_p()->show == 0; }

void aBTD_actor_ct(Actor* actor, Game_play*) {
    Boat_demo_actor* d = reinterpret_cast<Boat_demo_actor*>(actor);
    mDemo_clip_publish(&d->clip, CLIP_DEMO2, actor, aBTD_DEMO_KIND);
    d->action = aBTD_ACT_BIRTH;
    d->command = 0;
    d->return_flag = 0;
    d->song_msg = -1;
    d->boat = d->boatman = nullptr;
    d->passenger_offset = {0.0f, 0.0f, 0.0f};
    d->timer = 0;
    d->dialogue_msg = d->second_msg = -1;
    d->song_bgm = -1;
    d->quiet = 0;
}

void aBTD_actor_dt(Actor* actor, Game_play*) {
    Boat_demo_actor* d = reinterpret_cast<Boat_demo_actor*>(actor);
    mDemo_clip_withdraw(&d->clip, CLIP_DEMO2);
    // A scene change in the middle of a trip never leaves the music down.
    stop_song(d);
    set_quiet(d, false);
    release_partners(d);
}

void aBTD_actor_move(Actor* actor, Game_play* play) {
    Boat_demo_actor* d = reinterpret_cast<Boat_demo_actor*>(actor);
    if (partner_gone(d, play)) return;
    switch (d->action) {
        case aBTD_ACT_BIRTH:
            birth(d, play);
            break;
        case aBTD_ACT_RIDE_WAIT:
        case aBTD_ACT_SEAT_WAIT:
        case aBTD_ACT_SONG_WAIT:
            // States 1-3 wait for commands 1-3.
            if (d->command >= d->action) set_action(d, play, d->action + 1);
            break;
        case aBTD_ACT_DEPART:
            set_action(d, play, aBTD_ACT_SONG);
            break;
        case aBTD_ACT_SONG:
            if (--d->timer <= 0) set_action(d, play, aBTD_ACT_WORDS_WAIT);
            break;
        case aBTD_ACT_WORDS_WAIT:
            if (window_shows(d->song_msg)) set_action(d, play, aBTD_ACT_DIALOGUE);
            break;
        case aBTD_ACT_DIALOGUE:
            // The continue message is taken over once the window shows it;
            // a talk closed early goes on with the trip.
            if (window_shows(d->dialogue_msg) || window_hidden()) set_action(d, play, aBTD_ACT_SECOND_VERSE);
            break;
        case aBTD_ACT_SECOND_VERSE:
            if (window_shows(d->second_msg) || window_hidden()) set_action(d, play, aBTD_ACT_LAST_LEG_WAIT);
            break;
        case aBTD_ACT_LAST_LEG_WAIT:
            if (d->command >= 4) set_action(d, play, aBTD_ACT_DRAW_UP);
            break;
        case aBTD_ACT_DRAW_UP:
            if (++d->timer == aBTD_WHARF_SE_DELAY && aBTD_sound_trg != nullptr) {
                aBTD_sound_trg(aBTD_WHARF_SE, &d->boat->world.position);
            }
            if (d->command >= 5) set_action(d, play, aBTD_ACT_ARRIVE_WAIT);
            break;
        case aBTD_ACT_ARRIVE_WAIT:
            if (d->command >= 6) set_action(d, play, aBTD_ACT_ANCHOR_WAIT);
            break;
        case aBTD_ACT_ANCHOR_WAIT:
            if (d->command >= 7) set_action(d, play, aBTD_ACT_ANCHORED);
            break;
        default:
            break;
    }
}

}  // namespace

void aBTD_arrive_island(void) {
    // The villager sets a piece of its room aside as a present and the island
    // gets its furniture for the visit's trades; the room's work record
    // starts from the saved room.
    mNpc_SetIslandPresentFtr();
    mNpc_SetIslandFurniture();
    if (Home_info* home = common_data.island_home) {
        Animal_info* villager = &home->island.animal;
        mNpc_SetIslandRoomFtr(villager);
        mNPS_set_island_schedule_area(villager);
    }
    mNpc_SetIslandGetLetter(0);
    mNpc_SetIslandCheckFtrMsg(0);
    pc_log("[PC] boat demo: on the island, present %04X, island furniture %04X, room slots %04X\n",
           (unsigned)mNpc_GetIslandPresentFtr(), (unsigned)mNpc_GetIslandFurniture(),
           (unsigned)mNpc_GetIslandFtrWork()->slot_bits);
}

void aBTD_trip_back(void) {
    mNpc_ClearIslandPresentFtrInfo();
    mNpc_SetIslandGetLetter(0);
    mNpc_SetIslandCheckFtrMsg(0);
    // The island villager's schedule goes with the visit.
    if (const Animal_info* villager = common_data.npc_schedule[mNPS_ISLAND_RECORD].villager) {
        mNPS_reset_schedule_area(&villager->id);
    }
    pc_log("[PC] boat demo: back from the island\n");
}

aBTD_song aBTD_decide_song(s32 pattern, u8* last) {
    if (pattern < 0 || pattern > 3) pattern = 0;
    // A byte outside 0-4 (a fresh island writes 255) remembers no verse.
    const s32 before = last != nullptr && *last < kVerseNum ? *last : -1;
    s32 verse;
    if (before < 0) {
        verse = draw(kVerseNum);
    } else {
        verse = draw(kVerseNum - 1);
        if (verse >= before) verse++;
    }
    if (last != nullptr) *last = static_cast<u8>(verse);
    return {kFirstVerse[pattern] + verse, kFirstBgm + kVerseNum * pattern + verse, verse};
}

s32 aBTD_decide_dialogue(s32 pattern) {
    if (pattern < 0 || pattern > 3) pattern = 0;
    return kDialogue[pattern] + draw(10);
}

aBTD_song aBTD_decide_second_verse(s32 pattern) {
    if (pattern < 0 || pattern > 3) pattern = 0;
    const s32 r = draw(10);
    return {kSecondVerse[pattern] + r, kSecondBgm + r, r};
}

void aBTD_change_season(Game_play* play, s32 return_flag) {
    if (!return_flag) {
        mFI_SetClimate(1);
        mFM_toSummer();
        mISL_ChangeBG();
        aWeather_RequestChangeWeatherToIsland();
    } else {
        mFI_SetClimate(0);
        mFM_returnSeason();
        aWeather_RequestChangeWeatherFromIsland();
    }
    if (play != nullptr) mBI_change_bg_item(play);
}

Actor_profile actor_profile_201 = {
    aBTD_PROFILE_ID, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_DRAW_WHILE_CULLED, 0, 3, {}, sizeof(Boat_demo_actor),
    aBTD_actor_ct, aBTD_actor_dt, aBTD_actor_move, nullptr, nullptr,
};
