// The play scene's actor lists: scene start, making and deleting actors,
// the per-frame walk and draw walk, the field-item write-back and the
// searches.
#include "m_actor.h"
#include "services/m_lib.h"

#include "actor_neighbours.h"
#include "frame/brevik.h"
#include "m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_lights.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "villagers/m_npc.h"
#include "actor/structures/ac_structure.h"
#include "actor/furniture/ac_my_room.h"

#include <cstring>

// Indexed by an actor's part: 1 for parts 0 and 1, whose actors have their item written back to
// the field when deleted or saved. An actor of another part takes part only when its own
// restore_fg is 1; restores() joins the two tests.
static const s32 restore_flag[ACTOR_PART_NUM] = {1, 1, 0, 0, 0, 0, 0, 0};

// Which allocator served each live actor, so the memory goes back to it even
// when a clip appeared or went in the meantime.
enum ActorAllocator : u8 { ALLOC_ARENA, ALLOC_STRUCTURE, ALLOC_NPC };

// A null actor marks a free slot, so clearing that pointer is all it takes to release a note.
struct ActorAllocNote {
    Actor* actor;
    ActorAllocator allocator;
};

// Actor_info_make_actor lets at most ACTOR_TOTAL_LIMIT + 1 actors exist, 201 with the limit of
// 200, so the 208 slots hold a note for each of them.
static ActorAllocNote alloc_notes[ACTOR_TOTAL_LIMIT + 8];

static void alloc_note_set(Actor* actor, ActorAllocator allocator) {
    for (ActorAllocNote& n : alloc_notes) {
        if (n.actor == nullptr) {
            n = {actor, allocator};
            return;
        }
    }
}

// Finds and releases the note in one step, so it gives the right answer once per actor. An actor
// without a note counts as arena memory.
static ActorAllocator alloc_note_take(Actor* actor) {
    for (ActorAllocNote& n : alloc_notes) {
        if (n.actor == actor) {
            n.actor = nullptr;
            return n.allocator;
        }
    }
    return ALLOC_ARENA;
}

// Carries the allocator choice from Actor_malloc_actor_class to alloc_note_set. It describes the
// latest allocation, so the note has to be made before another actor is allocated.
static ActorAllocator pending_allocator = ALLOC_ARENA;

// ---------------------------------------------------------------- lists

void Actor_info_part_new(Actor_info* info, Actor* actor, u8 part) {
    // The part names the list the actor hangs in, and Actor_info_part_delete finds the list
    // through it. It must stay below ACTOR_PART_NUM and must not change while the actor is linked.
    actor->part = part;
    info->total++;
    Actor_list* list = &info->list[part];
    list->count++;
    actor->prev = nullptr;
    // New actors go in at the head. A walk already under way in this list therefore does not reach
    // them, while one added to a later part is met in the same walk.
    actor->next = list->head;
    if (list->head != nullptr) list->head->prev = actor;
    list->head = actor;
}

// Unlinks without freeing. The follower is returned because the actor's own links are cleared
// here, and a walk that deletes needs somewhere to go on from.
Actor* Actor_info_part_delete(Actor_info* info, Actor* actor) {
    Actor_list* list = &info->list[actor->part];
    Actor* next = actor->next;
    info->total--;
    list->count--;
    if (actor->prev != nullptr) {
        actor->prev->next = next;
    } else {
        // No predecessor means the actor was the head, so the list itself has to move on.
        list->head = next;
    }
    if (next != nullptr) next->prev = actor->prev;
    actor->prev = nullptr;
    actor->next = nullptr;
    return next;
}

// ---------------------------------------------------------------- overlay areas

void Actor_get_overlay_area(Actor_dlftbl* row, u64 size) {
    row->overlay_area = (row->overlay_flags & ACTOR_OVERLAY_HIGH) ? brevik_malloc_r((u32)size) : brevik_malloc((u32)size);
}

