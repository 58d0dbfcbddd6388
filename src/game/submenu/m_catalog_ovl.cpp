// The catalog's work: building the pages from the collection bits, the
// previews and their prices, the page change, the per-frame steps and the
// services the tag code orders through.
#include "m_catalog_ovl.h"
#include "m_hand_ovl.h"
#include "m_submenu_programs.h"
#include "m_tag_ovl.h"

#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "graphics/c_keyframe.h"
#include "pc_main.h"
#include "player_records/m_private.h"
#include "player_records/m_room_type.h"
#include "player_records/m_shop.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_CATALOG]; }

// Gives null for a missing submenu, overlay or work record. The services test this result before
// they touch the record, so they can be called while the catalog is not built and answer 0 or do
// nothing.
Catalog_Overlay* work_of(Submenu* submenu) {
    return submenu != nullptr && submenu->overlay != nullptr ? submenu->overlay->catalog_ovl : nullptr;
}

bool category_ok(s32 c) { return c >= 0 && c < mCL_CATEGORY_NUM; }

// Whether the item is in one of the shop's goods lists of `kind` at any of
// the priorities.
bool in_goods(Item_no item, s32 kind, const s32* priorities, s32 count) {
    for (s32 i = 0; i < count; i++) {
        if (mSP_SearchItemCategoryPriority(item, kind, priorities[i], nullptr)) return true;
    }
    return false;
}

const s32 plain_priorities[3] = {0, 1, 2};
const s32 furniture_priorities[7] = {0, 1, 2, 4, 3, 5, 18};

// An item counts by its number or by its furniture index: index 1040 passes through the last line
// even when the item number lies outside both ranges.
bool is_umbrella(Item_no item, s32 index) {
    if (item >= 0x1D48 && item <= 0x1DC7) return true;
    if (item >= 0x313C && item <= 0x317B) return true;
    return (index >= 1036 && index <= 1043) || (index >= 1119 && index <= 1142) || index == 1281;
}

// Brings a preview back to the empty state without touching the bytes in `area`. The furniture
// record is zeroed whole, so a skeleton left by the previous item is gone and the null tests on
// keyframe.skeleton hold for the next one.
void reset_preview(Catalog_preview* p) {
    u8* scratch = p->scratch;
    u8* data = p->data;
    std::memset(static_cast<void*>(&p->ftr), 0, sizeof(p->ftr));
    p->scratch = scratch;
    p->data = data;
    p->profile = nullptr;
    p->kind = mCL_KIND_NONE;
    p->counter = 0;
    p->price = 0;
    p->scale = 0.0f;
    p->pos_y = 0.0f;
    p->item = 0;
    // The zeroing above would leave the piece at scale 0, so the record's own scale goes back to
    // 1. This is separate from p->scale, which the preview's kind sets later.
    p->ftr.scale = {1.0f, 1.0f, 1.0f};
}

// Whether the profile's skeleton fits the preview's own joint buffers (the
// root's translation and one rotation a joint) and matrices, and its
// animation reads within its tables; one that does not is named once.
bool skeleton_fits(const Ftr_key_anime* key, s32 index) {
    if (key == nullptr || key->skeleton == nullptr || key->skeleton->num_joints == 0) return false;
    char kind[32];
    std::snprintf(kind, sizeof kind, "catalog: furniture %d", (int)index);
    return aMR_KindKeyframeFits(key->skeleton, key->animation, kind);
}

