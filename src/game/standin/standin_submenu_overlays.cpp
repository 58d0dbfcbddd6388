// The notice board's automatic notices, until the submenu overlays are
// built: none written.
#include "frame/play_neighbours.h"
__attribute__((weak)) void mNtc_set_auto_nwrite_data(void) {}
// The notice board keeps no written notices until it is built.
__attribute__((weak)) s32 mNtc_notice_write_num(void) { return 0; }

// ---- the calendar, notice, letter and mail steps of a game start: none ----
#include "save/start_neighbours.h"
__attribute__((weak)) void mCD_calendar_wellcome_on(void) {}
__attribute__((weak)) void mBm_check_birthday_msg(void) {}
__attribute__((weak)) void mAP_decide_today_hby_game(void) {}
__attribute__((weak)) void mEA_InitLetterScanla(void) {}
__attribute__((weak)) void mNtc_auto_nwrite_time_ct(void) {}
__attribute__((weak)) void mMsm_SendInformationMail(void) {}
__attribute__((weak)) void mMsm_SendCompMail(void) {}
__attribute__((weak)) void mMpswd_SendHPMail(void) {}

// ---- the needlework and diary records: designs and diaries start blank, no
// design palette ----
__attribute__((weak)) const u16* mNW_PaletteIdx2Palette(s32) { return nullptr; }
__attribute__((weak)) void mNW_InitOriginalData(void* design) { (void)design; }
__attribute__((weak)) void mDi_init_diary(void* diary) { (void)diary; }

// Every song is in the music box until the music box exists, so that no
// music player loses its song.
__attribute__((weak)) s32 mMU_md_rack_get(s32 song) { return song >= 0 && song < 140; }
