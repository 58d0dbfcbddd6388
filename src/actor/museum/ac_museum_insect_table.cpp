// The insect room's kind table: per insect number its behaviour (construct,
// move and draw), its active hours, its model and shadow scales and its
// display-list table. The behaviours and display-list tables are named
// weakly: a behaviour's own file defines them, and a kind whose behaviour is
// not in the program keeps an empty row, so the room leaves it still and
// unseen rather than calling nothing.
#include "ac_museum_insect.h"

// A weak function that nothing defines has a null address, so the program still links and the
// kind's row holds nulls that can be tested before a call. The macro supplies its own semicolons,
// which is why its uses below have none.
#define MINSECT_BEHAVIOUR(name)                                                          \
    void minsect_##name##_ct(Museum_insect*, Game_play*) __attribute__((weak));          \
    void minsect_##name##_mv(Museum_insect*, Game_play*) __attribute__((weak));          \
    void minsect_##name##_dw(Museum_insect*, Game_play*) __attribute__((weak));

// One use per behaviour, not per kind: chou, for one, serves rows 0 to 3 and 40. Each name has to
// match a ROW(name) in minsect_proc_tbl, since both macros paste it into the same three function
// names.
MINSECT_BEHAVIOUR(chou)
MINSECT_BEHAVIOUR(semi)
MINSECT_BEHAVIOUR(hachi)
MINSECT_BEHAVIOUR(tonbo)
MINSECT_BEHAVIOUR(batta)
MINSECT_BEHAVIOUR(kabuto)
MINSECT_BEHAVIOUR(kuwagata)
MINSECT_BEHAVIOUR(tentou)
MINSECT_BEHAVIOUR(genji)
MINSECT_BEHAVIOUR(goki)
MINSECT_BEHAVIOUR(okera)
MINSECT_BEHAVIOUR(amenbo)
MINSECT_BEHAVIOUR(mino)
MINSECT_BEHAVIOUR(dango)
MINSECT_BEHAVIOUR(kumo)
MINSECT_BEHAVIOUR(ari)
MINSECT_BEHAVIOUR(ka)
MINSECT_BEHAVIOUR(fun)
MINSECT_BEHAVIOUR(kani)
#undef MINSECT_BEHAVIOUR

