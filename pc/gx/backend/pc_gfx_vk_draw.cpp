// Vulkan draws: GX batches and UI triangles with the recorded render state
// turned into viewport, scissor and line width, a cache of what is bound,
// the three GX uniform blocks in the streaming buffers with dynamic offsets,
// a table of texture descriptor sets found by content that outlives frames,
// clears (handed to the next pass's load operations where possible) and
// read-back.
#include "pc_gfx_internal.h"
#include "pc_gfx_vk.h"

#include "pc_gx_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------
// Pools, tables and the bound-state cache

s32 draw_create(void) {
    // The pool serves two kinds of sets. Each streaming buffer gets one set with three dynamic
    // uniform bindings. Each texture set is budgeted at the full PC_VK_TEX_BINDINGS, so a
    // one-binding UI set from the same pool never needs more than its share.
    VkDescriptorPoolSize sizes[2] = {
        {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 3u * PC_VK_FRAMES * (1 + PC_VK_STREAM_EXTRA)},
        {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, PC_VK_TEXSETS * PC_VK_TEX_BINDINGS},
    };
    VkDescriptorPoolCreateInfo pi = {};
    pi.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    // texset_sweep and tex_set give back single sets with vkFreeDescriptorSets, which Vulkan
    // allows only for pools made with this flag.
    pi.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
    pi.maxSets = PC_VK_TEXSETS + PC_VK_FRAMES * (1 + PC_VK_STREAM_EXTRA);
    pi.poolSizeCount = 2;
    pi.pPoolSizes = sizes;
    if (vkCreateDescriptorPool(vk.device, &pi, nullptr, &vk.set_pool) != VK_SUCCESS) return 0;
    // Zeroed memory is what makes the table empty: texset_slot reads a count of 0 as a free slot
    // and stops probing there.
    vk.texset_table = static_cast<PCVkTexSet*>(std::calloc(PC_VK_TEXSETS, sizeof(PCVkTexSet)));
    vk.texset_count = 0;
    // vk_view_from_state yields widths of 1 or more, so -1 matches none of them and the first
    // set_view records a width.
    vk.last_line_width = -1.0f;
    return vk.texset_table != nullptr;
}

// Destroying the pool also frees every set allocated from it, so the table, which only holds
// handles to them, is dropped without freeing them one by one. The cleared handles make a second
// call do nothing.
void draw_destroy(void) {
    if (vk.set_pool) vkDestroyDescriptorPool(vk.device, vk.set_pool, nullptr);
    vk.set_pool = VK_NULL_HANDLE;
    std::free(vk.texset_table);
    vk.texset_table = nullptr;
    vk.texset_count = 0;
}

// Writes one descriptor set for a streaming buffer, once. The three bindings point at the start of
// the buffer with the size of each block; gx_uniforms later supplies the real positions as dynamic
// offsets, so no descriptor is rewritten per draw. On failure the buffer's set is left null and 0
// is returned.
s32 ubo_set_make(PCVkHostBuffer* buffer) {
    VkDescriptorSetAllocateInfo ai = {};
    ai.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    ai.descriptorPool = vk.set_pool;
    ai.descriptorSetCount = 1;
    ai.pSetLayouts = &vk.ubo_set_layout;
    VkResult r = vkAllocateDescriptorSets(vk.device, &ai, &buffer->ubo_set);
    if (r != VK_SUCCESS) {
        buffer->ubo_set = VK_NULL_HANDLE;
        vk_fail("vkAllocateDescriptorSets", r);
        return 0;
    }
    VkDescriptorBufferInfo infos[3];
    VkWriteDescriptorSet writes[3] = {};
    for (u32 i = 0; i < 3; i++) {
        infos[i] = {buffer->buffer, 0, kVkBlockSizes[i]};
        writes[i].sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
        writes[i].dstSet = buffer->ubo_set;
        writes[i].dstBinding = i;
        writes[i].descriptorCount = 1;
        writes[i].descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC;
        writes[i].pBufferInfo = &infos[i];
    }
    vkUpdateDescriptorSets(vk.device, 3, writes, 0, nullptr);
    return 1;
}

// Forgets what is bound, for when the command buffer no longer carries that state. The values are
// chosen so that they can't match: set_view only produces viewports and scissors at least one unit
// wide and high, so the all-zero copies differ and everything is recorded again. The current GX
// texture set itself is kept; only its binding is forgotten.
void bound_reset(void) {
    vk.bound_pipeline = VK_NULL_HANDLE;
    vk.bound_layout = VK_NULL_HANDLE;
    vk.bound_ubo_set = VK_NULL_HANDLE;
    vk.bound_tex_set = VK_NULL_HANDLE;
    std::memset(vk.last_viewport, 0, sizeof(vk.last_viewport));
    std::memset(vk.last_scissor, 0, sizeof(vk.last_scissor));
    vk.last_line_width = -1.0f;
    std::memset(vk.bound_offsets, 0, sizeof(vk.bound_offsets));
    vk.dynamic_valid = 0;
}

// A null last buffer makes gx_uniforms upload that block whatever its change mask says, so this
// forces all three blocks to be copied anew at the next GX draw.
void vk_forget_ubo(void) {
    for (u32 i = 0; i < 3; i++) {
        vk.ubo_last[i] = nullptr;
        vk.ubo_offsets[i] = 0;
    }
}

// ---------------------------------------------------------------------------
// View

