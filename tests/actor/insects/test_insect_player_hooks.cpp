// The player library as the insect tests see it: while the rig's fake is
// active the wrappers answer from it and log the positional sounds;
// otherwise they reach the real functions. An open sound log records the
// positional sounds too.
#include "insect_rig.h"
#include "sound_log.h"

#include "collision/m_collision_bg.h"

using insect_rig::player_fake;

extern "C" {
// The linker's --wrap option sends calls of a symbol X to __wrap_X and keeps the original
// reachable as __real_X. X is the mangled C++ name here, which spells out the parameter types, so
// a changed signature needs both names changed. The extern "C" block keeps the compiler from
// mangling them a second time.
Actor* __real__Z30mPlib_Get_item_net_catch_labelv();
s32 __real__Z19mPlib_Check_StopNetP5xyz_t(xyz_t*);
s32 __real__Z20mPlib_Check_DigScoopP5xyz_t(xyz_t*);
s32 __real__Z23mPlib_Check_tree_shakenPK5xyz_t(const xyz_t*);
s32 __real__Z28mPlib_Check_VibUnit_OneFramePK5xyz_t(const xyz_t*);
s32 __real__Z26mPlib_Check_stung_mosquitoP5Actor(Actor*);
void __real__Z39mPlib_request_main_stung_mosquito_type1P5Actor(Actor*);
void __real__Z13sAdo_OngenPosihPK5xyz_t(s32, u8, const xyz_t*);
void __real__Z18sAdo_OngenTrgStarttPK5xyz_t(u16, const xyz_t*);

Actor* __wrap__Z30mPlib_Get_item_net_catch_labelv() {
    return player_fake.active ? player_fake.net_label : __real__Z30mPlib_Get_item_net_catch_labelv();
}
// The position is written only when the net has stopped; on a result of 0 the caller's pos stays
// as it was. DigScoop below follows the same rule with its own flag and position.
s32 __wrap__Z19mPlib_Check_StopNetP5xyz_t(xyz_t* pos) {
    if (!player_fake.active) return __real__Z19mPlib_Check_StopNetP5xyz_t(pos);
    if (player_fake.net_stopped) *pos = player_fake.net_pos;
    return player_fake.net_stopped ? 1 : 0;
}
s32 __wrap__Z20mPlib_Check_DigScoopP5xyz_t(xyz_t* pos) {
    if (!player_fake.active) return __real__Z20mPlib_Check_DigScoopP5xyz_t(pos);
    if (player_fake.dug) *pos = player_fake.dig_pos;
    return player_fake.dug ? 1 : 0;
}
s32 __wrap__Z23mPlib_Check_tree_shakenPK5xyz_t(const xyz_t* pos) {
    return player_fake.active ? (player_fake.shaken ? 1 : 0) : __real__Z23mPlib_Check_tree_shakenPK5xyz_t(pos);
}
s32 __wrap__Z28mPlib_Check_VibUnit_OneFramePK5xyz_t(const xyz_t* pos) {
    return player_fake.active ? (player_fake.axe_in_block ? 1 : 0)
                              : __real__Z28mPlib_Check_VibUnit_OneFramePK5xyz_t(pos);
}
s32 __wrap__Z26mPlib_Check_stung_mosquitoP5Actor(Actor* a) {
    return player_fake.active ? (player_fake.stung ? 1 : 0) : __real__Z26mPlib_Check_stung_mosquitoP5Actor(a);
}
// While the fake is active the request is only counted, so the real player action is not requested
// and the actor pointer goes unused.
void __wrap__Z39mPlib_request_main_stung_mosquito_type1P5Actor(Actor* a) {
    if (player_fake.active) player_fake.sting_requests++;
    else __real__Z39mPlib_request_main_stung_mosquito_type1P5Actor(a);
}
// Unlike the player wrappers, this one goes on to the real call in every case. The two logs are
// independent, so one sound can land in both.
void __wrap__Z13sAdo_OngenPosihPK5xyz_t(s32 key, u8 number, const xyz_t* pos) {
    if (player_fake.active) insect_rig::sounds.push_back({true, key, number});
    if (sound_log::active) sound_log::sounds.push_back({true, key, number});
    __real__Z13sAdo_OngenPosihPK5xyz_t(key, number, pos);
}
void __wrap__Z18sAdo_OngenTrgStarttPK5xyz_t(u16 number, const xyz_t* pos) {
    // This call takes no key, so 0 is logged; the leading false tells the entry apart from one
    // made by sAdo_OngenPos.
    if (player_fake.active) insect_rig::sounds.push_back({false, 0, number});
    if (sound_log::active) sound_log::sounds.push_back({false, 0, number});
    __real__Z18sAdo_OngenTrgStarttPK5xyz_t(number, pos);
}
}
