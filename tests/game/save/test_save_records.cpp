// The save records against an image written independently, and the player
// record: identities, a new player, the card take-over and the small bits.
#include "records_fixture.h"
#include "save_records_fields.h"

#include "libcq/qrand.h"
#include "pi_test.h"

#include <fstream>
#include <map>
#include <sstream>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// The one replacement of the generator for this test program (see
// scripted_rand.h); unarmed it is the generator's own step.
f32 fqrand(void) {
    using namespace scripted_rand;
    // While armed, the draws come from the list of values. Asking for more than it holds returns 0
    // and sets overrun, and the draw is still counted, so a test that compares the count notices
    // the extra call.
    if (armed) {
        drawn++;
        if (next < values.size()) return values[next++];
        overrun = true;
        return 0.0f;
    }
    // The top 23 bits of the generator's state become the mantissa of a float from 1 up to but not
    // including 2, and taking 1 away gives the range 0 to 1. A state of 0x80000000 gives the bits
    // 0x3FC00000, which is 1.5, and so returns 0.5.
    qrand();
    __qrand_itemp = (__qrand_idum >> 9) | 0x3F800000u;
    f32 value;
    std::memcpy(&value, &__qrand_itemp, sizeof value);
    return value - 1.0f;
}

namespace {

// The value that (int)(fqrand() * n) turns into k, in the middle of its step.
f32 pick(s32 k, s32 n) { return (static_cast<f32>(k) + 0.5f) / static_cast<f32>(n); }

// Compares each field of the table with the marker whose name is the prefix plus the field's name.
// The array length is deduced from the reference, so added fields are covered without a count to
// maintain. A missing marker ends this call, not the calling test.
template <class R, size_t N>
void check_fields(const std::map<std::string, u64>& manifest, const std::string& prefix, const R& record,
                  const RecordField<R> (&fields)[N], size_t& seen) {
    for (const RecordField<R>& f : fields) {
        const auto it = manifest.find(prefix + f.name);
        ASSERT_NE(it, manifest.end()) << prefix + f.name << " has no marker";
        EXPECT_EQ(f.get(record), it->second) << prefix + f.name;
        seen++;
    }
}

}  // namespace

TEST(SaveRecordImage, MarkersAtTheImageOffsetsReadBackThroughTheRecords) {
    pi_test::ScratchDir dir;
    ASSERT_EQ(pi_test::run_tool("make_save_markers.py", {dir.file("town.bin"), dir.file("manifest.txt")}), 0);
    const std::vector<unsigned char> image = pi_test::read_file(dir.file("town.bin"));
    // The size has to match before the copy below, which takes its length from the file and would
    // otherwise run past the image or leave part of it unset.
    ASSERT_EQ(image.size(), sizeof(common_data.save.image));
    std::map<std::string, u64> manifest;
    std::istringstream lines(pi_test::read_text(dir.file("manifest.txt")));
    std::string name;
    int size;
    u64 value;
    while (lines >> name >> size >> value) manifest[name] = value;

    // Static storage keeps a whole town save off the stack.
    static Save_t save;
    std::memcpy(save.image, image.data(), image.size());
    size_t seen = 0;
    check_fields(manifest, "town.", save.save, kTownFields, seen);
    // A later record is read as well as the first. With a wrong record size, index 0 would still
    // read correctly while the fields of index 3 would be shifted.
    for (int p : {0, 3}) check_fields(manifest, "private" + std::to_string(p) + ".", save.save.private_info[p], kPrivateFields, seen);
    for (int h : {0, 3}) check_fields(manifest, "home" + std::to_string(h) + ".", save.save.homes[h], kHomeFields, seen);
    for (int a : {0, 14}) check_fields(manifest, "animal" + std::to_string(a) + ".", save.save.animals[a], kAnimalFields, seen);
    // check_fields finds table fields that have no marker. This count finds the opposite, a marker
    // in the manifest that no field table reads.
    EXPECT_EQ(seen, manifest.size()) << "every marker has a reader";
    // Bit fields read from their bytes.
    const Quest_errand& e = save.save.private_info[0].errand[0];
    // The low five bits are a signed pocket number, so 31 means -1 and 16 means -16, and the
    // remaining upper bits are the chain. For a byte of 0x5F the pocket is -1 and the chain is 2.
    EXPECT_EQ(mQst_errand_pocket(&e), (e.pocket_chain & 0x1F) >= 16 ? (e.pocket_chain & 0x1F) - 32 : e.pocket_chain & 0x1F);
    EXPECT_EQ(mQst_errand_chain(&e), e.pocket_chain >> 5);
}