// Builds a furniture preview in a fixed order: the profile is looked up, its bank entry is handed
// p->data, the skeleton is set up, then the furniture's own construct entry runs. Size, height and
// price come last. It expects a preview that reset_preview has just emptied.
void furniture_init(Catalog_preview* p, Item_no item) {
    p->kind = mCL_KIND_FTR;
    const s32 index = mNT_ftr_item_no_to_ftr_idx(item);
    p->ftr.name = static_cast<u16>(index);
    const Ftr_profile* profile = aMR_GetFurnitureProfile(index);
    p->profile = profile;
    const Ftr_func* func = profile != nullptr ? profile->func : nullptr;
    if (func != nullptr && func->dma != nullptr) func->dma(item, p->data);
    p->ftr.tex_anime_frame = 0;
    // Shapes 0 to 3 shift the piece by 20 along one axis. A missing profile becomes 255, which
    // matches no case and leaves the offset at zero.
    switch (profile != nullptr ? profile->shape : 255) {
        case 0: p->ftr.position.z = -20.0f; break;
        case 1: p->ftr.position.x = 20.0f; break;
        case 2: p->ftr.position.z = 20.0f; break;
        case 3: p->ftr.position.x = -20.0f; break;
        default: break;
    }
    p->ftr.angle_y = 0.0f;
    // The number of steps mCL_item_move holds the animation at an end before it turns round.
    p->counter = 15;
    const Ftr_key_anime* key = profile != nullptr ? profile->key_anime : nullptr;
    if (skeleton_fits(key, index)) {
        cKF_SkeletonInfo_R_ct(&p->ftr.keyframe, key->skeleton, key->animation, &p->ftr.joint[0].x,
                              &p->ftr.morph[0].x);
        cKF_SkeletonInfo_R_init_standard_repeat(&p->ftr.keyframe, key->animation, nullptr);
        cKF_SkeletonInfo_R_play(&p->ftr.keyframe);
        // Half speed: each play step moves the animation by half a frame. Speed and mode are
        // written after the repeat setup, because that setup chooses a repeating mode of its own.
        p->ftr.keyframe.frame_ctrl.speed = 0.5f;
        // Played back and forth, holding at each end: the end is met, not
        // wrapped past.
        p->ftr.keyframe.frame_ctrl.mode = cKF_FRAMECONTROL_STOP;
    }
    if (func != nullptr && func->ct != nullptr) {
        func->ct(&p->ftr, p->data);
        // The construct entry may set up the skeleton itself and so replace speed and mode, hence
        // they are written again. Both pointers are tested because a piece without a skeleton has
        // no animation to control.
        if (p->ftr.keyframe.skeleton != nullptr && p->ftr.keyframe.animation != nullptr) {
            p->ftr.keyframe.frame_ctrl.speed = 0.5f;
            p->ftr.keyframe.frame_ctrl.mode = cKF_FRAMECONTROL_STOP;
        }
    }
    f32 y_offset = 0.0f;
    if (item >= 0x15B0 && item <= 0x17AB) {  // Wobblets
        p->pos_y = 38.0f;
        p->scale = 1.0f;
        y_offset = -7.0f;
        p->price = 0;
    } else if (item >= 0x17AC && item <= 0x1BA7) {  // clothing
        p->pos_y = 38.0f;
        p->scale = 1.0f;
        y_offset = -4.0f;
        // The goods lists and the price are asked for the clothing item, not for its furniture
        // form, so the number is converted first.
        const Item_no cloth = mRmTp_FtrItemNo2Item1ItemNo(item, 1);
        p->price = in_goods(cloth, mSP_KIND_CLOTH, plain_priorities, 3) ? mSP_ItemNo2ItemPrice(cloth) : 0;
    } else if (is_umbrella(item, index)) {
        p->pos_y = 36.0f;
        p->scale = 1.0f;
        // Umbrellas take their price directly, with no look into the goods lists, unlike clothing
        // and the other furniture.
        p->price = mSP_ItemNo2ItemPrice(item);
    } else if (item >= 0x1F2C && item <= 0x1F8F) {  // fossils
        p->pos_y = 45.0f;
        // The one fossil 0x1F44 is drawn smaller and 40 lower than the rest of its range.
        p->scale = item == 0x1F44 ? 0.5f : 0.65f;
        y_offset = item == 0x1F44 ? -40.0f : 0.0f;
        p->price = 0;
    } else {
        p->pos_y = 42.0f;
        // Everything outside the special ranges gets its scale and y offset from the draw class of
        // its index. An index that no furniture row names uses class 0.
        mCL_draw_class(mCL_furniture_draw_class(index), &p->scale, &y_offset);
        p->price = in_goods(item, mSP_KIND_FTR, furniture_priorities, 7) ? mSP_ItemNo2ItemPrice(item) : 0;
    }
    // Written after the construct entry has run, so this height replaces whatever that entry left
    // in position.y.
    p->ftr.position.y = y_offset;
}

