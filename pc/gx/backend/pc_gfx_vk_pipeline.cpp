// Vulkan pipelines: the raster key taken from the recorded render state, the
// pipeline table keyed by (kind, raster key, shader configuration), the uber
// GX and UI pipelines built on the main thread (shared by every raster key
// where the device sets the raster state at draw time), specialised GX pipelines
// built by the threads "VkPipelines", the layouts and shader modules, and the
// two cache files: the driver's pipeline cache "shader_cache/vulkan.bin" and
// "shader_cache/vulkan_configs.bin", the configurations earlier runs built.
#include "pc_main.h"
#include "pc_gfx_vk.h"

#include "pc_gx_state.h"
#include "pc_settings.h"
#include "pc_shader_spirv.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

static_assert(static_cast<int>(PC_SPIRV_CONFIG_WORDS) == static_cast<int>(PC_GX_CONFIG_WORDS), "the SPIR-V constants follow the configuration");

static const char kCacheFile[] = "shader_cache/vulkan.bin";
static const char kCacheFileNew[] = "shader_cache/vulkan.bin.new";
static const char kConfigsFile[] = "shader_cache/vulkan_configs.bin";
static const u32 kConfigsMagic = 0x32435856u; // "VXC2"
static const u32 kConfigsMagicOld = 0x31435856u; // "VXC1": records without a checksum
// Pipelines of earlier runs queued at the start, the newest first: a file
// of many configurations must not have thousands built (and kept) at once.
static const s32 kConfigsQueuedMax = 512;
// What a scene start may wait for the specialised pipelines it named: three
// frames at 60 Hz, so the last picture of the scene before never stands
// still for longer. Past it the scene draws with what is built (specialised,
// uber variant or the uber pipeline) while the rest are built.
static const u32 kSceneWaitMs = 50;

// A configuration record: raster key, configuration words, checksum.
enum { kConfigRecordWords = 1 + PC_GX_CONFIG_WORDS + 1 };

static u32 record_sum(const u32* words, u32 count) {
    u32 h = 0x811C9DC5u;
    for (u32 i = 0; i < count; i++) {
        for (u32 b = 0; b < 4; b++) h = (h ^ ((words[i] >> (8 * b)) & 0xFFu)) * 16777619u;
    }
    return h;
}

// ---------------------------------------------------------------------------
// Layouts and modules

static VkShaderModule shader_module(const u32* words, u32 count) {
    VkShaderModuleCreateInfo mi = {};
    mi.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
    mi.codeSize = static_cast<size_t>(count) * 4u;
    mi.pCode = words;
    VkShaderModule m = VK_NULL_HANDLE;
    if (vkCreateShaderModule(vk.device, &mi, nullptr, &m) != VK_SUCCESS) return VK_NULL_HANDLE;
    return m;
}

// A set layout of `count` bindings of `each` descriptors.
static VkDescriptorSetLayout set_layout(VkDescriptorType type, u32 count, u32 each, VkShaderStageFlags stages) {
    VkDescriptorSetLayoutBinding b[PC_VK_TEX_BINDINGS] = {};
    for (u32 i = 0; i < count; i++) {
        b[i].binding = i;
        b[i].descriptorType = type;
        b[i].descriptorCount = each;
        b[i].stageFlags = stages;
    }
    VkDescriptorSetLayoutCreateInfo li = {};
    li.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    li.bindingCount = count;
    li.pBindings = b;
    VkDescriptorSetLayout l = VK_NULL_HANDLE;
    if (vkCreateDescriptorSetLayout(vk.device, &li, nullptr, &l) != VK_SUCCESS) return VK_NULL_HANDLE;
    return l;
}

s32 layouts(void) {
    vk.ubo_set_layout = set_layout(VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 3, 1,
                                   VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT);
    // The GX units are one array: the uber program indexes it.
    vk.gx_tex_set_layout =
        set_layout(VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1, PC_VK_TEX_BINDINGS, VK_SHADER_STAGE_FRAGMENT_BIT);
    vk.ui_tex_set_layout = set_layout(VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1, 1, VK_SHADER_STAGE_FRAGMENT_BIT);
    if (!vk.ubo_set_layout || !vk.gx_tex_set_layout || !vk.ui_tex_set_layout) return 0;

    VkDescriptorSetLayout gx_sets[2] = {vk.ubo_set_layout, vk.gx_tex_set_layout};
    VkPipelineLayoutCreateInfo pl = {};
    pl.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
    pl.setLayoutCount = 2;
    pl.pSetLayouts = gx_sets;
    if (vkCreatePipelineLayout(vk.device, &pl, nullptr, &vk.gx_layout) != VK_SUCCESS) return 0;
    VkPushConstantRange push = {VK_SHADER_STAGE_VERTEX_BIT, 0, 16};
    pl.setLayoutCount = 1;
    pl.pSetLayouts = &vk.ui_tex_set_layout;
    pl.pushConstantRangeCount = 1;
    pl.pPushConstantRanges = &push;
    if (vkCreatePipelineLayout(vk.device, &pl, nullptr, &vk.ui_layout) != VK_SUCCESS) return 0;

    vk.gx_vert = shader_module(pc_spirv_gx_vert, pc_spirv_gx_vert_words);
    vk.gx_frag = shader_module(pc_spirv_gx_frag, pc_spirv_gx_frag_words);
    vk.ui_vert = shader_module(pc_spirv_ui_vert, pc_spirv_ui_vert_words);
    vk.ui_frag = shader_module(pc_spirv_ui_frag, pc_spirv_ui_frag_words);
    return vk.gx_vert && vk.gx_frag && vk.ui_vert && vk.ui_frag;
}

