// The two actors that stand in for the bg-item actor indoors: the police
// box's shelf of lost-and-found items and the post office's letters.
#include "bg_item.h"
#include "bg_item_neighbours.h"
#include "frame/graph.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "field/m_field_conv.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "actors/actor_neighbours.h"
#include "pc_data_objects.h"

// Registers a data object from inside a macro that makes several per line.
#define BIT_DATA_OBJECT(obj) \
    static const PCDataObjectRegistration obj##_registration(&(obj), static_cast<u32>(sizeof(obj)), 0u, #obj)

#include <cstring>

namespace {

// Each model begins as a list that ends at once, so drawing one whose data has not been filled in
// adds nothing to the picture.
struct Model {
    Gfx l[2];
    constexpr Model() : l{} { l[0].w0 = static_cast<u64>(G_ENDDL) << 24; }
};

}  // namespace

// Defines the model and registers it under its variable name. The name is pasted together before
// it is turned into text, so BPI_PAIR_DL(apple) registers "apple_DL_mode" and "apple_DL_vtx";
// renaming a variable changes the registered name too.
#define BPI_MODEL(name) \
    static Model name;  \
    BIT_DATA_OBJECT(name);
#define BPI_PAIR_DL(n) BPI_MODEL(n##_DL_mode) BPI_MODEL(n##_DL_vtx)
#define BPI_PAIR_T(n) BPI_MODEL(n##_mat_model) BPI_MODEL(n##_gfx_model)
// The candy's pair carries its names whole.
#define BPI_PAIR_NAMED(mat, gfx) BPI_MODEL(mat) BPI_MODEL(gfx)

// A further model needs its pair here and the same row in both tables below.
BPI_PAIR_DL(apple) BPI_PAIR_DL(orange) BPI_PAIR_DL(peach) BPI_PAIR_DL(pear) BPI_PAIR_DL(nuts)
BPI_PAIR_DL(matutake) BPI_PAIR_DL(kabu) BPI_PAIR_DL(fish) BPI_PAIR_DL(bag) BPI_PAIR_DL(leaf)
BPI_PAIR_T(obj_rollT) BPI_PAIR_DL(box) BPI_PAIR_DL(pack) BPI_PAIR_DL(present) BPI_PAIR_DL(seed)
BPI_PAIR_T(obj_haniwaT) BPI_PAIR_T(obj_boxT) BPI_PAIR_T(obj_cageT) BPI_PAIR_T(obj_toolT) BPI_PAIR_T(obj_fossilT)
BPI_PAIR_T(obj_trashT) BPI_PAIR_T(obj_letterT) BPI_PAIR_T(obj_otosiT) BPI_PAIR_T(obj_item_shellAT)
BPI_PAIR_T(obj_item_shellBT) BPI_PAIR_T(obj_item_shellCT) BPI_PAIR_NAMED(obj_shop_candy_mat_modelT, obj_shop_candy_gfx_modelT)
BPI_PAIR_T(obj_item_cocoT) BPI_PAIR_T(obj_item_omikuji) BPI_PAIR_T(obj_item_clothT) BPI_PAIR_T(obj_item_carpetT)
BPI_PAIR_T(obj_item_wallT) BPI_PAIR_T(obj_item_axeT) BPI_PAIR_T(obj_item_netT) BPI_PAIR_T(obj_item_rodT)
BPI_PAIR_T(obj_item_shovelT) BPI_PAIR_T(obj_item_axe2T) BPI_PAIR_T(obj_item_net2T) BPI_PAIR_T(obj_item_rod2T)
BPI_PAIR_T(obj_item_shovel2T) BPI_PAIR_T(obj_item_umbrellaT) BPI_PAIR_T(obj_item_kazaT) BPI_PAIR_T(obj_item_utiwaT)
BPI_PAIR_T(obj_item_paperT) BPI_PAIR_T(obj_item_seedT) BPI_PAIR_T(obj_item_fukuT) BPI_PAIR_T(obj_item_taisouT)
BPI_PAIR_T(obj_mdT) BPI_PAIR_T(obj_item_ticketT) BPI_PAIR_T(obj_item_boneT) BPI_PAIR_T(obj_item_diaryT)
BPI_PAIR_T(obj_item_fork_onT) BPI_PAIR_T(obj_item_liveT) BPI_PAIR_T(obj_item_cracker_1T) BPI_PAIR_T(obj_box2T)
BPI_PAIR_T(obj_medicinT)