// A high area is neither freed nor forgotten: its pointer stays in the row. For other rows the
// pointer is cleared.
void Actor_free_overlay_area(Actor_dlftbl* row) {
    if (!(row->overlay_flags & ACTOR_OVERLAY_HIGH) && !(row->overlay_flags & ACTOR_OVERLAY_KEEP) &&
        row->overlay_area != nullptr) {
        brevik_free(row->overlay_area);
    }
    if (!(row->overlay_flags & ACTOR_OVERLAY_HIGH)) row->overlay_area = nullptr;
}

// Acts once the last actor of the kind is gone and the row still has an area. The top four bits of
// the name choose who frees it: 0x5012 gives 5 and goes to the structure clip, 0xD003 gives 13 and
// 0xE003 gives 14, both for the NPC clip. Without that clip or its procedure, the row's general
// path is taken.
void actor_free_check(Actor_dlftbl* row, u16 fg_name) {
    if (row->live_count != 0 || row->overlay_area == nullptr) return;
    u32 nibble = fg_name >> 12;
    if (nibble == 5) {
        Structure_clip* clip = (Structure_clip*)CLIP(CLIP_STRUCTURE);
        if (clip != nullptr && clip->free_overlay_area_proc != nullptr) {
            clip->free_overlay_area_proc(row);
            return;
        }
    } else if (nibble == 13 || nibble == 14) {
        Npc_clip* clip = (Npc_clip*)CLIP(CLIP_NPC);
        if (clip != nullptr && clip->free_overlay_area_proc != nullptr) {
            clip->free_overlay_area_proc(row);
            return;
        }
    }
    Actor_free_overlay_area(row);
}

// ---------------------------------------------------------------- making

s32 Actor_data_bank_regist_check_npc(s32*, Actor_profile*, Actor_dlftbl*, Game_play*, u16) { return 1; }

s32 Actor_data_bank_regist_check(s32* bank_idx, Actor_profile* profile, Actor_dlftbl* row, Game_play* play,
                                 u16 fg_name) {
    // The bank index comes by address so that the NPC check can fill it in. It is asked just for
    // NPC kinds whose caller gave no bank, which is what -1 means.
    if (profile->part == ACTOR_PART_NPC && *bank_idx == -1) {
        return Actor_data_bank_regist_check_npc(bank_idx, profile, row, play, fg_name);
    }
    return 1;
}

// Picks the memory source by the top four bits of the name, as actor_free_check does, and falls
// back to the arena when the clip or its procedure is absent. The result may be null, and the
// contents are not set up until Actor_init_actor_class.
Actor* Actor_malloc_actor_class(Actor_dlftbl*, u64 class_size, u16 fg_name) {
    u32 nibble = fg_name >> 12;
    // Reset first, so that a choice left from an earlier actor cannot be noted for one that falls
    // through to the arena.
    pending_allocator = ALLOC_ARENA;
    if (nibble == 5) {
        Structure_clip* clip = (Structure_clip*)CLIP(CLIP_STRUCTURE);
        if (clip != nullptr && clip->get_actor_area_proc != nullptr) {
            // The areas are one structure record each: a larger class would
            // be written past its area.
            if (class_size > sizeof(Structure_actor)) return nullptr;
            pending_allocator = ALLOC_STRUCTURE;
            return (Actor*)clip->get_actor_area_proc();
        }
    } else if (nibble == 13 || nibble == 14) {
        Npc_clip* clip = (Npc_clip*)CLIP(CLIP_NPC);
        if (clip != nullptr && clip->get_actor_area_proc != nullptr) {
            pending_allocator = ALLOC_NPC;
            Actor* actor = (Actor*)clip->get_actor_area_proc(class_size, "", 1);
            if (clip->dma_draw_data_proc != nullptr) {
                Npc_draw_data data = {};
                clip->dma_draw_data_proc(&data, fg_name);
            }
            return actor;
        }
    }
    return (Actor*)brevik_malloc((u32)class_size);
}

