// Vulkan frames: two frame records used in turn, their command buffers and
// synchronisation, the mid-frame flush the allocators fall back on, the
// render passes with their pending-clear and keep-contents rules, acquiring
// swapchain images and presenting.
#include "pc_gfx_internal.h"
#include "pc_gfx_vk.h"

#include "pc_main.h"
#include "sdk/vi.h"

#include <SDL_vulkan.h>

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------
// Frame records

s32 frames_create(void) {
    // Each failure below returns 0 at once and leaves what was made so far in the records.
    // frames_destroy tests the handles before it destroys them, so it can also clear a half-built
    // set.
    if (!draw_create()) return 0;
    for (u32 i = 0; i < PC_VK_FRAMES; i++) {
        PCVkFrame* f = &vk.frames[i];
        VkCommandPoolCreateInfo pi = {};
        pi.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
        // flush_and_wait resets the two command buffers singly with vkResetCommandBuffer, which
        // Vulkan allows only for pools made with this flag. The pool resets in frame_begin do not
        // depend on it.
        pi.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
        pi.queueFamilyIndex = vk.queue_family;
        if (vkCreateCommandPool(vk.device, &pi, nullptr, &f->cmd_pool) != VK_SUCCESS) return 0;
        if (vkCreateCommandPool(vk.device, &pi, nullptr, &f->upload_pool) != VK_SUCCESS) return 0;
        VkCommandBufferAllocateInfo ai = {};
        ai.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
        ai.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        ai.commandBufferCount = 1;
        ai.commandPool = f->cmd_pool;
        if (vkAllocateCommandBuffers(vk.device, &ai, &f->main_cmd) != VK_SUCCESS) return 0;
        ai.commandPool = f->upload_pool;
        if (vkAllocateCommandBuffers(vk.device, &ai, &f->upload_cmd_buffer) != VK_SUCCESS) return 0;
        VkFenceCreateInfo fi = {};
        fi.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
        // The fence starts signalled because the first frame_begin on a record waits for it before
        // anything was submitted. Made unsignalled, that wait, which has no time limit, would not
        // return.
        fi.flags = VK_FENCE_CREATE_SIGNALED_BIT;
        if (vkCreateFence(vk.device, &fi, nullptr, &f->fence) != VK_SUCCESS) return 0;
        VkSemaphoreCreateInfo si = {};
        si.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
        if (vkCreateSemaphore(vk.device, &si, nullptr, &f->image_available) != VK_SUCCESS) return 0;
        if (vkCreateSemaphore(vk.device, &si, nullptr, &f->render_finished) != VK_SUCCESS) return 0;
        // Room for 1024 sets of PC_VK_TEX_BINDINGS images each. The pool lacks the flag for
        // freeing single sets, so they come back together, when frame_begin resets the pool.
        VkDescriptorPoolSize size = {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1024u * PC_VK_TEX_BINDINGS};
        VkDescriptorPoolCreateInfo dp = {};
        dp.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
        dp.maxSets = 1024;
        dp.poolSizeCount = 1;
        dp.pPoolSizes = &size;
        if (vkCreateDescriptorPool(vk.device, &dp, nullptr, &f->set_pool) != VK_SUCCESS) return 0;
        if (!host_buffer(&f->stream, kVkStreamSize,
                         VK_BUFFER_USAGE_VERTEX_BUFFER_BIT | VK_BUFFER_USAGE_INDEX_BUFFER_BIT |
                             VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT))
            return 0;
        if (!host_buffer(&f->staging, kVkStagingSize, VK_BUFFER_USAGE_TRANSFER_SRC_BIT)) return 0;
        // The extra streaming buffers get the same call when stream_alloc makes them. Staging
        // buffers are only copy sources and go without.
        if (!ubo_set_make(&f->stream)) return 0;
    }
    return 1;
}

