// Two snowballs becoming a snowman (see ac_snowman.h): the combining test,
// the head's jump and the body's slide, the score and the words, the
// standing snowman's talk and shove, its unit on the item layer and the
// present letter of a perfect one.
#include "ac_snowman.h"

#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "collision/m_roll_lib.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "player_records/m_house_records_types.h"
#include "frame/m_play.h"
#include "message/m_handbill.h"
#include "pc_main.h"
#include "player/m_player_lib.h"
#include "player_records/m_shop.h"
#include "player_records/m_snowman.h"
#include "save/m_land.h"
#include "services/lb_rtc.h"
#include "services/m_lib.h"
#include "villagers/m_mail.h"
#include "villagers/m_post_office.h"
#include "villagers/m_quest_reserve.h"
#include "libcq/qrand.h"

#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// Indexed by result; each entry starts a run of three messages, so result 1 draws from 2200 to
// 2202. The last run ends at 2208, right before kStandingFirst.
constexpr s32 base_msg_no[4] = {2197, 2200, 2203, 2206};
// Position matters: entry i goes out with letter kPresentLetterFirst + i, so this table and the
// letters must keep the same order and count.
constexpr u16 snow_item_table[12] = {8084, 8088, 8092, 8096, 8100, 8104, 8108, 8112, 8116, 8120, 9753, 10009};
// Offsets from the head in search order: its own spot, the four sides, then the diagonals. The
// first one accepted wins.
constexpr s8 chk_pos_tbl[9][2] = {{0, 0},    {40, 0},  {-40, 0}, {0, 40},  {0, -40},
                                  {40, 40},  {-40, 40}, {40, -40}, {-40, -40}};
constexpr s32 kStandingFirst = 2209;
// The steps in both init functions divide by 60, and the jump's arc returns to zero at 60, so
// changing this number alone would make the balls stop short or overshoot.
constexpr s32 kJumpFrames = 60;
constexpr s32 kPresentLetterFirst = 514;

bool item_blocks(u16 it) { return (it >= 0x5853 && it <= 0x5861) || (it >= 0xF13B && it <= 0xF149); }

Snowman_actor* as_sman(Actor* a) { return reinterpret_cast<Snowman_actor*>(a); }

void set_talk_info_combine_head_init(Actor* actor) {
    Snowman_actor* s = as_sman(actor);
    s->rotation = {0, 0, 0};
    // Adds 0, 1 or 2 to the result's base, since fqrand stays below 1.
    mDemo_Set_msg_num(base_msg_no[s->result & 3] + static_cast<s32>(fqrand() * 3.0f));
    mDemo_Set_talk_turn(1);
}

void set_talk_info_normal_init(Actor* actor) {
    mDemo_Set_msg_num(as_sman(actor)->message);
    mDemo_Set_ListenAble();
    mDemo_Set_camera(1);
    mPlib_Set_able_hand_all_item_in_demo(0);
}

}  // namespace

s32 aSNOWMAN_player_block_check(Snowman_actor* s, Game_play* play) {
    return play->block_table.block_x == s->actor.block_x && play->block_table.block_z == s->actor.block_z ? 1 : 0;
}

s32 aSMAN_decide_scale_result(f32 head_scale, f32 body_scale) {
    if (body_scale == 0.0f) return 3;
    const f32 e = std::fabs(head_scale / body_scale - 0.85f);
    if (e <= 0.05f) return 0;
    if (e <= 0.15f) return 1;
    if (e <= 0.25f) return 2;
    return 3;
}

s32 aSMAN_get_snowman_indx(void) { return mSN_get_free_space(); }

s32 aSMAN_standing_message(s32 choice, s32 record, s32 result) {
    // With no free record the snowman is never registered; it says the
    // result's first standing words instead of borrowing the last words of
    // the result below.
    if (record < 0) record = 0;
    // Each result owns three messages, and the record shifts the choice within them, so snowmen in
    // neighbouring records say different things for one choice. Choice 1, record 1, result 1 gives
    // 2 + 3 + 2209 = 2214.
    return (choice + record) % 3 + 3 * result + kStandingFirst;
}

