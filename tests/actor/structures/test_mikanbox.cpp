// The orange-crate stage on the structure bench: its clip while it stands,
// the text roll's pages, lines and fades, the song choice over the player's
// record, following the music, the cameo visitor's window and the stage
// light, the draw check of the show and the birthday body's lines.
#include "building_rig.h"
#include "ko_module_fixture.h"
#include "pc_ko_mode_internal.h"
#include "pc_port_services.h"

#include "actor/structures/ac_mikanbox.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "scenes/scene_neighbours.h"

#include <cstring>
#include <vector>

using namespace structure_bench;
using namespace building_rig;

namespace {

struct Music {
    static inline s32 section = 0;
    static inline Na_staff_roll_info playing{};  // all but the state
    static void read(Na_staff_roll_info* info) {
        *info = playing;
        info->state = static_cast<u16>(section);
    }
};

struct Npcs {
    static inline std::vector<u16> made;
    static inline s32 answer = 1;
    static inline std::vector<s32> animations;
    static inline std::vector<xyz_t> looks;
    static s32 setup(Game_play*, u16 id, s32, s16, s16, s32, s32, s32, s32) {
        made.push_back(id);
        return answer;
    }
    static void anime(Actor*, s32 n, s32) { animations.push_back(n); }
    static s32 head(Actor*, u8, u8, Actor*, const xyz_t* at) {
        looks.push_back(*at);
        return 1;
    }
};

class Stage : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        common_data.now_private = &Save_Get(private_info)[0];
        common_data.now_private->heard_melody[0] = 0;
        common_data.now_private->heard_melody[1] = 0;
        aNMB_show_flags = 0;
        common_data.staffroll_light_radius = 0;
        Music::section = 0;
        Music::playing = {};
        aMKBC_read_staffroll = Music::read;
        Npcs::made.clear();
        Npcs::animations.clear();
        Npcs::looks.clear();
        Npcs::answer = 1;
        npc_clip_ = {};
        npc_clip_.setupActor_proc = Npcs::setup;
        npc_clip_.Animation_init = Npcs::anime;
        npc_clip_.set_head_request = Npcs::head;
        CLIP(CLIP_NPC) = &npc_clip_;
        std::memset(&musician_, 0, sizeof(musician_));
        musician_.npc.actor.fg_name = aNMB_NPC_ID;
        musician_.held_frame = 255;
    }
    void TearDown() override {
        CLIP(CLIP_NPC) = nullptr;
        CLIP(CLIP_MIKANBOX) = nullptr;
        aMKBC_read_staffroll = sAdos_GetStaffRollInfo;
        aNMB_show_flags = 0;
        BuildingBench::TearDown();
    }
    Structure_actor* stage() {
        Structure_actor* s = build(aMIK_ITEM, 20, 20);
        EXPECT_NE(s, nullptr);
        return s;
    }
    Actor* m() { return &musician_.npc.actor; }
    const Mikanbox_clip* clip() { return static_cast<const Mikanbox_clip*>(CLIP(CLIP_MIKANBOX)); }

    Npc_clip npc_clip_;
    Npc_Marrowby musician_;
};

TEST_F(Stage, PublishesItsClipWhileItStands) {
    Structure_actor* s = stage();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->actor.id, aMIK_PROFILE);
    const Mikanbox_clip* c = clip();
    ASSERT_NE(c, nullptr);
    // The musician calls the entries by their place in the record.
    const Mikanbox_clip want = {aMKBC_clip_set_string, aMKBC_clip_roll_draw,  aMKBC_clip_think_init,
                                aMKBC_clip_sound_proc, aMKBC_clip_section_chk, aMKBC_clip_section_get,
                                aMKBC_clip_bgm_no,     aMKBC_clip_roll_proc,   aMKBC_clip_head_up,
                                aMKBC_clip_set_itemstr, aMKBC_clip_set_itemstr3, aMKBC_clip_search_merody,
                                aMKBC_clip_check_merody};
    EXPECT_EQ(std::memcmp(c, &want, sizeof(want)), 0);
    move(s);
    EXPECT_EQ(item_at(20, 20), aMIK_DOOR_ITEM);
    Actor_info_delete(info(), &s->actor, play());
    EXPECT_EQ(clip(), nullptr);
}