void layouts_destroy(void) {
    if (vk.gx_layout) vkDestroyPipelineLayout(vk.device, vk.gx_layout, nullptr);
    if (vk.ui_layout) vkDestroyPipelineLayout(vk.device, vk.ui_layout, nullptr);
    if (vk.ubo_set_layout) vkDestroyDescriptorSetLayout(vk.device, vk.ubo_set_layout, nullptr);
    if (vk.gx_tex_set_layout) vkDestroyDescriptorSetLayout(vk.device, vk.gx_tex_set_layout, nullptr);
    if (vk.ui_tex_set_layout) vkDestroyDescriptorSetLayout(vk.device, vk.ui_tex_set_layout, nullptr);
    VkShaderModule* mods[4] = {&vk.gx_vert, &vk.gx_frag, &vk.ui_vert, &vk.ui_frag};
    for (VkShaderModule* m : mods) {
        if (*m) vkDestroyShaderModule(vk.device, *m, nullptr);
        *m = VK_NULL_HANDLE;
    }
}

// ---------------------------------------------------------------------------
// Raster key

VkPrimitiveTopology topology(s32 prim) {
    switch (prim) {
    case PC_GFX_PRIM_TRIANGLE_STRIP: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP;
    case PC_GFX_PRIM_TRIANGLE_FAN: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_FAN;
    case PC_GFX_PRIM_LINES: return VK_PRIMITIVE_TOPOLOGY_LINE_LIST;
    case PC_GFX_PRIM_LINE_STRIP: return VK_PRIMITIVE_TOPOLOGY_LINE_STRIP;
    case PC_GFX_PRIM_POINTS: return VK_PRIMITIVE_TOPOLOGY_POINT_LIST;
    default: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    }
}

VkBlendFactor blend_factor(s32 code) {
    if (code < 0 || code > 9) return VK_BLEND_FACTOR_ONE;
    return static_cast<VkBlendFactor>(code);
}

u32 raster_key(const PCGfxRenderState* s, VkPrimitiveTopology topo) {
    u32 key = static_cast<u32>(topo) & 7u;
    if (s->blend_enabled) {
        key |= 1u << 3;
        key |= (static_cast<u32>(s->blend_src_color) & 15u) << 4;
        key |= (static_cast<u32>(s->blend_dst_color) & 15u) << 8;
        key |= (static_cast<u32>(s->blend_src_alpha) & 15u) << 12;
        key |= (static_cast<u32>(s->blend_dst_alpha) & 15u) << 16;
        if (s->blend_subtract) key |= 1u << 20;
    }
    if (s->depth_test) {
        key |= 1u << 21;
        if (s->depth_write) key |= 1u << 22;
        key |= (static_cast<u32>(s->depth_func) & 7u) << 23;
    }
    if (s->color_write) key |= 1u << 26;
    if (s->alpha_write) key |= 1u << 27;
    key |= (static_cast<u32>(s->cull_mode) & 3u) << 28;
    return key;
}

VkCullModeFlags key_cull_mode(u32 key) {
    static const VkCullModeFlags culls[4] = {VK_CULL_MODE_NONE, VK_CULL_MODE_FRONT_BIT, VK_CULL_MODE_BACK_BIT,
                                             VK_CULL_MODE_FRONT_AND_BACK};
    return culls[(key >> 28) & 3u];
}

VkPipelineColorBlendAttachmentState key_blend(u32 key) {
    VkPipelineColorBlendAttachmentState cb = {};
    if (key & (1u << 3)) {
        cb.blendEnable = VK_TRUE;
        cb.srcColorBlendFactor = blend_factor(static_cast<s32>((key >> 4) & 15u));
        cb.dstColorBlendFactor = blend_factor(static_cast<s32>((key >> 8) & 15u));
        cb.srcAlphaBlendFactor = blend_factor(static_cast<s32>((key >> 12) & 15u));
        cb.dstAlphaBlendFactor = blend_factor(static_cast<s32>((key >> 16) & 15u));
        cb.colorBlendOp = cb.alphaBlendOp = (key & (1u << 20)) ? VK_BLEND_OP_REVERSE_SUBTRACT : VK_BLEND_OP_ADD;
    }
    if (key & (1u << 26)) cb.colorWriteMask |= VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT;
    if (key & (1u << 27)) cb.colorWriteMask |= VK_COLOR_COMPONENT_A_BIT;
    return cb;
}

u32 vk_dynamic_fields(s32 eds, s32 eds3_blend) {
    u32 fields = 0;
    if (eds) fields |= PC_VK_KEY_TOPOLOGY | PC_VK_KEY_DEPTH | PC_VK_KEY_CULL;
    if (eds3_blend) fields |= PC_VK_KEY_BLEND | PC_VK_KEY_WRITE;
    return fields;
}

u32 vk_shared_key(u32 key, u32 dynamic) {
    if (!dynamic) return key;
    u32 shared = (key & ~dynamic) | PC_VK_KEY_SHARED;
    if (dynamic & PC_VK_KEY_TOPOLOGY) {
        // A dynamic topology stays within the class the pipeline was made for.
        switch (static_cast<VkPrimitiveTopology>(key & PC_VK_KEY_TOPOLOGY)) {
        case VK_PRIMITIVE_TOPOLOGY_POINT_LIST: shared |= VK_PRIMITIVE_TOPOLOGY_POINT_LIST; break;
        case VK_PRIMITIVE_TOPOLOGY_LINE_LIST:
        case VK_PRIMITIVE_TOPOLOGY_LINE_STRIP: shared |= VK_PRIMITIVE_TOPOLOGY_LINE_LIST; break;
        default: shared |= VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST; break;
        }
    }
    return shared;
}

