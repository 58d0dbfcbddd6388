// What the two hosts of the player-selection room share: the held and
// hidden player under a locked camera, the option questions (rumble, sound
// output, villager voices, kanji) and the card layer's busy answer.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

// A card step that has not finished yet.
enum { aPSel_CARD_BUSY = 25 };

// Output and voice mode per option; the option index passes unchanged.
extern const u8 aPSel_sound_mode[3];
extern const u8 aPSel_voice_mode[3];

// The player frozen in the demo wait and not drawn, the camera locked on
// the room.
void aPSel_hold_player_and_camera(Game_play* play);

// Every frame: the player held in the demo wait, except while he talks
// with the character (his talk action, which turns him and tells the talk
// he is ready, would otherwise be taken from him before the window opens).
void aPSel_keep_player_held(Game_play* play);

// The option questions: each acts once the message has written the answer
// into the talk order (4, 9), clears it and returns 1; 0 while unanswered.
s32 aPSel_setup_yure_option(void);
s32 aPSel_setup_sound_option(void);
s32 aPSel_setup_voice_option(void);
// The kanji question's answer c: level 5 - c for the listed answers 0-5;
// anything else keeps the level. 1 when a level was set.
s32 aPSel_apply_kanji_answer(s32 c);

// The travelling musician's guitar, which both the new-town host and the
// start-up trouble character play: while the playing animation runs and a
// tune sounds, the strumming follows the tune's bar exactly.
enum { aPSel_GUITAR_ANIME = 121, aPSel_IDLE_MAX = 600, aPSel_ORDER_GUITAR = 255, aPSel_ORDER_PUT_DOWN = 253 };
void aPSel_guitar_move(Npc_actor* npc);
// One frame of a talk: the frames the window has waited for the player
// (up to 600), after which he picks the guitar up again; an answer puts it
// down.
void aPSel_guitar_idle(s32* idle_count, s32 anime_no);

// The save and SD layers' steps the hosts run, as a table: the real layers
// unless a test scripts their answers.
struct aPSel_layer {
    s32 (*init_game_start)(s32 player_no, s32 card_idx, s32 cond, s32* out_slot);
    s32 (*erase_land)(s32* out_slot);
    s32 (*save_erase_player)(s32* out_slot);
    s32 (*erase_passport)(s32 slot);
    s32 (*check_passport)(void);
    s32 (*check_broken_passport)(s32 slot);
    s32 (*card_player_num)(void);
    s32 (*card_player_name)(u8* name, s32 row);
    s32 (*card_player_native)(s32 row);
    s32 (*sd_save)(s32* out_slot, s32* out_sd);
    s32 (*sd_save_pileup)(s32* out_slot, s32* out_sd);
    s32 (*sd_abandon)(s32* out_slot, s32* out_sd);
    s32 (*sd_repayment)(s32* out_slot, s32* out_sd, s32 mode);
    s32 (*sd_check_reten)(s32* out_slot, s32* out_sd);
    void (*sd_format_start)(void);
    s32 (*sd_format_wait)(void);
    s32 (*sd_remove_towns)(void);
    s32 (*sd_remove_photos)(void);
    s32 (*sd_remove_town)(const u8* name);
    s32 (*sd_next_town)(u8* name, s32* cursor);
    s32 (*sd_next_photo)(s32* number, s32* cursor);
    s32 (*sd_make_directory)(void);
};
extern aPSel_layer aPSel_steps;
// Back to the real layers.
void aPSel_reset_steps(void);
