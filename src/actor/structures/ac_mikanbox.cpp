// The orange-crate stage: a crate model on the item layer and the stage's
// half of the musician's show behind clip slot 54. The musician keeps the
// show's steps and counters in his own record; the stage reads and writes
// them through the entries he calls, so that while the stage stands its
// roll work is the only thing that counts the show on.
#include "ac_mikanbox.h"

#include "ac_structure_base.h"
#include "ac_structure_data.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "frame/play_neighbours.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "message/m_font.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "pc_port_services.h"
#include "player_records/m_private_types.h"
#include "scenes/scene_neighbours.h"
#include "sound/s_audio.h"
#include "villagers/m_birthday.h"
#include "villagers/m_npc.h"

#include <cstring>

// The crate's model and the two models of the closing notice come with the
// game data.
aSTR_DISC_MODEL(obj_mikanbox_model);
aSTR_DISC_MODEL(obj_mikanbox_notice1_model);
aSTR_DISC_MODEL(obj_mikanbox_notice2_model);
Gfx* aMIK_model = obj_mikanbox_model;
Gfx* aMIK_notice_model[2] = {obj_mikanbox_notice1_model, obj_mikanbox_notice2_model};

// Page p shows the lines from entry p up to, but not including, entry p + 1. Page 3 runs from 7 to
// 11, five lines. The sixteenth entry only ends the fifteenth page.
const u8 aMKBC_page_table[16] = {0, 2, 4, 7, 12, 19, 25, 28, 33, 39, 46, 49, 52, 59, 66, 68};
// Line numbers counted over the whole roll, not within a page; these lines are drawn at 0.85 of
// the usual size.
const u8 aMKBC_index_line_table[18] = {2, 4, 7, 12, 15, 19, 22, 25, 28, 33, 39, 46, 49, 52, 57, 59, 62, 66};
// Holds the lines of one page at a time. aMKBC_clip_set_string has to load a page before
// aMKBC_clip_roll_draw shows it, or the old page's text appears at the new page's places.
u8 aMKBC_marrowby_str[aMIK_LINES][aMIK_LINE_LEN];
void (*aMKBC_read_staffroll)(Na_staff_roll_info* info) = sAdos_GetStaffRollInfo;

namespace {

constexpr s32 kPageNum = 15;
constexpr f32 kFade = 3.1875f;  // 255 over 80 frames
constexpr f32 kBdFade = 6.375f; // 255 over 40 frames

// What the music reports of the staff roll: its section, the play
// position, the mouth, the head-up trigger and the guitar animation kind.
struct StaffRoll {
    s16 section;
    f64 position;
    u8 mouth;
    u8 head_up;
    s8 kind;
};
// The last reading, renewed by aMKBC_clip_sound_proc. The section entries answer from it without
// asking the music again, so they are only as fresh as that call.
StaffRoll g_info = {0, 0.0, 0, 0, 0};

// The sequencer's state is the section; its mouth shape, its port flag (the
// head-up trigger) and its beats a bar (the guitar animation kind) come with
// the position while the tune sounds, and stay off while it does not.
StaffRoll read_info() {
    // Zeroed first, so with no reader set the result is section 0 with the mouth, trigger and kind
    // off.
    Na_staff_roll_info info{};
    if (aMKBC_read_staffroll != nullptr) aMKBC_read_staffroll(&info);
    return StaffRoll{(s16)info.state, info.fraction, info.mouth, info.flag, (s8)info.beats};
}

Mikanbox_clip g_clip;

// Whatever is in the clip slot now; the text roll does nothing while it is empty.
const Mikanbox_clip* published() { return static_cast<const Mikanbox_clip*>(CLIP(CLIP_MIKANBOX)); }
Npc_Marrowby* nmb(Actor* a) { return reinterpret_cast<Npc_Marrowby*>(a); }
const Npc_clip* npc_clip() { return static_cast<const Npc_clip*>(CLIP(CLIP_NPC)); }

bool index_line(s32 line) {
    for (u8 l : aMKBC_index_line_table) {
        if (l == line) return true;
    }
    return false;
}

// Keeps both the page and the entry after it inside the page table.
s32 page_ok(s32 page) { return page >= 0 && page < kPageNum; }

// The songs got: bit k of the first word is song k, of the second song 32 + k.
bool song_got(const Private_info* pr, s32 k) { return (pr->heard_melody[k / 32] >> (k % 32)) & 1u; }

// Freezes the musician's pose. A held_frame of 255 means none is held yet, so the first call
// stores the current frame without its fraction, 37.6 as 37, and later calls put the same frame
// back.
void anime_stop(Npc_Marrowby* m) {
    cKF_FrameControl& fc = m->npc.body_skeleton.frame_ctrl;
    if (m->held_frame == 255) m->held_frame = (u8)(s32)fc.current;
    fc.current = (f32)m->held_frame;
}

// The 16-bit text buffer of the birthday texts.
u16* text_buffer() { return mTxt_get_first_buff(); }

void draw_w(Game_play* play, const u16* text, s32 count, f32 x, f32 y, u8 alpha) {
    Graph* graph = play->game.graph;
    mFont_SetMatrix(graph, 1);
    mFont_SetLineStringsW(&play->game, text, count, 255, 255, 255, x, y, 0.9f, 0.9f, alpha, 0, 0, 0);
    mFont_UnSetMatrix(graph, 1);
}

}  // namespace

