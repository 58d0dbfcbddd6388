// The address book: lists the town's other players (and the museum), then
// the villagers who know the player, 8 a page; A writes the chosen name into
// the letter's header and hands the input to the text editor.
#include "m_address_ovl.h"
#include "m_board_ovl.h"
#include "m_editor_ovl.h"
#include "m_submenu_programs.h"
#include "submenu_neighbours.h"

#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_gfx_buf.h"
#include "m_menu_pen.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "player_records/m_private.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_record.h"

#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

// Runs the address book as a submenu overlay on one static data block, which construct links into
// the submenu and destruct unlinks. Opening it builds the name lists and the set of filled pages.
// After that each move call runs one handler picked by the state (nothing to choose, title,
// select, and the two halves of a page turn), and draw only reads what the handlers left. The book
// and the letter board work in turns through the board's header_mode: a value of 1 wakes the
// waiting book, and the book writes 0 or 2 as it goes back to waiting. The lists must exist before
// the tags are stretched, as their heights come from the name counts.
Address_Overlay adrs_ovl_data;

static Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_ADDRESS]; }

// Page 0 holds the players and the museum. Pages 1 and 2 share one villager array, so with 8 names
// a page, page 2 index 3 is villagers[11]. A page or index out of range gives null, which callers
// use to detect an empty choice.
const Mail_name* mAD_entry(const Address_Overlay* ad, s32 page, s32 index) {
    if (page < 0 || page > 2 || index < 0 || index >= ad->entries[page]) return nullptr;
    if (page == 0) return &ad->players[index];
    return &ad->villagers[(page - 1) * mAD_PAGE_NAMES + index];
}

// Reading the request also clears it, so one press of down in mAD_select_proc is reported once. A
// closed book answers 0.
s32 mAD_take_to_body_request(Submenu* submenu) {
    Address_Overlay* ad = submenu->overlay->address_ovl;
    if (ad == nullptr || ad->to_body == 0) return 0;
    ad->to_body = 0;
    return 1;
}

// Packs the names without gaps, so an index on the page is not a player number. With no current
// player, every registered player is listed and the museum is left out.
static void mAD_make_player_address(Address_Overlay* ad) {
    s32 n = 0;
    const Private_info* now = common_data.now_private;
    for (s32 i = 0; i < PLAYER_NUM; i++) {
        const Private_info* priv = &common_data.save.save.private_info[i];
        // The current player is skipped by comparing record addresses, so now_private has to point
        // into the save's own array for this to match.
        if (priv == now || mPr_NullCheckPersonalID(&priv->personal_id)) continue;
        Mail_name* name = &ad->players[n++];
        mPr_CopyPersonalID(&name->personal_id, &priv->personal_id);
        name->kind = mMl_NAME_PLAYER;
        name->pad = 0;
    }
    // The museum counts as an ordinary entry of page 0 and comes last. The flag is kept apart
    // because mAD_tag_lines needs it to leave room for the gap above that name.
    ad->museum = 0;
    if (now != nullptr && mPr_CheckMuseumAddress(now)) {
        Mail_name* name = &ad->players[n++];
        mMsm_GetMuseumMailName(name);
        name->kind = mMl_NAME_MUSEUM;
        ad->museum = 1;
    }
    ad->entries[0] = static_cast<u8>(n);
}

// Without a current player the loop does not run and both villager pages stay empty.
static void mAD_make_npc_address(Address_Overlay* ad) {
    s32 n = 0;
    const Private_info* now = common_data.now_private;
    for (s32 i = 0; i < ANIMAL_NUM_MAX && now != nullptr; i++) {
        const Animal_info* animal = &common_data.save.save.animals[i];
        if (mNpc_CheckFreeAnimalPersonalID(&animal->id)) continue;
        // An index of -1 means the villager holds no memory of this player, so the player cannot
        // write to them yet.
        if (mNpc_GetAnimalMemoryIdx(&now->personal_id, animal->memory, ANIMAL_MEMORY_NUM) == -1) continue;
        if (n >= mAD_NPC_NUM) break;
        mMl_set_mail_name_npcinfo(&ad->villagers[n++], &animal->id);
    }
    // Page 1 fills before page 2 gets any name: 11 villagers give 8 and 3, while 8 give 8 and 0.
    // Page 2 is therefore never filled while page 1 is empty.
    ad->entries[1] = static_cast<u8>(n > mAD_PAGE_NAMES ? mAD_PAGE_NAMES : n);
    ad->entries[2] = static_cast<u8>(n > mAD_PAGE_NAMES ? n - mAD_PAGE_NAMES : 0);
}

