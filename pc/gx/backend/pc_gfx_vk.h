// The Vulkan back end: one state record `vk`, the entry points it loads at
// run time, and the pieces its files share (memory, frames and passes,
// pipelines, draws). Everything runs on the main thread except the pipeline
// workers, which share the pipeline table, its queue and the two cache files
// under the locks named with them.
#pragma once
#define VK_NO_PROTOTYPES
#include <vulkan/vulkan.h>

#include "pc_gfx_backend.h"
#include "pc_gx_config.h"

#include <SDL.h>
#include <SDL_atomic.h>

// ---------------------------------------------------------------------------
// Entry points. Each Vulkan function is a module variable named like the
// function, filled when the back end opens; tests may substitute them.

#define PC_VK_INSTANCE_FUNCS(X)                                                                                 \
    X(vkDestroyInstance) X(vkEnumeratePhysicalDevices) X(vkGetPhysicalDeviceProperties)                         \
    X(vkGetPhysicalDeviceFeatures) X(vkGetPhysicalDeviceQueueFamilyProperties)                                  \
    X(vkGetPhysicalDeviceMemoryProperties) X(vkGetPhysicalDeviceFormatProperties) X(vkCreateDevice)             \
    X(vkGetDeviceProcAddr) X(vkEnumerateDeviceExtensionProperties) X(vkDestroySurfaceKHR)                       \
    X(vkGetPhysicalDeviceSurfaceSupportKHR) X(vkGetPhysicalDeviceSurfaceCapabilitiesKHR)                        \
    X(vkGetPhysicalDeviceSurfaceFormatsKHR) X(vkGetPhysicalDeviceSurfacePresentModesKHR)

#define PC_VK_DEVICE_FUNCS(X)                                                                                   \
    X(vkDestroyDevice) X(vkGetDeviceQueue) X(vkDeviceWaitIdle) X(vkQueueSubmit) X(vkQueueWaitIdle)              \
    X(vkQueuePresentKHR) X(vkCreateSwapchainKHR) X(vkDestroySwapchainKHR) X(vkGetSwapchainImagesKHR)            \
    X(vkAcquireNextImageKHR) X(vkCreateImage) X(vkDestroyImage) X(vkGetImageMemoryRequirements)                 \
    X(vkBindImageMemory) X(vkCreateImageView) X(vkDestroyImageView) X(vkCreateBuffer) X(vkDestroyBuffer)       \
    X(vkGetBufferMemoryRequirements) X(vkBindBufferMemory) X(vkAllocateMemory) X(vkFreeMemory) X(vkMapMemory)   \
    X(vkUnmapMemory) X(vkCreateSampler) X(vkDestroySampler) X(vkCreateRenderPass) X(vkDestroyRenderPass)        \
    X(vkCreateFramebuffer) X(vkDestroyFramebuffer) X(vkCreateShaderModule) X(vkDestroyShaderModule)             \
    X(vkCreatePipelineLayout) X(vkDestroyPipelineLayout) X(vkCreateDescriptorSetLayout)                         \
    X(vkDestroyDescriptorSetLayout) X(vkCreateDescriptorPool) X(vkDestroyDescriptorPool)                        \
    X(vkResetDescriptorPool) X(vkAllocateDescriptorSets) X(vkUpdateDescriptorSets) X(vkFreeDescriptorSets)      \
    X(vkCreatePipelineCache) X(vkDestroyPipelineCache) X(vkGetPipelineCacheData) X(vkCreateGraphicsPipelines)   \
    X(vkDestroyPipeline) X(vkCreateCommandPool) X(vkDestroyCommandPool) X(vkResetCommandPool)                   \
    X(vkAllocateCommandBuffers) X(vkBeginCommandBuffer) X(vkEndCommandBuffer) X(vkResetCommandBuffer)           \
    X(vkCreateFence) X(vkDestroyFence) X(vkWaitForFences) X(vkResetFences) X(vkCreateSemaphore)                 \
    X(vkDestroySemaphore) X(vkCmdBeginRenderPass) X(vkCmdEndRenderPass) X(vkCmdBindPipeline)                    \
    X(vkCmdSetViewport) X(vkCmdSetScissor) X(vkCmdSetLineWidth) X(vkCmdBindDescriptorSets)                      \
    X(vkCmdBindVertexBuffers) X(vkCmdBindIndexBuffer) X(vkCmdDraw) X(vkCmdDrawIndexed) X(vkCmdPushConstants)    \
    X(vkCmdClearAttachments) X(vkCmdPipelineBarrier) X(vkCmdCopyBufferToImage) X(vkCmdCopyImageToBuffer)        \
    X(vkCmdBlitImage)