s32 vk_record_key(u32 stored, u32 dynamic, u32* key) {
    // A shared key's left-out fields are unknown: no static pipeline of it.
    if ((stored & PC_VK_KEY_SHARED) && !dynamic) return 0;
    *key = vk_shared_key(stored, dynamic);
    return 1;
}

// ---------------------------------------------------------------------------
// Pipeline table

u32 pipe_hash(s32 kind, u32 key, const u32* config) {
    u32 h = ((static_cast<u32>(kind) ^ 0x811C9DC5u) ^ key) * 16777619u;
    if (config) {
        for (u32 i = 0; i < PC_GX_CONFIG_WORDS; i++) h = (h ^ config[i]) * 16777619u;
    }
    return h;
}

PCVkPipeEntry* pipe_find_in(PCVkPipeEntry* table, s32* count, s32 kind, u32 key, const u32* config, s32 create) {
    if (!table) return nullptr;
    const u32 hash = pipe_hash(kind, key, config);
    for (u32 i = 0; i < PC_VK_PIPE_SLOTS; i++) {
        PCVkPipeEntry* e = &table[(hash + i) & (PC_VK_PIPE_SLOTS - 1)];
        if (!e->used) {
            // Empty: claim it when asked and there is room.
            if (!create) return nullptr;
            if (*count >= static_cast<s32>(PC_VK_PIPE_MAX)) {
                if (!vk.pipe_full_reported) {
                    fprintf(stderr, "[PC/Vulkan] the pipeline table is full (%d pipelines)\n", *count);
                    vk.pipe_full_reported = 1;
                }
                return nullptr;
            }
            e->used = 1;
            e->kind = kind;
            e->key = key;
            e->hash = hash;
            if (config) std::memcpy(e->config, config, PC_VK_CFG_BYTES);
            (*count)++;
            return e;
        }
        if (e->hash == hash && e->kind == kind && e->key == key &&
            (!config || std::memcmp(e->config, config, PC_VK_CFG_BYTES) == 0))
            return e;
    }
    return nullptr;
}

PCVkPipeEntry* pipe_find(s32 kind, u32 key, const u32* config, s32 create) {
    return pipe_find_in(vk.pipe_table, &vk.pipe_count, kind, key, config, create);
}

