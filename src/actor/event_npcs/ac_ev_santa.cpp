// The Santa visitor (see ac_ev_santa.h). Each talk advances at most one
// question. A talk that finds no free pocket at present time keeps nothing,
// so the player may try again at once. Without his areas (none could be
// had) he only greets.
#include "ac_ev_santa.h"
#include "ac_ev_npc.h"
#include "ac_merchant.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Picks one table entry per talk, giving its message and the action that handles the player's
// answer. The choice depends on who already got a present, the outfits used, the block of the last
// talk and the question reached. Answers build up a wish in the run-time area, and the wish
// selects the category of the present. The recipient and outfits sit in the save area. Choosing an
// entry also advances the question or hands over the present, so it must happen once per talk.
const aESNT_talk aESNT_talk_data[24] = {
    {1983, 0}, {1984, 0}, {1985, 0}, {1986, 0}, {1987, 0}, {1988, 0}, {1978, 5},  {1977, 0},
    {1980, 0}, {1981, 0}, {1982, 0}, {1962, 0}, {1963, 1}, {1966, 2}, {1970, 3},  {1972, 3},
    {1969, 3}, {1971, 3}, {11084, 4}, {11097, 5}, {11096, 0}, {11099, 0}, {11100, 0}, {11101, 0},
};

namespace {

using Santa = Ev_Santa_actor;

constexpr s32 kCategory[4] = {0, 2, 4, 3};
constexpr s32 kGreeting = 8;  // the entry of a talk without his areas

Santa* of(Actor* a) { return reinterpret_cast<Santa*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
s32 r3() { return static_cast<s32>(fqrand() * 3.0f); }
u16 worn() { return common_data.now_private != nullptr ? common_data.now_private->cloth : 0; }

// Relies on the caller having checked both areas. The free slot is looked up before anything is
// written, so a failure leaves step and wish as they were and the next talk can try again.
bool present(Santa* s) {
    const s32 slot = aMRC_free_slot();
    if (slot < 0) return false;
    aESNT_common* c = s->common;
    if (c->wish > 3) c->wish = 3;
    u16 item = 0;
    mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, kCategory[c->wish], 9, 0);
    aMRC_set_pocket(slot, item, 1);
    // From here on aESNT_choose_entry sees a recipient and leaves the first round of questions for
    // good.
    if (common_data.now_private != nullptr) mPr_CopyPersonalID(&s->save->recipient, &common_data.now_private->personal_id);
    s->present = item;
    // The recipient's next round starts again at the question of entry 18.
    c->step = 0;
    const s32 n = aESNT_outfit_count(s->save);
    if (n < aESNT_OUTFITS) {
        // The worn cloth is recorded as used, so another present needs a different outfit. A full
        // list is left unchanged.
        s->save->outfits[n] = worn();
        s->save->outfit_count = static_cast<u8>(n + 1);
    }
    return true;
}

bool chose(s32* out) {
    // False means "not answered yet": the caller's action stays in place and asks again on the
    // next call, with out not to be used.
    if (!mMsg_Check_MainNormalContinue(win())) return false;
    *out = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    return *out >= 0;
}
void act1(Santa* s, Game_play* play) {
    s32 c;
    if (!chose(&c)) return;
    // The first two questions set bits 0 and 1 of wish; for example, nonzero answers to both give
    // 3, and the third question is then taken from entry 17.
    if (c != 0) s->common->wish |= 1;
    s->setup_action(s, play, 0);
}
void act2(Santa* s, Game_play* play) {
    s32 c;
    if (!chose(&c)) return;
    if (c != 0) s->common->wish |= 2;
    s->setup_action(s, play, 0);
}
void act3(Santa* s, Game_play* play) {
    s32 c;
    if (!chose(&c)) return;
    // The third question settles the wish. From 3, answer 0 leaves 1 and any other gives 2; from
    // 0, answer 0 keeps 0 and any other gives 3.
    if (c == 0)
        s->common->wish &= 1;
    else
        s->common->wish = (s->common->wish & 2) ? 2 : 3;
    s->setup_action(s, play, 0);
}
// Clears a signal left from earlier, which act4 would otherwise take for the answer.
void act4_init(Santa*, Game_play*) { mDemo_Set_OrderValue(4, 9, 0); }
void act4(Santa* s, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 9) == 0) return;
    // The answer is read from the message the talk has reached, not from the choice window. It
    // replaces the old wish completely.
    switch (mMsg_Get_msg_num(win())) {
        case 11093: s->common->wish = 2; break;
        case 11094: s->common->wish = 3; break;
        case 11095: s->common->wish = 1; break;
        default: s->common->wish = 0; break;
    }
    mDemo_Set_OrderValue(4, 9, 0);
    s->setup_action(s, play, 0);
}
void act5(Santa* s, Game_play* play) {
    // The present is already in the pocket; this wait only times the hand-over orders that action
    // 6 writes once.
    if (mDemo_Get_OrderValue(4, 1) == 2) s->setup_action(s, play, 6);
}
void act6_init(Santa*, Game_play*) {
    mDemo_Set_OrderValue(5, 0, 0x251C);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 1);
}
void none(Santa*, Game_play*) {}

constexpr aESNT_proc kInit[7] = {none, none, none, none, act4_init, none, act6_init};
constexpr aESNT_proc kProcess[7] = {none, act1, act2, act3, act4, act5, none};