// Sets only the targets, meaning how far each tag sits from the front position. The tags get there
// at once through set_piles or gradually during a page turn.
static void mAD_pile_init(Address_Overlay* ad, s32 front) {
    if (ad->page_count < 2) {
        for (f32& t : ad->pile_target) t = 0.0f;
        return;
    }
    if (ad->page_count == 2) {
        for (s32 p = 0; p < 3; p++) ad->pile_target[p] = front == 0 ? (p == 1 ? 5.0f : 0.0f) : (p == 1 ? 0.0f : 5.0f);
        return;
    }
    // Each page further back in the cycle sits 5 units deeper. With page 2 in front, page 2 gets
    // 0, page 0 gets 5 and page 1 gets 10.
    for (s32 k = 0; k < 3; k++) ad->pile_target[(front + k) % 3] = 5.0f * k;
}

// Puts the tags straight onto their targets, for when the list first appears and nothing should
// slide.
static void set_piles(Address_Overlay* ad) {
    mAD_pile_init(ad, ad->page);
    for (s32 p = 0; p < 3; p++) ad->pile[p] = ad->pile_target[p];
}

// Falls back to page 1 when there is neither another player nor the museum, even if page 1 is
// empty too.
static void first_page(Address_Overlay* ad) { ad->page = ad->entries[0] > 0 ? 0 : 1; }

// A param1 of 0 makes the book active at once. Any other value leaves it waiting for the board,
// and 1 also opens the letter editor.
void mAD_address_ovl_init(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    Address_Overlay* ad = submenu->overlay->address_ovl;
    if (info->param1 == 0) {
        info->proc_status = mSM_OVL_PROC_PLAY;
    } else {
        if (info->param1 == 1) {
            mSM_open_submenu_new2(submenu, mSM_OVL_EDITOR, mED_KIND_LETTER, 16, info->param_data, info->param3);
        }
        info->proc_status = mSM_OVL_PROC_WAIT;
    }
    mAD_make_player_address(ad);
    mAD_make_npc_address(ad);
    first_page(ad);
    ad->page_bits = 0;
    ad->page_count = 0;
    for (s32 p = 0; p < 3; p++) {
        // One bit for each page with names: players plus one page of villagers gives bits 0 and 1,
        // a value of 3. Page turns and the drawing order use these bits to pass over empty pages.
        if (ad->entries[p] > 0) {
            ad->page_bits |= static_cast<u8>(1 << p);
            ad->page_count++;
        }
    }
    ad->state = ad->page_count > 0 ? mAD_STATE_TITLE : mAD_STATE_NONE;
    ad->tag_list = nullptr;
}

// Only while the board still writes: the address book and the board close.
static void mAD_cancel_edit(Submenu* submenu, Menu_info* info) {
    if (info->return_kind != mSM_OVL_BOARD) {
        // Opened without a letter beneath: it closes alone.
        submenu->overlay->return_proc(submenu, info);
        sAdo_SysTrgStart(mSM_SE_REFUSE);
        return;
    }
    Menu_info* board = &submenu->overlay->menu_info[info->return_kind];
    if (board->proc_status != mSM_OVL_PROC_PLAY) return;
    submenu->overlay->return_proc(submenu, info);
    submenu->overlay->chg_base_proc(board, 4);
    sAdo_SysTrgStart(mSM_SE_REFUSE);
}

// With no name to choose, A and Start close the book just as B does.
static void mAD_refuse_proc(Submenu* submenu, Menu_info* info, Address_Overlay*) {
    if (submenu->overlay->trigger & (mSM_TRIG_A | mSM_TRIG_B | mSM_TRIG_START)) mAD_cancel_edit(submenu, info);
}