// Nothing here waits, so the GPU must have finished with the records before the call. Destroying a
// command pool also frees the command buffers taken from it, which is why main_cmd and
// upload_cmd_buffer are not freed by name.
void frames_destroy(void) {
    for (u32 i = 0; i < PC_VK_FRAMES; i++) {
        PCVkFrame* f = &vk.frames[i];
        if (f->cmd_pool) vkDestroyCommandPool(vk.device, f->cmd_pool, nullptr);
        if (f->upload_pool) vkDestroyCommandPool(vk.device, f->upload_pool, nullptr);
        if (f->fence) vkDestroyFence(vk.device, f->fence, nullptr);
        if (f->image_available) vkDestroySemaphore(vk.device, f->image_available, nullptr);
        if (f->render_finished) vkDestroySemaphore(vk.device, f->render_finished, nullptr);
        if (f->set_pool) vkDestroyDescriptorPool(vk.device, f->set_pool, nullptr);
        host_buffer_free(&f->stream);
        // Extra buffers stay with their record from frame to frame, so their count can be above
        // zero long after the frame that needed them.
        for (s32 k = 0; k < f->stream_extra_count; k++) host_buffer_free(&f->stream_extra[k]);
        host_buffer_free(&f->staging);
        for (s32 k = 0; k < f->staging_extra_count; k++) host_buffer_free(&f->staging_extra[k]);
        // With the record zeroed, a second call finds null handles and zero counts and does
        // nothing.
        std::memset(f, 0, sizeof(*f));
    }
}

static void cmd_begin(VkCommandBuffer cmd) {
    VkCommandBufferBeginInfo bi = {};
    bi.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    // A recording is submitted once and then reset, by flush_and_wait or by the next frame_begin
    // on the record, so the driver need not keep it reusable.
    bi.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    VkResult r = vkBeginCommandBuffer(cmd, &bi);
    if (r != VK_SUCCESS) vk_fail("vkBeginCommandBuffer", r);
}

void frame_begin(void) {
    // Calls after the first in a frame return at once, so acquire, upload_cmd, staging_alloc and
    // vk_present can each start with this one, and whichever runs first opens the frame.
    PCVkFrame* f = &vk.frames[vk.frame_index];
    if (f->begun) return;
    // This wait keeps the CPU from running more than PC_VK_FRAMES frames ahead. The fence is not
    // reset here but just before the submission in vk_present, so a flush in between leaves it
    // signalled.
    VkResult r = vkWaitForFences(vk.device, 1, &f->fence, VK_TRUE, UINT64_MAX);
    if (r != VK_SUCCESS) vk_fail("vkWaitForFences", r);
    // Frames are submitted in serial order to one queue, so once this record's fence has
    // signalled, the frames with lower serials are finished too. garbage_collect compares against
    // this number, so it has to be raised first.
    if (f->serial > vk.completed_serial) vk.completed_serial = f->serial;
    garbage_collect(0);
    // Resetting a pool whose buffers are still executing is not allowed, nor may buffers the GPU
    // still reads be overwritten. The resets and the rewinding of the buffers therefore come after
    // the fence wait.
    vkResetCommandPool(vk.device, f->cmd_pool, 0);
    vkResetCommandPool(vk.device, f->upload_pool, 0);
    if (f->set_pool_used) vkResetDescriptorPool(vk.device, f->set_pool, 0);
    f->set_pool_used = 0;
    // The bound is inclusive because frame_buf counts the main streaming buffer as index 0 and the
    // extras from 1. With two extras, indices 0, 1 and 2 are rewound.
    for (s32 i = 0; i <= f->stream_extra_count; i++) frame_buf(f, i)->used = 0;
    f->stream_index = 0;
    f->staging.used = 0;
    for (s32 i = 0; i < f->staging_extra_count; i++) f->staging_extra[i].used = 0;
    f->staging_index = 0;
    // Objects put on the garbage list from now on carry this serial, and so wait for this frame's
    // fence.
    f->serial = ++vk.serial_counter;
    f->begun = 1;
    f->upload_begun = f->acquired = f->acquire_wait_used = 0;
    cmd_begin(f->main_cmd);
    vk.in_pass = vk.pass_ran = 0;
    // Clear requests do not carry over from an earlier frame; a frame's first pass clears colour
    // and depth in any case.
    vk.pending_clears = 0;
    vk_forget_ubo();
    vk.gx_tex_set = VK_NULL_HANDLE;
    bound_reset();
}

