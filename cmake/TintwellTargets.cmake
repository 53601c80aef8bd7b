# Helpers that keep each folder's CMakeLists short.
#
# tw_library(NAME
#   [DIRS dir...]            folders (relative to this CMakeLists) whose *.cpp/*.h form the target; default "."
#   [PUBLIC lib...]          libraries whose headers our public headers use (other tw_ targets, std only)
#   [PRIVATE lib...])        third-party libraries wrapped by this target
# Include paths are rooted at src/, so code writes #include "Platform/Foundation/AppPaths.h".
function(tw_library name)
  cmake_parse_arguments(A "" "" "DIRS;PUBLIC;PRIVATE" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS ".")
  endif()
  set(sources "")
  foreach(dir IN LISTS A_DIRS)
    file(GLOB found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${found})
  endforeach()
  set(has_cpp FALSE)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${A_PUBLIC} Threads::Threads PRIVATE tw_dev ${A_PRIVATE})
  else()
    add_library(${name} INTERFACE ${sources})
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${A_PUBLIC} Threads::Threads)
  endif()
endfunction()

# Line tables only for test code (see TINTWELL_TEST_DEBUG_INFO); a build type
# without debug information stays without it.
function(tw_test_debug_info name)
  if(TINTWELL_TEST_DEBUG_INFO STREQUAL "LINES" AND NOT TINTWELL_SANITIZE
     AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Debug)$")
    target_compile_options(${name} PRIVATE -g1)
  endif()
endfunction()