// Optional entry points, null when the device lacks their extension: the
// dynamic raster state (VK_EXT_extended_dynamic_state for cull, depth and
// topology, VK_EXT_extended_dynamic_state3 for blending and the write mask)
// that lets one uber pipeline serve every raster key.
#define PC_VK_DYNAMIC_FUNCS(X)                                                                                  \
    X(vkCmdSetCullModeEXT) X(vkCmdSetDepthTestEnableEXT) X(vkCmdSetDepthWriteEnableEXT)                         \
    X(vkCmdSetDepthCompareOpEXT) X(vkCmdSetPrimitiveTopologyEXT) X(vkCmdSetColorBlendEnableEXT)                 \
    X(vkCmdSetColorBlendEquationEXT) X(vkCmdSetColorWriteMaskEXT)

// They live in a namespace of their own: the program exports its symbols,
// and a global named like a Vulkan entry point would take the place of the
// loader's own (the loader would then hand out this variable's address as
// its vkCreateInstance).
namespace pc_vk_entry {
#define PC_VK_DECLARE(name) extern PFN_##name name;
extern PFN_vkCreateInstance vkCreateInstance;
extern PFN_vkGetPhysicalDeviceFeatures2KHR vkGetPhysicalDeviceFeatures2KHR; // optional
PC_VK_INSTANCE_FUNCS(PC_VK_DECLARE)
PC_VK_DEVICE_FUNCS(PC_VK_DECLARE)
PC_VK_DYNAMIC_FUNCS(PC_VK_DECLARE)
#undef PC_VK_DECLARE
}  // namespace pc_vk_entry
using namespace pc_vk_entry;

// Called after each loading stage of the open (0 loader, 1 instance,
// 2 device) when set; tests use it to substitute entry points.
extern void (*pc_vk_loaded_hook)(s32 stage);

// ---------------------------------------------------------------------------
// Sizes

enum : u32 {
    PC_VK_MAX_IMAGES = 8,
    PC_VK_FRAMES = 2,
    PC_VK_TEX_BINDINGS = PC_GX_TEX_UNITS,           // GX texture set bindings
    PC_VK_CFG_BYTES = PC_GX_CONFIG_WORDS * 4,
    PC_VK_SPEC_CONSTANTS = PC_GX_CONFIG_WORDS + 2, // SC_UBER, the words, SC_UBER_STAGES
    PC_VK_PIPE_SLOTS = 4096,
    PC_VK_WORKERS_MAX = 8,
    PC_VK_PIPE_MAX = 3072,
    PC_VK_TEXSETS = 4096,
    PC_VK_TEXSET_MAX = 3071,                       // entries before a sweep
    PC_VK_TEXSET_AGE = 120,
    PC_VK_SAMPLERS = 54,
    PC_VK_RENDER_PASSES = 18,
    PC_VK_STREAM_EXTRA = 8,
    PC_VK_STAGING_EXTRA = 2,
    PC_VK_KEEP_FRAMES = 120,
};
static const u64 kVkBlockSize = 0x4000000ull;      // 64 MiB
static const u64 kVkDedicatedAbove = 0x1000000ull; // 16 MiB
static const u64 kVkStreamSize = 8ull << 20;
static const u64 kVkStagingSize = 32ull << 20;
static const u64 kVkStagingLarge = 16ull << 20;
static const u32 kVkBlockSizes[3] = {sizeof(PCGXVertBlock), sizeof(PCGXFragBlock), PC_VK_CFG_BYTES};