void aESNT_set_talk_info(Actor* a) {
    Santa* s = of(a);
    const s32 entry = aESNT_choose_entry(s);
    s->talk = &aESNT_talk_data[entry];
    mEv_set_status(aESNT_EVENT, 64);
    mDemo_Set_msg_num(s->talk->msg);
}
void aESNT_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aESNT_set_talk_info); }
s32 aESNT_talk_init(Actor* a, Game_play* play) {
    Santa* s = of(a);
    s->setup_action(s, play, s->talk != nullptr ? s->talk->action : 0);
    mDemo_Set_ListenAble();
    return 1;
}
s32 aESNT_talk_end_chk(Actor* a, Game_play* play) {
    aESNT_run_talk(of(a), play);
    return mDemo_Check(mDemo_TYPE_TALK, a) ? 0 : 1;
}

void aESNT_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aESNT_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aESNT_ct_data = {aESNT_actor_move, aESNT_actor_draw, 3, aESNT_talk_request,
                                   aESNT_talk_init,  aESNT_talk_end_chk, 0};

void aESNT_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aESNT_ct_data, nullptr)) return;
    Santa* s = of(a);
    s->setup_action = aESNT_setupAction;
    s->npc.range_kind = 2;
    u8* save = mEv_get_save_area(aESNT_EVENT, 0);
    if (save == nullptr) {
        save = mEv_reserve_save_area(aESNT_EVENT, 0);
        // Only a newly reserved area is cleared, so a recipient and outfits already recorded
        // survive the actor. The id is then cleared by its own function, as the first round
        // depends on its null check.
        if (save != nullptr) {
            std::memset(save, 0, sizeof(aESNT_save));
            mPr_ClearPersonalID(&reinterpret_cast<aESNT_save*>(save)->recipient);
        }
    }
    s->save = reinterpret_cast<aESNT_save*>(save);
    u8* common = mEv_get_common_area(aESNT_EVENT, 0);
    if (common == nullptr) common = mEv_reserve_common_area(aESNT_EVENT, 0);
    s->common = reinterpret_cast<aESNT_common*>(common);
}
void aESNT_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, aESNT_EVENT); }
void aESNT_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aESNT_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

s32 aESNT_outfit_count(const aESNT_save* save) {
    if (save == nullptr) return 0;
    const s32 n = save->outfit_count;
    // The saved count is capped, so loops over outfits stay inside the array.
    return n > static_cast<s32>(aESNT_OUTFITS) ? static_cast<s32>(aESNT_OUTFITS) : n;
}

s32 aESNT_choose_entry(Ev_Santa_actor* s) {
    aESNT_save* save = s->save;
    aESNT_common* c = s->common;
    const Private_info* me = common_data.now_private;
    if (save == nullptr || c == nullptr || me == nullptr) return kGreeting;
    const u8 bx = s->npc.actor.block_x, bz = s->npc.actor.block_z;
    if (mPr_NullCheckPersonalID(&save->recipient) == 1) {
        s32 entry;
        // In the first round a talk counts only in another block than the last one. Four such
        // talks ask the questions, with step going from 0 to 4, and the next gives the present.
        if (c->block_x == bx && c->block_z == bz) {
            entry = 8 + r3();
        } else if (c->step <= 3) {
            entry = c->step < 3 ? 11 + c->step : 14 + (c->wish > 3 ? 3 : c->wish);
            c->step++;
        } else {
            entry = present(s) ? 6 : 7;
        }
        // With no free pocket the block is not recorded, so a second talk on the same spot tries
        // the present again.
        if (entry != 7) {
            c->block_x = bx;
            c->block_z = bz;
        }
        return entry;
    }
    // One recipient is kept in the save area; any other player hears only a remark with that name
    // in it.
    if (mPr_CheckCmpPersonalID(&me->personal_id, &save->recipient) != 1) {
        mMsg_Set_free_str(win(), 0, save->recipient.player_name, sizeof save->recipient.player_name);
        return 3 + r3();
    }
    const s32 n = aESNT_outfit_count(save);
    for (s32 i = 0; i < n; i++) {
        if (save->outfits[i] == me->cloth) {
            // Wearing a used outfit also drops a question already asked, so the round starts over.
            c->step = 0;
            return r3();
        }
    }
    if (n >= aESNT_OUTFITS) return 21 + r3();
    // The question belongs to the outfit worn when it was asked: changing clothes before the next
    // talk asks it again, and keeping them leads to the present.
    if (c->step == 0 || c->cloth != me->cloth) {
        c->cloth = me->cloth;
        c->step = 1;
        return 18;
    }
    return present(s) ? 19 : 20;
}

void aESNT_run_talk(Ev_Santa_actor* s, Game_play* play) {
    if (s->talk_process != nullptr) s->talk_process(s, play);
}

void aESNT_setupAction(Ev_Santa_actor* s, Game_play* play, s32 action) {
    if (action < 0 || action > 6) action = 0;
    // Without the run-time area there are no wishes to keep.
    if (s->common == nullptr) action = 0;
    s->talk_action = action;
    s->talk_process = kProcess[action];
    // The init runs once here, while the process chosen above runs on each end check of the talk.
    kInit[action](s, play);
}

Actor_profile actor_profile_75 = {
    aESNT_PROFILE, ACTOR_PART_NPC, 0, 0, aESNT_NPC_ID, 3, {}, sizeof(Ev_Santa_actor),
    aESNT_actor_ct, aESNT_actor_dt, aESNT_actor_init, none_proc2, aESNT_actor_save,
};
