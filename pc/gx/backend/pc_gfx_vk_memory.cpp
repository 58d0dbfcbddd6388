// Vulkan memory: images placed in 64 MiB device-memory blocks by first fit
// over sorted free ranges, persistently mapped host buffers, deferred
// destruction after a frame's fence, the per-frame streaming and staging
// allocators, the texture operations of the back-end table and the sampler
// cache.
#include "pc_gfx_vk.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------
// Device memory

s32 mem_type(u32 type_bits, VkMemoryPropertyFlags required) {
    // Gives the first memory type that the resource allows (bit i of type_bits) and that has at
    // least the required properties, or -1. With required 0, any allowed type will do.
    for (u32 i = 0; i < vk.memory_properties.memoryTypeCount; i++) {
        if ((type_bits & (1u << i)) && (vk.memory_properties.memoryTypes[i].propertyFlags & required) == required)
            return static_cast<s32>(i);
    }
    return -1;
}

static s32 range_grow(PCVkBlock* block) {
    // Makes room for one more entry, doubling from 16. On failure the old array stays valid and
    // unchanged, since realloc leaves it in place.
    if (block->count < block->capacity) return 1;
    const u32 capacity = block->capacity ? block->capacity * 2 : 16;
    void* grown = std::realloc(block->ranges, sizeof(PCVkRange) * capacity);
    if (!grown) return 0;
    block->ranges = static_cast<PCVkRange*>(grown);
    block->capacity = capacity;
    return 1;
}

void range_insert(PCVkBlock* block, u64 offset, u64 length) {
    // Gives a range back to the block's free list, which stays sorted by offset with touching
    // neighbours joined. The range must not overlap one already free. With {0, 256} and {512, 256}
    // free, returning 256 bytes at 256 closes the gap and leaves the single range {0, 768}.
    if (length == 0) return;
    u32 i = 0;
    while (i < block->count && block->ranges[i].offset < offset) i++;
    const u64 end = offset + length;
    if (i > 0 && block->ranges[i - 1].offset + block->ranges[i - 1].length == offset) {
        PCVkRange& prev = block->ranges[i - 1];
        prev.length += length;
        // The range filled the whole gap, so the following one is taken in as well and its entry
        // removed. Without this, two touching ranges would remain and a larger request could miss
        // space that is in fact free.
        if (i < block->count && prev.offset + prev.length == block->ranges[i].offset) {
            prev.length += block->ranges[i].length;
            std::memmove(&block->ranges[i], &block->ranges[i + 1], sizeof(PCVkRange) * (block->count - i - 1));
            block->count--;
        }
        return;
    }
    // Touches only the range after it, which then starts earlier. The order by offset holds, since
    // the new start still lies behind the previous range.
    if (i < block->count && block->ranges[i].offset == end) {
        block->ranges[i].offset = offset;
        block->ranges[i].length += length;
        return;
    }
    // Without room the range is lost to this block rather than corrupting it.
    if (!range_grow(block)) return;
    std::memmove(&block->ranges[i + 1], &block->ranges[i], sizeof(PCVkRange) * (block->count - i));
    block->ranges[i] = {offset, length};
    block->count++;
}

s32 block_alloc(PCVkBlock* block, u64 size, u64 alignment, u64* offset) {
    // First fit: takes the lowest range that can hold size bytes at an aligned offset and returns
    // 0 if there is none. For 300 bytes aligned to 256 in the range 100 to 1100, the result is
    // offset 256; 100 to 256 and 556 to 1100 go back as free.
    if (alignment == 0) alignment = 1;
    for (u32 i = 0; i < block->count; i++) {
        const u64 start = block->ranges[i].offset;
        const u64 end = start + block->ranges[i].length;
        // Rounds up by division, so the alignment need not be a power of two.
        const u64 aligned = (start + alignment - 1) / alignment * alignment;
        if (aligned + size > end) continue;
        // The range is taken out before its two leftovers go in, because range_insert expects
        // ranges that do not overlap. Empty leftovers are ignored there, so an exact fit just
        // removes the entry.
        std::memmove(&block->ranges[i], &block->ranges[i + 1], sizeof(PCVkRange) * (block->count - i - 1));
        block->count--;
        range_insert(block, start, aligned - start);
        range_insert(block, aligned + size, end - (aligned + size));
        *offset = aligned;
        return 1;
    }
    return 0;
}

