// The UI shader sources checked by glslangValidator, each with the OpenGL
// prelude the program puts before it, and with a Vulkan-style prelude
// (push-constant block, descriptor-set texture, flipped clip y) to show the
// same text serves both back ends unchanged.
#include "pc_gfx_internal.h"
#include "pc_shader_sources.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

const char kVulkanPrelude[] =
    "#version 450\n"
    "#define CLIP_FLIP_Y 1\n"
    "#define VS_IN(n) layout(location = n) in\n"
    "#define VARYING_OUT(n) layout(location = n) out\n"
    "#define VARYING_IN(n) layout(location = n) in\n"
    "#define FRAG_OUT layout(location = 0) out vec4\n"
    "#define DATA_BLOCK(b, name, type, var, n) layout(push_constant) uniform name { type var[n]; }\n"
    "#define TEXTURE(b) layout(set = 0, binding = b) uniform sampler2D\n";

TEST(GfxUiShaders, SourcesCompileWithBothPreludes) {
    if (std::system("glslangValidator --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no glslangValidator";
    struct Case {
        const char* name;
        const char* source;
    } cases[] = {{"ui.vert", pc_shader_ui_vert}, {"ui.frag", pc_shader_ui_frag}};
    for (const Case& c : cases) {
        pi_test::CommandResult gl = pi_test::validate_glsl(std::string(pc_gfx_gl_ui_prelude()) + c.source, c.name);
        EXPECT_EQ(gl.status, 0) << c.name << " (OpenGL):\n" << gl.output;
        pi_test::CommandResult vk = pi_test::validate_glsl(std::string(kVulkanPrelude) + c.source, c.name, true);
        EXPECT_EQ(vk.status, 0) << c.name << " (Vulkan form):\n" << vk.output;
    }
}

} // namespace