# tw_test(NAME [DIRS dir...] LIBS lib... [PREFIX text])
# One GoogleTest executable from the *.cpp of the given folders, registered case by case with CTest
# (each name after PREFIX, for a program that runs another's cases too).
function(tw_test name)
  cmake_parse_arguments(A "" "PREFIX" "DIRS;LIBS;ENV" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS ".")
  endif()
  set(sources "")
  foreach(dir IN LISTS A_DIRS)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A test folder being set up has no cases yet; nothing to build.
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${A_LIBS} tw_test_support GTest::gtest GTest::gmock GTest::gtest_main tw_dev)
  tw_test_debug_info(${name})
  # Extra environment (e.g. QT_QPA_PLATFORM=offscreen) is set by a static
  # initialiser linked into the test binary, so it holds however the binary is
  # started (ctest, directly, under a debugger); a value already set wins.
  list(APPEND A_ENV "TINTWELL_TEST_BIN_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  if(A_ENV)
    set(env_source "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cpp")
    set(env_lines "")
    foreach(kv IN LISTS A_ENV)
      string(FIND "${kv}" "=" eq)
      string(SUBSTRING "${kv}" 0 ${eq} key)
      math(EXPR vstart "${eq} + 1")
      string(SUBSTRING "${kv}" ${vstart} -1 value)
      string(APPEND env_lines "    setenv(\"${key}\", \"${value}\", 0);\n")
    endforeach()
    file(GENERATE OUTPUT "${env_source}" CONTENT
      "#include <cstdlib>\nnamespace {\nconst bool environmentSet = [] {\n${env_lines}    return true;\n}();\n}\n")
    target_sources(${name} PRIVATE "${env_source}")
    # A few lines of <cstdlib>: loading a precompiled header would cost more.
    set_source_files_properties("${env_source}" PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  # Discovery and every test run go through a small runner that retries a
  # failed listing (see the script for why).
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/cmake/run-test-binary.sh")
  # Each case carries its program's name as a label, so one program's cases
  # can be run on their own (scripts/test-in-batches).
  set(prefix "")
  if(A_PREFIX)
    set(prefix TEST_PREFIX "${A_PREFIX}")
  endif()
  gtest_discover_tests(${name} ${prefix} DISCOVERY_TIMEOUT 120 PROPERTIES LABELS "program:${name}")
  set_property(GLOBAL APPEND PROPERTY TW_TEST_PROGRAMS ${name})
endfunction()

# tw_write_test_programs(): at the end of the top-level CMakeLists, writes
# test-programs.txt into the build folder, one test program a line with the
# folder of its own object files and how many source files it has, and adds
# the target tw_all_but_test_programs: every library, tool and generated file
# that the test programs are built from.
function(_tw_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _tw_collect_targets("${sub}" found)
    list(APPEND targets ${found})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(tw_write_test_programs)
  get_property(programs GLOBAL PROPERTY TW_TEST_PROGRAMS)
  set(lines "")
  foreach(program IN LISTS programs)
    get_target_property(dir ${program} BINARY_DIR)
    file(RELATIVE_PATH objects "${CMAKE_BINARY_DIR}" "${dir}/CMakeFiles/${program}.dir")
    get_target_property(sources ${program} SOURCES)
    list(LENGTH sources source_count)
    string(APPEND lines "${program} ${objects} ${source_count}\n")
  endforeach()
  file(WRITE "${CMAKE_BINARY_DIR}/test-programs.txt" "${lines}")
  _tw_collect_targets("${PROJECT_SOURCE_DIR}" targets)
  set(others "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT excluded AND NOT target IN_LIST programs)
      list(APPEND others ${target})
    endif()
  endforeach()
  add_custom_target(tw_all_but_test_programs)
  if(others)
    add_dependencies(tw_all_but_test_programs ${others})
  endif()
endfunction()

# tw_executable(NAME SOURCES ... LIBS ...)
function(tw_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} tw_dev)
endfunction()

# tw_subdirs(dir...): adds each listed folder that has a CMakeLists.txt, so a
# layer's folders can be listed before all of them exist.
macro(tw_subdirs)
  foreach(_d ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_d}/CMakeLists.txt")
      add_subdirectory(${_d})
    endif()
  endforeach()
endmacro()

# Links share a Ninja pool: linking a test program with its debug information,
# or under the sanitizers, takes more memory than any compile. scripts/build
# sizes the pool, and the job count beside it, from the memory there is when it
# starts (scripts/jobs --link); a plain configure sizes it from the machine's.
if(NOT TINTWELL_LINK_JOBS)
  cmake_host_system_information(RESULT _tw_memory_mib QUERY TOTAL_PHYSICAL_MEMORY)
  math(EXPR _tw_link_jobs "${_tw_memory_mib} / 6144")
  if(_tw_link_jobs LESS 1)
    set(_tw_link_jobs 1)
  endif()
  set(TINTWELL_LINK_JOBS ${_tw_link_jobs})
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS tw_link=${TINTWELL_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK tw_link)

# Precompiled headers. Most of a unit's front-end time went to parsing the
# same standard, Qt and GoogleTest headers again; each kind of unit now reuses
# one precompiled copy of them (cmake/pch/). GCC takes a precompiled header only
# where the unit's flags match its own (position-independent code, debug
# information, the macros it saw), so there is one per kind: a library with or
# without Qt Widgets, a test program with or without them. A unit that does not
# match is compiled as before (-Winvalid-pch names it). The sanitizer builds
# (CI's second build, the fuzzing build) compile without them, so a file that
# leans on a precompiled header for an include it lacks still fails CI.
if(TINTWELL_SANITIZE)
  set(_tw_pch_default OFF)
else()
  set(_tw_pch_default ON)
endif()
option(TINTWELL_PCH "Reuse precompiled standard, Qt and GoogleTest headers" ${_tw_pch_default})
# Unity builds: the files of a library or test program are compiled four to a
# unit, so the headers, templates and inline functions they share are parsed and
# generated once per four files, not once per file (a fifth to two fifths less
# compile time per file measured, for some 50 MB more memory a unit). The
# price: names local to a file (anonymous namespaces, statics) must not clash
# with those of the files beside it, and a file's own missing include can be
# hidden by the file before it. The sanitizer builds compile file by file and
# catch that, as they do for the precompiled headers.
option(TINTWELL_UNITY "Compile the files of a library or test program four to a unit" ${_tw_pch_default})

function(_tw_unity target)
  if(TINTWELL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 4)
  endif()
endfunction()

# _tw_passes_on(target lib out): whether target passes lib's usage
# requirements (its macros and options) on to its users, itself being lib or
# through what it passes on. A library's private or link-only libraries carry
# nothing to its users and are not followed. Memoised; set false first, so a
# cycle ends.
function(_tw_passes_on target lib out)
  get_property(known GLOBAL PROPERTY "_TW_PASSES_${lib}_${target}" SET)
  if(known)
    get_property(result GLOBAL PROPERTY "_TW_PASSES_${lib}_${target}")
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY "_TW_PASSES_${lib}_${target}" FALSE)
  set(result FALSE)
  if(target STREQUAL lib)
    set(result TRUE)
  elseif(TARGET ${target})
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
      _tw_passes_on(${aliased} ${lib} result)
    else()
      get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
      _tw_any_passes_on("${deps}" ${lib} result)
    endif()
  endif()
  set_property(GLOBAL PROPERTY "_TW_PASSES_${lib}_${target}" ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_tw_any_passes_on deps lib out)
  set(result FALSE)
  foreach(dep IN LISTS deps)
    if(dep MATCHES "^\\$<LINK_ONLY:" OR dep MATCHES "^::@" OR dep MATCHES "-NOTFOUND$")
      continue()
    endif()
    string(REGEX REPLACE "::@.*$" "" dep "${dep}")
    _tw_passes_on(${dep} ${lib} found)
    if(found)
      set(result TRUE)
      break()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# _tw_reaches(target lib out): whether lib's usage requirements reach target
# through its own libraries, private ones included.
function(_tw_reaches target lib out)
  get_target_property(deps ${target} LINK_LIBRARIES)
  _tw_any_passes_on("${deps}" ${lib} result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# tw_precompiled_headers(): at the end of the top-level CMakeLists, gives each
# library under src/ and tools/ and each test program the precompiled headers
# of its kind, and makes it a unity build.
function(tw_precompiled_headers)
  if(NOT TINTWELL_PCH AND NOT TINTWELL_UNITY)
    return()
  endif()
  set(pch "${PROJECT_SOURCE_DIR}/cmake/pch")
  # One small target per kind builds its header with that kind's flags, the
  # warnings' among them: -Wpedantic changes what the compiler predefines.
  if(TINTWELL_PCH)
    add_library(tw_pch_standard OBJECT "${pch}/Main.cpp")
    target_precompile_headers(tw_pch_standard PRIVATE "${pch}/Standard.h")
    target_link_libraries(tw_pch_standard PRIVATE Threads::Threads tw_dev)
    add_library(tw_pch_widgets OBJECT "${pch}/Main.cpp")
    target_precompile_headers(tw_pch_widgets PRIVATE "${pch}/Widgets.h")
    target_link_libraries(tw_pch_widgets PRIVATE Qt6::Widgets Threads::Threads tw_dev)
    if(TINTWELL_BUILD_TESTS)
      add_executable(tw_pch_tests "${pch}/Main.cpp")
      target_precompile_headers(tw_pch_tests PRIVATE "${pch}/Tests.h")
      target_link_libraries(tw_pch_tests PRIVATE GTest::gtest GTest::gmock Threads::Threads tw_dev)
      tw_test_debug_info(tw_pch_tests)
      # Qt Core brings -fPIC and its own macros: the tests of a feature whose
      # domain reaches it take their header built that way.
      add_executable(tw_pch_core_tests "${pch}/Main.cpp")
      target_precompile_headers(tw_pch_core_tests PRIVATE "${pch}/Tests.h")
      target_link_libraries(tw_pch_core_tests PRIVATE Qt6::Core GTest::gtest GTest::gmock Threads::Threads tw_dev)
      tw_test_debug_info(tw_pch_core_tests)
      add_executable(tw_pch_widget_tests "${pch}/Main.cpp")
      target_precompile_headers(tw_pch_widget_tests PRIVATE "${pch}/WidgetTests.h")
      target_link_libraries(tw_pch_widget_tests PRIVATE Qt6::Widgets GTest::gtest GTest::gmock Threads::Threads tw_dev)
      tw_test_debug_info(tw_pch_widget_tests)
      # Their empty programs stay out of bin/.
      set_target_properties(tw_pch_tests tw_pch_core_tests tw_pch_widget_tests PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/pch")
    endif()
  endif()
  get_property(programs GLOBAL PROPERTY TW_TEST_PROGRAMS)
  _tw_collect_targets("${PROJECT_SOURCE_DIR}/src" libraries)
  _tw_collect_targets("${PROJECT_SOURCE_DIR}/tools" tool_libraries)
  list(APPEND libraries ${tool_libraries})
  foreach(target IN LISTS libraries programs)
    get_target_property(type ${target} TYPE)
    _tw_reaches(${target} Qt6::Widgets widgets)
    set(kind "")
    if(target IN_LIST programs)
      _tw_reaches(${target} Qt6::Core core)
      if(widgets)
        set(kind widget_tests)
      elseif(core)
        set(kind core_tests)
      else()
        set(kind tests)
      endif()
    elseif(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
      if(widgets)
        set(kind widgets)
      else()
        set(kind standard)
      endif()
    endif()
    if(kind)
      if(TINTWELL_PCH)
        target_precompile_headers(${target} REUSE_FROM tw_pch_${kind})
      endif()
      _tw_unity(${target})
    endif()
  endforeach()
endfunction()