// Returns 1 only after both balls have been switched to their combining processes. A refusal
// changes nothing but s->partner.
s32 aSMAN_snowman_hit_check(Snowman_actor* s, Game_play* play, Actor* other_actor) {
    if (play->change_request != 0 || play->wipe_state != 0) return 0;
    // Stored before the type test, so after a refusal it may be null or an actor that is no
    // snowball. Don't cast it without checking the id.
    s->partner = other_actor;
    if (other_actor == nullptr || other_actor->id != aSMAN_PROFILE_ID) return 0;
    Snowman_actor* o = as_sman(other_actor);
    // One moving ball is enough; the pair is refused only when both are almost still.
    if (std::fabs(s->actor.speed) < 0.008f && std::fabs(o->actor.speed) < 0.008f) return 0;
    // On equal speeds s becomes the head.
    const bool self_faster = s->actor.speed >= o->actor.speed;
    // The slower ball becomes the body and settles at the centre of its unit, so the ground tests
    // below look at that unit and not at the head's.
    Snowman_actor* slower = self_faster ? o : s;
    xyz_t unit;
    mFI_Wpos2UtCenterWpos(&unit, slower->actor.world.position);
    const u32 attr = mCoBG_Wpos2Attribute(unit);
    if (attr == 7 || attr == 23 || mCoBG_Wpos2CheckSlateCol(&unit, 0)) return 0;
    s32 lx = 0, lz = 0;
    mFI_Wpos2UtNum_inBlock(&lx, &lz, unit);
    // Units on the rim of the 16 by 16 block are refused.
    if (lx == 0 || lx == 15 || lz == 0 || lz == 15) return 0;
    if ((o->flags & aSMAN_FLAG_IN_HOLE) || o->ground_angle.x != 0 || o->ground_angle.z != 0) return 0;
    if (!aSNOWMAN_player_block_check(s, play)) return 0;
    if (const u16* fg = mFI_GetUnitFG(unit); fg != nullptr && item_blocks(*fg)) return 0;
    // Both balls need a size ratio above 0.2, which is a radius of more than 14.
    if (s->part == o->part || s->size_ratio <= 0.2f || o->size_ratio <= 0.2f) return 0;
    s->actor.col_status.weight = 254;
    o->actor.col_status.weight = 254;
    // The push is ended here, before the head's init asks the player for the demo wait.
    if (s->process == aSMAN_process_player_push || o->process == aSMAN_process_player_push) {
        if (Actor* p = get_player_actor_withoutCheck(play)) p->speed = 0.0f;
        mPlib_request_main_push_snowball_end_type1(play);
    }
    Snowman_actor* head = self_faster ? s : o;
    Snowman_actor* body = self_faster ? o : s;
    // These links must be set before the inits run, because the head's init finds its body through
    // partner.
    head->partner = &body->actor;
    body->partner = &head->actor;
    aSMAN_process_combine_head_jump_init(head, play);
    aSMAN_process_combine_body_init(body);
    return 1;
}

void aSMAN_process_combine_head_jump_init(Snowman_actor* head, Game_play* play) {
    Snowman_actor* body = as_sman(head->partner);
    mPlib_request_main_demo_wait_type1(play, 0, &head->actor);
    head->flags |= aSMAN_FLAG_COMBINED | aSMAN_FLAG_HEAD;
    head->counter = 0;
    // From the landing on, the head reaches its body through parent, not partner.
    head->actor.parent = &body->actor;
    head->roll_speed = 0.0f;
    head->actor.shape_info.shadow_on = 0;
    const f32 rh = aSMAN_radius(head), rb = aSMAN_radius(body);
    xyz_t target;
    // Aims at the unit's centre, not at the body's present place, because the body slides there
    // during the same 60 frames.
    mFI_Wpos2UtCenterWpos(&target, body->actor.world.position);
    // Less than the sum of the radii, so the balls overlap: radii 20 and 25 put the head 27 above
    // the body's centre, not 45.
    target.y = body->actor.world.position.y + 0.6f * (rh + rb);
    const xyz_t& p = head->actor.world.position;
    // The step points from the target back to the head, which is why the process subtracts it.
    // From x 130 to 100 it is 0.5, taken off 60 times.
    head->combine_step = {(p.x - target.x) * 0.016666668f, (p.y - target.y) * 0.016666668f,
                          (p.z - target.z) * 0.016666668f};
    head->result = aSMAN_decide_scale_result(head->actor.scale.x, body->actor.scale.x);
    // This lookup only picks the words and reserves nothing; aSNOWMAN_Set_PSnowman_info searches
    // again when it registers.
    const s32 record = aSMAN_get_snowman_indx();
    if (record < 0) pc_log("[PC] snowman: every snowman record is in use; this one will not stay\n");
    head->message = aSMAN_standing_message(common_data.snowman_msg, record, head->result);
    // Copied so that registering needs the head alone.
    head->body_ratio = body->size_ratio;
    pc_log("[PC] snowman: result %d, message %d, record %d\n", (int)head->result, (int)head->message, (int)record);
    // Only result 0 tries to send. A return of -1 leaves nothing pending; 0 marks the letter to be
    // carried into the record.
    if (head->result == 0 && aSMAN_SendPresentMail() == 0) head->present_pending = 1;
    const lbRTC_time& now = common_data.time.now_time;
    u8* made = Save_Get(snowman_born_time);
    made[0] = static_cast<u8>(now.year % 100);
    made[1] = now.month;
    made[2] = now.day;
    made[3] = now.hour;
    // Taken back by mQst_BackSnowman if the snowman is shoved apart.
    mQst_NextSnowman();
    aSMAN_sound_trg(260, &head->actor.world.position);
    head->process = aSMAN_process_combine_head_jump;
}

