// The town's shrine (see ac_shrine.h).
#include "actor/field_actors/ac_shrine.h"
#include "actor/field_actors/ac_shrine_link.h"

#include "actor/structures/ac_structure_base.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_assessment.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_soncho.h"
#include "save/m_land.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_quest_reserve.h"

#include <cstdint>
#include <initializer_list>
#include <cstdlib>
#include "villagers/m_npc_added_types.h"
#include "player_records/m_private_types.h"

// The shrine's models, textures and shadow come with the game data; until
// they are in, the lists only end. Each model is one command of room: the
// data's list, longer, lies in the store of lists and the model leads there.
#define aSHR_MODEL(name) alignas(16) Gfx name[1] = {{(u64)0xDF000000, 0}}; PC_DATA_OBJECT(name)
// Runs the shrine as a small state machine: the move function calls the stored process on each
// frame, and a process goes on by calling aSHR_setup_action, which runs the next action's
// initialiser and swaps the process. A talk begins in wait, branches on the menu's answer in talk
// and returns to waiting through talk_end once the talk demo is over. Actions 0 to 4 come from the
// tables here, later ones from the link tables, which the constructor has filled before it sets
// the first action. Season and leaf type are read once, in the constructor, and drawing relies on
// them.
aSHR_MODEL(obj_s_shrine_bubble_model);
aSHR_MODEL(obj_s_shrine_trunk_model);
aSHR_MODEL(obj_s_shrine_leaf_model);
aSHR_MODEL(obj_s_shrine_figure_model);
aSHR_MODEL(obj_s_shrine_base_model);
aSHR_MODEL(obj_s_shrine_statue_model);
aSHR_MODEL(obj_s_shrine_water_model);
aSHR_MODEL(obj_s_shrine_sprash_model);
aSHR_MODEL(obj_s_shrine_bubble2_model);
aSHR_MODEL(obj_w_shrine_bubble_model);
aSHR_MODEL(obj_w_shrine_trunk_model);
aSHR_MODEL(obj_w_shrine_leaf_model);
aSHR_MODEL(obj_w_shrine_figure_model);
aSHR_MODEL(obj_w_shrine_base_model);
aSHR_MODEL(obj_w_shrine_statue_model);
aSHR_MODEL(obj_w_shrine_water_model);
aSHR_MODEL(obj_w_shrine_sprash_model);
aSHR_MODEL(obj_w_shrine_bubble2_model);
aSHR_MODEL(obj_shrine_shadow_model);
alignas(16) u8 obj_s_tree3_leaf_tex[2048];
alignas(16) u8 obj_w_tree_leaf_tex[2048];
alignas(16) u8 obj_f_tree_leaf_tex[2048];
alignas(16) Vtx obj_shrine_shadow_v[16];
PC_DATA_OBJECT(obj_s_tree3_leaf_tex);
PC_DATA_OBJECT(obj_w_tree_leaf_tex);
PC_DATA_OBJECT(obj_f_tree_leaf_tex);
PC_DATA_OBJECT(obj_shrine_shadow_v);

// The three calls out of the shrine that can be redirected. Each is tested for null before use, so
// a null pointer leaves out the sound, or gives the rating its fallback.
void (*aSHR_sys_lev_start)(u8 num) = sAdo_SysLevStart;
s32 (*aSHR_field_rank)(s32* rank, s32* column, s32* row) = mFAs_GetFieldRank_Condition;
void (*aSHR_sys_lev_stop)(u8 num) = sAdo_SysLevStop;
// Indexed by the action less aSHR_ACT_CARD_FIRST, so action 15 is entry 10. aSHR_link_install
// fills both, and proc_of puts a stand-by function in place of a null entry.
aSHR_ACTION_PROC aSHR_link_init[aSHR_ACT_NUM - aSHR_ACT_CARD_FIRST];
aSHR_ACTION_PROC aSHR_link_proc[aSHR_ACT_NUM - aSHR_ACT_CARD_FIRST];

