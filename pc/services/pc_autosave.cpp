// The autosave. A save is a snapshot of the town image written over both
// copies of the town's file in its card folder. The write goes through the
// card layer's transactions: both copies change together when the write's
// batch commits, so a kill at any instant leaves the old or the new file,
// never a torn one. The file is never created here; only the game's own
// first save of a new town makes it.
#include "pc_autosave.h"
#include "pc_autosave_hooks.h"

#include "pc_main.h"
#include "pc_port_menus.h"
#include "pc_settings.h"
#include "pc_ko_codec.h"
#include "sdk/card.h"
#include "sdk/vi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

u32 mCD_PC_LandFileInfo(const char** name, u32* file_size, u32* main_offset, u32* backup_offset);
u16 mFRm_GetFlatCheckSum(const void* block, u32 size, u16 current);
s32 mPr_NullCheckPersonalID(const struct Personal_id* pid);

namespace {

constexpr u32 kImage = 0x2E000;
constexpr u32 kStorageSpan = 0x2D800;
constexpr u32 kChecksumAt = 0x12;
constexpr u32 kNameAt = 0x14;
constexpr u32 kIdAt = 0x1C;
constexpr u32 kPlayersAt = 0x1C0;
constexpr u32 kPlayerSize = 0x26A0;
constexpr u32 kRetryMs = 30000;
constexpr u32 kSceneGapMs = 20000;

const PCAutosaveWorld* s_world = nullptr;
u8* s_buf = nullptr;
u8* s_file = nullptr;
bool s_by_hand = false;
Game_play* s_play = nullptr;
u32 s_last_ms = 0;
u32 s_quiet_since = 0;
s32 s_why = 0;
u32 s_first_due_frame = 0;
bool s_first_due = false;  // s_first_due_frame holds the frame it became due
u32 s_first_try_ms = 0;
bool s_town_made = false;
bool s_stopped = false;

// A save is made in steps that may end in later frames: the game's own
// first save answers busy while its commit runs on the card's thread, and
// every write's commit runs there too, so no frame waits for the disk. The
// snapshot is taken whole in the frame the save starts; only the commit of
// bytes already written is left to the thread, so the game's records may
// change meanwhile. While a save is under way no other one starts: a save
// by hand asked meanwhile waits for its end, the timer does not run.
enum class Wait { none, game_save, commit };
// Who asked for the save: what its answer is for.
enum class Asker { by_hand, first_save, timer, other };
struct Pending {
    Wait wait = Wait::none;
    Asker asker = Asker::other;
    const char* label = "";
    bool in_house = false;
    bool traveller = false;
    s32 slot = -1;
    u32 batch = 0;  // the card batch whose commit runs
    // The first save wrote the town into the new file within the game's own
    // commit (into_new_file): nothing is left to write once it is made.
    bool in_game_commit = false;
};
Pending s_pending;
// save_now's answer while the save goes on in later frames.
constexpr s32 kPending = 2;
// The game's first save still running (its commit in the background).
constexpr s32 kGameSaveBusy = 25;

const PCAutosaveWorld& world() { return s_world ? *s_world : *pc_autosave_game_world(); }
u32 now() { return world().ticks(); }

bool buffers() {
    if (!s_buf) s_buf = static_cast<u8*>(calloc(1, kImage));
    if (!s_file) s_file = static_cast<u8*>(calloc(1, kImage));
    return s_buf && s_file;
}

// Notes in the menus' language.
void notify(const char* english, const char* korean) { world().notify(pc_gui_korean() ? korean : english); }

// `quitting`: the quit comes from the pause menu (or the window) while the
// menu holds the game still, so the open menu does not make the moment busy;
// otherwise quitting from the menu could never save.
bool quiet_place(Game_play* play, bool outdoors_only, bool by_hand, bool quitting = false) {
    const PCAutosaveWorld& w = world();
    s_why = 1;
    if (!play || w.change_requested(play) || (w.paused() && !quitting)) return false;
    s_why = 2;
    if (!w.message_hidden() || w.submenu_open(play)) return false;
    s_why = 3;
    const s32 kind = w.field_id() & 0xF000;
    if (kind == 0x6000 && !by_hand) return false;
    if (w.on_island()) return false;
    if (outdoors_only && (w.scene_no() != 7 || kind != 0)) return false;
    s_why = 4;
    if (!w.has_player_actor(play)) return false;
    const s32 action = w.player_action(play);
    if (action < 7 || action > 10) {
        s_quiet_since = now();
        return false;
    }
    s_why = 5;
    if (by_hand) return true;
    return now() - s_quiet_since > 2999;
}

struct FileName {
    char name[40];
    u32 part1;
    u32 part2;
};

FileName land_file() {
    FileName f{};
    u32 size = 0;
    const char* name = nullptr;
    mCD_PC_LandFileInfo(&name, &size, &f.part1, &f.part2);
    if (name != nullptr) std::snprintf(f.name, sizeof f.name, "%s", name);
    return f;
}

// Reads part 1 of the slot's town file into `into`. A missing file is a
// failure.
bool read_part1(s32 slot, u8* into) {
    const FileName f = land_file();
    if (f.name[0] == 0) return false;
    CARDFileInfo info;
    if (CARDOpen(slot, f.name, &info) != CARD_RESULT_READY) return false;
    const bool ok = CARDRead(&info, into, kImage, static_cast<s32>(f.part1)) == CARD_RESULT_READY;
    return CARDClose(&info) == CARD_RESULT_READY && ok;
}

// Writes `image` over both parts of the slot's town file in one batch of
// the card: CARD_RESULT_READY once it is on the card, CARD_RESULT_BUSY
// while the batch's commit runs in the background (its number in *batch),
// else a failure. A missing file is a failure; so is a file a card
// procedure holds open or a procedure's batch still open (their commits
// would take our writes along, or ours theirs).
s32 write_start(s32 slot, const u8* image, u32* batch) {
    const FileName f = land_file();
    if (f.name[0] == 0 || pc_card_file_in_use(slot, f.name) || pc_card_batch_active()) return CARD_RESULT_FATAL_ERROR;
    pc_card_batch_begin();
    CARDFileInfo info;
    bool ok = CARDOpen(slot, f.name, &info) == CARD_RESULT_READY;
    if (ok && (CARDWrite(&info, image, kImage, static_cast<s32>(f.part1)) != CARD_RESULT_READY ||
               CARDWrite(&info, image, kImage, static_cast<s32>(f.part2)) != CARD_RESULT_READY)) {
        pc_card_discard(&info);
        ok = false;
    } else if (ok) {
        ok = CARDClose(&info) == CARD_RESULT_READY;
    }
    const s32 c = pc_card_batch_end();
    *batch = pc_card_batch_serial();
    return ok ? c : CARD_RESULT_IOERROR;
}

u16 rd16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }

bool holds_town(const u8* image, u16 id, const u8* name) {
    return rd16(image + kIdAt) == id && memcmp(image + kNameAt, name, 6) == 0;
}

s32 town_card(u16 id, const u8* name) {
    for (s32 slot = 0; slot < 2; slot++) {
        if (read_part1(slot, s_file) && holds_town(s_file, id, name)) return slot;
    }
    return -1;
}

bool refused_by_run(bool by_hand) {
    if (!g_pc_settings.autosave && !by_hand) return true;
    if (s_stopped) return true;
    if (g_pc_deterministic && !g_pc_autosave_test) return true;
    return false;
}

// The end of a write: 1 when its commit succeeded, else 0.
s32 written(s32 commit) {
    s_pending.wait = Wait::none;
    if (commit != CARD_RESULT_READY) return 0;
    if (s_pending.traveller)
        printf("[AUTOSAVE] %s: the traveller's own town (card %c)\n", s_pending.label, 'A' + s_pending.slot);
    else
        printf("[AUTOSAVE] %s (card %c)\n", s_pending.label, 'A' + s_pending.slot);
    s_last_ms = now();
    return 1;
}

s32 write_image(s32 slot, const u8* image, bool traveller) {
    s_pending.slot = slot;
    s_pending.traveller = traveller;
    const s32 c = write_start(slot, image, &s_pending.batch);
    if (c != CARD_RESULT_BUSY) return written(c);
    s_pending.wait = Wait::commit;
    return kPending;
}

