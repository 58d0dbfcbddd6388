// The tailor sisters' talk: how a talk opens, the shop menu, new designs,
// trades with the mannequins, the fashion among the villagers, the goodbye,
// re-dressing the player, and the elder sister's story with the sisters'
// music gifts. The card and handheld services are in the _link file.
#include "ac_npc_needlework.h"
#include "ac_npc_needlework_states.h"

#include "ac_npc_special.h"

#include "actor/event_ctrl/ac_aprilfool_control.h"
#include "actor/field_actors/ac_misin.h"
#include "actor/structures/ac_needlework_indoor.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "field/m_field_conv.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "message/m_msg.h"
#include "message/m_msg_data.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "sound/m_bgm_pscomp.h"
#include "submenu/m_needlework.h"
#include "submenu/m_needlework_ovl.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_npc_record.h"
#include "libcq/qrand.h"

#include <cstring>
#include "player_records/m_private_types.h"

using namespace aNNW_talk;

namespace {
using N = Npc_Needlework;
N* nw(Actor* a) { return reinterpret_cast<N*>(a); }
Game_play* live_play() { return reinterpret_cast<Game_play*>(gamePT); }
// Truncation gives 0 to n-1, so callers add their own base, as in 7 + rand_n(3) for 7 to 9.
s32 rand_n(s32 n) { return (s32)(fqrand() * (f32)n); }

const s32 force_msg_table[7] = {12241, 12242, 12243, 12274, 12275, 12340, 12341};
enum { PL_CHANGE_CLOTH = 102 };
enum : u16 { CLOTH_OWN_DESIGN = 0xFE23, CLOTH_SHOP_DESIGN = 0xFE24 };

bool is_elder(const N* n) { return n->npc.actor.fg_name == aNNW_ELDER_ID; }

void turn_to_pos(N* n, f32 x, f32 z) {
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->set_dst_pos != nullptr) clip->set_dst_pos(&n->npc.actor, x, z);
}
void turn_to_player(N* n) {
    Game_play* play = live_play();
    if (play != nullptr) aNNW_turn_player(n, play);
}
void turn_to_sister(N* n) {
    N* s = aNNW_search_sister(live_play(), n);
    if (s != nullptr) turn_to_pos(n, s->npc.actor.world.position.x, s->npc.actor.world.position.z);
}
// The last speaker shown by these two camera calls stays framed until the other one is asked for,
// so the story states pair them with the matching turn.
void camera_on_player(N* n) {
    Game_play* play = live_play();
    if (play != nullptr) Camera2_request_main_talk(play, get_player_actor_withoutCheck(play), &n->npc.actor, 5);
}
void camera_on_sister(N* n) {
    Game_play* play = live_play();
    N* s = aNNW_search_sister(play, n);
    if (play != nullptr && s != nullptr) Camera2_request_main_needlework_talk(play, &s->npc.actor, &n->npc.actor, 5);
}

const Aprilfool_Control_clip* aprilfool() { return static_cast<const Aprilfool_Control_clip*>(CLIP(CLIP_APRILFOOL)); }
// The April-fool line of a sister while it is due, marked said; -1 none.
s32 aprilfool_msg(u16 id) {
    // A missing clip or callback counts as no line, and a non-zero talk_chk_proc result does too.
    // Callers therefore test for a result of 0 or more.
    const Aprilfool_Control_clip* c = aprilfool();
    if (c == nullptr || c->talk_chk_proc == nullptr || c->get_msg_num_proc == nullptr) return -1;
    if (c->talk_chk_proc(id) != 0) return -1;
    return c->get_msg_num_proc(id, 1);
}
// Looks for a slot holding item 0, which is an empty one; -1 means the pockets are full.
bool free_pocket() {
    const Private_info* p = common_data.now_private;
    return p != nullptr && mPr_GetPossessionItemIdx(p, 0) != -1;
}
// A music item of a giver, only while a pocket can take it.
u16 music_gift(s32 giver) {
    const u16 item = mNT_get_new_music_live_version(giver);
    return item != 0 && free_pocket() ? item : 0;
}
// Takes the item from gift_item, which music_gift filled when the talk opened. The giver passed
// here must be the one used there: 6 for the elder sister's talk, 5 for the counter's.
void give_music(N* n, s32 giver) {
    if (common_data.now_private != nullptr) mPr_SetFreePossessionItem(common_data.now_private, n->gift_item, 0);
    mNT_present_new_music_live_version(giver);
}

void set_state(N* n, s32 state) { aNNW_change_talk_proc(n, state); }

