// The input script's POS and BLOCK lines: where the villagers live, where
// the walkers go, the scene, the clock, today's events, the Wobblets, the house, the pockets,
// the first job, the camera, the player, the NPCs, the town's facilities,
// boards and structures, the insects and fish shadows, and the block the player stands in. Only the
// records that exist are logged; outside the play scene each says it is not
// playing.
#include "pc_input_script.h"
#include "pc_script_game.h"
#include "pc_input_script_hooks.h"

#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "actor/fish/ac_gyoei.h"
#include "actor/insects/ac_insect.h"
#include "actor/museum/ac_museum_fish.h"
#include "actor/museum/ac_museum_insect.h"
#include "actor/remote_players/ac_pc_mp_player.h"
#include "actor/structures/ac_mailbox.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "field/m_field_move.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "player_records/m_soncho.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_schedule.h"
#include "villagers/m_npc_walk.h"
#include "villagers/m_quest_reserve.h"
#include "collision/collision_neighbours.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// The mailbox's joint that wears its flag.
constexpr s32 kMailboxFlagJoint = 3;

// The event place a special event's visitor keeps its unit and actor in.
constexpr s32 kVisitorPlace = 81;

// Logs each villager's home, not where the villager stands now. A block is 640 units wide and a
// unit 40, and the 20 puts the point in the middle of the unit: block 2, unit 5 gives 1280 + 200 +
// 20 = 1500. The schedule is -1 when the villager has none.
void log_villagers(u32 frame) {
    for (const Animal_info& a : Save_Get(animals)) {
        // Records that hold no villager are skipped, so the lines need not match the record
        // numbers.
        if (mNpc_CheckFreeAnimalPersonalID(&a.id)) continue;
        const Npc_schedule* schedule = mNPS_get_schedule_area(&a);
        printf("[POS] frame %u home %04X block %u,%u x %.0f z %.0f at home %d schedule %d looks %d\n", frame,
               a.id.npc_id, a.home_block_x, a.home_block_z, a.home_block_x * 640.0 + a.home_ut_x * 40 + 20,
               a.home_block_z * 640.0 + a.home_ut_z * 40 + 20, a.in_house,
               schedule != nullptr ? static_cast<s32>(schedule->current_kind) : -1, a.id.looks);
    }
}

// The villagers out on a walk across the town: the block each walks to
// (its goal kind) and whether it is on its way or staying there. A walker
// out of the player's blocks is no actor, so this is where it can be found.
void log_walkers(u32 frame) {
    for (const Npc_walk_info& w : common_data.npc_walk) {
        if (mNpcW_CheckFreeNpcWalkInfo(&w)) continue;
        printf("[POS] frame %u walk %04X goal %d block %u,%u status %d\n", frame, w.villager.npc_id,
               static_cast<s32>(w.goal_kind), w.goal_block_x, w.goal_block_z, static_cast<s32>(w.status));
    }
}

// The town's live insects and fish shadows: kind, slot and place.
void log_creatures(u32 frame) {
    // Without a controller there are no insects to read. The fish below have their own controller
    // and are logged either way.
    if (const Insect_ctrl_actor* m = reinterpret_cast<const Insect_ctrl_actor*>(aINS_ctrlActor)) {
        for (s32 i = 0; i < aINS_SLOT_NUM; i++) {
            // The slot printed is the place in the array. Empty slots are passed over without
            // renumbering, so an insect can be followed by its slot from one log to the next.
            const Insect_actor& n = m->insects[i];
            if (n.exist == 0) continue;
            const xyz_t& p = n.actor.world.position;
            printf("[POS] frame %u insect %d slot %d x %.0f y %.0f z %.0f\n", frame, n.type, i, p.x, p.y, p.z);
        }
    }
    if (const Gyoei_ctrl_actor* m = reinterpret_cast<const Gyoei_ctrl_actor*>(aGYO_ctrlActor)) {
        for (s32 i = 0; i < aGYO_SLOT_NUM; i++) {
            const Gyoei_actor& f = m->fish[i];
            if (f.exist == 0) continue;
            const xyz_t& p = f.actor.world.position;
            printf("[POS] frame %u fish %d slot %d x %.0f y %.0f z %.0f\n", frame, f.type, i, p.x, p.y, p.z);
        }
    }
}