// ---- text roll ---------------------------------------------------------------------------

u8 aMKBC_get_alpha(s32 frame, s32 in, s32 out) {
    // Gives 0 outside the span, rises over 80 frames, holds 255 and falls over the last 80. For 40
    // to 475, frame 80 gives 127, frames 120 to 395 give 255 and frame 435 gives 127 again. A span
    // under 160 frames would jump, since the rise is tested first.
    if (frame < in || frame > out) return 0;
    if (frame < in + 80) return (u8)(s32)(kFade * (f32)(frame - in));
    if (frame <= out - 80) return 255;
    return (u8)(s32)(kFade * (f32)(out - frame));
}

// Fades in only: frame 20 gives 127, frame 40 and later 255, and a negative frame counts as 0.
u8 aMKBC_get_alpha_bdm(s32 frame) {
    if (frame <= 40) return (u8)(s32)(kBdFade * (f32)(frame < 0 ? 0 : frame));
    return 255;
}

// Starts shorter pages lower, so that they stay near the middle: five lines start at 80 and two
// lines at 110.
s32 aMKBC_page_y0(s32 page) {
    if (!page_ok(page)) return 0;
    const s32 n = aMKBC_page_table[page + 1] - aMKBC_page_table[page];
    return 10 * (10 - n) + 30;
}

void aMKBC_clip_set_string(s32 page) {
    if (published() == nullptr || !page_ok(page)) return;
    s32 n = aMIK_STRING_FIRST + aMKBC_page_table[page];
    // Fills every row whatever the page's length; the drawing stops at the page's own end. Past
    // the last string the number stays put, so spare rows repeat that string rather than read
    // beyond it.
    for (s32 i = 0; i < aMIK_LINES; i++) {
        mString_Load_StringFromRom(aMKBC_marrowby_str[i], aMIK_LINE_LEN, n);
        if (n < aMIK_STRING_LAST) n++;
    }
    pc_log("[PC] show: page %d\n", (int)page);
}

