// Sound-bank conversion: big-endian instrument banks and wave systems built
// here at test time, swapped in place and rebuilt as native records, with
// shared records converted once and offsets outside the blob left alone.
#include "pc_sound_bank.h"
#include "sound_bank_blob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using sound_bank_test::Blob;

// The engine keeps converted records for the life of the program; so does
// this list, which also keeps them reachable for the leak checker.
// (never destroyed, so it still holds them when the checker runs at exit).
std::vector<void*>* const g_engine_owned = new std::vector<void*>;
// Returns p unchanged, so a conversion call can be wrapped where it stands. The pointer is on the
// list before a following ASSERT can leave the test early.
void* own(void* p) {
    g_engine_owned->push_back(p);
    return p;
}

// The blob's fixed front: 36 bytes of header, then one 4-byte offset per entry. Records added
// later follow this table, so their offsets are never 0, which stands for no record.
constexpr u32 kBankHeader = 36 + 4 * PC_ZBANK_ENTRIES;

struct BankParts {
    u32 osc, env, vel, sense;
};

// Instrument: header word, flags, volume, pitch, oscillators, effects,
// senses, key regions.
u32 add_instrument(Blob& bl, f32 volume, f32 pitch, u32 osc, u32 sense, const std::vector<u32>& keys) {
    // 44 fixed bytes and one 4-byte offset per key region. The second oscillator at 20, the
    // effects and the second sense are not written, and the first test expects the second
    // oscillator to come back null.
    const u32 at = bl.add(44 + 4 * static_cast<u32>(keys.size()));
    bl.be32(at, 0x494E5354);  // "INST"
    bl.be32(at + 4, 0x40);
    bl.bef(at + 8, volume);
    bl.bef(at + 12, pitch);
    bl.be32(at + 16, osc);
    bl.be32(at + 32, sense);
    bl.be32(at + 40, static_cast<u32>(keys.size()));
    for (size_t i = 0; i < keys.size(); i++) bl.be32(at + 44 + 4 * static_cast<u32>(i), keys[i]);
    return at;
}

// count_field is stored as given and not compared with vels.size(), so the caller keeps the two in
// step, as with 200 offsets and a count of 200.
u32 add_key_region(Blob& bl, u8 key, const std::vector<u32>& vels, u32 count_field) {
    const u32 at = bl.add(8 + 4 * static_cast<u32>(vels.size()));
    bl.b[at] = key;
    bl.be32(at + 4, count_field);
    for (size_t i = 0; i < vels.size(); i++) bl.be32(at + 8 + 4 * static_cast<u32>(i), vels[i]);
    return at;
}

u32 add_vel_region(Blob& bl, u8 vel, u32 wave, f32 volume, f32 pitch) {
    const u32 at = bl.add(16);
    bl.b[at] = vel;
    bl.be32(at + 4, wave);
    bl.bef(at + 8, volume);
    bl.bef(at + 12, pitch);
    return at;
}

// Packs each entry as three big-endian halfwords, 6 bytes in all, so value j of entry i lies at 6
// * i + 2 * j. No end entry is added; a caller that wants the list to end must supply one.
u32 add_envelope(Blob& bl, const std::vector<std::array<u16, 3>>& entries) {
    const u32 at = bl.add(6 * static_cast<u32>(entries.size()));
    for (size_t i = 0; i < entries.size(); i++)
        for (int j = 0; j < 3; j++) bl.be16(at + 6 * static_cast<u32>(i) + 2 * j, entries[i][j]);
    return at;
}

// attack and release are offsets of envelopes already in the blob. They may be the same offset,
// and 0 gives the oscillator no envelope there.
u32 add_oscillator(Blob& bl, f32 rate, u32 attack, u32 release) {
    const u32 at = bl.add(24);
    bl.b[at] = 1;
    bl.bef(at + 4, rate);
    bl.be32(at + 8, attack);
    bl.be32(at + 12, release);
    bl.bef(at + 16, 1.0f);
    bl.bef(at + 20, 0.0f);
    return at;
}

// Leaves the entry table unwritten. Numbers a test does not set are expected to convert to null,
// as entry 2 does in the first test.
Blob bank_header() {
    Blob bl(kBankHeader);
    bl.be32(0, 0x49424E4B);  // "IBNK"
    bl.be32(8, 3);           // virtual number
    bl.be32(32, 0x42414E4B);  // "BANK"
    return bl;
}