// ---- the story ------------------------------------------------------------------------------

const u8 story_first_table[4] = {5, 9, 13, 17};
// Both tables are indexed by level - 4, for levels 4 to 7. The first table gives one fixed story
// for a new day; this one gives the start of a run of three for later talks that day. Level 5
// gives story 9 first, then 10 to 12.
const u8 story_other_table[4] = {6, 10, 14, 18};

// Working copy of the player's sister_days bytes: the date lies at the front and the count in byte
// 4, so the date must not grow past four bytes.
struct Story_record {
    lbRTC_ymd date;
    u8 count;
};
// With no current player the record stays all zero, which new_day then sees as a different day.
Story_record story_record() {
    Story_record r = {};
    const Private_info* p = common_data.now_private;
    if (p == nullptr) return r;
    std::memcpy(&r.date, p->sister_days, sizeof(r.date));
    r.count = p->sister_days[4];
    return r;
}
void put_story_record(const Story_record& r) {
    Private_info* p = common_data.now_private;
    if (p == nullptr) return;
    std::memcpy(p->sister_days, &r.date, sizeof(r.date));
    p->sister_days[4] = r.count;
}
// Tests for a different date, not a later one, so a clock set back also counts as a new day.
bool new_day(const Story_record& r) {
    const lbRTC_time& t = common_data.time.now_time;
    return r.date.year != t.year || r.date.month != t.month || r.date.day != t.day;
}

// Picks the elder's opening line in order of rank: April fool, music gift, story. If the
// April-fool line wins, gift_item is filled but state 10 hands nothing over. State 8 is for a
// story with a further line for the other sister, state 10 for one that ends here.
void set_ane_msg(N* n) {
    n->gift_item = music_gift(6);
    const s32 fool = aprilfool_msg(aNNW_ELDER_ID);
    if (fool >= 0) {
        aNS_set_talk_msg(&n->npc.actor, fool);
        set_state(n, 10);
    } else if (n->gift_item != 0) {
        aNS_set_talk_msg(&n->npc.actor, 630);
        set_state(n, 11);
    } else {
        aNNW_get_make_sister_message();
        aNS_set_talk_msg(&n->npc.actor, aNNW_get_sister_message());
        set_state(n, aNNW_get_next_sister_message() ? 8 : 10);
    }
}

}  // namespace

// The story row being told and the line reached in it, 0 to 2. Both sisters read this one pair,
// which is how the second speaker finds the line after the first one's.
u8 sister_story = 0;
u8 sister_now = 0;

// One row of three lines per story; 255 means no line. An entry plus 12306 is the message number,
// so story 2 runs 12308, 12338, 12339, while story 0 has 12306 alone. From row 18 on, the first
// entry is the row number plus one.
const u8 aNNW_message_table[24 * 3] = {
    0,  255, 255, 1,  255, 255, 2,  32,  33,  3,  34,  35,  4,  255, 255, 5,  255, 255, 6,  255, 255, 7,  36, 255,
    8,  255, 255, 9,  37,  38,  10, 255, 255, 11, 255, 255, 12, 255, 255, 13, 39,  40,  14, 255, 255, 15, 41, 42,
    16, 255, 255, 17, 43,  44,  19, 255, 255, 20, 255, 255, 21, 255, 255, 22, 255, 255, 23, 255, 255, 24, 255, 255,
};

// Counts the days on which the player talked here, at most once per date and up to 10. Visitors
// leave no mark. It has to run after the story is picked, because it stores today's date and
// new_day is false from then on.
void aNNW_day_day(void) {
    if (visitor()) return;
    Story_record r = story_record();
    if (!new_day(r)) return;
    const lbRTC_time& t = common_data.time.now_time;
    r.date = {t.year, t.month, t.day};
    if (r.count <= 9) r.count++;
    put_story_record(r);
}

void aNNW_get_make_sister_message(void) {
    const Story_record r = story_record();
    // Today is added by hand while it is not yet recorded, so the level is the same before and
    // after aNNW_day_day. With count 3 from an earlier day, the first talk has level 4 and story
    // 5; afterwards count is 4, the level is still 4, and the story is 6 to 8.
    const s32 level = visitor() ? 0 : (new_day(r) ? 1 : 0) + r.count;
    s32 story;
    // Levels up to 3, and visitors with their level 0, draw from stories 0 to 4. Levels from 8 up
    // draw from 21 to 23, whether or not the day is new.
    if (level <= 3) story = rand_n(5);
    else if (level >= 8) story = 21 + rand_n(3);
    else if (new_day(r)) story = story_first_table[level - 4];
    else story = story_other_table[level - 4] + rand_n(3);
    sister_story = (u8)story;
    sister_now = 0;
}