extern Gfx* const m_monshiro_disp_tbl[] __attribute__((weak));
// As with the functions, an undefined weak array has a null address, so its entry in minsect_mdl
// becomes null without a link error. The arrays are declared without a length because kinds differ
// in how many models they have.
extern Gfx* const m_monki_disp_tbl[] __attribute__((weak));
extern Gfx* const m_ageha_disp_tbl[] __attribute__((weak));
extern Gfx* const m_ohmurasaki_disp_tbl[] __attribute__((weak));
// The four cicada tables, rows 4 to 7, hold two models each: the body first, then the wings.
extern Gfx* const m_minmin_disp_tbl[] __attribute__((weak));
extern Gfx* const m_tukutuku_disp_tbl[] __attribute__((weak));
extern Gfx* const m_higurashi_disp_tbl[] __attribute__((weak));
extern Gfx* const m_abura_disp_tbl[] __attribute__((weak));
extern Gfx* const m_hachi_disp_tbl[] __attribute__((weak));
// The four dragonfly tables, rows 9 to 12, hold three models each: entry 0 is the body, entries 1
// and 2 are the wing poses that the animation steps through.
extern Gfx* const m_shiokara_disp_tbl[] __attribute__((weak));
extern Gfx* const m_akiakane_disp_tbl[] __attribute__((weak));
extern Gfx* const m_ginyanma_disp_tbl[] __attribute__((weak));
extern Gfx* const m_oniyanma_disp_tbl[] __attribute__((weak));
extern Gfx* const m_syouryou_disp_tbl[] __attribute__((weak));
extern Gfx* const m_tonosama_disp_tbl[] __attribute__((weak));
extern Gfx* const m_koorogi_disp_tbl[] __attribute__((weak));
extern Gfx* const m_kirigirisu_disp_tbl[] __attribute__((weak));
extern Gfx* const m_suzumushi_disp_tbl[] __attribute__((weak));
extern Gfx* const m_matumushi_disp_tbl[] __attribute__((weak));
extern Gfx* const m_kanabun_disp_tbl[] __attribute__((weak));
extern Gfx* const m_kabuto_disp_tbl[] __attribute__((weak));
extern Gfx* const m_hirata_disp_tbl[] __attribute__((weak));
extern Gfx* const m_tamamushi_disp_tbl[] __attribute__((weak));
extern Gfx* const m_gomadara_disp_tbl[] __attribute__((weak));
extern Gfx* const m_tentou_disp_tbl[] __attribute__((weak));
extern Gfx* const m_nanahoshi_disp_tbl[] __attribute__((weak));
extern Gfx* const m_kamakiri_disp_tbl[] __attribute__((weak));
extern Gfx* const m_genji_disp_tbl[] __attribute__((weak));
extern Gfx* const m_goki_disp_tbl[] __attribute__((weak));
extern Gfx* const m_nokogiri_disp_tbl[] __attribute__((weak));
extern Gfx* const m_miyama_disp_tbl[] __attribute__((weak));
extern Gfx* const m_okuwa_disp_tbl[] __attribute__((weak));
// The snail's table holds a single model, so nothing may count on an entry 1 being there for every
// kind.
extern Gfx* const m_maimai_disp_tbl[] __attribute__((weak));
extern Gfx* const m_okera_disp_tbl[] __attribute__((weak));
extern Gfx* const m_amenbo_disp_tbl[] __attribute__((weak));
extern Gfx* const m_mino_disp_tbl[] __attribute__((weak));
extern Gfx* const m_dango_disp_tbl[] __attribute__((weak));
extern Gfx* const m_kumo_disp_tbl[] __attribute__((weak));
extern Gfx* const m_ari_disp_tbl[] __attribute__((weak));
extern Gfx* const m_ka_disp_tbl[] __attribute__((weak));
extern Gfx* const m_areku_disp_tbl[] __attribute__((weak));
extern Gfx* const m_fun_disp_tbl[] __attribute__((weak));
extern Gfx* const m_gengoro_disp_tbl[] __attribute__((weak));
extern Gfx* const m_hera_disp_tbl[] __attribute__((weak));
extern Gfx* const m_kani_disp_tbl[] __attribute__((weak));
extern Gfx* const m_nomi_disp_tbl[] __attribute__((weak));
extern Gfx* const m_yado_disp_tbl[] __attribute__((weak));
extern Gfx* const m_yasigani_disp_tbl[] __attribute__((weak));