// Needs the published clip, the page flag and a page in range. The caller counts the frame, and
// the text is visible only between 40 and 475.
void aMKBC_clip_roll_draw(Game_play* play, s32 frame, s32 page) {
    if (published() == nullptr || !(aNMB_show_flags & aNMB_SHOW_PAGE) || !page_ok(page)) return;
    const s32 first = aMKBC_page_table[page], end = aMKBC_page_table[page + 1];
    const s32 y0 = aMKBC_page_y0(page);
    const u8 alpha = aMKBC_get_alpha(frame, 40, 475);
    Graph* graph = play->game.graph;
    mFont_SetMatrix(graph, 1);
    for (s32 i = 0; i < aMIK_LINES && first + i < end; i++) {
        f32 s = 0.9f;
        if (index_line(first + i)) s *= 0.85f;
        const s32 len = mMsg_Get_Length_String(aMKBC_marrowby_str[i], aMIK_LINE_LEN);
        mFont_SetLineStrings_AndSpace(&play->game, aMKBC_marrowby_str[i], len, 255, 255, 255, 150.0f,
                                      (f32)(y0 + 18 * i), s, s, alpha);
    }
    mFont_UnSetMatrix(graph, 1);
}

// ---- birthday texts ----------------------------------------------------------------------

void aMKBC_bdmsg_start(s32 part, s32 index) {
    static const u16 bits[3] = {aNMB_SHOW_BD_HEADER, aNMB_SHOW_BD_BODY, aNMB_SHOW_BD_FOOTER};
    if (part < 0 || part > 2) return;
    // Set before the text is looked up, so the part counts as shown even when there is no message.
    aNMB_show_flags |= bits[part];
    // Header, body and footer share this one buffer, so starting a part writes over the text of
    // the one before.
    u16* buf = text_buffer();
    const Birthday_msg* msg = mBm_get_validity_birthday_msg(index);
    if (buf == nullptr) return;
    if (msg == nullptr) {
        // Without a message the buffer is cleared, so the previous part's text does not stay on
        // screen.
        std::memset(buf, 0, aMIK_BD_BODY_LEN * sizeof(u16));
        return;
    }
    switch (part) {
    case 0: mTxt_conv_16bit(msg->header, buf, aMIK_BD_HEADER_LEN); break;
    case 1: mTxt_conv_16bit(msg->body, buf, aMIK_BD_BODY_LEN); break;
    default: mTxt_conv_16bit(msg->footer, buf, aMIK_BD_FOOTER_LEN); break;
    }
}

// Splits the body into six lines, each ending at a line break or at the full width. With a break
// at index 2, the first line has length 2 and the second starts at 3, past the break. Once the
// text is used up, the remaining lines get length 0.
void aMKBC_body_lines(const u16* text, s32 start[6], s32 length[6]) {
    s32 at = 0;
    for (s32 line = 0; line < 6; line++) {
        start[line] = at;
        s32 n = aMIK_BD_LINE_LEN;
        for (s32 k = 0; k < aMIK_BD_LINE_LEN && at + k < aMIK_BD_BODY_LEN; k++) {
            if (text[at + k] == aMIK_LINE_BREAK) {
                n = k;
                break;
            }
        }
        // Cuts a line that would reach past the end of the body, and makes lines starting at the
        // very end empty.
        if (at + n > aMIK_BD_BODY_LEN) n = aMIK_BD_BODY_LEN - at;
        length[line] = n;
        // A short line also steps over its break. A full line has none to step over, so a break
        // right after it makes the next line empty.
        at += n < aMIK_BD_LINE_LEN ? n + 1 : aMIK_BD_LINE_LEN;
        // Stepping over a break can go one past the end when the last line was cut short; this
        // brings the start back to the end.
        if (at > aMIK_BD_BODY_LEN) at = aMIK_BD_BODY_LEN;
    }
}

void aMKBC_header_draw(Game_play* play, s32 frame) {
    if (!(aNMB_show_flags & aNMB_SHOW_BD_HEADER) || text_buffer() == nullptr) return;
    draw_w(play, text_buffer(), aMIK_BD_HEADER_LEN, 30.0f, 108.0f, aMKBC_get_alpha_bdm(frame));
}

