/*
 * Exercises the life of a voice on a six-voice pool: list moves, pitch and level conversion,
 * allocation, stealing, release and the tick that hands a voice over. The first fixture gives the
 * voice engine a small heap and a fresh global pool; the second adds one player, three sub-tracks
 * of rising priority and note tracks that request voices. The tests share the engine's global
 * state, so the fixtures build it in a fixed order and wipe it afterwards. Most checks read the
 * result from which list a voice ended up in, together with its owner, waiting note and priority.
 */
#include "zaudio/nas_voice.h"

#include "zaudio/nas_player.h"
#include "zaudio_fixture.h"

#include <cmath>
#include <vector>

namespace {

// A handful of voices in the global pool, with their blocks from a small heap.
class Voices : public ::testing::Test {
protected:
    // The order matters: Nas_ChannelInit takes the voices' blocks from misc_heap and reads
    // voice_array and voice_count, so all three are set first. Nas_InitChannelList then links the
    // voices into the free list.
    void SetUp() override {
        AM = NasMemory{};
        Nas_HeapInit(&AM.misc_heap, heap, sizeof heap);
        AM.voice_array = voices;
        AM.voice_count = 6;
        ASSERT_EQ(Nas_ChannelInit(), 1);
        Nas_InitChannelList();
        saved_mode = AG.out_mode;
    }
    // AV and AM point into this fixture's heap and voices, which die with it, so both are cleared
    // before the next test runs. The sound mode is a global that the pan test changes.
    void TearDown() override {
        AV = NasVoices{};
        AM = NasMemory{};
        AG.out_mode = saved_mode;
    }
    // The lists are rings whose head carries no voice, so the walk ends when it comes back to the
    // head. It changes no links, and the front of the list is the first element of the result.
    static std::vector<NasVoice*> in(NasList* list) {
        std::vector<NasVoice*> out;
        for (NasList* n = list->next; n != list; n = n->next) out.push_back(static_cast<NasVoice*>(n->value));
        return out;
    }
    // Large enough for the blocks of six voices; 1024 bytes, as used further down, is not.
    alignas(32) u8 heap[8192];
    NasVoice voices[6] = {};
    u8 saved_mode = 0;
};

}  // namespace

TEST_F(Voices, StartInIdleFreeListWithTheirOwnBlocks) {
    EXPECT_EQ(in(&AV.pool.free).size(), 6u);
    for (NasVoice& v : voices) {
        EXPECT_EQ(v.owner, NAS_NO_TRACK);
        EXPECT_EQ(v.waiting, NAS_NO_TRACK);
        EXPECT_EQ(v.priority, 0);
        EXPECT_NE(v.state_block, nullptr);
        EXPECT_NE(v.filter_copy, nullptr);
        EXPECT_EQ(v.link.pool, &AV.pool);
    }
}

TEST_F(Voices, HeapWithoutRoomLeavesNoVoicesRatherThanNullBlocks) {
    // SetUp has already succeeded with the full heap, so the heap is started again at a smaller
    // size and the initialisation repeated. Failure sets voice_count to 0, which keeps loops over
    // the voices from meeting one without blocks.
    Nas_HeapInit(&AM.misc_heap, heap, 1024);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Nas_ChannelInit(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("stays silent"), std::string::npos);
    EXPECT_EQ(AM.voice_count, 0);
}

TEST_F(Voices, PoolsBorrowListByListAndGiveEveryVoiceBack) {
    // Two released voices in the global pool, then a pool asking for four.
    Nas_CutList(&voices[0].link);
    // A node has to be cut from the free list first, because an insert ignores a node that is
    // still linked.
    Nas_AddList(&AV.pool.released, &voices[0].link);
    Nas_CutList(&voices[1].link);
    Nas_AddList(&AV.pool.released, &voices[1].link);
    NasChNode mine;
    Nas_InitChNode(&mine);
    Nas_AllocVoices(&mine, 4);
    EXPECT_EQ(in(&mine.free).size(), 4u) << "free voices are taken first";
    EXPECT_TRUE(in(&mine.released).empty());
    EXPECT_EQ(voices[2].link.pool, &mine);
    // The number is the total the pool should hold, not an addition. Going from 4 to 5 takes one
    // more voice, and as the global free list is now empty it comes from the released list,
    // leaving one there.
    Nas_AllocVoices(&mine, 5);
    EXPECT_EQ(in(&mine.free).size(), 4u);
    EXPECT_EQ(in(&mine.released).size(), 1u) << "a released voice stays released in the new pool";
    // Voices go back to the list of the same kind: four to free, and one to released beside the
    // one that stayed, which makes two.
    Nas_DeAllocAllVoices(&mine);
    EXPECT_EQ(in(&AV.pool.free).size(), 4u);
    EXPECT_EQ(in(&AV.pool.released).size(), 2u);
    EXPECT_TRUE(in(&mine.free).empty());
}