// Entry n lies at 36 + 4 * n, so entry 230 is written at byte 956.
void set_entry(Blob& bl, u32 n, u32 off) { bl.be32(36 + 4 * n, off); }

TEST(SoundBank, SharedRecordsAreSwappedOnceAndHostedOnce) {
    Blob bl = bank_header();
    const u32 env = add_envelope(bl, {{0, 10, 32767}, {0, 20, 0}, {15, 0, 0}});
    // One envelope serves as both attack and release, and both instruments below use this
    // oscillator, so the envelope is reached by several paths.
    const u32 osc = add_oscillator(bl, 3.0f, env, env);
    const u32 sense = bl.add(12);
    bl.b[sense] = 1;
    bl.b[sense + 2] = 64;
    bl.bef(sense + 4, 0.5f);
    bl.bef(sense + 8, 2.0f);
    const u32 vel_lo = add_vel_region(bl, 64, 0x00010005, 0.75f, 1.5f);
    const u32 vel_hi = add_vel_region(bl, 127, 0x00010006, 1.0f, 1.0f);
    const u32 key = add_key_region(bl, 60, {vel_lo, vel_hi}, 2);
    const u32 inst0 = add_instrument(bl, 0.5f, 2.0f, osc, sense, {key});
    const u32 inst1 = add_instrument(bl, 0.25f, 1.0f, osc, sense, {key});
    set_entry(bl, 0, inst0);
    set_entry(bl, 1, inst1);
    set_entry(bl, 127, inst0);  // the same instrument under two numbers

    // Has to run before the host call: it turns the fields to host order inside the blob, and the
    // native records are then built from those bytes.
    pc_zaudio_bswap_ibnk(bl.b.data(), bl.size());
    f32 rate;
    memcpy(&rate, &bl.b[osc + 4], 4);
    // 3.0f is 0x40400000. A second swap would restore the file's byte order, and a little-endian
    // host would then read 0x00004040, a tiny number.
    EXPECT_EQ(rate, 3.0f) << "swapped exactly once";
    EXPECT_EQ(bl.host16(env + 4), 32767);
    // Byte 12 is the first value of the third entry (2 * 6), so the swap has to cover the closing
    // entry as well as those before it.
    EXPECT_EQ(bl.host16(env + 12), 15);
    EXPECT_EQ(bl.host32(vel_lo + 4), 0x00010005u);

    auto* bank = static_cast<PCZBank*>(own(pc_zaudio_host_ibnk(bl.b.data(), bl.size())));
    // The bank must be a new record, because its entries are native pointers where the blob has
    // 4-byte offsets.
    ASSERT_NE(static_cast<void*>(bank), static_cast<void*>(bl.b.data()));
    u32 magic;
    memcpy(&magic, bank->header, 4);
    // The tag is compared as a host-order number: the header word is swapped like the other
    // fields, so its bytes no longer spell the tag in file order on a little-endian host.
    EXPECT_EQ(magic, 0x49424E4Bu);
    EXPECT_EQ(bank->word32, 0x42414E4Bu);
    auto* i0 = static_cast<PCZInst*>(bank->entries[0]);
    auto* i1 = static_cast<PCZInst*>(bank->entries[1]);
    ASSERT_NE(i0, nullptr);
    ASSERT_NE(i1, nullptr);
    // Compares pointers, not contents: two entries with the same offset must lead to one native
    // instrument, not to two equal copies.
    EXPECT_EQ(bank->entries[127], i0);
    EXPECT_EQ(bank->entries[2], nullptr);
    EXPECT_EQ(i0->flags, 0x40u);
    EXPECT_EQ(i0->volume, 0.5f);
    EXPECT_EQ(i0->pitch, 2.0f);
    EXPECT_EQ(i1->volume, 0.25f);
    ASSERT_NE(i0->osc[0], nullptr);
    EXPECT_EQ(i0->osc[0], i1->osc[0]);
    EXPECT_EQ(i0->osc[1], nullptr);
    EXPECT_EQ(i0->osc[0]->mode, 1);
    EXPECT_EQ(i0->osc[0]->rate, 3.0f);
    // Envelopes are not copied. The native oscillator points into the swapped blob, so the blob
    // must stay in place for as long as the bank is used.
    EXPECT_EQ(reinterpret_cast<u8*>(i0->osc[0]->attack), bl.b.data() + env);
    EXPECT_EQ(i0->osc[0]->release, i0->osc[0]->attack);
    ASSERT_NE(i0->sense[0], nullptr);
    EXPECT_EQ(i0->sense[0], i1->sense[0]);
    EXPECT_EQ(i0->sense[0]->centre, 64);
    ASSERT_EQ(i0->count, 1u);
    EXPECT_EQ(i0->keys[0], i1->keys[0]);
    const PCZKeyRegion* k = i0->keys[0];
    EXPECT_EQ(k->base_key, 60);
    ASSERT_EQ(k->count, 2u);
    EXPECT_EQ(k->vel[0]->velocity, 64);
    EXPECT_EQ(k->vel[0]->wave_id, 0x00010005u);
    EXPECT_EQ(k->vel[0]->volume, 0.75f);
    EXPECT_EQ(k->vel[0]->pitch, 1.5f);
    EXPECT_EQ(k->vel[1]->wave_id, 0x00010006u);
}