static void mAD_start_proc(Submenu* submenu, Menu_info* info, Address_Overlay* ad) {
    const s32 trigger = submenu->overlay->trigger;
    if (trigger & mSM_TRIG_B) {
        mAD_cancel_edit(submenu, info);
    } else if (trigger & (mSM_TRIG_A | mSM_TRIG_START)) {
        ad->state = mAD_STATE_SELECT;
        sAdo_SysTrgStart(2);
        // The piles are set for the page that init chose, so this has to run before the first
        // frame that draws the tags.
        set_piles(ad);
        ad->cursor = 0;
    }
}

// Starts a turn towards the next filled page, with dir 1 for forward and -1 for back. The current
// page stays in place until mAD_turn_page_proc swaps the two halfway through.
static void mAD_move_between(Address_Overlay* ad, s32 dir) {
    if (ad->page_count < 2) return;
    s32 p = ad->page;
    for (s32 i = 0; i < 3; i++) {
        // Adding 3 keeps the remainder from going negative. From page 0 going back, with only
        // pages 0 and 1 filled, this tries page 2, finds it empty and stops at page 1.
        p = (p + dir + 3) % 3;
        if (ad->page_bits & (1 << p)) break;
    }
    ad->next_page = static_cast<u8>(p);
    ad->state = mAD_STATE_TURN;
    // The sign of the speed carries the direction through the whole turn: forward makes the offset
    // negative, and the swap reads that sign to place the cursor.
    ad->turn_speed = dir > 0 ? -0.5f : 0.5f;
    mAD_pile_init(ad, p);
    sAdo_SysTrgStart(1052);
}

// Moving past either end of the list turns the page. When only one page is filled,
// mAD_move_between returns at once and the cursor stays where it is.
static void mAD_move_cursol(Submenu* submenu, Address_Overlay* ad) {
    const s32 trigger = submenu->overlay->trigger;
    const s32 names = ad->entries[ad->page];
    if (trigger & mSM_TRIG_LEFT) {
        mAD_move_between(ad, -1);
    } else if (trigger & mSM_TRIG_DOWN) {
        if (ad->cursor + 1 < names) {
            ad->cursor++;
            sAdo_SysTrgStart(mSM_SE_CURSOR);
        } else {
            mAD_move_between(ad, 1);
        }
    } else if (trigger & mSM_TRIG_UP) {
        if (ad->cursor > 0) {
            ad->cursor--;
            sAdo_SysTrgStart(mSM_SE_CURSOR);
        } else {
            mAD_move_between(ad, -1);
        }
    } else if (trigger & mSM_TRIG_RIGHT) {
        mAD_move_between(ad, 1);
    }
}

// Names are padded with spaces, so only trailing ones are dropped: "Ann" gives 3, a space inside a
// name still counts, and an all-space name gives 0.
static s32 name_length(const Mail_name* name) {
    s32 n = PLAYER_NAME_LEN;
    while (n > 0 && name->personal_id.player_name[n - 1] == ' ') n--;
    return n;
}

