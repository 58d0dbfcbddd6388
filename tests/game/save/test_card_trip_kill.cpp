// Station trips and the game starts after them killed at any moment: a child
// process runs a passport trip, a trip to the other card's town, a start
// from a passport or the arrival in the other town, and is killed just
// before its N-th card call that changes a card, for every N. Both cards
// must then hold good towns (each part old or new), the town must load, and
// the traveller's belongings must be in some file: a duplicate is
// tolerable, a loss is not.
#include "save/m_card.h"
#include "save/m_card_file.h"
#include "save/m_card_game_start.h"
#include "save/m_card_station.h"
#include "save/m_card_work.h"
#include "save/m_flashrom.h"

#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "pi_test.h"
#include "card_fixture.h"
#include "card_kill.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace card_fixture;

constexpr u32 kPart = 0x2E000;
constexpr u32 kMoney = 4321;
constexpr u16 kPocket = 0x1234;

Bytes read(const char* slot, const std::string& name) {
    return pi_test::read_file(std::string("save/card_") + slot + "/" + name);
}

bool carries_belongings(const Private_info& p) { return p.money == kMoney && p.pockets[2] == kPocket; }

size_t player_offset() {
    return reinterpret_cast<const u8*>(&Save_Get(private_info)[0]) - reinterpret_cast<const u8*>(&common_data.save);
}

// The game start the child runs.
s32 g_start_player = 0;
s32 g_start_cond = 3;
s32 game_start(s32* slot) { return mCD_InitGameStart_bg(g_start_player, 0, g_start_cond, slot); }