// ---------------------------------------------------------------------------
// Records

struct PCVkRange {
    u64 offset;
    u64 length;
};

struct PCVkBlock {
    VkDeviceMemory memory;
    u64 size;
    u32 type;
    PCVkRange* ranges; // sorted by offset, never touching
    u32 count;
    u32 capacity;
};

struct PCVkAlloc {
    s32 block; // -1 for a dedicated allocation
    u64 offset;
    u64 size;
    VkDeviceMemory dedicated;
};

struct PCVkHostBuffer {
    VkBuffer buffer;
    VkDeviceMemory memory;
    u8* mapping;
    u64 capacity;
    u64 used;
    VkDescriptorSet ubo_set; // streaming buffers only
};

struct PCVkGarbage {
    u64 serial;
    VkImage image;
    VkImageView view;
    PCVkAlloc alloc;
    VkBuffer buffer;
    VkDeviceMemory memory;
};

struct PCVkTexture {
    VkImage image;
    VkImageView view;
    PCVkAlloc alloc;
    VkFormat format;
    s32 width, height, levels;
    u64 generation;
};

struct PCVkPipeEntry {
    s32 used;  // claimed
    s32 kind; // 0 uber GX, 1 specialised GX, 2 UI, 3 uber GX for one stage count
    u32 key;
    u32 config[PC_GX_CONFIG_WORDS];
    u32 hash;
    VkPipeline pipeline;
    SDL_atomic_t state; // 0 empty or claimed, 1 queued, 2 ready, 3 failed
    s32 in_file;        // its configuration is already in the configuration file
    s32 awaited;        // a scene start asked for it and waits for its build (main thread only)
};

// The raster key's fields (see raster_key) and the mark of a shared key:
// a pipeline whose dynamic fields are set at each draw, built once for all
// the keys that differ only in them.
enum : u32 {
    PC_VK_KEY_TOPOLOGY = 0x00000007u,
    PC_VK_KEY_BLEND = 0x001FFFF8u, // enable, four factors, subtract
    PC_VK_KEY_DEPTH = 0x03E00000u, // test, write, compare
    PC_VK_KEY_WRITE = 0x0C000000u, // colour and alpha write
    PC_VK_KEY_CULL = 0x30000000u,
    PC_VK_KEY_SHARED = 0x80000000u,
};

enum { PC_VK_PIPE_EMPTY = 0, PC_VK_PIPE_QUEUED = 1, PC_VK_PIPE_READY = 2, PC_VK_PIPE_FAILED = 3 };
// An uber variant (kind 3) is keyed by a configuration whose first word is
// its stage count and the rest zero; it draws every material of that count
// without indirect stages, and is built by the worker like a specialised one.
enum { PC_VK_KIND_UBER = 0, PC_VK_KIND_SPEC = 1, PC_VK_KIND_UI = 2, PC_VK_KIND_UBER_STAGES = 3 };

struct PCVkTexSet {
    s32 count; // 0 empty; PC_VK_TEX_BINDINGS for GX sets, 1 for UI sets
    u64 generations[PC_VK_TEX_BINDINGS];
    VkSampler samplers[PC_VK_TEX_BINDINGS];
    VkDescriptorSet set;
    u64 last_used;
};

struct PCVkFrame {
    VkCommandPool cmd_pool, upload_pool;
    VkCommandBuffer main_cmd, upload_cmd_buffer;
    VkFence fence;
    VkSemaphore image_available, render_finished;
    VkDescriptorPool set_pool;
    PCVkHostBuffer stream;
    PCVkHostBuffer stream_extra[PC_VK_STREAM_EXTRA];
    s32 stream_extra_count, stream_index;
    PCVkHostBuffer staging;
    PCVkHostBuffer staging_extra[PC_VK_STAGING_EXTRA];
    s32 staging_extra_count, staging_index;
    u64 serial;
    s32 begun, upload_begun, acquired, acquire_wait_used, set_pool_used;
};