void aMKBC_body_draw(Game_play* play, s32 frame) {
    const u16* buf = text_buffer();
    if (!(aNMB_show_flags & aNMB_SHOW_BD_BODY) || buf == nullptr) return;
    s32 start[6], length[6];
    aMKBC_body_lines(buf, start, length);
    const u8 alpha = aMKBC_get_alpha_bdm(frame);
    for (s32 i = 0; i < 6; i++) {
        // Empty lines are skipped but keep their row, 15 below the one before.
        if (length[i] > 0) draw_w(play, buf + start[i], length[i], 30.0f, (f32)(70 + 15 * i), alpha);
    }
}

void aMKBC_footer_draw(Game_play* play, s32 frame) {
    if (!(aNMB_show_flags & aNMB_SHOW_BD_FOOTER) || text_buffer() == nullptr) return;
    draw_w(play, text_buffer(), aMIK_BD_FOOTER_LEN, 30.0f, 108.0f, aMKBC_get_alpha_bdm(frame));
}

// ---- show steps --------------------------------------------------------------------------

s32 aNMB_draw_chk_proc(Actor* actor, Game_play*) {
    // Returning 0 lets an actor be drawn and 1 hides it. These three ids are kept whatever their
    // names.
    if (actor->id == 0 || actor->id == 33 || actor->id == 55) return 0;
    switch (actor->fg_name) {
    case aNMB_NPC_ID:
    case aNMB_BIRTHDAY_NPC_ID:
    case aMIK_ITEM:
    case aMIK_CAMEO_NPC:
        return 0;
    default:
        // A hidden actor also loses its no-cull flag, and nothing here gives it back when the
        // check is taken off again.
        actor->flags &= ~(u32)ACTOR_STATE_NO_CULL;
        return 1;
    }
}

// The musician runs the set-ups of his own record and the music requests
// himself; the stage adds what is the stage's: the staff-roll light and
// the check that hides everyone else while the roll plays.
void aMKBC_clip_think_init(Actor*, Game_play* play, s32 init) {
    switch (init) {
    case 1:  // lights down
        staffroll_light_init(play);
        break;
    case 2:  // the music: only the show is drawn
    case 7:
        play->draw_chk_proc = aNMB_draw_chk_proc;
        break;
    case 5:  // the show ends
        play->draw_chk_proc = none_proc1_draw_chk;
        break;
    case 6:  // the leaving talk
        staffroll_light_dt(play);
        break;
    default:
        break;
    }
}

// The birthday musician has one fixed tune; otherwise the song is added to 128, so song 5 asks for
// 133.
s32 aMKBC_clip_bgm_no(Actor* musician) {
    if (musician->fg_name == aNMB_BIRTHDAY_NPC_ID) return 374;
    return 128 + nmb(musician)->song;
}

void aMKBC_clip_head_up(Actor* musician) {
    const Npc_clip* clip = npc_clip();
    if (clip == nullptr || clip->set_head_request == nullptr) return;
    const xyz_t& p = musician->world.position;
    // The point to look at is above him and toward +z, wherever his body is turned.
    const xyz_t at = {p.x, p.y + 35.0f, p.z + 40.0f};
    clip->set_head_request(musician, 4, 2, nullptr, &at);
}

