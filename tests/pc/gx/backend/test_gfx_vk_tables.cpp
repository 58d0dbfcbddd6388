// The Vulkan back end's pure parts, without a device: the raster key, the
// pipeline table, the free-range allocator, the sampler index, the texture-set
// table and its sweep (with substituted descriptor entry points), viewport and
// scissor flips, the render-pass choice, the read-back layout and the open's
// choices of device, surface format, samples, present mode and image count.
#include "pc_gfx_vk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

PCGfxRenderState reset_state() {
    PCGfxRenderState s = {};
    s.depth_far = 1.0f;
    s.depth_func = PC_GFX_CMP_LESS;
    s.depth_write = 1;
    s.color_write = s.alpha_write = 1;
    s.blend_src_color = s.blend_src_alpha = PC_GFX_BLEND_ONE;
    s.line_width = 1.0f;
    return s;
}

TEST(VkRasterKey, BitsFollowTheRecordedState) {
    PCGfxRenderState s = reset_state();
    // Depth write without the test, and blend factors without blending, leave no trace.
    EXPECT_EQ(raster_key(&s, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST), 3u | (1u << 26) | (1u << 27));
    s.blend_enabled = 1;
    s.blend_src_color = PC_GFX_BLEND_SRC_ALPHA;
    s.blend_dst_color = PC_GFX_BLEND_INV_SRC_ALPHA;
    s.blend_src_alpha = PC_GFX_BLEND_ONE;
    s.blend_dst_alpha = PC_GFX_BLEND_ZERO;
    s.blend_subtract = 1;
    s.depth_test = 1;
    s.depth_func = PC_GFX_CMP_GEQUAL;
    s.alpha_write = 0;
    s.cull_mode = PC_GFX_CULL_BACK;
    const u32 want = 4u | (1u << 3) | (6u << 4) | (7u << 8) | (1u << 12) | (0u << 16) | (1u << 20) | (1u << 21) |
                     (1u << 22) | (6u << 23) | (1u << 26) | (2u << 28);
    EXPECT_EQ(raster_key(&s, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP), want);

    const struct {
        s32 prim;
        VkPrimitiveTopology topo;
    } prims[] = {{0, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST}, {1, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP},
                 {2, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_FAN},  {3, VK_PRIMITIVE_TOPOLOGY_LINE_LIST},
                 {4, VK_PRIMITIVE_TOPOLOGY_LINE_STRIP},    {5, VK_PRIMITIVE_TOPOLOGY_POINT_LIST},
                 {6, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST}, {42, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST}};
    for (const auto& p : prims) EXPECT_EQ(topology(p.prim), p.topo) << p.prim;
    EXPECT_EQ(blend_factor(9), VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA);
    EXPECT_EQ(blend_factor(10), VK_BLEND_FACTOR_ONE);
    EXPECT_EQ(blend_factor(-1), VK_BLEND_FACTOR_ONE);
}