s32 aNNW_get_sister_message(void) {
    // Past the third line there is nothing to read; the check also keeps the index inside the
    // table.
    if (sister_now > 2 || sister_story >= 24) return -1;
    const u8 e = aNNW_message_table[3 * sister_story + sister_now];
    return e == 255 ? -1 : 12306 + e;
}

// Looks one line ahead without moving sister_now. It decides whether a talk passes on to the other
// sister (state 8) or ends with this line (state 10).
s32 aNNW_get_next_sister_message(void) {
    if (sister_now > 1 || sister_story >= 24) return 0;
    return aNNW_message_table[3 * sister_story + sister_now + 1] != 255 ? 1 : 0;
}

// ---- fashion -------------------------------------------------------------------------------

namespace {
template <class F>
s32 count_villagers(F wears) {
    s32 count = 0;
    for (const Animal_info& a : Save_Get(animals)) {
        // Empty villager slots are skipped, so leftover clothes data in them is not counted.
        if (mNpc_CheckFreeAnimalPersonalID(&a.id)) continue;
        if (wears(a)) count++;
    }
    return count;
}
// cloth says only that a shop design is worn; cloth_design % 4 says which of the four.
bool wears_cloth(const Animal_info& a, s32 design) { return a.cloth == CLOTH_SHOP_DESIGN && a.cloth_design % 4 == design; }
bool holds_umbrella(const Animal_info& a, s32 k) { return a.umbrella == 32 + k; }

// Sorts the highest count into four steps: none, one, two to four, five or more. The message
// tables of both callers follow this order.
s32 fashion_msg(s32 best) { return best == 0 ? 0 : best == 1 ? 1 : best <= 4 ? 2 : 3; }

// d runs over all eight town designs for the name, but only its remainder picks the text, so cloth
// 1 and umbrella 5 both load string 1739. The cloth half uses slots 0 and 2 and the umbrella half
// 1 and 3, so neither overwrites the other.
void set_design_strings(s32 d, s32 name_slot, s32 text_slot) {
    u8 text[66];
    mString_Load_StringFromRom(text, 66, 1740 - d % 4);
    mMsg_Set_item_str(win(), text_slot, text, mMsg_Get_Length_String(text, 66));
    const Original_data* designs = mNW_town_designs();
    if (designs != nullptr)
        mMsg_Set_item_str(win(), name_slot, designs[d].name, mMsg_Get_Length_String(designs[d].name, 10));
}
}  // namespace

s32 aNNW_count_cloth_wearers(s32 design) {
    return count_villagers([&](const Animal_info& a) { return wears_cloth(a, design); });
}
s32 aNNW_count_umbrella_holders(s32 k) {
    return count_villagers([&](const Animal_info& a) { return holds_umbrella(a, k); });
}

s32 aNNW_fashion_cloth_msg(s32* design) {
    // The random design stands only if nobody wears any of them, since best is then still 0. On a
    // tie the lower number wins, because a later design needs a strictly higher count.
    s32 d = rand_n(4), best = 0;
    for (s32 i = 0; i < 4; i++) {
        const s32 c = aNNW_count_cloth_wearers(i);
        if (c > best) {
            d = i;
            best = c;
        }
    }
    *design = d;
    static const s32 msgs[4] = {12252, 12251, 12250, 12249};
    return msgs[fashion_msg(best)];
}

s32 aNNW_fashion_umbrella_msg(s32* design) {
    // Design numbers 4 to 7 are the umbrellas, while the holder count wants 0 to 3, hence the i -
    // 4 below.
    s32 d = 4 + rand_n(4), best = 0;
    for (s32 i = 4; i < 8; i++) {
        const s32 c = aNNW_count_umbrella_holders(i - 4);
        if (c > best) {
            d = i;
            best = c;
        }
    }
    *design = d;
    static const s32 msgs[4] = {12256, 12255, 12254, 12253};
    return msgs[fashion_msg(best)];
}

// Puts villagers back into their default cloth or umbrella if they use the design of this
// mannequin, 0 to 3 for cloth and 4 to 7 for umbrellas. trade_close calls it when the mannequin's
// design is replaced, as they would otherwise be tied to a design they did not pick up.
void aNNW_fashion_reset(s32 manekin) {
    for (Animal_info& a : Save_Get(animals)) {
        if (mNpc_CheckFreeAnimalPersonalID(&a.id)) continue;
        if (manekin < 4 && wears_cloth(a, manekin)) mNpc_SetDefAnimalCloth(&a);
        else if (manekin >= 4 && manekin < 8 && holds_umbrella(a, manekin - 4)) mNpc_SetDefAnimalUmbrella(&a);
    }
}

