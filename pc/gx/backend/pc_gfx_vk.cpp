// Vulkan back end: opening (window, instance, surface, device, formats,
// sample count, swapchain), the back-end table, the swapchain's life
// (rebuilds, suspension, size and vsync changes), the failure report and
// shutdown.
#include "pc_gfx_vk.h"

#include "pc_gfx_internal.h"
#include "pc_gx_config.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_settings.h"

#include <SDL_vulkan.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace pc_vk_entry {
// These two stand outside the lists below. vkCreateInstance has to be fetched before an instance
// exists, and the features query is optional, whereas a null pointer from the instance or device
// list makes the open fail.
PFN_vkCreateInstance vkCreateInstance = nullptr;
PFN_vkGetPhysicalDeviceFeatures2KHR vkGetPhysicalDeviceFeatures2KHR = nullptr;
// Each list macro applies its argument to every function name it holds, so one list serves both to
// define the pointers here and to load them later.
#define PC_VK_DEFINE(name) PFN_##name name = nullptr;
PC_VK_INSTANCE_FUNCS(PC_VK_DEFINE)
PC_VK_DEVICE_FUNCS(PC_VK_DEFINE)
PC_VK_DYNAMIC_FUNCS(PC_VK_DEFINE)
#undef PC_VK_DEFINE
}  // namespace pc_vk_entry

// If set, it is called with 0 once vkCreateInstance is found, with 1 after the instance functions
// and with 2 after the device functions, so the pointers of that stage are filled by then.
void (*pc_vk_loaded_hook)(s32 stage) = nullptr;

// All state of the back end. Opening and shutdown fill it with zero bytes, so zero must stay a
// valid "not there" value for each field added.
PCVkState vk;
static PCGfxBackend s_backend;
// Kept outside vk because shutdown clears that record before it looks at this flag.
static s32 s_library_loaded = 0;

// ---------------------------------------------------------------------------
// Failure report

void vk_fail(const char* what, s32 code) {
    // After these three errors the run cannot go on. The switch to OpenGL is saved before pc_fatal
    // is called, so the next start finds it.
    if (code == VK_ERROR_OUT_OF_HOST_MEMORY || code == VK_ERROR_OUT_OF_DEVICE_MEMORY ||
        code == VK_ERROR_DEVICE_LOST) {
        fprintf(stderr, "[PC/Vulkan] %s failed (%d)\n", what, code);
        g_pc_settings.renderer = 0;
        pc_settings_save();
        pc_fatal("The graphics driver stopped (Vulkan: %s, error %d). The game will use OpenGL from the next "
                 "start (Settings > Video > Graphics API).",
                 what, code);
    }
    // The run goes on without drawing. Reported once; the next start uses
    // OpenGL rather than showing a black window again.
    if (!vk.failed) {
        fprintf(stderr, "[PC/Vulkan] %s failed (%d)\n", what, code);
        g_pc_settings.renderer = 0;
        pc_settings_save();
    }
    vk.failed = 1;
}

s32 pc_gfx_vk_failed(void) { return vk.failed; }

// ---------------------------------------------------------------------------
// Choices

s32 vk_device_score(VkPhysicalDeviceType type) {
    // The lowest score is 1, so in pick_device any type beats the starting best of 0.
    switch (type) {
    case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU: return 4;
    case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU: return 3;
    case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU: return 2;
    default: return 1;
    }
}

// Takes the first 8-bit UNORM format in the surface's own order. UNORM stores colours as the
// shader writes them, whereas an sRGB format would convert them once more. VK_FORMAT_UNDEFINED as
// the result means that nothing fits.
VkFormat vk_choose_surface_format(const VkSurfaceFormatKHR* formats, u32 count) {
    for (u32 i = 0; i < count; i++) {
        if ((formats[i].format == VK_FORMAT_B8G8R8A8_UNORM || formats[i].format == VK_FORMAT_R8G8B8A8_UNORM) &&
            formats[i].colorSpace == VK_COLOR_SPACE_SRGB_NONLINEAR_KHR)
            return formats[i].format;
    }
    // A single entry of VK_FORMAT_UNDEFINED is the surface's way of saying that it takes any
    // format.
    if (count == 1 && formats[0].format == VK_FORMAT_UNDEFINED) return VK_FORMAT_B8G8R8A8_UNORM;
    return VK_FORMAT_UNDEFINED;
}

// The Vulkan flag for a sample count has the same value as the count, so the number serves as its
// own mask. A request of 8 with 1 and 4 allowed (mask 5) gives 8 & 5 = 0, then 4 & 5 = 4, so 4.
// Requests of 0 or 1 give 1.
s32 vk_choose_samples(s32 requested, VkSampleCountFlags allowed) {
    static const s32 tries[3] = {8, 4, 2};
    for (s32 s : tries) {
        if (s <= requested && (allowed & static_cast<VkSampleCountFlags>(s))) return s;
    }
    return 1;
}

VkPresentModeKHR vk_choose_present_mode(s32 vsync, const VkPresentModeKHR* modes, u32 count) {
    // FIFO is the one mode every surface must offer, so it needs no look at the list and is also
    // the last resort below.
    if (vsync) return VK_PRESENT_MODE_FIFO_KHR;
    bool immediate = false, mailbox = false;
    for (u32 i = 0; i < count; i++) {
        if (modes[i] == VK_PRESENT_MODE_IMMEDIATE_KHR) immediate = true;
        if (modes[i] == VK_PRESENT_MODE_MAILBOX_KHR) mailbox = true;
    }
    // Immediate shows a frame without waiting for the display, so it comes first with vsync off;
    // mailbox still swaps at the refresh but does not hold up rendering.
    if (immediate) return VK_PRESENT_MODE_IMMEDIATE_KHR;
    if (mailbox) return VK_PRESENT_MODE_MAILBOX_KHR;
    return VK_PRESENT_MODE_FIFO_KHR;
}