void flat_price(Catalog_preview* p, Item_no item, s32 kind) {
    p->price = in_goods(item, kind, plain_priorities, 3) ? mSP_ItemNo2ItemPrice(item) : 0;
}

// Refills the seven visible names from `top`. With top 5 and count 8, rows 0 to 2 get items 5 to 7
// and rows 3 to 6 become blanks. Names are ten bytes padded with spaces, with no terminator. It
// has to run again whenever `top` changes, or the rows show old names.
void copy_names(Catalog_list* list) {
    for (s32 r = 0; r < mCL_ROWS; r++) {
        const s32 n = list->top + r;
        if (n >= 0 && n < list->count) {
            mIN_copy_name_str(list->names[r], list->items[n]);
        } else {
            std::memset(list->names[r], ' ', mCL_NAME_LEN);
        }
    }
}

// Moves one page to the front and keeps the others in their relative order: 0,1,2,3,4 with
// category 3 becomes 3,0,1,2,4. The shift runs from the found place downwards, so no entry is
// overwritten before it is copied. A category that is not in the list changes nothing.
void bring_to_front(u8 order[mCL_CATEGORY_NUM], u8 category) {
    s32 at = 0;
    while (at < mCL_CATEGORY_NUM && order[at] != category) at++;
    if (at == mCL_CATEGORY_NUM) return;
    for (s32 i = at; i > 0; i--) order[i] = order[i - 1];
    order[0] = category;
}

}  // namespace

// ---- pages ----
void mCL_make_lists(Catalog_Overlay* cl, const Private_info* priv) {
    // A furniture index listed twice (a table that is not filled in) is
    // shown once.
    u8 seen[(aMR_FTR_INDEX_NUM + 7) / 8] = {};
    // The entries are packed: an item that is skipped leaves no gap, and the display order of the
    // category's index list is kept. Top and cursor start at the first row.
    for (s32 c = 0; c < mCL_CATEGORY_NUM; c++) {
        Catalog_list* list = &cl->lists[c];
        list->count = 0;
        list->top = 0;
        list->cursor = 0;
        const s32 total = mCL_category_total(c);
        for (s32 n = 0; n < total && list->count < mCL_LIST_MAX; n++) {
            const s32 index = mCL_category_index(c, n);
            if (c == mCL_FURNITURE) {
                // One bit per furniture index: index 19 is bit 3 of byte 2. The range test comes
                // first because it guards the array access.
                if (index < 0 || index >= aMR_FTR_INDEX_NUM || ((seen[index >> 3] >> (index & 7)) & 1)) continue;
                seen[index >> 3] |= static_cast<u8>(1 << (index & 7));
            }
            // The Wobblets' page lists Wobblets only.
            if (c == mCL_HANIWA && (index < 364 || index > 490)) continue;
            // The collection bit and the item are both looked up by n, the place in the category's
            // list, not by the index used for the tests above.
            if (!mCL_check_item_collect_bit(priv, c, n)) continue;
            list->items[list->count++] = mCL_category_item(c, n);
        }
        copy_names(list);
        list->complete = list->count == total ? 1 : 0;
    }
}