// A save by hand in the house keeps the items inside the furniture.
void storage_into_snapshot() {
    if (!s_pending.in_house) return;
    world().storage_into_copy(s_buf, kStorageSpan);
    s_buf[kChecksumAt] = 0;
    s_buf[kChecksumAt + 1] = 0;
    const u16 sum = mFRm_GetFlatCheckSum(s_buf, kImage, 0);
    s_buf[kChecksumAt] = static_cast<u8>(sum);
    s_buf[kChecksumAt + 1] = static_cast<u8>(sum >> 8);
}

s32 write_snapshot() {
    storage_into_snapshot();
    const s32 slot = town_card(rd16(s_buf + kIdAt), s_buf + kNameAt);
    if (slot < 0) {
        if (g_pc_verbose) printf("[AUTOSAVE] %s: no file of this town (card %d)\n", s_pending.label, slot);
        return 0;
    }
    return write_image(slot, s_buf, false);
}

// The town written into the file the game's first save has just made,
// inside the game's card batch before it commits: the snapshot, taken now,
// goes over both parts, and one commit makes the file as the autosave
// leaves it. Writing it after the game's commit instead cost a second
// transaction over the whole file (its copy, the parts written again, its
// own syncs and rename) for what the game had just written. Where a card
// before this one holds the same town (the usual search would pick that
// one), or the write fails, nothing is written here and the town is
// written the usual way once the game's save is made.
Game_play* s_new_file_play;

// Writes what differs between the part the file holds and the snapshot, in
// runs of whole sectors: the game's steps have just written their image of
// the same moment there, which the snapshot mostly repeats.
bool write_changes(CARDFileInfo* info, u32 part) {
    static_assert(kImage % CARD_SECTOR_SIZE == 0);
    if (CARDRead(info, s_file, kImage, static_cast<s32>(part)) != CARD_RESULT_READY) return false;
    const auto same = [](u32 at) { return memcmp(s_file + at, s_buf + at, CARD_SECTOR_SIZE) == 0; };
    for (u32 at = 0; at < kImage;) {
        if (same(at)) {
            at += CARD_SECTOR_SIZE;
            continue;
        }
        u32 end = at + CARD_SECTOR_SIZE;
        while (end < kImage && !same(end)) end += CARD_SECTOR_SIZE;
        if (CARDWrite(info, s_buf + at, static_cast<s32>(end - at), static_cast<s32>(part + at)) != CARD_RESULT_READY)
            return false;
        at = end;
    }
    return true;
}

void into_new_file(s32 slot) {
    const PCAutosaveWorld& w = world();
    if (slot < 0 || slot > 1 || !w.snapshot(s_buf, s_new_file_play)) return;
    storage_into_snapshot();
    for (s32 before = 0; before < slot; before++) {
        if (read_part1(before, s_file) && holds_town(s_file, rd16(s_buf + kIdAt), s_buf + kNameAt)) return;
    }
    const FileName f = land_file();
    if (f.name[0] == 0 || pc_card_file_in_use(slot, f.name)) return;
    CARDFileInfo info;
    if (CARDOpen(slot, f.name, &info) != CARD_RESULT_READY) return;
    if (!write_changes(&info, f.part1) || !write_changes(&info, f.part2)) {
        pc_card_discard(&info);  // the file as the game's steps left it
        return;
    }
    if (CARDClose(&info) != CARD_RESULT_READY) return;
    s_pending.slot = slot;
    s_pending.traveller = false;
    s_pending.in_game_commit = true;
}