// Ties the musician's mouth, head and guitar animation to the music. This is the only place that
// renews g_info, so it has to run before the section entries are asked.
void aMKBC_clip_sound_proc(Actor* musician, Game_play*, s32 limit) {
    Npc_Marrowby* m = nmb(musician);
    g_info = read_info();
    if (g_info.section >= limit) {
        anime_stop(m);
        // At the limit the pose is frozen, but a head that was up has its request renewed on each
        // call.
        if (m->head_up) aMKBC_clip_head_up(musician);
        return;
    }
    m->npc.mouth_tex = g_info.mouth;
    if (g_info.head_up) {
        aMKBC_clip_head_up(musician);
        m->head_up = 1;
    } else {
        m->head_up = 0;
    }
    cKF_FrameControl& fc = m->npc.body_skeleton.frame_ctrl;
    // With the speed at 0 the animation does not run by itself; its frame is set below from the
    // music's position, which keeps the hands on the beat.
    fc.speed = 0.0f;
    // With limit 4, section 3 already freezes the body, though the mouth and head were still
    // updated above.
    if (limit == 4 && g_info.section == 3) {
        anime_stop(m);
        return;
    }
    const Npc_clip* clip = npc_clip();
    if (g_info.kind == 3) {
        // Started only when another animation is playing, since starting it on each call would
        // reset it every frame.
        if (m->npc.anime_no != 122 && clip != nullptr && clip->Animation_init != nullptr)
            clip->Animation_init(musician, 122, 0);
        // The position is scaled to a frame, so 0.5 gives 24 here and 32 for kind 4. It is set
        // after the animation is started, so a fresh start does not undo it. With other kinds the
        // pose stands still.
        fc.current = (f32)(g_info.position * 48.0);
    } else if (g_info.kind == 4) {
        if (m->npc.anime_no != 121 && clip != nullptr && clip->Animation_init != nullptr)
            clip->Animation_init(musician, 121, 0);
        fc.current = (f32)(g_info.position * 64.0);
    }
}

s32 aMKBC_clip_section_chk(s32 section) { return g_info.section == section ? 1 : 0; }
s32 aMKBC_clip_section_get(void) { return g_info.section; }

void aMKBC_clip_roll_proc(Actor* musician, Game_play* play) {
    Npc_Marrowby* m = nmb(musician);
    // Stops at 0x7FFF, so a long show cannot wrap the counter and bring the visitor's window round
    // again.
    if (m->stage_frame < 0x7FFF) m->stage_frame++;
    if (m->visitor_made) common_data.staffroll_light_radius = aMIK_CAMEO_LIGHT_RADIUS;
    if (m->stage_frame > 4799) {
        // Clearing visitor_made makes the leaving flag go up once for each visitor, though this
        // branch runs on every later call.
        if (m->visitor_made) {
            aNMB_show_flags |= aNMB_SHOW_GUEST_LEFT;
            m->visitor_made = 0;
        }
        common_data.staffroll_light_radius = aMIK_LIGHT_RADIUS;
        return;
    }
    const s32 now = common_data.time.now_sec;
    // As seconds of the day this is 20:45 to 20:55. Within it there are ten frames, 3600 to 3609,
    // in which to make the visitor, and a visitor already made ends the attempts.
    if (now < 74700 || now > 75300 || m->visitor_made || m->stage_frame < 3600 || m->stage_frame > 3609) return;
    const Npc_clip* clip = npc_clip();
    if (clip == nullptr || clip->setupActor_proc == nullptr) return;
    s32 ux = 0, uz = 0;
    mFI_Wpos2UtNum_inBlock(&ux, &uz, musician->world.position);
    // Keeps whether the making succeeded; a failure leaves 0, so the next frame of the window
    // tries again. The visitor is placed on the musician's own unit.
    m->visitor_made = (u8)(clip->setupActor_proc(play, aMIK_CAMEO_NPC, -1, -1, -1, play->block_table.block_x,
                                                 play->block_table.block_z, ux, uz) != 0);
}

// ---- songs -------------------------------------------------------------------------------

s32 aMKBC_clip_search_merody(void) {
    Private_info* pr = common_data.now_private;
    if (pr == nullptr) return 0;
    s32 count = 0;
    for (s32 k = 0; k < aMIK_SONG_NUM; k++) count += song_got(pr, k) ? 0 : 1;
    // Once every song has been heard the record is cleared for good, not just for this pick, and
    // the choice is made from all of them.
    if (count == 0) {
        pr->heard_melody[0] = 0;
        pr->heard_melody[1] = 0;
        count = aMIK_SONG_NUM;
    }
    s32 n = (s32)(fqrand() * (f32)count);
    // Rounding in the product could give n equal to count, which would run past the last unheard
    // song.
    if (n >= count) n = count - 1;
    if (n < 0) n = 0;
    for (s32 k = 0; k < aMIK_SONG_NUM; k++) {
        if (song_got(pr, k)) continue;
        // Counts down over the unheard songs only. If 3, 10 and 40 are unheard and n is 1, song 3
        // uses up the count and 10 is returned.
        if (n-- == 0) return k;
    }
    return 0;
}