class CardTripKill : public testing::Test {
protected:
    void SetUp() override {
        brevik_InitArena(arena_, sizeof arena_);
        CARDInit();
        mCD_InitAll();
        fake_aram = true;
        mCD_save_data_aram_malloc();
        reset_memory();
        Save_Get(card_save_flag) = 0;
        // The saved town's part 0 holds the old diary; the trips save the new.
        ASSERT_EQ(mCD_save_data_main_to_aram(old_diary().data(), kDiarySize, 2), 1);
        ASSERT_EQ(card_fixture::save_home(), 0);
        home_ = read("a", "PellavineIvra_MURA");
        ASSERT_EQ(home_.size(), 0x72000u);
        reset_memory();
    }
    void TearDown() override {
        fake_aram = false;
        card_fixture::end_town();
    }
    // The player at home in town 0x3021 with money and a pocket item.
    static void reset_memory() {
        mCD_InitAll();
        mCD_ClearMemMgr_com2(&l_memMgr);
        common_data_init();
        l_keepSave_set = 0;
        Save_Get(land_id) = 0x3021;
        std::memcpy(Save_Get(land_name), "AB    ", 6);
        for (int i = 0; i < 4; i++) mPr_ClearPersonalID(&Save_Get(private_info)[i].personal_id);
        Private_info& p = Save_Get(private_info)[0];
        std::memcpy(p.personal_id.player_name, "PLAYRA", 6);
        std::memcpy(p.personal_id.land_name, "AB    ", 6);
        p.personal_id.player_id = 0xF000;
        p.personal_id.land_id = 0x3021;
        p.in_town = 1;
        p.money = kMoney;
        p.pockets[2] = kPocket;
        common_data.now_private = &p;
        common_data.player_no = 0;
        l_mcd_keep_startCond = 2;
        Save_Get(card_save_flag) = 1;
        mCD_save_data_main_to_aram(new_diary().data(), kDiarySize, 2);
    }
    static const Bytes& old_diary() {
        static const Bytes d = diary(1);
        return d;
    }
    static const Bytes& new_diary() {
        static const Bytes d = diary(2);
        return d;
    }
    // The unkilled run wrote part 0 last.
    static void expect_new_diary() {
        const Bytes town = read("a", "PellavineIvra_MURA");
        ASSERT_EQ(town.size(), 0x72000u);
        EXPECT_TRUE(std::equal(new_diary().begin(), new_diary().end(), town.begin() + kDiary));
    }
    // Part 0 holds the old diary or the new one, whole.
    static void expect_diary_old_or_new(int n, const Bytes& town) {
        if (town.size() != 0x72000u) return;
        const Bytes d(town.begin() + kDiary, town.begin() + kDiary + kDiarySize);
        EXPECT_TRUE(d == old_diary() || d == new_diary()) << "diary torn at kill before change " << n;
    }
    static s32 finish(s32 (*step)(s32*)) {
        s32 answer = 25, slot = -1;
        for (int i = 0; i < 400 && answer == 25; i++) answer = step(&slot);
        return answer;
    }
    static bool killed_run(s32 n, s32 (*step)(s32*)) {
        return card_kill::killed_run(n, [step] { return finish(step) == 0; }, "the trip");
    }
    // Each part of a town file is the old part or another good image.
    static void expect_old_or_new(int n, const Bytes& now, const Bytes& old) {
        ASSERT_EQ(now.size(), old.size()) << n;
        for (u32 at : {kMain, kBackup}) {
            const bool same = std::equal(now.begin() + at, now.begin() + at + kPart, old.begin() + at);
            EXPECT_TRUE(same || mFRm_CheckLandImage(&now[at]) == 1) << "kill before change " << n << " part " << at;
        }
    }
    // A kill between the main and the backup part leaves them different;
    // each must still be a whole, good copy.
    // A file already checked in the same bytes is not checked again (most
    // kills leave a card as an earlier kill did).
    void expect_card_checks(int n, const char* slot) {
        const Bytes town = read(slot, "PellavineIvra_MURA");
        if (town.empty()) return;
        for (const Bytes& seen : checked_)
            if (seen == town) return;
        EXPECT_EQ(pi_test::run_tool("check_card.py", {"--between-parts", std::string("save/card_") + slot}), 0)
            << "kill before change " << n << " card " << slot;
        checked_.push_back(town);
    }
    // The part a load takes: the main part when it is good, else the backup.
    static bool town_has_belongings(const Bytes& town, size_t player_at = player_offset()) {
        if (town.size() != 0x72000u) return false;
        const u32 at = mFRm_CheckLandImage(&town[kMain]) == 1 ? kMain : kBackup;
        Private_info p;
        std::memcpy(&p, &town[at + player_at], sizeof p);
        return carries_belongings(p);
    }
    // A whole passport file (its record sums to 0) whose player carries the belongings.
    static bool passport_has_belongings(const Bytes& pp) {
        if (pp.size() != 0x8000u || mFRm_ReturnCheckSum(&pp[0x3040], 13504) != 0) return false;
        Private_info p;
        std::memcpy(&p, &pp[0x3060], sizeof p);
        return carries_belongings(p);
    }
    static bool a_passport_has_belongings() {
        for (int i = 0; i < 127; i++)
            if (passport_has_belongings(read("b", "PellavineIvra_PL_" + std::to_string(i)))) return true;
        return false;
    }
    static void expect_loads(int n) {
        CARDInit();
        mCD_InitAll();
        EXPECT_EQ(mCD_LoadLand(), 0) << "kill before change " << n;
    }
    // A town file of another town on card B.
    Bytes other_town_file() {
        const Bytes img = card_fixture::other_town_image();
        Bytes f = home_;
        std::copy(img.begin(), img.end(), f.begin() + kMain);
        std::copy(img.begin(), img.end(), f.begin() + kBackup);
        return f;
    }

    // Card B's town 0x3055, where a second player lives with savings of 5000.
    Bytes visitors_home_town() {
        Common_data* keep = new Common_data(common_data);
        Save_Get(land_id) = 0x3055;
        std::memcpy(Save_Get(land_name), "CD    ", 6);
        Private_info& at_home = Save_Get(private_info)[1];
        std::memcpy(at_home.personal_id.player_name, "PLAYRB", 6);
        std::memcpy(at_home.personal_id.land_name, "CD    ", 6);
        at_home.personal_id.player_id = 0xF001;
        at_home.personal_id.land_id = 0x3055;
        at_home.bank = 5000;
        Bytes img(kPart);
        mFRm_MakeLandImage(img.data());
        visitor_ = at_home.personal_id;
        common_data = *keep;
        delete keep;
        Bytes home_town = home_;
        std::copy(img.begin(), img.end(), home_town.begin() + kMain);
        std::copy(img.begin(), img.end(), home_town.begin() + kBackup);
        return home_town;
    }
    // That player visiting this town, carrying the belongings.
    static void as_visitor() {
        Private_info* t = mPr_GetForeignerP();
        *t = Private_info{};
        t->personal_id = visitor_;
        t->money = kMoney;
        t->pockets[2] = kPocket;
        common_data.now_private = t;
        common_data.player_no = 4;
    }
    static size_t second_player_offset() {
        return reinterpret_cast<const u8*>(&Save_Get(private_info)[1]) -
               reinterpret_cast<const u8*>(&common_data.save);
    }
    // The start as the game runs it after the title: the town loaded from
    // the cards and card B's passports listed.
    static void boot() {
        CARDInit();
        mCD_InitAll();
        mCD_ClearMemMgr_com2(&l_memMgr);
        common_data_init();
        l_keepSave_set = 0;
        ASSERT_EQ(mCD_LoadLand(), 0);
        ASSERT_EQ(mCD_GetPlayerNum(), 1);
    }
    // The other card's town loads once this card's town is out of the way.
    static void expect_destination_loads(int n) {
        const Bytes home = read("a", "PellavineIvra_MURA");
        std::remove("save/card_a/PellavineIvra_MURA");
        CARDInit();
        mCD_InitAll();
        EXPECT_EQ(mCD_LoadLand(), 0) << "kill before change " << n;
        EXPECT_EQ(Save_Get(land_id), 0x3055) << "kill before change " << n;
        pi_test::write_file("save/card_a/PellavineIvra_MURA", home);
    }