// The game's own first save, asked again each frame while its commit runs.
s32 game_save_step(Game_play* play) {
    const PCAutosaveWorld& w = world();
    s_new_file_play = play;
    const s32 made = w.first_save(into_new_file);
    if (made == kGameSaveBusy) {
        s_pending.wait = Wait::game_save;
        return kPending;
    }
    s_pending.wait = Wait::none;
    if (made != 1) {
        if (g_pc_verbose) printf("[AUTOSAVE] %s: not now (the Wobblet would not save either)\n", s_pending.label);
        return -1;
    }
    printf("[AUTOSAVE] %s: the town's first save (a new town file)\n", s_pending.label);
    s_town_made = true;
    notify("Autosave: the town is saved for the first time; it now saves by itself.",
           "자동 저장: 마을을 처음으로 저장했습니다. 이제부터 자동으로 저장됩니다.");
    if (s_pending.in_game_commit) return written(CARD_RESULT_READY);
    if (!w.snapshot(s_buf, play)) {
        s_last_ms = now();
        return 1;
    }
    return write_snapshot();
}

// One save: 1 saved, 0 not saved, -1 the game refuses saving now, or
// kPending while it goes on in later frames (save_step).
s32 save_now(Game_play* play, Asker asker, const char* label, bool by_hand, bool in_house) {
    const PCAutosaveWorld& w = world();
    if (refused_by_run(by_hand) || w.player_no() < 0 || !buffers()) return 0;
    s_pending = Pending{};
    s_pending.asker = asker;
    s_pending.label = label;
    s_pending.in_house = in_house && by_hand;
    if (w.player_no() == 4) {
        u16 id = 0;
        u8 name[6] = {};
        w.own_town(&id, name);
        const s32 slot = town_card(id, name);
        if (slot < 0 || !w.patch_traveller(s_file)) return 0;
        return write_image(slot, s_file, true);
    }
    if (!w.snapshot(s_buf, play)) return game_save_step(play);
    return write_snapshot();
}

// The save under way taken one step on: kPending while it still waits.
s32 save_step(Game_play* play) {
    switch (s_pending.wait) {
    case Wait::game_save: return game_save_step(play);
    case Wait::commit: {
        const s32 c = pc_card_batch_result(s_pending.batch);
        return c == CARD_RESULT_BUSY ? kPending : written(c);
    }
    case Wait::none: break;
    }
    return 0;
}

void first_saved(s32 r) {
    if (r != 1) return;
    printf("[AUTOSAVE] frame %u: the first save, %u frames after the villager\n", pc_frame_counter,
           pc_frame_counter - s_first_due_frame);
    if (!s_town_made)
        notify("Autosave: saved for the first time; it now saves by itself.",
               "자동 저장: 처음으로 저장했습니다. 이제부터 자동으로 저장됩니다.");
}

u32 interval_ms() { return static_cast<u32>(g_pc_settings.autosave_every) * 60000u; }

// What the save's answer does for the one who asked.
void save_ended(Asker asker, s32 r) {
    switch (asker) {
    case Asker::by_hand:
        if (r == 1)
            notify("Saved.", "저장했습니다.");
        else if (r == -1)
            notify("The game does not allow saving now. On the first day, saving starts once you have met a villager.",
                   "지금은 게임이 저장을 허락하지 않습니다. 첫날에는 주민을 만난 뒤부터 저장할 수 있습니다.");
        else
            notify("Could not save.", "저장하지 못했습니다.");
        break;
    case Asker::first_save: first_saved(r); break;
    case Asker::timer:
        if (r != 1) s_last_ms = now() - interval_ms() + kRetryMs;
        break;
    case Asker::other: break;
    }
}