#define DLM(n) n##_DL_mode.l
#define DLV(n) n##_DL_vtx.l
#define TM(n) n##_mat_model.l
#define TG(n) n##_gfx_model.l

// By item table number 1-56; row 0 is empty. The hand-over item draws
// the same handheld models.
Gfx* const mode_DL_table[57] = {
    nullptr,          DLM(apple),   DLM(orange),   DLM(peach), DLM(pear), DLM(nuts), DLM(matutake), DLM(kabu),
    DLM(fish),        DLM(bag),     DLM(leaf),     TM(obj_rollT), DLM(box), DLM(pack), DLM(present), DLM(seed),
    TM(obj_haniwaT),  TM(obj_boxT), TM(obj_cageT), TM(obj_toolT), TM(obj_fossilT), TM(obj_trashT),
    TM(obj_letterT),  TM(obj_otosiT), TM(obj_item_shellAT), TM(obj_item_shellBT), TM(obj_item_shellCT),
    obj_shop_candy_mat_modelT.l, TM(obj_item_cocoT), TM(obj_item_omikuji), TM(obj_item_clothT),
    TM(obj_item_carpetT), TM(obj_item_wallT), TM(obj_item_axeT), TM(obj_item_netT), TM(obj_item_rodT),
    TM(obj_item_shovelT), TM(obj_item_axe2T), TM(obj_item_net2T), TM(obj_item_rod2T), TM(obj_item_shovel2T),
    TM(obj_item_umbrellaT), TM(obj_item_kazaT), TM(obj_item_utiwaT), TM(obj_item_paperT), TM(obj_item_seedT),
    TM(obj_item_fukuT), TM(obj_item_taisouT), TM(obj_mdT), TM(obj_item_ticketT), TM(obj_item_boneT),
    TM(obj_item_diaryT), TM(obj_item_fork_onT), TM(obj_item_liveT), TM(obj_item_cracker_1T), TM(obj_box2T),
    TM(obj_medicinT)};
// Row n must belong with row n of mode_DL_table, since bPI_actor_draw uses one index for both: the
// mode list once, then this list for each item.
Gfx* const vtx_DL_table[57] = {
    nullptr,          DLV(apple),   DLV(orange),   DLV(peach), DLV(pear), DLV(nuts), DLV(matutake), DLV(kabu),
    DLV(fish),        DLV(bag),     DLV(leaf),     TG(obj_rollT), DLV(box), DLV(pack), DLV(present), DLV(seed),
    TG(obj_haniwaT),  TG(obj_boxT), TG(obj_cageT), TG(obj_toolT), TG(obj_fossilT), TG(obj_trashT),
    TG(obj_letterT),  TG(obj_otosiT), TG(obj_item_shellAT), TG(obj_item_shellBT), TG(obj_item_shellCT),
    obj_shop_candy_gfx_modelT.l, TG(obj_item_cocoT), TG(obj_item_omikuji), TG(obj_item_clothT),
    TG(obj_item_carpetT), TG(obj_item_wallT), TG(obj_item_axeT), TG(obj_item_netT), TG(obj_item_rodT),
    TG(obj_item_shovelT), TG(obj_item_axe2T), TG(obj_item_net2T), TG(obj_item_rod2T), TG(obj_item_shovel2T),
    TG(obj_item_umbrellaT), TG(obj_item_kazaT), TG(obj_item_utiwaT), TG(obj_item_paperT), TG(obj_item_seedT),
    TG(obj_item_fukuT), TG(obj_item_taisouT), TG(obj_mdT), TG(obj_item_ticketT), TG(obj_item_boneT),
    TG(obj_item_diaryT), TG(obj_item_fork_onT), TG(obj_item_liveT), TG(obj_item_cracker_1T), TG(obj_box2T),
    TG(obj_medicinT)};