TEST_F(Voices, ListInsertsIgnoreLinkedNodesAndCutsLeaveThemUnlinked) {
    NasList* head = &AV.pool.in_use;
    Nas_CutList(&voices[0].link);
    Nas_CutList(&voices[1].link);
    Nas_AddList(head, &voices[0].link);
    Nas_AddListHead(head, &voices[1].link);
    Nas_AddList(head, &voices[1].link);  // already linked: nothing happens
    EXPECT_EQ(in(head), (std::vector<NasVoice*>{&voices[1], &voices[0]}));
    EXPECT_EQ(head->count, 2);
    Nas_CutList(&voices[1].link);
    // Cutting a node that is already out has no effect, so callers need not check whether a voice
    // is linked.
    Nas_CutList(&voices[1].link);
    EXPECT_EQ(voices[1].link.prev, nullptr);
    EXPECT_EQ(in(head), (std::vector<NasVoice*>{&voices[0]}));
    EXPECT_EQ(head->count, 2) << "cuts never lower the insert count";
    // Taking a node also unlinks it, so the second call finds the ring empty and returns null.
    EXPECT_EQ(Nas_GetList(head), &voices[0]);
    EXPECT_EQ(Nas_GetList(head), nullptr);
}

// A voice qualifies when its priority is strictly below the limit. With {3, 3, 5, 3} and limit 5
// the three 3s tie and the last one, index 3, wins; with {5, 6, 7, 8} the 5 equals the limit and
// nothing is found.
TEST_F(Voices, LowestPriorityIsTheLastOfEqualsAndMustBeBelowTheLimit) {
    struct Case {
        u8 priorities[4];
        s32 limit;
        s32 expected;  // index, -1 none
    } cases[] = {
        {{3, 3, 5, 3}, 5, 3},
        {{2, 3, 2, 4}, 5, 2},
        {{1, 6, 7, 8}, 5, 0},
        {{5, 6, 7, 8}, 5, -1},
    };
    for (const Case& c : cases) {
        // The list below is local to one pass, so after a pass the voices' links point into a list
        // that is gone. They are rebuilt here before Nas_CutList follows them.
        Nas_InitChannelList();
        NasList list;
        // An empty ring is a head that points to itself in both directions, not one with null
        // links.
        list.prev = list.next = &list;
        list.count = 0;
        for (s32 i = 0; i < 4; i++) {
            voices[i].priority = c.priorities[i];
            Nas_CutList(&voices[i].link);
            Nas_AddList(&list, &voices[i].link);
        }
        EXPECT_EQ(__Nas_GetLowerPrio(&list, c.limit), c.expected < 0 ? nullptr : &voices[c.expected])
            << "limit " << c.limit << " first priority " + std::to_string(c.priorities[0]);
    }
    NasList empty;
    empty.prev = empty.next = &empty;
    EXPECT_EQ(__Nas_GetLowerPrio(&empty, 16), nullptr);
}

// Below 2 the register is pitch * 0x8000, so 1.0 gives 0x8000. From 2 on the two-part bit is set
// and the scale halves: 2.5 * 0x4000 = 0xA000. A pitch of 4.0 would give 0x10000, which does not
// fit 16 bits, so it stops at 0xFFFF.
TEST_F(Voices, PitchUsesTwoPartModeFromTwoAndCapsBothRanges) {
    struct Case {
        f32 pitch;
        u16 drv;
        bool two_part;
    } cases[] = {
        {1.0f, 0x8000, false}, {0.5f, 0x4000, false},  {1.99999f, 0xFFFF, false},
        {2.5f, 0xA000, true},  {2.0f, 0x8000, true},   {4.0f, 0xFFFF, true},
    };
    for (const Case& c : cases) {
        // The bit starts out opposite to the expected value, so the test sees it being both set
        // and cleared.
        voices[0].drv.routing = c.two_part ? 0 : NAS_ROUTE_TWO_PART;
        Nas_smzSetPitch(&voices[0], c.pitch);
        EXPECT_EQ(voices[0].drv.pitch, c.drv) << c.pitch;
        EXPECT_EQ((voices[0].drv.routing & NAS_ROUTE_TWO_PART) != 0, c.two_part) << c.pitch;
    }
}