TEST(SoundBank, CountsAreCappedAndOffsetsOutsideTheBlobAreNoRecord) {
    Blob bl = bank_header();
    const u32 vel = add_vel_region(bl, 127, 9, 1.0f, 1.0f);
    // All 200 offsets name the same velocity region, so one small record is enough to fill a list
    // longer than the 128 that are kept.
    const u32 many = add_key_region(bl, 10, std::vector<u32>(200, vel), 200);
    const u32 odd = add_key_region(bl, 20, {0, 0, 0, vel}, 4);
    // The key region's last offset field points at the end of the blob, the
    // one before far beyond it.
    const u32 end_of_blob = bl.size() + 44 + 4 * 3;
    bl.be32(odd + 8 + 4 * 1, end_of_blob);
    // Adding a velocity region's 16 bytes to this offset wraps to 0 in 32 bits, so a bounds check
    // that simply summed offset and size would accept it.
    bl.be32(odd + 8 + 4 * 2, 0xFFFFFFF0u);
    const u32 inst = add_instrument(bl, 1.0f, 1.0f, 0, 0, {many, odd, 0});
    // Holds only if add_instrument grew the blob by exactly 44 + 3 * 4 = 56 bytes. With padding,
    // the offset stored above would fall inside the blob and no longer test its edge.
    ASSERT_EQ(bl.size(), end_of_blob);
    set_entry(bl, 5, inst);
    set_entry(bl, 6, bl.size());       // no record
    set_entry(bl, 7, bl.size() + 64);  // no record

    pc_zaudio_bswap_ibnk(bl.b.data(), bl.size());
    EXPECT_EQ(bl.host32(vel + 4), 9u) << "a record reached 201 times is swapped once";
    auto* bank = static_cast<PCZBank*>(own(pc_zaudio_host_ibnk(bl.b.data(), bl.size())));
    const auto* i = static_cast<PCZInst*>(bank->entries[5]);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(bank->entries[6], nullptr);
    EXPECT_EQ(bank->entries[7], nullptr);
    ASSERT_EQ(i->count, 3u);
    // The stored count of 200 comes back as 128, so a reader that trusts count stays within the
    // list.
    ASSERT_EQ(i->keys[0]->count, 128u);
    for (u32 n = 0; n < 128; n++) ASSERT_EQ(i->keys[0]->vel[n], i->keys[0]->vel[0]) << n;
    const PCZKeyRegion* k = i->keys[1];
    // Offsets that lead nowhere become null but keep their place. The count stays 4 and the valid
    // region is still at index 3, so users of the list must check for null.
    ASSERT_EQ(k->count, 4u);
    EXPECT_EQ(k->vel[0], nullptr);
    EXPECT_EQ(k->vel[1], nullptr) << "offset equal to the blob's size";
    EXPECT_EQ(k->vel[2], nullptr);
    EXPECT_EQ(k->vel[3], i->keys[0]->vel[0]);
    EXPECT_EQ(i->keys[2], nullptr);
}

