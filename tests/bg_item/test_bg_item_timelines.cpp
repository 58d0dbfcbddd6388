// The animations step by step against tools/bg_item_timelines.py, a
// single-precision model of the same arithmetic: every value matches bit
// for bit.
#include "bg_item_fixture.h"
#include "pi_test.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace bg_item_test;

namespace {

using Lines = std::map<std::string, std::vector<std::vector<std::string>>>;

// Runs the tool into a scratch file and groups its lines by their first word. The rows under a
// name keep file order, so a test can replay them one step at a time. The scratch directory must
// live until the file is read.
Lines model() {
    pi_test::ScratchDir dir;
    EXPECT_EQ(pi_test::run_tool("bg_item_timelines.py", {dir.file("t.txt")}), 0);
    Lines out;
    std::ifstream in(dir.file("t.txt"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name, w;
        words >> name;
        std::vector<std::string> v;
        while (words >> w) v.push_back(w);
        out[name].push_back(v);
    }
    return out;
}

// Gives the raw 32-bit pattern as a decimal string, so equal text means equal bits: 1.0f becomes
// 1065353216, and 0.0f differs from -0.0f.
std::string bits(f32 x) {
    u32 b;
    std::memcpy(&b, &x, sizeof(b));
    return std::to_string(b);
}

}  // namespace

class BgItemTimelines : public BgItemFixture {
protected:
    void SetUp() override {
        BgItemFixture::SetUp();
        // Block (1, 1) spans units 16 to 31 on both axes, which covers each unit the steps below
        // use (20 to 26).
        load({{1, 1}});
        player(820, 820);
        actor_ = make_bg(1);
        bIT_actor_move(actor_, play());
        work_ = bIT_actor_work(actor_);
        clip_ = bIT_get_clip();
    }
    Actor* actor_ = nullptr;
    bIT_item_data* work_ = nullptr;
    bIT_clip* clip_ = nullptr;
};

TEST_F(BgItemTimelines, StepsMatchTheSinglePrecisionModel) {
    Lines m = model();
    // Indexing a missing name yields an empty list, and the flight loop would then pass without
    // comparing a row.
    ASSERT_FALSE(m["flight"].empty());

    // A drop straight along +z, its hop and its write.
    ASSERT_EQ(clip_->drop_entry_v1(0x2800, {820.0f, 63.25f, 782.5f}, {820.0f, 1.0f, 820.0f}), 1);
    // The fling and the wobble are read through this same reference, so each must run to its end
    // before the next entry takes the slot.
    const bIT_drop& d = work_->drop_a[0];
    for (const auto& want : m["flight"]) {
        // Bounces and time are taken before the move, position after it: a row pairs the old time
        // with the new place, and a drop in the bounce count marks a hop.
        s32 bounces = d.bounces;
        std::string t = bits(d.time);
        bIT_actor_drop_move(&work_->drop_list[0]);
        std::string event = item(20, 20) == 0x2800 ? "write" : d.bounces < bounces ? "hop" : "fly";
        // The row's first word stands on both sides, so it only labels a mismatch.
        EXPECT_EQ((std::vector<std::string>{want[0], t, bits(d.position.y), bits(d.position.z), event}), want);
    }
    EXPECT_EQ(item(20, 20), 0x2800);

    // A flung flower fading out.
    item(20, 22) = 0x0845;
    ASSERT_EQ(clip_->fly_entry(0x0845, centre(20, 22), 0), 1);
    for (const auto& want : m["fling"]) {
        std::string t = bits(d.time);
        bIT_actor_drop_move(&work_->drop_list[0]);
        std::string event = d.step == nullptr ? "end" : "fly";
        EXPECT_EQ((std::vector<std::string>{want[0], t, bits(d.position.y), std::to_string(d.alpha), event}), want);
    }

    // A sapling's wobble.
    ASSERT_EQ(clip_->player_drop_entry(play(), 0x0800, 22, 20, 0), 1);
    for (const auto& want : m["wobble"]) {
        bIT_actor_drop_move(&work_->drop_list[0]);
        std::string event = item(22, 20) == 0x0800 ? "write" : "wobble";
        EXPECT_EQ((std::vector<std::string>{want[0], std::to_string(d.wobble_angle), bits(d.wobble_amp),
                                            std::to_string(d.wobble_step), event}),
                  want);
    }

    // A dig's scales after its frame of wait.
    ASSERT_EQ(clip_->dig_hole_effect_entry(0, centre(24, 24), 12, 0), 1);
    bIT_actor_hole_effect_move(&work_->holefx[0]);
    for (const auto& want : m["dig"]) {
        bIT_actor_hole_effect_move(&work_->holefx[0]);
        EXPECT_EQ((std::vector<std::string>{want[0], bits(work_->holefx[0].scale)}), want);
    }

    // A pitfall opening and closing.
    item(26, 26) = 0x002A;
    clip_->pit_fall(0x002A, 26, 26, 0);
    // These twenty moves are not compared; the pitopen rows start with the move after them.
    for (s32 f = 0; f < 20; f++) bIT_actor_pit_move(play(), work_->pit);
    for (const auto& want : m["pitopen"]) {
        bIT_actor_pit_move(play(), work_->pit);
        EXPECT_EQ((std::vector<std::string>{want[0], bits(work_->pit[0].scale)}), want);
    }
    // Opening has turned 0x002A into 0x0011, the number the exit below is given; closing then
    // empties the unit.
    EXPECT_EQ(item(26, 26), 0x0011);
    clip_->pit_exit(0x0011, 26, 26, 0);
    for (const auto& want : m["pitclose"]) {
        bIT_actor_pit_move(play(), work_->pit);
        EXPECT_EQ((std::vector<std::string>{want[0], bits(work_->pit[0].scale)}), want);
    }
    EXPECT_EQ(item(26, 26), 0);
}