VkPipeline build_pipeline(s32 kind, u32 key, const u32* config) {
    const bool gx = kind != PC_VK_KIND_UI;
    u32 spec_data[PC_VK_SPEC_CONSTANTS] = {};
    VkSpecializationMapEntry entries[PC_VK_SPEC_CONSTANTS];
    for (u32 i = 0; i < PC_VK_SPEC_CONSTANTS; i++) entries[i] = {i, i * 4u, 4u};
    spec_data[0] = (kind == PC_VK_KIND_UBER || kind == PC_VK_KIND_UBER_STAGES) ? 1u : 0u;
    if (kind == PC_VK_KIND_SPEC && config) std::memcpy(&spec_data[1], config, PC_VK_CFG_BYTES);
    if (kind == PC_VK_KIND_UBER_STAGES && config) spec_data[PC_GX_CONFIG_WORDS + 1] = config[0];
    VkSpecializationInfo spec = {PC_VK_SPEC_CONSTANTS, entries, sizeof(spec_data), spec_data};

    VkPipelineShaderStageCreateInfo stages[2] = {};
    stages[0].sType = stages[1].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
    stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
    stages[0].module = gx ? vk.gx_vert : vk.ui_vert;
    stages[1].module = gx ? vk.gx_frag : vk.ui_frag;
    stages[0].pName = stages[1].pName = "main";
    if (gx) stages[0].pSpecializationInfo = stages[1].pSpecializationInfo = &spec;

    VkVertexInputBindingDescription binding = {0, 36, VK_VERTEX_INPUT_RATE_VERTEX};
    VkVertexInputAttributeDescription gx_attrs[4] = {{0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0},
                                                     {1, 0, VK_FORMAT_R32G32B32_SFLOAT, 12},
                                                     {2, 0, VK_FORMAT_R8G8B8A8_UNORM, 24},
                                                     {3, 0, VK_FORMAT_R32G32_SFLOAT, 28}};
    VkVertexInputAttributeDescription ui_attrs[5] = {{0, 0, VK_FORMAT_R32G32_SFLOAT, 0},
                                                     {1, 0, VK_FORMAT_R32G32_SFLOAT, 8},
                                                     {2, 0, VK_FORMAT_R32G32_SFLOAT, 16},
                                                     {3, 0, VK_FORMAT_R8G8B8A8_UNORM, 24},
                                                     {4, 0, VK_FORMAT_R32G32_SFLOAT, 28}};
    VkPipelineVertexInputStateCreateInfo vi = {};
    vi.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
    vi.vertexBindingDescriptionCount = 1;
    vi.pVertexBindingDescriptions = &binding;
    vi.vertexAttributeDescriptionCount = gx ? 4 : 5;
    vi.pVertexAttributeDescriptions = gx ? gx_attrs : ui_attrs;

    VkPipelineInputAssemblyStateCreateInfo ia = {};
    ia.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
    ia.topology = static_cast<VkPrimitiveTopology>(key & 7u);

    VkPipelineViewportStateCreateInfo vp = {};
    vp.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
    vp.viewportCount = 1;
    vp.scissorCount = 1;

    VkPipelineRasterizationStateCreateInfo rs = {};
    rs.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
    rs.polygonMode = VK_POLYGON_MODE_FILL;
    rs.cullMode = key_cull_mode(key);
    rs.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
    rs.lineWidth = 1.0f;

    VkPipelineMultisampleStateCreateInfo ms = {};
    ms.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
    ms.rasterizationSamples = static_cast<VkSampleCountFlagBits>(vk.samples);

    VkPipelineDepthStencilStateCreateInfo ds = {};
    ds.sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO;
    if (key & (1u << 21)) {
        ds.depthTestEnable = VK_TRUE;
        ds.depthWriteEnable = (key & (1u << 22)) ? VK_TRUE : VK_FALSE;
        ds.depthCompareOp = static_cast<VkCompareOp>((key >> 23) & 7u);
    }

    VkPipelineColorBlendAttachmentState cb = key_blend(key);
    VkPipelineColorBlendStateCreateInfo blend = {};
    blend.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
    blend.attachmentCount = 1;
    blend.pAttachments = &cb;

    VkDynamicState dyn_states[14] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR,
                                     VK_DYNAMIC_STATE_LINE_WIDTH};
    u32 dyn_count = 3;
    // A shared key's fields left out of it are set at each draw; their
    // static values above (all off) are not used.
    const u32 dynamic = (key & PC_VK_KEY_SHARED) ? vk.dynamic_fields : 0u;
    if (dynamic & PC_VK_KEY_TOPOLOGY) dyn_states[dyn_count++] = VK_DYNAMIC_STATE_PRIMITIVE_TOPOLOGY_EXT;
    if (dynamic & PC_VK_KEY_CULL) dyn_states[dyn_count++] = VK_DYNAMIC_STATE_CULL_MODE_EXT;
    if (dynamic & PC_VK_KEY_DEPTH) {
        dyn_states[dyn_count++] = VK_DYNAMIC_STATE_DEPTH_TEST_ENABLE_EXT;
        dyn_states[dyn_count++] = VK_DYNAMIC_STATE_DEPTH_WRITE_ENABLE_EXT;
        dyn_states[dyn_count++] = VK_DYNAMIC_STATE_DEPTH_COMPARE_OP_EXT;
    }
    if (dynamic & PC_VK_KEY_BLEND) {
        dyn_states[dyn_count++] = VK_DYNAMIC_STATE_COLOR_BLEND_ENABLE_EXT;
        dyn_states[dyn_count++] = VK_DYNAMIC_STATE_COLOR_BLEND_EQUATION_EXT;
    }
    if (dynamic & PC_VK_KEY_WRITE) dyn_states[dyn_count++] = VK_DYNAMIC_STATE_COLOR_WRITE_MASK_EXT;
    VkPipelineDynamicStateCreateInfo dyn = {};
    dyn.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO;
    dyn.dynamicStateCount = dyn_count;
    dyn.pDynamicStates = dyn_states;

    VkGraphicsPipelineCreateInfo pi = {};
    pi.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
    pi.stageCount = 2;
    pi.pStages = stages;
    pi.pVertexInputState = &vi;
    pi.pInputAssemblyState = &ia;
    pi.pViewportState = &vp;
    pi.pRasterizationState = &rs;
    pi.pMultisampleState = &ms;
    pi.pDepthStencilState = &ds;
    pi.pColorBlendState = &blend;
    pi.pDynamicState = &dyn;
    pi.layout = gx ? vk.gx_layout : vk.ui_layout;
    pi.renderPass = vk.render_passes[1]; // load, load, keep: made with the first swapchain
    pi.subpass = 0;
    VkPipeline p = VK_NULL_HANDLE;
    if (vkCreateGraphicsPipelines(vk.device, vk.pipeline_cache, 1, &pi, nullptr, &p) != VK_SUCCESS)
        return VK_NULL_HANDLE;
    return p;
}

// The key uber pipelines (and their variants) and UI pipelines are built
// for: one for every raster key that differs only in what the device sets
// at draw time, so a new blend, depth or cull state costs no compile.
static u32 uber_key(u32 key) { return vk.per_key_pipelines ? key : vk_shared_key(key, vk.dynamic_fields); }

// Builds a main-thread pipeline (uber or UI) into its claimed slot.
static VkPipeline main_thread_pipeline(s32 kind, u32 key) {
    PCVkPipeEntry* e = pipe_find(kind, key, nullptr, 1);
    if (!e) return VK_NULL_HANDLE;
    s32 state = SDL_AtomicGet(&e->state);
    if (state == PC_VK_PIPE_QUEUED) {
        // Queued for the workers at the start: taken back and built here
        // while no worker has it, else waited for (a worker is on it, and
        // sets its state before it signals, under the lock).
        SDL_LockMutex(vk.queue_mutex);
        const s32 index = static_cast<s32>(e - vk.pipe_table);
        bool taken = false;
        for (s32 i = 0; i < vk.queue_count && !taken; i++) {
            if (vk.spec_queue[i] != index) continue;
            std::memmove(&vk.spec_queue[i], &vk.spec_queue[i + 1], sizeof(s32) * static_cast<size_t>(vk.queue_count - i - 1));
            vk.queue_count--;
            taken = true;
        }
        while (!taken && SDL_AtomicGet(&e->state) == PC_VK_PIPE_QUEUED) SDL_CondWait(vk.built_cond, vk.queue_mutex);
        SDL_UnlockMutex(vk.queue_mutex);
        state = taken ? static_cast<s32>(PC_VK_PIPE_EMPTY) : SDL_AtomicGet(&e->state);
        if (state == PC_VK_PIPE_FAILED)
            fprintf(stderr, "[PC/Vulkan] the GX pipeline for raster key 0x%08x could not be built\n", key);
    }
    if (state == PC_VK_PIPE_EMPTY) {
        e->pipeline = build_pipeline(kind, key, nullptr);
        state = e->pipeline ? PC_VK_PIPE_READY : PC_VK_PIPE_FAILED;
        if (!e->pipeline)
            fprintf(stderr, "[PC/Vulkan] the %s pipeline for raster key 0x%08x could not be built\n",
                    kind == PC_VK_KIND_UI ? "UI" : "GX", key);
        SDL_AtomicSet(&e->state, state);
    }
    return state == PC_VK_PIPE_READY ? e->pipeline : VK_NULL_HANDLE;
}