// ---- the talk states of this file -------------------------------------------------------------

namespace {

// 0 and 1: the shop menu.
void what_happen(N* n, Game_play*) {
    // The states wait here frame by frame until the text has both given its signal and stopped for
    // input; only then is the choice read.
    if (!signal() || !at_continue()) return;
    switch (choice()) {
    case 0:
        set_state(n, 12);
        break;
    case 1:
        if (visitor()) {
            next_msg(12270);
            set_state(n, 1);
        } else if (Save_Get(card_save_flag) == 0) {
            // Without a card save the talk goes to 78 and ends with message 12271; otherwise the
            // card service starts at 56.
            next_msg(12271);
            set_state(n, 78);
        } else {
            set_state(n, 56);
        }
        break;
    case 2: {
        s32 d = 0;
        const s32 msg = aNNW_fashion_cloth_msg(&d);
        set_design_strings(d, 0, 2);
        next_msg(msg);
        set_state(n, 45);
        break;
    }
    case 3:
        set_state(n, 3);
        aNNW_first_talk_end(aNNW_FLAG_STORY_PICKED);
        break;
    case 4:
        set_state(n, 2);
        break;
    case 5:
        set_state(n, 78);
        break;
    default:
        break;
    }
    // Clearing the signal makes the choice act once; left set, the next state could act on it at
    // the same stop.
    clear_signal();
}

// Needs the window hidden by the state before, and waits until it is fully closed. States 14, 24,
// 28 and 32 are each followed by the state that reads the result, so moving to the next number is
// enough.
void open_needlework(N* n, Game_play* play, s32 variant) {
    if (!closed()) return;
    mSM_open_submenu_new2(submenu(play), mSM_OVL_NEEDLEWORK, 0, common_data.player_no, nullptr, (u64)variant);
    aNNW_change_talk_proc_next(n);
}
// The place the player chose in the needlework overlay; -1 none.
s32 chosen_place(Game_play* play) {
    const mSM_selected_item& r = submenu(play)->selected_list[0];
    return r.item == 0xFFFF ? r.slot : -1;
}
// The message is swapped while the window is still hidden, so the old text does not show when it
// comes back.
void back_to_menu_with(N* n, s32 msg) {
    switch_msg(msg);
    force_on();
    show();
    set_state(n, 1);
}

void design_check(N* n, Game_play*) {
    if (!signal() || !at_continue()) return;
    const s32 c = choice();
    if (c == 0) {
        // Only a check: the price is not taken until design_close3, so leaving either editor
        // before then costs nothing.
        if (mSP_money_check(aNNW_DESIGN_PRICE)) {
            set_state(n, 13);
        } else {
            next_msg(12263);
            set_state(n, 1);
        }
    } else if (c == 1) {
        set_state(n, 1);
    }
    clear_signal();
}
void hide_and_next(N* n, Game_play*) {
    if (!signal() || !at_continue()) return;
    hide();
    clear_signal();
    aNNW_change_talk_proc_next(n);
}
void design_open(N* n, Game_play* play) {
    // State 24 is the exchange and 32 the copy from the mannequin; 14 for a new design and 28 for
    // the copy onto the mannequin share variant 0.
    const s32 variant = n->talk_proc_idx == 24 ? 1 : n->talk_proc_idx == 32 ? 2 : 0;
    open_needlework(n, play, variant);
}
void design_close(N* n, Game_play* play) {
    if (!submenu_closed(play)) return;
    const s32 place = chosen_place(play);
    if (place < 0) {
        back_to_menu_with(n, 12265);
        return;
    }
    // The place in the overlay and the design number are different things: design_no keeps the
    // number for the later states, while the design editor is opened with the place.
    n->design_no = mNW_get_image_no(submenu(play), place);
    mSM_open_submenu(submenu(play), mSM_OVL_DESIGN, place, 0);
    set_state(n, 16);
}
void design_close2(N* n, Game_play* play) {
    if (!submenu_closed(play)) return;
    // Any slot value but 1 counts as giving up the drawing and leads back to the menu.
    if (submenu(play)->selected_list[0].slot != 1) {
        back_to_menu_with(n, 12265);
        return;
    }
    switch_msg(12301);
    force_on();
    show();
    set_state(n, 17);
}
void design_close2_end(N* n, Game_play*) {
    if (out_of_wait()) set_state(n, 18);
}
// Turns the chosen kind into an attribute range with a random pick inside it: choice 0 gives 4 to
// 6, choice 1 gives 7 to 9, anything else 0 to 3.
void design_type(N* n, Game_play*) {
    if (!signal() || !at_continue()) return;
    Original_data* d = player_design(n->design_no);
    const s32 c = choice();
    u8 attribute = 0;
    if (c == 0) attribute = (u8)(4 + rand_n(3));
    else if (c == 1) attribute = (u8)(7 + rand_n(3));
    else attribute = (u8)rand_n(4);
    if (d != nullptr) d->attribute = attribute;
    aNNW_change_talk_proc_next(n);
}
void design_open3(N* n, Game_play* play) {
    if (!closed()) return;
    // The name is typed into the sister's own design_name buffer and reaches the design only in
    // design_close3.
    mSM_open_submenu_new(submenu(play), mSM_OVL_LEDIT, 5, 0, n->design_name);
    set_state(n, 21);
}
void design_close3(N* n, Game_play* play) {
    if (!submenu_closed(play)) return;
    // Once the name editor was reached, the design is paid for.
    mSP_get_sell_price(aNNW_DESIGN_PRICE);
    Original_data* d = player_design(n->design_no);
    if (d != nullptr) mNW_OverWriteOriginalName(d->name, n->design_name);
    // If the player is wearing this design, states 50 and 51 dress them again first; state 51 then
    // shows the same message 12267.
    if (wears(n->design_no)) {
        set_state(n, 50);
        return;
    }
    back_to_menu_with(n, 12267);
}

// 22-33: the mannequin talk.
void trade_check(N* n, Game_play*) {
    if (!signal() || !at_continue()) return;
    clear_signal();
    // Choices in order: copy the player's design onto the mannequin (26), copy the mannequin's to
    // the player (30), exchange the two (23), or stop (78).
    static const s32 next[4] = {26, 30, 23, 78};
    const s32 c = choice();
    if (c >= 0 && c < 4) set_state(n, next[c]);
}
void give_admission(N* n, Game_play*) {
    if (!signal() || !at_continue()) return;
    clear_signal();
    const s32 c = choice();
    // Choice 0 goes on with the copy that was asked for, 27 or 31 depending on the current state;
    // choice 1 switches to the exchange.
    if (c == 0) aNNW_change_talk_proc_next(n);
    else if (c == 1) set_state(n, 23);
    else if (c == 2) set_state(n, 78);
}
void trade_which(N* n, Game_play*) {
    if (!at_continue()) return;
    hide();
    aNNW_change_talk_proc_next(n);
}
// Ends all three trades, told apart by the state number: 25 exchanges, 29 copies the player's
// design to the shop, 33 copies the shop's to the player. Mannequins 4 to 7 hold umbrellas, so
// number 6 is umbrella 2 in the requests.
void trade_close(N* n, Game_play* play) {
    if (!submenu_closed(play)) return;
    const s32 place = chosen_place(play);
    if (place < 0) {
        switch_msg(12277);
    } else {
        n->design_no = mNW_get_image_no(submenu(play), place);
        const s32 m = n->manekin_no;
        Original_data* mine = player_design(n->design_no);
        if (n->talk_proc_idx == 25) {
            switch_msg(12282);
            if (m < 4) aNI_RequestExchangeCloth(m, n->design_no);
            else aNI_RequestExchangeUmb(m - 4, n->design_no);
            aNNW_fashion_reset(m);
        } else if (n->talk_proc_idx == 29) {
            switch_msg(12280);
            if (m < 4) aNI_RequestCopyClothData(m % 4, mine);
            else aNI_RequestCopyUmbData(m % 4, mine);
            aNNW_fashion_reset(m);
        } else {
            switch_msg(12281);
            const Original_data* shop = mNW_town_designs();
            if (shop != nullptr && mine != nullptr && m < 8) std::memcpy(mine, &shop[m], sizeof(Original_data));
        }
        // State 29 leaves the player's own design as it was, so only the other two trades can need
        // a change of clothes. The window stays hidden until state 49 shows the message already
        // set above.
        if (n->talk_proc_idx != 29 && wears(n->design_no)) {
            set_state(n, 48);
            return;
        }
    }
    force_on();
    show();
    set_state(n, 78);
}

// 45: the umbrella half of the fashion talk.
void trend_cloth(N* n, Game_play*) {
    if (!signal() || !at_continue()) return;
    s32 d = 4;
    const s32 msg = aNNW_fashion_umbrella_msg(&d);
    set_design_strings(d, 1, 3);
    next_msg(msg);
    force_on();
    set_state(n, 78);
    clear_signal();
}

// 46, 47: the goodbye at the exit.
void byebye(N* n, Game_play*) {
    // The idling wait was asked for in aNNW_set_force_talk_info; hiding the window only then lets
    // the goodbye be read to its end.
    if (mMsg_Check_idling_now(win()) != 1) return;
    hide();
    set_state(n, 47);
}
void talk_exit(N*, Game_play* play) {
    if (!closed()) return;
    // This state does not move on, so it may run again while the scene change is pending; the test
    // keeps the music calls from being repeated then.
    if (play->change_request == 0) {
        mBGMPsComp_scene_mode(14);
        mBGMPsComp_volume_talk_end();
        mBGMPsComp_make_ps_wipe(405);
    }
    goto_other_scene(play, &common_data.structure_exit_door_data, 1);
}

// 48-55: the player changes into the design again.
void cloth_change(N* n, Game_play* play) {
    if (mPlib_get_player_actor_main_index(play) == PL_CHANGE_CLOTH) return;
    const Private_info* p = common_data.now_private;
    mPlib_request_main_change_cloth_forNPC_type1(play, CLOTH_OWN_DESIGN, p != nullptr ? p->cloth_idx : 0, 1);
    aNNW_change_talk_proc_next(n);
}
void cloth_wait(N* n, Game_play* play) {
    if (mPlib_get_player_actor_main_index(play) == PL_CHANGE_CLOTH) return;
    force_on();
    show();
    // Each odd state belongs to the service that started the change. State 49 sets no message
    // because trade_close has already switched it; the others set theirs here and return to the
    // menu.
    switch (n->talk_proc_idx) {
    case 49:
        set_state(n, 78);
        break;
    case 51:
        switch_msg(12267);
        set_state(n, 1);
        break;
    case 53:
        next_msg(12272);
        set_state(n, 1);
        break;
    default:
        next_msg(12303);
        set_state(n, 1);
        break;
    }
}

// 3-7: the counter sister retells her sister's story.
void check_listen(N* n, Game_play*) {
    if (!signal() || !at_continue()) return;
    const s32 c = choice();
    if (c == 0) set_state(n, 4);
    else if (c == 1) set_state(n, 78);
    clear_signal();
}
void listen_sister(N* n, Game_play*) {
    // Waits for the signal alone, not for a stop, so the camera can swing to the sister while the
    // text runs on.
    if (!signal()) return;
    clear_signal();
    set_state(n, 5);
    camera_on_sister(n);
    turn_to_sister(n);
}
void listen_sister2(N* n, Game_play*) {
    if (!signal()) return;
    clear_signal();
    // The window names the sister whose lines come now.
    n->npc.name_id = aNNW_get_sister_name(n->npc.name_id);
    aNNW_change_talk_proc_next(n);
}
void listen_sister4(N* n, Game_play*) {
    if (!signal()) return;
    clear_signal();
    set_state(n, 78);
    camera_on_player(n);
    turn_to_player(n);
}

// 8-11, 68, 73: the story dialogue and the gifts.
void ane_0(N* n, Game_play*) {
    if (!signal() || !at_continue()) return;
    mDemo_Set_talk_return_demo_wait(1);
    hide();
    set_state(n, 9);
    clear_signal();
}
void ane_1(N* n, Game_play* play) {
    if (!closed()) return;
    mMsg_request_main_forceoff();
    set_state(n, 78);
    N* s = aNNW_search_sister(play, n);
    if (s != nullptr) s->chime_count++;
    n->chime_count++;
    mDemo_KeepCamera(3);
    // Advances the shared line, so that the other sister's forced talk reads the next one. The
    // check below then looks at the line after that: true for story 2 with its three lines, false
    // for story 7 with two.
    sister_now++;
    if (is_elder(n) && aNNW_get_next_sister_message()) n->next_think_idx = 4;
}
void ane_2(N* n, Game_play* play) {
    if (aNS_talk_running(&n->npc.actor)) return;
    N* s = aNNW_search_sister(play, n);
    if (s != nullptr) s->chime_count = 0;
    n->chime_count = 0;
}
void ane_4(N* n, Game_play* play) {
    // ane_2 makes the same test, but its early return would not stop this function, so the gift
    // needs its own wait for the end of the talk.
    if (aNS_talk_running(&n->npc.actor)) return;
    ane_2(n, play);
    give_music(n, 6);
}
// State 68, used for the closing line of story 9: the elder starts it facing her sister and turns
// to the player at the signal.
void ane_3(N* n, Game_play*) {
    if (!signal()) return;
    turn_to_player(n);
    set_state(n, 10);
    camera_on_player(n);
    clear_signal();
}
void give_live_md(N* n, Game_play*) {
    // The message gives the hand-over order at the right moment of its text; until then nothing is
    // given. Moving to 78 afterwards keeps the gift from being given twice.
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, aNS_ORDER_TIMING) != aNS_CODE_HAND_OVER) return;
    aNS_supply_item(n->gift_item, 7, 0);
    give_music(n, 5);
    set_state(n, 78);
}

