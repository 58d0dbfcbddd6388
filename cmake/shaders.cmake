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
