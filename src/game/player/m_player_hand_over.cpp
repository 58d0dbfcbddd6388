// Handing an item over in a conversation. The item in transit is the
// hand-over item actor; both sides follow its request mode and holder. The
// receiving chain waits for the offer, reaches out, takes the item and puts
// it away; the giving chain makes the item in the hand and holds it out until
// the partner has taken it. Both return to the talk they came from, or to
// Demo_wait outside one.
#include "m_player.h"
#include "m_player_lib.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"

#include <cstring>

namespace {

// Animations by what is handed over: a fish, a letter, anything else.
struct Anime_choice {
    s32 fish, letter, other;
};
constexpr Anime_choice kRecieveWait = {0, 0, 0};
constexpr Anime_choice kStretch = {91, 106, 10};
constexpr Anime_choice kRecieve = {92, 107, 21};
constexpr Anime_choice kPutaway = {93, 108, 12};
constexpr Anime_choice kGive = {95, 90, 16};
constexpr Anime_choice kGiveWait = {94, 0, 15};
constexpr s32 kPocketKind = 7;

HandOverItem_clip* hand_over_clip() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }

s32 anime_for(const Anime_choice& c, const Player_main_hand_over& d) {
    if (Player_actor_check_item_is_fish(d.item)) return c.fish;
    return d.letter ? c.letter : c.other;
}

void start_anime(Player_actor* player, Game_play* play, s32 anime, bool repeat) {
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, -5.0f);
    if (repeat) {
        Player_actor_InitAnimation_Base1(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, part_table);
    } else {
        Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, -5.0f,
                                         cKF_FRAMECONTROL_STOP, part_table);
    }
}

// The hand-over data in the pass form every step of a chain files: the
// partner, the turn flag in values 7, the action the chain started from, the
// item in values 0 and the letter flag in values 1.
Player_request_pass pass_of(const Player_main_hand_over& d) {
    Player_request_pass p{};
    p.actor = d.partner;
    p.values[7] = d.turn;
    p.prev_main_index = d.prev_main_index;
    p.values[0] = d.item;
    p.values[1] = d.letter;
    return p;
}

Player_main_hand_over data_of(const Player_request_pass& p) {
    return {p.actor, p.values[7], p.prev_main_index, static_cast<u16>(p.values[0]), p.values[1]};
}

void next_step(Player_actor* player, Game_play* play, s32 main_index) {
    Player_actor_SettleRequestMainIndexPriority(player);
    const Player_request_pass p = pass_of(player->main_data.hand_over);
    Player_actor_request_main_pass(play, main_index, &p, 19);
}

// Back to the conversation the chain came from, or to the demo's wait. A
// chain that began while she was free, with no demo running any more (a
// talk closed while the partner was still bringing the item out), ends
// standing: no demo would ever release her from its wait.
void back_to_talk(Player_actor* player, Game_play* play) {
    const Player_main_hand_over d = player->main_data.hand_over;
    Player_actor_SettleRequestMainIndexPriority(player);
    if (d.prev_main_index == mPlayer_INDEX_TALK) {
        Player_request_pass p{};
        p.actor = d.partner;
        p.values[0] = d.turn;
        p.floats[0] = -12.0f;
        Player_actor_request_main_pass(play, mPlayer_INDEX_TALK, &p, 19);
    } else if (d.prev_main_index == mPlayer_INDEX_DEMO_WAIT || mDemo_CheckDemo()) {
        Player_actor_request_main_demo_wait_all(play, 0, nullptr, 19);
    } else {
        Player_actor_request_main_wait_all(play, 0, -5.0f, 19);
    }
}

// What every frame of both chains does; true when a played-once animation ended.
s32 hand_over_frame(Player_actor* player, Game_play* play, bool hold_item) {
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    if (hold_item) player->item_matrix_set = 1;
    Player_actor_Item_main(player, play);
    return ended;
}

void setup_step(Player_actor* player, Game_play* play, const Anime_choice& anime, bool repeat) {
    player->main_data.hand_over = data_of(player->request.data.pass);
    start_anime(player, play, anime_for(anime, player->main_data.hand_over), repeat);
    Player_actor_setup_main_Base(player, play);
}

}  // namespace

// ---- receiving ------------------------------------------------------------------------------
void Player_actor_setup_main_Recieve_wait(Player_actor* player, Game_play* play) {
    setup_step(player, play, kRecieveWait, true);
}
void Player_actor_main_Recieve_wait(Player_actor* player, Game_play* play) {
    hand_over_frame(player, play, false);
    if (Player_actor_Check_TradingItemMode(2) || Player_actor_Check_TradingItemMode(10)) {
        next_step(player, play, mPlayer_INDEX_RECIEVE_STRETCH);
    }
}