// What the device sets at draw time leaves the pipeline key: keys that
// differ only there share one pipeline, the others keep theirs.
TEST(VkSharedKey, DynamicFieldsLeaveTheKeyAndTopologyKeepsItsClass) {
    const u32 all = vk_dynamic_fields(1, 1), eds = vk_dynamic_fields(1, 0), blend = vk_dynamic_fields(0, 1);
    EXPECT_EQ(vk_dynamic_fields(0, 0), 0u);
    EXPECT_EQ(all, PC_VK_KEY_TOPOLOGY | PC_VK_KEY_BLEND | PC_VK_KEY_DEPTH | PC_VK_KEY_WRITE | PC_VK_KEY_CULL);
    EXPECT_EQ(eds, PC_VK_KEY_TOPOLOGY | PC_VK_KEY_DEPTH | PC_VK_KEY_CULL);
    EXPECT_EQ(blend, PC_VK_KEY_BLEND | PC_VK_KEY_WRITE);
    // The fields cover the raster key's bits once each.
    EXPECT_EQ(PC_VK_KEY_TOPOLOGY + PC_VK_KEY_BLEND + PC_VK_KEY_DEPTH + PC_VK_KEY_WRITE + PC_VK_KEY_CULL, 0x3FFFFFFFu);

    PCGfxRenderState s = reset_state();
    const u32 plain = raster_key(&s, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);
    s.blend_enabled = 1;
    s.blend_src_color = PC_GFX_BLEND_SRC_ALPHA;
    s.blend_dst_color = PC_GFX_BLEND_INV_SRC_ALPHA;
    s.alpha_write = 0;
    const u32 blended = raster_key(&s, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);
    s = reset_state();
    s.depth_test = 1;
    s.depth_func = PC_GFX_CMP_GEQUAL;
    s.cull_mode = PC_GFX_CULL_BACK;
    const u32 depth_fan = raster_key(&s, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_FAN);
    const u32 line_strip = raster_key(&s, VK_PRIMITIVE_TOPOLOGY_LINE_STRIP);
    const u32 points = raster_key(&s, VK_PRIMITIVE_TOPOLOGY_POINT_LIST);

    const struct {
        u32 a, b, dynamic;
        bool same;
    } pairs[] = {
        {plain, blended, all, true},     {plain, depth_fan, all, true},   {blended, depth_fan, all, true},
        {plain, line_strip, all, false}, {line_strip, points, all, false}, {plain, blended, eds, false},
        {plain, depth_fan, eds, true},   {plain, blended, blend, true},   {plain, depth_fan, blend, false},
        {plain, blended, 0, false},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(testing::Message() << std::hex << p.a << " " << p.b << " " << p.dynamic);
        EXPECT_EQ(vk_shared_key(p.a, p.dynamic) == vk_shared_key(p.b, p.dynamic), p.same);
    }

    // Without dynamic fields the key is the raster key; with them it is
    // marked, keeps the static fields and the topology's class.
    EXPECT_EQ(vk_shared_key(blended, 0), blended);
    EXPECT_EQ(vk_shared_key(blended, blend), (blended & ~(PC_VK_KEY_BLEND | PC_VK_KEY_WRITE)) | PC_VK_KEY_SHARED);
    const struct {
        VkPrimitiveTopology topo, shared;
    } classes[] = {{VK_PRIMITIVE_TOPOLOGY_POINT_LIST, VK_PRIMITIVE_TOPOLOGY_POINT_LIST},
                   {VK_PRIMITIVE_TOPOLOGY_LINE_LIST, VK_PRIMITIVE_TOPOLOGY_LINE_LIST},
                   {VK_PRIMITIVE_TOPOLOGY_LINE_STRIP, VK_PRIMITIVE_TOPOLOGY_LINE_LIST},
                   {VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST},
                   {VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST},
                   {VK_PRIMITIVE_TOPOLOGY_TRIANGLE_FAN, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST}};
    for (const auto& c : classes) {
        const u32 key = raster_key(&s, c.topo);
        EXPECT_EQ(vk_shared_key(key, all), PC_VK_KEY_SHARED | (u32)c.shared) << c.topo;
        EXPECT_EQ(vk_shared_key(key, blend) & PC_VK_KEY_TOPOLOGY, (u32)c.topo) << "topology static";
    }
}