// State 78 points here: no further action is due, and the message simply runs to its end.
void none(N*, Game_play*) {}

typedef void (*Talk_proc)(N*, Game_play*);
// The position in this table is the state number, and those numbers are written out all over the
// talk code. Steps that use aNNW_change_talk_proc_next also rely on their neighbour, so an entry
// put in the middle would shift every later state.
const Talk_proc proc[aNNW_TALK_STATES] = {
    what_happen, what_happen, other_happen,                                              // 0-2
    check_listen, listen_sister, listen_sister2, listen_sister2, listen_sister4,         // 3-7
    ane_0, ane_1, ane_2, ane_4,                                                           // 8-11
    design_check, hide_and_next, design_open, design_close, design_close2,               // 12-16
    design_close2_end, design_type, hide_and_next, design_open3, design_close3,          // 17-21
    trade_check, trade_which, design_open, trade_close,                                  // 22-25
    give_admission, trade_which, design_open, trade_close,                               // 26-29
    give_admission, trade_which, design_open, trade_close,                               // 30-33
    none,                                                                                 // 34
    hbx_tool_bf, hbx_probe, hbx_tool_0, hbx_tool_af, hbx_tool_af2, hbx_tool_af3,         // 35-40
    hbx_load_bf, hbx_probe, hbx_load_check, hbx_load_af,                                 // 41-44
    trend_cloth, byebye, talk_exit,                                                       // 45-47
    cloth_change, cloth_wait, cloth_change, cloth_wait, cloth_change, cloth_wait,        // 48-53
    cloth_change, cloth_wait,                                                             // 54, 55
    card_b0, card_b1, card_b2, card_b3, card_load, card_menu, card_menu_closed,         // 56-62
    card_a0, card_save, card_a2,                                                          // 63-65
    hbx_menu0, hbx_menu1, ane_3, hbx_over_save, hbx_tool_bf, hbx_probe, hbx_tool_af3,    // 66-72
    give_live_md, format_chk, format_bf, format, format_af,                              // 73-77
    none, none,                                                                           // 78, 79
    scanla_start, hbx_probe, scanla_load, scanla_menu0, scanla_menu1, scanla_menu2,      // 80-85
    scanla_start, hbx_probe, scanla_prg_0, scanla_prg_af,                                // 86-89
};

}  // namespace