// Fills a row in the order construct, move, draw. Swapping two of them would still compile, as the
// three functions have the same signature.
#define ROW(name) {minsect_##name##_ct, minsect_##name##_mv, minsect_##name##_dw}
// The row number is the insect's type, and the behaviours count on it: the cicadas index their own
// tables with type - 4, the dragonflies theirs with type - 9, and tentou tests for 24, 25, 26 and
// 32. Moving a row therefore means changing those files and the four tables below in step. Kinds
// that share a behaviour tell themselves apart by type alone.
const Museum_insect_proc minsect_proc_tbl[MINSECT_NUM] = {
    /*  0 */ ROW(chou),
    /*  1 */ ROW(chou),
    /*  2 */ ROW(chou),
    /*  3 */ ROW(chou),
    /*  4 */ ROW(semi),
    /*  5 */ ROW(semi),
    /*  6 */ ROW(semi),
    /*  7 */ ROW(semi),
    /*  8 */ ROW(hachi),
    /*  9 */ ROW(tonbo),
    /* 10 */ ROW(tonbo),
    /* 11 */ ROW(tonbo),
    /* 12 */ ROW(tonbo),
    /* 13 */ ROW(batta),
    /* 14 */ ROW(batta),
    /* 15 */ ROW(batta),
    /* 16 */ ROW(batta),
    /* 17 */ ROW(batta),
    /* 18 */ ROW(batta),
    /* 19 */ ROW(kabuto),
    /* 20 */ ROW(kabuto),
    /* 21 */ ROW(kuwagata),
    /* 22 */ ROW(kabuto),
    /* 23 */ ROW(kabuto),
    /* 24 */ ROW(tentou),
    /* 25 */ ROW(tentou),
    /* 26 */ ROW(tentou),
    /* 27 */ ROW(genji),
    /* 28 */ ROW(goki),
    /* 29 */ ROW(kuwagata),
    /* 30 */ ROW(kuwagata),
    /* 31 */ ROW(kuwagata),
    /* 32 */ ROW(tentou),
    /* 33 */ ROW(okera),
    /* 34 */ ROW(amenbo),
    /* 35 */ ROW(mino),
    /* 36 */ ROW(dango),
    /* 37 */ ROW(kumo),
    /* 38 */ ROW(ari),
    /* 39 */ ROW(ka),
    /* 40 */ ROW(chou),
    /* 41 */ ROW(fun),
    /* 42 */ ROW(amenbo),
    /* 43 */ ROW(kabuto),
    /* 44 */ ROW(kani),
    /* 45 */ ROW(batta),
    /* 46 */ ROW(kani),
    /* 47 */ ROW(kani),
};
#undef ROW

// Hours to seconds since midnight: H(17) is 61200. From H(19), 68400, the values no longer fit in
// 16 bits, so whatever holds or compares them must be wider.
#define H(h) ((h) * 3600)
// Start and end of the active hours by type. Where the start is the larger value the span runs
// over midnight: row 20 goes from 68400 in the evening to 28800 the next morning, so a plain start
// <= now < end test would not do for it. In rows such as 8 both values are 0 and the pair gives no
// length by itself.
const Museum_insect_init minsect_init_tbl[MINSECT_NUM] = {
    /*  0 */ {H(8), H(17)},
    /*  1 */ {H(8), H(17)},
    /*  2 */ {H(8), H(17)},
    /*  3 */ {H(8), H(17)},
    /*  4 */ {H(8), H(17)},
    /*  5 */ {H(4), H(17)},
    /*  6 */ {H(4), H(8)},
    /*  7 */ {H(4), H(17)},
    /*  8 */ {H(0), H(0)},
    /*  9 */ {H(8), H(17)},
    /* 10 */ {H(8), H(17)},
    /* 11 */ {H(8), H(17)},
    /* 12 */ {H(8), H(17)},
    /* 13 */ {H(8), H(17)},
    /* 14 */ {H(8), H(17)},
    /* 15 */ {H(16), H(8)},
    /* 16 */ {H(8), H(16)},
    /* 17 */ {H(16), H(8)},
    /* 18 */ {H(16), H(8)},
    /* 19 */ {H(0), H(0)},
    /* 20 */ {H(19), H(8)},
    /* 21 */ {H(19), H(8)},
    /* 22 */ {H(8), H(16)},
    /* 23 */ {H(8), H(17)},
    /* 24 */ {H(8), H(17)},
    /* 25 */ {H(8), H(17)},
    /* 26 */ {H(8), H(17)},
    /* 27 */ {H(19), H(4)},
    /* 28 */ {H(0), H(0)},
    /* 29 */ {H(19), H(8)},
    /* 30 */ {H(19), H(8)},
    /* 31 */ {H(19), H(8)},
    /* 32 */ {H(0), H(0)},
    /* 33 */ {H(0), H(0)},
    /* 34 */ {H(8), H(19)},
    /* 35 */ {H(0), H(0)},
    /* 36 */ {H(0), H(0)},
    /* 37 */ {H(0), H(0)},
    /* 38 */ {H(0), H(0)},
    /* 39 */ {H(0), H(0)},
    /* 40 */ {H(8), H(17)},
    /* 41 */ {H(17), H(8)},
    /* 42 */ {H(8), H(17)},
    /* 43 */ {H(23), H(8)},
    /* 44 */ {H(8), H(19)},
    /* 45 */ {H(0), H(0)},
    /* 46 */ {H(8), H(19)},
    /* 47 */ {H(19), H(8)},
};
#undef H