static void mAD_select_proc(Submenu* submenu, Menu_info* info, Address_Overlay* ad) {
    Board_Overlay* bd = submenu->overlay->board_ovl;
    const s32 trigger = submenu->overlay->trigger;
    const bool new_letter = bd != nullptr && bd->new_letter == 1;
    if (trigger & mSM_TRIG_B) {
        // With a new letter, or with no board, B closes the book. Otherwise the letter goes on, so
        // the book only falls back to waiting.
        if (new_letter || bd == nullptr) {
            mAD_cancel_edit(submenu, info);
        } else {
            bd->header_mode = 0;
            info->proc_status = mSM_OVL_PROC_WAIT;
            sAdo_SysTrgStart(mSM_SE_REFUSE);
        }
        return;
    }
    if (trigger & (mSM_TRIG_A | mSM_TRIG_START)) {
        const Mail_name* name = mAD_entry(ad, ad->page, ad->cursor);
        // A or Start does nothing on an empty page or when there is no board to receive the name.
        if (name == nullptr || bd == nullptr) return;
        mMl_copy_header_name(&bd->work.to, name);
        bd->name_len = static_cast<u8>(name_length(name));
        bd->header_mode = 2;
        info->proc_status = mSM_OVL_PROC_WAIT;
        // A new letter gets its editor only now, once it has an addressee. Clearing the flag makes
        // a later B return to the letter instead of cancelling it.
        if (new_letter) {
            mSM_open_submenu_new2(submenu, mSM_OVL_EDITOR, mED_KIND_LETTER, 16, info->param_data, info->param3);
            bd->new_letter = 0;
        }
        sAdo_SysTrgStart(2);
        return;
    }
    // Remembered so that a press which has just started a page turn is not also taken as leaving
    // the book, which would put it to sleep in the middle of the turn.
    const u8 state = ad->state;
    mAD_move_cursol(submenu, ad);
    if (new_letter || bd == nullptr || ad->state != state) return;
    // The pad's own directions (not the stick) hand the input back.
    u8 mode = 0xFF;
    if (trigger & BUTTON_DLEFT) {
        mode = 0;
    } else if (trigger & BUTTON_DRIGHT) {
        mode = 2;
    } else if (trigger & BUTTON_DDOWN) {
        mode = 0;
        // Down and left both leave header_mode at 0, and this flag is what tells them apart for
        // the caller of mAD_take_to_body_request.
        ad->to_body = 1;
    }
    if (mode == 0xFF) return;
    bd->header_mode = mode;
    info->proc_status = mSM_OVL_PROC_WAIT;
    sAdo_SysTrgStart(53);
}

// First half of a turn, in which the two tags slide apart. The speed grows by the square root of 2
// each frame below 14 units, holds steady up to 30, then shrinks by the same factor. From a start
// of 0.5 the offset stops between 47 and 48.
static void mAD_turn_page_proc(Submenu*, Menu_info*, Address_Overlay* ad) {
    const f32 size = ad->turn_offset < 0 ? -ad->turn_offset : ad->turn_offset;
    if (size < 14.0f) {
        ad->turn_speed *= 1.4142135f;
    } else if (size > 30.0f) {
        ad->turn_speed *= 0.70710677f;
        const f32 speed = ad->turn_speed < 0 ? -ad->turn_speed : ad->turn_speed;
        // The tags are now at their widest, so the pages trade places. Drawing gives the current
        // page the offset and the other page its negative, so swapping the pages and negating the
        // offset together leaves both tags where they were. The speed keeps its sign and from here
        // brings them back together.
        if (speed < 0.25f) {
            const bool forward = ad->turn_offset < 0;
            const u8 old = ad->page;
            ad->page = ad->next_page;
            ad->next_page = old;
            ad->state = mAD_STATE_TURN_BACK;
            // Going forward lands on the first name and going back on the last, index 7 of 8, so
            // holding to one direction reads as one long list. The direction has to be read before
            // the offset is negated below.
            ad->cursor = forward ? 0 : static_cast<u8>(ad->entries[ad->page] > 0 ? ad->entries[ad->page] - 1 : 0);
            mAD_pile_init(ad, ad->page);
            ad->turn_offset = -ad->turn_offset;
            return;
        }
    }
    ad->turn_offset += ad->turn_speed;
    for (s32 p = 0; p < 3; p++) chase_f(&ad->pile[p], ad->pile_target[p], 0.6f);
}

// Second half of a turn, the mirror of the first: it speeds up beyond 30 units, holds steady, and
// slows below 14 as the tags close.
static void mAD_turn_page2_proc(Submenu*, Menu_info*, Address_Overlay* ad) {
    const f32 size = ad->turn_offset < 0 ? -ad->turn_offset : ad->turn_offset;
    if (size > 30.0f) {
        ad->turn_speed *= 1.4142135f;
    } else if (size < 14.0f) {
        ad->turn_speed *= 0.70710677f;
    }
    const f32 before = ad->turn_offset;
    ad->turn_offset += ad->turn_speed;
    for (s32 p = 0; p < 3; p++) chase_f(&ad->pile[p], ad->pile_target[p], 0.6f);
    // The steps need not land exactly on zero, so a change of sign also ends the turn. The offset
    // is then cleared, since the next turn starts from it.
    if ((before < 0) != (ad->turn_offset < 0) || ad->turn_offset == 0.0f) {
        ad->turn_offset = 0.0f;
        ad->turn_speed = 0.0f;
        ad->state = mAD_STATE_SELECT;
    }
}

