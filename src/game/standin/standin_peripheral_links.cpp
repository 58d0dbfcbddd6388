// The handheld link and the card-reader programs, until peripheral links
// are built: nothing linked, nothing kept.
#include "frame/play_neighbours.h"
__attribute__((weak)) void mVnthbx_Finish(void) {}
__attribute__((weak)) void mEA_GetCardDLProgram(void) {}
__attribute__((weak)) void mEA_CleanCardDLProgram(void) {}

// The SD-card stack's setting that the frame passes on in debug mode, until
// the stack is built.
#include "frame/game_neighbours.h"

__attribute__((weak)) void S_CRV32SET(s32) {}


// The handheld link, with no handheld on any port: the first call starts a
// probe and 120 busy reads follow, so the 122nd call reports that none
// answers; a boot always fails.
static s32 l_vnthbx_probe_frames = 0;
__attribute__((weak)) void mVnthbx_InitVar(void) { l_vnthbx_probe_frames = 0; }
__attribute__((weak)) void mVnthbx_Init(void) {}
__attribute__((weak)) void mVnthbx_EndComm(void) {}
__attribute__((weak)) s32 mVnthbx_ConnectEnabled(void) {
    if (l_vnthbx_probe_frames < 121) {
        l_vnthbx_probe_frames++;
        return 9;
    }
    l_vnthbx_probe_frames = 0;
    return -1;
}
__attribute__((weak)) s32 mVnthbx_Boot(void*, u32) { return -1; }

// The rest of the handheld link with no handheld: the program checks find
// no port; sending the reader program finds no port (its failure is 2, as
// -1 means busy there); every transfer fails.
__attribute__((weak)) s32 mVnthbx_IsGame(void) { return -1; }
__attribute__((weak)) s32 mVnthbx_IsEditor(void) { return -1; }
__attribute__((weak)) s32 mVnthbx_send_scnAppri(void*, u32) { return 2; }
__attribute__((weak)) s32 mVnthbx_SendGame(void*, u32, s32) { return 0; }
__attribute__((weak)) s32 mVnthbx_Send(void*, u32) { return -1; }
__attribute__((weak)) s32 mVnthbx_Recv(void*, u32) { return -1; }
__attribute__((weak)) s32 mVnthbx_Read(void*, u32, s32) { return -1; }

// The card tables, until they are built: no card is known, no program is
// loaded.
__attribute__((weak)) s32 mEA_animal_scanla_info_to_letter_no(u16) { return -1; }
__attribute__((weak)) s32 mEA_animal_scanla_info_to_save_idx(u16) { return -1; }
__attribute__((weak)) s32 mEA_animal_scanla_info_to_paper_idx(u16) { return 0; }
__attribute__((weak)) u16 mEA_animal_scanla_info_to_present(u16) { return 0; }
__attribute__((weak)) u16 mEA_animal_scanla_info_to_npc_no(u16) { return 0; }
__attribute__((weak)) s32 mEA_animal_scanla_info_to_check_special_npc(u16) { return 0; }
__attribute__((weak)) s32 mEA_CheckLetterScanla(s32) { return 0; }
__attribute__((weak)) void mEA_SetLetterScanla(s32) {}
__attribute__((weak)) void* mEA_dl_scanla_program_p(void) { return nullptr; }
__attribute__((weak)) u32 mEA_dl_scanla_program_size(void) { return 0; }

// The minigame's reply as its fields lie: six names of 6 characters, five
// villager ids (high byte first), the player's personal ID, the game kind,
// the result (low 3 bits), five friendship bytes, the taken flag and the
// topic villager's index.
#include "actor/field_actors/link_neighbours.h"
#include "frame/m_common_data.h"
#include "player_records/m_personal_id.h"
#include "villagers/m_npc_record.h"
#include "libcq/qrand.h"

#include <cstring>

namespace {
constexpr s32 kNames = 0, kIds = 36, kPid = 46, kKind = 62, kResult = 63, kFriend = 64, kTaken = 69, kTopic = 70;
bool in_range(s32 i) { return i >= 0 && i < mAP_NPC_MAX; }
}  // namespace

__attribute__((weak)) s32 mAP_receive_data_to_hby_game_type(const u8* r) { return r[kKind]; }
__attribute__((weak)) s32 mAP_receive_data_to_hby_game_result(const u8* r) { return r[kResult] & 7; }
__attribute__((weak)) s32 mAP_receive_data_to_hby_friendship(const u8* r, s32 i) {
    return in_range(i) ? (s8)r[kFriend + i] : 0;
}
__attribute__((weak)) u16 mAP_receive_data_to_hby_distinguish(const u8* r, s32 i) {
    return in_range(i) ? (u16)((r[kIds + 2 * i] << 8) | r[kIds + 2 * i + 1]) : 0;
}
__attribute__((weak)) void mAP_receive_data_to_hby_personalID(const u8* r, Personal_id* out) {
    std::memcpy(out->player_name, r + kPid, PLAYER_NAME_LEN);
    std::memcpy(out->land_name, r + kPid + 6, LAND_NAME_LEN);
    out->player_id = (u16)((r[kPid + 12] << 8) | r[kPid + 13]);
    out->land_id = (u16)((r[kPid + 14] << 8) | r[kPid + 15]);
}
__attribute__((weak)) s32 mAP_receive_data_to_update_already(const u8* r) { return r[kTaken]; }
__attribute__((weak)) s32 mAP_receive_data_to_topic_npc_receive_index(const u8* r) {
    return r[kTopic] < mAP_NPC_MAX ? r[kTopic] : 0;
}
__attribute__((weak)) const u8* mAP_receive_data_to_hby_npc_name(const u8* r, s32 i) {
    return r + kNames + mAP_NAME_LEN * (i >= 0 && i < 6 ? i : 0);
}
__attribute__((weak)) s32 mAP_hby_game_type_to_npc_num(s32 kind) { return kind == 0 ? 4 : 5; }
__attribute__((weak)) s32 mAP_make_send_data(u8* out, const u16* npc, const u8* looks, const Personal_id* player) {
    s32 n = 0;
    for (s32 i = 0; i < mAP_NPC_MAX; i++) {
        out[n++] = (u8)(npc[i] >> 8);
        out[n++] = (u8)npc[i];
    }
    out[n++] = looks[0];
    out[n++] = looks[1];
    std::memcpy(out + n, player, sizeof(Personal_id));
    return n + (s32)sizeof(Personal_id);
}
__attribute__((weak)) void mAP_select_hby_game_npc(u16* out, s32 n) {
    // n distinct villagers of the town, in a random order.
    s32 ids[ANIMAL_NUM_MAX];
    s32 count = 0;
    for (const Animal_info& a : common_data.save.save.animals) {
        if (a.id.npc_id != 0 && a.id.npc_id != 0xFFFF && count < ANIMAL_NUM_MAX) ids[count++] = a.id.npc_id;
    }
    for (s32 i = 0; i < n; i++) {
        if (count == 0) {
            out[i] = 0;
            continue;
        }
        const s32 k = (s32)(fqrand() * (f32)count) % count;
        out[i] = (u16)ids[k];
        ids[k] = ids[--count];
    }
}
__attribute__((weak)) void mAP_set_world_info4(u8* out) {
    out[0] = 0;
    out[1] = 0;
    out[2] = common_data.time.season == 3 ? 1 : 0;
    out[3] = 0;
}