// Uniform model scale by type. At 0.01 a hundred model units make one room unit; the cicadas'
// 0.008 makes the same hundred 0.8. The draw functions scale all three axes alike, so changing a
// value resizes the insect without distorting it, but leaves its positions and crawl or flight
// distances as they are.
const f32 minsect_scale_tbl[MINSECT_NUM] = {
    /*  0 */ 0.01f,
    /*  1 */ 0.01f,
    /*  2 */ 0.01f,
    /*  3 */ 0.01f,
    /*  4 */ 0.008f,
    /*  5 */ 0.008f,
    /*  6 */ 0.008f,
    /*  7 */ 0.008f,
    /*  8 */ 0.01f,
    /*  9 */ 0.01f,
    /* 10 */ 0.01f,
    /* 11 */ 0.01f,
    /* 12 */ 0.01f,
    /* 13 */ 0.01f,
    /* 14 */ 0.01f,
    /* 15 */ 0.01f,
    /* 16 */ 0.01f,
    /* 17 */ 0.01f,
    /* 18 */ 0.01f,
    /* 19 */ 0.01f,
    /* 20 */ 0.01f,
    /* 21 */ 0.01f,
    /* 22 */ 0.009f,
    /* 23 */ 0.009f,
    /* 24 */ 0.009f,
    /* 25 */ 0.009f,
    /* 26 */ 0.01f,
    /* 27 */ 0.01f,
    /* 28 */ 0.01f,
    /* 29 */ 0.01f,
    /* 30 */ 0.01f,
    /* 31 */ 0.01f,
    /* 32 */ 0.01f,
    /* 33 */ 0.01f,
    /* 34 */ 0.007f,
    /* 35 */ 0.01f,
    /* 36 */ 0.01f,
    /* 37 */ 0.01f,
    /* 38 */ 0.01f,
    /* 39 */ 0.01f,
    /* 40 */ 0.01f,
    /* 41 */ 0.01f,
    /* 42 */ 0.01f,
    /* 43 */ 0.009f,
    /* 44 */ 0.01f,
    /* 45 */ 0.01f,
    /* 46 */ 0.01f,
    /* 47 */ 0.01f,
};

// Shadow size by type, separate from the model scale above. The cicadas (4 to 7) and the tentou
// kinds (24 to 26 and 32) have 0, and their draw functions draw no shadow either, so a value here
// alone would not give them one. The dragonflies (9 to 12) do draw theirs, and the last of them
// has the larger 1.5.
const f32 minsect_shadow_scale_tbl[MINSECT_NUM] = {
    /*  0 */ 1.0f,
    /*  1 */ 1.0f,
    /*  2 */ 1.5f,
    /*  3 */ 1.5f,
    /*  4 */ 0.0f,
    /*  5 */ 0.0f,
    /*  6 */ 0.0f,
    /*  7 */ 0.0f,
    /*  8 */ 0.0f,
    /*  9 */ 1.0f,
    /* 10 */ 1.0f,
    /* 11 */ 1.0f,
    /* 12 */ 1.5f,
    /* 13 */ 1.5f,
    /* 14 */ 1.8f,
    /* 15 */ 1.0f,
    /* 16 */ 1.5f,
    /* 17 */ 1.0f,
    /* 18 */ 1.0f,
    /* 19 */ 0.0f,
    /* 20 */ 0.0f,
    /* 21 */ 0.0f,
    /* 22 */ 0.0f,
    /* 23 */ 0.0f,
    /* 24 */ 0.0f,
    /* 25 */ 0.0f,
    /* 26 */ 0.0f,
    /* 27 */ 0.0f,
    /* 28 */ 1.0f,
    /* 29 */ 0.0f,
    /* 30 */ 0.0f,
    /* 31 */ 0.0f,
    /* 32 */ 0.0f,
    /* 33 */ 1.0f,
    /* 34 */ 0.0f,
    /* 35 */ 1.0f,
    /* 36 */ 0.6f,
    /* 37 */ 0.7f,
    /* 38 */ 0.0f,
    /* 39 */ 0.0f,
    /* 40 */ 1.5f,
    /* 41 */ 1.0f,
    /* 42 */ 0.0f,
    /* 43 */ 0.0f,
    /* 44 */ 1.5f,
    /* 45 */ 0.1f,
    /* 46 */ 1.5f,
    /* 47 */ 2.0f,
};