// The allocator comes from the actor's note and not from its name, since the clips may differ from
// those present when it was made. If the clip is gone, its area is not passed to the arena, which
// did not hand it out.
static void actor_free_memory(Actor* actor, ActorAllocator allocator) {
    switch (allocator) {
    case ALLOC_STRUCTURE: {
        Structure_clip* clip = (Structure_clip*)CLIP(CLIP_STRUCTURE);
        if (clip != nullptr && clip->free_actor_area_proc != nullptr) clip->free_actor_area_proc(actor);
        break;
    }
    case ALLOC_NPC: {
        Npc_clip* clip = (Npc_clip*)CLIP(CLIP_NPC);
        if (clip != nullptr && clip->free_actor_area_proc != nullptr) clip->free_actor_area_proc(actor);
        break;
    }
    case ALLOC_ARENA:
        brevik_free(actor);
        break;
    }
}

void Actor_init_actor_class(Actor* actor, Actor_profile* profile, Actor_dlftbl* row, Game_play* play,
                            s32 bank_idx, f32 x, f32 y, f32 z, s16 angle_x, s16 angle_y, s16 angle_z, s8 block_x,
                            s8 block_z, s16 move_list_idx, u16 fg_name, s16 arg) {
    // The whole class is cleared, not just the Actor header, so the fields a kind adds start at
    // zero too. This also wipes part and the list links, which is why linking has to come after
    // this call.
    std::memset(actor, 0, profile->class_size);
    actor->dlftbl = row;
    actor->id = profile->id;
    actor->flags = profile->flags;
    actor->bank_idx = (s16)bank_idx;
    actor->ct = profile->ct;
    actor->dt = profile->dt;
    actor->move = profile->move;
    actor->draw = profile->draw;
    actor->save = profile->save;
    actor->arg = arg;
    actor->scene = play->scene_no;
    // The start place is stored in home, and restore_fgdata later uses it to find the unit the
    // item belongs to, however far the actor has wandered.
    actor->home.position = {x, y, z};
    actor->home.angle = {angle_x, angle_y, angle_z};
    actor->block_x = block_x;
    actor->block_z = block_z;
    actor->move_list_idx = move_list_idx;
    actor->fg_name = fg_name;
}

// Makes an actor in a fixed order: checks, memory, note, record, list, NPC data, Actor_ct. It
// returns null before anything is linked or counted if a check or the allocation fails, so callers
// must test the result.
Actor* Actor_info_make_actor(Actor_info* info, Game_play* play, s16 id, f32 x, f32 y, f32 z, s16 angle_x,
                             s16 angle_y, s16 angle_z, s8 block_x, s8 block_z, s16 move_list_idx, u16 fg_name,
                             s16 arg, s8 npc_info_idx, s32 bank_idx) {
    // The test is made before the new actor is counted: with 200 alive one more is still made, and
    // with 201 the request is refused.
    if (info->total > ACTOR_TOTAL_LIMIT) return nullptr;
    if (id < 0 || id >= actor_dlftbls_num) return nullptr;
    Actor_dlftbl* row = &actor_dlftbls[id];
    Actor_profile* profile = row->profile;
    // Empty rows have no profile, so this also turns away ids that no kind defines. The size limit
    // keeps the later narrowing to u32 lossless.
    if (profile == nullptr || profile->class_size == 0 || profile->class_size > ACTOR_CLASS_SIZE_MAX) return nullptr;
    if (!Actor_data_bank_regist_check(&bank_idx, profile, row, play, fg_name)) return nullptr;

    Actor* actor = Actor_malloc_actor_class(row, profile->class_size, fg_name);
    if (actor == nullptr) {
        // No actor came of it, so if none of the kind is alive the row's area can go as well.
        // live_count has not been raised yet and needs no undoing.
        actor_free_check(row, fg_name);
        return nullptr;
    }
    alloc_note_set(actor, pending_allocator);
    // A u8 is wide enough, as no more than 201 actors exist in total.
    row->live_count++;
    Actor_init_actor_class(actor, profile, row, play, bank_idx, x, y, z, angle_x, angle_y, angle_z, block_x,
                           block_z, move_list_idx, fg_name, arg);
    // Linked before Actor_ct runs, so the actor can already be found by the searches during its
    // setup.
    Actor_info_part_new(info, actor, profile->part);
    mNpc_SetNpcinfo(actor, npc_info_idx);
    Actor_ct(actor, play);
    return actor;
}