    pi_test::ScratchDir dir_;
    Bytes home_;
    std::vector<Bytes> checked_;
    static inline Personal_id visitor_{};
    alignas(32) static inline u8 arena_[2 * 1024 * 1024];
};

TEST_F(CardTripKill, PassportTrip) {
    int n = 1;
    for (; killed_run(n, mCD_SaveStation_Passport_bg); n++) {
        const Bytes town = read("a", "PellavineIvra_MURA");
        expect_old_or_new(n, town, home_);
        expect_card_checks(n, "a");
        expect_diary_old_or_new(n, town);
        const bool home = town.size() == home_.size() && town_has_belongings(town);
        EXPECT_TRUE(home || a_passport_has_belongings()) << "belongings lost at kill before change " << n;
        expect_loads(n);
        pi_test::write_file("save/card_a/PellavineIvra_MURA", home_);
        for (int i = 0; i < 4; i++) std::remove(("save/card_b/PellavineIvra_PL_" + std::to_string(i)).c_str());
        reset_memory();
    }
    EXPECT_GT(n, 5) << "the trip changes the cards many times";
    // The unkilled run ended the trip: the belongings travel in the passport.
    EXPECT_TRUE(a_passport_has_belongings());
    expect_new_diary();
}

// The traveller's own passport on card B is rewritten in place: at every kill
// it is the old file or the new one, never a mix.
TEST_F(CardTripKill, PassportTripOverTheOwnPassport) {
    const std::string name = "PellavineIvra_PL_5";
    const Bytes old_passport = passport(Save_Get(private_info)[0].personal_id);
    pi_test::write_file("save/card_b/" + name, old_passport);
    const auto passport_is_new = [&] {
        const Bytes pp = read("b", name);
        if (pp.size() != 0x8000u || mFRm_ReturnCheckSum(&pp[0x3040], 13504) != 0) return false;
        Private_info p;
        std::memcpy(&p, &pp[0x3060], sizeof p);
        return carries_belongings(p) && mPr_CheckCmpPersonalID(&p.personal_id, &Save_Get(private_info)[0].personal_id);
    };
    int n = 1;
    for (; killed_run(n, mCD_SaveStation_Passport_bg); n++) {
        const Bytes town = read("a", "PellavineIvra_MURA");
        expect_old_or_new(n, town, home_);
        expect_card_checks(n, "a");
        expect_diary_old_or_new(n, town);
        const bool new_passport = passport_is_new();
        EXPECT_TRUE(read("b", name) == old_passport || new_passport) << "passport torn at kill before change " << n;
        const bool home = town.size() == home_.size() && town_has_belongings(town);
        EXPECT_TRUE(home || new_passport) << "belongings lost at kill before change " << n;
        expect_loads(n);
        pi_test::write_file("save/card_a/PellavineIvra_MURA", home_);
        pi_test::write_file("save/card_b/" + name, old_passport);
        reset_memory();
    }
    EXPECT_GT(n, 5);
    EXPECT_TRUE(passport_is_new());
    EXPECT_TRUE(read("b", "PellavineIvra_PL_0").empty()) << "no second passport";
    expect_new_diary();
}