// A save's answer now, or once it has ended in a later frame.
void settle(Asker asker, s32 r) {
    if (r != kPending) save_ended(asker, r);
}

// The save under way taken to its end, waiting for the disk (a quit, a
// scene change, a deletion).
void finish_pending(Game_play* play) {
    while (s_pending.wait != Wait::none) {
        const Asker asker = s_pending.asker;
        const s32 r = save_step(play);
        if (r == kPending) {
            pc_card_batch_wait();
            continue;
        }
        save_ended(asker, r);
    }
}

void save_by_hand(Game_play* play) {
    if (quiet_place(play, false, true)) {
        const bool in_house = (world().field_id() & 0xF000) == 0x6000;
        settle(Asker::by_hand, save_now(play, Asker::by_hand, "by hand", true, in_house));
        return;
    }
    switch (s_why) {
    case 2: notify("Close the conversation or menu first, then save.", "대화나 메뉴를 먼저 닫은 뒤 저장하세요."); break;
    case 3: notify("You cannot save on the island.", "섬에서는 저장할 수 없습니다."); break;
    case 4: notify("Finish what you are doing first, then save.", "하던 일을 먼저 마친 뒤 저장하세요."); break;
    default: notify("You cannot save right now.", "지금은 저장할 수 없습니다."); break;
    }
    printf("[AUTOSAVE] by hand: not now (%d)\n", s_why);
}

bool first_save(Game_play* play) {
    if (!world().first_save_due()) {
        s_first_due_frame = 0;
        s_first_due = false;
        return false;
    }
    if (!s_first_due) {
        s_first_due = true;
        s_first_due_frame = pc_frame_counter;
        printf("[AUTOSAVE] frame %u: a villager met, the first save can be made\n", pc_frame_counter);
    }
    if (s_first_try_ms != 0 && now() - s_first_try_ms <= kRetryMs - 1) return true;
    if (!quiet_place(play, false, false)) return true;
    s_town_made = false;
    const s32 r = save_now(play, Asker::first_save, "after meeting the first villager", false, false);
    s_first_try_ms = now();
    settle(Asker::first_save, r);
    return true;
}

bool startup_scene(s32 scene) {
    switch (scene) {
    case 15: case 16: case 49:            // the intro
    case 19: case 27: case 28: case 34:   // player select
    case 33:                              // the title demo
        return true;
    default: return false;
    }
}

}  // namespace

void pc_autosave_request_save(void) { s_by_hand = true; }

void pc_autosave_frame(void* game) {
    const PCAutosaveWorld& w = world();
    Game_play* play = game ? w.play_of(game) : nullptr;
    s_play = play;
    bool first_ended = false;
    if (s_pending.wait != Wait::none) {
        // A deterministic run sees the end on the frame after the save
        // began, however fast its disk.
        if (g_pc_deterministic) pc_card_batch_wait();
        const Asker asker = s_pending.asker;
        const s32 r = save_step(play);
        if (r == kPending) return;
        save_ended(asker, r);
        first_ended = asker == Asker::first_save;
    }
    if (s_by_hand) {
        s_by_hand = false;
        save_by_hand(play);
    }
    if (!play || !g_pc_settings.autosave || s_pending.wait != Wait::none) return;
    if (s_last_ms == 0) s_last_ms = now();
    if (first_ended || first_save(play)) return;
    const u32 interval = interval_ms();
    if (now() - s_last_ms < interval) return;
    if (quiet_place(play, true, false)) {
        settle(Asker::timer, save_now(play, Asker::timer, "on the timer", false, false));
    } else if (g_pc_verbose && now() % 5000 < 20) {
        printf("[AUTOSAVE] waiting for a quiet moment outside (%d)\n", s_why);
    }
}