TEST_F(Voices, PanAndVolumeBySoundMode) {
    struct Case {
        u8 mode;
        u8 headset;
        u8 pan;
        u8 stereo;
        f32 volume;
        // Zero on both sides together with a positive volume means the levels are not checked for
        // that row. The mono level 2895 is 4095 divided by the square root of 2, which keeps the
        // power of the two sides together equal to one full side.
        u16 left, right;
        // In the wide rows pan 10 alone gives 0x20. Stereo bit 3 stands for 0x10 and bit 2 for
        // 0x20, while bits 4-5 choose how they combine with the pan's result. So 0x18 replaces it
        // with 0x10, 0x28 gives 0x20 | 0x10 = 0x30, and 0x34 gives 0x20 ^ 0x20 = 0.
        u8 inverts;  // flags bits 4-5
        // Compared just in the rows with mode 1 and the headset on; the zeros in the other rows
        // are filler.
        u8 haas_left, haas_right;
    } cases[] = {
        {0, 0, 0, 0, 1.0f, 4095, 0, 0, 0, 0},
        {0, 0, 127, 0x0C, 1.0f, 0, 4095, 0x30, 0, 0},
        {0, 0, 0, 0, 2.0f, 4095, 0, 0, 0, 0},   // volume clamps to 1
        {0, 0, 0, 0, -1.0f, 0, 0, 0, 0, 0},
        {3, 0, 0, 0x0C, 1.0f, 2895, 2895, 0, 0, 0},  // mono ignores pan and inverts
        {3, 1, 100, 0, 1.0f, 2895, 2895, 0, 0, 0},
        {1, 1, 0, 0, 1.0f, 4095, 2047, 0, 0, 60},    // headset: the far ear hears it later
        {1, 1, 127, 0, 1.0f, 2047, 4095, 0, 60, 0},
        {0, 1, 100, 0, 1.0f, 0, 0, 0x10, 0, 0},      // wide: far pans invert
        {0, 1, 10, 0x18, 1.0f, 0, 0, 0x10, 0, 0},    // replace by the stereo byte
        {0, 1, 10, 0x28, 1.0f, 0, 0, 0x30, 0, 0},    // or
        {0, 1, 10, 0x34, 1.0f, 0, 0, 0x00, 0, 0},    // xor
    };
    for (const Case& c : cases) {
        AG.out_mode = c.mode;
        NasVoice& v = voices[0];
        v.headset_effects = c.headset;
        // All bits start set, so inversion bits left over from an earlier update must be cleared,
        // while the three low state bits must survive.
        v.drv.flags = 0xFF;
        s16 filter[8] = {};
        NasVoiceParams p = {40, 2, c.pan, 20, c.stereo, 8, 0x4000, 1.0f, c.volume, filter};
        Nas_smzSetParam(&v, &p);
        const std::string what = "mode " + std::to_string(c.mode) + " headset " + std::to_string(c.headset) + " pan " +
                                 std::to_string(c.pan) + " stereo " + std::to_string(c.stereo);
        if (c.left || c.right || c.volume <= 0.0f) {
            EXPECT_EQ(v.drv.target_left, c.left) << what;
            EXPECT_EQ(v.drv.target_right, c.right) << what;
        }
        EXPECT_EQ(v.drv.flags & 0x30, c.inverts) << what;
        if (c.mode == 1 && c.headset) {
            EXPECT_EQ(v.drv.haas_left, c.haas_left) << what;
            EXPECT_EQ(v.drv.haas_right, c.haas_right) << what;
            EXPECT_TRUE(v.drv.routing & NAS_ROUTE_HAAS) << what;
        }
        EXPECT_EQ(v.drv.reverb, 40);
        EXPECT_EQ(v.drv.surround, 20);
        EXPECT_EQ(v.drv.comb_gain, 0x4000);
        EXPECT_EQ(v.drv.filter, filter);
        EXPECT_EQ(v.drv.flags & 0x07, 0x07) << "enabled, restart and finished are left alone";
    }
}