namespace {

// Added to the world position in the constructor. The home position stays as it was, and the
// ground, the door item and the reward character's unit are worked out from that.
constexpr f32 kOffsetX = 20.0f;
constexpr f32 kOffsetZ = -19.0f;
constexpr s32 kFreeStrLen = 16;
constexpr u8 kWindowColour[4] = {205, 80, 40, 255};

// A single static clip, published in CLIP_SHRINE by the constructor when the slot is empty. The
// destructor withdraws it only if the slot still points here.
Shrine_clip l_clip;

void anime_play() { l_clip.play_flag = 1; }

// Null when no shrine clip is published, so callers test it.
Shrine_clip* clip() { return static_cast<Shrine_clip*>(CLIP(CLIP_SHRINE)); }

Msg_window* win() { return mMsg_Get_base_window_p(); }
mChoice* chw() { return mChoice_Get_base_window_p(); }

// The window goes on with a message without waiting for a button.
void continue_with(s32 msg) {
    mMsg_Set_continue_msg_num(win(), msg);
    mMsg_Set_ForceNext(win());
}

// Raised ground: two columns by four rows, each row left then right.
const struct mCoBG_unit_offset kGround[8] = {
    {100, {1, 1, 1, 1, 1}, 0},      {100, {1, 1, 1, 1, 1}, 0},      {100, {2, 2, 1, 1, 4}, 0},
    {100, {2, 4, 1, 1, 2}, 0},      {100, {11, 11, 11, 11, 11}, 0}, {100, {11, 11, 11, 11, 11}, 0},
    {100, {11, 11, 11, 11, 11}, 0}, {100, {11, 11, 11, 11, 11}, 0},
};
// Distances from the home position in z, one for each row of kGround.
const f32 kGroundRowZ[4] = {20.0f, -20.0f, -60.0f, -100.0f};

void set_ground(Structure_actor* s) {
    if (aSTR_set_offset == nullptr) return;
    // Taken from home, so the shift of the world position does not matter here. Row 2, column 1
    // reads kGround[5] and places it at x + 20, z - 60.
    const xyz_t home = s->actor.home.position;
    for (s32 r = 0; r < 4; r++) {
        for (s32 c = 0; c < 2; c++) {
            const xyz_t at = {home.x + (c == 0 ? -20.0f : 20.0f), home.y, home.z + kGroundRowZ[r]};
            aSTR_set_offset(at, aSTR_unit_offset_value(&kGround[r * 2 + c]), "ac_shrine_move_PP", c == 0 ? 1438 : 1442);
        }
    }
}

// A pocket slot holds a quest item (conditions 2, 4 and 8).
bool quest_cond(u32 cond) { return cond == 2 || cond == 4 || cond == 8; }

void put_number(s32 slot, s32 value) {
    u8 text[kFreeStrLen];
    // A negative value is shown as 0. Cast straight to u32, -1 would come out as 4294967295.
    const s32 n = mFont_UnintToString(text, kFreeStrLen, (u32)(value < 0 ? 0 : value), kFreeStrLen, 1, 0, 0);
    mMsg_Set_free_str(win(), slot, text, n);
}

// ---- actions ---------------------------------------------------------------------------

void set_talk_info(Actor*) {
    mDemo_Set_msg_num(aSHR_MSG_MENU);
    mDemo_Set_camera(1);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(kWindowColour);
}

void wait(Structure_actor* s, Game_play* play) {
    // The talk takes two stages. The request is repeated on each frame that aSHR_talk_check
    // passes, and the action changes only when mDemo_Check reports the talk as this actor's own.
    if (mDemo_Check(mDemo_TYPE_TALK, &s->actor)) {
        mDemo_Set_ListenAble();
        aSHR_setup_action(s, play, aSHR_ACT_TALK);
    } else if (aSHR_talk_check(s, play)) {
        mDemo_Request(mDemo_TYPE_TALK, &s->actor, set_talk_info);
    }
}

void rating(Structure_actor* s, Game_play* play) {
    s32 rank = 0, column = 0, row = 0;
    // Without a rank function the condition is 4 and the rank 0, which gives message 11337 and
    // puts in no numbers.
    const s32 condition = aSHR_field_rank != nullptr ? aSHR_field_rank(&rank, &column, &row) : 4;
    // The reward is settled before the message, because a due reward replaces the rating's text
    // and leads to the action that makes the character.
    const s32 reward = aSHR_reward_due(play, rank, condition);
    continue_with(aSHR_rating_msg(condition, rank, reward));
    if (reward) {
        aSHR_setup_action(s, play, aSHR_ACT_REWARD);
        return;
    }
    // Only conditions 0 to 3 fill the number slots: the row goes to slot 0 and the column to slot
    // 1. Condition 4 leaves both untouched.
    if (condition >= 0 && condition <= 3) {
        put_number(1, column);
        put_number(0, row);
    }
    aSHR_setup_action(s, play, aSHR_ACT_TALK_END);
}

void card_choice(Structure_actor* s, Game_play* play) {
    // The visitor test comes first, so a visitor hears the visitor's message even while a newcomer
    // is awaited.
    if (mLd_PlayerManKindCheck()) {
        continue_with(aSHR_MSG_CARD_VISITOR);
        aSHR_setup_action(s, play, aSHR_ACT_TALK_END);
    } else if (Save_Get(new_comer).flag != 0) {
        // One newcomer at a time: the card exchange waits until it has moved in.
        continue_with(aSHR_MSG_CARD_NEWCOMER);
        aSHR_setup_action(s, play, aSHR_ACT_TALK_END);
    } else {
        continue_with(aSHR_MSG_CARD);
        aSHR_setup_action(s, play, aSHR_ACT_CARD_FIRST);
    }
}

void offering_choice(Structure_actor* s, Game_play* play) {
    const Private_info* p = common_data.now_private;
    bool expired = false, any = false;
    for (s32 i = 0; p != nullptr && i < mPr_POCKETS_NUM; i++) {
        // Only the low four bits of the condition count: 0x12 is taken as 2 and passes. A slot
        // with no item is skipped whatever its condition says.
        if (p->pockets[i] == 0 || !quest_cond(p->pocket_cond[i] & 0xF)) continue;
        any = true;
        if (mQst_CheckLimitbyPossessionIdx(i)) expired = true;
    }
    // One expired item is enough to open the offering, even beside others still in time. With no
    // player record the loop does not run and the answer is aSHR_MSG_OFFER_NONE.
    if (expired) {
        // The offering's initialiser does nothing, so its step has to be set to 0 here.
        s->aSHR_offer_step = 0;
        continue_with(aSHR_MSG_OFFER_ASK);
        aSHR_setup_action(s, play, aSHR_ACT_OFFERING);
        return;
    }
    continue_with(any ? aSHR_MSG_OFFER_NOT_EXPIRED : aSHR_MSG_OFFER_NONE);
    aSHR_setup_action(s, play, aSHR_ACT_TALK_END);
}

void talk(Structure_actor* s, Game_play* play) {
    // The answer is read only once the message has come to its continue point. Until then the
    // action stays and tries again on the next frame.
    if (!mMsg_Check_MainNormalContinue(win())) return;
    switch (mChoice_Get_ChoseNum(chw())) {
        case 0:
            rating(s, play);
            break;
        case 1:
            card_choice(s, play);
            break;
        case 2:
            offering_choice(s, play);
            break;
        case 3:
            continue_with(aSHR_MSG_MINIGAME);
            aSHR_setup_action(s, play, aSHR_ACT_MINIGAME_FIRST);
            break;
        default:
            aSHR_setup_action(s, play, aSHR_ACT_TALK_END);
            break;
    }
}

void talk_gomen(Structure_actor* s, Game_play* play) {
    // Spread over several frames: step 0 asks the window to disappear, step 1 opens the submenu
    // when the window is waiting, and the last step reads the choice after the submenu has closed.
    switch (s->aSHR_offer_step) {
        case 0:
            if (mMsg_Check_MainNormalContinue(win())) {
                mMsg_request_main_disappear_wait_type1(win());
                s->aSHR_offer_step = 1;
            }
            break;
        case 1:
            if (mMsg_Check_main_wait(win())) {
                mSM_open_submenu(&play->submenu, 1, 11, 0);
                s->aSHR_offer_step = 2;
            }
            break;
        default: {
            // The selection is read only after the submenu has closed, when the player's choice is
            // settled.
            if (play->submenu.open_flag != 0) break;
            const mSM_selected_item chosen = play->submenu.selected_list[0];
            s32 msg = -1;
            // No item, or a slot outside the pockets, counts as giving up: the window is forced
            // off and msg stays -1, so no message follows. The test also bounds the slot for the
            // quest and pocket calls below.
            if (chosen.item == 0 || chosen.slot >= mPr_POCKETS_NUM) {
                mMsg_request_main_forceoff();
            } else if (mQst_CheckNpcExistbyItemIdx(chosen.slot, 0)) {
                msg = aSHR_MSG_OFFER_CLIENT_HERE;
            } else if (mQst_CheckNpcExistbyItemIdx(chosen.slot, 1) || mQst_CheckFirstJobQuestbyItemIdx(chosen.slot)) {
                msg = aSHR_MSG_OFFER_TARGET_HERE;
            } else {
                u8 name[10];
                mIN_copy_name_str(name, chosen.item);
                mMsg_Set_item_str_art(win(), 0, name, mMsg_Get_Length_String(name, 10),
                                      mIN_get_item_article(chosen.item));
                msg = aSHR_MSG_OFFER_TAKEN;
                // The quest is cleared while the slot still holds its item, then the slot is
                // emptied. Doing one without the other would leave an item with no quest, or a
                // quest with no item.
                mQst_ClearQuestbyPossessionIdx(chosen.slot);
                if (common_data.now_private != nullptr) {
                    mPr_SetPossessionItem(common_data.now_private, chosen.slot, 0, 0);
                }
            }
            if (msg >= 0) {
                continue_with(msg);
                mMsg_request_main_appear_wait_type1(win());
            }
            s->aSHR_offer_step = 0;
            aSHR_setup_action(s, play, aSHR_ACT_TALK_END);
            break;
        }
    }
}

// Runs once, from aSHR_setup_action, before make_hem becomes the process.
void init_reward(Structure_actor* s, Game_play*) {
    mDemo_Set_talk_return_demo_wait(1);
    mPlib_Set_able_force_speak_label(&s->actor);
    s->ivalue0 = 0;  // 1 once a failed attempt has been logged
}

void make_hem(Structure_actor* s, Game_play* play) {
    if (s->actor.parent != nullptr) return;
    // The character is made only while the window is disappearing. The early returns below keep
    // the action, so a failed attempt is repeated on the next frame until the window is hidden,
    // and then the talk ends.
    if (!mMsg_Check_MainDisappear(win())) {
        // A reward character that could not be made while the window closed
        // never comes: the talk ends rather than holding the player.
        if (mMsg_Check_MainHide(win())) {
            if (!s->ivalue0) pc_log("[PC] shrine: the reward character could not be made; the talk ends\n");
            s->ivalue0 = 1;
            mPlib_request_main_wait_type3(play);
            aSHR_setup_action(s, play, aSHR_ACT_TALK_END);
        }
        return;
    }
    Npc_clip* npc = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (npc == nullptr || npc->setupActor_proc == nullptr) return;
    // The character stands on the shrine's own unit of its block: the NPC
    // engine places a character made in a block only on one of its units.
    s32 bx = 0, bz = 0, ux = 0, uz = 0;
    mFI_Wpos2BlockNum(&bx, &bz, s->actor.world.position);
    // The unit comes from home, as the world position is shifted by 20 in x: for a home at x = 20,
    // the middle of a 40-wide unit, world x is 40 and already belongs to the next one.
    mFI_Wpos2UtNum_inBlock(&ux, &uz, s->actor.home.position);
    if (!npc->setupActor_proc(play, aSHR_REWARD_NPC, -1, 7, 8, bx, bz, ux, uz)) return;
    Actor* hem = Actor_info_fgName_search(&play->actor_info, aSHR_REWARD_NPC, ACTOR_PART_NPC);
    if (hem == nullptr) return;
    hem->parent = &s->actor;
    // From here on aSHR_talk_check turns the player away, as long as the flag stays 1.
    if (clip() != nullptr) clip()->reward_flag = 1;
    Effect_clip* effect = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (effect != nullptr && effect->effect_make_proc != nullptr) {
        xyz_t at = s->actor.world.position;
        at.z += 40.0f;
        // The arrival's light (arg_a 1): it fades the scene light in and
        // shows the character at its frame 150.
        effect->effect_make_proc(aSHR_REWARD_EFFECT, at, 2, 0, &play->game, eEC_REQUESTER_NONE, 1, 0);
    }
    // The trophy and the new count of days at the top rank wait for the axe
    // to reach the player's pockets (the reward character's talk): a
    // player whose pockets are full by then is offered it again.
    aSHR_setup_action(s, play, aSHR_ACT_TALK_END);
    // The speak label passes to the character only if the shrine still holds it, so a label held
    // by another actor is left alone.
    if (mPlib_Check_able_force_speak_label(&play->game, &s->actor)) mPlib_Set_able_force_speak_label(hem);
}

void talk_end(Structure_actor* s, Game_play* play) {
    // Waits for the talk demo to let go of the shrine. Going back to wait earlier would find the
    // same talk still on and enter the menu again.
    if (!mDemo_Check(mDemo_TYPE_TALK, &s->actor)) aSHR_setup_action(s, play, aSHR_ACT_WAIT);
}

// An exchange that is not there ends with the talk.
void link_missing(Structure_actor* s, Game_play* play) { aSHR_setup_action(s, play, aSHR_ACT_TALK_END); }

void none(Structure_actor*, Game_play*) {}

// Both tables are indexed by the action number, so their order must follow the enum from
// aSHR_ACT_WAIT to aSHR_ACT_TALK_END.
const aSHR_ACTION_PROC kProc[aSHR_ACT_CARD_FIRST] = {wait, talk, talk_gomen, make_hem, talk_end};
const aSHR_ACTION_PROC kInit[aSHR_ACT_CARD_FIRST] = {none, none, none, init_reward, none};

void proc_of(s32 action, aSHR_ACTION_PROC* proc, aSHR_ACTION_PROC* init) {
    // The action must already be in range: aSHR_setup_action checks it before the call, and
    // nothing here does.
    if (action < aSHR_ACT_CARD_FIRST) {
        *proc = kProc[action];
        *init = kInit[action];
        return;
    }
    *proc = aSHR_link_proc[action - aSHR_ACT_CARD_FIRST];
    *init = aSHR_link_init[action - aSHR_ACT_CARD_FIRST];
    // An empty link entry ends the talk on its first frame, so the player is not left in an action
    // that does nothing.
    if (*proc == nullptr) *proc = link_missing;
    if (*init == nullptr) *init = none;
}

// ---- the actor -----------------------------------------------------------------------

void aSHR_actor_move(Actor* actor, Game_play* play);

void aSHR_actor_ct(Actor* actor, Game_play* play) {
    Structure_actor* s = reinterpret_cast<Structure_actor*>(actor);
    aSHR_link_install();
    // Set before the leaf type below, which is worked out from it.
    s->season = common_data.time.season;
    if (CLIP(CLIP_SHRINE) == nullptr) {
        l_clip = {anime_play, 0, 0};
        CLIP(CLIP_SHRINE) = &l_clip;
    }
    set_ground(s);
    // Read once: aSHR_talk_check refuses the talk for as long as this actor exists if the event
    // was on at its creation.
    s->aSHR_new_year = mEv_check_status(1, 1) ? 1 : 0;
    // The leaf type, a small number, is kept in the pointer field itself. It points at nothing,
    // and the draw function casts it back.
    s->pvalue0 = reinterpret_cast<void*>((intptr_t)aSHR_getLeaftype(common_data.time.term_idx, s->season));
    actor->world.position.x += kOffsetX;
    actor->world.position.z += kOffsetZ;
    actor->talk_distance = aSHR_TALK_DISTANCE;
    aSHR_setup_action(s, play, aSHR_ACT_WAIT);
    actor->cull_radius = 900.0f;
    actor->cull_height = 1400.0f;
}

void aSHR_actor_dt(Actor* actor, Game_play*) {
    Structure_actor* s = reinterpret_cast<Structure_actor*>(actor);
    // A looping sound would otherwise play on after the shrine has gone, as only this actor's move
    // function stops it.
    if (s->aSHR_trans_se_now != 0.0f && aSHR_sys_lev_stop != nullptr) aSHR_sys_lev_stop(aSHR_TRANS_SE);
    if (CLIP(CLIP_SHRINE) == &l_clip) CLIP(CLIP_SHRINE) = nullptr;
}

void aSHR_actor_init(Actor* actor, Game_play* play) {
    // The counter is raised for this one call and lowered straight after. The two must stay
    // paired.
    pc_mp_fg_quiet++;
    mFI_SetFG_common(aSHR_DOOR_ITEM, actor->home.position, 0);
    pc_mp_fg_quiet--;
    // The profile names this function as the move function. It runs the real one for the first
    // frame, then puts it in its own place, so the door item is set just once.
    aSHR_actor_move(actor, play);
    actor->move = aSHR_actor_move;
}

void aSHR_actor_move(Actor* actor, Game_play* play) {
    Structure_actor* s = reinterpret_cast<Structure_actor*>(actor);
    // The process goes before aSHR_SetTransSE_move, because it is the process that asks for the
    // transfer sound. The other way round, each request would be heard a frame late.
    if (s->process != nullptr) s->process(s, play);
    sAdo_OngenPos((s32)(intptr_t)actor, aSHR_WATER_SE, &actor->world.position);
    aSHR_SetTransSE_move(s);
}

void put(THA_GA* buf, u32 w0, const void* p) { gfx_buf_append(buf, w0, gfx_addr(p)); }

// Types 1 and 2 share the default texture. Only 0 and 3 have one of their own.
u8* leaf_tex(s32 type) {
    switch (type) {
        case 0:
            return obj_s_tree3_leaf_tex;
        case 3:
            return obj_f_tree_leaf_tex;
        default:
            return obj_w_tree_leaf_tex;
    }
}

// One flag for each of the 16 shadow vertices. The table, obj_shrine_shadow_v and the count given
// in the draw function must keep the same length.
const u8 kShadowMove[16] = {1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0};

void aSHR_actor_draw(Actor* actor, Game_play* play) {
    Structure_actor* s = reinterpret_cast<Structure_actor*>(actor);
    if (Camera2_CheckCullingMode() &&
        Camera2_CheckEnterCullingArea(actor->world.position.x, actor->world.position.z, 105.0f)) {
        return;
    }
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    THA_GA* shadow = gfx_buf_shadow(g);
    _texture_z_light_fog_prim_npc(g);
    _texture_z_light_fog_prim_xlu(g);
    _texture_z_light_fog_prim_shadow(g);
    for (THA_GA* b : {opa, shadow}) {
        gfx_buf_append(b, 0xD5020001u, 0);
        gfx_buf_append(b, 0xCE000000u, 112);
    }
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m == nullptr) return;
    for (THA_GA* b : {opa, xlu, shadow}) put(b, 0xDA380003u, m);
    // The scrolls are multiples of the frame count, so they need no state: at frame 10 the splash
    // layers stand at -500 and -130, the water layers at 50 and 30.
    const s32 f = (s32)play->frame_counter;
    Gfx* splash = two_tex_scroll(g, 0, -50 * f, 0, 32, 16, 1, 0, -13 * f, 32, 16);
    Gfx* water = two_tex_scroll(g, 0, 0, 5 * f, 32, 16, 1, 0, 3 * f, 32, 16);
    Gfx* bubbles = tex_scroll2(g, 0, -12 * f, 16, 64);
    // The scroll lists, palette and leaf texture are put in before the models that are drawn with
    // them. A list that could not be made is left out, and drawing goes on.
    if (splash != nullptr) put(xlu, 0xDB060030u, splash);
    if (water != nullptr) put(xlu, 0xDB060034u, water);
    if (bubbles != nullptr) put(xlu, 0xDB06002Cu, bubbles);
    u16** pal = mFI_GetFieldPal();
    if (pal != nullptr && pal[9] != nullptr) put(opa, 0xDB060024u, pal[9]);
    put(opa, 0xDB060028u, leaf_tex((s32)(intptr_t)s->pvalue0));
    // Season 3 picks the obj_w_ set for all nine models. The season is the one stored at creation,
    // so a change shows only on a newly made shrine.
    const bool winter = s->season == 3;
    Gfx* const opaque[6] = {
        winter ? obj_w_shrine_bubble_model : obj_s_shrine_bubble_model,
        winter ? obj_w_shrine_trunk_model : obj_s_shrine_trunk_model,
        winter ? obj_w_shrine_leaf_model : obj_s_shrine_leaf_model,
        winter ? obj_w_shrine_figure_model : obj_s_shrine_figure_model,
        winter ? obj_w_shrine_base_model : obj_s_shrine_base_model,
        winter ? obj_w_shrine_statue_model : obj_s_shrine_statue_model,
    };
    for (Gfx* model : opaque) put(opa, 0xDE000000u, model);
    Gfx* const translucent[3] = {
        winter ? obj_w_shrine_water_model : obj_s_shrine_water_model,
        winter ? obj_w_shrine_sprash_model : obj_s_shrine_sprash_model,
        winter ? obj_w_shrine_bubble2_model : obj_s_shrine_bubble2_model,
    };
    for (Gfx* model : translucent) put(xlu, 0xDE000000u, model);
    const auto* items = static_cast<bIT_clip*>(CLIP(CLIP_BG_ITEM));
    // The shadow is drawn through the background item clip. Without that clip the shrine has none.
    if (items != nullptr && items->draw_shadow != nullptr) {
        const bIT_shadow_data data = {16, kShadowMove, 60.0f, obj_shrine_shadow_v, obj_shrine_shadow_model};
        items->draw_shadow(play, &data, 0);
    }
    for (THA_GA* b : {opa, shadow}) {
        gfx_buf_append(b, 0xD5020000u, 0);
        gfx_buf_append(b, 0xCE000000u, 144);
    }
}

}  // namespace