s32 uber_variant_stages(const u32* config) {
    const u32 stages = config[PC_GXC_NUM_STAGES];
    return (config[PC_GXC_NUM_IND] == 0 && stages >= 1 && stages <= PC_GX_CONFIG_STAGES) ? static_cast<s32>(stages)
                                                                                         : 0;
}

// The key of the uber variant for a stage count.
static const u32* variant_config(s32 stages) {
    static u32 configs[PC_GX_CONFIG_STAGES][PC_GX_CONFIG_WORDS];
    u32* c = configs[stages - 1];
    c[0] = static_cast<u32>(stages);
    return c;
}

// The slot of the uber variant for a raster key and stage count, queued
// for the worker when new; null when the table is full.
static PCVkPipeEntry* variant_slot(u32 key, s32 stages) {
    PCVkPipeEntry* v = pipe_find(PC_VK_KIND_UBER_STAGES, key, variant_config(stages), 1);
    if (v && SDL_AtomicGet(&v->state) == PC_VK_PIPE_EMPTY) queue_spec(v);
    return v;
}

VkPipeline gx_pipeline(u32 raster, s32* shared) {
    const u32 key = uber_key(raster);
    *shared = (key & PC_VK_KEY_SHARED) ? 1 : 0;
    if (g_pc_settings.specialized_shaders && vk.worker_count) {
        const u32* config = reinterpret_cast<const u32*>(g_gx.config.w);
        if (!vk.variants_only) {
            // Keyed like the uber pipeline: one specialised pipeline serves
            // every raster state the device sets at draw time, so a material
            // drawn under several blend or depth states is built once.
            PCVkPipeEntry* e = pipe_find(PC_VK_KIND_SPEC, key, config, 1);
            if (e) {
                // Never waited for here: a scene start waited for what it
                // named, and anything else draws with a variant meanwhile.
                if (SDL_AtomicGet(&e->state) == PC_VK_PIPE_EMPTY) queue_spec(e);
                if (SDL_AtomicGet(&e->state) == PC_VK_PIPE_READY) {
                    vk.stat_spec_draws++;
                    return e->pipeline;
                }
            }
        }
        // Until then the uber variant of its stage count draws it, once
        // built: queued after the specialised one, it is built first, and
        // serves every material of that count in this raster state. Only
        // a draw that finds its specialised pipeline missing asks for it.
        const s32 stages = uber_variant_stages(config);
        PCVkPipeEntry* v = stages ? variant_slot(key, stages) : nullptr;
        if (v && SDL_AtomicGet(&v->state) == PC_VK_PIPE_READY) {
            vk.stat_variant_draws++;
            return v->pipeline;
        }
    }
    vk.stat_uber_draws++;
    return main_thread_pipeline(PC_VK_KIND_UBER, key);
}

VkPipeline ui_pipeline(u32 raster, s32* shared) {
    const u32 key = uber_key(raster);
    *shared = (key & PC_VK_KEY_SHARED) ? 1 : 0;
    return main_thread_pipeline(PC_VK_KIND_UI, key);
}

// ---------------------------------------------------------------------------
// Worker

void queue_spec(PCVkPipeEntry* slot) {
    SDL_AtomicSet(&slot->state, PC_VK_PIPE_QUEUED);
    SDL_LockMutex(vk.queue_mutex);
    if (vk.queue_count == vk.queue_capacity) {
        const s32 capacity = vk.queue_capacity ? vk.queue_capacity * 2 : 64;
        void* grown = std::realloc(vk.spec_queue, sizeof(s32) * static_cast<size_t>(capacity));
        if (!grown) {
            // Not queued: its draws keep the uber pipeline.
            SDL_AtomicSet(&slot->state, PC_VK_PIPE_FAILED);
            SDL_UnlockMutex(vk.queue_mutex);
            return;
        }
        vk.spec_queue = static_cast<s32*>(grown);
        vk.queue_capacity = capacity;
    }
    vk.spec_queue[vk.queue_count++] = static_cast<s32>(slot - vk.pipe_table);
    SDL_CondSignal(vk.queue_cond);
    SDL_UnlockMutex(vk.queue_mutex);
}

s32 queue_to_front(s32* queue, s32 count, const PCVkPipeEntry* table, const u32* config) {
    // The queue is a stack: the worker takes from the end. Matching entries
    // move there in their order, the others keep theirs below. In place:
    // one stable pass moves the others down, the matches are then laid
    // after them (counted again from the original order).
    s32 moved = 0;
    for (s32 i = 0; i < count; i++)
        if (std::memcmp(table[queue[i]].config, config, PC_VK_CFG_BYTES) == 0) moved++;
    if (moved == 0 || moved == count) return moved;
    s32* matched = static_cast<s32*>(std::malloc(sizeof(s32) * static_cast<size_t>(moved)));
    if (!matched) return 0;
    s32 keep = 0, m = 0;
    for (s32 i = 0; i < count; i++) {
        if (std::memcmp(table[queue[i]].config, config, PC_VK_CFG_BYTES) == 0) matched[m++] = queue[i];
        else queue[keep++] = queue[i];
    }
    for (s32 i = 0; i < moved; i++) queue[keep + i] = matched[i];
    std::free(matched);
    return moved;
}