// Fills a preview from the item number alone. The top digit picks furniture (1 and 3) or the
// 0x2000 group, whose second digit picks the flat kinds: 0x2A45 gives 2 and 10, so music with
// ftr.name 0x45. Item 0, used for an empty row, falls through to kind NONE with price 0.
void mCL_set_preview(Catalog_preview* p, Item_no item) {
    reset_preview(p);
    p->item = item;
    switch (item >> 12) {
        case 1: case 3: furniture_init(p, item); return;
        case 2: {
            const s32 category = (item >> 8) & 15;
            if (category == 0) {  // stationery
                p->kind = mCL_KIND_PAPER;
                // Keeping six bits holds the paper index within 0 to 63, the range of the sheet
                // models.
                p->ftr.name = static_cast<u16>(item & 63);
                p->pos_y = -93.0f;
                p->scale = 0.28f;
                flat_price(p, item, mSP_KIND_BINSEN);
                return;
            }
            if (category == 7) {
                p->kind = mCL_KIND_WALL;
                p->ftr.name = static_cast<u16>(item - 0x2700);
                // The wallpaper is copied into the preview's own buffer, so the two previews can
                // hold different ones at the same time.
                mRmTp_CopyWallData(p->data, item - 0x2700);
                p->pos_y = -90.0f;
                p->scale = 0.5f;
                flat_price(p, item, mSP_KIND_WALL);
                return;
            }
            if (category == 6) {
                p->kind = mCL_KIND_CARPET;
                p->ftr.name = static_cast<u16>(item - 0x2600);
                mRmTp_CopyFloorData(p->data, item - 0x2600);
                p->pos_y = -90.0f;
                p->scale = 0.5f;
                flat_price(p, item, mSP_KIND_CARPET);
                return;
            }
            if (category == 10) {
                p->kind = mCL_KIND_MUSIC;
                p->ftr.name = static_cast<u16>(item - 0x2A00);
                p->pos_y = -90.0f;
                p->scale = 0.55f;
                p->counter = 60;
                p->price = 0;
                return;
            }
            break;
        }
        default: break;
    }
    p->kind = mCL_KIND_NONE;
    p->price = 0;
}

// Shows the item under the list's cursor. The list's top and cursor must already hold the new
// position, since both the item and the visible names are read from them.
void mCL_item_data_set(Submenu* submenu, s32 category) {
    Catalog_Overlay* cl = work_of(submenu);
    if (cl == nullptr || !category_ok(category)) return;
    // The two previews take turns: the new item is built in the one that was not active, and the
    // former one keeps its contents until the next change.
    cl->active ^= 1;
    Catalog_list* list = &cl->lists[category];
    const s32 n = list->top + list->cursor;
    const Catalog_preview* p = &cl->previews[cl->active];
    mCL_set_preview(&cl->previews[cl->active], n >= 0 && n < list->count ? list->items[n] : 0);
    copy_names(list);
    pc_log("[PC] catalog: page %d row %d item 0x%04X price %u\n", category, list->cursor, p->item, p->price);
}

// One step of movement for both previews, not just the active one, so the former item goes on
// turning as well.
void mCL_item_move(Catalog_Overlay* cl) {
    for (Catalog_preview& p : cl->previews) {
        if (p.kind == mCL_KIND_FTR) {
            // 1.25 degrees a step makes a full turn in 288 steps. Taking off 360 keeps the angle
            // in range without a jump.
            p.ftr.angle_y += 1.25f;
            if (p.ftr.angle_y >= 360.0f) p.ftr.angle_y -= 360.0f;
            const Ftr_tex_anime* tex = p.profile != nullptr ? p.profile->tex_anime : nullptr;
            if (tex != nullptr && tex->frames > 0) {
                p.ftr.tex_anime_frame = static_cast<s16>((p.ftr.tex_anime_frame + 1) % tex->frames);
            }
            cKF_FrameControl& fc = p.ftr.keyframe.frame_ctrl;
            if (p.ftr.keyframe.skeleton != nullptr && p.ftr.keyframe.animation != nullptr) {
                if (fc.current == fc.end) {
                    // Held at an end for 15 frames, then played the other way.
                    if (--p.counter <= 0) {
                        p.counter = 15;
                        const f32 start = fc.start;
                        fc.start = fc.end;
                        fc.end = start;
                    }
                } else {
                    cKF_SkeletonInfo_R_play(&p.ftr.keyframe);
                }
            }
        } else if (p.kind == mCL_KIND_MUSIC) {
            p.counter--;
            // The s16 angle wraps at 65536, so 1092 a step is a cycle of about 60 steps and the
            // height swings between -96 and -84. The sideways swing uses half that rate, about 120
            // steps, so the record bobs twice for each sway.
            p.pos_y = 6.0f * sin_s(static_cast<s16>(p.counter * 1092 - 1092)) - 90.0f;
            p.ftr.position.x = 6.0f * sin_s(static_cast<s16>(p.counter * 546));
        }
    }
}