u32 vk_choose_image_count(u32 min_count, u32 max_count) {
    // One image above the minimum leaves one to draw into while the others are held for display. A
    // maximum of 0 means no limit: minimum 2 gives 3 with maximum 0, but 2 with maximum 2.
    u32 n = min_count + 1;
    if (max_count != 0 && max_count < n) n = max_count;
    if (n > PC_VK_MAX_IMAGES) n = PC_VK_MAX_IMAGES;
    return n;
}

static s32 has_ext(const VkExtensionProperties* list, u32 count, const char* name) {
    for (u32 i = 0; i < count; i++) {
        if (std::strcmp(list[i].extensionName, name) == 0) return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Open steps

static s32 pick_device(void) {
    VkPhysicalDevice devices[16];
    u32 count = 16;
    VkResult r = vkEnumeratePhysicalDevices(vk.instance, &count, devices);
    // With more than 16 devices the call returns VK_INCOMPLETE, which is positive, and the first
    // 16 are considered.
    if (r < 0 || count == 0) return 0;
    s32 best = 0;
    VkPhysicalDevice chosen = VK_NULL_HANDLE;
    u32 family = 0;
    for (u32 d = 0; d < count; d++) {
        VkPhysicalDeviceProperties props;
        vkGetPhysicalDeviceProperties(devices[d], &props);
        u32 ext_count = 0;
        vkEnumerateDeviceExtensionProperties(devices[d], nullptr, &ext_count, nullptr);
        VkExtensionProperties* exts =
            static_cast<VkExtensionProperties*>(std::calloc(ext_count ? ext_count : 1, sizeof(VkExtensionProperties)));
        if (!exts) continue;
        vkEnumerateDeviceExtensionProperties(devices[d], nullptr, &ext_count, exts);
        const s32 swapchain = has_ext(exts, ext_count, VK_KHR_SWAPCHAIN_EXTENSION_NAME);
        std::free(exts);
        if (!swapchain) continue;
        const s32 score = vk_device_score(props.deviceType);
        // Equal scores keep the earlier device, so the first of two discrete cards wins.
        if (score <= best) continue;
        if (!pc_gx_varyings_fit((s32)props.limits.maxVertexOutputComponents,
                                (s32)props.limits.maxFragmentInputComponents)) {
            printf("[PC/VK] %s left out: it takes %u vertex output and %u fragment input components, the GX "
                   "shader needs %d\n", props.deviceName, props.limits.maxVertexOutputComponents,
                   props.limits.maxFragmentInputComponents, (int)(pc_gx_varying_slots() * 4));
            continue;
        }
        // The count first, then as many records: the device's own number,
        // not a guess at the largest.
        u32 family_count = 0;
        vkGetPhysicalDeviceQueueFamilyProperties(devices[d], &family_count, nullptr);
        if (family_count == 0) continue;
        VkQueueFamilyProperties* families =
            static_cast<VkQueueFamilyProperties*>(std::calloc(family_count, sizeof(VkQueueFamilyProperties)));
        if (!families) continue;
        vkGetPhysicalDeviceQueueFamilyProperties(devices[d], &family_count, families);
        for (u32 f = 0; f < family_count; f++) {
            // One family has to do both drawing and presenting, because create_device makes a
            // single queue and uses it for both.
            if (!(families[f].queueFlags & VK_QUEUE_GRAPHICS_BIT)) continue;
            VkBool32 present = VK_FALSE;
            if (vkGetPhysicalDeviceSurfaceSupportKHR(devices[d], f, vk.surface, &present) != VK_SUCCESS) continue;
            if (!present) continue;
            // The best score rises only once a usable family is found. A discrete card that cannot
            // present here leaves it alone, and an integrated one with score 3 can still be
            // chosen.
            best = score;
            chosen = devices[d];
            family = f;
            break;
        }
        std::free(families);
    }
    if (!chosen) return 0;
    vk.physical_device = chosen;
    vk.queue_family = family;
    // Kept for the later steps: pick_formats reads the sample limits from these properties, and
    // the opening takes the device name and version from them.
    vkGetPhysicalDeviceProperties(chosen, &vk.properties);
    vkGetPhysicalDeviceMemoryProperties(chosen, &vk.memory_properties);
    return 1;
}

// Which dynamic raster state the device offers: the extension and its
// features (asked through VK_KHR_get_physical_device_properties2, enabled
// with the instance when there). Fills the feature records to enable.
static void dynamic_state_support(const VkExtensionProperties* list, u32 count,
                                  VkPhysicalDeviceExtendedDynamicStateFeaturesEXT* eds,
                                  VkPhysicalDeviceExtendedDynamicState3FeaturesEXT* eds3) {
    *eds = {};
    *eds3 = {};
    eds->sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_EXTENDED_DYNAMIC_STATE_FEATURES_EXT;
    eds3->sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_EXTENDED_DYNAMIC_STATE_3_FEATURES_EXT;
    // Without the query function both records stay zero apart from their types, which reads as no
    // dynamic state.
    if (!vkGetPhysicalDeviceFeatures2KHR || !list) return;
    const bool has1 = has_ext(list, count, VK_EXT_EXTENDED_DYNAMIC_STATE_EXTENSION_NAME);
    const bool has3 = has_ext(list, count, VK_EXT_EXTENDED_DYNAMIC_STATE_3_EXTENSION_NAME);
    VkPhysicalDeviceFeatures2 f = {};
    f.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2;
    // Points at the end of the query chain. With both extensions the chain is f, eds, eds3; with
    // the third alone it is f, eds3. A record goes in only if the device lists its extension.
    void** next = &f.pNext;
    if (has1) {
        *next = eds;
        next = &eds->pNext;
    }
    if (has3) *next = eds3;
    if (has1 || has3) vkGetPhysicalDeviceFeatures2KHR(vk.physical_device, &f);
    // The links served the query alone; create_device chains the records afresh for what it
    // enables.
    eds->pNext = nullptr;
    eds3->pNext = nullptr;
    // The three blend features count together: if one is missing, none is used.
    const bool blend = eds3->extendedDynamicState3ColorBlendEnable && eds3->extendedDynamicState3ColorBlendEquation &&
                       eds3->extendedDynamicState3ColorWriteMask;
    // Only what is used is enabled.
    VkPhysicalDeviceExtendedDynamicState3FeaturesEXT used = {};
    used.sType = eds3->sType;
    used.extendedDynamicState3ColorBlendEnable = used.extendedDynamicState3ColorBlendEquation =
        used.extendedDynamicState3ColorWriteMask = blend ? VK_TRUE : VK_FALSE;
    *eds3 = used;
    if (!has1) eds->extendedDynamicState = VK_FALSE;
}

// Whether the device takes a texture unit with no image (a null descriptor),
// asked as the dynamic state is; fills the feature record to enable.
static bool null_descriptor_support(const VkExtensionProperties* list, u32 count,
                                    VkPhysicalDeviceRobustness2FeaturesEXT* robust) {
    *robust = {};
    robust->sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ROBUSTNESS_2_FEATURES_EXT;
    // An early return leaves the record with every feature off.
    if (!vkGetPhysicalDeviceFeatures2KHR || !list || !has_ext(list, count, VK_EXT_ROBUSTNESS_2_EXTENSION_NAME))
        return false;
    VkPhysicalDeviceFeatures2 f = {};
    f.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2;
    f.pNext = robust;
    vkGetPhysicalDeviceFeatures2KHR(vk.physical_device, &f);
    // The answer is taken out before the record is cleared, since the query may have set its other
    // features too.
    const bool null_descriptor = robust->nullDescriptor == VK_TRUE;
    // Only what is used is enabled: the robust accesses cost every read.
    *robust = {};
    robust->sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ROBUSTNESS_2_FEATURES_EXT;
    robust->nullDescriptor = null_descriptor ? VK_TRUE : VK_FALSE;
    return null_descriptor;
}

static s32 create_device(void) {
    VkPhysicalDeviceFeatures supported = {};
    vkGetPhysicalDeviceFeatures(vk.physical_device, &supported);
    VkPhysicalDeviceFeatures enabled = {};
    // Asking for a feature the device lacks makes vkCreateDevice fail, so the supported values are
    // copied. The flags in vk record what was enabled.
    enabled.wideLines = supported.wideLines;
    enabled.textureCompressionBC = supported.textureCompressionBC;
    vk.wide_lines = supported.wideLines ? 1 : 0;
    vk.bc_textures = supported.textureCompressionBC ? 1 : 0;

    const float priority = 1.0f;
    VkDeviceQueueCreateInfo queue = {};
    queue.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
    queue.queueFamilyIndex = vk.queue_family;
    queue.queueCount = 1;
    queue.pQueuePriorities = &priority;

    // Room for the swapchain extension and the four optional ones added below. A further optional
    // extension needs a larger array.
    const char* exts[5] = {VK_KHR_SWAPCHAIN_EXTENSION_NAME};
    u32 ext_total = 0;
    vkEnumerateDeviceExtensionProperties(vk.physical_device, nullptr, &ext_total, nullptr);
    u32 ext_count = 1;
    VkPhysicalDeviceExtendedDynamicStateFeaturesEXT eds;
    VkPhysicalDeviceExtendedDynamicState3FeaturesEXT eds3;
    VkExtensionProperties* list =
        static_cast<VkExtensionProperties*>(std::calloc(ext_total ? ext_total : 1, sizeof(VkExtensionProperties)));
    if (list) vkEnumerateDeviceExtensionProperties(vk.physical_device, nullptr, &ext_total, list);
    // If the list could not be allocated, both helpers are given null and a count of 0 and report
    // no support, so the device is still made without the extras.
    dynamic_state_support(list, list ? ext_total : 0, &eds, &eds3);
    VkPhysicalDeviceRobustness2FeaturesEXT robust;
    const bool use_null = null_descriptor_support(list, list ? ext_total : 0, &robust);
    // Vulkan requires this extension to be enabled wherever a device lists it.
    if (list && has_ext(list, ext_total, "VK_KHR_portability_subset")) exts[ext_count++] = "VK_KHR_portability_subset";
    std::free(list);
    const s32 use_eds = eds.extendedDynamicState ? 1 : 0;
    const s32 use_eds3 = eds3.extendedDynamicState3ColorBlendEnable ? 1 : 0;
    // Each record is put in front of the chain, so with all three in use it runs robust, eds,
    // eds3. The records are locals, which is enough because vkCreateDevice reads them during the
    // call.
    void* feature_chain = nullptr;
    if (use_eds3) {
        exts[ext_count++] = VK_EXT_EXTENDED_DYNAMIC_STATE_3_EXTENSION_NAME;
        feature_chain = &eds3;
    }
    if (use_eds) {
        exts[ext_count++] = VK_EXT_EXTENDED_DYNAMIC_STATE_EXTENSION_NAME;
        eds.pNext = feature_chain;
        feature_chain = &eds;
    }
    if (use_null) {
        exts[ext_count++] = VK_EXT_ROBUSTNESS_2_EXTENSION_NAME;
        robust.pNext = feature_chain;
        feature_chain = &robust;
    }

    VkDeviceCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
    info.pNext = feature_chain;
    info.queueCreateInfoCount = 1;
    info.pQueueCreateInfos = &queue;
    info.enabledExtensionCount = ext_count;
    info.ppEnabledExtensionNames = exts;
    // The 1.0 features go in here. That is allowed because the chain holds no
    // VkPhysicalDeviceFeatures2 record.
    info.pEnabledFeatures = &enabled;
    if (vkCreateDevice(vk.physical_device, &info, nullptr, &vk.device) != VK_SUCCESS) {
        vk.device = VK_NULL_HANDLE;
        return 0;
    }
    bool ok = true;
// One missing function clears ok, but the loop goes on, so the remaining pointers are set too.
#define PC_VK_LOAD_DEVICE(name)                                                                                 \
    name = reinterpret_cast<PFN_##name>(vkGetDeviceProcAddr(vk.device, #name));                                 \
    if (!name) ok = false;
    PC_VK_DEVICE_FUNCS(PC_VK_LOAD_DEVICE)
#undef PC_VK_LOAD_DEVICE
    // The optional ones: a missing one turns its fields back to per-key
    // pipelines.
#define PC_VK_LOAD_DYNAMIC(name)                                                                                \
    name = reinterpret_cast<PFN_##name>(vkGetDeviceProcAddr(vk.device, #name));
    PC_VK_DYNAMIC_FUNCS(PC_VK_LOAD_DYNAMIC)
#undef PC_VK_LOAD_DYNAMIC
    const bool dyn_ok = vkCmdSetCullModeEXT && vkCmdSetDepthTestEnableEXT && vkCmdSetDepthWriteEnableEXT &&
             vkCmdSetDepthCompareOpEXT && vkCmdSetPrimitiveTopologyEXT;
    // Dynamic state counts only if it was enabled on the device and all its functions were found.
    const s32 eds_ready = use_eds && dyn_ok;
    const s32 eds3_ready =
        use_eds3 && vkCmdSetColorBlendEnableEXT && vkCmdSetColorBlendEquationEXT && vkCmdSetColorWriteMaskEXT;
    vk.dynamic_fields = vk_dynamic_fields(eds_ready, eds3_ready);
    vk.null_descriptor = use_null ? 1 : 0;
    if (!ok) {
        // The shutdown that follows needs every device function; without
        // them the device goes here and the shutdown skips the device part.
        auto destroy = reinterpret_cast<PFN_vkDestroyDevice>(vkGetDeviceProcAddr(vk.device, "vkDestroyDevice"));
        // Fetched by itself, because the pointer from the list may be the one that is missing.
        if (destroy) destroy(vk.device, nullptr);
        vk.device = VK_NULL_HANDLE;
        return 0;
    }
    if (pc_vk_loaded_hook) pc_vk_loaded_hook(2);
    vkGetDeviceQueue(vk.device, vk.queue_family, 0, &vk.queue);
    return 1;
}

static s32 pick_formats(void) {
    u32 count = 0;
    VkResult r = vkGetPhysicalDeviceSurfaceFormatsKHR(vk.physical_device, vk.surface, &count, nullptr);
    if (r < 0 || count == 0) return 0;
    VkSurfaceFormatKHR* formats = static_cast<VkSurfaceFormatKHR*>(std::calloc(count, sizeof(VkSurfaceFormatKHR)));
    if (!formats) return 0;
    // VK_INCOMPLETE where the list grew in between: the first `count` are
    // still the surface's.
    r = vkGetPhysicalDeviceSurfaceFormatsKHR(vk.physical_device, vk.surface, &count, formats);
    vk.color_format = (r < 0 || count == 0) ? VK_FORMAT_UNDEFINED : vk_choose_surface_format(formats, count);
    std::free(formats);
    if (vk.color_format == VK_FORMAT_UNDEFINED) return 0;

    // In order of preference. The first one the device can use as a depth attachment is taken, and
    // with none the open fails.
    static const VkFormat depths[3] = {VK_FORMAT_D24_UNORM_S8_UINT, VK_FORMAT_X8_D24_UNORM_PACK32,
                                       VK_FORMAT_D32_SFLOAT};
    vk.depth_format = VK_FORMAT_UNDEFINED;
    for (VkFormat f : depths) {
        VkFormatProperties props = {};
        vkGetPhysicalDeviceFormatProperties(vk.physical_device, f, &props);
        if (props.optimalTilingFeatures & VK_FORMAT_FEATURE_DEPTH_STENCIL_ATTACHMENT_BIT) {
            vk.depth_format = f;
            break;
        }
    }
    if (vk.depth_format == VK_FORMAT_UNDEFINED) return 0;

    // Colour and depth of a pass are drawn with the same sample count, so both must allow it:
    // colour 1, 2, 4, 8 (15) and depth 1, 4 (5) leave 5, and a request of 8 ends at 4.
    const VkSampleCountFlags allowed =
        vk.properties.limits.framebufferColorSampleCounts & vk.properties.limits.framebufferDepthSampleCounts;
    vk.samples = vk_choose_samples(vk.requested_samples, allowed);
    // A request of 0 means no MSAA and is the same as 1 sample, so it must not be reported as
    // unavailable.
    const s32 request = vk.requested_samples < 1 ? 1 : vk.requested_samples;
    if (vk.samples != request)
        printf("[PC] MSAA %dx is not available, using %dx\n", vk.requested_samples, vk.samples == 1 ? 0 : vk.samples);
    return 1;
}

// ---------------------------------------------------------------------------
// Swapchain

s32 swapchain_create(void) {
    // vk_suspend takes the surface away. Returning 0 here makes swapchain_recreate keep its
    // request for a later try.
    if (!vk.surface) return 0;
    VkSurfaceCapabilitiesKHR caps;
    if (vkGetPhysicalDeviceSurfaceCapabilitiesKHR(vk.physical_device, vk.surface, &caps) != VK_SUCCESS) return 0;
    vk.current_transform = caps.currentTransform;

    VkExtent2D extent = caps.currentExtent;
    // This value means that the surface leaves the size to the swapchain, so the window's drawable
    // size is used, at least 1 by 1.
    if (extent.width == 0xFFFFFFFFu) {
        s32 w = 0, h = 0;
        SDL_Vulkan_GetDrawableSize(vk.window, &w, &h);
        extent.width = static_cast<u32>(w < 1 ? 1 : w);
        extent.height = static_cast<u32>(h < 1 ? 1 : h);
    }
    // A window without area, such as a minimised one on some systems, cannot have a swapchain.
    if (extent.width == 0 || extent.height == 0) return 0;

    VkSwapchainCreateInfoKHR info = {};
    info.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR;
    info.surface = vk.surface;
    info.minImageCount = vk_choose_image_count(caps.minImageCount, caps.maxImageCount);
    info.imageFormat = vk.color_format;
    info.imageColorSpace = VK_COLOR_SPACE_SRGB_NONLINEAR_KHR;
    info.imageExtent = extent;
    info.imageArrayLayers = 1;
    // The transfer usage lets the images be copied from as well as drawn to.
    info.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
    info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.preTransform = (caps.supportedTransforms & VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR)
                            ? VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR
                            : caps.currentTransform;
    // Opaque is preferred because the window system then ignores the alpha left in the image; the
    // others are taken only where it is not offered.
    if (caps.supportedCompositeAlpha & VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR)
        info.compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    else if (caps.supportedCompositeAlpha & VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR)
        info.compositeAlpha = VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR;
    else
        info.compositeAlpha = VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR;
    info.clipped = VK_TRUE;
    // Naming the old swapchain lets the driver hand over its resources. It is null on the first
    // build and after a suspension.
    info.oldSwapchain = vk.swapchain;
    VkPresentModeKHR modes[16];
    u32 mode_count = 0;
    // With vsync on, vk_choose_present_mode does not look at the list, so the surface is not
    // asked. A failed query gives a count of 0, which leads to FIFO.
    if (!vk.vsync) {
        mode_count = 16;
        if (vkGetPhysicalDeviceSurfacePresentModesKHR(vk.physical_device, vk.surface, &mode_count, modes) < 0)
            mode_count = 0;
    }
    info.presentMode = vk_choose_present_mode(vk.vsync, modes, mode_count);

    VkSwapchainKHR old = vk.swapchain;
    VkSwapchainKHR made = VK_NULL_HANDLE;
    if (vkCreateSwapchainKHR(vk.device, &info, nullptr, &made) != VK_SUCCESS) {
        vk.swapchain = old;
        return 0;
    }
    // The old swapchain can go only now, since the creation above still referred to it.
    if (old) vkDestroySwapchainKHR(vk.device, old, nullptr);
    vk.swapchain = made;
    vk.width = static_cast<s32>(extent.width);
    vk.height = static_cast<s32>(extent.height);

    // The count first: a swapchain of more images than the tables hold
    // would hand out indices past them, so it is not used.
    u32 count = 0;
    if (vkGetSwapchainImagesKHR(vk.device, vk.swapchain, &count, nullptr) != VK_SUCCESS || count == 0) return 0;
    if (count > PC_VK_MAX_IMAGES) {
        // The count is passed where an error code is expected. Being positive, it matches none of
        // the fatal codes, so vk_fail marks the back end as failed and the run goes on.
        vk_fail("vkGetSwapchainImagesKHR (too many images)", static_cast<s32>(count));
        return 0;
    }
    if (vkGetSwapchainImagesKHR(vk.device, vk.swapchain, &count, vk.images) != VK_SUCCESS) return 0;
    vk.image_count = count;

    // The multisampled image exists only between drawing and the resolve into the swapchain image,
    // hence the transient usage, which can save memory on tiled GPUs.
    if (vk.samples > 1 &&
        !make_image(vk.color_format, vk.width, vk.height, 1, vk.samples,
                    VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSIENT_ATTACHMENT_BIT,
                    VK_IMAGE_ASPECT_COLOR_BIT, &vk.msaa_image, &vk.msaa_view, &vk.msaa_alloc))
        return 0;
    if (!make_image(vk.depth_format, vk.width, vk.height, 1, vk.samples, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT,
                    VK_IMAGE_ASPECT_DEPTH_BIT, &vk.depth_image, &vk.depth_view, &vk.depth_alloc))
        return 0;

    VkRenderPass pass = render_pass(0, 0, 1);
    if (!pass) return 0;
    for (u32 i = 0; i < vk.image_count; i++) {
        VkImageViewCreateInfo vi = {};
        vi.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
        vi.image = vk.images[i];
        vi.viewType = VK_IMAGE_VIEW_TYPE_2D;
        vi.format = vk.color_format;
        vi.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        if (vkCreateImageView(vk.device, &vi, nullptr, &vk.image_views[i]) != VK_SUCCESS) return 0;
        // The order has to match the render pass: colour, depth and, with MSAA, the swapchain
        // image last as the resolve target. Without MSAA the swapchain image is itself the colour
        // attachment.
        VkImageView att[3];
        u32 n = 2;
        if (vk.samples > 1) {
            att[0] = vk.msaa_view;
            att[1] = vk.depth_view;
            att[2] = vk.image_views[i];
            n = 3;
        } else {
            att[0] = vk.image_views[i];
            att[1] = vk.depth_view;
        }
        VkFramebufferCreateInfo fi = {};
        fi.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
        fi.renderPass = pass;
        fi.attachmentCount = n;
        fi.pAttachments = att;
        fi.width = extent.width;
        fi.height = extent.height;
        fi.layers = 1;
        if (vkCreateFramebuffer(vk.device, &fi, nullptr, &vk.framebuffers[i]) != VK_SUCCESS) return 0;
        // New images have no defined contents or layout, so the first transition has to start from
        // undefined.
        vk.image_layouts[i] = VK_IMAGE_LAYOUT_UNDEFINED;
    }
    // Reached only when every part was made. After an earlier return the parts already made stay
    // in vk, where swapchain_destroy finds them.
    vk.needs_recreate = 0;
    return 1;
}

// Copes with a half-built set, since each handle is tested and then cleared, which also makes a
// second call harmless. With keep_swapchain set, the swapchain itself stays so that
// swapchain_create can pass it on as the old one.
void swapchain_destroy(s32 keep_swapchain) {
    if (!vk.device) return;
    // Runs over the whole table and not up to image_count, so leftovers of a failed build are
    // found whatever the count says. Framebuffers go before the views they refer to.
    for (u32 i = 0; i < PC_VK_MAX_IMAGES; i++) {
        if (vk.framebuffers[i]) vkDestroyFramebuffer(vk.device, vk.framebuffers[i], nullptr);
        if (vk.image_views[i]) vkDestroyImageView(vk.device, vk.image_views[i], nullptr);
        vk.framebuffers[i] = VK_NULL_HANDLE;
        vk.image_views[i] = VK_NULL_HANDLE;
    }
    vk.image_count = 0;
    if (vk.depth_view) vkDestroyImageView(vk.device, vk.depth_view, nullptr);
    if (vk.depth_image) vkDestroyImage(vk.device, vk.depth_image, nullptr);
    alloc_free(&vk.depth_alloc);
    vk.depth_view = VK_NULL_HANDLE;
    vk.depth_image = VK_NULL_HANDLE;
    if (vk.msaa_view) vkDestroyImageView(vk.device, vk.msaa_view, nullptr);
    if (vk.msaa_image) vkDestroyImage(vk.device, vk.msaa_image, nullptr);
    alloc_free(&vk.msaa_alloc);
    vk.msaa_view = VK_NULL_HANDLE;
    vk.msaa_image = VK_NULL_HANDLE;
    if (!keep_swapchain && vk.swapchain) {
        vkDestroySwapchainKHR(vk.device, vk.swapchain, nullptr);
        vk.swapchain = VK_NULL_HANDLE;
    }
}

void swapchain_recreate(void) {
    // Frames still on the GPU may use the framebuffers and depth image, so it has to be idle
    // before they are destroyed.
    vkDeviceWaitIdle(vk.device);
    swapchain_destroy(1);
    if (!swapchain_create()) vk.needs_recreate = 1;
}

// Decides whether a suboptimal report calls for a rebuild. Some surfaces report it on every frame,
// so the swapchain is rebuilt only if the transform or size really differs, or if the surface
// cannot be asked.
void vk_suboptimal(void) {
    const u32 now = SDL_GetTicks();
    // Checks at most every 500 ms. The unsigned difference stays right when the tick counter
    // wraps: from 0xFFFFFF00 to 0x100 it gives 512.
    if (vk.last_suboptimal_check && now - vk.last_suboptimal_check < 500) return;
    // Zero stands for "never checked", so a tick of 0 is stored as 1.
    vk.last_suboptimal_check = now ? now : 1;
    VkSurfaceCapabilitiesKHR caps;
    if (vkGetPhysicalDeviceSurfaceCapabilitiesKHR(vk.physical_device, vk.surface, &caps) != VK_SUCCESS) {
        vk.needs_recreate = 1;
        return;
    }
    if (caps.currentTransform != vk.current_transform) vk.needs_recreate = 1;
    // Where the surface reports no size of its own there is nothing to compare.
    if (caps.currentExtent.width != 0xFFFFFFFFu &&
        (static_cast<s32>(caps.currentExtent.width) != vk.width ||
         static_cast<s32>(caps.currentExtent.height) != vk.height))
        vk.needs_recreate = 1;
}

// The swapchain must be destroyed before its surface, so it is not kept here as it is in a
// rebuild. The device and the resources made from it stay.
void vk_suspend(void) {
    vkDeviceWaitIdle(vk.device);
    swapchain_destroy(0);
    if (vk.surface) vkDestroySurfaceKHR(vk.instance, vk.surface, nullptr);
    vk.surface = VK_NULL_HANDLE;
    vk.suspended = 1;
    vk.suspend_requested = 0;
}

void pc_gfx_vk_event(const SDL_Event* event) {
    if (!vk.device || !event) return;
    switch (event->type) {
    case SDL_APP_WILLENTERBACKGROUND:
        // Saved first, because the system may end an app in the background without further notice.
        save_cache();
        vk.suspend_requested = 1;
        // A frame that has acquired an image still needs the swapchain, so nothing is torn down
        // under it; the request then stays set in vk.
        if (!vk.frames[vk.frame_index].acquired) vk_suspend();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        // Also withdraws a suspension that was asked for but not yet carried out.
        vk.suspend_requested = 0;
        vk.suspended = 0;
        vk.needs_recreate = 1;
        break;
    case SDL_WINDOWEVENT:
        if (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) vk.needs_recreate = 1;
        break;
    default: break;
    }
}

// Not a plain query: a size other than the swapchain's also asks for a rebuild, which catches
// changes that came without a window event. Either pointer may be null.
static void vk_drawable_size(s32* width, s32* height) {
    s32 w = 0, h = 0;
    if (vk.window) SDL_Vulkan_GetDrawableSize(vk.window, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
    if (w != vk.width || h != vk.height) vk.needs_recreate = 1;
}

static void vk_set_vsync(s32 on) {
    // Brought to 0 or 1 first, so that another non-zero value does not look like a change. The
    // present mode is fixed when a swapchain is made, hence the rebuild on a real one.
    on = on ? 1 : 0;
    if (on != vk.vsync) {
        vk.vsync = on;
        vk.needs_recreate = 1;
    }
}

// ---------------------------------------------------------------------------
// Shutdown

void vk_shutdown(void) {
    // Also cleans up after an open that stopped part way, so each part is tested before it is
    // destroyed. Without a device, all that was made from it is skipped.
    if (vk.device) {
        vkDeviceWaitIdle(vk.device);
        // The worker builds pipelines, so it has to be finished before the cache is saved and the
        // pipelines are destroyed.
        worker_stop_join();
        save_cache();
        pipelines_shutdown();
        garbage_collect(1);
        swapchain_destroy(0);
        for (u32 i = 0; i < PC_VK_RENDER_PASSES; i++) {
            if (vk.render_passes[i]) vkDestroyRenderPass(vk.device, vk.render_passes[i], nullptr);
        }
        frames_destroy();
        for (u32 i = 0; i < PC_VK_SAMPLERS; i++) {
            if (vk.samplers[i]) vkDestroySampler(vk.device, vk.samplers[i], nullptr);
        }
        draw_destroy();
        layouts_destroy();
        host_buffer_free(&vk.quad_indices);
        host_buffer_free(&vk.readback);
        vk_memory_shutdown();
        std::free(vk.spec_queue);
        // Everything made from the device has to be gone by this point.
        vkDestroyDevice(vk.device, nullptr);
    }
    // An open that failed early may not have loaded these functions, so the pointers are tested
    // along with the handles.
    if (vk.surface && vkDestroySurfaceKHR) vkDestroySurfaceKHR(vk.instance, vk.surface, nullptr);
    if (vk.instance && vkDestroyInstance) vkDestroyInstance(vk.instance, nullptr);
    if (vk.queue_mutex) SDL_DestroyMutex(vk.queue_mutex);
    if (vk.cache_mutex) SDL_DestroyMutex(vk.cache_mutex);
    if (vk.queue_cond) SDL_DestroyCond(vk.queue_cond);
    if (vk.built_cond) SDL_DestroyCond(vk.built_cond);
    // This also drops the window handle without destroying the window; a caller that still needs
    // it must take a copy first.
    std::memset(&vk, 0, sizeof(vk));
    // The loaded functions live in this library, so it is released after the last Vulkan call.
    if (s_library_loaded) {
        SDL_Vulkan_UnloadLibrary();
        s_library_loaded = 0;
    }
}

// ---------------------------------------------------------------------------
// Open

static bool instance_has_ext(PFN_vkGetInstanceProcAddr get_proc, const char* name) {
    // This function may be fetched without an instance, which is needed here as none exists yet.
    auto enumerate = reinterpret_cast<PFN_vkEnumerateInstanceExtensionProperties>(
        get_proc(VK_NULL_HANDLE, "vkEnumerateInstanceExtensionProperties"));
    if (!enumerate) return false;
    u32 count = 0;
    if (enumerate(nullptr, &count, nullptr) != VK_SUCCESS || count == 0) return false;
    VkExtensionProperties* list = static_cast<VkExtensionProperties*>(std::calloc(count, sizeof(VkExtensionProperties)));
    if (!list) return false;
    // Accepts VK_INCOMPLETE too, since the entries that did arrive can still be searched.
    const bool found = enumerate(nullptr, &count, list) >= 0 && has_ext(list, count, name);
    std::free(list);
    return found;
}

static s32 open_steps(const char* title, s32 width, s32 height, u32 flags, s32 samples) {
    (void)title;
    (void)width;
    (void)height;
    (void)flags;
    // Runs the steps in the order of their needs and stops at the first failure. It cleans up
    // nothing itself: what was made is in vk, and pc_gfx_vk_open calls vk_shutdown.
    auto get_proc = reinterpret_cast<PFN_vkGetInstanceProcAddr>(SDL_Vulkan_GetVkGetInstanceProcAddr());
    if (!get_proc) return 0;
    vkCreateInstance = reinterpret_cast<PFN_vkCreateInstance>(get_proc(VK_NULL_HANDLE, "vkCreateInstance"));
    if (!vkCreateInstance) return 0;
    if (pc_vk_loaded_hook) pc_vk_loaded_hook(0);
    // SDL may fill 16 names; the seventeenth place is for the one that may be added below.
    const char* ext_names[17];
    unsigned int ext_count = 16;
    if (!SDL_Vulkan_GetInstanceExtensions(vk.window, &ext_count, ext_names)) return 0;
    // Device features beyond 1.0 (the dynamic raster state) are asked
    // through this one; without it they are simply not used.
    const bool features2 = instance_has_ext(get_proc, VK_KHR_GET_PHYSICAL_DEVICE_PROPERTIES_2_EXTENSION_NAME);
    bool listed = false;
    for (unsigned int i = 0; i < ext_count; i++)
        listed = listed || std::strcmp(ext_names[i], VK_KHR_GET_PHYSICAL_DEVICE_PROPERTIES_2_EXTENSION_NAME) == 0;
    // Added only if the loader offers it and SDL has not named it already.
    if (features2 && !listed) ext_names[ext_count++] = VK_KHR_GET_PHYSICAL_DEVICE_PROPERTIES_2_EXTENSION_NAME;

    VkApplicationInfo app = {};
    app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    app.pApplicationName = "Pellavine Ivra";
    app.pEngineName = "ostrel-port";
    // The instance asks for Vulkan 1.0, so later abilities come through extensions and their
    // suffixed function names.
    app.apiVersion = VK_API_VERSION_1_0;
    VkInstanceCreateInfo ii = {};
    ii.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    ii.pApplicationInfo = &app;
    ii.enabledExtensionCount = ext_count;
    ii.ppEnabledExtensionNames = ext_names;
    if (vkCreateInstance(&ii, nullptr, &vk.instance) != VK_SUCCESS) {
        vk.instance = VK_NULL_HANDLE;
        return 0;
    }
    bool ok = true;
#define PC_VK_LOAD_INSTANCE(name)                                                                               \
    name = reinterpret_cast<PFN_##name>(get_proc(vk.instance, #name));                                          \
    if (!name) ok = false;
    // These can be fetched only with an instance, which is why they are loaded after it is made.
    PC_VK_INSTANCE_FUNCS(PC_VK_LOAD_INSTANCE)
#undef PC_VK_LOAD_INSTANCE
    if (!ok) return 0;
    vkGetPhysicalDeviceFeatures2KHR =
        features2 ? reinterpret_cast<PFN_vkGetPhysicalDeviceFeatures2KHR>(
                        get_proc(vk.instance, "vkGetPhysicalDeviceFeatures2KHR"))
                  : nullptr;
    if (pc_vk_loaded_hook) pc_vk_loaded_hook(1);

    // Comes before pick_device, which asks each queue family whether it can present to this
    // surface.
    if (!SDL_Vulkan_CreateSurface(vk.window, vk.instance, &vk.surface)) {
        vk.surface = VK_NULL_HANDLE;
        return 0;
    }
    // Set before the calls below, as pick_formats reads the sample request and swapchain_create
    // the vsync setting.
    vk.requested_samples = samples;
    vk.vsync = g_pc_settings.vsync ? 1 : 0;

    // The order matters: the device is made on the chosen hardware and queue family, and the
    // formats are asked of that hardware.
    if (!pick_device() || !create_device() || !pick_formats() || !layouts() || !frames_create()) return 0;
    if (!pipelines_start()) return 0;

    const u64 quad_bytes = PC_GFX_QUAD_INDEX_COUNT * sizeof(u16);
    if (!host_buffer(&vk.quad_indices, quad_bytes, VK_BUFFER_USAGE_INDEX_BUFFER_BIT)) return 0;
    std::memcpy(vk.quad_indices.mapping, pc_gfx_quad_indices(), quad_bytes);
    vk.quad_buffer = vk.quad_indices.buffer;

    // Comes last because it needs the formats and sample count and makes images, a render pass and
    // framebuffers of its own.
    if (!swapchain_create()) return 0;
    return 1;
}

s32 pc_gfx_vk_open(const char* title, s32 width, s32 height, u32 sdl_flags, s32 samples) {
    // Whatever vk held is lost here, so an earlier opening must have been shut down first.
    std::memset(&vk, 0, sizeof(vk));
    if (SDL_Vulkan_LoadLibrary(nullptr) != 0) {
        printf("[PC/Vulkan] no Vulkan here: %s\n", SDL_GetError());
        return 0;
    }
    s_library_loaded = 1;
    // The Vulkan flag has to be given when the window is made. An OpenGL window would not do, so
    // this back end makes its own.
    vk.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 sdl_flags | SDL_WINDOW_VULKAN);
    if (!vk.window) {
        printf("[PC/Vulkan] window: %s\n", SDL_GetError());
        SDL_Vulkan_UnloadLibrary();
        s_library_loaded = 0;
        return 0;
    }
    if (!open_steps(title, width, height, sdl_flags, samples)) {
        pc_warn("[PC/Vulkan] cannot start Vulkan here\n");
        pc_gfx_set_backend(nullptr);
        // vk_shutdown clears vk, so the window is remembered here. It is destroyed afterwards
        // because the surface made from it has to go first.
        SDL_Window* window = vk.window;
        vk_shutdown();
        SDL_DestroyWindow(window);
        return 0;
    }

    // Published only after every step has worked, so a failed open leaves the global window
    // untouched.
    g_pc_window = vk.window;
    // Table entries that are not set below stay null.
    std::memset(&s_backend, 0, sizeof(s_backend));
    s_backend.shutdown = vk_shutdown;
    s_backend.drawable_size = vk_drawable_size;
    s_backend.set_vsync = vk_set_vsync;
    s_backend.present = vk_present;
    s_backend.tex_image = vk_tex_image;
    s_backend.tex_subimage = vk_tex_subimage;
    s_backend.tex_mipmap = vk_tex_mipmap;
    s_backend.tex_free = vk_tex_free;
    s_backend.clear = vk_clear;
    s_backend.draw_gx = vk_draw_gx;
    s_backend.prepare_gx = prepare_spec;
    s_backend.await_gx = await_scene;
    s_backend.draw_ui = vk_draw_ui;
    s_backend.read_pixels = vk_read_pixels;
    const u32 v = vk.properties.apiVersion;
    // The version packs major, minor and patch from bit 22, bit 12 and bit 0: 4206816 reads as
    // 1.3.224.
    snprintf(s_backend.device_name, sizeof(s_backend.device_name), "%.120s, Vulkan %u.%u.%u",
             vk.properties.deviceName, v >> 22, (v >> 12) & 0x3FF, v & 0xFFF);
    // Vulkan has one feature for all BC formats, so both flags follow it.
    s_backend.has_bc7 = s_backend.has_s3tc = static_cast<u32>(vk.bc_textures);
    // Installed before the two textures below are made, so that their uploads go to Vulkan.
    pc_gfx_set_backend(&s_backend);

    static const u8 kBlack[4] = {0, 0, 0, 255};
    static const u8 kWhite[4] = {255, 255, 255, 255};
    vk.black_texture = pc_gfx_tex_new();
    pc_gfx_tex_upload(vk.black_texture, 1, 1, PC_GFX_TEXFMT_RGBA8, kBlack, sizeof(kBlack), PC_GFX_FILTER_NEAREST);
    vk.white_texture = pc_gfx_tex_new();
    pc_gfx_tex_upload(vk.white_texture, 1, 1, PC_GFX_TEXFMT_RGBA8, kWhite, sizeof(kWhite), PC_GFX_FILTER_NEAREST);

    // The result is not looked at, since the call also fails when the directory already exists.
    mkdir("shader_cache", 0755);
    vk.queue_mutex = SDL_CreateMutex();
    vk.cache_mutex = SDL_CreateMutex();
    vk.queue_cond = SDL_CreateCond();
    // The worker is optional: without it worker_count stays 0 and the line below reports the
    // specialized pipelines as off.
    if (g_pc_settings.specialized_shaders && vk.queue_mutex && vk.queue_cond) worker_start();

    printf("[PC/Vulkan] %s; %s, %dx MSAA, specialized pipelines %s\n", s_backend.device_name,
           vk.color_format == VK_FORMAT_B8G8R8A8_UNORM ? "BGRA" : "RGBA", vk.samples < 2 ? 0 : vk.samples,
           vk.worker_count ? "on (built on a thread)" : "off");
    return 1;
}