s32 aSHR_getLeaftype(s32 term, s32 season) {
    // The terms are tested before the season: term 15 in season 3 gives 2, not 1.
    if (term == 4) return 3;
    if (term == 15 || term == 16) return 2;
    return season == 3 ? 1 : 0;
}

s32 aSHR_talk_check(Structure_actor* s, Game_play* play) {
    // Checks the flags first and the angle last. Distance is not tested here; the constructor sets
    // talk_distance on the actor.
    const Shrine_clip* c = clip();
    if (c != nullptr && c->reward_flag == 1) return 0;
    if (s->aSHR_new_year) return 0;
    if (mDemo_Get_talk_actor() != nullptr) return 0;
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return 0;
    const s16 to_player = search_position_angleY(&s->actor.world.position, &player->world.position);
    // The cast wraps the difference to the shorter way round: 32000 less -32000 is 64000, which
    // becomes -1536 and passes. The limit of 4095, with 65536 to a full turn, is about 22.5
    // degrees to either side.
    const s16 diff = (s16)(to_player - s->actor.shape_info.rot.y);
    return diff >= -aSHR_TALK_ANGLE && diff <= aSHR_TALK_ANGLE ? 1 : 0;
}

s32 aSHR_reward_due(Game_play*, s32 rank, s32 condition) {
    const Private_info* p = common_data.now_private;
    // All must hold: rank 6, a good field, no trophy yet, a player who is no visitor, an empty
    // pocket (a slot holding item 0), no first job going on, and a condition other than 0. The
    // null test stands before the pocket search that uses the record.
    return rank == 6 && mFAs_CheckGoodField() && !mSC_trophy_get(aSHR_REWARD_TROPHY) && !mLd_PlayerManKindCheck() &&
                   p != nullptr && mPr_GetPossessionItemIdx(p, 0) >= 0 && !mEv_CheckFirstJob() && condition != 0
               ? 1
               : 0;
}