TEST_F(Voices, StoppedVoiceIsIdleWithItsEnvelopeOff) {
    NasVoice& v = voices[2];
    v.drv.flags = 0xFF;
    v.priority = 4;
    v.release_state = 2;
    v.envelope.state = 3;
    v.envelope.level = 0.5f;
    Nas_StopVoice(&v);
    // Enabled, restart and finished are the three low bits and are cleared; the other five stay as
    // they were.
    EXPECT_EQ(v.drv.flags, 0xF8);
    EXPECT_EQ(v.priority, 0);
    EXPECT_EQ(v.release_state, 0);
    EXPECT_EQ(v.envelope.state, 0);
    EXPECT_EQ(v.envelope.level, 0.0f);
    EXPECT_EQ(v.owner, NAS_NO_TRACK);
}

namespace {

// Note tracks on sub-tracks of one player, voices from the global pool.
class Allocation : public Voices {
protected:
    void SetUp() override {
        // The base fixture resets AM as a whole, so it has to run before updates_per_frame is set.
        Voices::SetUp();
        // A forced release falls over one frame, so its rate is 1 / 4 = 0.25 per tick.
        AM.updates_per_frame = 4;
        player = group_{};
        Nas_InitChNode(&player.voices);
        for (s32 i = 0; i < 3; i++) {
            subs[i] = sub_{};
            subs[i].group = &player;
            Nas_InitChNode(&subs[i].voicing.voices);
            subs[i].voicing.release_priority = 1;
        }
        // A note takes its priority from its sub-track, so the index passed to track() decides who
        // can steal from whom: 3 loses to 5, and 5 loses to 7.
        subs[0].voicing.priority = 3;
        subs[1].voicing.priority = 5;
        subs[2].voicing.priority = 7;
        for (NasNoteTrack& t : tracks) t = NasNoteTrack{};
    }
    // Fills in the fields a request needs and leaves the rest of the track alone, so a test that
    // reuses a track clears it first and calls this afterwards.
    NasNoteTrack* track(s32 i, s32 sub) {
        tracks[i].sub = &subs[sub];
        tracks[i].program = 255;
        tracks[i].envelope = env;
        return &tracks[i];
    }
    group_ player;
    sub_ subs[3];
    NasNoteTrack tracks[10];
    NasEnvPoint env[2] = {{1, 32767}, {-1, 0}};
};

}  // namespace

TEST_F(Allocation, AHigherPriorityStealsTheLowestVoiceOnceAndTheNextNoteIsDropped) {
    // Five notes at priority 7 leave one free voice, which the priority-3 note takes. It is then
    // the one voice that a priority-5 note can steal.
    for (s32 i = 0; i < 5; i++) ASSERT_NE(Nas_AllocationOnRequest(track(i, 2)), nullptr);
    NasNoteTrack* low = track(5, 0);
    NasVoice* stolen = Nas_AllocationOnRequest(low);
    ASSERT_NE(stolen, nullptr);
    EXPECT_TRUE(in(&AV.pool.free).empty());
    EXPECT_EQ(stolen->owner, low);
    EXPECT_EQ(stolen->priority, 3);
    EXPECT_TRUE(low->flags & 0x80);

    NasNoteTrack* first = track(6, 1);
    EXPECT_EQ(Nas_AllocationOnRequest(first), stolen);
    EXPECT_EQ(stolen->waiting, first);
    // The voice takes the new note's priority at once, while the old note is still fading. That is
    // why the second priority-5 note gets nothing: no voice is strictly below 5 any more.
    EXPECT_EQ(stolen->priority, 5);
    EXPECT_EQ(stolen->release_state, 2) << "the old note is released by force";
    EXPECT_EQ(stolen->prev_owner, low);
    EXPECT_TRUE(stolen->envelope.state & NAS_ENV_RELEASE_TRIGGER);
    EXPECT_FLOAT_EQ(stolen->envelope.release_rate, 0.25f);
    EXPECT_EQ(in(&AV.pool.release_wait), std::vector<NasVoice*>{stolen});

    NasNoteTrack* second = track(7, 1);
    EXPECT_EQ(Nas_AllocationOnRequest(second), nullptr);
    EXPECT_TRUE(second->flags & 0x10) << "no voice: the note is dropped";
}