void aMKBC_clip_check_merody(s32 song) {
    Private_info* pr = common_data.now_private;
    if (pr == nullptr || song < 0 || song >= aMIK_SONG_NUM) return;
    // Song 35 sets bit 3 of the second word, the layout that song_got reads.
    pr->heard_melody[song / 32] |= 1u << (song % 32);
}

void aMKBC_clip_set_itemstr(s32 slot, s32 song) {
    u8 name[16];
    // Filled with spaces first, so bytes the name does not reach are blanks and not leftovers.
    std::memset(name, ' ', sizeof(name));
    const Item_no item = (Item_no)(aNMB_MUSIC_ITEM + song);
    mIN_copy_name_str(name, item);
    mMsg_Set_item_str_art(mMsg_Get_base_window_p(), slot, name, 10, mIN_get_item_article(item));
}

namespace {
// Whether the line editor left a title in the Korean buffer: the buffer
// starts zeroed and the editor fills it with spaces, and a 0 may be the
// lead byte of a Korean character.
bool korean_title_typed(const u8* ko) {
    for (s32 i = 0; i < 18; i++)
        if (ko[i] != 0 && ko[i] != ' ') return true;
    return false;
}
}  // namespace

// Puts the concert title in item slot 0. A typed Korean title comes before the saved one, and with
// neither to be had the slot keeps what it held.
void aMKBC_clip_set_itemstr3(void) {
    Msg_window* w = mMsg_Get_base_window_p();
    if (w == nullptr) return;
    // A Korean title is 18 characters; the slot keeps what fits.
    constexpr s32 kCap = (s32)sizeof(w->item_str[0].str);
    if (const u8* ko = pc_ko_ledit_buf(4); ko != nullptr && korean_title_typed(ko)) {
        u8 title[18];
        std::memcpy(title, ko, sizeof(title));
        mMsg_Set_item_str(w, 0, title, kCap < 18 ? kCap : 18);
        return;
    }
    const u8* area = mEv_get_save_area(aNMB_CONCERT_EVENT, aNMB_SAVE_AREA_ID);
    if (area == nullptr) return;
    u8 title[aNMB_TITLE_LEN];
    // The filter works on a copy, so the title in the save area stays as it was entered.
    std::memcpy(title, area + aNMB_AREA_TITLE, sizeof(title));
    mMsg_filter_free_str(title, sizeof(title));
    mMsg_Set_item_str(w, 0, title, kCap < aNMB_TITLE_LEN ? kCap : aNMB_TITLE_LEN);
}

// ---- the stage actor ---------------------------------------------------------------------