TEST_F(CardTripKill, NextTownTrip) {
    const Bytes other = other_town_file();
    pi_test::write_file("save/card_b/PellavineIvra_MURA", other);
    int n = 1;
    for (; killed_run(n, mCD_SaveStation_NextLand_bg); n++) {
        const Bytes town = read("a", "PellavineIvra_MURA");
        expect_old_or_new(n, town, home_);
        expect_card_checks(n, "a");
        expect_diary_old_or_new(n, town);
        expect_card_checks(n, "b");
        EXPECT_EQ(read("b", "PellavineIvra_MURA"), other) << "the other town is only read";
        EXPECT_TRUE(town.size() == home_.size() && town_has_belongings(town))
            << "belongings lost at kill before change " << n;
        expect_loads(n);
        pi_test::write_file("save/card_a/PellavineIvra_MURA", home_);
        reset_memory();
    }
    EXPECT_GT(n, 5);
    expect_new_diary();
}

// A visitor going home: the home town on card B is patched with the traveller
// too. Both towns are old or new at every kill and check, the home town keeps
// the traveller's savings, and once the trip ends it holds the belongings.
TEST_F(CardTripKill, VisitorNextTownTrip) {
    const Bytes home_town = visitors_home_town();
    pi_test::write_file("save/card_b/PellavineIvra_MURA", home_town);
    as_visitor();
    const size_t second = second_player_offset();
    int n = 1;
    for (; killed_run(n, mCD_SaveStation_NextLand_bg); n++) {
        const Bytes b = read("b", "PellavineIvra_MURA");
        expect_old_or_new(n, b, home_town);
        expect_old_or_new(n, read("a", "PellavineIvra_MURA"), home_);
        expect_card_checks(n, "a");
        expect_diary_old_or_new(n, read("a", "PellavineIvra_MURA"));
        expect_card_checks(n, "b");
        const u32 at = mFRm_CheckLandImage(&b[kMain]) == 1 ? kMain : kBackup;
        Private_info p;
        std::memcpy(&p, &b[at + second], sizeof p);
        EXPECT_EQ(p.bank, 5000u) << n;
        expect_loads(n);
        pi_test::write_file("save/card_a/PellavineIvra_MURA", home_);
        pi_test::write_file("save/card_b/PellavineIvra_MURA", home_town);
        reset_memory();
        as_visitor();
    }
    EXPECT_GT(n, 5);
    // The trip ended: the home town holds the traveller as now.
    const Bytes b = read("b", "PellavineIvra_MURA");
    Private_info p;
    std::memcpy(&p, &b[kMain + second], sizeof p);
    EXPECT_EQ(p.money, kMoney);
    EXPECT_EQ(p.pockets[2], kPocket);
}

// A player comes back from a passport trip and is started from the
// passport: the town is written with the player, then a resident's passport
// is erased, a visitor's rewritten. At every kill the town's parts are old
// or good, the passport old, gone (a resident's) or rewritten whole (a
// visitor's), and the belongings in the town or a good passport.
TEST_F(CardTripKill, StartFromThePassport) {
    // The resident left: the town keeps them without their belongings.
    ASSERT_EQ(finish(mCD_SaveStation_Passport_bg), 0);
    const Bytes resident_town = read("a", "PellavineIvra_MURA");
    const Bytes resident_passport = read("b", "PellavineIvra_PL_0");
    ASSERT_FALSE(town_has_belongings(resident_town));
    ASSERT_TRUE(passport_has_belongings(resident_passport));
    // A visitor from another town with a passport of their own.
    Bytes visitor_passport = passport(player(5, 0x3055));
    Private_info guest;
    std::memcpy(&guest, &visitor_passport[0x3060], sizeof guest);
    guest.money = kMoney;
    guest.pockets[2] = kPocket;
    std::memcpy(&visitor_passport[0x3060], &guest, sizeof guest);
    visitor_passport[0x3040] = visitor_passport[0x3041] = 0;
    const u16 sum = mFRm_GetFlatCheckSum(&visitor_passport[0x3040], 13504, 0);
    std::memcpy(&visitor_passport[0x3040], &sum, 2);

    struct Case {
        const char* who;
        s32 player;
        const Bytes& town;
        const Bytes& passport;
    };
    const Case cases[] = {
        {"resident", 0, resident_town, resident_passport},
        {"visitor", 4, home_, visitor_passport},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        const bool resident = c.player < 4;
        g_start_player = c.player;
        g_start_cond = 3;
        int n = 1;
        for (;; n++) {
            pi_test::write_file("save/card_a/PellavineIvra_MURA", c.town);
            pi_test::write_file("save/card_b/PellavineIvra_PL_0", c.passport);
            boot();
            if (HasFatalFailure()) return;
            if (!killed_run(n, game_start)) break;
            const Bytes town = read("a", "PellavineIvra_MURA");
            expect_old_or_new(n, town, c.town);
            expect_card_checks(n, "a");
            const Bytes pp = read("b", "PellavineIvra_PL_0");
            const bool whole = resident ? pp.empty() || pp == c.passport : passport_has_belongings(pp);
            EXPECT_TRUE(whole) << "passport torn at kill before change " << n;
            EXPECT_TRUE((resident && town_has_belongings(town)) || passport_has_belongings(pp))
                << "belongings lost at kill before change " << n;
            expect_loads(n);
        }
        EXPECT_GT(n, 3) << "the start changes the cards";
        // The unkilled start ended.
        const Bytes town = read("a", "PellavineIvra_MURA");
        const Bytes pp = read("b", "PellavineIvra_PL_0");
        if (resident) {
            EXPECT_TRUE(town_has_belongings(town));
            EXPECT_TRUE(pp.empty()) << "the passport is erased";
        } else {
            EXPECT_NE(pp, c.passport) << "the passport is rewritten";
            EXPECT_TRUE(passport_has_belongings(pp));
        }
    }
}