// With no flags the search goes own pool, player pool, global pool. Flag 0x02 limits it to the own
// pool, 0x04 to the player's and 0x08 to the global one. Borrowing 3 and 3 of the six voices
// empties the global pool, so 0x08 then finds none.
TEST_F(Allocation, FlagsChooseThePoolsSearched) {
    struct Case {
        u8 flags;
        s32 borrow_own, borrow_player;
        const char* found;  // "own", "player", "global", "none"
    } cases[] = {
        {0x00, 0, 0, "global"}, {0x00, 0, 2, "player"}, {0x00, 2, 2, "own"},
        {0x02, 0, 2, "none"},   {0x02, 1, 0, "own"},    {0x04, 0, 2, "player"},
        {0x04, 0, 0, "none"},   {0x08, 2, 2, "global"}, {0x08, 3, 3, "none"},
    };
    for (const Case& c : cases) {
        // The pools give their voices back before the global lists are rebuilt; otherwise their
        // list heads would still point at voices that are now linked elsewhere.
        Nas_DeAllocAllVoices(&subs[1].voicing.voices);
        Nas_DeAllocAllVoices(&player.voices);
        Nas_InitChannelList();
        for (NasVoice& v : voices) v.priority = 0, v.owner = v.waiting = v.prev_owner = NAS_NO_TRACK;
        Nas_AllocVoices(&subs[1].voicing.voices, c.borrow_own);
        Nas_AllocVoices(&player.voices, c.borrow_player);
        subs[1].voicing.alloc_flags = c.flags;
        tracks[0] = NasNoteTrack{};
        NasVoice* v = Nas_AllocationOnRequest(track(0, 1));
        const char* found = !v                                         ? "none"
                            : v->link.pool == &subs[1].voicing.voices ? "own"
                            : v->link.pool == &player.voices           ? "player"
                                                                       : "global";
        EXPECT_STREQ(found, c.found) << "flags " << int(c.flags) << " own " << c.borrow_own << " player "
                                     << c.borrow_player;
        if (v) { EXPECT_EQ(in(&v->link.pool->in_use).front(), v) << "a free voice goes to the front of in use"; }
    }
}

TEST_F(Allocation, EntryStartsTheNoteFromTheTrackAndItsSubTrack) {
    // The first word is the loop start and the second the end. A start position of 1 picks the
    // loop start, 100; 399 lies inside and is kept; 400 has reached the end and becomes 0.
    u32 loop[4] = {100, 400, 0, 0};
    NasWaveInfo info = {};
    info.loop = loop;
    NasWaveRef wave = {&info, 1.0f};
    struct Case {
        u32 start;  // 1: the loop start
        // Program 255 falls back to the sub-track's default. Programs 130 and 191 set routing bit
        // 5, while 10 and 192 do not.
        u8 program, default_program;
        f32 velocity;
        u32 offset;
        bool route5;
        u8 row;
    } cases[] = {
        {1, 255, 130, 1.0f, 100, true, 11},  {50, 10, 130, 2.0f, 50, false, 15},
        {400, 191, 0, 0.5f, 0, true, 5},     {399, 192, 0, 0.0f, 399, false, 0},
    };
    for (const Case& c : cases) {
        Nas_InitChannelList();
        subs[1].start_position = c.start;
        subs[1].voicing.default_program = c.default_program;
        subs[1].voicing.delay_line = 6;
        subs[1].voicing.bank = 42;
        subs[1].voicing.headset_effects = 1;
        NasNoteTrack* t = track(0, 1);
        *t = NasNoteTrack{};
        // The reset above also wiped the sub-track, program and envelope, so they are filled in
        // again.
        t = track(0, 1);
        t->program = c.program;
        t->velocity = c.velocity;
        t->wave = &wave;
        NasVoice* v = Nas_AllocationOnRequest(t);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->start_offset, c.offset) << c.start;
        EXPECT_EQ((v->drv.routing & 0x20) != 0, c.route5) << int(c.program);
        EXPECT_EQ(v->velocity_row, c.row) << c.velocity;
        EXPECT_EQ(v->drv.routing & 7, 2) << "the delay line is the low two bits";
        EXPECT_EQ(v->drv.flags, NAS_DRV_ENABLED | NAS_DRV_RESTART);
        EXPECT_EQ(v->drv.sound, &wave);
        EXPECT_EQ(v->bank, 42);
        // The envelope's state number sits in the upper four bits and its trigger flags in the
        // lower ones, hence the shift.
        EXPECT_EQ(v->envelope.state >> 4, NAS_ENV_INITIAL);
        EXPECT_EQ(v->envelope.points, subs[1].voicing.envelope) << "no own release: the sub-track's envelope";
        EXPECT_EQ(subs[1].voicing.last_voice, v);
        EXPECT_EQ(t->voice, v);
    }
}