void aSMAN_process_combine_head_jump(Snowman_actor* s, Game_play* play) {
    Actor* a = &s->actor;
    if (s->counter == 0 && mPlib_check_label_player_demo_wait(play, a)) mPlib_Set_able_force_speak_label(a);
    if (s->counter < kJumpFrames) {
        a->world.position.x -= s->combine_step.x;
        a->world.position.y -= s->combine_step.y;
        a->world.position.z -= s->combine_step.z;
        const f32 t = static_cast<f32>(s->counter);
        // The world position moves in a straight line while this offset makes the arc: 0 at frame
        // 0, 3000 at frame 30, and about 197 at frame 59, the last one drawn from here, so the
        // landing clears it.
        a->shape_info.ofs_y = 25.0f * (8.0f * t - 0.13333334f * t * t);
        add_calc_short_angle2(&s->rotation.x, 0, 0.29289323f, 4096, 91);
        add_calc_short_angle2(&s->rotation.y, 0, 0.29289323f, 4096, 91);
        add_calc_short_angle2(&s->rotation.z, 0, 0.29289323f, 4096, 91);
        s->counter++;
        return;
    }
    const f32 r = aSMAN_radius(s);
    // Five directions from -90 to 90 degrees in steps of 45. The casts are needed because 0xC000
    // and 0xE000 don't fit an s16.
    static const s16 angles[5] = {static_cast<s16>(0xC000), static_cast<s16>(0xE000), 0, 0x2000, 0x4000};
    for (s16 ang : angles) {
        const xyz_t at = {a->world.position.x, a->world.position.y - 0.7f * r, a->world.position.z};
        aSMAN_effect(1, at, 1, ang, play, a->fg_name, 0, 9);
    }
    a->shape_info.ofs_y = 0.0f;
    aSMAN_FG_Position_Get(s);
    // Standing head.
    Snowman_actor* body = as_sman(a->parent);
    s->counter = 0;
    Actor_world_to_eye(a, 800.0f * (a->scale.y + body->actor.scale.y));
    // Seats the head exactly on the body, dropping the rounding left by 60 small steps.
    a->world.position.x = body->actor.world.position.x;
    a->world.position.z = body->actor.world.position.z;
    a->world.position.y = body->actor.world.position.y + 0.6f * (r + aSMAN_radius(body));
    // As an s16 this is -3200, a tilt of about 17.6 degrees.
    a->shape_info.rot.x = static_cast<s16>(0xF380);
    mCoBG_SetPlussOffset(a->world.position, 3, 100);
    // This is the base actor's flag word, not s->flags, where the same value means TALK_BEGUN.
    // Without the bit the first talk is skipped: both talk flags are set and the head goes
    // straight to its standing talk.
    if (a->flags & 0x40) {
        mDemo_Request(8, a, set_talk_info_combine_head_init);
    } else {
        s->flags |= aSMAN_FLAG_TALK_BEGUN | aSMAN_FLAG_TALK_OVER;
    }
    s->process = aSMAN_process_combine_head;
}