s32 vk_view_from_state(const PCGfxRenderState* s, s32 W, s32 H, s32 wide_lines, VkViewport* vp, VkRect2D* sc,
                       f32* line_width) {
    // Returns 0 when nothing could be drawn, and the callers then skip their work. The outputs may
    // be partly written in that case and must not be used.
    if (s->viewport_w < 1 || s->viewport_h < 1) return 0;
    vp->x = static_cast<f32>(s->viewport_x);
    // The state counts y from the bottom, Vulkan from the top. With H 480, a viewport at y 100 and
    // 200 high starts at 480 - 100 - 200 = 180.
    vp->y = static_cast<f32>(H - s->viewport_y - s->viewport_h);
    vp->width = static_cast<f32>(s->viewport_w);
    vp->height = static_cast<f32>(s->viewport_h);
    // Vulkan wants viewport depths between 0 and 1 unless an extension lifts that. Near may still
    // exceed far; a reversed range is legal and is passed through.
    vp->minDepth = std::clamp(s->depth_near, 0.0f, 1.0f);
    vp->maxDepth = std::clamp(s->depth_far, 0.0f, 1.0f);
    if (s->scissor_enabled) {
        // The edges are worked out in 64 bits so that large positions and sizes don't overflow
        // when added, then cut to the target. With H 480, a box at y -20 and 100 high gives rows
        // 400 to 500, cut to 400 to 480, an extent of 80.
        s64 x0 = s->scissor_x, y0 = static_cast<s64>(H) - s->scissor_y - s->scissor_h;
        s64 x1 = x0 + s->scissor_w, y1 = y0 + s->scissor_h;
        x0 = std::max<s64>(x0, 0);
        y0 = std::max<s64>(y0, 0);
        x1 = std::min<s64>(x1, W);
        y1 = std::min<s64>(y1, H);
        // A box wholly outside the target, or with no area, leaves nothing to draw. Returning here
        // also keeps the unsigned extents below from wrapping.
        if (x1 <= x0 || y1 <= y0) return 0;
        sc->offset = {static_cast<s32>(x0), static_cast<s32>(y0)};
        sc->extent = {static_cast<u32>(x1 - x0), static_cast<u32>(y1 - y0)};
    } else {
        sc->offset = {0, 0};
        sc->extent = {static_cast<u32>(W), static_cast<u32>(H)};
    }
    f32 lw = wide_lines ? s->line_width : 1.0f;
    // Written as a negated comparison so that a NaN width, which fails every comparison, also
    // becomes 1.
    if (!(lw >= 1.0f)) lw = 1.0f;
    *line_width = lw;
    return 1;
}

// Turns the recorded state into dynamic commands, sending only what differs from the last values
// recorded. The cached copies are correct only as long as bound_reset runs whenever the command
// buffer's state is lost. Returns 0 if the view is empty.
static s32 set_view(VkCommandBuffer cmd) {
    VkViewport vp;
    VkRect2D sc;
    f32 lw = 1.0f;
    if (!vk_view_from_state(&g_gfx_state, vk.width, vk.height, vk.wide_lines, &vp, &sc, &lw)) return 0;
    const f32 v6[6] = {vp.x, vp.y, vp.width, vp.height, vp.minDepth, vp.maxDepth};
    if (std::memcmp(v6, vk.last_viewport, sizeof(v6)) != 0) {
        vkCmdSetViewport(cmd, 0, 1, &vp);
        std::memcpy(vk.last_viewport, v6, sizeof(v6));
    }
    const s32 s4[4] = {sc.offset.x, sc.offset.y, static_cast<s32>(sc.extent.width), static_cast<s32>(sc.extent.height)};
    if (std::memcmp(s4, vk.last_scissor, sizeof(s4)) != 0) {
        vkCmdSetScissor(cmd, 0, 1, &sc);
        std::memcpy(vk.last_scissor, s4, sizeof(s4));
    }
    if (!(lw == vk.last_line_width)) {
        vkCmdSetLineWidth(cmd, lw);
        vk.last_line_width = lw;
    }
    return 1;
}