VkCommandBuffer upload_cmd(void) {
    // The upload buffer is begun only on first use, and upload_begun tells the submitting code
    // whether to include it. It is submitted ahead of main_cmd, so uploads run before the draws of
    // the same submission, whatever order the calls came in.
    frame_begin();
    PCVkFrame* f = &vk.frames[vk.frame_index];
    if (!f->upload_begun) {
        cmd_begin(f->upload_cmd_buffer);
        f->upload_begun = 1;
    }
    return f->upload_cmd_buffer;
}

void flush_and_wait(void) {
    PCVkFrame* f = &vk.frames[vk.frame_index];
    // Submits what the frame has recorded so far, waits for the GPU and opens the command buffers
    // again. The frame stays the same one: its serial, acquired image and pending clears are kept,
    // and so are the streaming buffers, which stream_alloc rewinds itself when it was the caller.
    if (!f->begun) return;
    // A command buffer cannot be ended inside a render pass. The next pass_begin then sees
    // pass_ran set and decides whether the contents were kept or must be cleared.
    pass_end();
    vk.flushed = 1;
    vk.stat_flushes++;
    VkCommandBuffer cmds[2];
    u32 n = 0;
    if (f->upload_begun) {
        vkEndCommandBuffer(f->upload_cmd_buffer);
        cmds[n++] = f->upload_cmd_buffer;
    }
    vkEndCommandBuffer(f->main_cmd);
    cmds[n++] = f->main_cmd;
    VkSubmitInfo si = {};
    si.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    si.commandBufferCount = n;
    si.pCommandBuffers = cmds;
    const VkPipelineStageFlags wait_stage =
        VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT;
    // The acquire semaphore is signalled once and may be waited on once. The first submission
    // after the acquire takes the wait, and the flag stops vk_present from waiting a second time,
    // which would never be satisfied.
    if (f->acquired && !f->acquire_wait_used) {
        si.waitSemaphoreCount = 1;
        si.pWaitSemaphores = &f->image_available;
        si.pWaitDstStageMask = &wait_stage;
        f->acquire_wait_used = 1;
    }
    // No fence is passed, because the frame's own fence belongs to the final submission in
    // vk_present; the queue wait below does the job for this one.
    VkResult r = vkQueueSubmit(vk.queue, 1, &si, VK_NULL_HANDLE);
    if (r != VK_SUCCESS) vk_fail("vkQueueSubmit", r);
    r = vkQueueWaitIdle(vk.queue);
    if (r != VK_SUCCESS) vk_fail("vkQueueWaitIdle", r);
    vkResetCommandBuffer(f->main_cmd, 0);
    vkResetCommandBuffer(f->upload_cmd_buffer, 0);
    cmd_begin(f->main_cmd);
    f->upload_begun = 0;
    // The copies out of staging memory have run by now, so all of it can be handed out again from
    // the start. staging_alloc relies on this when it retries after a flush.
    f->staging.used = 0;
    for (s32 i = 0; i < f->staging_extra_count; i++) f->staging_extra[i].used = 0;
    f->staging_index = 0;
    bound_reset();
}

// ---------------------------------------------------------------------------
// Render passes

static VkAttachmentLoadOp load_op(s32 op) {
    // The pass code uses 1 for clear and 2 for don't care; 0 and other values load the old
    // contents.
    if (op == 1) return VK_ATTACHMENT_LOAD_OP_CLEAR;
    if (op == 2) return VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    return VK_ATTACHMENT_LOAD_OP_LOAD;
}