using PlayerRecord = RecordsTest;

TEST_F(PlayerRecord, NamesAndIdentitiesNeverMatchWhenEmpty) {
    const Personal_id alice = pid("Alice ", "Ivra  ", 0xF001, 0x3042);
    // Each unequal case changes one part of Alice's identity, so a comparison that left out that
    // part would wrongly report a match.
    struct Case {
        const char* what;
        Personal_id other;
        s32 equal;
    } cases[] = {
        {"the same player", alice, 1},
        {"another town id", pid("Alice ", "Ivra  ", 0xF001, 0x3043), 0},
        {"another player id", pid("Alice ", "Ivra  ", 0xF002, 0x3042), 0},
        {"another name", pid("Alicf ", "Ivra  ", 0xF001, 0x3042), 0},
        {"an empty town name", pid("Alice ", "      ", 0xF001, 0x3042), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mPr_CheckCmpPersonalID(&alice, &c.other), c.equal);
    }
    Personal_id empty_a, empty_b;
    mPr_ClearPersonalID(&empty_a);
    mPr_ClearPersonalID(&empty_b);
    EXPECT_EQ(mPr_NullCheckPersonalID(&empty_a), 1);
    // The two cleared identities hold the same values and still do not match. Otherwise an empty
    // identity would be found in the first empty resident record, and the index below would not be
    // -1.
    EXPECT_EQ(mPr_CheckCmpPersonalID(&empty_a, &empty_b), 0);
    EXPECT_EQ(mPr_CheckCmpPlayerName(empty_a.player_name, empty_b.player_name), 0);
    EXPECT_EQ(mPr_GetPrivateIdx(&empty_a), -1);

    resident(2, "Alice ", 0xF001);
    EXPECT_EQ(mPr_GetPrivateIdx(&alice), 2);
    EXPECT_EQ(mPr_CheckPrivate(&alice), 1);
    EXPECT_EQ(mPr_CheckPrivate(&empty_a), 0);
}

TEST_F(PlayerRecord, PlayerNameOfResidentsAndTheVisitor) {
    resident(1, "Bob   ", 0xF002);
    g_foreigner_private.personal_id = pid("Guest ", "Other ", 0xF009, 0x3001);
    // Names are six characters padded with spaces and have no terminator, hence the comparisons by
    // memcmp over 6 bytes.
    u8 name[6];
    EXPECT_EQ(mPr_GetPlayerName(name, 0), 0) << "an empty resident record";
    ASSERT_EQ(mPr_GetPlayerName(name, 1), 1);
    EXPECT_EQ(std::memcmp(name, "Bob   ", 6), 0);
    // The player number and the current record are switched together. Number 4 asks for the
    // visitor's name, which is refused while a resident plays, even though the visitor's record is
    // already filled in.
    common_data.player_no = 1;
    common_data.now_private = &Save_Get(private_info)[1];
    EXPECT_EQ(mPr_GetPlayerName(name, 4), 0) << "a resident plays";
    common_data.player_no = 4;
    common_data.now_private = &g_foreigner_private;
    ASSERT_EQ(mPr_GetPlayerName(name, 4), 1);
    EXPECT_EQ(std::memcmp(name, "Guest ", 6), 0);
}