// Must run before dynamic_raster and before sets are bound, because it invalidates the cached
// state those steps compare against.
static void bind_pipe(VkCommandBuffer cmd, VkPipeline pipeline, VkPipelineLayout layout) {
    if (pipeline != vk.bound_pipeline) {
        vkCmdBindPipeline(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
        vk.bound_pipeline = pipeline;
        // A pipeline with these fields static overwrites what was set.
        vk.dynamic_valid = 0;
    }
    // GX and UI draws use different layouts, and sets bound under one can't be counted on under
    // the other. Forgetting them makes a GX draw that follows a UI draw bind its uniform and
    // texture sets again.
    if (layout != vk.bound_layout) {
        vk.bound_layout = layout;
        vk.bound_ubo_set = VK_NULL_HANDLE;
        vk.bound_tex_set = VK_NULL_HANDLE;
    }
}

// Sets the parts of the raster key that the shared pipelines leave dynamic, touching only groups
// whose bits changed. vk.dynamic_fields says which groups the pipelines leave open; the rest are
// part of the pipeline itself.
void dynamic_raster(VkCommandBuffer cmd, u32 key) {
    const u32 fields = vk.dynamic_fields;
    // With no valid previous key every bit counts as changed, so each dynamic group is set once.
    // Otherwise the XOR leaves only differing bits: keys that differ in bit 22 alone resend the
    // depth group if it is dynamic, and nothing else.
    const u32 changed = vk.dynamic_valid ? (key ^ vk.dynamic_key) : 0xFFFFFFFFu;
    if (!(changed & fields)) return;
    if ((fields & PC_VK_KEY_TOPOLOGY) && (changed & PC_VK_KEY_TOPOLOGY))
        vkCmdSetPrimitiveTopologyEXT(cmd, static_cast<VkPrimitiveTopology>(key & PC_VK_KEY_TOPOLOGY));
    if ((fields & PC_VK_KEY_CULL) && (changed & PC_VK_KEY_CULL)) vkCmdSetCullModeEXT(cmd, key_cull_mode(key));
    if ((fields & PC_VK_KEY_DEPTH) && (changed & PC_VK_KEY_DEPTH)) {
        // Bit 21 is the depth test, bit 22 the depth write and bits 23 to 25 the compare
        // operation, numbered as in VkCompareOp, so a value of 3 there is less-or-equal. With the
        // test off, write is forced off and the operation is fixed to always, whatever the other
        // bits hold.
        const bool test = (key & (1u << 21)) != 0;
        vkCmdSetDepthTestEnableEXT(cmd, test ? VK_TRUE : VK_FALSE);
        vkCmdSetDepthWriteEnableEXT(cmd, (test && (key & (1u << 22))) ? VK_TRUE : VK_FALSE);
        vkCmdSetDepthCompareOpEXT(cmd, test ? static_cast<VkCompareOp>((key >> 23) & 7u) : VK_COMPARE_OP_ALWAYS);
    }
    const VkPipelineColorBlendAttachmentState cb = key_blend(key);
    if ((fields & PC_VK_KEY_BLEND) && (changed & PC_VK_KEY_BLEND)) {
        const VkColorBlendEquationEXT eq = {cb.srcColorBlendFactor, cb.dstColorBlendFactor, cb.colorBlendOp,
                                            cb.srcAlphaBlendFactor, cb.dstAlphaBlendFactor, cb.alphaBlendOp};
        vkCmdSetColorBlendEnableEXT(cmd, 0, 1, &cb.blendEnable);
        vkCmdSetColorBlendEquationEXT(cmd, 0, 1, &eq);
    }
    if ((fields & PC_VK_KEY_WRITE) && (changed & PC_VK_KEY_WRITE)) vkCmdSetColorWriteMaskEXT(cmd, 0, 1, &cb.colorWriteMask);
    // The whole key is kept, static groups included; the mask with the dynamic fields at the top
    // makes their differences harmless next time.
    vk.dynamic_key = key;
    vk.dynamic_valid = 1;
}

// ---------------------------------------------------------------------------
// Uniforms

static const void* block_source(u32 i) {
    // The order here is the order of the descriptor bindings, of kVkBlockSizes and of the bits in
    // the change mask. All four must agree.
    if (i == 0) return &g_gx.vert_block;
    if (i == 1) return &g_gx.frag_block;
    return &g_gx.config;
}

// Copies one block into fresh stream room and notes its buffer and offset. An old copy is never
// overwritten, since draws already recorded still refer to it. The flag is raised when the block
// landed in another buffer than before and is never lowered, so one flag can gather several
// uploads.
static s32 upload_block(u32 i, u64 alignment, bool* changed) {
    PCVkHostBuffer* b = nullptr;
    u64 offset = 0;
    u8* p = stream_alloc(kVkBlockSizes[i], alignment, &b, &offset);
    if (!p) return 0;
    std::memcpy(p, block_source(i), kVkBlockSizes[i]);
    if (b != vk.ubo_last[i]) *changed = true;
    vk.ubo_last[i] = b;
    vk.ubo_offsets[i] = static_cast<u32>(offset);
    return 1;
}

// Uploads the blocks marked in the mask and reuses the last copy of the others. A mask of 2 copies
// only block 1 and rebinds with the old offsets for 0 and 2. Returns 0 either on failure or after
// a flush; the caller tells them apart by vk.flushed.
static s32 gx_uniforms(VkCommandBuffer cmd, u32 mask) {
    // Dynamic offsets must be multiples of the device's limit, so stream room is asked for with
    // that alignment, and never less than 16.
    u64 alignment = vk.properties.limits.minUniformBufferOffsetAlignment;
    if (alignment < 16) alignment = 16;
    bool changed = false;
    for (u32 i = 0; i < 3; i++) {
        if ((mask & (1u << i)) || !vk.ubo_last[i]) {
            if (!upload_block(i, alignment, &changed)) return 0;
            // After a flush the offsets gathered so far belong to work already sent, so the draw
            // has to start over with all blocks.
            if (vk.flushed) return 0;
        }
    }
    // One descriptor set covers one buffer, so all three blocks must lie in the same one. If the
    // stream moved on to another buffer partway, the untouched blocks are still in the old one,
    // and all three are copied again. If even that round straddles two buffers, the draw is given
    // up.
    if (vk.ubo_last[0] != vk.ubo_last[1] || vk.ubo_last[1] != vk.ubo_last[2]) {
        for (u32 i = 0; i < 3; i++) {
            if (!upload_block(i, alignment, &changed)) return 0;
            if (vk.flushed) return 0;
        }
        if (vk.ubo_last[0] != vk.ubo_last[1] || vk.ubo_last[1] != vk.ubo_last[2]) return 0;
    }
    PCVkHostBuffer* b = vk.ubo_last[0];
    // Consecutive draws with unchanged blocks find the same set and the same offsets and record no
    // bind at all.
    if (changed || b->ubo_set != vk.bound_ubo_set || std::memcmp(vk.ubo_offsets, vk.bound_offsets, sizeof(vk.bound_offsets)) != 0) {
        vkCmdBindDescriptorSets(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, vk.gx_layout, 0, 1, &b->ubo_set, 3,
                                vk.ubo_offsets);
        vk.bound_ubo_set = b->ubo_set;
        std::memcpy(vk.bound_offsets, vk.ubo_offsets, sizeof(vk.bound_offsets));
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Texture sets

// The image and sampler of a unit. A unit no program of the draw samples gets
// no image where the device allows it (a software renderer then leaves its
// sampling out); one whose texture is missing, and that unit elsewhere, the
// black texture. 0 and no image view when neither can be had.
static u64 unit_image(s32 handle, VkDescriptorImageInfo* info) {
    PCGfxTexture* slot = pc_gfx_tex_obj(handle);
    // The null view still needs a valid sampler, so the one of the black texture is borrowed.
    // Generation 0 then stands for the absent image in the set key. Without a sampler the code
    // falls through to the black texture itself.
    if (handle == PC_GFX_NO_TEXTURE && vk.null_descriptor) {
        PCGfxTexture* black = pc_gfx_tex_obj(vk.black_texture);
        info->sampler = black ? vk_sampler(black) : VK_NULL_HANDLE;
        info->imageView = VK_NULL_HANDLE;
        info->imageLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
        if (info->sampler) return 0;
    }
    PCVkTexture* t = slot ? static_cast<PCVkTexture*>(slot->backend) : nullptr;
    if (!t || !t->image) {
        slot = pc_gfx_tex_obj(vk.black_texture);
        t = slot ? static_cast<PCVkTexture*>(slot->backend) : nullptr;
    }
    if (!slot || !t || !t->image) {
        info->sampler = VK_NULL_HANDLE;
        info->imageView = VK_NULL_HANDLE;
        info->imageLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
        return 0;
    }
    info->sampler = vk_sampler(slot);
    info->imageView = t->view;
    info->imageLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
    // The generation stands for the image when sets are compared. The view handle would not do,
    // because Vulkan may hand out the same handle value again after an object is destroyed.
    return t->generation;
}

// Mixes the generation and sampler of each binding in order, so the same textures on swapped units
// hash differently. The count is part of the start value, and the two halves are folded together
// so the high bits also reach the slot index.
u32 texset_hash(s32 count, const u64* generations, const VkSampler* samplers) {
    u64 h = static_cast<u64>(count) ^ 0x14650FB0739D0383ull;
    for (s32 i = 0; i < count; i++) {
        h = (h ^ generations[i]) * 0x100000001B3ull;
        h = (h ^ reinterpret_cast<u64>(samplers[i])) * 0x100000001B3ull;
    }
    return static_cast<u32>(h) ^ static_cast<u32>(h >> 32);
}

// Open addressing with linear probing. Gives the matching slot with found set to 1, or the first
// empty slot with found 0, or -1 when the table is full and holds no match.
s32 texset_slot(const PCVkTexSet* table, s32 count, const u64* generations, const VkSampler* samplers, s32* found) {
    const u32 h = texset_hash(count, generations, samplers);
    *found = 0;
    for (u32 i = 0; i < PC_VK_TEXSETS; i++) {
        // The mask wraps the probe around the end and needs PC_VK_TEXSETS to be a power of two. In
        // a table of 8, a hash of 14 would start at slot 6 and go on to 7, 0 and 1.
        const u32 idx = (h + i) & (PC_VK_TEXSETS - 1);
        const PCVkTexSet& e = table[idx];
        // Stopping at the first empty slot is valid only because entries are never removed singly;
        // texset_sweep rebuilds the whole table instead. A hole punched into a probe run would
        // hide the entries behind it.
        if (e.count == 0) return static_cast<s32>(idx);
        if (e.count == count && std::memcmp(e.generations, generations, sizeof(u64) * static_cast<size_t>(count)) == 0 &&
            std::memcmp(e.samplers, samplers, sizeof(VkSampler) * static_cast<size_t>(count)) == 0) {
            *found = 1;
            return static_cast<s32>(idx);
        }
    }
    return -1;
}

// Sorts the entries into kept and freed without changing the table. An entry stays if its serial
// has not completed, since the GPU may still read the set, or if it was used within the given age.
// With age 100 and a serial counter of 500, an entry last used at 400 stays and one at 399 goes,
// provided 399 has completed.
static s32 sweep_pass(u64 age, PCVkTexSet* kept, s32* kept_count, VkDescriptorSet* freed, s32* freed_count) {
    *kept_count = *freed_count = 0;
    for (u32 i = 0; i < PC_VK_TEXSETS; i++) {
        const PCVkTexSet& e = vk.texset_table[i];
        if (e.count == 0) continue;
        if (e.last_used > vk.completed_serial || e.last_used + age >= vk.serial_counter) kept[(*kept_count)++] = e;
        else freed[(*freed_count)++] = e.set;
    }
    return *freed_count;
}

// Makes room in the set table and its pool, and returns how many sets were freed. When it frees
// something, entries move to other slots, so an index from an earlier texset_slot call is no
// longer valid. If the scratch memory can't be had, it returns 0 and leaves the table alone.
s32 texset_sweep(void) {
    PCVkTexSet* kept = static_cast<PCVkTexSet*>(std::malloc(sizeof(PCVkTexSet) * PC_VK_TEXSETS));
    VkDescriptorSet* freed = static_cast<VkDescriptorSet*>(std::malloc(sizeof(VkDescriptorSet) * PC_VK_TEXSETS));
    if (!kept || !freed) {
        std::free(kept);
        std::free(freed);
        return 0;
    }
    s32 kept_count = 0, freed_count = 0;
    // If nothing is old enough, a second pass with age 0 gives up everything completed and not
    // used in the current serial. Each pass resets both counts, so the lists from the first are
    // simply overwritten.
    if (!sweep_pass(PC_VK_TEXSET_AGE, kept, &kept_count, freed, &freed_count))
        sweep_pass(0, kept, &kept_count, freed, &freed_count);
    if (freed_count > 0) {
        vkFreeDescriptorSets(vk.device, vk.set_pool, static_cast<u32>(freed_count), freed);
        // The kept entries were copied out, so the table can be cleared and refilled. Hashing them
        // in again restores unbroken probe runs.
        std::memset(vk.texset_table, 0, sizeof(PCVkTexSet) * PC_VK_TEXSETS);
        for (s32 i = 0; i < kept_count; i++) {
            s32 found = 0;
            const s32 at = texset_slot(vk.texset_table, kept[i].count, kept[i].generations, kept[i].samplers, &found);
            if (at >= 0) vk.texset_table[at] = kept[i];
        }
        vk.texset_count = kept_count;
        // The current GX set may have gone with them.
        vk.gx_tex_set = VK_NULL_HANDLE;
        // A set allocated later may get the handle value of a freed one. Left in place, the old
        // value would make gx_textures believe the new set is already bound.
        vk.bound_tex_set = VK_NULL_HANDLE;
    }
    std::free(kept);
    std::free(freed);
    return freed_count;
}

// The fallback for when the lasting table can't take another set: allocates from the current
// frame's own pool. It may flush, so callers have to look at vk.flushed before using the result.
static VkDescriptorSet alloc_set(VkDescriptorSetLayout layout) {
    PCVkFrame* f = &vk.frames[vk.frame_index];
    f->set_pool_used = 1;
    VkDescriptorSetAllocateInfo ai = {};
    ai.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    ai.descriptorPool = f->set_pool;
    ai.descriptorSetCount = 1;
    ai.pSetLayouts = &layout;
    VkDescriptorSet set = VK_NULL_HANDLE;
    vk.stat_set_allocs++;
    if (vkAllocateDescriptorSets(vk.device, &ai, &set) == VK_SUCCESS) return set;
    // Resetting the pool frees all its sets at once, which is allowed only when no submitted work
    // still uses them, hence the wait first. The current GX set may have come from this pool and
    // is forgotten too.
    flush_and_wait();
    vkResetDescriptorPool(vk.device, f->set_pool, 0);
    vk.gx_tex_set = VK_NULL_HANDLE;
    VkResult r = vkAllocateDescriptorSets(vk.device, &ai, &set);
    if (r != VK_SUCCESS) {
        vk_fail("vkAllocateDescriptorSets", r);
        return VK_NULL_HANDLE;
    }
    return set;
}

// Finds or makes the set for a list of images and samplers. It tries the table first, then a new
// lasting set, then the same after a sweep, and last a set from the frame's pool that is not
// entered in the table. Null means failure; a flush may have happened on the last path.
VkDescriptorSet tex_set(s32 count, const u64* generations, const VkDescriptorImageInfo* infos,
                        VkDescriptorSetLayout layout) {
    VkSampler samplers[PC_VK_TEX_BINDINGS] = {};
    for (s32 i = 0; i < count; i++) samplers[i] = infos[i].sampler;
    s32 found = 0;
    s32 at = texset_slot(vk.texset_table, count, generations, samplers, &found);
    if (found) {
        // The stamp is what keeps a set in use from being swept.
        vk.texset_table[at].last_used = vk.serial_counter;
        return vk.texset_table[at].set;
    }
    VkDescriptorSet set = VK_NULL_HANDLE;
    VkDescriptorSetAllocateInfo ai = {};
    ai.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    ai.descriptorPool = vk.set_pool;
    ai.descriptorSetCount = 1;
    ai.pSetLayouts = &layout;
    bool shared = false;
    if (vk.texset_count <= static_cast<s32>(PC_VK_TEXSET_MAX) && at >= 0) {
        vk.stat_set_allocs++;
        shared = vkAllocateDescriptorSets(vk.device, &ai, &set) == VK_SUCCESS;
    }
    if (!shared) {
        const s32 freed = texset_sweep();
        if (freed > 0 && vk.texset_count <= static_cast<s32>(PC_VK_TEXSET_MAX)) {
            vk.stat_set_allocs++;
            shared = vkAllocateDescriptorSets(vk.device, &ai, &set) == VK_SUCCESS;
        }
        // The sweep may have rebuilt the table, so the slot found earlier can now hold another
        // entry and must be looked up again.
        at = texset_slot(vk.texset_table, count, generations, samplers, &found);
        // A set without a slot would be lost track of, so it goes back to the pool and the frame's
        // pool is used instead.
        if (shared && at < 0) {
            vkFreeDescriptorSets(vk.device, vk.set_pool, 1, &set);
            shared = false;
        }
    }
    if (!shared) {
        set = alloc_set(layout);
        if (!set) return VK_NULL_HANDLE;
    }
    VkWriteDescriptorSet w = {};
    w.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    w.dstSet = set;
    w.dstBinding = 0;
    // The write starts at binding 0 and covers all images in one go; where a binding ends, Vulkan
    // carries on into the next one.
    w.descriptorCount = static_cast<u32>(count);
    w.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    w.pImageInfo = infos;
    vkUpdateDescriptorSets(vk.device, 1, &w, 0, nullptr);
    // Only lasting sets are recorded. A set from the frame's pool disappears when that pool is
    // reset, and a table entry would outlive it.
    if (shared) {
        PCVkTexSet& e = vk.texset_table[at];
        e.count = count;
        // Entries are compared only over their first count elements; clearing first keeps
        // leftovers out of the rest.
        std::memset(e.generations, 0, sizeof(e.generations));
        std::memset(e.samplers, 0, sizeof(e.samplers));
        std::memcpy(e.generations, generations, sizeof(u64) * static_cast<size_t>(count));
        std::memcpy(e.samplers, samplers, sizeof(VkSampler) * static_cast<size_t>(count));
        e.set = set;
        e.last_used = vk.serial_counter;
        vk.texset_count++;
    }
    return set;
}

// Gathers the images of all units and binds their set as set 1. The last GX contents are
// remembered, so draws that keep their textures skip the table lookup. Returns 0 on failure or
// after a flush.
static s32 gx_textures(VkCommandBuffer cmd) {
    VkDescriptorImageInfo infos[PC_VK_TEX_BINDINGS];
    u64 gens[PC_VK_TEX_BINDINGS];
    VkSampler samplers[PC_VK_TEX_BINDINGS];
    for (u32 u = 0; u < PC_VK_TEX_BINDINGS; u++) {
        gens[u] = unit_image(g_gfx_state.bound_texture[u], &infos[u]);
        samplers[u] = infos[u].sampler;
        // A null view alone is acceptable, as that is how an unsampled unit looks; only a unit
        // with neither view nor sampler stops the draw.
        if (!infos[u].imageView && !infos[u].sampler) return 0;
    }
    if (!vk.gx_tex_set || std::memcmp(gens, vk.gx_generations, sizeof(gens)) != 0 ||
        std::memcmp(samplers, vk.gx_samplers, sizeof(samplers)) != 0) {
        VkDescriptorSet set = tex_set(PC_VK_TEX_BINDINGS, gens, infos, vk.gx_tex_set_layout);
        // The remembered contents are updated only after success, so a new try does not mistake an
        // abandoned set for the current one.
        if (vk.flushed || !set) return 0;
        vk.gx_tex_set = set;
        std::memcpy(vk.gx_generations, gens, sizeof(gens));
        std::memcpy(vk.gx_samplers, samplers, sizeof(samplers));
    }
    if (vk.gx_tex_set != vk.bound_tex_set) {
        vkCmdBindDescriptorSets(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, vk.gx_layout, 1, 1, &vk.gx_tex_set, 0, nullptr);
        vk.bound_tex_set = vk.gx_tex_set;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Draws

void vk_draw_gx(s32 prim, const PCGXVertex* vertices, s32 count, u32 change_mask) {
    if (count < 1 || !vertices || vk.failed) return;
    frame_begin();
    // A step that runs out of room (uniforms, textures, vertices) may send
    // the frame so far and end the pass: that try starts again.
    for (s32 attempt = 0; attempt < 4; attempt++) {
        // Cleared for each try, so that the checks below see only flushes caused by this one.
        vk.flushed = 0;
        if (!pass_begin()) return;
        VkCommandBuffer cmd = vk.frames[vk.frame_index].main_cmd;
        if (!set_view(cmd)) return;
        const u32 key = raster_key(&g_gfx_state, topology(prim));
        s32 shared = 0;
        VkPipeline pipe = gx_pipeline(key, &shared);
        if (!pipe) return;
        bind_pipe(cmd, pipe, vk.gx_layout);
        if (shared) dynamic_raster(cmd, key);
        // A flush inside a step ends the pass; that try starts again.
        if (!gx_uniforms(cmd, change_mask)) {
            if (vk.flushed) {
                // All three blocks are marked, because the copies noted before the flush belong to
                // the frame part already sent.
                change_mask = 7;
                continue;
            }
            return;
        }
        if (!gx_textures(cmd)) {
            if (vk.flushed) {
                change_mask = 7;
                continue;
            }
            return;
        }
        PCVkHostBuffer* b = nullptr;
        u64 offset = 0;
        const u64 bytes = static_cast<u64>(count) * sizeof(PCGXVertex);
        u8* room = stream_alloc(bytes, 16, &b, &offset);
        if (!room) return;
        // Tested before the copy and before any vertex bind: after a flush the pass, the bound
        // state and the uniforms set up above are gone, even though the room itself was granted.
        if (vk.flushed) {
            change_mask = 7;
            continue;
        }
        std::memcpy(room, vertices, bytes);
        vkCmdBindVertexBuffers(cmd, 0, 1, &b->buffer, &offset);
        if (prim == PC_GFX_PRIM_QUADS) {
            // Each quad takes four vertices and six indices from the prepared index buffer. Ten
            // vertices make 2 quads and 12 indices, and the last two vertices are ignored. The
            // count is capped at what the index buffer is made for, and fewer than four vertices
            // draw nothing.
            s32 quads = count / 4;
            if (quads > static_cast<s32>(PC_GFX_MAX_QUADS)) quads = PC_GFX_MAX_QUADS;
            if (quads < 1) return;
            vkCmdBindIndexBuffer(cmd, vk.quad_buffer, 0, VK_INDEX_TYPE_UINT16);
            vkCmdDrawIndexed(cmd, static_cast<u32>(quads * 6), 1, 0, 0, 0);
        } else {
            vkCmdDraw(cmd, static_cast<u32>(count), 1, 0, 0);
        }
        return;
    }
}

void vk_draw_ui(s32 texture, const PCGfxUIVertex* vertices, s32 vertex_count, const u16* indices, s32 index_count,
                f32 space_width, f32 space_height) {
    if (vertex_count < 1 || !vertices || vk.failed) return;
    frame_begin();
    // Same retry scheme as vk_draw_gx, but there are no uniform blocks to carry over, so a new try
    // needs no change mask.
    for (s32 attempt = 0; attempt < 3; attempt++) {
        vk.flushed = 0;
        if (!pass_begin()) return;
        VkCommandBuffer cmd = vk.frames[vk.frame_index].main_cmd;
        if (!set_view(cmd)) return;
        const u32 key = raster_key(&g_gfx_state, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);
        s32 shared = 0;
        VkPipeline pipe = ui_pipeline(key, &shared);
        if (!pipe) return;
        bind_pipe(cmd, pipe, vk.ui_layout);
        if (shared) dynamic_raster(cmd, key);
        VkDescriptorImageInfo info;
        // Handle 0 means no texture was given, and the white one takes its place.
        const u64 gen = unit_image(texture ? texture : vk.white_texture, &info);
        // Unlike a GX unit, the UI needs a real image, so a null view ends the draw here.
        if (!info.imageView) return;
        VkDescriptorSet set = tex_set(1, &gen, &info, vk.ui_tex_set_layout);
        // Checked before the null test: after a flush the draw should be tried again, whatever was
        // returned.
        if (vk.flushed) continue;
        if (!set) return;
        PCVkHostBuffer* vb = nullptr;
        u64 voff = 0;
        const u64 vbytes = static_cast<u64>(vertex_count) * sizeof(PCGfxUIVertex);
        u8* vroom = stream_alloc(vbytes, 16, &vb, &voff);
        if (!vroom) return;
        if (vk.flushed) continue;
        PCVkHostBuffer* ib = nullptr;
        u64 ioff = 0;
        u8* iroom = nullptr;
        const u64 ibytes = static_cast<u64>(index_count) * 2u;
        if (indices) {
            iroom = stream_alloc(ibytes, 4, &ib, &ioff);
            if (!iroom) return;
            // The index room may trigger the flush after the vertex room was granted. Both are
            // then asked for again, which is why nothing is copied until all room is in hand.
            if (vk.flushed) continue;
        }
        // The UI's texture set is set 0 of its own layout and is bound on every draw. Clearing the
        // GX entry keeps the cache from claiming a binding that this one may have replaced.
        vkCmdBindDescriptorSets(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, vk.ui_layout, 0, 1, &set, 0, nullptr);
        vk.bound_tex_set = VK_NULL_HANDLE;
        const f32 space[4] = {space_width, space_height, 0.0f, 0.0f};
        vkCmdPushConstants(cmd, vk.ui_layout, VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof(space), space);
        std::memcpy(vroom, vertices, vbytes);
        vkCmdBindVertexBuffers(cmd, 0, 1, &vb->buffer, &voff);
        if (indices) {
            std::memcpy(iroom, indices, ibytes);
            vkCmdBindIndexBuffer(cmd, ib->buffer, ioff, VK_INDEX_TYPE_UINT16);
            vkCmdDrawIndexed(cmd, static_cast<u32>(index_count), 1, 0, 0, 0);
        } else {
            vkCmdDraw(cmd, static_cast<u32>(vertex_count), 1, 0, 0);
        }
        return;
    }
}

// ---------------------------------------------------------------------------
// Clears

void vk_clear(s32 color, s32 depth, const f32 rgba[4], f32 depth_value) {
    const PCGfxRenderState& s = g_gfx_state;
    const s32 W = vk.width, H = vk.height;
    // True if the scissor box covers the target or is off. Only such clears can become load
    // operations, which work on the full pass area here.
    const bool whole = !s.scissor_enabled || (s.scissor_x <= 0 && s.scissor_y <= 0 &&
                                              s.scissor_x + s.scissor_w >= W && s.scissor_y + s.scissor_h >= H);
    if (vk.failed) return;
    const bool do_color = color && (s.color_write || s.alpha_write);
    const bool do_depth = depth && s.depth_write;
    if (!do_color && !do_depth) return;
    frame_begin();
    // Taken before pass_begin, which changes vk.in_pass; the test after it needs the earlier
    // answer.
    const bool between_passes = !vk.in_pass;
    if (between_passes && whole) {
        if (do_color) {
            std::memcpy(vk.clear_color, rgba, sizeof(vk.clear_color));
            // Bit 1 marks a waiting colour clear and bit 2 a depth clear. A second clear of the
            // same target before the next pass just replaces the value.
            vk.pending_clears |= 1;
        }
        if (do_depth) {
            vk.clear_depth = depth_value;
            vk.pending_clears |= 2;
        }
        // The clear can wait if no pass has run yet or if both targets are to be cleared.
        // Otherwise, say for a colour clear alone after a pass, pending is 1 and the pass is begun
        // at once to carry it out.
        if (!vk.pass_ran || vk.pending_clears == 3) return;
    }
    if (!pass_begin()) return;
    // A pass begun here for a whole clear cleared its targets as it began.
    if (between_passes && whole) return;
    VkClearRect rect = {};
    rect.layerCount = 1;
    if (whole) {
        rect.rect.extent = {static_cast<u32>(W), static_cast<u32>(H)};
    } else {
        VkViewport vp;
        VkRect2D sc;
        f32 lw;
        // Borrows the flip and clipping of vk_view_from_state on a copy of the state. A return of
        // 0 then means that the box misses the target and there is nothing to clear.
        PCGfxRenderState tmp = s;
        tmp.viewport_w = tmp.viewport_h = 1; // only the scissor box matters here
        if (!vk_view_from_state(&tmp, W, H, 0, &vp, &sc, &lw)) return;
        rect.rect = sc;
    }
    // The entries are packed from the front, so a depth-only clear sits at index 0 and n is the
    // number in use.
    VkClearAttachment atts[2] = {};
    u32 n = 0;
    if (do_color) {
        atts[n].aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
        atts[n].colorAttachment = 0;
        std::memcpy(atts[n].clearValue.color.float32, rgba, sizeof(f32) * 4);
        n++;
    }
    if (do_depth) {
        atts[n].aspectMask = VK_IMAGE_ASPECT_DEPTH_BIT;
        atts[n].clearValue.depthStencil = {depth_value, 0};
        n++;
    }
    vkCmdClearAttachments(vk.frames[vk.frame_index].main_cmd, n, atts, 1, &rect);
    // Reached only by clears recorded inside a pass; those left to load operations have returned
    // above.
    pc_gfx_count_clear(do_color, do_depth);
}

// ---------------------------------------------------------------------------
// Read-back

void vk_readback_layout(const u8* src, s32 cx, s32 cy, s32 cw, s32 ch, s32 x, s32 y, s32 width, s32 height,
                        s32 rgba, s32 bgra, u8* out) {
    // Turns tightly packed four-byte rows, top row first, into the caller's bottom-up rows of 3 or
    // 4 bytes. Rows outside the output are skipped, but columns are not checked: the caller must
    // ensure that cx is at least x and that cx - x + cw does not exceed width.
    const s32 bpp = rgba ? 4 : 3;
    for (s32 r = 0; r < ch; r++) {
        // Source row r is window row cy + ch - 1 - r counted from the bottom.
        const s32 out_row = cy + ch - 1 - r - y;
        if (out_row < 0 || out_row >= height) continue;
        const u8* s = src + static_cast<size_t>(r) * static_cast<size_t>(cw) * 4u;
        // A request that began left of the target is shifted right: for x -3 and cx 0, pixels
        // start at output column 3.
        u8* d = out + (static_cast<size_t>(out_row) * static_cast<size_t>(width) + static_cast<size_t>(cx - x)) *
                          static_cast<size_t>(bpp);
        for (s32 i = 0; i < cw; i++) {
            d[0] = bgra ? s[2] : s[0];
            d[1] = s[1];
            d[2] = bgra ? s[0] : s[2];
            if (rgba) d[3] = s[3];
            s += 4;
            d += bpp;
        }
    }
}

void vk_read_pixels(s32 x, s32 y, s32 width, s32 height, s32 rgba, u8* out) {
    if (width < 1 || height < 1) return;
    // Zeroed before anything can fail, so pixels outside the target, and the whole result after an
    // early return, read as 0.
    std::memset(out, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * (rgba ? 4u : 3u));
    if (vk.failed) return;
    frame_begin();
    // Clears still waiting for a pass are part of what is read.
    if ((!vk.pass_ran || vk.pending_clears) && !pass_begin()) return;
    // Image copies and the layout change below are not allowed inside a render pass.
    pass_end();
    PCVkFrame* f = &vk.frames[vk.frame_index];
    if (!f->acquired) return;
    // Cuts the request to the target. An x of -5 with width 20 becomes column 0 with width 15; the
    // original x and width are still needed to place the result.
    s32 cx = x, cy = y, cw = width, ch = height;
    if (cx < 0) {
        cw += cx;
        cx = 0;
    }
    if (cy < 0) {
        ch += cy;
        cy = 0;
    }
    if (cx + cw > vk.width) cw = vk.width - cx;
    if (cy + ch > vk.height) ch = vk.height - cy;
    if (cw < 1 || ch < 1) return;
    // Sized for the whole request, not the cut one, and kept for later calls; it is replaced only
    // when a larger one comes.
    const u64 need = static_cast<u64>(width) * static_cast<u64>(height) * 4u;
    if (vk.readback.capacity < need) {
        if (vk.readback.buffer) {
            vkUnmapMemory(vk.device, vk.readback.memory);
            host_buffer_free(&vk.readback);
        }
        if (!host_buffer(&vk.readback, need, VK_BUFFER_USAGE_TRANSFER_DST_BIT)) return;
    }
    const u32 img = vk.image_index;
    // Makes the finished colour writes visible to the copy and moves the image into the layout the
    // copy reads from. The new layout is recorded, as later barriers must start from the layout
    // the image is really in.
    image_barrier(f->main_cmd, vk.images[img], vk.image_layouts[img], VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                  VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT,
                  VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 1);
    vk.image_layouts[img] = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
    VkBufferImageCopy copy = {};
    copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    // Flips y to Vulkan's top-down rows: with height 480, cy 10 and ch 20 the copy starts at row
    // 450. The row length left at 0 means tightly packed rows, which is the stride
    // vk_readback_layout assumes.
    copy.imageOffset = {cx, vk.height - cy - ch, 0};
    copy.imageExtent = {static_cast<u32>(cw), static_cast<u32>(ch), 1};
    vkCmdCopyImageToBuffer(f->main_cmd, vk.images[img], VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, vk.readback.buffer, 1,
                           &copy);
    // The copy is only recorded so far. It has to be submitted and finished before the mapped
    // memory holds the pixels.
    flush_and_wait();
    vk_readback_layout(vk.readback.mapping, cx, cy, cw, ch, x, y, width, height, rgba,
                       vk.color_format == VK_FORMAT_B8G8R8A8_UNORM, out);
}