void prepare_spec(const PCGXConfig* cfg) {
    if (!vk.worker_count || !vk.pipe_table) return;
    if (!cfg) {
        // A scene starts: what an earlier one asked for is not waited for
        // any more.
        for (u32 i = 0; i < PC_VK_PIPE_SLOTS; i++) vk.pipe_table[i].awaited = 0;
        return;
    }
    const u32* config = reinterpret_cast<const u32*>(cfg->w);
    // Pipelines of earlier runs that the start did not queue (it queues
    // only the newest) wait in the table unbuilt: the scene wants them now.
    for (u32 i = 0; i < PC_VK_PIPE_SLOTS; i++) {
        PCVkPipeEntry* e = &vk.pipe_table[i];
        if (!e->used || e->kind != PC_VK_KIND_SPEC || std::memcmp(e->config, config, PC_VK_CFG_BYTES) != 0) continue;
        const s32 state = SDL_AtomicGet(&e->state);
        if (state == PC_VK_PIPE_EMPTY) queue_spec(e);
        e->awaited = state == PC_VK_PIPE_EMPTY || state == PC_VK_PIPE_QUEUED;
        // Its variant too, in case the wait runs out: queued first, so the
        // specialised pipelines moved to the front below are built before it.
        const s32 stages = uber_variant_stages(e->config);
        if (e->awaited && stages) variant_slot(e->key, stages);
        // And the uber pipeline of its raster key, which draws anything
        // meanwhile: left to the scene's first draw, its build (the largest
        // there is) would hold that frame.
        PCVkPipeEntry* u = e->awaited ? pipe_find(PC_VK_KIND_UBER, e->key, nullptr, 1) : nullptr;
        if (u && SDL_AtomicGet(&u->state) == PC_VK_PIPE_EMPTY) queue_spec(u);
    }
    SDL_LockMutex(vk.queue_mutex);
    if (queue_to_front(vk.spec_queue, vk.queue_count, vk.pipe_table, config)) SDL_CondSignal(vk.queue_cond);
    SDL_UnlockMutex(vk.queue_mutex);
}

s32 vk_scene_drawable(const PCVkPipeEntry* e, u32 spent_ms, u32 allowed_ms) {
    const s32 state = SDL_AtomicGet(const_cast<SDL_atomic_t*>(&e->state));
    if (state != PC_VK_PIPE_EMPTY && state != PC_VK_PIPE_QUEUED) return 1;
    // Past the allowance the scene draws it with what there is.
    return spent_ms >= allowed_ms;
}

void await_scene(void) {
    if (!vk.worker_count || !vk.pipe_table) return;
    // The scene is loading: what it named is built now, on every worker,
    // so that no draw of its frames waits for a pipeline, for as long as
    // the allowance. A loaded machine may take longer: the rest is built
    // while the scene draws.
    const u32 start = SDL_GetTicks();
    const u32 allowed = vk.scene_wait_ms;
    SDL_LockMutex(vk.queue_mutex);
    for (;;) {
        const u32 spent = SDL_GetTicks() - start;
        bool done = true;
        for (u32 i = 0; done && i < PC_VK_PIPE_SLOTS; i++) {
            const PCVkPipeEntry* e = &vk.pipe_table[i];
            if (e->used && e->awaited && !vk_scene_drawable(e, spent, allowed)) done = false;
        }
        if (done || vk.worker_stop) break;
        // A worker sets the state before it signals, under the lock.
        SDL_CondWaitTimeout(vk.built_cond, vk.queue_mutex, allowed - spent);
    }
    // Out of time for some (a loaded machine): the variants of what is
    // still unbuilt go ahead of the rest, being cheaper to build and
    // drawing those materials with fewer stages than the uber pipeline.
    bool moved = false;
    for (u32 i = 0; i < PC_VK_PIPE_SLOTS; i++) {
        const PCVkPipeEntry* e = &vk.pipe_table[i];
        if (!e->used || !e->awaited) continue;
        const s32 state = SDL_AtomicGet(const_cast<SDL_atomic_t*>(&e->state));
        const s32 stages = state == PC_VK_PIPE_EMPTY || state == PC_VK_PIPE_QUEUED ? uber_variant_stages(e->config) : 0;
        if (stages && queue_to_front(vk.spec_queue, vk.queue_count, vk.pipe_table, variant_config(stages))) moved = true;
    }
    if (moved) SDL_CondSignal(vk.queue_cond);
    SDL_UnlockMutex(vk.queue_mutex);
    for (u32 i = 0; i < PC_VK_PIPE_SLOTS; i++) vk.pipe_table[i].awaited = 0;
}