// The aquarium's shown fish: their tank and where they swim.
void log_aquarium(u32 frame) {
    const Museum_Fish_actor* act = MF_Control_Actor;
    if (act == nullptr) return;
    for (const Museum_Fish_Prv_data& f : act->fish) {
        // The array also holds records that are not on show. They are dropped here, before their
        // position is looked at.
        if ((f.flags & MFISH_FLAG_SHOWN) == 0) continue;
        // The octopus shows (and collides) at its pot, wherever its record says it is.
        const xyz_t& p = f.kind == 45 ? takotubo_pos : f.position;
        printf("[POS] frame %u fish %d tank %d x %.1f y %.1f z %.1f\n", frame, static_cast<s32>(f.kind),
               static_cast<s32>(f.tank), p.x, p.y, p.z);
    }
}

// The insect room's shown insects: where each one is.
void log_insect_room(u32 frame) {
    const Museum_insect_actor* act = MI_Control_Actor;
    if (act == nullptr) return;
    for (const Museum_insect& r : act->insect) {
        if ((r.flags & MINSECT_FLAG_PRESENT) == 0) continue;
        printf("[POS] frame %u insect %d x %.1f y %.1f z %.1f\n", frame, static_cast<s32>(r.type), r.position.x,
               r.position.y, r.position.z);
    }
}

// Logs the special event first, then every event that runs today. The first line is printed even
// when the type is 0, so a reader can count on finding it.
void log_events(u32 frame) {
    const mEv_calendar_save& calendar = Save_Get(event_save).calendar;
    const s32 type = mEv_get_special_event_type();
    printf("[POS] frame %u special event %d day %04X state %d weekly %d\n", frame, type,
           static_cast<u32>(mEv_get_special_event_day()), mEv_get_special_event_state(), calendar.weekly_event);
    s32 bx = 0, bz = 0;
    // Type 0 has no place to ask for. The block numbers are printed only after the lookup
    // succeeds, here and in the loop below, so numbers left over from an earlier event never reach
    // the log.
    if (type != 0 && mEv_get_event_place(type, &bx, &bz)) {
        // The block can be known while the place record is null. The line then shows unit -1,-1
        // and actor 0000.
        const mEv_place* place = mEv_get_common_place(type, kVisitorPlace);
        printf("[POS] frame %u special event place block %d,%d unit %d,%d actor %04X\n", frame, bx, bz,
               place != nullptr ? place->unit_x : -1, place != nullptr ? place->unit_z : -1,
               place != nullptr ? place->actor_name : 0);
    }
    // One line is built by many printf calls and closed after the loop, so nothing else may print
    // in between. An event has a star if its schedule check also passes, and its block after an @
    // if it has a place: event 12 on schedule at block 3,2 reads " 12*@3,2".
    printf("[POS] frame %u events today", frame);
    for (s32 e = 0; e < 120; e++) {
        if (!mEv_check_run_today(e)) continue;
        printf(" %d%s", e, mEv_check_schedule(e) ? "*" : "");
        if (mEv_get_event_place(e, &bx, &bz)) printf("@%d,%d", bx, bz);
    }
    printf("\n");
}