TEST(SoundBank, EnvelopeWithoutAnEndStopsAfter256Entries) {
    Blob bl = bank_header();
    // None of the 300 entries ends the list, so only the limit of 256 can stop the swap.
    std::vector<std::array<u16, 3>> entries(300, {0, 1, 0x1234});
    const u32 env = add_envelope(bl, entries);
    const u32 osc = add_oscillator(bl, 1.0f, env, 0);
    set_entry(bl, 0, add_instrument(bl, 1.0f, 1.0f, osc, 0, {}));
    pc_zaudio_bswap_ibnk(bl.b.data(), bl.size());
    EXPECT_EQ(bl.host16(env + 6 * 255 + 4), 0x1234);
    // Index 256 is the first entry past the limit. Its bytes are still 12 34, which a
    // little-endian host reads as 0x3412.
    EXPECT_EQ(bl.host16(env + 6 * 256 + 4), 0x3412) << "entry 257 is not touched";
}

TEST(SoundBank, PercussionSetsAndVoiceLists) {
    Blob bl = bank_header();
    const u32 vel = add_vel_region(bl, 100, 0x00020001, 0.5f, 1.25f);
    const u32 sense = bl.add(12);
    bl.bef(sense + 4, 0.1f);
    bl.bef(sense + 8, 0.2f);
    // Percussion key: volume, pitch, effect, sense, velocity regions.
    const u32 pk = bl.add(24);
    bl.bef(pk, 0.25f);
    bl.bef(pk + 4, 1.5f);
    bl.be32(pk + 12, sense);
    bl.be32(pk + 16, 1);
    bl.be32(pk + 20, vel);
    // The size follows from the layout: 136 bytes of head, 128 key offsets up to 648, 128 single
    // bytes up to 776, then 128 halfwords up to 1032. Key 36 has a value in each of the three
    // tables.
    const u32 ps = bl.add(1032);
    bl.be32(ps, 0x50455232);  // "PER2"
    bl.b[ps + 4] = 0xAA;
    bl.be32(ps + 136 + 4 * 36, pk);
    bl.b[ps + 648 + 36] = 0x7F;
    // Read back as a signed halfword, 0xFFFE is -2, so the test also covers the sign of the native
    // field.
    bl.be16(ps + 776 + 2 * 36, 0xFFFE);
    set_entry(bl, 230, ps);
    // The same sense record also serves an instrument, which keeps 12 bytes
    // of it; the percussion key's copy is 16 bytes.
    set_entry(bl, 0, add_instrument(bl, 1.0f, 1.0f, 0, sense, {}));
    const u32 item = bl.add(8);
    bl.be32(item, 0x11223344);
    const u32 vl = bl.add(16);
    bl.b[vl] = 0x55;
    bl.be32(vl + 8, 1);
    bl.be32(vl + 12, item);
    set_entry(bl, 128, vl);

    pc_zaudio_bswap_ibnk(bl.b.data(), bl.size());
    EXPECT_EQ(bl.b[ps + 4], 0xAA);
    // The bytes 11 22 33 44 keep their file order, so a little-endian host reads them reversed.
    EXPECT_EQ(bl.host32(item), 0x44332211u) << "voice-list items are not converted";
    auto* bank = static_cast<PCZBank*>(own(pc_zaudio_host_ibnk(bl.b.data(), bl.size())));
    const auto* set = static_cast<PCZPercSet*>(bank->entries[230]);
    ASSERT_NE(set, nullptr);
    u32 magic;
    memcpy(&magic, set->head, 4);
    EXPECT_EQ(magic, 0x50455232u);
    EXPECT_EQ(set->head[4], 0xAA);
    EXPECT_EQ(set->keys[35], nullptr);
    const PCZPercKey* key = set->keys[36];
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(set->key_byte[36], 0x7F);
    EXPECT_EQ(set->key_value[36], -2);
    EXPECT_EQ(key->volume, 0.25f);
    EXPECT_EQ(key->pitch, 1.5f);
    EXPECT_EQ(key->effect, nullptr);
    ASSERT_NE(key->sense, nullptr);
    f32 hi;
    memcpy(&hi, &key->sense->value[1], 4);
    EXPECT_EQ(hi, 0.2f);
    ASSERT_EQ(key->count, 1u);
    EXPECT_EQ(key->vel[0]->wave_id, 0x00020001u);
    const auto* inst = static_cast<PCZInst*>(bank->entries[0]);
    ASSERT_NE(inst->sense[0], nullptr);
    // Sharing holds within one kind of record. The two users need copies of different sizes, so a
    // single offset gives two native records here, unlike the sense shared by two instruments in
    // the first test.
    EXPECT_NE(static_cast<const void*>(inst->sense[0]), static_cast<const void*>(key->sense));

    const auto* list = static_cast<PCZVoiceList*>(bank->entries[128]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->head[0], 0x55);
    ASSERT_EQ(list->count, 1u);
    // As with envelopes, an item is a pointer into the blob and not a copy, so it is valid only
    // while the blob is.
    EXPECT_EQ(list->items[0], bl.b.data() + item);
}