struct PCVkState {
    // Instance, device and swapchain.
    SDL_Window* window;
    VkInstance instance;
    VkSurfaceKHR surface;
    VkPhysicalDevice physical_device;
    VkPhysicalDeviceProperties properties;
    VkPhysicalDeviceMemoryProperties memory_properties;
    VkDevice device;
    u32 queue_family;
    VkQueue queue;
    s32 wide_lines, bc_textures;
    // Whether a texture unit may hold no image (VK_EXT_robustness2).
    s32 null_descriptor;
    // The raster-key fields the device lets a pipeline take at draw time
    // (PC_VK_KEY_*); 0 without the dynamic-state extensions.
    u32 dynamic_fields;
    VkSwapchainKHR swapchain;
    VkFormat color_format;
    s32 width, height;
    u32 image_count;
    VkImage images[PC_VK_MAX_IMAGES];
    VkImageView image_views[PC_VK_MAX_IMAGES];
    VkFramebuffer framebuffers[PC_VK_MAX_IMAGES];
    VkImageLayout image_layouts[PC_VK_MAX_IMAGES];
    VkFormat depth_format;
    VkImage depth_image;
    VkImageView depth_view;
    PCVkAlloc depth_alloc;
    VkImage msaa_image;
    VkImageView msaa_view;
    PCVkAlloc msaa_alloc;
    s32 samples, requested_samples, vsync;
    s32 needs_recreate, suspended, suspend_requested, failed;
    VkSurfaceTransformFlagBitsKHR current_transform;
    u32 last_suboptimal_check;
    VkBuffer quad_buffer;
    PCVkHostBuffer quad_indices;

    // Memory.
    PCVkBlock* blocks;
    u32 block_count;
    PCVkGarbage* garbage;
    u32 garbage_count, garbage_capacity;
    VkSampler samplers[PC_VK_SAMPLERS];
    u64 texture_generation;

    // Frames and passes.
    PCVkFrame frames[PC_VK_FRAMES];
    u32 frame_index;
    u64 serial_counter, completed_serial;
    u32 image_index;
    s32 in_pass, pass_ran;
    VkRenderPass render_passes[PC_VK_RENDER_PASSES];
    s32 last_pass_kept, keep_countdown;
    f32 clear_color[4];
    f32 clear_depth;
    s32 pending_clears;

    // Pipelines.
    VkDescriptorSetLayout ubo_set_layout, gx_tex_set_layout, ui_tex_set_layout;
    VkPipelineLayout gx_layout, ui_layout;
    VkShaderModule gx_vert, gx_frag, ui_vert, ui_frag;
    VkPipelineCache pipeline_cache;
    PCVkPipeEntry* pipe_table;
    s32 pipe_count;
    s32 pipe_full_reported;
    SDL_Thread* workers[PC_VK_WORKERS_MAX];
    s32 worker_count;
    SDL_mutex* queue_mutex;
    SDL_mutex* cache_mutex;
    SDL_cond* queue_cond;
    SDL_cond* built_cond; // a worker finished a pipeline
    // What a scene start may wait for the pipelines it asked for (main
    // thread only).
    u32 scene_wait_ms;
    s32* spec_queue; // slot indices, a stack
    s32 queue_count, queue_capacity;
    s32 worker_stop;
    s32 built_count;
    s32 saved_count; // built_count when the cache file was last written by a worker
    FILE* configs_file;