typedef void (*mAD_PLAY_PROC)(Submenu*, Menu_info*, Address_Overlay*);
// Indexed by the state, so the order here must follow the mAD_STATE values.
static const mAD_PLAY_PROC play_process[5] = {mAD_refuse_proc, mAD_start_proc, mAD_select_proc, mAD_turn_page_proc,
                                              mAD_turn_page2_proc};

// Sleeps until the board sets header_mode to 1, then starts again from the first page and the top
// name. mAD_select_proc leaves 0 or 2 there when it goes to waiting, so the book does not wake
// itself.
static void mAD_move_Wait(Submenu* submenu, Menu_info* info) {
    Address_Overlay* ad = submenu->overlay->address_ovl;
    info->next_proc_status = mSM_OVL_PROC_PLAY;
    const Board_Overlay* bd = submenu->overlay->board_ovl;
    if (bd == nullptr || bd->header_mode != 1) return;
    info->proc_status = mSM_OVL_PROC_PLAY;
    info->next_proc_status = mSM_OVL_PROC_WAIT;
    ad->state = mAD_STATE_SELECT;
    ad->cursor = 0;
    first_page(ad);
    set_piles(ad);
}

void mAD_address_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    Address_Overlay* ad = submenu->overlay->address_ovl;
    if (ad == nullptr) return;
    switch (info->proc_status) {
        case mSM_OVL_PROC_PLAY:
            // The bound protects the table of five handlers and has to grow along with it.
            if (ad->state < 5) play_process[ad->state](submenu, info, ad);
            break;
        case mSM_OVL_PROC_WAIT: mAD_move_Wait(submenu, info); break;
        case mSM_OVL_PROC_END: submenu->overlay->move_End_proc(submenu, info); break;
        default: break;
    }
}

// ---- drawing ----
// The name tags of the three pages (each page's model draws its own 16 of
// the vertices, stretched to its names), the title's message window and
// the two titles (names to choose from, none at all), from the disc.
alignas(16) Vtx lat_atena_v[3 * mAD_TAG_VERTICES];
PC_DATA_OBJECT(lat_atena_v);
mSM_MODEL_OBJECT(lat_atena1T_model);
mSM_MODEL_OBJECT(lat_atena2T_model);
mSM_MODEL_OBJECT(lat_atena3T_model);
mSM_MODEL_OBJECT(lat_mes_winT_model);
u8 mAD_title_str[mAD_TITLE_LEN];
PC_DATA_OBJECT(mAD_title_str);
u8 mAD_title_str2[mAD_TITLE_LEN];
PC_DATA_OBJECT(mAD_title_str2);

static const Gfx* const tag_models[3] = {lat_atena1T_model, lat_atena2T_model, lat_atena3T_model};
// The tags' colours from the back to the front; the names'.
static const u8 tag_color[2][3][3] = {{{150, 150, 40}, {205, 205, 80}, {215, 225, 70}},
                                      {{100, 190, 60}, {115, 225, 80}, {145, 255, 100}}};
// Rows in order: players, villagers, the museum, the name under the cursor, and the museum under
// the cursor.
static const u8 address_color[5][3] = {
    {110, 115, 50}, {0, 135, 20}, {150, 120, 20}, {55, 30, 50}, {75, 60, 0},
};

// Counts the lines a tag must grow beyond its first. Five villagers need 4, while two players and
// the museum need 3 because of the gap above the museum.
s32 mAD_tag_lines(const Address_Overlay* ad, s32 page) {
    const s32 names = ad->entries[page];
    if (names <= 0) return 0;
    // The museum closes the players' page a line further down.
    if (page == 0 && ad->museum && names >= 2) return names;
    return names - 1;
}