s32 aSHR_rating_msg(s32 condition, s32 rank, s32 reward) {
    // A due reward overrides the condition. The rank counts only for condition 4, where 6 gives
    // 11336 and any other 11337; condition 3 and unknown values share 11335.
    if (reward) return aSHR_MSG_REWARD;
    switch (condition) {
        case 0:
            return 11343;
        case 1:
            return 11333;
        case 2:
            return 11334;
        case 4:
            return rank == 6 ? 11336 : 11337;
        default:
            return 11335;
    }
}

void aSHR_setup_action(Structure_actor* s, Game_play* play, s32 action) {
    // An action out of range is ignored and the present one goes on. The check keeps the table
    // lookups within bounds.
    if (action < 0 || action >= aSHR_ACT_NUM) return;
    aSHR_ACTION_PROC proc, init;
    proc_of(action, &proc, &init);
    // The initialiser runs before process and action are stored, so it still sees the old action,
    // and an action set from inside it would be overwritten. When a process makes the change, the
    // new one first runs on the next frame.
    init(s, play);
    s->process = proc;
    s->action = action;
}

// The request lasts for one frame, so a busy transfer has to repeat it on every frame.
void aSHR_SetTransSE(Structure_actor* s) { s->aSHR_trans_se_req = 1.0f; }