VkRenderPass render_pass(s32 color_op, s32 depth_op, s32 keep) {
    // Each combination has its own slot and is built on first use. For example, color_op 1,
    // depth_op 0 and keep 1 give (1 * 3 + 0) * 2 + 1 = 7, and the highest, 2, 2 and 1, gives 17. A
    // negative sum turns into a huge unsigned number and is refused by the range test.
    const u32 index = static_cast<u32>((color_op * 3 + depth_op) * 2 + (keep ? 1 : 0));
    if (index >= PC_VK_RENDER_PASSES) return VK_NULL_HANDLE;
    if (vk.render_passes[index]) return vk.render_passes[index];
    const bool msaa = vk.samples > 1;
    VkAttachmentDescription att[3] = {};
    att[0].format = vk.color_format;
    att[0].samples = static_cast<VkSampleCountFlagBits>(vk.samples);
    att[0].loadOp = load_op(color_op);
    // With multisampling the picture survives in the resolve attachment, so the multisampled
    // colour is stored only if a later pass has to load it. Without multisampling this attachment
    // is the picture itself and must be stored.
    att[0].storeOp = (!keep && msaa) ? VK_ATTACHMENT_STORE_OP_DONT_CARE : VK_ATTACHMENT_STORE_OP_STORE;
    att[0].stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    att[0].stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    // Loading needs the true current layout, or the contents are lost; pass_begin moves the image
    // there first if necessary. A pass that does not load can name UNDEFINED, which accepts any
    // earlier layout and lets the driver drop the old contents.
    att[0].initialLayout = color_op == 0 ? VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL : VK_IMAGE_LAYOUT_UNDEFINED;
    att[0].finalLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    att[1].format = vk.depth_format;
    att[1].samples = static_cast<VkSampleCountFlagBits>(vk.samples);
    att[1].loadOp = load_op(depth_op);
    // Depth is never shown, so it is stored only for a later pass. vk_pass_choice relies on this
    // when it clears depth after a pass that did not keep.
    att[1].storeOp = keep ? VK_ATTACHMENT_STORE_OP_STORE : VK_ATTACHMENT_STORE_OP_DONT_CARE;
    att[1].stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    att[1].stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    att[1].initialLayout =
        depth_op == 0 ? VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL : VK_IMAGE_LAYOUT_UNDEFINED;
    att[1].finalLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
    att[2].format = vk.color_format;
    att[2].samples = VK_SAMPLE_COUNT_1_BIT;
    att[2].loadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    att[2].storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    att[2].stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    att[2].stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    att[2].initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    att[2].finalLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;

    VkAttachmentReference color_ref = {0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    VkAttachmentReference depth_ref = {1, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
    VkAttachmentReference resolve_ref = {2, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    VkSubpassDescription sub = {};
    sub.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    sub.colorAttachmentCount = 1;
    sub.pColorAttachments = &color_ref;
    sub.pDepthStencilAttachment = &depth_ref;
    if (msaa) sub.pResolveAttachments = &resolve_ref;

    // Orders the pass after earlier colour and depth writes and after a copy that read the image.
    // The colour output and transfer stages are also the ones that wait for the acquire semaphore,
    // so the layout change at the start of the pass cannot run before the image is available.
    VkSubpassDependency dep = {};
    dep.srcSubpass = VK_SUBPASS_EXTERNAL;
    dep.dstSubpass = 0;
    dep.srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT |
                       VK_PIPELINE_STAGE_TRANSFER_BIT;
    dep.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT |
                        VK_ACCESS_TRANSFER_READ_BIT;
    dep.dstStageMask = VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT |
                       VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dep.dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT |
                        VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;

    VkRenderPassCreateInfo ri = {};
    ri.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
    // The resolve attachment is the last of the three, so the single-sampled pass simply leaves it
    // off. Framebuffers used with these passes must hold the same number of attachments.
    ri.attachmentCount = msaa ? 3 : 2;
    ri.pAttachments = att;
    ri.subpassCount = 1;
    ri.pSubpasses = &sub;
    ri.dependencyCount = 1;
    ri.pDependencies = &dep;
    VkResult r = vkCreateRenderPass(vk.device, &ri, nullptr, &vk.render_passes[index]);
    if (r != VK_SUCCESS) {
        // The slot is put back to null so that the next request tries again instead of returning a
        // handle that was never made.
        vk.render_passes[index] = VK_NULL_HANDLE;
        vk_fail("vkCreateRenderPass", r);
    }
    return vk.render_passes[index];
}

PCVkPassChoice vk_pass_choice(s32 first_pass, s32 pending_clears, s32 frame_copies, s32 keep_countdown,
                              s32 discarded, s32 multisampled) {
    // Works from its arguments alone and touches no device state. The results index render_pass,
    // and the ops it gives are only 0 (load) or 1 (clear).
    PCVkPassChoice c;
    c.keep = (frame_copies || keep_countdown > 0) ? 1 : 0;
    if (first_pass) {
        c.color_op = 1;
        c.depth_op = 1;
    } else {
        // Bit 0 of pending_clears asks for colour, bit 1 for depth. A value of 2 after a kept pass
        // gives color_op 0 and depth_op 1: the picture stays and depth starts again.
        c.color_op = (pending_clears & 1) ? 1 : 0;
        c.depth_op = (pending_clears & 2) ? 1 : 0;
        // What the pass before did not store is undefined now (a driver
        // may leave anything there): cleared as at the frame's start rather
        // than read. The single-sampled colour is always stored.
        if (discarded) {
            c.depth_op = 1;
            if (multisampled) c.color_op = 1;
        }
    }
    return c;
}

// ---------------------------------------------------------------------------
// Acquire, passes, present

s32 acquire(void) {
    // Returns 1 when the frame holds a swapchain image, whose number is then in vk.image_index,
    // and 0 when there is nothing to draw to. Later calls in the same frame return the image
    // already held.
    frame_begin();
    PCVkFrame* f = &vk.frames[vk.frame_index];
    if (f->acquired) return 1;
    if (vk.suspend_requested) vk_suspend();
    if (vk.suspended) return 0;
    if (!vk.surface) {
        if (!SDL_Vulkan_CreateSurface(vk.window, vk.instance, &vk.surface)) {
            vk.surface = VK_NULL_HANDLE;
            return 0;
        }
        // A swapchain belongs to the surface it was made for, so a new surface needs a new
        // swapchain before anything can be acquired.
        vk.needs_recreate = 1;
    }
    // An out-of-date swapchain or a lost surface is repaired and tried again. For instance,
    // OUT_OF_DATE on the first attempt sets needs_recreate, and the second begins by rebuilding.
    // The limit of three keeps a window that changes constantly from holding the caller here.
    for (s32 attempt = 0; attempt < 3; attempt++) {
        if (vk.needs_recreate || !vk.swapchain) swapchain_recreate();
        // Still no usable swapchain after the rebuild: this frame goes without an image, and a
        // later acquire tries again.
        if (!vk.swapchain || vk.needs_recreate) return 0;
        VkResult r = vkAcquireNextImageKHR(vk.device, vk.swapchain, UINT64_MAX, f->image_available, VK_NULL_HANDLE,
                                           &vk.image_index);
        // A suboptimal result still hands over an image and signals the semaphore, so it has to
        // count as acquired and be presented.
        if (r == VK_SUCCESS || r == VK_SUBOPTIMAL_KHR) {
            f->acquired = 1;
            if (r == VK_SUBOPTIMAL_KHR) vk_suboptimal();
            return 1;
        }
        if (r == VK_ERROR_OUT_OF_DATE_KHR) {
            vk.needs_recreate = 1;
        } else if (r == VK_ERROR_SURFACE_LOST_KHR) {
            // Frames in flight may still use the swapchain, and the swapchain must be gone before
            // its surface is destroyed, hence the order: wait, swapchain, surface.
            vkDeviceWaitIdle(vk.device);
            swapchain_destroy(0);
            vkDestroySurfaceKHR(vk.instance, vk.surface, nullptr);
            vk.surface = VK_NULL_HANDLE;
            if (!SDL_Vulkan_CreateSurface(vk.window, vk.instance, &vk.surface)) {
                vk.surface = VK_NULL_HANDLE;
                return 0;
            }
            vk.needs_recreate = 1;
        } else {
            vk_fail("vkAcquireNextImageKHR", r);
        }
    }
    return 0;
}

s32 pass_begin(void) {
    if (vk.in_pass) return 1;
    // If this fails, pending_clears is left alone, so the requested clears are still there for
    // another try in the same frame.
    if (!acquire()) return 0;
    PCVkFrame* f = &vk.frames[vk.frame_index];
    // True if an earlier pass of this frame ended without storing its contents, be it through a
    // flush or another call to pass_end.
    const s32 discarded = vk.pass_ran && !vk.last_pass_kept;
    if (discarded) {
        if (vk.keep_countdown == 0 && g_pc_verbose)
            printf("[PC/Vulkan] a frame drew after its pass ended: keeping depth\n");
        // Set before the choice below, so this very pass is kept already. vk_present takes one off
        // per frame; while the count is above zero, passes store their contents and no discard is
        // seen. Once it has run out, the next frame that draws after its pass ended sets it again.
        vk.keep_countdown = PC_VK_KEEP_FRAMES;
    }
    const PCVkPassChoice c = vk_pass_choice(!vk.pass_ran, vk.pending_clears, g_pc_frame_copies, vk.keep_countdown,
                                            discarded, vk.samples > 1);
    f32 color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    f32 depth = 1.0f;
    if (vk.pending_clears & 1) std::memcpy(color, vk.clear_color, sizeof(color));
    if (vk.pending_clears & 2) depth = vk.clear_depth;
    const u32 img = vk.image_index;
    // The image can be in another layout here after being read back between passes, and a loading
    // pass expects the colour layout. With multisampling the swapchain image is only the resolve
    // target, which render_pass takes in any layout.
    if (c.color_op == 0 && vk.samples == 1 && vk.image_layouts[img] != VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL) {
        image_barrier(f->main_cmd, vk.images[img], vk.image_layouts[img], VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL,
                      VK_ACCESS_TRANSFER_READ_BIT, VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT,
                      VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, 0, 1);
        vk.image_layouts[img] = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    }
    VkRenderPass pass = render_pass(c.color_op, c.depth_op, c.keep);
    if (!pass) return 0;
    VkClearValue clears[3] = {};
    std::memcpy(clears[0].color.float32, color, sizeof(color));
    clears[1].depthStencil = {depth, 0};
    VkRenderPassBeginInfo bi = {};
    bi.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    bi.renderPass = pass;
    bi.framebuffer = vk.framebuffers[img];
    bi.renderArea.extent = {static_cast<u32>(vk.width), static_cast<u32>(vk.height)};
    // Clear values only for a pass that clears (a pass that loads both
    // takes none).
    bi.clearValueCount = (c.color_op == 1 || c.depth_op == 1) ? (vk.samples > 1 ? 3u : 2u) : 0u;
    bi.pClearValues = bi.clearValueCount ? clears : nullptr;
    vkCmdBeginRenderPass(f->main_cmd, &bi, VK_SUBPASS_CONTENTS_INLINE);
    // The clears asked for (a frame's first pass clears both); not the
    // clear that stands in for what a pass before this one discarded.
    pc_gfx_count_clear(!vk.pass_ran || (vk.pending_clears & 1), !vk.pass_ran || (vk.pending_clears & 2));
    vk.in_pass = 1;
    vk.pass_ran = 1;
    vk.last_pass_kept = c.keep;
    vk.pending_clears = 0;
    bound_reset();
    return 1;
}

void pass_end(void) {
    if (!vk.in_pass) return;
    vkCmdEndRenderPass(vk.frames[vk.frame_index].main_cmd);
    vk.in_pass = 0;
    // The pass itself moves the image to this layout at its end; this line only keeps the record
    // in step. Later barriers take their old layout from the record, so a wrong entry would make
    // them invalid.
    vk.image_layouts[vk.image_index] = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
}

void image_barrier(VkCommandBuffer cmd, VkImage image, VkImageLayout from, VkImageLayout to, VkAccessFlags src_access,
                   VkAccessFlags dst_access, VkPipelineStageFlags src_stage, VkPipelineStageFlags dst_stage,
                   u32 first_level, u32 level_count) {
    VkImageMemoryBarrier b = {};
    b.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
    b.srcAccessMask = src_access;
    b.dstAccessMask = dst_access;
    b.oldLayout = from;
    b.newLayout = to;
    // The image stays with one queue family, so no ownership transfer takes place. The barrier
    // covers the colour aspect of a single layer, for the mip levels given.
    b.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    b.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    b.image = image;
    b.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, first_level, level_count, 0, 1};
    vkCmdPipelineBarrier(cmd, src_stage, dst_stage, 0, 0, nullptr, 0, nullptr, 1, &b);
}

// A frame whose submission failed signals nothing: presenting it would wait
// for ever, and its fence (already reset) and acquire semaphore would hold
// the next use of this record. They are made anew, and a held image goes
// back with a rebuilt swapchain.
static void frame_unsubmitted(PCVkFrame* f, bool held) {
    // An earlier frame may still be executing, and the semaphores may have waiters, so the device
    // is made idle before anything is destroyed.
    vkDeviceWaitIdle(vk.device);
    VkFenceCreateInfo fi = {};
    fi.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    // Signalled from the start, so the next frame_begin on this record passes its wait although no
    // submission ever reached the fence.
    fi.flags = VK_FENCE_CREATE_SIGNALED_BIT;
    VkSemaphoreCreateInfo si = {};
    si.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
    vkDestroyFence(vk.device, f->fence, nullptr);
    vkDestroySemaphore(vk.device, f->image_available, nullptr);
    vkDestroySemaphore(vk.device, f->render_finished, nullptr);
    f->fence = VK_NULL_HANDLE;
    f->image_available = f->render_finished = VK_NULL_HANDLE;
    vkCreateFence(vk.device, &fi, nullptr, &f->fence);
    vkCreateSemaphore(vk.device, &si, nullptr, &f->image_available);
    vkCreateSemaphore(vk.device, &si, nullptr, &f->render_finished);
    if (held) vk.needs_recreate = 1;
}

void vk_present_source(VkImageLayout layout, VkAccessFlags* access, VkPipelineStageFlags* stage) {
    // Gives the source half of the barrier that takes an image to the present layout, judged by
    // the layout it was left in. vk_present passes both values straight on to image_barrier.
    if (layout == VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL) {
        // Read back after drawing: that barrier made the drawing visible,
        // a read leaves nothing to make available; only the read must end.
        *access = 0;
        *stage = VK_PIPELINE_STAGE_TRANSFER_BIT;
    } else if (layout == VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL) {
        *access = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
        *stage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    } else {
        // Never drawn to (undefined, or already presented): nothing written.
        *access = 0;
        *stage = VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT;
    }
}

void vk_present(void) {
    frame_begin();
    PCVkFrame* f = &vk.frames[vk.frame_index];
    // A first pass, or one for clears that no draw came after.
    if (!vk.pass_ran || vk.pending_clears) pass_begin();
    pass_end();
    bool held = f->acquired != 0;
    // Without an image the barrier and the present are skipped, but the command buffers are still
    // submitted below, so that uploads run and the fence gets signalled.
    if (held) {
        const u32 img = vk.image_index;
        VkAccessFlags access = 0;
        VkPipelineStageFlags stage = 0;
        vk_present_source(vk.image_layouts[img], &access, &stage);
        image_barrier(f->main_cmd, vk.images[img], vk.image_layouts[img], VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, access, 0,
                      stage, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, 0, 1);
        vk.image_layouts[img] = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
    }
    VkCommandBuffer cmds[2];
    u32 n = 0;
    VkResult r;
    // Uploads go first in the array, so textures are filled and in their sampling layout before
    // the draws in main_cmd read them.
    if (f->upload_begun) {
        r = vkEndCommandBuffer(f->upload_cmd_buffer);
        if (r != VK_SUCCESS) vk_fail("vkEndCommandBuffer", r);
        cmds[n++] = f->upload_cmd_buffer;
    }
    r = vkEndCommandBuffer(f->main_cmd);
    if (r != VK_SUCCESS) vk_fail("vkEndCommandBuffer", r);
    cmds[n++] = f->main_cmd;
    // From here on only the submission below can signal the fence, and the next frame_begin on
    // this record waits for it without a limit. That is why the reset comes last and why a failed
    // submission makes a new fence.
    r = vkResetFences(vk.device, 1, &f->fence);
    if (r != VK_SUCCESS) vk_fail("vkResetFences", r);
    VkSubmitInfo si = {};
    si.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    si.commandBufferCount = n;
    si.pCommandBuffers = cmds;
    const VkPipelineStageFlags wait_stage =
        VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT;
    if (held) {
        if (!f->acquire_wait_used) {
            si.waitSemaphoreCount = 1;
            si.pWaitSemaphores = &f->image_available;
            si.pWaitDstStageMask = &wait_stage;
            f->acquire_wait_used = 1;
        }
        // Signalled only if a present follows to wait on it; a signal nobody consumes would leave
        // the semaphore unfit for the record's next use.
        si.signalSemaphoreCount = 1;
        si.pSignalSemaphores = &f->render_finished;
    }
    r = vkQueueSubmit(vk.queue, 1, &si, f->fence);
    if (r != VK_SUCCESS) {
        vk_fail("vkQueueSubmit", r);
        frame_unsubmitted(f, held);
        held = false;
    }
    if (held) {
        VkPresentInfoKHR pi = {};
        pi.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
        pi.waitSemaphoreCount = 1;
        pi.pWaitSemaphores = &f->render_finished;
        pi.swapchainCount = 1;
        pi.pSwapchains = &vk.swapchain;
        pi.pImageIndices = &vk.image_index;
        r = vkQueuePresentKHR(vk.queue, &pi);
        if (r == VK_SUBOPTIMAL_KHR) vk_suboptimal();
        else if (r == VK_ERROR_OUT_OF_DATE_KHR || r == VK_ERROR_SURFACE_LOST_KHR) vk.needs_recreate = 1;
        else if (r != VK_SUCCESS) vk_fail("vkQueuePresentKHR", r);
    }
    // Closes the record, so the next frame_begin, now on the following record, does its full work.
    // With two records the index runs 0, 1, 0, 1.
    f->begun = 0;
    vk.frame_index = (vk.frame_index + 1) % PC_VK_FRAMES;
    if (vk.keep_countdown > 0) vk.keep_countdown--;
    if (vk.suspend_requested) vk_suspend();
    s32 w = 0, h = 0;
    SDL_Vulkan_GetDrawableSize(vk.window, &w, &h);
    // A resize is only noted here; the swapchain is rebuilt by the next acquire that has to fetch
    // an image.
    if (w != vk.width || h != vk.height) vk.needs_recreate = 1;
}