// Stretches each page's tag to its name count by moving only the lower vertices. They are worked
// out from the upper ones, which stay untouched, so running this again does not stretch a tag
// twice.
void mAD_address_draw_init(Address_Overlay* ad) {
    for (s32 page = 0; page < 3; page++) {
        const f32 drop = mAD_TAG_LINE * static_cast<f32>(mAD_tag_lines(ad, page));
        for (s32 half = 0; half < 2; half++) {
            Vtx* v = &lat_atena_v[page * mAD_TAG_VERTICES + half * (mAD_TAG_VERTICES / 2)];
            // Two vertices of the top edge, two upper, two lower, two of the
            // bottom edge.
            for (s32 k = 0; k < 2; k++) {
                v[4 + k].y = static_cast<s16>(std::lrint(v[2 + k].y - drop));
                // Uses the lower vertices just moved, which keeps the bottom edge at the same
                // height however long the tag is.
                v[6 + k].y = static_cast<s16>(std::lrint(v[4 + k].y - mAD_TAG_EDGE));
            }
        }
    }
}

// The page `k` steps behind the front one among those holding names, -1
// when there is none.
static s32 page_behind(const Address_Overlay* ad, s32 k) {
    s32 seen = 0;
    for (s32 step = 1; step < 3; step++) {
        const s32 p = (ad->page + step) % 3;
        if (((ad->page_bits >> p) & 1) == 0) continue;
        // With page 1 in front and only pages 0 and 1 filled, page 2 is passed over, so k = 1
        // gives page 0 and k = 2 gives -1.
        if (++seen == k) return p;
    }
    return -1;
}

static void mAD_set_first_tag(Submenu* submenu, Game_play* play, const Address_Overlay* ad, const Menu_info* info) {
    mSM_Pen p(play->game.graph);
    const f32 x = info->position[0], y = info->position[1];
    p.at(x, y);
    p.model(lat_mes_winT_model);
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    // Models are placed from the screen's centre with y upwards, text from the top left with y
    // downwards, hence 160 + x and 120 - y. A window at 0, 0 puts the text at 88, 112.
    mFont_SetLineStrings(&play->game, ad->state == mAD_STATE_TITLE ? mAD_title_str : mAD_title_str2, mAD_TITLE_LEN,
                         80, 80, 230, 160.0f + x - 72.0f, 120.0f - y - 8.0f, 1.0f, 1.0f, 255, 0, 0, 0);
}

