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
  pi_area_library(${name})
endfunction()

# pi_area_library(NAME): counts a library among the program's area
# libraries, which the checks over the built libraries read from the build
# (pi_area_libraries.txt) rather than from a list of their own that a new
# library would miss.
function(pi_area_library name)
  set_property(GLOBAL APPEND PROPERTY PI_AREA_LIBRARIES ${name})
endfunction()

# pi_write_area_libraries(): writes pi_area_libraries.txt in the build
# folder, the path of each area library a line; called once every area is
# made.
function(pi_write_area_libraries)
  get_property(names GLOBAL PROPERTY PI_AREA_LIBRARIES)
  set(lines)
  foreach(n ${names})
    string(APPEND lines "$<TARGET_FILE:${n}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/pi_area_libraries.txt CONTENT "${lines}")
endfunction()

# pi_use_test_linker(target): links a test program with the test build's
# linker (PI_TEST_LLD, CMakeLists.txt). Only programs over the shared library:
# lld's --wrap also turns the calls a file makes to its own function into
# calls to the wrapper, where GNU ld leaves them to the original, and the
# tests rely on the latter (pi_test_wrap). A program's own objects define
# nothing it wraps; the shared library and the static programs do, and keep
# GNU ld.
function(pi_use_test_linker target)
  if(PI_HAVE_LLD AND PI_SHARED_TEST_LIBS)
    target_link_options(${target} PRIVATE ${PI_LLD_OPTIONS})
  endif()
endfunction()

# How many test sources are compiled together as one translation unit. Each
# translation unit parses GoogleTest and the standard library and compiles
# its own copies of their functions it uses, which a batch does once for all
# its files. Past twelve few batches grow (files that clash start a new one
# anyway), while a one-line change to a test file would recompile more of
# them. 0 or 1 compiles every file alone (for a compiler message or a
# debugger that wants the file as it is).
set(PI_TEST_BATCH 12 CACHE STRING "Test sources compiled together in one translation unit (0 or 1: each alone)")

# pi_test_batches(target out_var src...): sets out_var to the sources the
# program compiles: files written in the build folder that each include a few
# test sources, in the order given, so tests register in the same order as
# when each file is compiled alone. A batch includes its files by their path
# under the source tree (searched last), so the batch reads the same in any
# clone and the compiler cache still hits from another folder. A file joins
# the current batch only where nothing it sees changes by that:
# - it defines no file-level name (function, type, variable, alias, macro)
#   that a file before it in the batch defines: an overload from another file
#   could otherwise be chosen without a word;
# - the batch's earlier files bring no using-directive or using-declaration
#   at file level that the file does not have itself;
# - macros a file defines at file level are undefined after it.
# Files named in PI_TEST_ALONE (a regular expression) are compiled alone.
function(pi_test_batches target out_var)
  set(srcs ${ARGN})
  if(PI_TEST_BATCH LESS_EQUAL 1)
    set(${out_var} ${srcs} PARENT_SCOPE)
    return()
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/batches/${target})
  set(id "[A-Za-z_][A-Za-z0-9_]*")
  set(out)
  set(text)
  set(count 0)
  set(names)
  set(usings)
  set(aliases)
  set(last_dir)
  set(index 0)
  # Files of one folder stay together: a new folder starts a new batch
  # unless the current one is less than half full.
  math(EXPR half "${PI_TEST_BATCH} / 2")
  foreach(src ${srcs})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    get_filename_component(src_dir ${rel} DIRECTORY)
    file(STRINGS ${src} lines REGEX "^(#define |using |[A-Za-z_])")
    set(own_names)
    set(own_macros)
    set(own_usings)
    set(own_aliases)
    foreach(line IN LISTS lines)
      if(line MATCHES "^namespace")
        # A named namespace opened again is no clash.
      elseif(line MATCHES "^#define +(${id})")
        list(APPEND own_macros ${CMAKE_MATCH_1})
      elseif(line MATCHES "^using +(${id}) *=")
        # The same alias twice is allowed; another type under the name is not.
        string(REGEX REPLACE "[ ;]+" " " a "${line}")
        string(STRIP "${a}" a)
        list(APPEND own_aliases "${a}")
      elseif(line MATCHES "^using ")
        string(REGEX REPLACE "[ ;]+" " " u "${line}")
        string(STRIP "${u}" u)
        list(APPEND own_usings "${u}")
      elseif(line MATCHES "^(struct|class|union|enum +class|enum +struct|enum) +(${id})")
        list(APPEND own_names ${CMAKE_MATCH_2})
      elseif(line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>,*& ]*\\(\\*(${id})\\)")
        list(APPEND own_names ${CMAKE_MATCH_1})
      elseif(line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>,*& ]*[ *&](${id}) *\\(")
        list(APPEND own_names ${CMAKE_MATCH_1})
      elseif(line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>,*& ]*[ *&](${id}) *(=|\\[|;|{|$)")
        list(APPEND own_names ${CMAKE_MATCH_1})
      endif()
    endforeach()
    list(APPEND own_names ${own_macros})
    list(REMOVE_DUPLICATES own_names)
    set(alone OFF)
    if(PI_TEST_ALONE AND rel MATCHES "${PI_TEST_ALONE}")
      set(alone ON)
    endif()
    set(fits ON)
    if(alone OR count GREATER_EQUAL PI_TEST_BATCH)
      set(fits OFF)
    elseif(count GREATER 0 AND NOT src_dir STREQUAL last_dir AND count GREATER_EQUAL half)
      set(fits OFF)
    else()
      foreach(n IN LISTS own_names)
        if(n IN_LIST names)
          set(fits OFF)
          break()
        endif()
      endforeach()
      foreach(a IN LISTS own_aliases)
        string(REGEX MATCH "^using ${id}" head "${a}")
        if(NOT a IN_LIST aliases AND aliases MATCHES "(^|;)${head} ")
          set(fits OFF)
        endif()
      endforeach()
      set(content)
      foreach(u IN LISTS usings)
        if(u IN_LIST own_usings)
          continue()
        endif()
        # A name brought in by a using-declaration changes nothing in a file
        # that never spells it unqualified.
        set(used)
        if(u MATCHES "^using [A-Za-z0-9_:]+::(${id})$")
          set(used ${CMAKE_MATCH_1})
        endif()
        if(used AND NOT used MATCHES "^operator")
          if(NOT content)
            file(READ ${src} content)
          endif()
          if(NOT content MATCHES "[^A-Za-z0-9_:]${used}[^A-Za-z0-9_]")
            continue()
          endif()
        endif()
        set(fits OFF)
        break()
      endforeach()
    endif()
    if(count GREATER 0 AND NOT fits)
      pi_test_batch_write(${dir} ${index} "${text}" out)
      math(EXPR index "${index} + 1")
      set(text)
      set(count 0)
      set(names)
      set(usings)
      set(aliases)
    endif()
    string(APPEND text "#include \"${rel}\"\n")
    foreach(m IN LISTS own_macros)
      string(APPEND text "#undef ${m}\n")
    endforeach()
    math(EXPR count "${count} + 1")
    list(APPEND names ${own_names})
    list(APPEND usings ${own_usings})
    list(APPEND aliases ${own_aliases})
    set(last_dir ${src_dir})
    if(alone)
      set(count ${PI_TEST_BATCH})
    endif()
  endforeach()
  if(count GREATER 0)
    pi_test_batch_write(${dir} ${index} "${text}" out)
  endif()
  # Batches of an earlier configuration that has more of them.
  file(GLOB stale ${dir}/batch_*.cpp)
  list(REMOVE_ITEM stale ${out})
  if(stale)
    file(REMOVE ${stale})
  endif()
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()

# Written only when its text changes, so that configuring again rebuilds
# nothing that did not change.
function(pi_test_batch_write dir index text out_var)
  string(LENGTH "000${index}" len)
  math(EXPR start "${len} - 3")
  string(SUBSTRING "000${index}" ${start} 3 n)
  set(file ${dir}/batch_${n}.cpp)
  file(CONFIGURE OUTPUT ${file}
       CONTENT "// Generated by pi_test_batches: test sources compiled together.\n${text}" @ONLY)
  set(${out_var} ${${out_var}} ${file} PARENT_SCOPE)
endfunction()

# pi_test_compile_options(target): what the test sources compile with beyond
# the build's own flags. The address sanitizer checks each memory access of a
# test source through a call into its runtime instead of inline code: the
# same checks, about a tenth less compile time for the test sources, whose
# own code is a small part of what the tests run. The compiler collects its
# garbage from 512 MB of heap on instead of 128 MB: a batch spent 6-9 % of its
# compile collecting, and compiles about 8 % faster with the same output, for
# about a fifth more memory (1.2 GB for the largest batch, 1.1 before).
function(pi_test_compile_options target)
  if(PI_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE --param=asan-instrumentation-with-call-threshold=0
                           --param=ggc-min-heapsize=524288)
  endif()
endfunction()

# Every test source includes GoogleTest, which with the parts of the standard
# library it brings is most of what a batch parses. The test programs compile
# alike, so one precompiled header of those serves them all: pi_test_pch owns
# it (its flags are a test program's) and each program reuses it. It holds
# GoogleTest alone, which every test source includes anyway: no test sees a
# name it did not include itself, and a change to the project's own headers
# never rebuilds it. Under the compiler cache its users compile with the
# sloppiness it needs (PI_CCACHE_PCH, CMakeLists.txt).
set(PI_TEST_PCH ON CACHE BOOL "Compile the test programs with a shared precompiled header")
function(pi_test_precompiled_header target)
  if(NOT PI_TEST_PCH)
    return()
  endif()
  if(NOT TARGET pi_test_pch)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pi_test_pch.cpp
         CONTENT "// The owner of the test programs' precompiled header.\n" @ONLY)
    add_library(pi_test_pch OBJECT ${CMAKE_BINARY_DIR}/pi_test_pch.cpp)
    target_link_libraries(pi_test_pch PRIVATE GTest::gtest)
    target_compile_options(pi_test_pch PRIVATE -g1 -Og)
    pi_test_compile_options(pi_test_pch)
    target_precompile_headers(pi_test_pch PRIVATE <gtest/gtest.h>)
    if(PI_CCACHE_PCH)
      set_target_properties(pi_test_pch PROPERTIES CXX_COMPILER_LAUNCHER "${PI_CCACHE_PCH}")
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM pi_test_pch)
  if(PI_CCACHE_PCH)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${PI_CCACHE_PCH}")
  endif()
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
  pi_test_batches(${target} srcs ${srcs})
  add_executable(${target} ${srcs})
  if(PI_TEST_BATCH GREATER 1)
    # The batches find their files by the path under the source tree, searched
    # after every other folder (options follow the include folders). Not
    # -idirafter: that folder would count as a system one and silence the
    # test sources' warnings.
    # An included file counts as a header, for which the compiler warns of a
    # test's fixture in the unnamed namespace: here it is the file's own.
    target_compile_options(${target} PRIVATE -I${PROJECT_SOURCE_DIR} -Wno-subobject-linkage)
  endif()
  # Line tables are enough for the sanitizers' reports and the debugger's
  # stepping through a test; full debug information of the test sources
  # (GoogleTest's templates, mostly) made most of the test build's size.
  target_compile_options(${target} PRIVATE -g1)
  # Optimised for debugging: the sanitizers check as before, but the checks
  # the compiler proves can never fire are dropped. At -O0 every one of them
  # keeps a record of its place, and the address sanitizer guards each record
  # as a global of its own, which made most of the test programs' data.
  target_compile_options(${target} PRIVATE -Og)
  pi_test_compile_options(${target})
  pi_test_precompiled_header(${target})
  pi_use_test_linker(${target})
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
