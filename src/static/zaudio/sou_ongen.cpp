// Positional looping sources: up to 50 things in the world report where they
// sound each frame; the nearest-assigned four get a voice on the positional
// level slots, and a source that misses a report loses its voice. Insects
// kept in a room chirp in time with a beat; the train and the windmill have
// small adapters here.
#include "sound.h"

#include "zaudio/zaudio.h"

// Both tables are indexed by insect kind minus 54, for kinds 54 to 70. The second gives the least
// countdown, to which new_countdown adds a random 0 to 15.
const u16 SE_ROOM_INS_DATA[17] = {1285, 1289, 1293, 1297, 1301, 1305, 1309, 1313, 1317,
                                  1321, 1281, 1325, 1329, 1333, 1337, 1341, 0};
const u8 SE_ROOM_INS_RANDOM_OFFSET[17] = {11, 11, 11, 10, 10, 10, 12, 100, 20, 100, 45, 10, 4, 9, 2, 1, 0};

namespace {

Sou_ongen_entry_t* entries(void) { return sou_pc_bss.ongen; }
Sou_lev_ongen_data_t* slots(void) { return sou_pc_bss.lev_ongen; }

void clear_slot(Sou_lev_ongen_data_t& s) { s = {0, 0, 0, 0, 0, 0, 0, 9999.0f, 9999.0f}; }

void clear_entry(Sou_ongen_entry_t& e) { e = {0, 0, 0, 0, 0, 0, 9999.0f}; }

// An id of 0 marks a free slot, so slot_of(0) finds the first free one.
s32 slot_of(s32 id) {
    for (s32 k = 0; k < 4; k++)
        if (slots()[k].id == id) return k;
    return -1;
}

// Hands the source to the slot but leaves age and state to the caller. The unequal counters make
// Sou_Ongen_Lev_Prog see a new report on its next run.
void give_slot(s32 k, const Sou_ongen_entry_t& e) {
    Sou_lev_ongen_data_t& s = slots()[k];
    s.id = e.id;
    s.num = static_cast<u8>(e.num);
    s.distance = e.distance;
    sou_pc_bss.lev[k].pan = e.pan;
    s.counter = 1;
    s.last_counter = 0;
}

// Every slot that was assigned before the cleared one moves up one place.
void younger_after(u8 cleared_age) {
    // Age 1 is the newest. When the slot of age 2 is cleared among 1, 2, 3 and 4, the rest become
    // 1, 2 and 3, so the ages stay without gaps.
    for (s32 k = 0; k < 4; k++)
        if (slots()[k].age > cleared_age) slots()[k].age--;
}

// Picks a countdown that no other insect has, so that two do not chirp on the same beat. The 49
// other entries can block at most 49 values, so 51 tries are enough to find a free one.
u8 new_countdown(s32 i, s32 self) {
    u8 c = static_cast<u8>((Nap_GetRandom() & 15) + SE_ROOM_INS_RANDOM_OFFSET[i]);
    for (s32 tries = 0; tries < 51; tries++) {
        bool taken = false;
        for (s32 j = 0; j < 50; j++) {
            if (j != self && sou_pc_bss.room_ins[j].id != 0 && sou_pc_bss.room_ins[j].countdown == c) {
                taken = true;
                break;
            }
        }
        if (!taken) break;
        c++;
    }
    return c;
}

}  // namespace