static int worker_main(void*) {
    for (;;) {
        const u32 t0 = SDL_GetTicks();
        s32 n = 0;
        SDL_LockMutex(vk.queue_mutex);
        for (;;) {
            while (vk.queue_count == 0 && !vk.worker_stop) {
                if (n == 0) {
                    SDL_CondWait(vk.queue_cond, vk.queue_mutex);
                } else {
                    SDL_CondWaitTimeout(vk.queue_cond, vk.queue_mutex, 2000);
                    if (vk.queue_count == 0 && SDL_GetTicks() - t0 > 10000) break;
                }
            }
            if (vk.worker_stop) {
                SDL_UnlockMutex(vk.queue_mutex);
                return 0;
            }
            if (vk.queue_count == 0) {
                if (n > 0 && SDL_GetTicks() - t0 > 10000) break;
                continue;
            }
            const s32 index = vk.spec_queue[--vk.queue_count];
            SDL_UnlockMutex(vk.queue_mutex);
            PCVkPipeEntry* e = &vk.pipe_table[index];
            e->pipeline = build_pipeline(e->kind, e->key, e->config);
            SDL_AtomicSet(&e->state, e->pipeline ? PC_VK_PIPE_READY : PC_VK_PIPE_FAILED);
            SDL_LockMutex(vk.queue_mutex);
            vk.built_count++;
            n++;
            // A draw may be waiting for this one.
            SDL_CondBroadcast(vk.built_cond);
            if (vk.configs_file && e->pipeline && e->kind == PC_VK_KIND_SPEC && e->in_file != 1) {
                u32 record[kConfigRecordWords];
                record[0] = e->key;
                std::memcpy(&record[1], e->config, PC_VK_CFG_BYTES);
                record[kConfigRecordWords - 1] = record_sum(record, kConfigRecordWords - 1);
                fwrite(record, sizeof(record), 1, vk.configs_file);
                fflush(vk.configs_file);
                e->in_file = 1;
            }
        }
        // One worker writes what the others built too; the next to come
        // here finds nothing new.
        const bool fresh = vk.built_count != vk.saved_count;
        vk.saved_count = vk.built_count;
        SDL_UnlockMutex(vk.queue_mutex);
        if (fresh) save_cache();
    }
}

s32 vk_worker_threads(s32 cpus) {
    const s32 n = cpus / 2;
    return n < 1 ? 1 : (n > static_cast<s32>(PC_VK_WORKERS_MAX) ? static_cast<s32>(PC_VK_WORKERS_MAX) : n);
}

void worker_start(void) {
    vk.worker_stop = 0;
    vk.worker_count = 0;
    vk.scene_wait_ms = kSceneWaitMs;
    vk.built_cond = SDL_CreateCond();
    if (!vk.built_cond) return;
    const s32 wanted = vk_worker_threads(SDL_GetCPUCount());
    for (s32 i = 0; i < wanted; i++) {
        SDL_Thread* t = SDL_CreateThread(worker_main, "VkPipelines", nullptr);
        if (!t) break;
        vk.workers[vk.worker_count++] = t;
    }
    if (vk.worker_count) load_configs();
}

void worker_stop_join(void) {
    if (!vk.worker_count) return;
    SDL_LockMutex(vk.queue_mutex);
    vk.worker_stop = 1;
    SDL_CondBroadcast(vk.queue_cond);
    SDL_UnlockMutex(vk.queue_mutex);
    for (s32 i = 0; i < vk.worker_count; i++) SDL_WaitThread(vk.workers[i], nullptr);
    vk.worker_count = 0;
}

// ---------------------------------------------------------------------------
// Cache files

s32 vk_cache_header_matches(const void* data, u64 size, const VkPhysicalDeviceProperties* props) {
    if (size < 32) return 0;
    const u8* p = static_cast<const u8*>(data);
    u32 length, version, vendor, device;
    std::memcpy(&length, p, 4);
    std::memcpy(&version, p + 4, 4);
    std::memcpy(&vendor, p + 8, 4);
    std::memcpy(&device, p + 12, 4);
    return length >= 32 && length <= size && version == VK_PIPELINE_CACHE_HEADER_VERSION_ONE &&
           vendor == props->vendorID && device == props->deviceID &&
           std::memcmp(p + 16, props->pipelineCacheUUID, VK_UUID_SIZE) == 0;
}

void load_cache(void) {
    void* data = nullptr;
    size_t size = 0;
    FILE* f = pc_fopen_regular(kCacheFile, "rb");
    if (f) {
        struct stat st;
        if (fstat(fileno(f), &st) == 0 && st.st_size > 32 && st.st_size <= 0x3FFFFFF) {
            size = static_cast<size_t>(st.st_size);
            data = std::malloc(size);
            if (data && std::fread(data, 1, size, f) != size) {
                std::free(data);
                data = nullptr;
            }
        }
        std::fclose(f);
    }
    // The file is outside input: only data this device wrote reaches the driver.
    if (data && !vk_cache_header_matches(data, size, &vk.properties)) {
        std::free(data);
        data = nullptr;
    }
    VkPipelineCacheCreateInfo ci = {};
    ci.sType = VK_STRUCTURE_TYPE_PIPELINE_CACHE_CREATE_INFO;
    ci.initialDataSize = data ? size : 0;
    ci.pInitialData = data;
    if (vkCreatePipelineCache(vk.device, &ci, nullptr, &vk.pipeline_cache) != VK_SUCCESS) {
        ci.initialDataSize = 0;
        ci.pInitialData = nullptr;
        if (vkCreatePipelineCache(vk.device, &ci, nullptr, &vk.pipeline_cache) != VK_SUCCESS)
            vk.pipeline_cache = VK_NULL_HANDLE;
    }
    std::free(data);
}

void save_cache(void) {
    if (!vk.pipeline_cache || !vk.cache_mutex) return;
    SDL_LockMutex(vk.cache_mutex);
    size_t size = 0;
    if (vkGetPipelineCacheData(vk.device, vk.pipeline_cache, &size, nullptr) == VK_SUCCESS && size) {
        void* data = std::malloc(size);
        if (data && vkGetPipelineCacheData(vk.device, vk.pipeline_cache, &size, data) == VK_SUCCESS) {
            FILE* f = pc_fopen_regular(kCacheFileNew, "wb");
            if (f) {
                const bool wrote = std::fwrite(data, 1, size, f) == size;
                const bool closed = std::fclose(f) == 0;
                // rename replaces the old file in one step: a crash leaves
                // either the old cache or the new one, never none.
                if (wrote && closed) std::rename(kCacheFileNew, kCacheFile);
                else std::remove(kCacheFileNew);
            }
        }
        std::free(data);
    }
    SDL_UnlockMutex(vk.cache_mutex);
}