void aNNW_change_talk_proc(N* n, s32 state) {
    // A number outside the table is ignored and the current state stays, so a step past the last
    // state has no effect.
    if (state < 0 || state >= aNNW_TALK_STATES) return;
    n->talk_proc_idx = (u8)state;
    n->talk_counter = 0;
}
void aNNW_change_talk_proc_next(N* n) { aNNW_change_talk_proc(n, n->talk_proc_idx + 1); }

void aNNW_run_talk_proc(N* n, Game_play* play) {
    if (n->talk_proc_idx < aNNW_TALK_STATES) proc[n->talk_proc_idx](n, play);
}

void aNNW_set_norm_talk_info(Actor* a) {
    N* n = nw(a);
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(3);
    // Here kind 2 stands for the elder's story talk; in aNNW_set_force_talk_info the same value
    // means the goodbye at the exit.
    if (n->talk_info_kind == 2) {
        set_ane_msg(n);
        n->npc.talk_turn_mode = 2;
        return;
    }
    n->gift_item = music_gift(5);
    s32 msg;
    s32 state;
    const s32 fool = aprilfool_msg(aNNW_COUNTER_ID);
    // Same order of rank as for the elder: April fool, then gift, then the menu. State 73 waits
    // for the hand-over order, while 0 and 1 are the same menu under different opening messages.
    if (fool >= 0) {
        msg = fool;
        state = 78;
    } else if (n->gift_item != 0) {
        msg = 629;
        state = 73;
    } else if (aNNW_first_talk_check(aNNW_FLAG_STORY_PICKED)) {
        msg = 12293;
        state = 1;
    } else {
        msg = 12244;
        state = 0;
    }
    n->manekin_cooldown = 10;
    set_state(n, state);
    aNS_set_talk_msg(a, msg);
    turn_to_player(n);
    n->npc.talk_turn_mode = 2;
}