// Wave system: header, wave table of archives, waves, scene table of scenes
// with wave-id lists.
TEST(SoundBank, WaveSystemSharesWavesAndKeepsItsFields) {
    // Records are built from the innermost outwards, since each one stores offsets of records that
    // already exist. The header's own two offsets, at 16 and 20, are therefore filled in last.
    Blob bl(24);
    bl.be32(0, 0x57535953);  // "WSYS"
    const u32 wave = bl.add(40);
    bl.b[wave + 1] = 2;
    bl.b[wave + 2] = 60;
    bl.bef(wave + 4, 32000.0f);
    bl.be32(wave + 8, 0x100);
    bl.be32(wave + 12, 0x900);
    bl.be32(wave + 16, 1);
    bl.be32(wave + 20, 16);
    bl.be32(wave + 24, 4096);
    bl.be32(wave + 28, 4096);
    // 0xFF00 must come back as -256, which needs both the swap and a signed native field.
    bl.be16(wave + 32, 0xFF00);
    bl.be16(wave + 34, 7);
    std::vector<u32> archives;
    for (int a = 0; a < 2; a++) {
        const u32 ar = bl.add(124);
        const char* name = a ? "second.aw" : "first.aw";
        // The terminator is not copied. The string comparison later relies on the byte after the
        // name being zero.
        memcpy(&bl.b[ar], name, strlen(name));
        bl.be32(ar + 112, 2);
        bl.be32(ar + 116, wave);
        // The first archive lists the wave and then no record; the second lists the same wave
        // twice. This covers a null slot, sharing inside an archive and sharing between archives.
        bl.be32(ar + 120, a ? wave : 0);
        archives.push_back(ar);
    }
    // The tags the engine checks before it registers a wave system.
    const u32 table = bl.add(16);
    bl.be32(table, 0x57494E46);  // "WINF"
    bl.be32(table + 4, 2);
    bl.be32(table + 8, archives[0]);
    bl.be32(table + 12, archives[1]);
    const u32 id = bl.add(56);
    bl.be32(id, 0x00030002);
    bl.be32(id + 48, 0xAABBCCDD);
    bl.be32(id + 52, 5);
    const u32 list = bl.add(12);
    bl.be32(list, 0x432D4446);  // "C-DF"
    bl.be32(list + 4, 1);
    bl.be32(list + 8, id);
    const u32 scene = bl.add(28);
    // A scene has three list offsets, at 12, 16 and 20. The first and third name one list and the
    // middle one is left out, so index 1 must be null without moving index 2.
    bl.be32(scene + 12, list);
    bl.be32(scene + 20, list);
    bl.be32(scene + 24, 0x01020304);
    const u32 scenes = bl.add(16);
    bl.be32(scenes, 0x57424354);  // "WBCT"
    bl.be32(scenes + 4, 9);
    bl.be32(scenes + 8, 1);
    bl.be32(scenes + 12, scene);
    bl.be32(16, table);
    bl.be32(20, scenes);

    pc_zaudio_bswap_wsys(bl.b.data(), bl.size());
    auto* ws = static_cast<PCZWsys*>(own(pc_zaudio_host_wsys(bl.b.data(), bl.size())));
    u32 magic;
    memcpy(&magic, ws->header, 4);
    EXPECT_EQ(magic, 0x57535953u);
    ASSERT_NE(ws->waves, nullptr);
    EXPECT_EQ(ws->waves->word0, 0x57494E46u);
    ASSERT_EQ(ws->waves->count, 2u);
    const PCZWaveArchive* a0 = ws->waves->archives[0];
    const PCZWaveArchive* a1 = ws->waves->archives[1];
    EXPECT_STREQ(a0->name, "first.aw");
    EXPECT_STREQ(a1->name, "second.aw");
    ASSERT_EQ(a0->count, 2u);
    // The empty slot still counts: count stays 2 and this place in the list is null.
    EXPECT_EQ(a0->waves[1], nullptr);
    EXPECT_EQ(a0->waves[0], a1->waves[0]);
    EXPECT_EQ(a1->waves[1], a1->waves[0]);
    const PCZWave* w = a0->waves[0];
    EXPECT_EQ(w->format, 2);
    EXPECT_EQ(w->base_key, 60);
    EXPECT_EQ(w->sample_rate, 32000.0f);
    EXPECT_EQ(w->offset, 0x100u);
    EXPECT_EQ(w->size, 0x900u);
    EXPECT_EQ(w->loop_start, 16u);
    EXPECT_EQ(w->sample_count, 4096u);
    EXPECT_EQ(w->loop_hist1, -256);
    EXPECT_EQ(w->loop_hist2, 7);

    ASSERT_NE(ws->scenes, nullptr);
    EXPECT_EQ(ws->scenes->words[0], 0x57424354u);
    EXPECT_EQ(ws->scenes->words[1], 9u);
    ASSERT_EQ(ws->scenes->count, 1u);
    const PCZScene* s = ws->scenes->scenes[0];
    EXPECT_EQ(s->lists[0], s->lists[2]);
    EXPECT_EQ(s->lists[1], nullptr);
    EXPECT_EQ(s->word24, 0x04030201u) << "kept as the file has it";
    EXPECT_EQ(s->lists[0]->word0, 0x432D4446u);
    ASSERT_EQ(s->lists[0]->count, 1u);
    const PCZWaveId* wid = s->lists[0]->ids[0];
    EXPECT_EQ(wid->id, 0x00030002u);
    EXPECT_EQ(wid->word48, 0xAABBCCDDu);
    EXPECT_EQ(wid->word52, 5u);
    for (u8 z : wid->zero) ASSERT_EQ(z, 0);
}