void load_configs(void) {
    s32 queued = 0;
    bool valid = false;
    long valid_end = 8;
    FILE* f = pc_fopen_regular(kConfigsFile, "rb");
    if (f) {
        u32 header[2] = {0, 0};
        const bool whole = std::fread(header, 4, 2, f) == 2;
        if (whole && header[0] == kConfigsMagic && header[1] == PC_GX_CONFIG_WORDS) {
            valid = true;
            // Every whole record with a good checksum is known to be in the
            // file; the first bad one ends it. Only the newest
            // kConfigsQueuedMax are queued.
            s32 ring[kConfigsQueuedMax];
            s32 seen = 0;
            u32 record[kConfigRecordWords];
            while (std::fread(record, sizeof(record), 1, f) == 1) {
                if (record[kConfigRecordWords - 1] != record_sum(record, kConfigRecordWords - 1)) break;
                valid_end += static_cast<long>(sizeof(record));
                u32 key = 0;
                if (!vk_record_key(record[0], vk.per_key_pipelines ? 0u : vk.dynamic_fields, &key)) continue;
                PCVkPipeEntry* e = pipe_find(PC_VK_KIND_SPEC, key, &record[1], 1);
                if (!e || e->in_file) continue;
                e->in_file = 1;
                ring[seen++ % kConfigsQueuedMax] = static_cast<s32>(e - vk.pipe_table);
            }
            const s32 kept = seen < kConfigsQueuedMax ? seen : kConfigsQueuedMax;
            // First onto the stack, so built after every specialised
            // pipeline below: the uber variants that can draw these, one
            // for each raster key and stage count among them. A
            // configuration not built when drawn (a new one, or one of a
            // scene started before its turn) draws with one of these, and
            // no draw waits for a build.
            for (s32 i = seen - kept; i < seen; i++) {
                const PCVkPipeEntry* e = &vk.pipe_table[ring[i % kConfigsQueuedMax]];
                const s32 stages = uber_variant_stages(e->config);
                if (stages) variant_slot(e->key, stages);
            }
            // Oldest first onto the stack, so the worker takes the newest first.
            for (s32 i = seen - kept; i < seen; i++) {
                PCVkPipeEntry* e = &vk.pipe_table[ring[i % kConfigsQueuedMax]];
                if (SDL_AtomicGet(&e->state) == PC_VK_PIPE_EMPTY) {
                    queue_spec(e);
                    queued++;
                }
            }
            // Last onto the stack, so built first: the uber pipeline of each
            // raster key among them, which draws any of them until its own
            // is built. Left to a scene's first draw, its build (the
            // largest there is) would hold that frame.
            for (s32 i = seen - kept; i < seen; i++) {
                PCVkPipeEntry* u = pipe_find(PC_VK_KIND_UBER, vk.pipe_table[ring[i % kConfigsQueuedMax]].key, nullptr, 1);
                if (u && SDL_AtomicGet(&u->state) == PC_VK_PIPE_EMPTY) queue_spec(u);
            }
        } else if (whole && header[0] == kConfigsMagicOld) {
            printf("[PC/Vulkan] %s is of an older layout: it starts anew\n", kConfigsFile);
        }
        std::fclose(f);
    }
    FILE* out = nullptr;
    if (valid) {
        // A record cut short by an earlier crash or damaged goes with all
        // after it, so appends line up.
        struct stat st;
        if (stat(kConfigsFile, &st) == 0 && st.st_size > valid_end) {
            if (truncate(kConfigsFile, valid_end) != 0) valid = false;
        }
    }
    if (valid) {
        out = pc_fopen_regular(kConfigsFile, "ab");
    } else {
        out = pc_fopen_regular(kConfigsFile, "wb");
        if (out) {
            const u32 header[2] = {kConfigsMagic, PC_GX_CONFIG_WORDS};
            std::fwrite(header, 4, 2, out);
            std::fflush(out);
        }
    }
    SDL_LockMutex(vk.queue_mutex);
    vk.configs_file = out;
    SDL_UnlockMutex(vk.queue_mutex);
    if (queued) printf("[PC/Vulkan] %d pipelines of earlier runs queued\n", queued);
}

s32 pipelines_start(void) {
    load_cache();
    vk.pipe_table = static_cast<PCVkPipeEntry*>(std::calloc(PC_VK_PIPE_SLOTS, sizeof(PCVkPipeEntry)));
    vk.pipe_count = 0;
    return vk.pipe_table != nullptr;
}

void pipelines_shutdown(void) {
    if (vk.configs_file) std::fclose(vk.configs_file);
    vk.configs_file = nullptr;
    if (vk.pipe_table) {
        for (u32 i = 0; i < PC_VK_PIPE_SLOTS; i++) {
            if (vk.pipe_table[i].pipeline) vkDestroyPipeline(vk.device, vk.pipe_table[i].pipeline, nullptr);
        }
        std::free(vk.pipe_table);
    }
    vk.pipe_table = nullptr;
    vk.pipe_count = 0;
    if (vk.pipeline_cache) vkDestroyPipelineCache(vk.device, vk.pipeline_cache, nullptr);
    vk.pipeline_cache = VK_NULL_HANDLE;
}