void aNNW_set_force_talk_info(Actor* a) {
    N* n = nw(a);
    const s32 kind = n->talk_info_kind;
    if (kind < 0 || kind >= 7) return;
    // A first choice from the table; kinds 5 and 6 replace it below with the current line of the
    // story.
    aNS_set_talk_msg(a, force_msg_table[kind]);
    aNNW_first_talk_end(aNNW_FLAG_GREETED);
    switch (kind) {
    case 2:
        set_state(n, 46);
        mMsg_Set_idling_req(win());
        mDemo_Set_talk_turn(0);
        mDemo_Set_camera(1);
        break;
    case 3:
    case 4:
        set_state(n, 22);
        mDemo_Set_talk_turn(1);
        mDemo_Set_camera(3);
        break;
    case 5:
        set_state(n, aNNW_get_next_sister_message() ? 8 : 10);
        mDemo_Set_talk_turn(1);
        mDemo_Set_camera(3);
        camera_on_sister(n);
        aNS_set_talk_msg(a, aNNW_get_sister_message());
        n->npc.talk_turn_mode = 2;
        break;
    case 6:
        mDemo_Set_talk_turn(1);
        mDemo_Set_camera(3);
        // Story 9 ends with a line said to the sister, so the elder starts it turned to her and
        // state 68 turns her back to the player.
        if (sister_story == 9) {
            set_state(n, 68);
            turn_to_sister(n);
        } else {
            set_state(n, 10);
            camera_on_player(n);
        }
        aNS_set_talk_msg(a, aNNW_get_sister_message());
        n->npc.talk_turn_mode = 2;
        break;
    default:
        set_state(n, 78);
        mDemo_Set_talk_turn(1);
        mDemo_Set_camera(3);
        break;
    }
}