// Called for each source each frame it should sound. A report turned away by one of the early
// returns leaves the counter still, and Sou_Ongen_Lev_Cont then drops the source.
void Na_OngenPos(s32 id, u8 num, u16 angle, f32 distance) {
    if (num == 77 && sou_kazaguruma_speed < 0.3f) return;
    if (num == 100 && sou_fuusha_speed < 0.1f) return;
    // Number 68 is handled by the room insects and leaves before the scene checks below, which do
    // not apply to it.
    if (num == 68) {
        Na_RoomIncectPos(id, 68, angle, distance);
        return;
    }
    if (sou_sub_game_flag == 1 || sou_scene_mode == 0) return;
    if ((num == 11 || num == 22) && (sou_scene_mode == 8 || sou_scene_mode == 9)) return;
    if (sou_ongenpos_kill_countdown == 1) return;
    // Another source of number 11 is refused when a slot plays 12 and a nearer 11 already has a
    // slot.
    if (num == 11) {
        bool plays12 = false;
        bool nearer11 = false;
        for (s32 k = 0; k < 4; k++) {
            if (slots()[k].num == 12) plays12 = true;
            if (slots()[k].num == 11 && slots()[k].distance < distance) nearer11 = true;
        }
        if (plays12 && nearer11) return;
    }
    if (num == 0 || distance > SOU_ONGEN_AREA1) return;
    const u8 pan = angle2pan(angle, distance);
    for (s32 i = 0; i < 50; i++) {
        Sou_ongen_entry_t& e = entries()[i];
        // A known source is only refreshed. The counter must move on each report, as it is the
        // sole sign that the source is still there.
        if (e.id == id && id != 0) {
            e.num = num;
            e.pan = pan;
            e.distance = distance;
            e.counter++;
            return;
        }
    }
    s32 at = -1;
    for (s32 i = 0; i < 50; i++) {
        if (entries()[i].id == 0) {
            at = i;
            break;
        }
    }
    // With all 50 entries in use a new source is ignored; it can get in with a later report once
    // an entry is free.
    if (at < 0 || id == 0) return;
    Sou_ongen_entry_t& e = entries()[at];
    e.id = id;
    e.num = num;
    e.pan = pan;
    e.distance = distance;
    e.counter = 1;
    e.last_counter = 0;
    // The new entry is counted too, so it goes from 0 to 1 and is the newest.
    for (s32 i = 0; i < 50; i++)
        if (entries()[i].id != 0) entries()[i].age++;
    for (s32 k = 0; k < 4; k++) {
        if (slots()[k].num == 0) {
            for (s32 j = 0; j < 4; j++)
                if (slots()[j].num != 0) slots()[j].age++;
            slots()[k].age = 1;
            give_slot(k, e);
            return;
        }
    }
    // With no slot free, the one assigned longest ago is taken, whatever its distance. Its voice
    // is stopped before the number is overwritten, because Sou_LevStop needs the old number.
    s32 old = 0;
    for (s32 k = 1; k < 4; k++)
        if (slots()[k].age > slots()[old].age) old = k;
    Sou_LevStop(old, slots()[old].num);
    for (s32 k = 0; k < 4; k++) slots()[k].age++;
    Sou_lev_ongen_data_t& s = slots()[old];
    s.age = 1;
    give_slot(old, e);
    // A large last distance makes a source that is already inside the area count as just entering
    // it, which Sou_Ongen_Lev_Prog requires before it starts the voice.
    s.last_distance = 9999.0f;
    s.in_area = 0;
    s.state = 1;
}

void Sou_Ongen_Lev_Cont(void) {
    // Sources that have an entry but no slot, for instance after losing it to a newer one, take
    // over free slots in table order.
    for (s32 i = 0; i < 50; i++) {
        const Sou_ongen_entry_t& e = entries()[i];
        if (e.id == 0 || slot_of(e.id) >= 0) continue;
        const s32 k = slot_of(0);
        if (k < 0) break;
        Sou_lev_ongen_data_t& s = slots()[k];
        s.age = e.age;
        give_slot(k, e);
        s.last_distance = 9999.0f;
        s.state = 0;
        s.in_area = 0;
    }
    for (s32 i = 0; i < 50; i++) {
        Sou_ongen_entry_t& e = entries()[i];
        if (e.id == 0) continue;
        const s32 k = slot_of(e.id);
        // An unchanged counter means no report came since the last check, so the source loses its
        // voice, slot and entry.
        if (e.counter == e.last_counter) {
            if (k >= 0) {
                Sou_LevStop(k, slots()[k].num);
                // The age has to be read before clear_slot wipes it, as younger_after needs it to
                // close the gap.
                const u8 age = slots()[k].age;
                clear_slot(slots()[k]);
                younger_after(age);
            }
            clear_entry(e);
            return;  // one silent source a frame
        }
        if (k >= 0) {
            slots()[k].distance = e.distance;
            sou_pc_bss.lev[k].pan = e.pan;
            slots()[k].counter++;
        }
        e.last_counter = e.counter;
    }
}

