// The input script's menu commands: MENU opens a submenu over the play scene
// with a blank scratch text, LEDIT the line editor on a villager's word ending
// (or a scratch text), ITEM tells what the open menu points at.
#include "pc_input_script.h"
#include "pc_script_game.h"

#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player_records/m_private.h"
#include "villagers/m_npc_record.h"
#include "submenu/m_submenu.h"
#include "submenu/m_tag_ovl.h"

#include <cstdio>
#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace {


// The scratch text a menu may edit (a line editor's name, a phrase).
u8 s_menu_scratch[64];

// The text a line editor opened by the script types into when it names no
// villager.
u8 s_ledit_scratch[32];

// The word ending of the town's villager with that id; null when none.
u8* word_ending_of(u16 npc_id) {
    if (npc_id == 0) return nullptr;
    for (Animal_info& a : Save_Get(animals)) {
        if (a.id.npc_id == npc_id) return a.word_ending;
    }
    return nullptr;
}

// The pocket item under the open menu's cursor, 0 when it points at none.
u16 item_under_cursor(Game_play* play) {
    const Submenu* submenu = &play->submenu;
    const Private_info* priv = common_data.now_private;
    if (submenu->open_flag == 0 || submenu->overlay == nullptr || priv == nullptr) return 0;
    const Tag_Overlay* tag = submenu->overlay->tag_ovl;
    if (tag == nullptr || tag->sel_tag < 0 || tag->tags[0].table != mTG_TABLE_ITEM) return 0;
    const s32 slot = mTG_get_table_idx(const_cast<Tag_Window*>(&tag->tags[0]));
    return slot < mPr_POCKETS_NUM ? priv->pockets[slot] : 0;
}

}  // namespace

s32 pc_script_menu_command(const PCScriptEvent* ev, u32 frame) {
    if (ev->kind != PC_SCRIPT_MENU && ev->kind != PC_SCRIPT_ITEM && ev->kind != PC_SCRIPT_LEDIT) return 0;
    Game_play* play = pc_script_play();
    if (play == nullptr) {
        printf("[INPUT] frame %u: not playing\n", frame);
        return 1;
    }
    if (ev->kind == PC_SCRIPT_ITEM) {
        printf("[INPUT] frame %u: menu item %04X\n", frame, item_under_cursor(play));
        return 1;
    }
    if (play->submenu.move_step != 0 || play->submenu.open_flag != 0) return 1;
    if (ev->kind == PC_SCRIPT_LEDIT) {
        u8* text = word_ending_of(static_cast<u16>(ev->b));
        if (text == nullptr) {
            std::memset(s_ledit_scratch, ' ', sizeof(s_ledit_scratch));
            text = s_ledit_scratch;
        }
        mSM_open_submenu_new(&play->submenu, mSM_OVL_LEDIT, ev->a, 0, text);
        return 1;
    }
    std::memset(s_menu_scratch, ' ', sizeof(s_menu_scratch));
    printf("[INPUT] frame %u: submenu %u (%u, %u)\n", frame, static_cast<u32>(ev->a), static_cast<u32>(ev->b),
           static_cast<u32>(ev->c));
    // The card letter folders take a letters save as their data, or make a
    // blank one of their own when given none: never the scratch text.
    const bool card_letters = ev->a == mSM_OVL_CPMAIL || (ev->a == mSM_OVL_INVENTORY && ev->b == 14);
    mSM_open_submenu_new(&play->submenu, ev->a, ev->b, ev->c, card_letters ? nullptr : s_menu_scratch);
    return 1;
}