TEST_F(Allocation, NormalReleaseDecaysToTheSustainAndFreezesTheParameters) {
    f32 table[256] = {};
    table[9] = 0.125f;
    AM.release_table = table;
    s16 filter[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    subs[1].filter = filter;
    subs[1].reverb = 70;
    subs[1].surround = 33;
    // The release byte is an index into AM.release_table, so 9 yields the 0.125 stored above. The
    // sustain byte is a fraction of 256: 128 / 256 = 0.5.
    subs[1].voicing.release = 9;
    subs[1].voicing.sustain = 128;
    subs[1].voicing.release_priority = 1;
    subs[1].voicing.envelope = env;
    NasNoteTrack* t = track(0, 1);
    t->pitch = 1.5f;
    t->volume = 0.5f;
    t->pan = 20;
    // A track surround of 128 means the track has none of its own, so the snapshot takes the
    // sub-track's 33.
    t->surround = 128;
    t->use_sub_reverb = 1;
    NasVoice* v = Nas_AllocationOnRequest(t);
    ASSERT_NE(v, nullptr);
    Nas_EnvProcess(&v->envelope);
    Nas_Release_Channel(t);
    EXPECT_EQ(v->owner, NAS_NO_TRACK);
    EXPECT_EQ(v->prev_owner, t);
    EXPECT_EQ(v->release_state, 1);
    EXPECT_EQ(v->priority, 1);
    EXPECT_FLOAT_EQ(v->envelope.release_rate, 0.125f);
    EXPECT_FLOAT_EQ(v->envelope.sustain, 0.5f);
    EXPECT_TRUE(v->envelope.state & NAS_ENV_DECAY_TRIGGER);
    EXPECT_EQ(v->snapshot.reverb, 70);
    EXPECT_EQ(v->snapshot.surround, 33);
    EXPECT_FLOAT_EQ(v->snapshot.pitch, 1.5f);
    // The snapshot points at the voice's own copy, so a later change to the sub-track's filter
    // cannot reach the fading note.
    ASSERT_EQ(v->snapshot.filter, v->filter_copy);
    EXPECT_EQ(v->filter_copy[7], 8) << "the filter is copied, not shared";
    EXPECT_EQ(in(&AV.pool.released).front(), v);

    Nas_Release_Channel(nullptr);
    NasNoteTrack idle = {};
    Nas_Release_Channel_Force(&idle);  // no voice: nothing happens
    EXPECT_EQ(in(&AV.pool.released).size(), 1u);
}

TEST_F(Allocation, AReusingTrackTakesBackItsReleasedVoice) {
    // With flag 1 a track gets back the voice it last released, although five others are free. The
    // old note may still be sounding, so the voice goes to release_wait with the track as its
    // waiting note, and its priority rises from 1 back to 5.
    subs[1].voicing.alloc_flags = 1;
    NasNoteTrack* t = track(0, 1);
    NasVoice* v = Nas_AllocationOnRequest(t);
    ASSERT_NE(v, nullptr);
    Nas_Release_Channel(t);
    EXPECT_EQ(Nas_AllocationOnRequest(t), v);
    EXPECT_EQ(v->waiting, t);
    EXPECT_EQ(v->priority, 5);
    EXPECT_EQ(in(&AV.pool.release_wait), std::vector<NasVoice*>{v});
}

TEST_F(Allocation, TicksPlayReleaseFreeAndHandAStolenVoiceToItsWaitingNote) {
    AM.resample_factor = 1.0f;
    f32 table[256];
    for (f32& r : table) r = 0.5f;
    AM.release_table = table;
    subs[0].voicing.envelope = env;
    subs[1].voicing.envelope = env;
    // With no sustain level to hold at, the decay runs to silence and the voice is freed.
    subs[1].voicing.sustain = 0;
    NasNoteTrack* t = track(0, 1);
    t->flags = 1;
    t->pitch = 1.0f;
    t->volume = 1.0f;
    NasVoice* v = Nas_AllocationOnRequest(t);
    ASSERT_NE(v, nullptr);
    Nas_UpdateChannel();
    EXPECT_EQ(v->drv.pitch, 0x8000);
    EXPECT_EQ(v->drv.target_left, 4095) << "pan 0 at full level";
    EXPECT_EQ(v->drv.target_right, 0);
    Nas_Release_Channel(t);
    // The release rate is 0.5 per tick, so four ticks are more than a fall from full level needs.
    for (s32 i = 0; i < 4; i++) Nas_UpdateChannel();
    EXPECT_EQ(v->priority, 0) << "the release ended the voice";
    EXPECT_EQ(in(&AV.pool.free).back(), v);

    // Every voice busy at priority 3; a priority-5 note waits for one.
    for (s32 i = 0; i < 6; i++) {
        NasNoteTrack* low = track(i, 0);
        low->flags = 1;
        low->pitch = low->volume = 1.0f;
        ASSERT_NE(Nas_AllocationOnRequest(low), nullptr);
    }
    // One tick starts the six notes, so the steal below meets voices that are really sounding.
    Nas_UpdateChannel();
    NasNoteTrack* high = track(6, 1);
    high->flags = 1;
    high->pitch = high->volume = 1.0f;
    NasVoice* stolen = Nas_AllocationOnRequest(high);
    ASSERT_NE(stolen, nullptr);
    // The limit of 10 turns a hand-over that never happens into a failed check instead of an
    // endless loop.
    s32 ticks = 0;
    while (stolen->owner != high && ticks < 10) Nas_UpdateChannel(), ticks++;
    EXPECT_EQ(stolen->owner, high);
    EXPECT_EQ(ticks, 6) << "the trigger tick, four ticks of a one-frame fall, then the hand-over";
    EXPECT_EQ(stolen->waiting, NAS_NO_TRACK);
    EXPECT_EQ(stolen->release_state, 0);
    EXPECT_EQ(in(&AV.pool.in_use).back(), stolen);
}

TEST_F(Allocation, AWaitingVoiceIsTakenOverUnlessAPlayingOneIsStrictlyLower) {
    // The other five voices play at priority 3. A waiting voice at 3 or 2 is taken over, as no
    // playing voice is lower; at 4 a playing voice is strictly lower and is stolen instead, so two
    // voices then wait.
    struct Case {
        u8 waiting_priority;
        bool steals_playing;
    } cases[] = {{3, false}, {4, true}, {2, false}};
    for (const Case& c : cases) {
        Nas_InitChannelList();
        for (NasVoice& v : voices) v.priority = 0, v.owner = v.waiting = v.prev_owner = NAS_NO_TRACK;
        for (s32 i = 0; i < 6; i++) {
            tracks[i] = NasNoteTrack{};
            ASSERT_NE(Nas_AllocationOnRequest(track(i, 0)), nullptr);
        }
        tracks[6] = NasNoteTrack{};
        NasVoice* waiting = Nas_AllocationOnRequest(track(6, 1));
        ASSERT_NE(waiting, nullptr);
        ASSERT_EQ(in(&AV.pool.release_wait), std::vector<NasVoice*>{waiting});
        // Set by hand, because the steal itself gave the voice priority 5 and the cases need
        // values around 3.
        waiting->priority = c.waiting_priority;
        tracks[7] = NasNoteTrack{};
        NasNoteTrack* next = track(7, 2);
        NasVoice* got = Nas_AllocationOnRequest(next);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got != waiting, c.steals_playing) << "waiting voice at " << int(c.waiting_priority);
        EXPECT_EQ(got->waiting, next);
        EXPECT_EQ(got->priority, 7);
        EXPECT_EQ(in(&AV.pool.release_wait).size(), c.steals_playing ? 2u : 1u);
    }
}