// Runs one slot's states: 0 new, 1 waiting to enter the area, 2 playing, 3 to 6 reports missing, 7
// release, 255 empty. Pausing freezes them all.
void Sou_Ongen_Lev_Prog(s32 slot) {
    if (sou_pause_flag) return;
    Sou_lev_ongen_data_t& s = slots()[slot];
    if (s.id == 0) s.state = 255;
    if (s.counter != s.last_counter) {
        if (s.state == 0) s.state = 1;
        else if (s.state >= 3 && s.state <= 6) s.state = 2;
    } else if (s.state == 2) {
        s.state = 3;
    }
    s.last_counter = s.counter;
    // in_area changes only when the distance crosses the border, so last_distance must be updated
    // after both tests.
    if (s.last_distance <= SOU_ONGEN_AREA1 && s.distance > SOU_ONGEN_AREA1) s.in_area = 0;
    else if (s.last_distance > SOU_ONGEN_AREA1 && s.distance <= SOU_ONGEN_AREA1) s.in_area = 1;
    s.last_distance = s.distance;
    if (s.state >= 3 && s.state <= 6) s.state++;
    if (s.state == 1 && s.in_area == 1) {
        Sou_LevStart(slot, s.num);
        s.state = 2;
    }
    if (s.state == 7 || s.state == 255) {
        const bool had_source = s.state == 7;
        Sou_LevStop(slot, s.num);
        const u8 age = s.age;
        clear_slot(s);
        // An empty slot's release leaves the others' order alone.
        if (had_source) younger_after(age);
    }
    // A slot just cleared is back in state 0 and is skipped here.
    if (s.state != 0)
        sou_pc_bss.lev[slot].vol = s.num == 78 ? distance2vol4MD(s.distance) : distance2vol(s.distance);
}

// ---------------------------------------------------------------- insects in a room

s32 Na_RoomIncectPos(s32 id, u8 kind, u16 angle, f32 distance) {
    // Returns 1 when the insect chirps during this call and 0 otherwise.
    if (sou_sub_game_flag == 1) return 0;
    if (kind < 54 || kind > 70) return 0;
    const s32 i = kind - 54;
    // The beat runs from 0 to 15. In scene mode 2 it is read from the music, elsewhere it advances
    // every 8 counts, so count 40 gives beat 5. Values outside the range become 0.
    s32 b = sou_scene_mode == 2 ? Nap_ReadGrpPort(2, 2) : (sou_game_frame_counter >> 3) & 15;
    if (b > 15 || b < 0) b = 0;
    Sou_room_ins_t* ins = sou_pc_bss.room_ins;
    for (s32 j = 0; j < 50; j++) {
        Sou_room_ins_t& e = ins[j];
        if (e.id != id || id == 0) continue;
        s32 started = 0;
        // The countdown moves only when the beat has changed to an even one, however often the
        // insect is reported during that beat.
        if (b != e.last_beat && e.countdown != 0 && (b & 1) == 0) {
            if (e.countdown == 1) {
                Na_OngenTrgStart(SE_ROOM_INS_DATA[i], angle, distance);
                // The fresh countdown is lowered at once by the line below. A draw of 20 leaves
                // 19, and the next chirp comes on the 19th even beat after this one.
                e.countdown = new_countdown(i, j);
                started = 1;
            }
            e.countdown--;
        }
        e.counter++;
        e.last_beat = static_cast<u8>(b);
        return started;
    }
    if (id == 0) return 0;
    for (s32 j = 0; j < 50; j++) {
        Sou_room_ins_t& e = ins[j];
        if (e.id != 0) continue;
        e.countdown = new_countdown(i, j);
        e.id = id;
        e.counter = 1;
        e.last_counter = 0;
        e.last_beat = static_cast<u8>(b);
        // Only a slot that holds an insect's chirp holds the first one back.
        bool chirping = false;
        for (const Sou_trg_se_t& t : sou_pc_bss.trg) {
            if (t.num == 0) continue;
            for (u16 n : SE_ROOM_INS_DATA)
                if (n != 0 && t.num == n) chirping = true;
        }
        // The insect keeps its entry and countdown even if its first chirp is held back, so it
        // joins in later.
        if (chirping) return 0;
        Na_OngenTrgStart(SE_ROOM_INS_DATA[i], angle, distance);
        return 1;
    }
    return 0;
}