// The police box's lost-and-found list in the town's save data.
static constexpr u32 kPoliceBoxOffset = 142036;
// The spot numbers accepted in classify span 32 values but the list has 20 slots. Spots from
// 0xF15E on therefore give slot 20 or more, which lost_item answers with 0, as for an empty slot.
static constexpr s32 kPoliceBoxSlots = 20;

// The save image is addressed by byte, so slot 3 is read 6 bytes past the list's start. The copy
// avoids any demand on alignment.
static u16 lost_item(s32 slot) {
    if (slot < 0 || slot >= kPoliceBoxSlots) return 0;
    u16 v;
    std::memcpy(&v, common_data.save.image + kPoliceBoxOffset + 2 * slot, sizeof(v));
    return v;
}

// Turns the shelf spots of one block into chains by table number. Entries are packed in the order
// found, starting at 1 because 0 ends a chain, and are not tied to the unit number.
static void classify(bPI_actor* a, const mFI_item_table_entry* e, u16* heads) {
    if (e->items == nullptr) return;
    s32 counter = 1;
    Matrix_push();
    for (s32 u = 0; u < 256 && counter < 257; u++) {
        u16 spot = e->items[u];
        // Spot 0xF14A shows slot 0, 0xF14B slot 1 and so on; the item drawn comes from the save
        // data, not from the grid.
        if (spot < 0xF14A || spot > 0xF169) continue;
        u16 item = lost_item(spot - 0xF14A);
        if (item == 0) continue;
        // Only table numbers with a shelf model have a chain.
        s32 tn = mNT_get_itemTableNo(item);
        if (tn < 1 || tn > 56) continue;
        // Heads count from 0 while table numbers count from 1; the draw undoes this with n - 1.
        s32 index = tn - 1;
        // The centre of a 40-wide unit: unit 37 is column 5, row 2, so it lies at x + 220 and z +
        // 100. The height is looked up afterwards because it depends on both.
        xyz_t p = {e->pos_x + 20.0f + 40.0f * (u & 15), 0.0f, e->pos_z + 20.0f + 40.0f * (u >> 4)};
        p.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(p, 1.0f);
        bPI_entry& en = a->entry[counter];
        Matrix_translate(p.x, p.y, p.z, 0);
        Matrix_scale(0.01f, 0.01f, 0.01f, 1);
        Matrix_get(&en.mtx);
        // The link is relative to this entry. If entries 1 and 4 share a table number, entry 4
        // gets -3 and entry 1 gets -1, so the walk goes 4, 1, 0.
        en.next = heads[index] - counter;
        heads[index] = (u16)counter;
        counter++;
    }
    Matrix_pull();
}

// Clears every link and head before classifying, so nothing from an earlier build stays in a
// chain. 256 marks an unused entry, as real links are negative.
static void set_draw_tbl(bPI_actor* a, const mFI_item_table_entry* e) {
    u16 heads[56];
    std::memset(heads, 0, sizeof(heads));
    for (bPI_entry& en : a->entry) en.next = 256;
    classify(a, e, heads);
    std::memcpy(a->type_head, heads, sizeof(heads));
    a->valid = 1;
}

// The cast needs the actor's common part to stand at the start of bPI_actor. Without a player the
// last fetched item table is kept and the chains are rebuilt from it.
void bPI_renew_draw_and_crs_data(Actor* actor, Game_play* play) {
    bPI_actor* a = reinterpret_cast<bPI_actor*>(actor);
    Actor* player = get_player_actor_withoutCheck(play);
    if (player != nullptr) mFI_GetItemTable(&a->item_table, player->world.position, __FILE__, __LINE__);
    // Cleared first, so a fetch that yields no entries leaves the draw switched off.
    a->valid = 0;
    for (s32 i = 0; i < a->item_table.count && i < 4; i++) set_draw_tbl(a, &a->item_table.entry[i]);
}