TEST_F(Allocation, TheReleaseKeepsTheTracksStereoByteAndTheSubTracksOnlyWhenItHasNone) {
    struct Case {
        // A stereo byte of 0 counts as none. Any bit is enough to keep the track's own: 0x10 stays
        // 0x10 and nothing of the sub-track's 0x0C is mixed in.
        u8 track_stereo, sub_stereo, kept;
    } cases[] = {{0, 0x0C, 0x0C}, {0x10, 0x0C, 0x10}, {0x04, 0, 0x04}};
    for (const Case& c : cases) {
        Nas_InitChannelList();
        for (NasVoice& v : voices) v.priority = 0, v.owner = v.waiting = v.prev_owner = NAS_NO_TRACK;
        subs[1].voicing.stereo = c.sub_stereo;
        tracks[0] = NasNoteTrack{};
        NasNoteTrack* t = track(0, 1);
        t->stereo = c.track_stereo;
        NasVoice* v = Nas_AllocationOnRequest(t);
        ASSERT_NE(v, nullptr);
        Nas_Release_Channel(t);
        EXPECT_EQ(v->snapshot.stereo, c.kept) << int(c.track_stereo) << " over " << int(c.sub_stereo);
    }
}

TEST_F(Allocation, TheSubTracksNoiseReachesItsPlayingVoiceAndStaysThroughTheRelease) {
    AM.resample_factor = 1.0f;
    f32 table[256];
    // A slow rate, so the voice is still fading at the last tick and the final check does not look
    // at a freed one.
    for (f32& r : table) r = 0.01f;
    AM.release_table = table;
    subs[1].voicing.envelope = env;
    NasNoteTrack* t = track(0, 1);
    t->flags = 1;
    t->pitch = t->volume = 1.0f;
    subs[1].noise = 9;
    NasVoice* v = Nas_AllocationOnRequest(t);
    ASSERT_NE(v, nullptr);
    Nas_UpdateChannel();
    EXPECT_EQ(v->drv.noise, 9);
    subs[1].noise = 3;
    Nas_UpdateChannel();
    EXPECT_EQ(v->drv.noise, 3) << "a change reaches the playing voice at the next tick";
    Nas_Release_Channel(t);
    subs[1].noise = 12;
    Nas_UpdateChannel();
    ASSERT_EQ(v->release_state, 1);
    ASSERT_NE(v->priority, 0) << "still releasing";
    EXPECT_EQ(v->drv.noise, 3) << "a released voice keeps its noise";
}