Actor* Actor_info_make_child_actor(Actor_info* info, Actor* parent, Game_play* play, s16 id, f32 x, f32 y, f32 z,
                                   s16 angle_x, s16 angle_y, s16 angle_z, s16 move_list_idx, u16 fg_name,
                                   s16 arg, s32 bank_idx) {
    // Children get block -1, -1, which restorable() turns down, so as made they are not written
    // back to the field as items.
    Actor* child = Actor_info_make_actor(info, play, id, x, y, z, angle_x, angle_y, angle_z, -1, -1,
                                         move_list_idx, fg_name, arg, -1, bank_idx);
    if (child == nullptr) return nullptr;
    // The earlier child no longer has this parent: it must not keep a
    // pointer that outlives the parent.
    if (parent->child != nullptr && parent->child != child && parent->child->parent == parent) {
        parent->child->parent = nullptr;
    }
    parent->child = child;
    child->parent = parent;
    return child;
}

// ---------------------------------------------------------------- deleting

Actor* Actor_info_delete(Actor_info* info, Actor* actor, Game_play* play) {
    // Read now because the actor's memory is gone by the time the count is lowered.
    Actor_dlftbl* row = actor->dlftbl;
    // The item goes back first, while the name, home and block fields are still as the actor left
    // them, before Actor_dt runs.
    restore_fgdata_one(actor, play);
    Actor_dt(actor, play);
    Actor* next = Actor_info_part_delete(info, actor);
    // The note is released before the memory, so an actor made later at the same address cannot
    // match an old entry.
    actor_free_memory(actor, alloc_note_take(actor));
    if (row != nullptr) {
        // The guard keeps the u8 from wrapping from 0 to 255.
        if (row->live_count > 0) row->live_count--;
        // Rows carry no module data here, so there is never an area to give back.
    }
    return next;
}

// ---------------------------------------------------------------- scene start and end

static Actor* make_plain(Game_play* play, Actor_info* info, s16 id) {
    // The name 0 and block -1, -1 mark an actor that stands for no field item; the last two -1
    // values mean no NPC info index and no bank.
    return Actor_info_make_actor(info, play, id, 0.0f, 0.0f, 0.0f, 0, 0, 0, -1, -1, -1, 0, -1, -1, -1);
}

static Actor* make_from_data(Game_play* play, Actor_info* info, const Actor_data* d) {
    // A scene's list names kinds only: a character placed by it is known by
    // the NPC id its profile carries.
    u16 name = 0;
    // The range is tested here as well because the row is read before Actor_info_make_actor makes
    // its own check.
    if (d->profile >= 0 && d->profile < actor_dlftbls_num) {
        const Actor_profile* profile = actor_dlftbls[d->profile].profile;
        // The name matters beyond identity: its top four bits decide which allocator serves the
        // actor. Kinds outside the NPC part keep 0 and come from the arena.
        if (profile != nullptr && profile->part == ACTOR_PART_NPC) name = profile->name;
    }
    return Actor_info_make_actor(info, play, d->profile, (f32)d->position.x, (f32)d->position.y,
                                 (f32)d->position.z, d->angle.x, d->angle.y, d->angle.z, -1, -1, -1, name, d->arg, -1,
                                 -1);
}