void aSHR_SetTransSE_move(Structure_actor* s) {
    // Compares this frame's request with the last one and acts only on a change: requests of 1, 1,
    // 0 over three frames start the sound, leave it alone, then stop it.
    const bool now = s->aSHR_trans_se_req == 1.0f;
    const bool before = s->aSHR_trans_se_now == 1.0f;
    if (now && !before && aSHR_sys_lev_start != nullptr) aSHR_sys_lev_start(aSHR_TRANS_SE);
    if (!now && before && aSHR_sys_lev_stop != nullptr) aSHR_sys_lev_stop(aSHR_TRANS_SE);
    // The request is kept for the next comparison and then cleared. Without the clearing, one
    // request would keep the sound on for good.
    s->aSHR_trans_se_now = s->aSHR_trans_se_req;
    s->aSHR_trans_se_req = 0.0f;
}

// The size is that of Structure_actor, which the functions cast the actor to. With sizeof(Actor)
// their fields would lie past the end of the record.
Actor_profile actor_profile_92 = {
    aSHR_PROFILE_ID, ACTOR_PART_ITEM, 0, 0, aSHR_ITEM, 3, {}, sizeof(Structure_actor),
    aSHR_actor_ct, aSHR_actor_dt, aSHR_actor_init, aSHR_actor_draw, nullptr,
};
extern Actor_profile Shrine_Profile __attribute__((alias("actor_profile_92")));