// ---- services ----
Catalog_Overlay* mCL_get_catalog(Submenu* submenu) { return work_of(submenu); }

Item_no mCL_cursor_item(Submenu* submenu) {
    const Catalog_Overlay* cl = work_of(submenu);
    if (cl == nullptr) return 0;
    const Catalog_list* list = &cl->lists[cl->order[0] % mCL_CATEGORY_NUM];
    const s32 n = list->top + list->cursor;
    return n >= 0 && n < list->count ? list->items[n] : 0;
}

// A null record makes mCL_cursor_item answer 0, so the early return below also protects the use of
// `cl` after it. `for_sale` is cleared first and therefore is 0 whenever no item is returned.
Item_no mCL_order_item(Submenu* submenu, u8* for_sale) {
    const Catalog_Overlay* cl = work_of(submenu);
    if (for_sale != nullptr) *for_sale = 0;
    const Item_no item = mCL_cursor_item(submenu);
    if (item == 0) return 0;
    if (for_sale != nullptr) *for_sale = cl->previews[cl->active & 1].price != 0 ? 1 : 0;
    return mRmTp_FtrItemNo2Item1ItemNo(item, 1);
}

// Hands out pointers into the front page's list and the work record, not copies: through them the
// tag code can move `top` and raise the two flags that move_Play reads and clears. The price is a
// copy taken at the time of the call.
s32 mCL_get_tag_list(Submenu* submenu, mTG_catalog_list* out) {
    Catalog_Overlay* cl = work_of(submenu);
    if (cl == nullptr || out == nullptr) return 0;
    Catalog_list* list = &cl->lists[cl->order[0] % mCL_CATEGORY_NUM];
    out->entries = list->items;
    out->count = list->count;
    out->top = &list->top;
    out->item_change = &cl->item_change;
    out->touched = &cl->touched;
    out->price = cl->previews[cl->active & 1].price;
    return 1;
}

// Only records the request. move_Play carries it out over the next frames, and `order` stays as it
// is until halfway. A second request is refused while the timer runs, so the target cannot change
// in mid-movement.
s32 mCL_change_category(Submenu* submenu, s32 category) {
    Catalog_Overlay* cl = work_of(submenu);
    if (cl == nullptr || !category_ok(category) || category == cl->order[0] || cl->change_timer > 0) return 0;
    cl->category = static_cast<u8>(category);
    cl->change_timer = mCL_CHANGE_FRAMES;
    cl->lists[category].top = 0;
    cl->lists[category].cursor = 0;
    return 1;
}

// ---- steps ----
namespace {

void move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }
void move_End(Submenu* submenu, Menu_info* info) { submenu->overlay->move_End_proc(submenu, info); }