    // Draws.
    VkPipeline bound_pipeline;
    VkPipelineLayout bound_layout;
    VkDescriptorSet bound_ubo_set, bound_tex_set;
    f32 last_viewport[6];
    s32 last_scissor[4];
    f32 last_line_width;
    u32 bound_offsets[3];
    u32 dynamic_key;    // the raster key last set as dynamic state
    s32 dynamic_valid;  // it holds for the bound pipeline
    u64 gx_generations[PC_VK_TEX_BINDINGS];
    VkSampler gx_samplers[PC_VK_TEX_BINDINGS];
    VkDescriptorSet gx_tex_set;
    PCVkTexSet* texset_table;
    s32 texset_count;
    VkDescriptorPool set_pool;
    PCVkHostBuffer* ubo_last[3];
    u32 ubo_offsets[3];
    s32 flushed;
    s32 black_texture, white_texture;
    PCVkHostBuffer readback;

    // Counters for the benchmark and the tests.
    u64 stat_flushes, stat_set_allocs, stat_stream_bytes;
    u64 stat_spec_draws, stat_variant_draws, stat_uber_draws; // GX draws by the pipeline they got
    // Tests and benchmarks: GX draws take the uber variants and queue no
    // specialised pipeline.
    s32 variants_only;
    // Tests and benchmarks: uber and UI pipelines per raster key, as on a
    // device without dynamic raster state.
    s32 per_key_pipelines;
};

extern PCVkState vk;

// ---------------------------------------------------------------------------
// Instance, device and swapchain (pc_gfx_vk.cpp)

void vk_fail(const char* what, s32 code);
s32 vk_device_score(VkPhysicalDeviceType type);
// The surface format to use, or VK_FORMAT_UNDEFINED when none fits.
VkFormat vk_choose_surface_format(const VkSurfaceFormatKHR* formats, u32 count);
// Sample count from the request and the allowed set (colour AND depth).
s32 vk_choose_samples(s32 requested, VkSampleCountFlags allowed);
VkPresentModeKHR vk_choose_present_mode(s32 vsync, const VkPresentModeKHR* modes, u32 count);
u32 vk_choose_image_count(u32 min_count, u32 max_count);
s32 swapchain_create(void);
void swapchain_destroy(s32 keep_swapchain);
void swapchain_recreate(void);
void vk_suspend(void);
void vk_suboptimal(void);
void vk_shutdown(void);

// ---------------------------------------------------------------------------
// Memory, staging and textures (pc_gfx_vk_memory.cpp)

s32 mem_type(u32 type_bits, VkMemoryPropertyFlags required);
s32 block_alloc(PCVkBlock* block, u64 size, u64 alignment, u64* offset);
void range_insert(PCVkBlock* block, u64 offset, u64 length);
void alloc_free(PCVkAlloc* alloc);
s32 host_buffer(PCVkHostBuffer* out, u64 size, VkBufferUsageFlags usage);
void host_buffer_free(PCVkHostBuffer* buffer);
void garbage_add(const PCVkGarbage* entry);
void garbage_collect(s32 all);
u8* stream_alloc(u64 size, u64 alignment, PCVkHostBuffer** buffer, u64* offset);
PCVkHostBuffer* frame_buf(PCVkFrame* frame, s32 index);
u8* staging_alloc(u64 size, VkBuffer* buffer, u64* offset);
s32 make_image(VkFormat format, s32 width, s32 height, s32 levels, s32 samples, VkImageUsageFlags usage,
               VkImageAspectFlags aspect, VkImage* image, VkImageView* view, PCVkAlloc* alloc);
VkFormat tex_format(s32 format);
s32 vk_mip_levels(s32 width, s32 height);
u32 vk_sampler_index(s32 wrap_s, s32 wrap_t, s32 min, s32 mag);
VkSampler vk_sampler(const PCGfxTexture* tex);
s32 vk_tex_image(PCGfxTexture* tex, s32 width, s32 height, s32 format, const void* data, u64 size);
void vk_tex_subimage(PCGfxTexture* tex, s32 x, s32 y, s32 width, s32 height, s32 row_length, const void* rgba);
void vk_tex_mipmap(PCGfxTexture* tex);
void vk_tex_free(PCGfxTexture* tex);
void vk_memory_shutdown(void);

