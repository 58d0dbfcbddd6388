// The input script's commands on the player's and the villagers' records:
// pockets, wallet, held item, resets, letters, a design to wear, the house's
// saved mark and the Wobblet's goods, a villager's word ending, the item
// names and the card designs read from a card file. Each writes the record
// directly, as a debug tool would, and logs what it did.
#include "pc_input_script.h"
#include "pc_port_services.h"
#include "pc_script_game.h"

#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "save/m_card_keep.h"
#include "submenu/m_cporiginal_ovl.h"
#include "submenu/m_needlework.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_record.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"
#include "villagers/m_mail_types.h"

namespace {

// A villager's word ending with the two bytes after it that the packed
// (Korean) form uses: seven bytes in all.
constexpr s32 kEndingBytes = 7;
static_assert(offsetof(Animal_info, contest) - offsetof(Animal_info, word_ending) >= kEndingBytes,
              "the packed word ending lies within the record");

// The script may ask for at most this many item names at once.
constexpr s32 kMaxNames = 4096;

// The own-design cloth item; worn designs are cloth 256 + slot.
constexpr u16 kOwnDesignCloth = 0xFE23;

// The Wobblet's sale slot as the house record keeps it.
struct WobbletSlot {
    u16 item;
    s16 state;  // 2 for sale
    u32 price;
};
static_assert(sizeof(WobbletSlot) * 4 == sizeof(Home_info::wobblet_keep), "four sale slots");

const Animal_info* find_animal(u16 npc_id) {
    for (const Animal_info& a : Save_Get(animals)) {
        if (a.id.npc_id == npc_id) return &a;
    }
    return nullptr;
}

// The house of the current player; null for a visitor.
Home_info* own_house(s32* index) {
    const s32 house = mHS_get_arrange_idx(common_data.player_no);
    if (index != nullptr) *index = house;
    return house >= 0 ? &Save_Get(homes)[house] : nullptr;
}

// Letters 0..count-1 of a mailbox cleared and addressed to the player, each
// numbered (first + i) in its paper byte so a test can tell them apart.
s32 fill_letters(Mail* box, s32 count, s32 first, const Personal_id* pid) {
    const s32 n = std::clamp(count, 0, MAIL_BOX_NUM);
    for (s32 i = 0; i < n; i++) {
        mMl_init_mail(&box[i], pid);
        mMl_set_to_plname(&box[i].to, pid);
        box[i].paper = static_cast<u8>(first + i);
    }
    return n;
}

// A test picture: pixel rows in bands of four, alternating between two
// colours the pattern picks, in the 8 x 8 tiled 4-bit layout.
void draw_design(Original_data* d, s32 pattern) {
    const u8 c0 = static_cast<u8>(pattern % 16);
    u8 c1 = static_cast<u8>(pattern / 16 + 1);
    if (c1 == 16) c1 = 1;
    for (s32 y = 0; y < 32; y++) {
        const u8 c = (y / 4 + pattern) % 2 == 0 ? c0 : c1;
        for (s32 tile_x = 0; tile_x < 4; tile_x++) {
            u8* row = d->texture + ((y / 8) * 4 + tile_x) * 32 + (y % 8) * 4;
            std::memset(row, c << 4 | c, 4);
        }
    }
    d->palette = static_cast<u8>(pattern % 16);
}

void names(const PCScriptEvent* ev, u32 frame) {
    const s32 n = std::clamp(ev->b, 0, kMaxNames);
    for (s32 i = 0; i < n; i++) {
        const u16 item = static_cast<u16>(ev->a + i);
        u8 name[10];
        mIN_copy_name_str(name, item);
        const u8* text = name;
        const s32 length = pc_ko_expand(name, sizeof name, 5, &text);
        char utf8[96];
        pc_script_game_text_utf8(text, length, utf8, sizeof utf8);
        printf("[INPUT] frame %u: name %04X %s\n", frame, item, utf8);
    }
}

void catchphrase(const PCScriptEvent* ev, u32 frame) {
    const Animal_info* a = find_animal(static_cast<u16>(ev->a));
    if (a == nullptr) return;
    const u8* ending = reinterpret_cast<const u8*>(a) + offsetof(Animal_info, word_ending);
    printf("[INPUT] frame %u: catchphrase of %04X:", frame, static_cast<u16>(ev->a));
    for (s32 i = 0; i < kEndingBytes; i++) printf(" %02X", ending[i]);
    printf("\n");
}

}  // namespace

void pc_script_resets(const PCScriptEvent* ev, u32 frame) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) {
        printf("[INPUT] frame %u: no player\n", frame);
        return;
    }
    const u8 count = static_cast<u8>(ev->a);
    if (priv->reset_count != count || common_data.reset_scold_flag == 0) {
        priv->reset_count = count;
        common_data.reset_scold_flag = 1;
    }
    printf("[INPUT] frame %u: reset count %u\n", frame, static_cast<u32>(count));
}