TEST_F(PlayerRecord, ClearedRecordHoldsItsDefaults) {
    Private_info& p = Save_Get(private_info)[0];
    // The record is first filled with a pattern that matches none of the defaults. A field that
    // the clear leaves out then shows up, which zeroed memory would hide for the fields expected
    // to be 0.
    std::memset(&p, 0x5A, sizeof(p));
    mPr_ClearPrivateInfo(&p);
    EXPECT_EQ(mPr_NullCheckPersonalID(&p.personal_id), 1);
    EXPECT_EQ(p.personal_id.player_id, 0xFFFF);
    // The cloth item and its index go together: the item is 0x2400 plus the index, here 1.
    EXPECT_EQ(p.cloth, 0x2401);
    EXPECT_EQ(p.cloth_idx, 1);
    EXPECT_EQ(p.backpattern, 0x24E2);
    EXPECT_EQ(p.state_flags, 1u);
    EXPECT_EQ(p.birthday.year, 0xFFFF);
    EXPECT_EQ(p.birthday.month, 0xFF);
    EXPECT_EQ(p.remember_animal.looks, 6);
    EXPECT_EQ(p.remail.looks_good, 0xFE);
    EXPECT_EQ(p.remail.date.year, 0xFFFF);
    EXPECT_EQ(p.foreigner_animal.land_name[5], ' ');
    EXPECT_EQ(p.mail_header_common.state, 255);
    EXPECT_EQ(p.mail_header_common.footer[15], 0x20);
    for (const Mail& m : p.mailbox) EXPECT_EQ(m.type, 255);
    for (const Quest_delivery& d : p.delivery) {
        EXPECT_EQ(mQst_type(&d.info), mQst_TYPE_NONE);
        EXPECT_EQ(d.flag, 1);
    }
    for (const Quest_errand& e : p.errand) EXPECT_EQ(mQst_errand_pocket(&e), -1);
    EXPECT_EQ(p.map[7].land_name[0], ' ');
    EXPECT_EQ(p.map[7].land_id, 0);
    EXPECT_EQ(p.loan, 0u);
    EXPECT_EQ(p.money, 0u);
    EXPECT_EQ(p.museum_mail[77], 0);
}