// ---------------------------------------------------------------------------
// Frames, render passes and presentation (pc_gfx_vk_frame.cpp)

s32 frames_create(void);
void frames_destroy(void);
void frame_begin(void);
VkCommandBuffer upload_cmd(void);
void flush_and_wait(void);
VkRenderPass render_pass(s32 color_op, s32 depth_op, s32 keep);
s32 acquire(void);
s32 pass_begin(void);
void pass_end(void);
void vk_present(void);
// What the barrier before presenting waits for, from the layout the frame
// left the image in: the access it wrote and the stage it did so in.
void vk_present_source(VkImageLayout layout, VkAccessFlags* access, VkPipelineStageFlags* stage);
void image_barrier(VkCommandBuffer cmd, VkImage image, VkImageLayout from, VkImageLayout to, VkAccessFlags src_access,
                   VkAccessFlags dst_access, VkPipelineStageFlags src_stage, VkPipelineStageFlags dst_stage,
                   u32 first_level, u32 level_count);
// The operations of the next pass: colour and depth op (0 load, 1 clear)
// and whether it keeps its contents. `discarded`: an earlier pass of this
// frame did not keep them (its depth, and its colour where multisampled,
// stored nothing), so this one must not load what is not there.
struct PCVkPassChoice {
    s32 color_op, depth_op, keep;
};
PCVkPassChoice vk_pass_choice(s32 first_pass, s32 pending_clears, s32 frame_copies, s32 keep_countdown,
                              s32 discarded, s32 multisampled);

// ---------------------------------------------------------------------------
// Pipelines (pc_gfx_vk_pipeline.cpp)

s32 layouts(void);
void layouts_destroy(void);
u32 raster_key(const PCGfxRenderState* state, VkPrimitiveTopology topology);
VkPrimitiveTopology topology(s32 prim);
VkBlendFactor blend_factor(s32 code);
// A raster key's cull mode, and its blending and write mask as one
// attachment's state.
VkCullModeFlags key_cull_mode(u32 key);
VkPipelineColorBlendAttachmentState key_blend(u32 key);
u32 pipe_hash(s32 kind, u32 key, const u32* config);
// The slot for (kind, key, configuration), claiming it when create is set;
// null when absent and not claimable. table/count are the pipeline table.
PCVkPipeEntry* pipe_find_in(PCVkPipeEntry* table, s32* count, s32 kind, u32 key, const u32* config, s32 create);
PCVkPipeEntry* pipe_find(s32 kind, u32 key, const u32* config, s32 create);
VkPipeline build_pipeline(s32 kind, u32 key, const u32* config);
// The pipeline key for a raster key when the fields `dynamic` are set at
// draw time: those fields cleared, the topology reduced to its class (point,
// line, triangle), marked shared. The key itself when nothing is dynamic.
u32 vk_shared_key(u32 key, u32 dynamic);
// The key a configuration file's record is built under on a device whose
// draws set the fields `dynamic` (0 without dynamic raster state): a record
// of a run with other dynamic fields, or with none, serves the shared key
// its raster state falls in now. A shared key is of no use without dynamic
// state (returns 0).
s32 vk_record_key(u32 stored, u32 dynamic, u32* key);
// The fields a device's dynamic-state support covers: `eds` for
// VK_EXT_extended_dynamic_state, `eds3_blend` for the blend enable,
// equation and write mask of VK_EXT_extended_dynamic_state3.
u32 vk_dynamic_fields(s32 eds, s32 eds3_blend);
// The pipeline for a GX draw in raster state `key`; *shared is set when it
// takes the raster key as dynamic state (dynamic_raster before drawing).
VkPipeline gx_pipeline(u32 key, s32* shared);
VkPipeline ui_pipeline(u32 key, s32* shared);
void queue_spec(PCVkPipeEntry* slot);
// The stage count of the uber variant that can draw a configuration: 1-4,
// or 0 when none can (indirect stages, no stage).
s32 uber_variant_stages(const u32* config);
// Moves the queued pipelines of a configuration (any raster key) to the
// front of the workers' queue, and marks them for await_scene: a scene
// start wants them first.
void prepare_spec(const PCGXConfig* cfg);
// The scene start's wait, once it has named its configurations: until
// every pipeline it asked for is built (or failed), within scene_wait_ms (a
// few frames). What is still unbuilt then has its uber variant moved ahead
// in the queue; the scene's draws use what is built and never wait.
void await_scene(void);
// Whether await_scene is done with a pipeline: built or failed, or past the
// allowance.
s32 vk_scene_drawable(const PCVkPipeEntry* e, u32 spent_ms, u32 allowed_ms);
// The reordering itself on a stack of table indices (the end is taken
// first): entries of the configuration go to the end in their order, the
// others keep theirs. Returns how many match (0 when it could not move them).
s32 queue_to_front(s32* queue, s32 count, const PCVkPipeEntry* table, const u32* config);
s32 pipelines_start(void);  // pipeline table, cache file
// Workers for the specialised pipelines on a machine of `cpus` processors:
// a scene start asks for many at once and waits for them as it loads, so
// they are built side by side, leaving half the processors to the game and
// to a renderer that draws on them; at least one, at most PC_VK_WORKERS_MAX.
s32 vk_worker_threads(s32 cpus);
void worker_start(void);    // threads and configuration file (specialized_shaders on)
void worker_stop_join(void);
void save_cache(void);
void load_cache(void);
void load_configs(void);
void pipelines_shutdown(void);
// 1 when the pipeline-cache data was made by this device (its header).
s32 vk_cache_header_matches(const void* data, u64 size, const VkPhysicalDeviceProperties* props);