// Fills the lists in a set order: the two start ids, the player, the background item actor, the
// control actors, then the scene's own actors after the exchange bank is registered. It forgets
// the old lists without freeing them, so Actor_info_dt must have emptied them first.
void Actor_info_ct(Game_play* play, Actor_info* info, const Actor_data* player_data) {
    std::memset(info, 0, sizeof(*info));
    actor_dlftbls_init();
    MtxF_clear(&play->projection_view_mtx);
    MtxF_clear(&play->billboard_mtxf);
    for (Actor_dlftbl& row : actor_dlftbls) {
        row.overlay_area = nullptr;
        row.live_count = 0;
    }
    // Lookups take the first matching pointer, so a leftover note could give a new actor at the
    // same address the wrong allocator.
    for (ActorAllocNote& n : alloc_notes) n.actor = nullptr;

    // Set before the loop below, so id 91 is made as the first start actor and the field is then
    // put back to ACTOR_PROFILE_NONE.
    if (mEv_CheckFirstJob() == 1) common_data.profile_no_a = 91;
    s16* start_ids[2] = {&common_data.profile_no_a, &common_data.profile_no_b};
    for (s16* id : start_ids) {
        if (*id != ACTOR_PROFILE_NONE) make_plain(play, info, *id);
        *id = ACTOR_PROFILE_NONE;
    }

    if (player_data != nullptr) {
        Actor* player = make_from_data(play, info, player_data);
        if (player != nullptr) {
            // The height in the start record is replaced by the ground height at that place before
            // the position is passed on.
            player->world.position.y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, player->world.position, 0.0f);
            mFI_SetBearActor(play, 0, player->world.position.x, player->world.position.z);
        }
    }

    if (common_data.bg_item_profile != 0) make_plain(play, info, common_data.bg_item_profile);

    if (play->ctrl_actor_data != nullptr) {
        for (u32 i = 0; i < play->ctrl_actor_data_count; i++) make_plain(play, info, play->ctrl_actor_data[i]);
    }
    // The count is zeroed so the same list is not used twice; the scene actors' count is handled
    // alike below.
    play->ctrl_actor_data_count = 0;

    mSc_regist_initial_exchange_bank(play);

    if (play->actor_data != nullptr) {
        for (u32 i = 0; i < play->actor_data_count; i++) make_from_data(play, info, &play->actor_data[i]);
    }
    play->actor_data_count = 0;
}

void Actor_info_dt(Actor_info* info, Game_play* play) {
    for (Actor_list& list : info->list) {
        // Each deletion hands back the follower, and each actor's field item is written back on
        // the way. The table of kinds is cleaned up last because deletion still uses the rows.
        Actor* actor = list.head;
        while (actor != nullptr) actor = Actor_info_delete(info, actor, play);
    }
    actor_dlftbls_cleanup();
}

// ---------------------------------------------------------------- the walks

enum {
    // Progress marks for the walk, mostly in before and after pairs. A value left at 152, for
    // example, means the walk was still inside an actor's constructor.
    STEP_START = 151,
    STEP_CT_BEFORE = 152,
    STEP_CT_AFTER = 153,
    STEP_BANK_DELETE_BEFORE = 154,
    STEP_BANK_DELETE_AFTER = 155,
    STEP_INFO_DELETE_BEFORE = 156,
    STEP_INFO_DELETE_AFTER = 157,
    STEP_DT_BEFORE = 158,
    STEP_DT_AFTER = 159,
    STEP_DISTANCE = 160,
    STEP_MOVE_BEFORE = 161,
    STEP_MOVE_AFTER = 162,
    STEP_END = 163,
};