// Damaged blobs: random bytes and truncations convert without reading or
// writing outside the blob (the sanitizers watch).
TEST(SoundBank, DamagedBlobsStayInsideTheirBounds) {
    // The fixed seed gives the same blobs on every run, so a failing round can be repeated.
    std::mt19937 rng(1234);
    for (int round = 0; round < 200; round++) {
        // Sizes run from 1 to 3000 bytes, so some blobs are too short even for a complete header.
        const u32 size = 1 + rng() % 3000;
        std::vector<u8> blob(size);
        for (u8& v : blob) v = static_cast<u8>(rng());
        // Make many fields small offsets that land inside the blob.
        for (u32 at = 0; at + 4 <= size; at += 4) {
            if (rng() % 2) {
                // The range goes up to size + 7, so a few offsets fall on the end of the blob or
                // just past it. The largest is 3007, which leaves the top byte 0.
                const u32 off = rng() % (size + 8);
                blob[at] = 0;
                blob[at + 1] = static_cast<u8>(off >> 16);
                blob[at + 2] = static_cast<u8>(off >> 8);
                blob[at + 3] = static_cast<u8>(off);
            }
        }
        // Taken before the bank swap, which changes blob in place, so that the wave-system calls
        // start from the same damaged bytes.
        std::vector<u8> copy = blob;
        pc_zaudio_bswap_ibnk(blob.data(), size);
        // Even a badly damaged blob must yield a record and not null. Only the pointer is checked,
        // since the contents are arbitrary.
        ASSERT_NE(own(pc_zaudio_host_ibnk(blob.data(), size)), nullptr);
        pc_zaudio_bswap_wsys(copy.data(), size);
        ASSERT_NE(own(pc_zaudio_host_wsys(copy.data(), size)), nullptr);
    }
}

}  // namespace