TEST_F(Allocation, WhenItsPlayerIsGoneTheWholeSubTrackEnds) {
    // Ending a sub-track gives its note tracks back to this global list, and the ones here belong
    // to the fixture. An empty ring stands in meanwhile; the saved head can be copied back because
    // the nodes around it still point to the same address.
    NasList saved_free = NA_NOTE_FREE;
    NA_NOTE_FREE = NasList{};
    NA_NOTE_FREE.prev = NA_NOTE_FREE.next = &NA_NOTE_FREE;
    subs[1].voicing.envelope = env;
    subs[1].flags = 1;
    NasVoice* played[2];
    for (s32 i = 0; i < 2; i++) {
        NasNoteTrack* t = track(i, 1);
        t->flags = 1;
        t->pitch = t->volume = 1.0f;
        // The sub-track finds its notes through this array, so without the entry its release could
        // not reach the voices.
        subs[1].tracks[i] = t;
        played[i] = Nas_AllocationOnRequest(t);
        ASSERT_NE(played[i], nullptr);
    }
    // The next tick meets a playing voice whose sub-track has no player, and that ends both notes,
    // not just the one it came across first.
    subs[1].group = nullptr;
    Nas_UpdateChannel();
    EXPECT_TRUE(subs[1].flags & 2) << "the sub-track is released, not only its note";
    EXPECT_FALSE(subs[1].flags & 1);
    EXPECT_EQ(subs[1].tracks[0], nullptr);
    EXPECT_EQ(subs[1].tracks[1], nullptr);
    for (NasVoice* v : played) {
        EXPECT_EQ(v->owner, NAS_NO_TRACK);
        // The value is the sub-track's release_priority, low enough for nearly any new note to
        // take the voice while it fades.
        EXPECT_EQ(v->priority, 1);
        EXPECT_EQ(v->release_state, 1);
    }
    NA_NOTE_FREE = saved_free;
}