void move_Play(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    Catalog_Overlay* cl = work_of(submenu);
    // The first frame of play just opens the catalog's tag table; input and movement start on the
    // next one.
    if (info->play_started == 0) {
        info->play_started = 1;
        if (ovl->tag_ovl != nullptr) ovl->tag_ovl->chg_tag_proc(submenu, mTG_TABLE_CATALOG, 0, 0, 0.0f, 0.0f);
        return;
    }
    if (cl->change_timer > 0) {
        cl->change_timer--;
        // Half a sine wave over the change: about 7.8 at timer 39, 100 at 20 and 0 at the end. The
        // pages are reordered at 20, the peak of the movement. Because this branch returns, the
        // tag code gets no turn until the change is over.
        info->position[1] = 100.0f * std::sin(static_cast<f32>(cl->change_timer) * 3.14159265f / 40.0f);
        if (cl->change_timer == 20) bring_to_front(cl->order, cl->category);
        if (cl->change_timer == 0) {
            info->position[1] = 0.0f;
            if (ovl->hand_ovl != nullptr) ovl->hand_ovl->hand_on_proc(submenu);
        }
        mCL_item_move(cl);
        return;
    }
    // Runs before the tests below because it can raise the flags, move the cursor row or start a
    // page change, all of which are answered in this same frame.
    ovl->tag_move_proc(submenu);
    Catalog_list* list = &cl->lists[cl->order[0] % mCL_CATEGORY_NUM];
    const Tag_Window* cursor = ovl->tag_ovl != nullptr ? &ovl->tag_ovl->tags[0] : nullptr;
    // A cursor that reached another row of the list without the request (a
    // plain table step) or by a touch moves the preview as well.
    const bool moved = cursor != nullptr && cursor->table == mTG_TABLE_CATALOG && cursor->row != list->cursor;
    if (cl->item_change || cl->touched || moved) {
        // The row must be stored before the preview is set, because mCL_item_data_set reads it
        // from the list. It also makes the next `moved` test false, so the preview is not rebuilt
        // every frame.
        if (cursor != nullptr && cursor->table == mTG_TABLE_CATALOG) list->cursor = static_cast<s16>(cursor->row);
        mCL_item_data_set(submenu, cl->order[0]);
        cl->item_change = 0;
        cl->touched = 0;
        return;
    }
    // The timer was 0 above, so a full value here means tag_move_proc has just started a change.
    // The new page's preview and names are prepared now, before the count begins on the next
    // frame.
    if (cl->change_timer == mCL_CHANGE_FRAMES) {
        mCL_item_data_set(submenu, cl->category);
        return;
    }
    mCL_item_move(cl);
}

typedef void (*state_proc)(Submenu*, Menu_info*);
// Indexed by proc_status. The two null entries are states in which the catalog takes no step,
// though its blink goes on.
const state_proc state_procs[5] = {move_Move, move_Play, nullptr, nullptr, move_End};

// The catalog cannot open: it slides out again at once, choosing nothing.
void refuse(Submenu* submenu, const char* why) {
    pc_log("[PC] catalog: %s\n", why);
    submenu->overlay->chg_base_proc(info_of(submenu), 0);
    mSM_placeholder_set_proc(submenu);
}

}  // namespace

void mCL_catalog_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    const s32 state = info->proc_status;
    if (state >= 0 && state < 5 && state_procs[state] != nullptr) state_procs[state](submenu, info);
    // Fetched after the step rather than before it, so a record released during the step would not
    // be used here.
    Catalog_Overlay* cl = work_of(submenu);
    if (cl == nullptr) return;
    cl->blink_counter = static_cast<u8>((cl->blink_counter + 1) % 30);
    const s32 v = cl->blink_counter;
    // A rise and fall over 30 frames: 0 at count 0, 238 at 14, 255 at 15 and 17 at 29. The product
    // is taken before the division to keep the fraction.
    cl->blink_alpha = static_cast<u8>(v <= 14 ? 255 * v / 15 : 255 * (30 - v) / 15);
}

void mCL_catalog_ovl_draw(Submenu* submenu, Game_play* play) {
    info_of(submenu)->return_draw_proc(submenu, play);
    if (work_of(submenu) != nullptr && play != nullptr) mCL_set_dl(submenu, play);
}

