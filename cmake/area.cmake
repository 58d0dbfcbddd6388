# pi_area(NAME DIR...): a static library of every source file under the given
# folders, so that adding a module is adding a file.
function(pi_area name)
  set(srcs)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  # Program entry points are not library members.
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${srcs})
endfunction()

# pi_tests(LIB DIR): one test program per source file under DIR, each linked
# with LIB and GoogleTest, registered with ctest.
function(pi_tests lib dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/test_*.cpp)
  foreach(src ${found})
    get_filename_component(base ${src} NAME_WE)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${src})
    get_filename_component(reldir ${rel} DIRECTORY)
    string(REPLACE "/" "_" prefix "${reldir}")
    set(target "${prefix}_${base}")
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${lib} pi_testlib GTest::gtest_main GTest::gmock)
    target_compile_definitions(${target} PRIVATE
      PI_SOURCE_DIR="${PROJECT_SOURCE_DIR}" PI_TOOLS_DIR="${PROJECT_SOURCE_DIR}/tools"
      PI_TESTROMS_DIR="${PROJECT_SOURCE_DIR}/../shared/testroms"
      PI_PYTHON="${Python3_EXECUTABLE}")
    if(target IN_LIST PI_WINDOW_TESTS OR target MATCHES "_test_gfx_render_")
      # Graphics drivers that SDL loads and unloads again keep allocations
      # whose owner can no longer be named, so leak reports there are noise.
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS window ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    else()
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${prefix}")
    endif()
  endforeach()
endfunction()