// A traveller arrives in the other card's town after the trip: the arrival
// writes the destination town. A visitor's belongings stay whole in the town
// left, only read now; a player going home carries them into the home town,
// which held them already. At every kill the destination's parts are old or
// good, the belongings in their town, and the destination loads.
TEST_F(CardTripKill, ArrivalInTheNextTown) {
    struct Case {
        const char* who;
        Bytes destination;
        bool going_home;
    };
    const Case cases[] = {
        {"visitor", other_town_file(), false},
        {"going home", visitors_home_town(), true},
    };
    g_start_player = 4;
    g_start_cond = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        const char* holder = c.going_home ? "b" : "a";
        const size_t player_at = c.going_home ? second_player_offset() : player_offset();
        pi_test::write_file("save/card_a/PellavineIvra_MURA", home_);
        pi_test::write_file("save/card_b/PellavineIvra_MURA", c.destination);
        reset_memory();
        if (c.going_home) as_visitor();
        ASSERT_EQ(finish(mCD_SaveStation_NextLand_bg), 0);
        const Bytes left = read("a", "PellavineIvra_MURA");
        const Bytes before_arrival = read("b", "PellavineIvra_MURA");
        ASSERT_TRUE(town_has_belongings(read(holder, "PellavineIvra_MURA"), player_at));
        mCD_toNextLand();
        ASSERT_EQ(Save_Get(land_id), 0x3055);
        // The memory the arrival starts from, taken again before every run
        // (the checks between runs load towns over it).
        Common_data* const after_trip = new Common_data(common_data);
        const Bytes traveller(l_mcd_foreigner_file, l_mcd_foreigner_file + sizeof l_mcd_foreigner_file);
        int n = 1;
        for (;; n++) {
            pi_test::write_file("save/card_a/PellavineIvra_MURA", left);
            pi_test::write_file("save/card_b/PellavineIvra_MURA", before_arrival);
            mCD_InitAll();
            mCD_ClearMemMgr_com2(&l_memMgr);
            common_data = *after_trip;
            std::copy(traveller.begin(), traveller.end(), l_mcd_foreigner_file);
            if (!killed_run(n, game_start)) break;
            const Bytes b = read("b", "PellavineIvra_MURA");
            expect_old_or_new(n, b, before_arrival);
            expect_card_checks(n, "b");
            EXPECT_EQ(read("a", "PellavineIvra_MURA"), left) << "the town left is only read at " << n;
            EXPECT_TRUE(town_has_belongings(read(holder, "PellavineIvra_MURA"), player_at))
                << "belongings lost at kill before change " << n;
            expect_destination_loads(n);
        }
        delete after_trip;
        EXPECT_GT(n, 3) << "the arrival changes the cards";
        const Bytes b = read("b", "PellavineIvra_MURA");
        EXPECT_EQ(mFRm_CheckLandImage(&b[kMain]), 1);
        EXPECT_NE(b, before_arrival) << "the destination is written";
        EXPECT_EQ(read("a", "PellavineIvra_MURA"), left);
        EXPECT_TRUE(town_has_belongings(read(holder, "PellavineIvra_MURA"), player_at));
        expect_destination_loads(n);
    }
}

}  // namespace
