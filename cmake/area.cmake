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
  target_compile_options(${name} PRIVATE ${PI_AREA_COMPILE_OPTIONS})
endfunction()

# pi_test_program(NAME LIB lib DIRS dir... [ONLY regex] [EXCLUDE regex]
#                 [GROUPS name filter...] [PARTS name dir shards...] [SHARDS n] [WINDOW])
# One test program for a whole area: every test_*.cpp under the folders (those
# the regexes keep), linked once with LIB and GoogleTest. ctest runs it as n
# entries, each a GoogleTest shard of the program, so a failure is still
# named case by case in the output while processes stay few. GROUPS instead
# runs one entry per named GoogleTest filter first (suites that share a
# window or must not share a process); the shards then run whatever no group
# names. PARTS runs the tests of one of the DIRS (those no group names) as
# entries of their own, in that many shards, apart from the rest of the
# program: an area linked into a larger area's program still runs in
# processes of its own, as it did with a program of its own (the test main
# chooses the tests by the folder of their file). WINDOW marks programs that open windows: they run under xvfb-run,
# the software renderers rasterise on the drawing thread (their thread pools
# only fight the other test processes for the cores) and Mesa's shader cache
# lives in the build folder.
function(pi_test_program name)
  cmake_parse_arguments(T "WINDOW" "LIB;SHARDS;ONLY;EXCLUDE" "DIRS;GROUPS;PARTS" ${ARGN})
  set(srcs)
  foreach(dir ${T_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/test_*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(T_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${T_EXCLUDE}")
  endif()
  if(T_ONLY)
    list(FILTER srcs INCLUDE REGEX "${T_ONLY}")
  endif()
  list(SORT srcs)
  if(NOT srcs)
    return()
  endif()
  set(target test_${name})
  add_executable(${target} ${srcs})
  # Line tables are enough for the sanitizers' reports and the debugger's
  # stepping through a test; full debug information of the test sources
  # (GoogleTest's templates, mostly) made most of the test build's size.
  target_compile_options(${target} PRIVATE -g1)
  # Optimised for debugging: the sanitizers check as before, but the checks
  # the compiler proves can never fire are dropped. At -O0 every one of them
  # keeps a record of its place, and the address sanitizer guards each record
  # as a global of its own, which made most of the test programs' data.
  target_compile_options(${target} PRIVATE -Og)
  # pi_testlib brings the programs' main (tests/support/pi_test_main.cpp).
  if(PI_SHARED_TEST_LIBS)
    pi_link_shared(${target})
    target_link_libraries(${target} PRIVATE pi_testlib GTest::gmock)
  else()
    target_link_libraries(${target} PRIVATE ${T_LIB} pi_testlib GTest::gmock)
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  set(env)
  if(T_WINDOW)
    # Graphics drivers that SDL loads and unloads again keep allocations
    # whose owner can no longer be named, so leak reports there are noise.
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0" "LP_NUM_THREADS=0"
         "MESA_SHADER_CACHE_DIR=${CMAKE_BINARY_DIR}/mesa-shader-cache"
         "MESA_GLSL_CACHE_DIR=${CMAKE_BINARY_DIR}/mesa-shader-cache")
    set(label window)
  else()
    set(label logic)
  endif()
  set(rest)
  if(T_GROUPS)
    set(grouped)
    while(T_GROUPS)
      list(POP_FRONT T_GROUPS group filter)
      add_test(NAME ${name}.${group} COMMAND ${target} --gtest_brief=1 --gtest_filter=${filter})
      set_tests_properties(${name}.${group} PROPERTIES LABELS "${label};${name}" ENVIRONMENT "${env}")
      list(APPEND grouped "${filter}")
    endwhile()
    list(JOIN grouped ":" grouped)
    set(rest "--gtest_filter=-${grouped}")
  endif()
  set(parts)
  while(T_PARTS)
    list(POP_FRONT T_PARTS part dir shards)
    list(APPEND parts ${dir})
    math(EXPR last "${shards} - 1")
    foreach(i RANGE ${last})
      set(entry ${part})
      if(shards GREATER 1)
        math(EXPR n "${i} + 1")
        set(entry "${part}.${n}of${shards}")
      endif()
      add_test(NAME ${entry} COMMAND ${target} --gtest_brief=1 ${rest})
      set_tests_properties(${entry} PROPERTIES LABELS "${label};${name};${part}"
        ENVIRONMENT "${env};PI_TEST_ONLY_DIRS=${dir};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
    endforeach()
  endwhile()
  if(parts)
    list(JOIN parts ":" parts)
    list(APPEND env "PI_TEST_SKIP_DIRS=${parts}")
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(i RANGE ${last})
    set(entry ${name})
    if(T_SHARDS GREATER 1)
      math(EXPR n "${i} + 1")
      set(entry "${name}.${n}of${T_SHARDS}")
    elseif(rest)
      set(entry "${name}.rest")
    endif()
    add_test(NAME ${entry} COMMAND ${target} --gtest_brief=1 ${rest})
    set_tests_properties(${entry} PROPERTIES LABELS "${label};${name}"
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()

# pi_test_wrap(target symbol...): the test program replaces these functions
# (mangled names) with its __wrap_<symbol>, which reaches the original as
# __real_<symbol>. The linker's --wrap does it, for the calls it sees as
# calls to another object file; a call within the function's own file stays
# the original's. Against the shared library the library is linked with the
# same --wrap, so its calls between files go to __wrap_<symbol> as in the
# static program, and each program exports its wrappers, which take those
# calls as the program's symbols come first. The library's own weak
# __wrap_<symbol> answers for the programs that wrap nothing of that name:
# it goes on to the original.
function(pi_test_wrap target)
  foreach(sym ${ARGN})
    target_link_options(${target} PRIVATE -Wl,--wrap=${sym})
  endforeach()
  if(NOT PI_SHARED_TEST_LIBS)
    return()
  endif()
  get_property(named GLOBAL PROPERTY PI_WRAP_NAMES)
  foreach(sym ${ARGN})
    target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=__wrap_${sym})
    if(NOT sym IN_LIST named)
      list(APPEND named ${sym})
      set_property(TARGET pi_shared APPEND PROPERTY LINK_OPTIONS -Wl,--wrap=${sym})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY PI_WRAP_NAMES "${named}")
  get_property(added GLOBAL PROPERTY PI_WRAP_FILE_ADDED)
  if(NOT added)
    set_property(GLOBAL PROPERTY PI_WRAP_FILE_ADDED ON)
    target_sources(pi_shared PRIVATE ${CMAKE_BINARY_DIR}/wraps/pi_shared_wraps.cpp)
    # Written once every program has named its wrappers, so that the file
    # (and the library) changes only when the names do.
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pi_write_shared_wraps)
  endif()
endfunction()

# The library's fallbacks for every wrapped name.
function(pi_write_shared_wraps)
  get_property(named GLOBAL PROPERTY PI_WRAP_NAMES)
  set(text "// Generated by pi_test_wrap: wrappers that go on to the original.\n")
  foreach(sym ${named})
    string(APPEND text "asm(\".text\\n.weak __wrap_${sym}\\n.type __wrap_${sym}, STT_FUNC\\n"
           "__wrap_${sym}:\\n  jmp __real_${sym}@PLT\\n.size __wrap_${sym}, . - __wrap_${sym}\\n\");\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/wraps/pi_shared_wraps.cpp CONTENT "${text}" @ONLY)
endfunction()
