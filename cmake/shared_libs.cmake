# The test build's shared library: the port, the game and their support
# libraries, each archive linked whole into libpi_shared.so. The programs of
# the test build link against it and do not depend on its file, so a change
# to a source file relinks this one library; a program relinks only when its
# own objects change.
set(pi_shared_parts pi_game pi_port pi_port_game glad pi_imgui_sdl)
foreach(part pi_kestro pi_sdcard)
  if(TARGET ${part})
    list(APPEND pi_shared_parts ${part})
  endif()
endforeach()
# Only the library's parts are compiled position-independent; the programs'
# own objects are compiled as in the static build.
set(pi_shared_archives)
foreach(part ${pi_shared_parts})
  set_target_properties(${part} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  list(APPEND pi_shared_archives $<TARGET_FILE:${part}>)
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pi_shared.cpp
     CONTENT "// The shared library holds the areas' archives whole; it has no source of its own.\n")
add_library(pi_shared SHARED ${CMAKE_BINARY_DIR}/pi_shared.cpp)
target_link_libraries(pi_shared PRIVATE -Wl,--whole-archive ${pi_shared_archives} -Wl,--no-whole-archive)
# Dear ImGui is a static library here: the shared library holds the one copy
# the programs use, with the demo window that the drawing tests show and the
# port never calls.
target_link_libraries(pi_shared PRIVATE PkgConfig::IMGUI)
target_link_options(pi_shared PRIVATE LINKER:--undefined=_ZN5ImGui14ShowDemoWindowEPb)
target_link_libraries(pi_shared PUBLIC SDL2::SDL2 Threads::Threads ${CMAKE_DL_LIBS} OpenSSL::Crypto)
target_include_directories(pi_shared INTERFACE $<TARGET_PROPERTY:PkgConfig::IMGUI,INTERFACE_INCLUDE_DIRECTORIES>)
add_dependencies(pi_shared ${pi_shared_parts})
set_property(TARGET pi_shared APPEND PROPERTY LINK_DEPENDS ${pi_shared_archives})
foreach(part ${pi_shared_parts})
  target_include_directories(pi_shared INTERFACE $<TARGET_PROPERTY:${part},INTERFACE_INCLUDE_DIRECTORIES>)
endforeach()

# Global new and delete must be the program's own: the address sanitizer's
# runtime, loaded before the shared library, would otherwise answer every
# new in the process. Each program links its own copy of them; as the
# program's symbols come first, the library's copy is never called.
add_library(pi_new OBJECT ${PROJECT_SOURCE_DIR}/src/static/Kervane/ZKernel/ZKRNew.cpp)
target_link_libraries(pi_new PRIVATE pi_shared)

# pi_link_shared(target): links a program against the shared library.
function(pi_link_shared target)
  target_link_libraries(${target} PRIVATE pi_shared)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:pi_new>)
  set_target_properties(${target} PROPERTIES LINK_DEPENDS_NO_SHARED ON)
endfunction()