// Logs the Wobblet of each house in the save, then the size, orders and debts of the current
// player's own house only.
void log_houses(u32 frame) {
    for (const Home_info& h : Save_Get(homes)) {
        u16 items[4];
        // A sale slot takes 8 bytes and starts with its 16-bit item, followed by a state and a
        // price that are not logged. Slot 2 is thus read from bytes 16 and 17. The copy avoids
        // reading a u16 through a byte pointer. This must stay in step with WobbletSlot, which the
        // script's HANIWA command writes.
        for (s32 i = 0; i < 4; i++) std::memcpy(&items[i], h.wobblet_keep + i * 8, sizeof items[i]);
        printf("[POS] frame %u Wobblet %d bells %u items %04X %04X %04X %04X\n", frame,
               static_cast<s32>(&h - Save_Get(homes)), h.wobblet_proceeds, items[0], items[1], items[2], items[3]);
    }
    const s32 house = mHS_get_arrange_idx(common_data.player_no);
    const Private_info* priv = common_data.now_private;
    // A negative index means the current player has no house here. It must be caught before it is
    // used to index the homes.
    if (house < 0 || priv == nullptr) return;
    const Home_info& h = Save_Get(homes)[house];
    // Two sizes share size_info: the low three bits are the size now and the next three the size
    // to come, so 0x1A prints size 2 next 3. In order_flags bit 0 is the renewal and bit 2 the
    // basement. Loan and bells come from the player's record, not the house.
    printf("[POS] frame %u house size %d next %d renew %d basement %d island %d loan %u bells %u\n", frame,
           h.size_info & 7, h.size_info >> 3 & 7, h.order_flags & 1, h.order_flags >> 2 & 1,
           h.island.island_flags & 1, priv->loan, priv->money);
}

// Prints nothing unless the first job is running and both its data and the player exist. The
// pointers are fetched first but read only after this test.
void log_first_job(u32 frame) {
    const Private_info* priv = common_data.now_private;
    const Quest_errand* job = mQst_GetFirstJobData();
    if (!mEv_CheckFirstJob() || job == nullptr || priv == nullptr) return;
    // The job number is the kind divided by 4, less one, so kinds 4 to 7 give job 0 and kinds 8 to
    // 11 give job 1.
    printf("[POS] frame %u first job %d progress %d to %04X item %04X friends %d of %d haddoch %u\n", frame,
           job->info.type_kind / 4 - 1, mQst_progress(&job->info), job->target.npc_id, job->item,
           mNpc_GetFriendAnimalNum(&priv->personal_id), mNpc_GetAnimalNum(),
           static_cast<u32>(mSC_check_ArbeitPlayer()));
}

// Logs the facilities by block, wherever they lie in the town, but the boards only when they stand
// in the play scene's current block.
void log_town(Game_play* play, u32 frame) {
    // Each kind is a single bit that the block search is asked for. A facility whose search fails
    // gets no line.
    static const struct {
        const char* name;
        u32 kind;
    } facilities[] = {{"shop", 0x2},      {"museum", 0x20000}, {"post", 0x10},
                      {"tailors", 0x80000}, {"police", 0x8},   {"shrine", 0x4},
                      {"dock", 0x40000000}, {"island", 0x200000}, {"pool", 0x8000}};
    for (const auto& f : facilities) {
        s32 bx = 0, bz = 0;
        if (mFI_BlockKind2BkNum(&bx, &bz, f.kind)) printf("[POS] frame %u %s block %d,%d\n", frame, f.name, bx, bz);
    }
    // Each kind of board has two item numbers, and both are searched for under the same name.
    static const struct {
        u16 item;
        const char* name;
    } boards[] = {{7, "message board"}, {11, "message board"}, {12, "map board"}, {13, "map board"}};
    const s32 bx = play->block_table.block_x, bz = play->block_table.block_z;
    for (const auto& b : boards) {
        s32 ux = 0, uz = 0;
        if (mFI_SearchFGInBlock(&ux, &uz, b.item, bx, bz)) {
            // The unit found is turned into world coordinates at its middle: block 3, unit 4 gives
            // 1920 + 160 + 20 = 2100.
            printf("[POS] frame %u %s at %d,%d\n", frame, b.name, bx * 640 + ux * 40 + 20, bz * 640 + uz * 40 + 20);
        }
    }
}

}  // namespace


namespace {
// Actor ids, compared with the id of each actor in the background list to pick out the balls.
constexpr s16 kBallProfile = 9;
constexpr s16 kSnowballProfile = 27;
}  // namespace