s32 aNNW_talk_init(Actor* a, Game_play* play) {
    N* n = nw(a);
    // Replaced by an empty function so that the actor asks for no further talk while this one
    // runs.
    n->npc.talk_request_proc = [](Actor*, Game_play*) {};
    mDemo_Set_ListenAble();
    mDemo_Start(a);
    u8 s[6];
    mString_Load_StringFromRom(s, 6, 1749);
    mMsg_Set_free_str(win(), 0, s, mMsg_Get_Length_String(s, 6));
    mString_Load_StringFromRom(s, 6, 1750);
    mMsg_Set_free_str(win(), 1, s, mMsg_Get_Length_String(s, 6));
    if (!is_elder(n)) {
        // In states 8 and 10 she is speaking her part of the story, and the turn towards the
        // player is left out.
        if (n->talk_proc_idx != 8 && n->talk_proc_idx != 10) aNNW_turn_player(n, play);
    } else {
        N* s2 = aNNW_search_sister(play, n);
        // Raises 0 to 1 and 2 to 3 but leaves odd counts alone. ane_1 adds its own steps between
        // them, and ane_2 sets the count back to 0 when the talk is over.
        if (s2 != nullptr && (s2->chime_count == 0 || s2->chime_count == 2)) s2->chime_count++;
        aNNW_day_day();
        // Today has just been counted, so the elder starts turning to the player on the fifth day
        // of talks. States 68 and 11 are left out; for 68 she must stay turned to her sister.
        if (!visitor() && story_record().count > 4 && n->talk_proc_idx != 68 && n->talk_proc_idx != 11)
            aNNW_turn_player(n, play);
        if (n->think_idx == 3) {
            const Misin_clip* c = static_cast<const Misin_clip*>(CLIP(CLIP_MISIN));
            if (c != nullptr && c->misin_stop_proc != nullptr) c->misin_stop_proc();
            if (c != nullptr && c->dustcloth_stop_proc != nullptr) c->dustcloth_stop_proc();
            n->misin_stopped = 1;
            n->npc.keep_anime_speed = 0;
            n->npc.anime_speed = 0.5f;
        }
    }
    // Both gift messages name the item, so the name and its article are put in slot 0 now. The
    // state must already be set by the talk info functions for this test to work.
    if (n->talk_proc_idx == 11 || n->talk_proc_idx == 73) {
        u8 name[10];
        mIN_copy_name_str(name, n->gift_item);
        mMsg_Set_item_str_art(win(), 0, name, mMsg_Get_Length_String(name, 10), mIN_get_item_article(n->gift_item));
    }
    return 1;
}