void alloc_free(PCVkAlloc* alloc) {
    // Any image bound to this memory must be destroyed first, as the space may be handed out again
    // at once.
    if (alloc->dedicated) {
        vkFreeMemory(vk.device, alloc->dedicated, nullptr);
    } else if (alloc->size && alloc->block >= 0 && static_cast<u32>(alloc->block) < vk.block_count) {
        range_insert(&vk.blocks[alloc->block], alloc->offset, alloc->size);
    }
    // Clearing the record keeps a second call from returning the same range twice.
    std::memset(alloc, 0, sizeof(*alloc));
}

static s32 image_memory(VkImage image, PCVkAlloc* out) {
    VkMemoryRequirements req;
    vkGetImageMemoryRequirements(vk.device, image, &req);
    s32 type = mem_type(req.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    // Device-local memory is preferred, not required: if the image cannot have it, any type it
    // accepts is taken.
    if (type < 0) type = mem_type(req.memoryTypeBits, 0);
    if (type < 0) return 0;
    // Large images get their own allocation, which goes straight back to the driver when freed.
    // Block index -1 marks them as belonging to no block.
    if (req.size > kVkDedicatedAbove) {
        VkMemoryAllocateInfo ai = {};
        ai.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
        ai.allocationSize = req.size;
        ai.memoryTypeIndex = static_cast<u32>(type);
        VkDeviceMemory mem = VK_NULL_HANDLE;
        if (vkAllocateMemory(vk.device, &ai, nullptr, &mem) != VK_SUCCESS) return 0;
        if (vkBindImageMemory(vk.device, image, mem, 0) != VK_SUCCESS) {
            vkFreeMemory(vk.device, mem, nullptr);
            return 0;
        }
        *out = {-1, 0, req.size, mem};
        return 1;
    }
    // Tries the existing blocks of the right type in order before a new one is made. Only
    // optimally tiled images from make_image are placed here, as host buffers have their own
    // memory, so linear and tiled resources never share a block.
    for (u32 b = 0; b < vk.block_count; b++) {
        PCVkBlock* block = &vk.blocks[b];
        u64 offset = 0;
        if (block->type != static_cast<u32>(type) || !block_alloc(block, req.size, req.alignment, &offset)) continue;
        if (vkBindImageMemory(vk.device, image, block->memory, offset) != VK_SUCCESS) {
            // The range was already taken out of the free list, so it has to go back when the bind
            // fails.
            range_insert(block, offset, req.size);
            return 0;
        }
        *out = {static_cast<s32>(b), offset, req.size, VK_NULL_HANDLE};
        return 1;
    }
    VkMemoryAllocateInfo ai = {};
    ai.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    ai.allocationSize = kVkBlockSize;
    ai.memoryTypeIndex = static_cast<u32>(type);
    VkDeviceMemory mem = VK_NULL_HANDLE;
    if (vkAllocateMemory(vk.device, &ai, nullptr, &mem) != VK_SUCCESS) return 0;
    // Growing the array can move the blocks, so allocations remember a block by index and not by
    // address. If it cannot grow, the old array still stands and only the new memory is given up.
    void* grown = std::realloc(vk.blocks, sizeof(PCVkBlock) * (vk.block_count + 1));
    if (!grown) {
        vkFreeMemory(vk.device, mem, nullptr);
        return 0;
    }
    vk.blocks = static_cast<PCVkBlock*>(grown);
    PCVkBlock* block = &vk.blocks[vk.block_count];
    std::memset(block, 0, sizeof(*block));
    block->memory = mem;
    block->size = kVkBlockSize;
    block->type = static_cast<u32>(type);
    // The new block starts as one free range at offset 0, which meets any alignment.
    range_insert(block, 0, kVkBlockSize);
    const u32 index = vk.block_count++;
    u64 offset = 0;
    if (!block_alloc(block, req.size, req.alignment, &offset)) return 0;
    if (vkBindImageMemory(vk.device, image, block->memory, offset) != VK_SUCCESS) {
        range_insert(block, offset, req.size);
        return 0;
    }
    *out = {static_cast<s32>(index), offset, req.size, VK_NULL_HANDLE};
    return 1;
}

s32 make_image(VkFormat format, s32 width, s32 height, s32 levels, s32 samples, VkImageUsageFlags usage,
               VkImageAspectFlags aspect, VkImage* image, VkImageView* view, PCVkAlloc* alloc) {
    // On success the caller owns image, view and alloc, and the image is in the UNDEFINED layout,
    // so its first barrier must start from there. On failure the image handle is null and nothing
    // needs to be freed.
    VkImageCreateInfo ii = {};
    ii.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    ii.imageType = VK_IMAGE_TYPE_2D;
    ii.format = format;
    ii.extent = {static_cast<u32>(width), static_cast<u32>(height), 1};
    ii.mipLevels = static_cast<u32>(levels);
    ii.arrayLayers = 1;
    ii.samples = static_cast<VkSampleCountFlagBits>(samples);
    ii.tiling = VK_IMAGE_TILING_OPTIMAL;
    ii.usage = usage;
    ii.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    ii.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    if (vkCreateImage(vk.device, &ii, nullptr, image) != VK_SUCCESS) {
        *image = VK_NULL_HANDLE;
        return 0;
    }
    if (!image_memory(*image, alloc)) {
        vkDestroyImage(vk.device, *image, nullptr);
        *image = VK_NULL_HANDLE;
        return 0;
    }
    VkImageViewCreateInfo vi = {};
    vi.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    vi.image = *image;
    vi.viewType = VK_IMAGE_VIEW_TYPE_2D;
    vi.format = format;
    vi.subresourceRange = {aspect, 0, static_cast<u32>(levels), 0, 1};
    if (vkCreateImageView(vk.device, &vi, nullptr, view) != VK_SUCCESS) {
        // The image goes before its memory, since alloc_free makes the range available to others
        // immediately.
        vkDestroyImage(vk.device, *image, nullptr);
        alloc_free(alloc);
        *image = VK_NULL_HANDLE;
        *view = VK_NULL_HANDLE;
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Host buffers

s32 host_buffer(PCVkHostBuffer* out, u64 size, VkBufferUsageFlags usage) {
    // Zeroed first, so after a failure host_buffer_free can still be called on the result without
    // effect.
    std::memset(out, 0, sizeof(*out));
    VkBufferCreateInfo bi = {};
    bi.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    bi.size = size;
    bi.usage = usage;
    bi.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    VkBuffer buffer = VK_NULL_HANDLE;
    if (vkCreateBuffer(vk.device, &bi, nullptr, &buffer) != VK_SUCCESS) return 0;
    VkMemoryRequirements req;
    vkGetBufferMemoryRequirements(vk.device, buffer, &req);
    // Coherent memory makes writes through the mapping visible to the GPU without explicit
    // flushes, and the allocators' callers just write and record. There is no fallback: without
    // such a type the call fails.
    const s32 type = mem_type(req.memoryTypeBits, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    VkDeviceMemory mem = VK_NULL_HANDLE;
    void* mapping = nullptr;
    if (type >= 0) {
        VkMemoryAllocateInfo ai = {};
        ai.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
        ai.allocationSize = req.size;
        ai.memoryTypeIndex = static_cast<u32>(type);
        // The buffer has memory of its own and stays mapped for its whole life. capacity is the
        // size asked for, not the possibly larger req.size, as the buffer itself ends there.
        if (vkAllocateMemory(vk.device, &ai, nullptr, &mem) == VK_SUCCESS &&
            vkBindBufferMemory(vk.device, buffer, mem, 0) == VK_SUCCESS &&
            vkMapMemory(vk.device, mem, 0, VK_WHOLE_SIZE, 0, &mapping) == VK_SUCCESS) {
            out->buffer = buffer;
            out->memory = mem;
            out->mapping = static_cast<u8*>(mapping);
            out->capacity = size;
            return 1;
        }
    }
    // Reached when any of the steps above failed; freeing memory also ends a mapping of it.
    if (mem) vkFreeMemory(vk.device, mem, nullptr);
    vkDestroyBuffer(vk.device, buffer, nullptr);
    return 0;
}

void host_buffer_free(PCVkHostBuffer* buffer) {
    if (buffer->buffer) vkDestroyBuffer(vk.device, buffer->buffer, nullptr);
    if (buffer->memory) vkFreeMemory(vk.device, buffer->memory, nullptr);
    std::memset(buffer, 0, sizeof(*buffer));
}

// ---------------------------------------------------------------------------
// Deferred destruction

void garbage_add(const PCVkGarbage* entry) {
    // Takes over the handles in the entry: the caller must drop its own copies. They are destroyed
    // later by garbage_collect, so a frame still in flight can go on using them.
    if (vk.garbage_count == vk.garbage_capacity) {
        const u32 capacity = vk.garbage_capacity ? vk.garbage_capacity * 2 : 64;
        void* grown = std::realloc(vk.garbage, sizeof(PCVkGarbage) * capacity);
        if (!grown) {
            // Nothing can wait any more: wait for the GPU and free at once.
            vkDeviceWaitIdle(vk.device);
            PCVkGarbage e = *entry;
            if (e.view) vkDestroyImageView(vk.device, e.view, nullptr);
            if (e.image) vkDestroyImage(vk.device, e.image, nullptr);
            alloc_free(&e.alloc);
            if (e.buffer) vkDestroyBuffer(vk.device, e.buffer, nullptr);
            if (e.memory) vkFreeMemory(vk.device, e.memory, nullptr);
            return;
        }
        vk.garbage = static_cast<PCVkGarbage*>(grown);
        vk.garbage_capacity = capacity;
    }
    vk.garbage[vk.garbage_count] = *entry;
    // Stamped with the latest frame begun, whatever the entry held before, as that is the last
    // frame that can have used the objects. An entry added during frame 7 waits until
    // completed_serial reaches 7.
    vk.garbage[vk.garbage_count].serial = vk.serial_counter;
    vk.garbage_count++;
}

void garbage_collect(s32 all) {
    // Entries still in use are moved down to close the gaps. kept never passes i, so no entry is
    // overwritten before it has been looked at. With all set, serials are ignored and the GPU must
    // be idle.
    u32 kept = 0;
    for (u32 i = 0; i < vk.garbage_count; i++) {
        PCVkGarbage& e = vk.garbage[i];
        if (!all && e.serial > vk.completed_serial) {
            vk.garbage[kept++] = e;
            continue;
        }
        if (e.view) vkDestroyImageView(vk.device, e.view, nullptr);
        if (e.image) vkDestroyImage(vk.device, e.image, nullptr);
        alloc_free(&e.alloc);
        if (e.buffer) vkDestroyBuffer(vk.device, e.buffer, nullptr);
        if (e.memory) vkFreeMemory(vk.device, e.memory, nullptr);
    }
    vk.garbage_count = kept;
}

void vk_memory_shutdown(void) {
    // Frees only the blocks and the lists. Entries still on the garbage list are not destroyed, so
    // garbage_collect(1) has to run first, while the blocks its images live in still exist.
    for (u32 b = 0; b < vk.block_count; b++) {
        if (vk.blocks[b].memory) vkFreeMemory(vk.device, vk.blocks[b].memory, nullptr);
        std::free(vk.blocks[b].ranges);
    }
    std::free(vk.blocks);
    std::free(vk.garbage);
    vk.blocks = nullptr;
    vk.block_count = 0;
    vk.garbage = nullptr;
    vk.garbage_count = vk.garbage_capacity = 0;
}

// ---------------------------------------------------------------------------
// Streaming and staging

PCVkHostBuffer* frame_buf(PCVkFrame* frame, s32 index) {
    // Index 0 is the record's main streaming buffer and index n is extra n - 1; stream_index and
    // the loops over the buffers count the same way.
    return index == 0 ? &frame->stream : &frame->stream_extra[index - 1];
}

u8* stream_alloc(u64 size, u64 alignment, PCVkHostBuffer** buffer, u64* offset) {
    // Hands out a piece of the current frame's streaming memory: the return value is where to
    // write, buffer and offset are what to bind. When a buffer is full it moves on to the next
    // extra, then makes a new one, and flushes once there may be no more. The piece lasts until
    // the buffers are rewound.
    PCVkFrame* f = &vk.frames[vk.frame_index];
    if (alignment == 0) alignment = 1;
    for (;;) {
        PCVkHostBuffer* b = frame_buf(f, f->stream_index);
        // With 100 bytes used and an alignment of 256, the piece starts at 256 and the 156 bytes
        // between are left unused.
        const u64 at = (b->used + alignment - 1) / alignment * alignment;
        if (at + size <= b->capacity) {
            b->used = at + size;
            *buffer = b;
            *offset = at;
            vk.stat_stream_bytes += size;
            return b->mapping + at;
        }
        // An extra made in an earlier frame is used before another is created. The unused end of
        // the current buffer is given up for this frame.
        if (f->stream_index < f->stream_extra_count) {
            f->stream_index++;
            frame_buf(f, f->stream_index)->used = 0;
            continue;
        }
        // The flush leaves the GPU idle, so the streaming buffers can be overwritten from the
        // start. Offsets handed out earlier no longer hold their data, which is why the remembered
        // uniform data is dropped too. The flush also ends the render pass, and drawing on needs a
        // new pass_begin.
        if (f->stream_extra_count >= static_cast<s32>(PC_VK_STREAM_EXTRA)) {
            flush_and_wait();
            for (s32 i = 0; i <= f->stream_extra_count; i++) frame_buf(f, i)->used = 0;
            f->stream_index = 0;
            vk_forget_ubo();
            // After the rewind the main buffer is empty and offset 0 suits any alignment, so a
            // request it cannot hold would only go round the loop again.
            if (size > f->stream.capacity) return nullptr;
            continue;
        }
        PCVkHostBuffer* extra = &f->stream_extra[f->stream_extra_count];
        // An oversized request gets twice its size, which leaves room for later pieces. The buffer
        // stays with the record for the following frames.
        const u64 bytes = size > kVkStreamSize ? size * 2 : kVkStreamSize;
        if (!host_buffer(extra, bytes,
                         VK_BUFFER_USAGE_VERTEX_BUFFER_BIT | VK_BUFFER_USAGE_INDEX_BUFFER_BIT |
                             VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT) ||
            !ubo_set_make(extra)) {
            vk_fail("streaming buffer", VK_ERROR_OUT_OF_DEVICE_MEMORY);
            return nullptr;
        }
        // The count goes up only once the buffer is complete, and the new count is also its index:
        // the first extra has index 1.
        f->stream_extra_count++;
        f->stream_index = f->stream_extra_count;
    }
}

static PCVkHostBuffer* staging_buf(PCVkFrame* f, s32 index) {
    return index == 0 ? &f->staging : &f->staging_extra[index - 1];
}

u8* staging_alloc(u64 size, VkBuffer* buffer, u64* offset) {
    // The frame is opened before anything is handed out. Otherwise the upload_cmd that follows
    // would open it and rewind the staging buffers under the piece just given.
    frame_begin();
    PCVkFrame* f = &vk.frames[vk.frame_index];
    // Large uploads get a buffer of their own, put on the garbage list straight away. Its serial
    // is the current frame's, so it outlives the copy recorded into that frame.
    if (size > kVkStagingLarge) {
        PCVkHostBuffer large;
        if (!host_buffer(&large, size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT)) return nullptr;
        PCVkGarbage g = {};
        g.buffer = large.buffer;
        g.memory = large.memory;
        garbage_add(&g);
        *buffer = large.buffer;
        *offset = 0;
        return large.mapping;
    }
    // Only flushes are counted; moving to another buffer does not use up a try. A request that
    // fits no buffer even after two flushes ends with null.
    for (s32 flushes = 0; flushes < 2;) {
        PCVkHostBuffer* b = staging_buf(f, f->staging_index);
        // Copies need an offset that is a multiple of the texel block size: 4 bytes for RGBA8, 8
        // for BC1, 16 for BC3 and BC7. Steps of 16 suit them all.
        const u64 at = (b->used + 15) / 16 * 16;
        if (at + size <= b->capacity) {
            b->used = at + size;
            *buffer = b->buffer;
            *offset = at;
            return b->mapping + at;
        }
        if (f->staging_index < f->staging_extra_count) {
            f->staging_index++;
            staging_buf(f, f->staging_index)->used = 0;
            continue;
        }
        // A failure to make another buffer is not final: it falls through to the flush, which
        // frees the ones already there.
        if (f->staging_extra_count < static_cast<s32>(PC_VK_STAGING_EXTRA) &&
            host_buffer(&f->staging_extra[f->staging_extra_count], kVkStagingSize, VK_BUFFER_USAGE_TRANSFER_SRC_BIT)) {
            f->staging_extra_count++;
            f->staging_index = f->staging_extra_count;
            continue;
        }
        // flush_and_wait rewinds the staging buffers itself, so the next round starts at the first
        // one.
        flush_and_wait();
        flushes++;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Textures

VkFormat tex_format(s32 format) {
    // RGB565 has no case of its own and falls to RGBA8, because vk_tex_image widens its texels
    // while uploading.
    switch (format) {
    case PC_GFX_TEXFMT_BC1: return VK_FORMAT_BC1_RGBA_UNORM_BLOCK;
    case PC_GFX_TEXFMT_BC3: return VK_FORMAT_BC3_UNORM_BLOCK;
    case PC_GFX_TEXFMT_BC7: return VK_FORMAT_BC7_UNORM_BLOCK;
    default: return VK_FORMAT_R8G8B8A8_UNORM;
    }
}

s32 vk_mip_levels(s32 width, s32 height) {
    // Counts the halvings until both sides reach zero, so the longer side decides: 64 x 16 gives 7
    // levels, 5 x 3 gives 3, and 1 x 1 gives 1.
    s32 n = 0;
    while ((width >> n) > 0 || (height >> n) > 0) n++;
    return n;
}

static void tex_release(PCVkTexture* t) {
    // Draws already recorded may still read the image, so it goes to the garbage list instead of
    // being destroyed. The handles are cleared afterwards, leaving the list as the sole owner.
    if (!t->image) return;
    PCVkGarbage g = {};
    g.image = t->image;
    g.view = t->view;
    g.alloc = t->alloc;
    garbage_add(&g);
    t->image = VK_NULL_HANDLE;
    t->view = VK_NULL_HANDLE;
    std::memset(&t->alloc, 0, sizeof(t->alloc));
}

static const VkImageUsageFlags kTexUsage =
    VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;

s32 vk_tex_image(PCGfxTexture* tex, s32 width, s32 height, s32 format, const void* data, u64 size) {
    // For these two formats the caller's size is ignored, since staging holds 4 bytes per texel in
    // both cases: a 64 x 32 image takes 8192 bytes. For the compressed formats the caller's size
    // is used.
    if (format == PC_GFX_TEXFMT_RGBA8 || format == PC_GFX_TEXFMT_RGB565)
        size = static_cast<u64>(width) * static_cast<u64>(height) * 4u;
    if (width < 1 || height < 1) return 0;
    const bool bc = format == PC_GFX_TEXFMT_BC1 || format == PC_GFX_TEXFMT_BC3 || format == PC_GFX_TEXFMT_BC7;
    // Refused before the old image is released, so the texture keeps what it had when the device
    // cannot sample compressed formats.
    if (bc && !vk.bc_textures) return 0;
    if (size == 0) return 0;

    PCVkTexture* t = static_cast<PCVkTexture*>(tex->backend);
    if (!t) {
        t = static_cast<PCVkTexture*>(std::calloc(1, sizeof(PCVkTexture)));
        if (!t) return 0;
        tex->backend = t;
    }
    tex_release(t);
    const VkFormat vf = tex_format(format);
    if (!make_image(vf, width, height, 1, 1, kTexUsage, VK_IMAGE_ASPECT_COLOR_BIT, &t->image, &t->view, &t->alloc))
        return 0;
    t->format = vf;
    t->width = width;
    t->height = height;
    t->levels = 1;
    // Each new image gets a number not used before, so code that remembered the old one can tell
    // that the view has changed. tex->format keeps the requested format, while t->format holds the
    // one Vulkan uses.
    t->generation = ++vk.texture_generation;
    tex->width = static_cast<u32>(width);
    tex->height = static_cast<u32>(height);
    tex->format = static_cast<u32>(format);
    tex->mip_levels = 1;

    VkBuffer buffer = VK_NULL_HANDLE;
    u64 offset = 0;
    // Room is taken before upload_cmd is called, because staging_alloc may flush. A flush submits
    // and resets the upload buffer, and only a later upload_cmd begins it again.
    u8* room = staging_alloc(size, &buffer, &offset);
    if (!room) return 0;
    // Without data the image is filled with zeros, so it never shows undefined contents.
    if (!data) {
        std::memset(room, 0, size);
    } else if (format == PC_GFX_TEXFMT_RGB565) {
        pc_gfx_rgb565_to_rgba(static_cast<const u16*>(data), room, static_cast<u32>(width) * static_cast<u32>(height));
    } else {
        std::memcpy(room, data, size);
    }
    VkCommandBuffer cmd = upload_cmd();
    // The image is new, so there are no contents to keep and nothing to wait for.
    image_barrier(cmd, t->image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0,
                  VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 1);
    VkBufferImageCopy copy = {};
    copy.bufferOffset = offset;
    copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    copy.imageExtent = {static_cast<u32>(width), static_cast<u32>(height), 1};
    vkCmdCopyBufferToImage(cmd, buffer, t->image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &copy);
    // Textures rest in the shader-read layout between uploads; vk_tex_subimage and vk_tex_mipmap
    // start their barriers from it.
    image_barrier(cmd, t->image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                  VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                  VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, 0, 1);
    return 1;
}

void vk_tex_subimage(PCGfxTexture* tex, s32 x, s32 y, s32 width, s32 height, s32 row_length, const void* rgba) {
    PCVkTexture* t = static_cast<PCVkTexture*>(tex->backend);
    // The check is on the Vulkan format, so textures given as RGB565 can be updated too, but the
    // new texels must come as RGBA8. Compressed textures are ignored.
    if (!t || !t->image || t->format != VK_FORMAT_R8G8B8A8_UNORM || width < 1 || height < 1 || !rgba) return;
    const u64 row = static_cast<u64>(width) * 4u;
    VkBuffer buffer = VK_NULL_HANDLE;
    u64 offset = 0;
    u8* room = staging_alloc(row * static_cast<u64>(height), &buffer, &offset);
    if (!room) return;
    const u8* src = static_cast<const u8*>(rgba);
    // row_length counts pixels in the source, so a part of a larger picture can be passed. With
    // width 16 and row_length 64, 64 bytes are copied from every 256, and staging holds the rows
    // without gaps.
    const u64 pitch = static_cast<u64>(row_length) * 4u;
    for (s32 r = 0; r < height; r++) std::memcpy(room + row * static_cast<u64>(r), src + pitch * static_cast<u64>(r), row);
    VkCommandBuffer cmd = upload_cmd();
    // All levels change layout together, so that the image has one layout throughout afterwards.
    // Only level 0 receives new texels.
    image_barrier(cmd, t->image, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                  VK_ACCESS_SHADER_READ_BIT, VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT,
                  VK_PIPELINE_STAGE_TRANSFER_BIT, 0, static_cast<u32>(t->levels));
    VkBufferImageCopy copy = {};
    copy.bufferOffset = offset;
    copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    copy.imageOffset = {x, y, 0};
    copy.imageExtent = {static_cast<u32>(width), static_cast<u32>(height), 1};
    vkCmdCopyBufferToImage(cmd, buffer, t->image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &copy);
    image_barrier(cmd, t->image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                  VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                  VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, 0, static_cast<u32>(t->levels));
}

void vk_tex_mipmap(PCGfxTexture* tex) {
    PCVkTexture* t = static_cast<PCVkTexture*>(tex->backend);
    if (!t || !t->image || t->format != VK_FORMAT_R8G8B8A8_UNORM) return;
    // Vulkan fixes the number of levels when an image is made, so a full chain needs a new image.
    // The old one supplies level 0 and is then released; if the new one cannot be made, the
    // texture stays as it was.
    const s32 n = vk_mip_levels(t->width, t->height);
    if (n <= 1) return;
    VkImage image = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
    PCVkAlloc alloc = {};
    if (!make_image(t->format, t->width, t->height, n, 1, kTexUsage, VK_IMAGE_ASPECT_COLOR_BIT, &image, &view, &alloc))
        return;
    VkCommandBuffer cmd = upload_cmd();
    image_barrier(cmd, t->image, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                  VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                  VK_PIPELINE_STAGE_TRANSFER_BIT, 0, static_cast<u32>(t->levels));
    image_barrier(cmd, image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0,
                  VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0,
                  static_cast<u32>(n));
    // Level 0 is copied from the old image at equal size, and each further level is halved from
    // the one before. A 5 x 3 texture gives 5 x 3, 2 x 1 and 1 x 1; std::max keeps the shorter
    // side from reaching zero.
    for (s32 j = 0; j < n; j++) {
        VkImageBlit blit = {};
        const s32 sw = j == 0 ? t->width : std::max(1, t->width >> (j - 1));
        const s32 sh = j == 0 ? t->height : std::max(1, t->height >> (j - 1));
        blit.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, static_cast<u32>(j == 0 ? 0 : j - 1), 0, 1};
        blit.srcOffsets[1] = {sw, sh, 1};
        blit.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, static_cast<u32>(j), 0, 1};
        blit.dstOffsets[1] = {std::max(1, t->width >> j), std::max(1, t->height >> j), 1};
        vkCmdBlitImage(cmd, j == 0 ? t->image : image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, image,
                       VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &blit, VK_FILTER_LINEAR);
        // The level just written becomes the source of the next blit, so its write must be
        // finished and its layout changed first. The last level is changed as well, which lets the
        // barrier after the loop treat all levels alike.
        image_barrier(cmd, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                      VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                      VK_PIPELINE_STAGE_TRANSFER_BIT, static_cast<u32>(j), 1);
    }
    image_barrier(cmd, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                  VK_ACCESS_TRANSFER_READ_BIT, VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                  VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, 0, static_cast<u32>(n));
    // The old image is released only after the blit that reads it was recorded. Its garbage entry
    // carries the current frame's serial, so it lives until that blit has run.
    tex_release(t);
    t->image = image;
    t->view = view;
    t->alloc = alloc;
    t->levels = n;
    t->generation = ++vk.texture_generation;
    tex->mip_levels = n;
}

void vk_tex_free(PCGfxTexture* tex) {
    PCVkTexture* t = static_cast<PCVkTexture*>(tex->backend);
    // A texture that never got a backend record is accepted. The record itself is plain CPU memory
    // and goes at once, while its image waits on the garbage list.
    if (t) {
        tex_release(t);
        std::free(t);
    }
    tex->backend = nullptr;
}

// ---------------------------------------------------------------------------
// Samplers

u32 vk_sampler_index(s32 wrap_s, s32 wrap_t, s32 min, s32 mag) {
    // Each value is brought into 0 to 2 as unsigned, so odd or negative input still gives a valid
    // slot. Wraps 1 and 2 with min 2 and mag 1 give (9 + 6 + 2) * 2 + 1 = 35; the highest index is
    // 53.
    const u32 s = static_cast<u32>(wrap_s) % 3u, t = static_cast<u32>(wrap_t) % 3u, m = static_cast<u32>(min) % 3u;
    return (9u * s + 3u * t + m) * 2u + (mag != 0 ? 1u : 0u);
}

static VkSamplerAddressMode address_mode(s32 wrap) {
    if (wrap == PC_GFX_WRAP_REPEAT) return VK_SAMPLER_ADDRESS_MODE_REPEAT;
    if (wrap == PC_GFX_WRAP_MIRROR) return VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT;
    return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
}

VkSampler vk_sampler(const PCGfxTexture* tex) {
    const u32 index = vk_sampler_index(tex->wrap_s, tex->wrap_t, tex->min_filter, tex->mag_filter);
    // Textures with equal settings share one sampler, made on first use. Callers must not destroy
    // it, as other textures may be using it.
    if (vk.samplers[index]) return vk.samplers[index];
    // Reduced exactly as in vk_sampler_index. If the two differed, a sampler could be stored in a
    // slot that stands for other settings.
    const s32 ws = static_cast<s32>(static_cast<u32>(tex->wrap_s) % 3u);
    const s32 wt = static_cast<s32>(static_cast<u32>(tex->wrap_t) % 3u);
    const s32 min = static_cast<s32>(static_cast<u32>(tex->min_filter) % 3u);
    VkSamplerCreateInfo si = {};
    si.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    si.magFilter = tex->mag_filter ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
    si.minFilter = (min == 1 || min == 2) ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
    si.mipmapMode = VK_SAMPLER_MIPMAP_MODE_LINEAR;
    si.addressModeU = address_mode(ws);
    si.addressModeV = address_mode(wt);
    si.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    si.minLod = 0.0f;
    si.maxLod = min == 2 ? 1000.0f : 0.0f;
    si.borderColor = VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK;
    VkResult r = vkCreateSampler(vk.device, &si, nullptr, &vk.samplers[index]);
    if (r != VK_SUCCESS) {
        // Left null so that the next texture with these settings tries again; until then the
        // caller receives a null handle.
        vk.samplers[index] = VK_NULL_HANDLE;
        vk_fail("vkCreateSampler", r);
    }
    return vk.samplers[index];
}