static void mAD_set_addressSel_tag(Submenu* submenu, Game_play* play, const Address_Overlay* ad) {
    const Board_Overlay* bd = submenu->overlay->board_ovl;
    if (bd == nullptr) return;
    mSM_Pen p(play->game.graph);
    const bool turning = ad->state == mAD_STATE_TURN || ad->state == mAD_STATE_TURN_BACK;
    f32 tag_x[3], tag_y[3];
    for (s32 page = 0; page < 3; page++) {
        f32 turn = 0.0f;
        // The two turning pages get opposite offsets and so move apart and together evenly. A
        // third page stays on its pile.
        if (turning && page == ad->page) turn = ad->turn_offset;
        if (turning && page == ad->next_page && page != ad->page) turn = -ad->turn_offset;
        // A pile depth of 5 moves a tag 5 right and 5 down, so the corners of the pages behind
        // stay visible.
        tag_x[page] = bd->point_x + 4.0f + ad->pile[page] + turn;
        tag_y[page] = bd->point_y - 20.0f - ad->pile[page];
    }
    // From the back to the front, the front page last.
    for (s32 depth = 2; depth >= 0; depth--) {
        const s32 page = depth == 0 ? ad->page : page_behind(ad, depth);
        if (page < 0 || page > 2 || ad->entries[page] == 0) continue;
        p.at(tag_x[page], tag_y[page], mAD_TAG_SCALE, mAD_TAG_SCALE);
        // Players and villagers have their own colour sets. The front tag takes the last shade of
        // its set and a tag two steps back the first.
        p.prim(tag_color[page == 0 ? 0 : 1][2 - depth]);
        p.model(tag_models[page]);
    }
    // The front page's names, centred on its tag.
    const s32 page = ad->page;
    if (page > 2) return;
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    const f32 cx = 160.0f + tag_x[page];
    f32 y = 120.0f - tag_y[page];
    for (s32 i = 0; i < ad->entries[page]; i++) {
        const Mail_name* name = mAD_entry(ad, page, i);
        const bool museum = name->kind == mMl_NAME_MUSEUM;
        // The extra line sets the museum apart from the players, and mAD_tag_lines allows for it
        // in the tag's height.
        if (museum) y += 12.0f;
        const u8* c = address_color[page == 0 ? (museum ? 2 : 0) : 1];
        if (ad->state == mAD_STATE_SELECT && i == ad->cursor) c = address_color[museum ? 4 : 3];
        // The width is measured at full size and scaled like the text: 40 units become 30, so the
        // name starts 15 left of the centre.
        const f32 w = 0.75f * static_cast<f32>(mFont_GetStringWidth(name->personal_id.player_name, PLAYER_NAME_LEN, 1));
        mFont_SetLineStrings(&play->game, name->personal_id.player_name, PLAYER_NAME_LEN, c[0], c[1], c[2],
                             cx - 0.5f * w, y, 0.75f, 0.75f, 255, 0, 1, 0);
        y += 12.0f;
    }
}

void mAD_address_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    Address_Overlay* ad = submenu->overlay->address_ovl;
    if (ad == nullptr || play == nullptr) return;
    // The pointer leads into this frame's command list, so last frame's must be dropped even when
    // nothing is drawn below.
    ad->tag_list = nullptr;
    if (info->proc_status != mSM_OVL_PROC_PLAY) return;
    // With the editor over it, the tags are set aside behind a branch for
    // the editor to call after its keyboard.
    THA_GA* list = gfx_buf_overlay(play->game.graph);
    Gfx* branch = nullptr;
    if (info->next_kind == mSM_OVL_EDITOR && submenu->overlay->editor_ovl != nullptr &&
        gfx_buf_append(list, 0xDE010000u, 0)) {
        // The head has already moved past the branch just written, so the branch is one command
        // back. Its target is still 0, because where the tags end is not known until they are
        // drawn.
        branch = THA_GA_getHeadPtr(list) - 1;
        ad->tag_list = THA_GA_getHeadPtr(list);
    }
    if (ad->state <= mAD_STATE_TITLE) {
        mAD_set_first_tag(submenu, play, ad, info);
    } else {
        mAD_set_addressSel_tag(submenu, play, ad);
    }
    if (branch == nullptr) return;
    // The closing command lets the editor call the tags as a list of their own. The branch is then
    // pointed just past it, so the normal flow skips the tags.
    if (gfx_buf_append(list, 0xDF000000u, 0)) {
        branch->w1 = gfx_addr(THA_GA_getHeadPtr(list));
    } else {
        ad->tag_list = nullptr;
    }
}

void mAD_address_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mAD_address_ovl_move;
    submenu->overlay->draw_proc = mAD_address_ovl_draw;
}

// Clears and links the data only when the book is not linked yet. A repeated call keeps the block
// and just runs init again.
void mAD_address_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    const bool linked = ovl->address_ovl == nullptr;
    if (linked) {
        std::memset(&adrs_ovl_data, 0, sizeof(adrs_ovl_data));
        ovl->address_ovl = &adrs_ovl_data;
    }
    mAD_address_ovl_init(submenu);
    mAD_address_ovl_set_proc(submenu);
    // Comes after init because the tag heights depend on the name counts filled in there.
    if (linked) mAD_address_draw_init(ovl->address_ovl);
}

// The data is static, so there is nothing to free. The null pointer makes move and draw return
// early and the next construct start from cleared data.
void mAD_address_ovl_destruct(Submenu* submenu) { submenu->overlay->address_ovl = nullptr; }