void pc_autosave_scene_end(void) {
    const PCAutosaveWorld& w = world();
    const s32 left = w.last_scene();
    finish_pending(nullptr);
    s_play = nullptr;
    if (w.title_demo() != 0 || startup_scene(left)) return;
    if (s_last_ms != 0 && now() - s_last_ms < kSceneGapMs) return;
    settle(Asker::other, save_now(nullptr, Asker::other, "between scenes", false, false));
}

s32 pc_autosave_quit_saves(void) {
    return s_play && !refused_by_run(false) && quiet_place(s_play, false, false, true) ? 1 : 0;
}

s32 pc_autosave_quit_loses(void) {
    return s_play && !refused_by_run(false) && !quiet_place(s_play, false, false, true) ? 1 : 0;
}

// The program ends after this: the save is on the card before it returns.
void pc_autosave_quit(void) {
    finish_pending(s_play);
    if (s_play && quiet_place(s_play, false, false, true)) {
        settle(Asker::other, save_now(s_play, Asker::other, "on quitting", false, false));
        finish_pending(s_play);
    }
}

void pc_autosave_unit_written(u16 old_item, u16 new_item) {
    if (old_item == 0xFFFF || new_item == 0xFFFF) s_quiet_since = now();
}

s32 pc_autosave_town_info(s32 slot, char* name, s32 name_size, char* players, s32 players_size) {
    if (name && name_size > 0) name[0] = 0;
    if (players && players_size > 0) players[0] = 0;
    if (slot < 0 || slot > 1 || !name || !players || name_size <= 0 || players_size <= 0) return 0;
    if (!buffers() || !read_part1(slot, s_file)) return 0;
    const PCAutosaveWorld& w = world();
    char text[64];
    w.name_utf8(s_file + kNameAt, text, sizeof text);
    const size_t keep = pc_utf8_whole(text, std::min(strlen(text), static_cast<size_t>(name_size - 1)));
    memcpy(name, text, keep);
    name[keep] = 0;
    size_t used = 0;
    const size_t cap = static_cast<size_t>(players_size) - 1;
    for (u32 i = 0; i < 4 && used < cap; i++) {
        const u8* rec = s_file + kPlayersAt + kPlayerSize * i;
        if (mPr_NullCheckPersonalID(reinterpret_cast<const Personal_id*>(rec))) continue;
        char one[49];
        w.name_utf8(rec, one, sizeof one);
        if (one[0] == 0) continue;
        char part[64];
        snprintf(part, sizeof part, "%s%s", used ? ", " : "", one);
        const size_t n = pc_utf8_whole(part, std::min(strlen(part), cap - used));
        memcpy(players + used, part, n);
        used += n;
        players[used] = 0;
        if (n < strlen(part)) break;
    }
    return 1;
}

s32 pc_autosave_delete_town(s32 slot) {
    if (slot < 0 || slot > 1) return 0;
    finish_pending(s_play);
    const FileName f = land_file();
    char twin[48];
    snprintf(twin, sizeof twin, "%s_d", f.name);
    CARDDelete(slot, twin);
    if (f.name[0] != 0 && CARDDelete(slot, f.name) == CARD_RESULT_READY) {
        // Saving stops only once the file is really gone: a failed delete
        // keeps the town saving into the file that is still there.
        s_stopped = true;
        printf("[AUTOSAVE] deleted the town file on card %c\n", 'A' + slot);
        return 1;
    }
    pc_warn("[AUTOSAVE] could not delete the town file on card %c\n", 'A' + slot);
    return 0;
}

bool pc_grumbolt_enabled(void) { return !g_pc_settings.disable_grumbolt; }

void pc_autosave_set_world(const PCAutosaveWorld* w) { s_world = w; }

void pc_autosave_reset(void) {
    s_by_hand = false;
    s_play = nullptr;
    s_last_ms = s_quiet_since = 0;
    s_why = 0;
    s_first_due_frame = s_first_try_ms = 0;
    s_first_due = false;
    s_town_made = false;
    s_stopped = false;
    s_pending = Pending{};
}