// A configuration file's record names the key its pipeline was built under
// in the run that wrote it; a later run builds it under the key its own
// draws look up, and drops what no draw of it can look up.
TEST(VkRecordKey, RecordsServeTheKeysThisDeviceLooksUp) {
    const u32 all = vk_dynamic_fields(1, 1), eds = vk_dynamic_fields(1, 0);
    PCGfxRenderState s = reset_state();
    s.depth_test = 1;
    s.depth_func = PC_GFX_CMP_LEQUAL;
    const u32 plain = raster_key(&s, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP);
    s.blend_enabled = 1;
    s.blend_src_color = PC_GFX_BLEND_SRC_ALPHA;
    s.blend_dst_color = PC_GFX_BLEND_INV_SRC_ALPHA;
    const u32 blended = raster_key(&s, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP);
    const struct {
        const char* what;
        u32 stored, dynamic;
        s32 usable;
        u32 key;
    } cases[] = {
        {"static key, static device", blended, 0, 1, blended},
        {"static key, all dynamic", blended, all, 1, PC_VK_KEY_SHARED | (u32)VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST},
        {"static key, blend static", blended, eds, 1, vk_shared_key(blended, eds)},
        {"shared key, same fields", vk_shared_key(plain, all), all, 1, vk_shared_key(plain, all)},
        {"shared key of fewer fields", vk_shared_key(blended, eds), all, 1, vk_shared_key(blended, all)},
        {"shared key, static device", vk_shared_key(plain, all), 0, 0, 0},
        {"shared key of fewer fields, static device", vk_shared_key(blended, eds), 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        u32 key = 0xDEADBEEFu;
        ASSERT_EQ(vk_record_key(c.stored, c.dynamic, &key), c.usable);
        if (c.usable) EXPECT_EQ(key, c.key) << std::hex << key;
        else EXPECT_EQ(key, 0xDEADBEEFu) << "left as it was";
    }
    // Where the device sets blending at draw time, a material's records of
    // two blend states come to one pipeline.
    u32 a = 0, b = 0;
    ASSERT_EQ(vk_record_key(plain, all, &a), 1);
    ASSERT_EQ(vk_record_key(blended, all, &b), 1);
    EXPECT_EQ(a, b);
    ASSERT_EQ(vk_record_key(plain, 0, &a), 1);
    ASSERT_EQ(vk_record_key(blended, 0, &b), 1);
    EXPECT_NE(a, b);
}

TEST(VkPipeTable, HashFindAndTheClaimLimit) {
    u32 cfg[PC_GX_CONFIG_WORDS] = {};
    u32 h = ((0u ^ 0x811C9DC5u) ^ 0x1234u) * 16777619u;
    EXPECT_EQ(pipe_hash(0, 0x1234u, nullptr), h);
    cfg[0] = 3;
    for (u32 w : cfg) h = (h ^ w) * 16777619u;
    EXPECT_EQ(pipe_hash(0, 0x1234u, cfg), h);

    std::vector<PCVkPipeEntry> table(PC_VK_PIPE_SLOTS);
    s32 count = 0;
    EXPECT_EQ(pipe_find_in(table.data(), &count, 1, 7, cfg, 0), nullptr) << "absent and not created";
    PCVkPipeEntry* a = pipe_find_in(table.data(), &count, 1, 7, cfg, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(a->kind, 1);
    EXPECT_EQ(a->key, 7u);
    EXPECT_EQ(SDL_AtomicGet(&a->state), PC_VK_PIPE_EMPTY);
    EXPECT_EQ(pipe_find_in(table.data(), &count, 1, 7, cfg, 1), a) << "found again, not claimed twice";
    cfg[5] = 1;
    PCVkPipeEntry* b = pipe_find_in(table.data(), &count, 1, 7, cfg, 1);
    EXPECT_NE(b, a) << "another configuration is another slot";
    EXPECT_NE(pipe_find_in(table.data(), &count, 0, 7, nullptr, 1), a) << "another kind";
    EXPECT_EQ(count, 3);

    // 3,072 claimed slots: new keys find nothing, known ones are still found.
    for (u32 k = 100; count < static_cast<s32>(PC_VK_PIPE_MAX); k++)
        ASSERT_NE(pipe_find_in(table.data(), &count, 2, k, nullptr, 1), nullptr);
    EXPECT_EQ(pipe_find_in(table.data(), &count, 2, 99999u, nullptr, 1), nullptr);
    EXPECT_EQ(count, static_cast<s32>(PC_VK_PIPE_MAX));
    EXPECT_EQ(pipe_find_in(table.data(), &count, 1, 7, cfg, 1), b);
}

struct Ranges {
    PCVkBlock block = {};
    Ranges(u64 offset, u64 length) { range_insert(&block, offset, length); }
    ~Ranges() { std::free(block.ranges); }
    std::vector<std::pair<u64, u64>> list() const {
        std::vector<std::pair<u64, u64>> out;
        for (u32 i = 0; i < block.count; i++)
            out.push_back({block.ranges[i].offset, block.ranges[i].offset + block.ranges[i].length});
        return out;
    }
};

// A scene start moves its configurations' queued pipelines (whatever their
// raster key) to the end of the worker's stack, which it takes first; the
// rest keep their order.
TEST(VkPipeQueue, SceneConfigurationsGoToTheFrontInTheirOrder) {
    std::vector<PCVkPipeEntry> table(8);
    const u32 cfg_of[8] = {1, 2, 1, 3, 2, 1, 3, 4};
    for (size_t i = 0; i < table.size(); i++) {
        std::memset(&table[i], 0, sizeof table[i]);
        table[i].config[0] = cfg_of[i];
        table[i].config[PC_GX_CONFIG_WORDS - 1] = 77;
    }
    u32 want_cfg[PC_GX_CONFIG_WORDS] = {};
    want_cfg[PC_GX_CONFIG_WORDS - 1] = 77;
    struct Case {
        u32 config;
        std::vector<s32> queue;
        s32 moved;
        std::vector<s32> after;
    } cases[] = {
        {1, {0, 1, 2, 3, 4, 5, 6}, 3, {1, 3, 4, 6, 0, 2, 5}},
        {3, {6, 0, 3, 1}, 2, {0, 1, 6, 3}},
        {2, {1, 4}, 2, {1, 4}},          // all of them: unchanged
        {4, {0, 1, 2}, 0, {0, 1, 2}},    // none queued
        {1, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        std::vector<s32> q = c.queue;
        want_cfg[0] = c.config;
        EXPECT_EQ(queue_to_front(q.data(), (s32)q.size(), table.data(), want_cfg), c.moved);
        EXPECT_EQ(q, c.after);
    }
    // Only a configuration equal in every word matches.
    std::vector<s32> q = {0, 1};
    want_cfg[0] = 1;
    want_cfg[PC_GX_CONFIG_WORDS - 1] = 78;
    EXPECT_EQ(queue_to_front(q.data(), 2, table.data(), want_cfg), 0);
}

// Which uber variant can draw a configuration: one made for its stage count,
// and none for indirect stages or a count outside 1-4.
TEST(VkUberVariant, StageCountWithoutIndirectStages) {
    struct Case {
        u32 stages, ind;
        s32 variant;
    } cases[] = {
        {0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}, {5, 0, 0},
        {0xFFFFFFFFu, 0, 0}, {1, 1, 0}, {4, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stages << " stages, " << c.ind << " indirect");
        u32 cfg[PC_GX_CONFIG_WORDS] = {};
        cfg[PC_GXC_NUM_STAGES] = c.stages;
        cfg[PC_GXC_NUM_IND] = c.ind;
        cfg[PC_GX_CONFIG_WORDS - 1] = 9;  // the other words play no part
        EXPECT_EQ(uber_variant_stages(cfg), c.variant);
    }
}

// When a scene start stops waiting for a pipeline it named: once built or
// failed, or once the allowance is spent, whatever its uber variant's state.
TEST(VkSceneWait, BuiltOrPastTheAllowance) {
    constexpr s32 E = PC_VK_PIPE_EMPTY, Q = PC_VK_PIPE_QUEUED, R = PC_VK_PIPE_READY, F = PC_VK_PIPE_FAILED;
    struct Case {
        s32 state;
        u32 spent;
        s32 done;
    } cases[] = {
        {R, 0, 1}, {F, 0, 1}, {Q, 0, 0}, {E, 0, 0}, {Q, 49, 0}, {E, 49, 0}, {Q, 50, 1}, {E, 50, 1}, {Q, 900, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", " << c.spent << " ms");
        PCVkPipeEntry e = {};
        SDL_AtomicSet(&e.state, c.state);
        EXPECT_EQ(vk_scene_drawable(&e, c.spent, 50), c.done);
    }
}

// Pipeline workers: half the processors, at least one and at most eight.
TEST(VkWorkers, HalfTheProcessorsWithinOneToEight) {
    const s32 cases[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {7, 3}, {8, 4}, {15, 7}, {16, 8}, {17, 8}, {64, 8}};
    for (const auto& c : cases) EXPECT_EQ(vk_worker_threads(c[0]), c[1]) << c[0] << " processors";
}

TEST(VkBlockAlloc, FirstFitSplitsAndMergesBack) {
    using V = std::vector<std::pair<u64, u64>>;
    Ranges r(100, 300);
    u64 off = 0;
    ASSERT_TRUE(block_alloc(&r.block, 64, 256, &off));
    EXPECT_EQ(off, 256u);
    EXPECT_EQ(r.list(), (V{{100, 256}, {320, 400}}));
    range_insert(&r.block, 256, 64);
    EXPECT_EQ(r.list(), (V{{100, 400}}));
    EXPECT_FALSE(block_alloc(&r.block, 301, 1, &off));
    EXPECT_FALSE(block_alloc(&r.block, 64, 512, &off)) << "no multiple of 512 fits in [100, 400)";

    // Neighbours freed in either order end as one range.
    for (int order = 0; order < 2; order++) {
        Ranges whole(0, 1024);
        u64 a = 0, b = 0, c = 0;
        ASSERT_TRUE(block_alloc(&whole.block, 256, 1, &a));
        ASSERT_TRUE(block_alloc(&whole.block, 256, 1, &b));
        ASSERT_TRUE(block_alloc(&whole.block, 256, 1, &c));
        EXPECT_EQ(whole.list(), (V{{768, 1024}}));
        range_insert(&whole.block, order ? b : a, 256);
        range_insert(&whole.block, order ? a : b, 256);
        EXPECT_EQ(whole.list(), (V{{0, 512}, {768, 1024}}));
        range_insert(&whole.block, c, 256);
        EXPECT_EQ(whole.list(), (V{{0, 1024}})) << order;
    }
    // Many small holes grow the range list past its first capacity.
    Ranges many(0, 4096);
    std::vector<u64> offs(64);
    for (u64& o : offs) ASSERT_TRUE(block_alloc(&many.block, 64, 1, &o));
    for (size_t i = 0; i < offs.size(); i += 2) range_insert(&many.block, offs[i], 64);
    EXPECT_EQ(many.block.count, 32u);
    for (size_t i = 1; i < offs.size(); i += 2) range_insert(&many.block, offs[i], 64);
    EXPECT_EQ(many.list(), (V{{0, 4096}}));
}

TEST(VkSamplers, IndexCoversEveryCombinationOnce) {
    std::vector<int> seen(PC_VK_SAMPLERS, 0);
    for (s32 s = 0; s < 3; s++)
        for (s32 t = 0; t < 3; t++)
            for (s32 m = 0; m < 3; m++)
                for (s32 g = 0; g < 2; g++) seen[vk_sampler_index(s, t, m, g)]++;
    for (int n : seen) EXPECT_EQ(n, 1);
    EXPECT_EQ(vk_sampler_index(2, 2, 2, 5), 53u);
    EXPECT_EQ(vk_mip_levels(256, 64), 9);
    EXPECT_EQ(vk_mip_levels(1, 1), 1);
}

// Descriptor entry points substituted by counters.
u64 g_next_set = 1;
u32 g_freed = 0;
VKAPI_ATTR VkResult VKAPI_CALL fake_alloc_sets(VkDevice, const VkDescriptorSetAllocateInfo* info,
                                               VkDescriptorSet* sets) {
    for (u32 i = 0; i < info->descriptorSetCount; i++) sets[i] = reinterpret_cast<VkDescriptorSet>(g_next_set++);
    return VK_SUCCESS;
}
VKAPI_ATTR VkResult VKAPI_CALL fake_free_sets(VkDevice, VkDescriptorPool, u32 count, const VkDescriptorSet*) {
    g_freed += count;
    return VK_SUCCESS;
}
VKAPI_ATTR void VKAPI_CALL fake_update_sets(VkDevice, u32, const VkWriteDescriptorSet*, u32,
                                            const VkCopyDescriptorSet*) {}

TEST(VkTexSets, HashSlotAndTheSweepOfThe3073rdCombination) {
    const u64 gens[2] = {5, 9};
    const VkSampler samplers[2] = {reinterpret_cast<VkSampler>(0x10), reinterpret_cast<VkSampler>(0x20)};
    u64 h = 2ull ^ 0x14650FB0739D0383ull;
    for (int i = 0; i < 2; i++) {
        h = (h ^ gens[i]) * 0x100000001B3ull;
        h = (h ^ 0x10ull * (i + 1)) * 0x100000001B3ull;
    }
    EXPECT_EQ(texset_hash(2, gens, samplers), static_cast<u32>(h) ^ static_cast<u32>(h >> 32));

    auto saved_alloc = vkAllocateDescriptorSets;
    auto saved_free = vkFreeDescriptorSets;
    auto saved_update = vkUpdateDescriptorSets;
    vkAllocateDescriptorSets = fake_alloc_sets;
    vkFreeDescriptorSets = fake_free_sets;
    vkUpdateDescriptorSets = fake_update_sets;
    std::memset(&vk, 0, sizeof(vk));
    vk.device = reinterpret_cast<VkDevice>(0x1);
    vk.texset_table = static_cast<PCVkTexSet*>(std::calloc(PC_VK_TEXSETS, sizeof(PCVkTexSet)));
    g_freed = 0;

    VkDescriptorImageInfo info = {};
    info.sampler = reinterpret_cast<VkSampler>(0x77);
    // 3,072 combinations, all used within the last 120 frames (at frame
    // 990) and finished on the GPU by now (frame 1000, 998 complete).
    vk.serial_counter = 990;
    for (u64 g = 1; g <= 3072; g++) ASSERT_NE(tex_set(1, &g, &info, VK_NULL_HANDLE), VK_NULL_HANDLE);
    EXPECT_EQ(vk.texset_count, 3072);
    vk.serial_counter = 1000;
    vk.completed_serial = 998;
    u64 again = 17;
    const VkDescriptorSet known = tex_set(1, &again, &info, VK_NULL_HANDLE);
    EXPECT_EQ(vk.texset_count, 3072) << "a known combination is found, not added";
    EXPECT_EQ(g_freed, 0u);

    // The 3,073rd: nothing is older than 120 frames, so the second pass frees
    // what the GPU has finished with; the set asked for in this frame stays
    // and the new one joins it.
    u64 next = 5000;
    EXPECT_NE(tex_set(1, &next, &info, VK_NULL_HANDLE), VK_NULL_HANDLE);
    EXPECT_EQ(g_freed, 3071u);
    EXPECT_EQ(vk.texset_count, 2);
    s32 found = 0;
    EXPECT_EQ(vk.texset_table[texset_slot(vk.texset_table, 1, &again, &info.sampler, &found)].set, known);
    EXPECT_EQ(found, 1);
    u64 gone = 18;
    texset_slot(vk.texset_table, 1, &gone, &info.sampler, &found);
    EXPECT_EQ(found, 0);

    // Sets still in flight, or used in the last 120 frames, survive a sweep.
    std::memset(vk.texset_table, 0, sizeof(PCVkTexSet) * PC_VK_TEXSETS);
    vk.texset_count = 0;
    vk.serial_counter = 500;
    vk.completed_serial = 400;
    const u64 used_at[3] = {450, 390, 100};  // in flight, recent, old
    for (int i = 0; i < 3; i++) {
        vk.serial_counter = used_at[i];
        u64 g = 100 + i;
        tex_set(1, &g, &info, VK_NULL_HANDLE);
    }
    vk.serial_counter = 500;
    g_freed = 0;
    EXPECT_EQ(texset_sweep(), 1);
    EXPECT_EQ(vk.texset_count, 2);
    u64 old_gen = 102;
    texset_slot(vk.texset_table, 1, &old_gen, &info.sampler, &found);
    EXPECT_EQ(found, 0);

    std::free(vk.texset_table);
    std::memset(&vk, 0, sizeof(vk));
    vkAllocateDescriptorSets = saved_alloc;
    vkFreeDescriptorSets = saved_free;
    vkUpdateDescriptorSets = saved_update;
}

TEST(VkView, ViewportAndScissorFlipAndClip) {
    PCGfxRenderState s = reset_state();
    s.viewport_x = 10;
    s.viewport_y = 20;
    s.viewport_w = 100;
    s.viewport_h = 50;
    s.depth_near = -0.5f;
    s.depth_far = 2.0f;
    s.line_width = 4.0f;
    VkViewport vp;
    VkRect2D sc;
    f32 lw = 0;
    ASSERT_TRUE(vk_view_from_state(&s, 640, 480, 1, &vp, &sc, &lw));
    EXPECT_EQ(vp.x, 10.0f);
    EXPECT_EQ(vp.y, 480.0f - 20 - 50);
    EXPECT_EQ(vp.minDepth, 0.0f);
    EXPECT_EQ(vp.maxDepth, 1.0f);
    EXPECT_EQ(sc.extent.width, 640u) << "scissor off: the whole extent";
    EXPECT_EQ(lw, 4.0f);
    ASSERT_TRUE(vk_view_from_state(&s, 640, 480, 0, &vp, &sc, &lw));
    EXPECT_EQ(lw, 1.0f) << "without wide lines";
    s.line_width = 0.25f;
    ASSERT_TRUE(vk_view_from_state(&s, 640, 480, 1, &vp, &sc, &lw));
    EXPECT_EQ(lw, 1.0f) << "raised to one";

    const struct {
        s32 x, y, w, h;
        bool drawn;
        s32 ox, oy, ow, oh;
    } boxes[] = {
        {0, 0, 640, 480, true, 0, 0, 640, 480},
        {100, 40, 200, 100, true, 100, 340, 200, 100},
        {-50, -50, 100, 100, true, 0, 430, 50, 50},
        {600, 400, 100, 100, true, 600, 0, 40, 80},
        {700, 0, 10, 10, false, 0, 0, 0, 0},
        {0, 500, 10, 10, false, 0, 0, 0, 0},
    };
    s.scissor_enabled = 1;
    for (const auto& b : boxes) {
        s.scissor_x = b.x;
        s.scissor_y = b.y;
        s.scissor_w = b.w;
        s.scissor_h = b.h;
        const s32 ok = vk_view_from_state(&s, 640, 480, 1, &vp, &sc, &lw);
        EXPECT_EQ(ok != 0, b.drawn) << b.x << "," << b.y;
        if (!ok) continue;
        EXPECT_EQ(sc.offset.x, b.ox);
        EXPECT_EQ(sc.offset.y, b.oy);
        EXPECT_EQ(static_cast<s32>(sc.extent.width), b.ow);
        EXPECT_EQ(static_cast<s32>(sc.extent.height), b.oh);
    }
    s.viewport_w = 0;
    EXPECT_FALSE(vk_view_from_state(&s, 640, 480, 1, &vp, &sc, &lw));
}

TEST(VkPasses, ChoiceOfOperationsAndKeep) {
    const struct {
        s32 first, pending, copies, countdown, discarded, msaa;
        s32 color, depth, keep;
    } cases[] = {
        {1, 0, 0, 0, 0, 0, 1, 1, 0}, // first pass clears both (to black and 1.0)
        {1, 3, 0, 0, 0, 0, 1, 1, 0},
        {1, 0, 0, 0, 0, 1, 1, 1, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0}, // later pass loads
        {0, 0, 0, 0, 0, 1, 0, 0, 0},
        {0, 1, 0, 0, 0, 0, 1, 0, 0}, // pending colour clear
        {0, 2, 0, 0, 0, 0, 0, 1, 0},
        {0, 0, 1, 0, 0, 0, 0, 0, 1}, // a frame that copies keeps
        {0, 0, 0, 5, 0, 0, 0, 0, 1}, // during the countdown
        // After a pass that kept nothing: its depth is not read back, nor
        // its multisampled colour; the single-sampled colour was stored.
        {0, 0, 0, 0, 1, 0, 0, 1, 0},
        {0, 0, 0, 0, 1, 1, 1, 1, 0},
        {0, 1, 0, 120, 1, 0, 1, 1, 1},
        {0, 0, 0, 120, 1, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        const PCVkPassChoice p = vk_pass_choice(c.first, c.pending, c.copies, c.countdown, c.discarded, c.msaa);
        SCOPED_TRACE(testing::Message() << "first " << c.first << ", pending " << c.pending << ", discarded "
                                        << c.discarded << ", msaa " << c.msaa);
        EXPECT_EQ(p.color_op, c.color);
        EXPECT_EQ(p.depth_op, c.depth);
        EXPECT_EQ(p.keep, c.keep);
    }
}

TEST(VkReadBack, LaidOutAsOpenGLDoes) {
    // A clipped 6 x 10 rectangle of a 10 x 10 read at x = -4: window columns
    // 0-5 land in output columns 4-9, rows bottom first; the rest stays zero.
    const s32 cw = 6, ch = 10;
    std::vector<u8> src(cw * ch * 4);
    for (s32 r = 0; r < ch; r++)
        for (s32 c = 0; c < cw; c++) {
            u8* p = &src[(r * cw + c) * 4];
            p[0] = static_cast<u8>(c);      // B on a BGRA swapchain
            p[1] = static_cast<u8>(r);
            p[2] = 200;                     // R
            p[3] = 255;
        }
    for (s32 with_alpha = 0; with_alpha < 2; with_alpha++) {
        const s32 bpp = with_alpha ? 4 : 3;
        std::vector<u8> out(10 * 10 * bpp, 0xEE);
        std::memset(out.data(), 0, out.size());
        vk_readback_layout(src.data(), 0, 0, cw, ch, -4, 0, 10, 10, with_alpha, 1, out.data());
        for (s32 row = 0; row < 10; row++)
            for (s32 col = 0; col < 10; col++) {
                const u8* p = &out[(row * 10 + col) * bpp];
                if (col < 4) {
                    EXPECT_EQ(p[0] | p[1] | p[2], 0) << row << "," << col;
                    continue;
                }
                // Output row 0 is the bottom row: the buffer's last row.
                EXPECT_EQ(p[0], 200) << "red first";
                EXPECT_EQ(p[1], static_cast<u8>(9 - row));
                EXPECT_EQ(p[2], static_cast<u8>(col - 4));
                if (with_alpha) {
                    EXPECT_EQ(p[3], 255);
                }
            }
    }
}

TEST(VkOpenChoices, DeviceFormatSamplesPresentModeImageCount) {
    EXPECT_EQ(vk_device_score(VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU), 4);
    EXPECT_EQ(vk_device_score(VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU), 3);
    EXPECT_EQ(vk_device_score(VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU), 2);
    EXPECT_EQ(vk_device_score(VK_PHYSICAL_DEVICE_TYPE_CPU), 1);

    const VkSurfaceFormatKHR undefined_only[1] = {{VK_FORMAT_UNDEFINED, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR}};
    EXPECT_EQ(vk_choose_surface_format(undefined_only, 1), VK_FORMAT_B8G8R8A8_UNORM);
    const VkSurfaceFormatKHR sixteen[2] = {{VK_FORMAT_R5G6B5_UNORM_PACK16, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR},
                                           {VK_FORMAT_B5G6R5_UNORM_PACK16, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR}};
    EXPECT_EQ(vk_choose_surface_format(sixteen, 2), VK_FORMAT_UNDEFINED);
    const VkSurfaceFormatKHR mixed[3] = {{VK_FORMAT_B8G8R8A8_SRGB, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR},
                                         {VK_FORMAT_R8G8B8A8_UNORM, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR},
                                         {VK_FORMAT_B8G8R8A8_UNORM, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR}};
    EXPECT_EQ(vk_choose_surface_format(mixed, 3), VK_FORMAT_R8G8B8A8_UNORM);

    const VkSampleCountFlags one_two = VK_SAMPLE_COUNT_1_BIT | VK_SAMPLE_COUNT_2_BIT;
    EXPECT_EQ(vk_choose_samples(4, one_two), 2);
    EXPECT_EQ(vk_choose_samples(8, VK_SAMPLE_COUNT_1_BIT), 1);
    EXPECT_EQ(vk_choose_samples(0, 0x7F), 1);
    EXPECT_EQ(vk_choose_samples(8, 0x7F), 8);

    const VkPresentModeKHR modes[3] = {VK_PRESENT_MODE_FIFO_KHR, VK_PRESENT_MODE_MAILBOX_KHR,
                                       VK_PRESENT_MODE_IMMEDIATE_KHR};
    EXPECT_EQ(vk_choose_present_mode(1, modes, 3), VK_PRESENT_MODE_FIFO_KHR);
    EXPECT_EQ(vk_choose_present_mode(0, modes, 3), VK_PRESENT_MODE_IMMEDIATE_KHR);
    EXPECT_EQ(vk_choose_present_mode(0, modes, 2), VK_PRESENT_MODE_MAILBOX_KHR);
    EXPECT_EQ(vk_choose_present_mode(0, modes, 1), VK_PRESENT_MODE_FIFO_KHR);

    EXPECT_EQ(vk_choose_image_count(2, 0), 3u);
    EXPECT_EQ(vk_choose_image_count(8, 0), 8u);
    EXPECT_EQ(vk_choose_image_count(2, 2), 2u);

    // The present barrier waits only for what the frame wrote: a drawn
    // image its colour writes, a read-back one the copy's read with no
    // access (a read leaves nothing to make available).
    const struct {
        VkImageLayout layout;
        VkAccessFlags access;
        VkPipelineStageFlags stage;
    } present[] = {
        {VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT,
         VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT},
        {VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, 0, VK_PIPELINE_STAGE_TRANSFER_BIT},
        {VK_IMAGE_LAYOUT_UNDEFINED, 0, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT},
    };
    for (const auto& c : present) {
        VkAccessFlags access = ~0u;
        VkPipelineStageFlags stage = 0;
        vk_present_source(c.layout, &access, &stage);
        EXPECT_EQ(access, c.access) << c.layout;
        EXPECT_EQ(stage, c.stage) << c.layout;
    }
}

TEST(VkCacheFile, HeaderMustNameThisDevice) {
    VkPhysicalDeviceProperties props = {};
    props.vendorID = 0x10005;
    props.deviceID = 0x42;
    for (u32 i = 0; i < VK_UUID_SIZE; i++) props.pipelineCacheUUID[i] = static_cast<u8>(i * 3);
    std::vector<u8> blob(64, 0);
    const u32 head[4] = {32, VK_PIPELINE_CACHE_HEADER_VERSION_ONE, props.vendorID, props.deviceID};
    std::memcpy(blob.data(), head, sizeof(head));
    std::memcpy(blob.data() + 16, props.pipelineCacheUUID, VK_UUID_SIZE);
    EXPECT_TRUE(vk_cache_header_matches(blob.data(), blob.size(), &props));
    EXPECT_FALSE(vk_cache_header_matches(blob.data(), 31, &props)) << "too short";
    const struct {
        size_t at;
        u8 value;
    } breaks[] = {{0, 200}, {4, 2}, {8, 1}, {12, 7}, {20, 0xFF}};
    for (const auto& b : breaks) {
        std::vector<u8> bad = blob;
        bad[b.at] = b.value;
        EXPECT_FALSE(vk_cache_header_matches(bad.data(), bad.size(), &props)) << b.at;
    }
}

} // namespace