// ---------------------------------------------------------------------------
// Draws, descriptor sets, clears and read-back (pc_gfx_vk_draw.cpp)

s32 draw_create(void);  // shared pool and texture-set table
void draw_destroy(void);
s32 ubo_set_make(PCVkHostBuffer* buffer);
void bound_reset(void);
// Sets the dynamic raster state of a shared pipeline from the raster key
// (only what changed since the last draw with the same pipeline).
void dynamic_raster(VkCommandBuffer cmd, u32 key);
void vk_forget_ubo(void);
// Viewport, scissor (flipped and clipped) and line width from the state;
// 0 when nothing can be drawn.
s32 vk_view_from_state(const PCGfxRenderState* s, s32 W, s32 H, s32 wide_lines, VkViewport* vp, VkRect2D* sc,
                       f32* line_width);
u32 texset_hash(s32 count, const u64* generations, const VkSampler* samplers);
// Index of the entry found (*found = 1) or of the place to insert (*found =
// 0); -1 when neither.
s32 texset_slot(const PCVkTexSet* table, s32 count, const u64* generations, const VkSampler* samplers, s32* found);
s32 texset_sweep(void);
VkDescriptorSet tex_set(s32 count, const u64* generations, const VkDescriptorImageInfo* infos,
                        VkDescriptorSetLayout layout);
void vk_clear(s32 color, s32 depth, const f32 rgba[4], f32 depth_value);
void vk_draw_gx(s32 prim, const PCGXVertex* vertices, s32 count, u32 change_mask);
void vk_draw_ui(s32 texture, const PCGfxUIVertex* vertices, s32 vertex_count, const u16* indices, s32 index_count,
                f32 space_width, f32 space_height);
void vk_read_pixels(s32 x, s32 y, s32 width, s32 height, s32 rgba, u8* out);
// Lays a read-back out as OpenGL does: `src` holds the clipped rectangle
// (cw x ch at window position cx, cy from the bottom left) top row first,
// 4 bytes a pixel; out gets width x height pixels from (x, y), bottom row
// first, zero outside the clipped rectangle.
void vk_readback_layout(const u8* src, s32 cx, s32 cy, s32 cw, s32 ch, s32 x, s32 y, s32 width, s32 height,
                        s32 rgba, s32 bgra, u8* out);