// The chains are rebuilt only when one of the two field checks reports 1. The second is not called
// when the first already does.
void bPI_actor_move(Actor* actor, Game_play* play) {
    if (mFI_FGisUpDate() == 1 || mFI_ItemisBorn() == 1) bPI_renew_draw_and_crs_data(actor, play);
}

void bPI_actor_draw(Actor* actor, Game_play* play) {
    bPI_actor* a = reinterpret_cast<bPI_actor*>(actor);
    if (a->valid != 1) return;
    Graph* graph = play->game.graph;
    THA_GA* buf = gfx_buf_opaque(graph);
    _texture_z_light_fog_prim(graph);
    // Going by table number lets items of one kind share a single mode list; a number with an
    // empty chain adds no commands.
    for (s32 n = 1; n <= 56; n++) {
        s32 k = a->type_head[n - 1];
        if (k == 0) continue;
        gfx_buf_append(buf, 0xDE000000, gfx_addr(mode_DL_table[n]));
        // The step limit, the index range and the 256 test each end the walk, so a broken chain
        // can neither loop forever nor read outside the entries.
        for (s32 guard = 0; guard < 256 && k > 0 && k <= 256 && a->entry[k].next != 256; guard++) {
            gfx_buf_append(buf, 0xE7000000, 0);
            Matrix_put(&a->entry[k].mtx);
            // Without a matrix this item is left out, but the walk still moves on to the next
            // link.
            TarnMtx* m = _Matrix_to_Mtx_new(graph);
            if (m != nullptr) {
                gfx_buf_append(buf, 0xDA380003, gfx_addr(m));
                gfx_buf_append(buf, 0xDE000000, gfx_addr(vtx_DL_table[n]));
            }
            k += a->entry[k].next;
        }
    }
}

// ---- post-office letters --------------------------------------------------------------------------

const f32 bPTI_setX[5] = {80.0f, 120.0f, 160.0f, 200.0f, 240.0f};

// With now counted in seconds from midnight, day runs from 7:00 (25200) up to but not including
// 19:00 (68400). The letters are not counted here; request leaves that to the first draw.
void bPTI_actor_ct(Actor* actor, Game_play*) {
    bPTI_actor* a = reinterpret_cast<bPTI_actor*>(actor);
    s32 now = common_data.time.now_sec;
    common_data.post_office_night = (now < 25200 || now >= 68400) ? 1 : 0;
    a->request = 1;
}

void bPTI_actor_draw(Actor* actor, Game_play* play) {
    bPTI_actor* a = reinterpret_cast<bPTI_actor*>(actor);
    // The sum is taken once and kept in count, so letters that arrive later do not show until
    // request is set again.
    if (a->request == 1) {
        s32 n = mPO_get_keep_mail_sum();
        // Five places on the counter: a larger count shows five letters.
        a->count = (u8)(n < 0 ? 0 : (n > 5 ? 5 : n));
        a->request = 0;
    }
    // Leaves before anything is written to the buffer.
    if (a->count == 0) return;
    Graph* graph = play->game.graph;
    THA_GA* buf = gfx_buf_opaque(graph);
    _texture_z_light_fog_prim(graph);
    // All letters share this list, so it is sent once before the loop.
    gfx_buf_append(buf, 0xDE000000, gfx_addr(obj_letterT_mat_model.l));
    Matrix_push();
    for (s32 k = 0; k < a->count; k++) {
        // The clamp to 5 above keeps k inside bPTI_setX. Each pass places its letter afresh, not
        // relative to the one before.
        Matrix_translate(bPTI_setX[k], 60.0f, 60.0f, 0);
        Matrix_scale(0.01f, 0.01f, 0.01f, 1);
        gfx_buf_append(buf, 0xE7000000, 0);
        TarnMtx* m = _Matrix_to_Mtx_new(graph);
        // Gives up on the remaining letters, but by break and not by return, so that Matrix_pull
        // still runs.
        if (m == nullptr) break;
        gfx_buf_append(buf, 0xDA380003, gfx_addr(m));
        gfx_buf_append(buf, 0xDE000000, gfx_addr(obj_letterT_gfx_model.l));
    }
    Matrix_pull();
}