// Drops every insect that was not reported since the last call. Unlike the positional sources,
// several can go in one call.
void Sou_Insect_Lev_Cont(void) {
    for (Sou_room_ins_t& e : sou_pc_bss.room_ins) {
        if (e.id == 0) continue;
        if (e.counter == e.last_counter)
            e = {};
        else
            e.last_counter = e.counter;
    }
}

// ---------------------------------------------------------------- windmill, pinwheel, train

void Na_FuushaOngenPos(s32 id, u16 angle, f32 distance, f32 speed) {
    // The report is judged by the speed stored in the previous call, because the new speed is
    // stored after it.
    Na_OngenPos(id, 100, angle, distance);
    sou_fuusha_speed = speed;
}

void Na_kazagurumaLevel(f32 speed) { sou_kazaguruma_speed = speed; }

// Stores the train's next status and triggers the matching sound at the position last given to
// Na_KishaStatusLevel. Scene mode 6 ignores it, and an unknown status changes nothing.
void Na_KishaStatusTrg(u8 status) {
    if (sou_scene_mode == 6) return;
    const bool near = sou_scene_mode == 2 || sou_scene_mode == 14;
    u16 sound = 0;
    switch (status) {
    case 0: sou_kisha_status = 1; break;
    case 1:
        sou_kisha_status = 2;
        sound = near ? 110 : 112;
        break;
    case 2:
        sou_kisha_status = 3;
        sound = 115;
        break;
    case 3:
        sou_kisha_status = 4;
        sound = near ? 111 : 113;
        break;
    case 4: sou_kisha_status = 0; break;
    default: break;
    }
    if (sound) Na_OngenTrgStart(sound, sou_kisha_angle, sou_kisha_distance);
}

void Na_KishaStatusLevel(s32, u16 angle1, s32, u16 angle2, f32 speed, f32 distance1, f32 distance2) {
    sou_kisha_angle = angle1;
    sou_kisha_distance = distance1;
    sou_kisha_angle2 = angle2;
    sou_kisha_distance2 = distance2;
    // The positions above are stored even at status 0, so that a sound triggered by
    // Na_KishaStatusTrg has a current place.
    if (sou_kisha_status == 0) return;
    Na_OngenPos(1, 16, angle1, distance1);
    // A higher speed lowers both limits, so the sounds repeat sooner. At speed 2 they are 15 and
    // 67; the first counter then runs from 1 to 16 and sound 59 comes every 16 calls.
    const s32 puff_limit = static_cast<s32>(20.0f - speed * 2.5f);
    const s32 rail_limit = static_cast<s32>(90.0f - speed * 11.5f);
    if (sou_shu_count == 4 && speed > 0.4f) Na_OngenTrgStart(59, angle1, distance1);
    if (sou_tonton_count == 10 && speed > 0.4f) Na_OngenTrgStart(63, angle2, distance2);
    if (static_cast<s32>(sou_shu_count) > puff_limit) sou_shu_count = 0;
    if (static_cast<s32>(sou_tonton_count) > rail_limit) sou_tonton_count = 0;
    sou_shu_count++;
    sou_tonton_count++;
}
