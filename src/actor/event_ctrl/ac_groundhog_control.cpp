// The groundhog control (see ac_groundhog_control.h).
//
// The ceremony begins only when the control has seen the clock reach 8:00:
// a control made later (a player who comes after eight) leaves the chief
// talking about the weather. A control made again while the run-time area
// still says the ceremony runs (a scene change in the middle) brings the
// animal up again. The town's music is held down while the ceremony runs.
#include "ac_groundhog_control.h"

#include "ac_event_ctrl_log.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "sound/m_bgm_pscomp.h"
#include "villagers/m_npc.h"

namespace {

constexpr u16 kFade = 0;
constexpr u32 kEventBlockKind = 0x8000;
constexpr s32 kStageUnitX = 7;  // the stage's unit in the event block
constexpr s32 kStageUnitZ = 5;

bool actor_alive(Game_play* play, const Actor* actor) {
    if (actor == nullptr) return false;
    for (s32 part = 0; part < ACTOR_PART_NUM; part++) {
        for (const Actor* a = play->actor_info.list[part].head; a != nullptr; a = a->next) {
            if (a == actor) return true;
        }
    }
    return false;
}

bool ceremony_area_set() {
    const u8* area = mEv_get_common_area(aGHC_EVENT, 0);
    return area != nullptr && area[0] == 1;
}

void set_quiet(Groundhog_Control_actor* g, bool on) {
    if (on == (g->quiet != 0)) return;
    if (on) mBGMPsComp_make_ps_quietField(kFade);
    else mBGMPsComp_delete_ps_quietField();
    g->quiet = on ? 1 : 0;
}

void begin(Groundhog_Control_actor* g) {
    if (u8* area = mEv_reserve_common_area(aGHC_EVENT, 0)) area[0] = 1;
    g->rec.flag = 1;
    g->rec.report = aGHC_REPORT_NONE;
    set_quiet(g, true);
    g->timer = aGHC_START_WAIT;
    g->rec.state = aGHC_STATE_START_WAIT;
}

void end(Groundhog_Control_actor* g) {
    if (g->rec.flag) mEv_clear_common_area(aGHC_EVENT, 0);
    g->rec.flag = 0;
    set_quiet(g, false);
}

bool stage_site(Game_play* play, s32* bx, s32* bz, s32* ux, s32* uz) {
    if (Actor* stage = Actor_info_fgName_search(&play->actor_info, aGHC_STAGE_ITEM, ACTOR_PART_ITEM)) {
        return mFI_Wpos2BlockNum(bx, bz, stage->world.position) &&
               mFI_Wpos2UtNum_inBlock(ux, uz, stage->world.position);
    }
    *ux = kStageUnitX;
    *uz = kStageUnitZ;
    return mFI_BlockKind2BkNum(bx, bz, kEventBlockKind) != 0;
}

bool make_animal(Groundhog_Control_actor* g, Game_play* play) {
    Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (clip == nullptr || clip->setupActor_proc == nullptr) return false;
    s32 bx, bz, ux, uz;
    if (!stage_site(play, &bx, &bz, &ux, &uz)) return false;
    if (!clip->setupActor_proc(play, aGHC_ANIMAL_ID, -1, -1, 0, bx, bz, ux, uz)) return false;
    g->rec.animal = Actor_info_fgName_search(&play->actor_info, aGHC_ANIMAL_ID, ACTOR_PART_NPC);
    return g->rec.animal != nullptr;
}

void aGHC_actor_ct(Actor* actor, Game_play*) {
    Groundhog_Control_actor* g = reinterpret_cast<Groundhog_Control_actor*>(actor);
    g->rec = {};
    g->rec.term = aGHC_term(common_data.time.now_sec);
    g->timer = 0;
    g->quiet = 0;
    g->saw_before = g->rec.term < aGHC_TERM_CEREMONY ? 1 : 0;
    g->rec.state = aGHC_STATE_BEFORE;
    if (ceremony_area_set()) {
        g->rec.flag = 1;
        begin(g);
    }
    if (CLIP(CLIP_GROUNDHOG) == nullptr) CLIP(CLIP_GROUNDHOG) = &g->rec;
    aEvCtrl_log_made(aGHC_PROFILE_ID, aGHC_EVENT);
}

void aGHC_actor_dt(Actor* actor, Game_play*) {
    Groundhog_Control_actor* g = reinterpret_cast<Groundhog_Control_actor*>(actor);
    if (CLIP(CLIP_GROUNDHOG) == &g->rec) CLIP(CLIP_GROUNDHOG) = nullptr;
    // The ceremony's area stays for a control of the next scene; the music comes back.
    set_quiet(g, false);
    aEvCtrl_log_removed(aGHC_PROFILE_ID);
}

void aGHC_actor_move(Actor* actor, Game_play* play) {
    Groundhog_Control_actor* g = reinterpret_cast<Groundhog_Control_actor*>(actor);
    Groundhog_Control_record& r = g->rec;
    r.term = aGHC_term(common_data.time.now_sec);
    if (!actor_alive(play, r.animal)) r.animal = nullptr;
    if (!actor_alive(play, r.chief)) r.chief = Actor_info_fgName_search(&play->actor_info, aGHC_CHIEF_ID, ACTOR_PART_NPC);
    switch (r.state) {
        case aGHC_STATE_BEFORE:
            if (r.term < aGHC_TERM_CEREMONY) g->saw_before = 1;
            else if (g->saw_before) begin(g);
            else r.state = aGHC_STATE_OVER;
            break;
        case aGHC_STATE_START_WAIT:
            if (g->timer > 0) g->timer--;
            if (g->timer == 0 && make_animal(g, play)) r.state = aGHC_STATE_ANIMAL;
            break;
        case aGHC_STATE_ANIMAL:
            // An animal that went without its report went all the same.
            if (r.report == aGHC_REPORT_ANIMAL_GONE || r.animal == nullptr) {
                r.report = aGHC_REPORT_NONE;
                g->timer = aGHC_GONE_WAIT;
                r.state = aGHC_STATE_ANIMAL_GONE;
            }
            break;
        case aGHC_STATE_ANIMAL_GONE:
            if (--g->timer <= 0) r.state = aGHC_STATE_SPEECH;
            break;
        case aGHC_STATE_SPEECH:
            if (r.report == aGHC_REPORT_SPEECH_DONE) {
                r.report = aGHC_REPORT_NONE;
                end(g);
                r.state = aGHC_STATE_FADE_OUT;
            }
            break;
        case aGHC_STATE_FADE_OUT:
            r.state = aGHC_STATE_OVER;
            break;
        default:
            break;
    }
}

}  // namespace

s32 aGHC_term(s32 seconds) {
    if (seconds < 27000) return 0;  // before 7:30
    if (seconds < 27900) return 1;  // before 7:45
    if (seconds < 28500) return 2;  // before 7:55
    if (seconds < 28740) return 3;  // before 7:59
    if (seconds < 28800) return 4;  // the last minute
    return aGHC_TERM_CEREMONY;
}

Actor_profile actor_profile_236 = {
    aGHC_PROFILE_ID, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_DRAW_WHILE_CULLED, 0, 3,
    {}, sizeof(Groundhog_Control_actor), aGHC_actor_ct, aGHC_actor_dt, aGHC_actor_move, nullptr, nullptr,
};