// The game goes on as another of the town's players: the menus opened
// after it (the calendar, the diary) see that player as the one playing.
static void switch_player(const PCScriptEvent* ev, u32 frame) {
    if (ev->a < 0 || ev->a >= PLAYER_NUM) {
        printf("[INPUT] frame %u: no player %d\n", frame, ev->a);
        return;
    }
    common_data.player_no = static_cast<u8>(ev->a);
    common_data.now_private = &Save_Get(private_info)[ev->a];
    printf("[INPUT] frame %u: player %d\n", frame, ev->a);
}

// The tailor's card service's load, as her talk does it: design file n of
// card A into the card designs' buffer, which needlework mode 2 then shows.
static void load_card_designs(const PCScriptEvent* ev, u32 frame) {
    const s32 code = mCD_LoadMydesign(0, ev->a, mCO_get_card_data());
    printf("[INPUT] frame %u: card design file %d loaded, code %d\n", frame, ev->a, code);
}

s32 pc_script_player_command(const PCScriptEvent* ev, u32 frame) {
    switch (ev->kind) {
        case PC_SCRIPT_PLAYER: switch_player(ev, frame); return 1;
        case PC_SCRIPT_CARDDESIGN: load_card_designs(ev, frame); return 1;
        case PC_SCRIPT_CATCH: catchphrase(ev, frame); return 1;
        case PC_SCRIPT_NAMES: names(ev, frame); return 1;
        case PC_SCRIPT_GIVE: case PC_SCRIPT_LETTERS: case PC_SCRIPT_UNSAVED: case PC_SCRIPT_BELLS:
        case PC_SCRIPT_DESIGN: case PC_SCRIPT_EQUIP: case PC_SCRIPT_HANIWA: break;
        default: return 0;
    }
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) {
        printf("[INPUT] frame %u: no player\n", frame);
        return 1;
    }
    switch (ev->kind) {
        case PC_SCRIPT_GIVE: {
            s32 slot = 0;
            while (slot < mPr_POCKETS_NUM && priv->pockets[slot] != 0) slot++;
            if (slot < mPr_POCKETS_NUM) priv->pockets[slot] = static_cast<u16>(ev->a);
            printf("[INPUT] frame %u: item %04X in pocket %d\n", frame, static_cast<u16>(ev->a), slot);
            break;
        }
        case PC_SCRIPT_LETTERS: {
            Home_info* house = own_house(nullptr);
            const s32 in_box = house != nullptr ? fill_letters(house->mailbox, ev->a, 0, &priv->personal_id) : 0;
            const s32 carried = fill_letters(priv->mailbox, ev->b, MAIL_BOX_NUM, &priv->personal_id);
            printf("[INPUT] frame %u: %d letters in the mailbox, %d in the pockets\n", frame, in_box, carried);
            break;
        }
        case PC_SCRIPT_UNSAVED: {
            s32 index = -1;
            if (Home_info* house = own_house(&index)) house->flags &= static_cast<u8>(~2u);
            printf("[INPUT] frame %u: house %d never saved (first job %d, friends %d)\n", frame, index,
                   mEv_CheckFirstJob(), mNpc_GetFriendAnimalNum(&priv->personal_id));
            break;
        }
        case PC_SCRIPT_BELLS:
            priv->money = static_cast<u32>(ev->a);
            printf("[INPUT] frame %u: %u bells\n", frame, priv->money);
            break;
        case PC_SCRIPT_DESIGN: {
            if (ev->a < 0 || ev->a >= mPr_DESIGN_NUM) {
                printf("[INPUT] frame %u: no design %d\n", frame, ev->a);
                break;
            }
            const s32 pattern = ev->b & 0xFF;
            draw_design(reinterpret_cast<Original_data*>(priv->design[ev->a]), pattern);
            const s32 cloth = 256 + ev->a;
            priv->cloth = kOwnDesignCloth;
            priv->cloth_idx = static_cast<u16>(cloth);
            mPlib_change_player_cloth(pc_script_play(), cloth);
            printf("[INPUT] frame %u: design %u (pattern %u) worn\n", frame, static_cast<u32>(ev->a),
                   static_cast<u32>(pattern));
            break;
        }
        case PC_SCRIPT_EQUIP:
            priv->equip = static_cast<u16>(ev->a);
            printf("[INPUT] frame %u: %04X in hand\n", frame, priv->equip);
            break;
        case PC_SCRIPT_HANIWA: {
            Home_info* house = own_house(nullptr);
            if (house == nullptr || ev->a < 0 || ev->a > 3) {
                printf("[INPUT] frame %u: no Wobblet slot %d\n", frame, ev->a);
                break;
            }
            const WobbletSlot slot{static_cast<u16>(ev->b), 2, static_cast<u32>(ev->c)};
            std::memcpy(house->wobblet_keep + ev->a * sizeof slot, &slot, sizeof slot);
            printf("[INPUT] frame %u: the Wobblet sells %04X for %u\n", frame, slot.item, slot.price);
            break;
        }
        default: break;
    }
    return 1;
}