// Each actor takes one of five ways per walk: construct, start deletion because its bank check
// fails, free, destroy but keep until it is no longer marked drawn, or move. The order of the
// tests matters: a pending constructor comes before everything else, so an actor is not moved in
// the walk that constructs it.
void Actor_info_call_actor(Game_play* play, Actor_info* info) {
    Game* game = &play->game;
    Actor* player = get_player_actor_withoutCheck(play);
    // The field still has to be moved when there is no player, and the origin stands in for the
    // position then.
    xyz_t player_pos = player != nullptr ? player->world.position : xyz_t{0.0f, 0.0f, 0.0f};
    mFI_FieldMove(player_pos);
    mBI_move(play);

    for (Actor_list& list : info->list) {
        Actor* actor = list.head;
        while (actor != nullptr) {
            Actor* next;
            // The cast keeps the low eight bits, so ids above 255 wrap: 259 is recorded as 3.
            game->doing_point = (u8)actor->id;
            game->doing_point_specific = STEP_START;
            // Bounds a fall without end: a height of -30000 becomes -25000.
            if (actor->world.position.y < -25000.0f) actor->world.position.y = -25000.0f;

            if (actor->ct != nullptr) {
                if (Actor_data_bank_dma_end_check(actor, play) == 1) {
                    game->doing_point_specific = STEP_CT_BEFORE;
                    mActor_proc ct = actor->ct;
                    ct(actor, play);
                    // Cleared after the call: a null ct is what marks the actor as constructed,
                    // for this walk and for the draw walk, which skips actors that still have one.
                    actor->ct = nullptr;
                    game->doing_point_specific = STEP_CT_AFTER;
                }
                next = actor->next;
            } else if (Actor_data_bank_dma_end_check(actor, play) != 1) {
                game->doing_point_specific = STEP_BANK_DELETE_BEFORE;
                // The actor stays linked after this call, so its follower can still be read from
                // it.
                Actor_delete(actor);
                game->doing_point_specific = STEP_BANK_DELETE_AFTER;
                next = actor->next;
            } else if (actor->move == nullptr) {
                // A null move means the actor is on its way out. One marked drawn by the last draw
                // walk is kept for now; the draw walk resets the mark, and a later walk then frees
                // it.
                if (!actor->drawn) {
                    game->doing_point_specific = STEP_INFO_DELETE_BEFORE;
                    // The actor is freed inside this call, so nothing may be read from it
                    // afterwards.
                    next = Actor_info_delete(info, actor, play);
                    game->doing_point_specific = STEP_INFO_DELETE_AFTER;
                } else {
                    game->doing_point_specific = STEP_DT_BEFORE;
                    // Actor_info_delete calls Actor_dt again when the actor is finally freed, so
                    // it has to accept being called more than once.
                    Actor_dt(actor, play);
                    game->doing_point_specific = STEP_DT_AFTER;
                    next = actor->next;
                }
            } else {
                // Saved before the move, so the way covered in this frame can be worked out
                // afterwards.
                actor->last_world_pos = actor->world.position;
                game->doing_point_specific = STEP_DISTANCE;
                if (player != nullptr) {
                    actor->player_dist_xz = search_position_distanceXZ(&actor->world.position, &player->world.position);
                    // Positive when the player is higher. The squared distance joins both parts:
                    // 30 across and 40 up give 900 + 1600 = 2500.
                    actor->player_dy = player->world.position.y - actor->world.position.y;
                    actor->player_dist_sq =
                        actor->player_dist_xz * actor->player_dist_xz + actor->player_dy * actor->player_dy;
                    actor->player_angle_y = search_position_angleY(&actor->world.position, &player->world.position);
                }
                actor->flags &= ~ACTOR_STATE_FRAME_CLEARED;
                // The in-view bit comes from the last draw walk's cull check. Flag 0x20 alone does
                // not match the mask 0x50, so such an actor is drawn out of view but does not move
                // there, while NPCs move wherever they are.
                if ((actor->flags & (ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_CULL)) ||
                    actor->part == ACTOR_PART_NPC) {
                    game->doing_point_specific = STEP_MOVE_BEFORE;
                    actor->move(actor, play);
                    game->doing_point_specific = STEP_MOVE_AFTER;
                }
                // Cleared after the move, so the move can still read the hits gathered since the
                // last walk. It is cleared even when the move was skipped.
                CollisionCheck_Status_Clear(&actor->col_status);
                // Read after the move, since the move may have changed the list behind this actor.
                next = actor->next;
            }
            actor = next;
        }
    }
    game->doing_point_specific = STEP_END;
}