void pc_script_log_positions(u32 frame) {
    Game_play* play = pc_script_play();
    if (play == nullptr) {
        printf("[INPUT] frame %u: not playing\n", frame);
        return;
    }
    log_villagers(frame);
    log_walkers(frame);
    printf("[POS] frame %u scene %d\n", frame, static_cast<s32>(Save_Get(scene_no)));
    const lbRTC_time& t = common_data.time.now_time;
    printf("[POS] frame %u time %04d-%02d-%02d %02d:%02d:%02d weekday %d\n", frame, t.year, t.month, t.day, t.hour,
           t.min, t.sec, t.weekday);
    log_events(frame);
    log_houses(frame);
    const Private_info* priv = common_data.now_private;
    // Without a current player the pockets, wallet and savings are left out and the rest of the
    // log goes on.
    if (priv != nullptr) {
        printf("[POS] frame %u pockets", frame);
        // Empty pockets are printed too, as 0000, so the position in the line is the pocket's
        // number.
        for (u16 item : priv->pockets) printf(" %04X", item);
        printf("\n");
        printf("[POS] frame %u wallet %u\n", frame, static_cast<unsigned>(priv->money));
        printf("[POS] frame %u savings %u\n", frame, static_cast<unsigned>(priv->bank));
    }
    log_first_job(frame);
    const Camera2& cam = play->camera;
    const xyz_t& c = cam.now.center;
    const xyz_t& e = cam.now.eye;
    // The line of sight runs from the eye to the center. The second dir number is its pitch, made
    // from the flat distance and the height; dy is negated so that an eye above the center gives a
    // positive height. An eye 300 up and 400 back has flat 400, height 300 and dist 500.
    const f32 dx = c.x - e.x, dy = c.y - e.y, dz = c.z - e.z;
    const f32 flat = std::sqrt(dx * dx + dz * dz);
    printf("[POS] frame %u camera %d center %.0f,%.0f,%.0f eye %.0f,%.0f,%.0f dir %d,%d dist %.0f\n", frame,
           cam.main_index, c.x, c.y, c.z, e.x, e.y, e.z, static_cast<s32>(cam.angle_y),
           static_cast<s32>(atans_table(flat, -dy)), std::sqrt(dx * dx + dy * dy + dz * dz));
    for (Actor* a = play->actor_info.list[ACTOR_PART_PLAYER].head; a != nullptr; a = a->next) {
        // Only an actor with id 0 is read as a Player_actor, since forward_item exists in that
        // type alone. Any other actor in this list shows 0000 in front.
        const u16 ahead = a->id == 0 ? reinterpret_cast<Player_actor*>(a)->forward_item : 0;
        // The facing is cut to 16 bits so that it prints as four digits: a turn of -16384 reads
        // C000, not FFFFC000.
        printf("[POS] frame %u player %04X x %.0f z %.0f facing %04X in front %04X\n", frame,
               a->fg_name, a->world.position.x, a->world.position.z,
               static_cast<u16>(a->shape_info.rot.y), ahead);
    }
    // The remote players' puppets: where each stands and the place it follows.
    for (Actor* a = play->actor_info.list[ACTOR_PART_CONTROL].head; a != nullptr; a = a->next) {
        // The control list holds other kinds of actor as well, so the id must be checked before
        // the cast.
        if (a->id != aPMP_PROFILE_ID) continue;
        const Pc_Mp_Player_actor* p = reinterpret_cast<const Pc_Mp_Player_actor*>(a);
        // The target shows only x and z, the first and third of the three coordinates. Its
        // distance from the puppet's own x and z tells how far the puppet still has to go.
        printf("[POS] frame %u puppet %d x %.0f y %.0f z %.0f target %.0f,%.0f facing %04X\n", frame, p->slot,
               a->world.position.x, a->world.position.y, a->world.position.z, p->state.pos[0], p->state.pos[2],
               static_cast<u16>(a->shape_info.rot.y));
    }
    for (Actor* a = play->actor_info.list[ACTOR_PART_NPC].head; a != nullptr; a = a->next) {
        printf("[POS] frame %u npc %04X x %.0f z %.0f\n", frame, a->fg_name, a->world.position.x,
               a->world.position.z);
    }
    // How high each person stands, apart from the lines above so that what
    // reads those keeps its fields.
    for (const s32 part : {ACTOR_PART_PLAYER, ACTOR_PART_NPC}) {
        // The name is repeated here so that a height can be matched with its player or npc line
        // above.
        for (Actor* a = play->actor_info.list[part].head; a != nullptr; a = a->next) {
            printf("[POS] frame %u height %04X y %.0f\n", frame, a->fg_name, a->world.position.y);
        }
    }
    log_town(play, frame);
    log_aquarium(frame);
    log_insect_room(frame);
    log_creatures(frame);
    // The balls that roll about the town (the ball and the snowballs).
    for (Actor* a = play->actor_info.list[ACTOR_PART_BG].head; a != nullptr; a = a->next) {
        if (a->id != kBallProfile && a->id != kSnowballProfile) continue;
        printf("[POS] frame %u ball %04X x %.0f z %.0f\n", frame, a->fg_name, a->world.position.x,
               a->world.position.z);
    }
    // Every actor in the item list is logged here, mailboxes included; the loop after it walks the
    // same list again for the flags.
    for (Actor* a = play->actor_info.list[ACTOR_PART_ITEM].head; a != nullptr; a = a->next) {
        printf("[POS] frame %u structure %04X x %.0f z %.0f\n", frame, a->fg_name,
               a->world.position.x, a->world.position.z);
    }
    // Each mailbox's flag: its animation and the flag joint's drawn turn.
    for (Actor* a = play->actor_info.list[ACTOR_PART_ITEM].head; a != nullptr; a = a->next) {
        if (a->id != aMBX_PROFILE_ID) continue;
        const MailBox_actor* m = reinterpret_cast<const MailBox_actor*>(a);
        // The joint table is read one entry further on than the joint's number, so joint 3 is
        // found at work[4].
        printf("[POS] frame %u mailbox %04X flag %d turn %d\n", frame, a->fg_name, static_cast<s32>(m->flag_anime),
               static_cast<s32>(m->work[1 + kMailboxFlagJoint].x));
    }
}