// Needs the work record in place, as it does not test for null. It resets the state but not the
// buffer pointers, which construct sets up once, so it can run again on a record that is kept.
void mCL_catalog_ovl_init(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    Catalog_Overlay* cl = work_of(submenu);
    submenu->overlay->chg_base_proc(info, 1);
    cl->category = 0;
    cl->change_timer = 0;
    cl->item_change = 0;
    cl->touched = 0;
    cl->blink_counter = 0;
    cl->blink_alpha = 0;
    cl->active = 0;
    for (Catalog_preview& p : cl->previews) reset_preview(&p);
    mCL_make_lists(cl, common_data.now_private);
    // Each page starts at its own number, which puts furniture in front and matches the preview
    // chosen next.
    for (s32 i = 0; i < mCL_CATEGORY_NUM; i++) cl->order[i] = static_cast<u8>(i);
    if (cl->lists[mCL_FURNITURE].count > 0) mCL_set_preview(&cl->previews[0], cl->lists[mCL_FURNITURE].items[0]);
    pc_log("[PC] catalog: opened, %d furniture\n", cl->lists[mCL_FURNITURE].count);
}

void mCL_catalog_ovl_set_proc(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    ovl->move_proc = mCL_catalog_ovl_move;
    ovl->draw_proc = mCL_catalog_ovl_draw;
    // The hand is not switched on when the menu is already on its way to the end state.
    if (ovl->hand_ovl != nullptr && info_of(submenu)->next_proc_status != mSM_OVL_PROC_END) {
        ovl->hand_ovl->hand_on_proc(submenu);
    }
}

void mCL_catalog_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // A record that still exists is reused; only its contents are started afresh below.
    if (ovl->catalog_ovl == nullptr) {
        // The record and the previews' two scratch blocks in one piece.
        const u32 size = static_cast<u32>(sizeof(Catalog_Overlay)) + 2u * mCL_SCRATCH_SIZE;
        void* block = brevik_malloc_align(size, 32);
        if (block == nullptr) {
            refuse(submenu, "no room for the catalog's work record; not opened");
            return;
        }
        // The zeroing leaves each preview in a defined state before its pointers are set.
        std::memset(block, 0, size);
        Catalog_Overlay* cl = static_cast<Catalog_Overlay*>(block);
        cl->scratch = static_cast<u8*>(block) + sizeof(Catalog_Overlay);
        for (s32 i = 0; i < 2; i++) {
            Catalog_preview& p = cl->previews[i];
            p.scratch = cl->scratch + i * mCL_SCRATCH_SIZE;
            const uintptr_t at = reinterpret_cast<uintptr_t>(p.area);
            // Rounds up to the next 32-byte boundary: an address with remainder 20 skips 12 bytes,
            // one with remainder 0 skips none. At most 31 bytes are lost, which the 32 extra bytes
            // of `area` cover.
            p.data = p.area + ((32 - (at & 31)) & 31);
        }
        ovl->catalog_ovl = cl;
    }
    mCL_catalog_ovl_init(submenu);
    mCL_catalog_ovl_set_proc(submenu);
}

void mCL_catalog_ovl_destruct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->catalog_ovl != nullptr) {
        if (submenu->selected_count > 0) {
            pc_log("[PC] catalog: closed, order 0x%04X for sale %d\n", submenu->selected_list[0].item,
                   submenu->selected_list[0].slot);
        } else {
            pc_log("[PC] catalog: closed, nothing ordered\n");
        }
    }
    // One free releases the record and both scratch blocks, since they share a single allocation.
    // Clearing the pointer makes work_of answer null and lets the next construct allocate again.
    if (ovl->catalog_ovl != nullptr) brevik_free(ovl->catalog_ovl);
    ovl->catalog_ovl = nullptr;
}