void Player_actor_setup_main_Recieve_stretch(Player_actor* player, Game_play* play) {
    setup_step(player, play, kStretch, false);
}
void Player_actor_main_Recieve_stretch(Player_actor* player, Game_play* play) {
    if (hand_over_frame(player, play, false)) next_step(player, play, mPlayer_INDEX_RECIEVE);
}

void Player_actor_setup_main_Recieve(Player_actor* player, Game_play* play) {
    setup_step(player, play, kRecieve, false);
    Player_actor_Change_ItemParent(&player->actor, play);
    player->item_matrix_set = 1;
}
void Player_actor_main_Recieve(Player_actor* player, Game_play* play) {
    if (!hand_over_frame(player, play, true)) return;
    Player_actor_SettleRequestMainIndexPriority(player);
    // Only an item for the pockets is put away; any other stays in the hand.
    const HandOverItem_clip* clip = hand_over_clip();
    if (clip != nullptr && clip->target_reaction == kPocketKind) next_step(player, play, mPlayer_INDEX_RECIEVE_PUTAWAY);
}

void Player_actor_setup_main_Recieve_putaway(Player_actor* player, Game_play* play) {
    setup_step(player, play, kPutaway, false);
    Player_actor_CHange_TradingItemMode(player, 7);
    player->item_matrix_set = 1;
    Player_actor_sound_GASAGOSO(player);
}
void Player_actor_main_Recieve_putaway(Player_actor* player, Game_play* play) {
    if (hand_over_frame(player, play, true)) back_to_talk(player, play);
}
void Player_actor_settle_main_Recieve_putaway(Player_actor* player, Game_play*) { player->item_matrix_set = 0; }

// ---- giving ---------------------------------------------------------------------------------
// Give's request: the chain's pass form with the present kind in values 2,
// the hand-over value in values 3 and the letter flag in values 1.
s32 Player_actor_request_main_give_all(Game_play* play, Actor* partner, s32 turn, s32 prev_main_index, u16 item,
                                       s32 present_kind, s32 value, s32 letter, s32 priority) {
    Player_request_pass p{};
    p.actor = partner;
    p.values[7] = turn;
    p.prev_main_index = prev_main_index;
    p.values[0] = item;
    p.values[1] = letter;
    p.values[2] = present_kind;
    p.values[3] = value;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_GIVE, &p, priority);
}

// The inventory's give, send and take orders: the item, present kind, value
// and letter flag it left, with the partner of the running talk.
void Player_actor_request_main_give_from_submenu(Player_actor* player, Game_play* play) {
    const Player_change_data* d = mPlib_Get_change_data_from_submenu_p();
    u16 item;
    s32 present_kind, value, letter;
    std::memcpy(&item, d->param + 12, sizeof(item));
    std::memcpy(&present_kind, d->param + 16, sizeof(present_kind));
    std::memcpy(&value, d->param + 20, sizeof(value));
    std::memcpy(&letter, d->param + 24, sizeof(letter));
    const bool talking = player->main_index == mPlayer_INDEX_TALK;
    Player_actor_request_main_give_all(play, talking ? player->main_data.talk.partner : nullptr,
                                       talking ? player->main_data.talk.turn : 0, player->main_index, item,
                                       present_kind, value, letter, 31);
}

void Player_actor_setup_main_Give(Player_actor* player, Game_play* play) {
    const Player_request_pass req = player->request.data.pass;
    setup_step(player, play, kGive, false);
    Player_actor_Birth_TradingItem(player, static_cast<u16>(req.values[0]), req.values[2], req.values[3]);
    player->item_matrix_set = 1;
    Player_actor_sound_GASAGOSO(player);
}
void Player_actor_main_Give(Player_actor* player, Game_play* play) {
    if (hand_over_frame(player, play, true)) next_step(player, play, mPlayer_INDEX_GIVE_WAIT);
}

void Player_actor_setup_main_Give_wait(Player_actor* player, Game_play* play) {
    setup_step(player, play, kGiveWait, true);
    Player_actor_CHange_TradingItemMode(player, 2);
    if (!player->main_data.hand_over.letter) player->item_matrix_set = 1;
}
void Player_actor_main_Give_wait(Player_actor* player, Game_play* play) {
    hand_over_frame(player, play, !player->main_data.hand_over.letter);
    if (!Player_actor_Check_ItemParent(&player->actor)) back_to_talk(player, play);
}
void Player_actor_settle_main_Give_wait(Player_actor* player, Game_play*) {
    if (!player->main_data.hand_over.letter) player->item_matrix_set = 0;
}