// Needs a player actor as well as a play scene, since everything here is measured from the first
// actor in the player list.
void pc_script_log_block(u32 frame) {
    Game_play* play = pc_script_play();
    Actor* player = play != nullptr ? play->actor_info.list[ACTOR_PART_PLAYER].head : nullptr;
    if (player == nullptr) {
        printf("[INPUT] frame %u: not playing\n", frame);
        return;
    }
    s32 bx = -1, bz = -1;
    mFI_Wpos2BlockNum(&bx, &bz, player->world.position);
    // Two blocks are shown because they come from different places: the first is the one the play
    // scene holds as current, the second is worked out from where the player stands. They can
    // differ, and the wade value is printed beside them.
    printf("[INPUT] frame %u: block %d,%d player %d,%d wade %d x %.0f z %.0f\n", frame, play->block_table.block_x,
           play->block_table.block_z, bx, bz, mFI_GetPlayerWade(), player->world.position.x,
           player->world.position.z);
    // Starts a single line that the loops below add to and the npc count at the end closes.
    printf("[INPUT] frame %u: area", frame);
    // A clip is a table of functions that may not be set up, so both the table and the function in
    // it are tested before each call.
    const Insect_clip* insects = static_cast<const Insect_clip*>(CLIP(CLIP_INSECT));
    const Gyoei_clip* fish = static_cast<const Gyoei_clip*>(CLIP(CLIP_GYOEI));
    // Covers the player's block and its eight neighbours, row by row. From block 2,3 it goes 1,2
    // 2,2 3,2 and ends at 3,4. The numbers are not held to the town's edge, so from block 0 a row
    // starts at -1.
    for (s32 z = bz - 1; z <= bz + 1; z++) {
        for (s32 x = bx - 1; x <= bx + 1; x++) {
            printf(" %d,%d", x, z);
            // The letters follow the block without a space: 2,3IF is a block with both a live
            // insect and a live fish, and a bare 2,3 has neither.
            if (insects != nullptr && insects->chk_live_insect != nullptr && insects->chk_live_insect(x, z, play)) {
                printf("I");
            }
            if (fish != nullptr && fish->chk_live_gyoei != nullptr && fish->chk_live_gyoei(x, z, play)) printf("F");
        }
    }
    printf(" npcs %d\n", play->actor_info.list[ACTOR_PART_NPC].count);
}