// Display-list table by type, in the same order as minsect_proc_tbl: a kind whose row here and row
// there disagree would move as one insect and look like another. Each entry is only a pointer to
// the first model and carries no length. A kind whose weak table is undefined has null here, so
// the entry has to be checked before it is indexed.
Gfx* const* const minsect_mdl[MINSECT_NUM] = {
    /*  0 */ m_monshiro_disp_tbl,
    /*  1 */ m_monki_disp_tbl,
    /*  2 */ m_ageha_disp_tbl,
    /*  3 */ m_ohmurasaki_disp_tbl,
    /*  4 */ m_minmin_disp_tbl,
    /*  5 */ m_tukutuku_disp_tbl,
    /*  6 */ m_higurashi_disp_tbl,
    /*  7 */ m_abura_disp_tbl,
    /*  8 */ m_hachi_disp_tbl,
    /*  9 */ m_shiokara_disp_tbl,
    /* 10 */ m_akiakane_disp_tbl,
    /* 11 */ m_ginyanma_disp_tbl,
    /* 12 */ m_oniyanma_disp_tbl,
    /* 13 */ m_syouryou_disp_tbl,
    /* 14 */ m_tonosama_disp_tbl,
    /* 15 */ m_koorogi_disp_tbl,
    /* 16 */ m_kirigirisu_disp_tbl,
    /* 17 */ m_suzumushi_disp_tbl,
    /* 18 */ m_matumushi_disp_tbl,
    /* 19 */ m_kanabun_disp_tbl,
    /* 20 */ m_kabuto_disp_tbl,
    /* 21 */ m_hirata_disp_tbl,
    /* 22 */ m_tamamushi_disp_tbl,
    /* 23 */ m_gomadara_disp_tbl,
    /* 24 */ m_tentou_disp_tbl,
    /* 25 */ m_nanahoshi_disp_tbl,
    /* 26 */ m_kamakiri_disp_tbl,
    /* 27 */ m_genji_disp_tbl,
    /* 28 */ m_goki_disp_tbl,
    /* 29 */ m_nokogiri_disp_tbl,
    /* 30 */ m_miyama_disp_tbl,
    /* 31 */ m_okuwa_disp_tbl,
    /* 32 */ m_maimai_disp_tbl,
    /* 33 */ m_okera_disp_tbl,
    /* 34 */ m_amenbo_disp_tbl,
    /* 35 */ m_mino_disp_tbl,
    /* 36 */ m_dango_disp_tbl,
    /* 37 */ m_kumo_disp_tbl,
    /* 38 */ m_ari_disp_tbl,
    /* 39 */ m_ka_disp_tbl,
    /* 40 */ m_areku_disp_tbl,
    /* 41 */ m_fun_disp_tbl,
    /* 42 */ m_gengoro_disp_tbl,
    /* 43 */ m_hera_disp_tbl,
    /* 44 */ m_kani_disp_tbl,
    /* 45 */ m_nomi_disp_tbl,
    /* 46 */ m_yado_disp_tbl,
    /* 47 */ m_yasigani_disp_tbl,
};