// Projects and cull-checks each actor, then draws it or, when it is out of view, lets the delete
// check look at it. The cull result also steers the next move walk, so it is worked out even for
// actors that are filtered out or have no draw procedure.
void Actor_info_draw_actor(Game_play* play, Actor_info* info) {
    Game_play_draw_chk_proc filter = play->draw_chk_proc;
    for (Actor_list& list : info->list) {
        for (Actor* actor = list.head; actor != nullptr; actor = actor->next) {
            Skin_Matrix_PrjMulVector(&play->projection_view_mtx, &actor->world.position, &actor->projected_pos,
                                     &actor->projected_w);
            Actor_cull_check(actor);
            s32 filtered = filter != nullptr ? filter(actor, play) : 0;
            // Reset before any of the skips, so an actor not drawn this time loses the mark and
            // Actor_info_call_actor may free it.
            actor->drawn = 0;
            if (filtered != 0 || actor->ct != nullptr || actor->draw == nullptr) continue;
            if (actor->flags & (ACTOR_STATE_NO_DRAW_WHILE_CULLED | ACTOR_STATE_NO_CULL)) {
                // An actor that is in view but hidden ends here: it is not drawn, and it is not
                // offered to the delete check either.
                if (!(actor->flags & ACTOR_STATE_INVISIBLE) && !actor->talk_hidden && !actor->drawn_by_owner) {
                    Actor_draw(play, actor);
                    actor->drawn = 1;
                }
            } else {
                // The loop reads actor->next after this call, so the check must leave the actor
                // linked and its memory in place.
                Actor_delete_check(actor, play);
            }
        }
    }
    Light_list_point_draw(play);
}

// ---------------------------------------------------------------- field items

static bool quiet_name(u16 fg_name) { return (fg_name >> 12) == 8 || (fg_name >= 0xA008 && fg_name <= 0xA010); }

// An actor stands for a field item just when it has a name, no move list entry and a real block.
// Actors from scene lists carry block -1 and fail here, even when they were given an NPC name.
static bool restorable(const Actor* actor) {
    return actor->fg_name != 0 && actor->move_list_idx == -1 && actor->block_x >= 0 && actor->block_z >= 0;
}

void restore_fgdata(Actor* actor, Game_play*) {
    bool quiet = quiet_name(actor->fg_name);
    // A counter and not a flag, so quiet stretches can nest; it is raised and lowered by the same
    // saved test, which keeps it balanced.
    if (quiet) pc_mp_fg_quiet++;
    if (restorable(actor)) {
        if ((actor->fg_name >> 12) == 8) {
            // A copy, because the search is given its address and may change it, while home must
            // stay as it is. If the search reports no unit, the item is not written.
            xyz_t position = actor->home.position;
            if (mFI_search_unit_around(&position, 0)) mFI_SetFG_common(actor->fg_name, position, 1);
        } else {
            mFI_SetFG_common(actor->fg_name, actor->home.position, 1);
        }
    }
    if (quiet) pc_mp_fg_quiet--;
}

static bool restores(const Actor* actor) { return restore_flag[actor->part] == 1 || actor->restore_fg == 1; }

void restore_fgdata_one(Actor* actor, Game_play* play) {
    if (restores(actor)) restore_fgdata(actor, play);
}

void restore_fgdata_all(Game_play* play) {
    for (Actor_list& list : play->actor_info.list) {
        for (Actor* actor = list.head; actor != nullptr; actor = actor->next) restore_fgdata_one(actor, play);
    }
}

// Runs the save procedures first and writes the field items after, so the items reflect what those
// procedures changed.
void Actor_info_save_actor(Game_play* play) {
    for (Actor_list& list : play->actor_info.list) {
        for (Actor* actor = list.head; actor != nullptr; actor = actor->next) {
            if (actor->save != nullptr) {
                mActor_proc save = actor->save;
                save(actor, play);
                // Cleared so that a second save pass does not run the procedure again.
                actor->save = nullptr;
            }
        }
    }
    restore_fgdata_all(play);
}

