# GLSL shader sources held as text in the program: every pc/shaders/*.vert
# and *.frag becomes a string constant (pc_shader_<name>_<ext>) in the
# generated header pc_shader_sources.h, made at build time.
file(GLOB PI_SHADER_FILES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/pc/shaders/*.vert ${PROJECT_SOURCE_DIR}/pc/shaders/*.frag)
list(SORT PI_SHADER_FILES)
set(PI_SHADER_GEN_DIR ${CMAKE_BINARY_DIR}/generated/shaders)
set(PI_SHADER_HEADER ${PI_SHADER_GEN_DIR}/pc_shader_sources.h)
add_custom_command(
  OUTPUT ${PI_SHADER_HEADER}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/pc/tools/gen_shaders.py ${PI_SHADER_HEADER} ${PI_SHADER_FILES}
  DEPENDS ${PROJECT_SOURCE_DIR}/pc/tools/gen_shaders.py ${PI_SHADER_FILES}
  COMMENT "Embedding the GLSL shader sources"
  VERBATIM)
target_sources(pi_port PRIVATE ${PI_SHADER_HEADER})
target_include_directories(pi_port PUBLIC ${PI_SHADER_GEN_DIR})

# The same sources as SPIR-V for the Vulkan back end, compiled and checked at
# build time (pc_shader_spirv.h: one word array per shader).
find_program(PI_GLSLANG glslangValidator REQUIRED)
find_program(PI_SPIRV_VAL spirv-val REQUIRED)
set(PI_SPIRV_HEADER ${PI_SHADER_GEN_DIR}/pc_shader_spirv.h)
add_custom_command(
  OUTPUT ${PI_SPIRV_HEADER}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/pc/tools/gen_spirv.py ${PI_SPIRV_HEADER}
          ${PI_GLSLANG} ${PI_SPIRV_VAL} ${PROJECT_SOURCE_DIR}/pc/gx/pc_gx_config.cpp
          ${PROJECT_SOURCE_DIR}/pc/include/pc_gx_config.h ${PROJECT_SOURCE_DIR}/pc/shaders
  DEPENDS ${PROJECT_SOURCE_DIR}/pc/tools/gen_spirv.py ${PI_SHADER_FILES}
          ${PROJECT_SOURCE_DIR}/pc/gx/pc_gx_config.cpp ${PROJECT_SOURCE_DIR}/pc/include/pc_gx_config.h
  COMMENT "Compiling the shaders to SPIR-V"
  VERBATIM)
target_sources(pi_port PRIVATE ${PI_SPIRV_HEADER})