namespace {

void stage_ct(Actor*, Game_play*) {
    // The entries are filled by position, so their order must follow the members of Mikanbox_clip.
    g_clip = Mikanbox_clip{aMKBC_clip_set_string, aMKBC_clip_roll_draw,  aMKBC_clip_think_init,
                           aMKBC_clip_sound_proc, aMKBC_clip_section_chk, aMKBC_clip_section_get,
                           aMKBC_clip_bgm_no,     aMKBC_clip_roll_proc,   aMKBC_clip_head_up,
                           aMKBC_clip_set_itemstr, aMKBC_clip_set_itemstr3, aMKBC_clip_search_merody,
                           aMKBC_clip_check_merody};
    g_info = StaffRoll{0, 0.0, 0, 0, 0};
    // Takes the slot only when it is empty, so a clip already there is not pushed out.
    if (CLIP(CLIP_MIKANBOX) == nullptr) CLIP(CLIP_MIKANBOX) = &g_clip;
}

void stage_dt(Actor*, Game_play*) {
    // Gives up the slot only if it holds this table, and so leaves another owner's clip in place.
    if (CLIP(CLIP_MIKANBOX) == &g_clip) CLIP(CLIP_MIKANBOX) = nullptr;
}

// Empty because the show is moved on by the musician's calls through the clip, not by the stage's
// own frame.
void stage_move(Actor*, Game_play*) {}

// Only the door item on its unit: the stage has no ground, door or light.
const Structure_family& family() {
    // Built once and static, because stage_init hands out its address and it has to outlive the
    // call.
    static const Structure_family f = [] {
        Structure_family r{};
        r.door_item = aMIK_DOOR_ITEM;
        return r;
    }();
    return f;
}

void stage_init(Actor* a, Game_play* play) {
    aSTR_base_init(reinterpret_cast<Structure_actor*>(a), play, &family(), stage_move);
}

void copyright_draw(Game_play* play) {
    const u8* area = mEv_get_save_area(aNMB_CONCERT_EVENT, aNMB_SAVE_AREA_ID);
    // The alpha kept in the event's save area drives the notice: at 0, or with no area, nothing is
    // drawn.
    if (area == nullptr || area[aNMB_AREA_ALPHA] == 0) return;
    Graph* graph = play->game.graph;
    THA_GA* font = gfx_buf_font(graph);
    if (font == nullptr) return;
    mFont_SetMatrix(graph, 1);
    gfx_buf_append(font, 0xE7000000u, 0);
    // The alpha goes into the lowest byte beside full white, so 128 gives 0xFFFFFF80.
    gfx_buf_append(font, 0xFA000000u, 0xFFFFFF00ull | area[aNMB_AREA_ALPHA]);
    aSTR_call_model(font, aMIK_notice_model[0]);
    Matrix_push();
    Matrix_translate(0.0f, -900.0f, 0.0f, 1);
    // The shift is pushed for the second model alone. If no matrix can be made only that model is
    // left out, and the pull and unset below still run to keep the pairs balanced.
    if (TarnMtx* m = _Matrix_to_Mtx_new(graph)) {
        gfx_buf_append(font, 0xDA380003u, gfx_addr(m));
        aSTR_call_model(font, aMIK_notice_model[1]);
    }
    Matrix_pull();
    mFont_UnSetMatrix(graph, 1);
}

void stage_draw(Actor*, Game_play* play) {
    Graph* graph = play->game.graph;
    u16* pal = aSTR_clip_pal_segment(aMIK_PAL);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    THA_GA* opa = gfx_buf_opaque(graph);
    // Only the crate depends on the matrix and buffer; the notice is drawn either way.
    if (m != nullptr && opa != nullptr) {
        _texture_z_light_fog_prim_npc(graph);
        gfx_buf_append(opa, 0xD5000000u | (2u << 16) | 1u, 0);
        gfx_buf_append(opa, 0xCE000000u, 127);
        gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
        gfx_buf_append(opa, 0xDB060020u, gfx_addr(pal));
        aSTR_call_model(opa, aMIK_model);
        // The two commands sent before the model go out again with other values, so the crate's
        // own do not stay in force for what follows in this buffer.
        gfx_buf_append(opa, 0xD5000000u | (2u << 16), 0);
        gfx_buf_append(opa, 0xCE000000u, 144);
    }
    copyright_draw(play);
}

void stage_save(Actor*, Game_play*) {}

}  // namespace

// The size is that of Structure_actor because stage_init treats the actor as one.
Actor_profile actor_profile_172 = {aMIK_PROFILE, ACTOR_PART_ITEM, 0, 0, aMIK_ITEM, 3, {}, sizeof(Structure_actor),
                                   stage_ct, stage_dt, stage_init, stage_draw, stage_save};
extern Actor_profile Mikanbox_Profile __attribute__((alias("actor_profile_172")));