// The offset of an item slot inside the town save area, or -1.
static s64 save_area_offset(const u16* slot) {
    if (slot == nullptr) return -1;
    const u8* base = reinterpret_cast<const u8*>(&common_data);
    const u8* p = reinterpret_cast<const u8*>(slot);
    if (p < base || p + sizeof(u16) > base + COMMON_DATA_SAVE_DATA_SIZE) return -1;
    return p - base;
}

#define PROFILE_VILLAGER_HOUSE 40

// The copy must already hold the save area's contents, since one slot below is read back from it,
// and it must be COMMON_DATA_SAVE_DATA_SIZE bytes long. The live layer is used just to find where
// a slot lies.
void Actor_info_PC_restore_fgdata_copy(Game_play* play, u8* copy) {
    if (copy == nullptr) return;
    for (Actor_list& list : play->actor_info.list) {
        for (Actor* actor = list.head; actor != nullptr; actor = actor->next) {
            if (!restores(actor)) continue;
            // Names 0x8000 to 0x8FFF are left out here, unlike in restore_fgdata, which searches
            // for a unit around home for them.
            if (restorable(actor) && (actor->fg_name >> 12) != 8) {
                s64 offset = save_area_offset(mFI_GetUnitFG(actor->home.position));
                if (offset >= 0) {
                    // These two names are saved as an empty slot: 0x580A is written as 0, while
                    // 0x5809 would be written as it is.
                    u16 value = (actor->fg_name == 0x580A || actor->fg_name == 0x580B) ? 0 : actor->fg_name;
                    // Copied as bytes because the copy is a plain byte pointer with no promise of
                    // u16 alignment.
                    std::memcpy(copy + offset, &value, sizeof(value));
                }
            }
            if (actor->id == PROFILE_VILLAGER_HOUSE) {
                // Uses where the house stands now, not its home, and looks 80 units further along
                // z.
                xyz_t front = actor->world.position;
                front.z += 80.0f;
                s64 offset = save_area_offset(mFI_GetUnitFG(front));
                if (offset >= 0) {
                    u16 value;
                    std::memcpy(&value, copy + offset, sizeof(value));
                    // The value is taken from the copy, so writes made earlier in this walk count.
                    // 0xFFFF alone is cleared to 0; any other item there stays.
                    if (value == 0xFFFF) {
                        value = 0;
                        std::memcpy(copy + offset, &value, sizeof(value));
                    }
                }
            }
        }
    }
    // A built house room holds the items kept in its furniture off the
    // layers; the copy gets them back so a save made now keeps them.
    aMR_PC_StorageIntoCopy(copy, COMMON_DATA_SAVE_DATA_SIZE);
}

// ---------------------------------------------------------------- searches

Actor* Actor_info_name_search_sub(Actor* actor, s16 id) {
    // Lists grow at the head, so among several actors of one kind the most recently made is found.
    // Actors not yet constructed or waiting to be freed are found too. A null start gives null.
    for (; actor != nullptr; actor = actor->next) {
        if (actor->id == id) return actor;
    }
    return nullptr;
}

Actor* Actor_info_name_search(Actor_info* info, s16 id, s32 part) {
    // Searches one part per call: a number outside 0 to 7, -1 included, gives null and does not
    // mean every part.
    if (part < 0 || part >= ACTOR_PART_NUM) return nullptr;
    return Actor_info_name_search_sub(info->list[part].head, id);
}

// Compares the full 16-bit name and follows the same newest-first order. Searching for 0 finds the
// first actor that has no name.
Actor* Actor_info_fgName_search_sub(Actor* actor, u16 fg_name) {
    for (; actor != nullptr; actor = actor->next) {
        if (actor->fg_name == fg_name) return actor;
    }
    return nullptr;
}

Actor* Actor_info_fgName_search(Actor_info* info, u16 fg_name, s32 part) {
    if (part < 0 || part >= ACTOR_PART_NUM) return nullptr;
    return Actor_info_fgName_search_sub(info->list[part].head, fg_name);
}