// Picks the spot the record will hold. A candidate must pass every test in the loop, including a
// ground height less than 60 from the head's own.
s32 aSMAN_FG_Position_Get(Snowman_actor* head) {
    const xyz_t& p = head->actor.world.position;
    const f32 here = mCoBG_GetBgY_AngleS_FromWpos(nullptr, p, 0.0f);
    for (const auto& d : chk_pos_tbl) {
        xyz_t c = {p.x + d[0], 0.0f, p.z + d[1]};
        c.y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, c, 0.0f);
        if (mCoBG_ExistHeightGap_KeepAndNow(c) || !mFI_WposCheck(c)) continue;
        const u16* fg = mFI_GetUnitFG(c);
        if (fg == nullptr || item_blocks(*fg) || *fg == 0xFFFE || *fg == 0xFFFF) continue;
        const u32 attr = mCoBG_Wpos2Attribute(c);
        if (attr == 7 || attr == 23 || mCoBG_Wpos2CheckNpc(c) != 1) continue;
        if (std::fabs(c.y - here) >= 60.0f) continue;
        head->regist_pos = c;
        return 1;
    }
    // A zero position stands for no spot found. The jump process ignores the return value, so
    // registering copies whatever is left here.
    head->regist_pos = {0.0f, 0.0f, 0.0f};
    return 0;
}

// Runs in three stages kept in the flags: ask for the first talk each frame until it is granted,
// wait for it to end (TALK_BEGUN), then serve standing talks and shoves (TALK_OVER). The latest
// stage is tested first because TALK_BEGUN stays set.
void aSMAN_process_combine_head(Snowman_actor* s, Game_play* play) {
    Actor* a = &s->actor;
    Snowman_actor* body = as_sman(a->parent);
    if (s->flags & aSMAN_FLAG_TALK_OVER) {
        if (!mRlib_PSnowman_NormalTalk(a, play, &s->neck_swing, set_talk_info_normal_init)) {
            s->flags |= aSMAN_FLAG_LOST | aSMAN_FLAG_NO_REGIST;
            // The head deletes only itself; the body sees this flag in its own process and removes
            // itself there.
            if (body != nullptr) body->flags |= aSMAN_FLAG_NO_REGIST;
            const f32 r = aSMAN_radius(s);
            xyz_t at = a->world.position;
            at.y -= r;
            aSMAN_effect(99, at, 1, 0, play, a->fg_name, static_cast<s16>(100.0f * s->size_ratio), 0);
            aSMAN_sound_trg(323, &a->world.position);
            mQst_BackSnowman();
            pc_log("[PC] snowman: shoved apart\n");
            Actor_delete(a);
        }
        return;
    }
    if (s->flags & aSMAN_FLAG_TALK_BEGUN) {
        if (!mDemo_Check(8, a)) s->flags |= aSMAN_FLAG_TALK_OVER;
        return;
    }
    if (mDemo_Check(8, a)) {
        if (mDemo_Check_ListenAble()) return;
        mDemo_Set_ListenAble();
        mDemo_Set_camera(1);
        mPlib_Set_able_hand_all_item_in_demo(0);
        s->flags |= aSMAN_FLAG_TALK_BEGUN;
    } else {
        mDemo_Request(8, a, set_talk_info_combine_head_init);
    }
}

void aSMAN_process_combine_body_init(Snowman_actor* body) {
    Actor* a = &body->actor;
    xyz_t c;
    mFI_Wpos2UtCenterWpos(&c, a->world.position);
    body->combine_step = {(a->world.position.x - c.x) / 60.0f, 0.0f, (a->world.position.z - c.z) / 60.0f};
    // The slide's distance per frame, so the ball rolls as far as it moves. An offset of 12 and 16
    // from the centre gives 20 / 60, about 0.33.
    body->roll_speed =
        std::sqrt(body->combine_step.x * body->combine_step.x + body->combine_step.z * body->combine_step.z);
    // Negated because the process subtracts the step, so the body faces the way it really moves.
    a->world.angle.y = atans_table(-body->combine_step.z, -body->combine_step.x);
    body->counter = 0;
    a->speed = 0.0f;
    body->speed_step = 0.0f;
    body->target_speed = 0.0f;
    body->process = aSMAN_process_combine_body;
}

