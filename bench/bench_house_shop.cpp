// The player, house and museum steps of a start of play on a full town:
// the house rating of four furnished houses, their feng-shui powers, the
// museum's replies and fossils, and mother's letters; beside a copy of the
// four house records, the memory the steps walk.
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "player_records/m_home.h"
#include "player_records/m_house_records.h"
#include "player_records/m_huusui_room.h"
#include "player_records/m_mark_room.h"
#include "player_records/m_museum.h"
#include "player_records/m_password.h"
#include "villagers/m_mail.h"
#include "villagers/m_post_office.h"
#include "field/m_field_conv.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

void mPO_post_office_init(void);
void mPr_ClearMotherMailInfo(u8* record);
void mPr_SendMailFromMother(void);

namespace {

Personal_id player_id(s32 p) {
    Personal_id id;
    std::memcpy(id.player_name, "Ann   ", 6);
    id.player_name[3] = static_cast<u8>('0' + p);
    std::memcpy(id.land_name, "Ivra  ", 6);
    id.player_id = static_cast<u16>(0xF000 + p);
    id.land_id = 0x3042;
    return id;
}

// Four residents in size-3 houses with both floors furnished: 40 pieces a
// floor from the catalogue's series, a few lying items; a catalogue whose
// rows cycle through the series.
void full_town() {
    common_data_init();
    std::memcpy(Save_Get(land_name), "Ivra  ", 6);
    Save_Set(land_id, 0x3042);
    common_data.time.now_time = {0, 0, 10, 20, 4, 5, 2004};
    mHS_house_init();
    mHm_ClearAllHomeInfo();
    mPO_post_office_init();
    for (s32 i = 0; i < 1304; i++) {
        mMkRm_ftr_info.row[i] = {static_cast<u16>((i % 61 == 60 ? mMkRm_NO_SERIES : i % 60) | ((i / 60) << 6)),
                                 static_cast<u8>(((i % 40) << 2) | (i % 7 == 0 ? 1 : 0)), static_cast<u8>(i & 1)};
        mMkRm_fengshui_info[i] = {static_cast<u8>(i % 6), static_cast<u8>(i % 7 == 0)};
    }
    for (s32 p = 0; p < 4; p++) {
        Private_info& priv = Save_Get(private_info)[p];
        mPr_ClearPrivateInfo(&priv);
        priv.personal_id = player_id(p);
        priv.museum_mail[0] = 1 | (3 << 3);
        Home_info& home = Save_Get(homes)[mHS_get_arrange_idx(p)];
        home.personal_id = priv.personal_id;
        home.size_info = 3;
        home.flags = 4 | 1 | 8;
        for (s32 f = 0; f < 3; f++) {
            Player_room& room = home.room[f];
            room.wallpaper = static_cast<u8>(8 + f);
            room.carpet = static_cast<u8>(8 + f);
            for (s32 k = 0; k < 40; k++) {
                const s32 index = (k * 31 + p * 7 + f) % 1304;
                room.layer[k & 1].items[(1 + (k / 8) % 8) * 16 + 1 + k % 8] = mNT_ftr_idx_to_ftr_item_no(index, k & 3);
            }
            room.layer[0].items[8 * 16 + 8] = 0x2100;
        }
    }
    common_data.player_no = 0;
    common_data.now_private = &Save_Get(private_info)[0];
}

void clear_mail(void) {
    for (Home_info& h : Save_Get(homes)) mMl_clear_mail_box(h.mailbox, MAIL_BOX_NUM);
    mPO_post_office_init();
}

void BM_HouseRating(benchmark::State& state) {
    full_town();
    for (auto _ : state) {
        s32 total = 0;
        for (s32 p = 0; p < 4; p++) total += mMkRm_MarkRoomOvl(p);
        benchmark::DoNotOptimize(total);
        state.PauseTiming();
        clear_mail();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HouseRating);

void BM_FengShui(benchmark::State& state) {
    full_town();
    for (auto _ : state) {
        for (s32 p = 0; p < 4; p++) mHsRm_GetHuusuiRoom(nullptr, p);
        benchmark::DoNotOptimize(common_data.money_power);
    }
}
BENCHMARK(BM_FengShui);

// Three replies and three identified fossils for each of four residents.
void BM_MuseumReplies(benchmark::State& state) {
    full_town();
    for (auto _ : state) {
        state.PauseTiming();
        clear_mail();
        for (s32 p = 0; p < 4; p++) {
            u8* record = Save_Get(private_info)[p].museum_mail;
            record[0] = 1 | (3 << 3);
            for (s32 e = 0; e < 3; e++) mMsm_Idx2SetRemailInfo(record, e, 1 + e, static_cast<u16>(0x2300 + e));
        }
        state.ResumeTiming();
        mMsm_SendResultMail();
    }
}
BENCHMARK(BM_MuseumReplies);

// A day's mother step of the four residents: each has had its first letter
// and is due its everyday draw.
void BM_MotherStep(benchmark::State& state) {
    full_town();
    for (auto _ : state) {
        state.PauseTiming();
        clear_mail();
        for (Mother_mail_info& m : Save_Get(mother_mail)) {
            mPr_ClearMotherMailInfo(reinterpret_cast<u8*>(&m));
            m = {2004, 5, 19, {}, 0};
            m.bits[10] = 2;
        }
        state.ResumeTiming();
        for (s32 p = 0; p < 4; p++) {
            common_data.player_no = static_cast<u8>(p);
            common_data.now_private = &Save_Get(private_info)[p];
            mPr_SendMailFromMother();
        }
    }
}
BENCHMARK(BM_MotherStep);

// The same four house records copied, for scale.
void BM_CopyHouseRecords(benchmark::State& state) {
    full_town();
    std::vector<u8> copy(sizeof(Save_Get(homes)));
    for (auto _ : state) {
        std::memcpy(copy.data(), Save_Get(homes), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyHouseRecords);


// ---- the item passwords per call: making one and reading one back ----
const u8 kLand[6] = {'I', 'v', 'r', 'a', ' ', ' '};
const u8 kName[6] = {'A', 'l', 'i', 'c', 'e', ' '};
const u8 kFrom[6] = {'B', 'o', 'b', ' ', ' ', ' '};

void BM_PasswordEncode(benchmark::State& state) {
    u8 text[32];
    u16 item = 0x2201;
    for (auto _ : state) {
        mMpswd_make_password(text, 4, 4, kLand, kName, kFrom, item, 0, 0);
        benchmark::DoNotOptimize(text);
        item = static_cast<u16>(item + 1);
    }
}
BENCHMARK(BM_PasswordEncode);

void BM_PasswordDecode(benchmark::State& state) {
    // Sixteen passwords, so the keys and exponents vary between calls.
    u8 texts[16][32];
    for (s32 i = 0; i < 16; i++) mMpswd_make_password(texts[i], 4, 4, kLand, kName, kFrom, 0x2201 + i * 37, 0, 0);
    s32 i = 0;
    for (auto _ : state) {
        u8 restored[25] = {1};
        const s32 ok = mMpswd_new_decode_code(restored + 1, texts[i++ & 15]);
        Mpswd_password pw;
        mMpswd_password(&pw, restored);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(pw);
    }
}
BENCHMARK(BM_PasswordDecode);

}  // namespace

PI_BENCH_MAIN();
