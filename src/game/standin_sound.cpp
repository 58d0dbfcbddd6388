// Sound sequencing until its remaining parts are built: the music
// controllers and the channel engine's sequencer. Until the controllers
// exist, the music request stack is still built, evaluated each frame and
// reset, so the requests other code makes reach the sound API; no field,
// room or event music is chosen. Weak, so the sound side's own definitions
// replace them.
#include "game_neighbours.h"
#include "play_neighbours.h"
#include "m_bgm_pscomp.h"
#include "zaudio/zaudio.h"

#define STANDIN __attribute__((weak))

STANDIN void mBGM_ct(void) { mBGMPsComp_ct(&M_bgm.Bgm_pscomp); }
STANDIN void mBGM_init(void) {}
STANDIN void mBGM_main(Game*) { mBGM_main_control(&M_bgm); }
STANDIN void mBGM_cleanup(void) {}
STANDIN void mBGM_reset(void) {
    Bgm_pscomp* ps = &M_bgm.Bgm_pscomp;
    for (int i = 0; i < ps->ps_num; i++) {
        ps->ps[i].flags |= mBGM_FLAG_DELETE;
        ps->ps[i].element.stop_fade = 360;
    }
    mBGMPsComp_volume_fishing_end();
    mBGMPsComp_volume_collect_insects_end();
    mBGMPsComp_volume_talk_end();
    mBGMPsComp_volume_boat_end();
    mBGMPsComp_pause(5);
}
// No room holds its music through a scene change yet, so wipes are allowed.
STANDIN int mBGMForce_wipe_ps_make_permit(void) { return 1; }

// ---- the channel engine's sequencer: the boot jingle never plays
STANDIN void Zaq_Reset(void) {}
STANDIN void Zam_InitRegistTrack(void) {}
STANDIN void Zaq_SetSeqData(u8*, s32) {}
STANDIN void Zaq_StartSeq(void) {}