void aSMAN_process_combine_body(Snowman_actor* s, Game_play* play) {
    Actor* a = &s->actor;
    // On the body COMBINED means the slide is finished, while the head carries it from the start
    // of its jump.
    if (!(s->flags & aSMAN_FLAG_COMBINED)) {
        if (s->counter < kJumpFrames) {
            a->world.position.x -= s->combine_step.x;
            a->world.position.z -= s->combine_step.z;
            s->counter++;
        }
        // Tested apart from the step above, so the sixtieth step and the end of the slide fall in
        // the same frame.
        if (s->counter >= kJumpFrames) {
            s->roll_speed = 0.0f;
            s->flags |= aSMAN_FLAG_COMBINED;
        }
        return;
    }
    if (s->flags & aSMAN_FLAG_NO_REGIST) {
        s->flags |= aSMAN_FLAG_LOST;
        const f32 r = aSMAN_radius(s);
        xyz_t at = a->world.position;
        at.y -= r;
        aSMAN_effect(99, at, 1, 0, play, a->fg_name, static_cast<s16>(100.0f * s->size_ratio), 0);
        aSMAN_sound_trg(323, &a->world.position);
        Actor_delete(a);
    }
}

void aSNOWMAN_Set_PSnowman_info(Snowman_actor* head) {
    mSN_regist_t r{};
    r.exists = 1;
    // Ratios from 0 to 1 are stored as a byte with the fraction cut off: 0.5 becomes 127.
    r.head_size = static_cast<u8>(255.0f * head->size_ratio);
    r.body_size = static_cast<u8>(255.0f * head->body_ratio);
    r.grade = static_cast<u8>(head->result);
    r.pos = head->regist_pos;
    // Undoes the offset set when the head landed. It comes before the NO_REGIST return so that a
    // snowman shoved apart drops it too.
    mCoBG_SetPlussOffset(head->actor.world.position, 0, 100);
    if (head->flags & aSMAN_FLAG_NO_REGIST) return;
    // Taken before registering, which uses up the free record; a later search would not find this
    // one.
    const s32 record = mSN_get_free_space();
    mSN_regist_snowman_society(&r);
    // A present letter still waiting for room travels with the record.
    if (record >= 0 && head->present_pending) Save_Get(snowman)[record].grade |= aSMAN_RESULT_PRESENT_PENDING;
}

s32 aSMAN_SendPresentMail(void) {
    const Private_info* me = common_data.now_private;
    if (mLd_PlayerManKindCheck() || me == nullptr) return -1;
    if (mPO_get_keep_mail_sum() > 4) return 0;
    Mail mail;
    mMl_clear_mail(&mail);
    s32 i = static_cast<s32>(fqrand() * 12.0f);
    if (i > 11) i = 11;
    // One redraw only: the second pick is not checked, so it may be an item the check would also
    // have turned down.
    if (mSP_CollectCheck(snow_item_table[i])) {
        i = static_cast<s32>(fqrand() * 12.0f);
        if (i > 11) i = 11;
    }
    const u16 present = snow_item_table[i];
    u8 name[16] = {};
    mIN_copy_name_str(name, present);
    // Set before the letter is loaded, so that the name is in place for its text.
    mHandbill_Set_free_str(0, name, 10);
    u8 header[64] = {}, footer[64] = {};
    s32 pos = 0;
    mHandbill_Load_HandbillFromRom2(header, sizeof(header), &pos, footer, sizeof(footer), mail.body, MAIL_BODY_LEN,
                                    kPresentLetterFirst + i);
    // The letter is loaded into larger buffers and only the mail's own lengths are copied.
    std::memcpy(mail.header, header, MAIL_HEADER_LEN);
    std::memcpy(mail.footer, footer, MAIL_FOOTER_LEN);
    mail.type = 0;
    // Holds the name position between 0 and the header length; a negative one becomes 0.
    mail.header_name_pos = static_cast<u8>(pos < 0 ? 0 : (pos > MAIL_HEADER_LEN ? MAIL_HEADER_LEN : pos));
    mail.letter_kind = 8;
    mail.paper = 12;
    mail.present = present;
    mMl_set_to_plname(&mail.to, &me->personal_id);
    mail.to.kind = 0;
    // A refused receipt returns 0 just as a full post office does, so the caller keeps the letter
    // pending.
    if (!mPO_receipt_proc(&mail, 0)) return 0;
    pc_log("[PC] snowman: present letter with %04x\n", (unsigned)present);
    return 1;
}