TEST_F(PlayerRecord, NewPlayerDrawsFaceIdAndClothInOrder) {
    struct Case {
        const char* what;
        // The id draw gives a number added to 0xF000, and an id in use steps on by one. With
        // 0xF005 and 0xF006 taken, a draw of 5 ends at 0xF007. A draw of 252 passes 0xF0FC to
        // 0xF0FF and wraps to 0xF000.
        u16 ids[4];       // resident ids; 0 leaves the record empty
        // The face is drawn from 8 less the number of residents and then steps past faces in use.
        // With two residents holding 2 and 3, the draw is out of 6, and a 2 steps through 3 to 4.
        s8 faces[4];
        f32 face_draw, id_draw, cloth_draw;
        s32 face;
        u16 id;
    } cases[] = {
        {"no residents", {0, 0, 0, 0}, {}, pick(7, 8), pick(17, 253), pick(4, 8), 7, 0xF011},
        {"face and id step past two residents", {0xF005, 0xF006, 0, 0}, {2, 3}, pick(2, 6), pick(5, 253),
         pick(4, 8), 4, 0xF007},
        {"four residents: a face from 0-3 steps to 7", {0xF000, 0xF001, 0xF002, 0xF003}, {3, 4, 5, 6},
         pick(3, 4), pick(4, 253), pick(4, 8), 7, 0xF004},
        {"three passes collide, the id keeps stepping", {0xF005, 0xF006, 0xF007, 0xF008}, {0, 1, 2, 3},
         pick(0, 4), pick(5, 253), pick(4, 8), 4, 0xF009},
        {"stepping wraps within 0-255", {0xF0FC, 0xF0FD, 0xF0FE, 0xF0FF}, {0, 1, 2, 3}, pick(0, 4),
         pick(252, 253), pick(4, 8), 4, 0xF000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is set up again by hand for each case, since residents of the case before
        // would otherwise still hold their ids and faces.
        SetUp();
        for (s32 i = 0; i < 4; i++) {
            if (c.ids[i] != 0) resident(i, "Res   ", c.ids[i], c.faces[i]);
        }
        // The new player is built in a local record outside the four resident slots, so it is not
        // counted as a resident during its own draws.
        Private_info fresh;
        mPr_ClearPrivateInfo(&fresh);
        scripted_rand::Script script{c.face_draw, c.id_draw, c.cloth_draw};
        mPr_InitPrivateInfo(&fresh);
        // Exactly three draws, even where ids or faces collide: a collision is settled by stepping
        // and not by drawing again.
        EXPECT_EQ(script.draws(), 3);
        EXPECT_EQ(fresh.face, c.face);
        EXPECT_EQ(fresh.personal_id.player_id, c.id);
        EXPECT_EQ(fresh.cloth, 0x2404);
        EXPECT_EQ(fresh.cloth_idx, 4);
        EXPECT_EQ(fresh.sex, 0);
        EXPECT_EQ(fresh.loan, 100u);
        EXPECT_EQ(fresh.in_town, 1);
        EXPECT_EQ(fresh.personal_id.land_id, 0x3042);
        EXPECT_EQ(std::memcmp(fresh.personal_id.land_name, "Ivra  ", 6), 0);
        for (int k = 0; k < 8; k++) EXPECT_EQ(fresh.design_order[k], k);
    }
}

TEST_F(PlayerRecord, RandomClothAndTitleDemoDraws) {
    {
        // Sex 0 draws from 0x2400 to 0x2407 and sex 1 from 0x2408 upwards, so its draw of 0 gives
        // 0x2408. The last value is 0.95, and times 8 that is 7.6, which is cut to 7.
        scripted_rand::Script script{pick(7, 8), pick(0, 8), pick(9, 10)};
        EXPECT_EQ(mPr_GetRandomCloth(0), 0x2407);
        EXPECT_EQ(mPr_GetRandomCloth(1), 0x2408);
        EXPECT_EQ(mPr_GetRandomCloth(2), 0x2407) << "a sex above 1 counts as 0";
    }
    // One house gets a design flag other than the reset value, so the final loop can tell that the
    // title demo really resets it.
    Save_Get(homes)[2].flag_design = 3;
    Private_info& me = Save_Get(private_info)[0];
    common_data.now_private = &me;
    // Sex is drawn first because it selects the cloth range. The value 0.875 gives sex 1, the
    // cloth draw of 1 then gives 0x2409, and the third draw is the face.
    scripted_rand::Script script{pick(3, 4), pick(1, 8), pick(6, 8)};
    mPr_RandomSetPlayerData_title_demo();
    EXPECT_EQ(script.draws(), 3);
    EXPECT_EQ(me.sex, 1);
    EXPECT_EQ(me.cloth, 0x2409);
    EXPECT_EQ(me.face, 6);
    for (const Home_info& h : Save_Get(homes)) EXPECT_EQ(h.flag_design, 0xFF);
}

TEST_F(PlayerRecord, HintsAndCompleteTalkBits) {
    Private_info p = {};
    // Nine hints are counted and the job is still not complete. The tenth does not store a 10: the
    // field becomes 0x80, the mark that mPr_CheckFirstJobHint accepts.
    for (int i = 0; i < 9; i++) mPr_AddFirstJobHint(&p);
    EXPECT_EQ(mPr_GetFirstJobHintTime(&p), 9);
    EXPECT_EQ(mPr_CheckFirstJobHint(&p), 0);
    mPr_AddFirstJobHint(&p);
    EXPECT_EQ(p.first_job_hint, 0x80);
    EXPECT_EQ(mPr_CheckFirstJobHint(&p), 1);
    EXPECT_EQ(mPr_CheckFirstJobHint(nullptr), 0);

    // The number passed is the bit for a complete collection, and the next bit up records that it
    // was talked about. In 0x03, number 0 has both bits and is refused, while number 1 has its own
    // bit set and bit 2 clear, so it is allowed.
    EXPECT_EQ(mPr_GetTalkPermission(0x01, 0), 1) << "complete, not yet talked";
    u8 bits = 0x01;
    mPr_SetCompleteTalk(&bits, 0);
    EXPECT_EQ(bits, 0x03);
    EXPECT_EQ(mPr_GetTalkPermission(bits, 0), 0);
    EXPECT_EQ(mPr_GetTalkPermission(bits, 1), 1);

    // The insect collection complete (catalogue bits 754-801) on the current record.
    Private_info& me = Save_Get(private_info)[3];
    common_data.now_private = &me;
    // Catalogue bit i lies in word i / 32 at bit i % 32. The range starts at word 23, bit 18, and
    // ends at word 25, bit 1, so the test for a complete set has to work across three words.
    for (int i = 754; i <= 801; i++) me.ftr_collect[i >> 5] |= 1u << (i & 31);
    mPr_StartSetCompleteTalkInfo();
    EXPECT_EQ(me.complete_talk, 0x04);
    EXPECT_EQ(mPr_GetInsectCompTalkPermission(), 1);
    EXPECT_EQ(mPr_GetFishCompTalkPermission(), 0);
    mPr_SetInsectCompleteTalk();
    EXPECT_EQ(mPr_CheckInsectCompleteTalk(3), 1);
    EXPECT_EQ(mPr_CheckInsectCompleteTalk(4), 0);
    EXPECT_EQ(mPr_GetInsectCompTalkPermission(), 0);
}

TEST_F(PlayerRecord, CardRecordIsSanitisedAndInstalled) {
    // The resident's slot and the card record share one identity, which the take-over needs. They
    // differ in loan and museum flag, so the checks can tell which side each value came from.
    Private_info& slot = resident(1, "Bob   ", 0xF002);
    slot.loan = 500;
    slot.museum_mail[0] = 1;
    Private_info& card = g_foreigner_private;
    mPr_ClearPrivateInfo(&card);
    card.personal_id = slot.personal_id;
    card.loan = 0;
    // More than a wallet may hold: the installed record gets 99999.
    card.money = 123456;
    card.pockets[0] = 0x5000;  // no such item
    card.pocket_cond[0] = 0x35;
    card.pockets[1] = 0x2401;
    card.pocket_cond[1] = 0x02;
    // Delivery 0 has kind 7 and is emptied on loading, while delivery 1 with kind 2 and an item is
    // kept as it is. The contest type put in an errand entry is also turned back to none.
    mQst_set_type(&card.delivery[0].info, mQst_TYPE_DELIVERY);
    mQst_set_kind(&card.delivery[0].info, 7);
    mQst_set_type(&card.delivery[1].info, mQst_TYPE_DELIVERY);
    mQst_set_kind(&card.delivery[1].info, 2);
    card.delivery[1].item = 0x2401;
    mQst_set_type(&card.errand[0].info, mQst_TYPE_CONTEST);

    EXPECT_EQ(mPr_LoadPak_and_SetPrivateInfo2(nullptr, 2), 0) << "slot 2 holds another player";
    // The refused load left the resident's slot as it was, with no money copied from the card.
    EXPECT_EQ(slot.money, 0u);

    ASSERT_EQ(mPr_LoadPak_and_SetPrivateInfo2(nullptr, 1), 1);
    EXPECT_EQ(common_data.now_private, &slot);
    EXPECT_EQ(common_data.player_no, 1);
    EXPECT_EQ(slot.money, 99999u);
    EXPECT_EQ(slot.pockets[0], 0);
    // Dropping the unknown item also clears its condition in the low four bits, and the upper bits
    // 0x30 stay. Pocket 1 holds a known item and keeps its condition of 2.
    EXPECT_EQ(slot.pocket_cond[0], 0x30);
    EXPECT_EQ(slot.pockets[1], 0x2401);
    EXPECT_EQ(slot.pocket_cond[1], 0x02);
    EXPECT_EQ(mQst_type(&slot.delivery[0].info), mQst_TYPE_NONE);
    EXPECT_EQ(mQst_kind(&slot.delivery[1].info), 2);
    EXPECT_EQ(slot.delivery[1].item, 0x2401);
    EXPECT_EQ(mQst_type(&slot.errand[0].info), mQst_TYPE_NONE);
    EXPECT_EQ(slot.loan, 0u) << "the house is as it was kept: the card's loan stands";

    // The house changed while the player was away: the slot's loan stays.
    slot.loan = 500;
    slot.museum_mail[0] = 1;
    Save_Get(homes)[1].size_info = 1;
    card.loan = 0;
    ASSERT_EQ(mPr_LoadPak_and_SetPrivateInfo2(nullptr, 4), 1) << "a resident arriving as a visitor number";
    // The identity decides and not the number passed in: 4 was asked for, but the card belongs to
    // slot 1.
    EXPECT_EQ(common_data.player_no, 1);
    EXPECT_EQ(slot.loan, 500u);
    EXPECT_EQ(slot.museum_mail[0] & 1, 1) << "the museum flag of the slot is kept";

    // Someone of no slot here plays as the visitor.
    card.personal_id = pid("Guest ", "Other ", 0xF009, 0x3001);
    ASSERT_EQ(mPr_LoadPak_and_SetPrivateInfo2(nullptr, 4), 1);
    // With no matching slot the current record stays the card record itself, and nothing is
    // installed among the residents.
    EXPECT_EQ(common_data.now_private, &g_foreigner_private);
    EXPECT_EQ(common_data.player_no, 4);
}