TEST_F(Stage, PagesDrawTheirLinesFromTheirTop) {
    stage();
    struct Case {
        s32 page;
        s32 lines;
        s32 y0;
        std::vector<s32> headings;  // line indexes drawn smaller
    };
    const Case cases[] = {
        {0, 2, 110, {}}, {1, 2, 110, {0}}, {2, 3, 100, {0}}, {4, 7, 60, {0, 3}}, {14, 2, 110, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(aMKBC_page_y0(c.page), c.y0);
        aNMB_show_flags = aNMB_SHOW_PAGE;
        const s32 before = mFont_recent_line_count;
        aMKBC_clip_roll_draw(play(), 200, c.page);
        ASSERT_EQ(mFont_recent_line_count - before, c.lines);
        for (s32 i = 0; i < c.lines; i++) {
            const mFont_recent_line& l = mFont_recent_lines[(before + i) % MFONT_RECENT_LINES];
            EXPECT_FLOAT_EQ(l.x, 150.0f);
            EXPECT_FLOAT_EQ(l.y, (f32)(c.y0 + 18 * i));
            bool heading = false;
            for (s32 h : c.headings) heading = heading || h == i;
            EXPECT_FLOAT_EQ(l.scale, heading ? 0.9f * 0.85f : 0.9f) << i;
        }
    }
    // Without the roll text bit, or without the stage, nothing is drawn.
    aNMB_show_flags = 0;
    s32 before = mFont_recent_line_count;
    aMKBC_clip_roll_draw(play(), 200, 0);
    EXPECT_EQ(mFont_recent_line_count, before);
    aNMB_show_flags = aNMB_SHOW_PAGE;
    CLIP(CLIP_MIKANBOX) = nullptr;
    aMKBC_clip_roll_draw(play(), 200, 0);
    aMKBC_clip_roll_draw(play(), 200, 15);
    EXPECT_EQ(mFont_recent_line_count, before);
}

TEST(StageText, FadesOfThePageAndTheBirthdayTexts) {
    const struct {
        s32 frame;
        u8 page, birthday;
    } cases[] = {
        {0, 0, 0},      {39, 0, 248},  {40, 0, 255},   {41, 3, 255},  {119, 251, 255}, {120, 255, 255},
        {395, 255, 255}, {396, 251, 255}, {474, 3, 255}, {475, 0, 255}, {476, 0, 255},  {20, 0, 127},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(aMKBC_get_alpha(c.frame, 40, 475), c.page) << c.frame;
        EXPECT_EQ(aMKBC_get_alpha_bdm(c.frame), c.birthday) << c.frame;
    }
}

TEST(StageText, BirthdayBodySplitsAtTheLineBreak) {
    struct Case {
        const char* text;  // '|' is the line break
        std::vector<s32> starts, lengths;
    };
    const Case cases[] = {
        // No break anywhere: six full lines of 16.
        {"", {0, 16, 32, 48, 64, 80}, {16, 16, 16, 16, 16, 16}},
        // Short lines, one empty line that still takes its place.
        {"ab|cde||f", {0, 3, 7, 8, 24, 40}, {2, 3, 0, 16, 16, 16}},
        // A break as the 17th code does not end the first line.
        {"aaaaaaaaaaaaaaaa|b", {0, 16, 17, 33, 49, 65}, {16, 0, 16, 16, 16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        u16 body[aMIK_BD_BODY_LEN];
        for (u16& v : body) v = 'x';
        for (s32 i = 0; c.text[i] != 0; i++) body[i] = c.text[i] == '|' ? (u16)aMIK_LINE_BREAK : (u16)c.text[i];
        s32 start[6], length[6];
        aMKBC_body_lines(body, start, length);
        for (s32 i = 0; i < 6; i++) {
            EXPECT_EQ(start[i], c.starts[i]) << i;
            EXPECT_EQ(length[i], c.lengths[i]) << i;
        }
    }
}

TEST_F(Stage, SongChoiceSkipsSongsGotAndStartsOverWhenAllAreGot) {
    stage();
    Private_info* pr = common_data.now_private;
    // Only song 40 is left: every draw takes it.
    pr->heard_melody[0] = 0xFFFFFFFFu;
    pr->heard_melody[1] = 0x007FFFFFu & ~(1u << 8);
    for (s32 i = 0; i < 20; i++) EXPECT_EQ(clip()->search_merody(), 40);
    // Songs 0 and 54 left: both come, nothing else.
    pr->heard_melody[0] = 0xFFFFFFFEu;
    pr->heard_melody[1] = 0x003FFFFFu;
    bool seen[2] = {false, false};
    for (s32 i = 0; i < 200; i++) {
        const s32 k = clip()->search_merody();
        ASSERT_TRUE(k == 0 || k == 54) << k;
        seen[k == 54] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    // All 55 got: the record starts over and any song may come.
    pr->heard_melody[0] = 0xFFFFFFFFu;
    pr->heard_melody[1] = 0x007FFFFFu;
    const s32 k = clip()->search_merody();
    EXPECT_GE(k, 0);
    EXPECT_LE(k, 54);
    EXPECT_EQ(pr->heard_melody[0], 0u);
    EXPECT_EQ(pr->heard_melody[1], 0u);
    // Getting songs sets their bits; beyond 54 nothing changes.
    for (s32 song : {0, 31, 32, 54, 55, 69}) clip()->check_merody(song);
    EXPECT_EQ(pr->heard_melody[0], 0x80000001u);
    EXPECT_EQ(pr->heard_melody[1], (1u << 0) | (1u << 22));
}

TEST_F(Stage, MusicNumbers) {
    stage();
    musician_.song = 12;
    EXPECT_EQ(clip()->bgm_no(m()), 140);
    musician_.npc.actor.fg_name = aNMB_BIRTHDAY_NPC_ID;
    EXPECT_EQ(clip()->bgm_no(m()), 374);
}

TEST_F(Stage, FollowsTheMusicAndFreezesAtTheLimit) {
    stage();
    cKF_FrameControl& fc = musician_.npc.body_skeleton.frame_ctrl;
    fc.speed = 1.0f;
    fc.current = 17.6f;
    Music::section = 2;
    clip()->sound_proc(m(), play(), 4);
    EXPECT_EQ(clip()->section_get(), 2);
    EXPECT_EQ(clip()->section_chk(2), 1);
    EXPECT_EQ(clip()->section_chk(4), 0);
    EXPECT_FLOAT_EQ(fc.speed, 0.0f);
    EXPECT_EQ(musician_.held_frame, 255);
    // Section 3 under limit 4 freezes him on the frame he had.
    Music::section = 3;
    clip()->sound_proc(m(), play(), 4);
    EXPECT_EQ(musician_.held_frame, 17);
    EXPECT_FLOAT_EQ(fc.current, 17.0f);
    // At the limit he stays on that frame, with his head up when it was.
    fc.current = 30.0f;
    musician_.head_up = 1;
    Music::section = 4;
    clip()->sound_proc(m(), play(), 4);
    EXPECT_FLOAT_EQ(fc.current, 17.0f);
    ASSERT_EQ(Npcs::looks.size(), 1u);
    const xyz_t p = m()->world.position;
    EXPECT_FLOAT_EQ(Npcs::looks[0].y, p.y + 35.0f);
    EXPECT_FLOAT_EQ(Npcs::looks[0].z, p.z + 40.0f);
    // The sequencer's answer of section 4 never stalls the later limit of 10.
    Music::section = 4;
    musician_.held_frame = 255;
    clip()->sound_proc(m(), play(), 10);
    EXPECT_EQ(musician_.held_frame, 255);
    EXPECT_EQ(musician_.head_up, 0);
}

TEST_F(Stage, StrumsToTheStaffRollsBeatMouthAndHeadUp) {
    stage();
    cKF_FrameControl& fc = musician_.npc.body_skeleton.frame_ctrl;
    struct Case {
        u8 beats;
        f64 fraction;
        s32 anime;
        f32 frame;
    } cases[] = {{4, 0.25, 121, 16.0f}, {3, 0.5, 122, 24.0f}};
    for (const Case& c : cases) {
        Npcs::animations.clear();
        Npcs::looks.clear();
        Music::section = 1;
        Music::playing = {0, 7, c.fraction, 5, 1, c.beats};
        clip()->sound_proc(m(), play(), 4);
        ASSERT_EQ(Npcs::animations.size(), 1u) << (int)c.beats;
        EXPECT_EQ(Npcs::animations[0], c.anime);
        EXPECT_FLOAT_EQ(fc.current, c.frame);
        EXPECT_EQ(musician_.npc.mouth_tex, 5);
        EXPECT_EQ(musician_.head_up, 1) << "the tune's flag raises his head";
        EXPECT_EQ(Npcs::looks.size(), 1u);
    }
    // Nothing sounding: only the state comes, and he is left as he is.
    Npcs::animations.clear();
    Music::section = 4;
    Music::playing = {};
    clip()->sound_proc(m(), play(), 10);
    EXPECT_TRUE(Npcs::animations.empty());
    EXPECT_EQ(musician_.head_up, 0);
}

TEST_F(Stage, CameoVisitorComesInItsWindowAndTheLightFollows) {
    stage();
    struct Case {
        s32 now_sec;
        s16 from;  // the show counter before the frame
        s32 answer;
        bool asked;
    };
    const Case cases[] = {
        {74700, 3599, 1, true},  {75300, 3608, 1, true},  {74699, 3599, 1, false}, {75301, 3599, 1, false},
        {74800, 3598, 1, false}, {74800, 3609, 1, false}, {74800, 3599, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now_sec * 10000 + c.from);
        Npcs::made.clear();
        Npcs::answer = c.answer;
        common_data.time.now_sec = c.now_sec;
        musician_.stage_frame = c.from;
        musician_.visitor_made = 0;
        common_data.staffroll_light_radius = 120;
        clip()->roll_proc(m(), play());
        EXPECT_EQ(musician_.stage_frame, c.from + 1);
        EXPECT_EQ(Npcs::made.size(), c.asked ? 1u : 0u);
        if (c.asked) { EXPECT_EQ(Npcs::made[0], aMIK_CAMEO_NPC); }
        EXPECT_EQ(musician_.visitor_made, c.asked && c.answer ? 1 : 0);
    }
    // Once made he is not asked again, and the light is wide while he stays.
    common_data.time.now_sec = 74800;
    musician_.visitor_made = 1;
    musician_.stage_frame = 3601;
    Npcs::made.clear();
    clip()->roll_proc(m(), play());
    EXPECT_TRUE(Npcs::made.empty());
    EXPECT_EQ(common_data.staffroll_light_radius, aMIK_CAMEO_LIGHT_RADIUS);
    // Past frame 4799 he is told to leave and the light narrows.
    musician_.stage_frame = 4799;
    clip()->roll_proc(m(), play());
    EXPECT_EQ(aNMB_show_flags & aNMB_SHOW_GUEST_LEFT, aNMB_SHOW_GUEST_LEFT);
    EXPECT_EQ(musician_.visitor_made, 0);
    EXPECT_EQ(common_data.staffroll_light_radius, aMIK_LIGHT_RADIUS);
}

TEST_F(Stage, OnlyTheShowIsDrawnDuringTheRoll) {
    stage();
    clip()->think_init(m(), play(), 2);
    ASSERT_EQ(play()->draw_chk_proc, aNMB_draw_chk_proc);
    const struct {
        s16 id;
        u16 name;
        s32 hidden;
    } cases[] = {
        {0, 0, 0},      {33, 0, 0},          {55, 0, 0},     {153, aNMB_NPC_ID, 0}, {153, aNMB_BIRTHDAY_NPC_ID, 0},
        {172, 0x5842, 0}, {80, aMIK_CAMEO_NPC, 0}, {80, 0xD001, 1}, {43, 0x5800, 1},   {34, 0, 1},
    };
    for (const auto& c : cases) {
        Actor a{};
        a.id = c.id;
        a.fg_name = c.name;
        a.flags = ACTOR_STATE_NO_CULL | 1;
        EXPECT_EQ(aNMB_draw_chk_proc(&a, play()), c.hidden) << c.id << " " << c.name;
        EXPECT_EQ(a.flags, c.hidden ? 1u : (ACTOR_STATE_NO_CULL | 1u));
    }
    clip()->think_init(m(), play(), 5);
    EXPECT_NE(play()->draw_chk_proc, aNMB_draw_chk_proc);
}

// The requested title in the concert's saved event area; false without one.
bool save_title(const char* title) {
    u8* area = mEv_get_save_area(aNMB_CONCERT_EVENT, aNMB_SAVE_AREA_ID);
    if (area == nullptr) area = mEv_reserve_save_area(aNMB_CONCERT_EVENT, aNMB_SAVE_AREA_ID);
    if (area == nullptr) return false;
    std::memcpy(area + aNMB_AREA_TITLE, title, aNMB_TITLE_LEN);
    return true;
}

TEST_F(Stage, RequestedTitleFitsTheItemStringSlot) {
    stage();
    ASSERT_TRUE(save_title("TOWN TUNES"));
    Msg_window* w = mMsg_Get_base_window_p();
    clip()->set_itemstr3();
    EXPECT_EQ(w->item_str[0].len, aNMB_TITLE_LEN);
    EXPECT_EQ(std::memcmp(w->item_str[0].str, "TOWN TUNES", aNMB_TITLE_LEN), 0);
}

// In Korean mode the title typed into the line editor's Korean buffer is
// the one named, as much of its 18 bytes as the slot holds.
TEST_F(Stage, InKoreanModeTheRequestedTitleIsTheKoreanBuffers) {
    stage();
    ASSERT_TRUE(save_title("TOWN TUNES"));
    const std::vector<u8> module = ko_module_fixture::module(8, 32448, ko_module_fixture::kS7, {});
    pc_ko_mode_reset();
    pc_ko_init_module(module.data(), module.size());
    ASSERT_EQ(g_pc_ko_mode, 1);
    u8* ko = pc_ko_ledit_buf(4);
    ASSERT_NE(ko, nullptr);
    Msg_window* w = mMsg_Get_base_window_p();
    const s32 slot = static_cast<s32>(sizeof(w->item_str[0].str));
    const s32 n = slot < 18 ? slot : 18;
    // 가 (00 CE) first: a 0 lead byte is text too.
    for (const std::u16string& typed : {std::u16string(u"마을노래"), std::u16string(u"가을노래")}) {
        const std::string title = ko_module_fixture::codes(typed) + "          ";
        std::memcpy(ko, title.data(), 18);
        clip()->set_itemstr3();
        EXPECT_EQ(w->item_str[0].len, n);
        EXPECT_EQ(std::memcmp(w->item_str[0].str, title.data(), static_cast<size_t>(n)), 0);
    }
    // Nothing typed (the editor's spaces, or never opened): the saved title.
    for (const u8 fill : {u8(' '), u8(0)}) {
        std::memset(ko, fill, 18);
        clip()->set_itemstr3();
        EXPECT_EQ(w->item_str[0].len, aNMB_TITLE_LEN);
        EXPECT_EQ(std::memcmp(w->item_str[0].str, "TOWN TUNES", aNMB_TITLE_LEN), 0);
    }
    pc_ko_mode_reset();
}

}  // namespace
