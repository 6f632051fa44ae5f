# Build helpers: one library per folder under src/, one test program per folder under tests/.

set(JORVANE_WARNINGS -Wall -Wextra)
# Floating-point exceptions stay masked and infinities travel as values: never fast-math.
set(JORVANE_FLAGS -fno-fast-math -fno-finite-math-only)
if(JORVANE_FUZZ OR JORVANE_SANITIZE)
  # The standard library checks its indexes there: a read past a vector's end that stays inside
  # the capacity it reserved is invisible to AddressSanitizer, and must still be a finding.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()
if(JORVANE_FUZZ)
  # Instrument the libraries too, so that libFuzzer sees their coverage.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(JORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The tests' environment: the leaks that libraries keep for the life of the process (fonts,
  # collator, D-Bus) are not reported, as in the fuzz runs, and undefined behaviour fails its
  # test as an AddressSanitizer report does (with the stack that led to it).
  set(JORVANE_TEST_ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/fuzz/lsan.supp"
                               "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  # Under xvfb-run the OpenGL tests and the headless driver draw with Mesa's software driver,
  # which the X library unloads when Qt closes the display, at the end of a program that
  # destroys its application (the driver): what Mesa keeps for its life is then held by no
  # memory that LeakSanitizer scans, nor can its frames be named (the module is gone). Loaded
  # with each program, it stays to the end and what it keeps is found held, with no
  # suppression. (GCC's shared AddressSanitizer run-time must be loaded first.)
  find_file(JORVANE_MESA_SOFTWARE_DRIVER swrast_dri.so
            PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib64/dri /usr/lib/dri NO_DEFAULT_PATH)
  if(JORVANE_MESA_SOFTWARE_DRIVER)
    set(preload ${JORVANE_MESA_SOFTWARE_DRIVER})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                      OUTPUT_VARIABLE asan OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(IS_ABSOLUTE "${asan}" AND EXISTS "${asan}")
        set(preload "${asan} ${preload}")
      endif()
    endif()
    list(APPEND JORVANE_TEST_ENVIRONMENT "LD_PRELOAD=${preload}")
  endif()
endif()

set(JORVANE_PCH <QString> <QByteArray> <QList> <vector> <string> <cmath> <cstdint> <memory>)

# Each folder's sources compiled in batches of CMAKE_UNITY_BUILD_BATCH_SIZE (8) files: the Qt
# and project headers are parsed once a batch instead of once a file, which halves a full build.
# A file's own helpers therefore need names of their own within the folder. Off: one object a
# file, each with the folder's precompiled header.
option(JORVANE_UNITY "Compile the sources of a folder in batches" ON)

# Without debug information the compiler makes the same code (GCC's -g never changes it) in
# about two thirds of the time, and the programs link several times faster. CI builds so.
option(JORVANE_DEBUG_INFO "Debug information in the objects" ON)
if(NOT JORVANE_DEBUG_INFO)
  add_compile_options(-g0)
endif()

# lld (installed by scripts/install-deps) links many times faster than the default linker; the
# default serves when it is missing.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld JORVANE_HAS_LLD)
if(JORVANE_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The test programs' own sources (the cases, fixtures and references, not the code they test,
# which the libraries hold) are compiled with -O1, which takes a sixth off their compilation.
# The libraries keep the build's own level.
set(JORVANE_TEST_OPTIMISATION)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(JORVANE_TEST_OPTIMISATION -O1)
endif()

# Batches or a precompiled header for a target of a folder (a batch parses the headers once
# already: a precompiled header would cost more to make than it saves).
function(jorvane_batches target)
  if(JORVANE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    # GCC takes the included sources for headers and warns of every class of theirs that uses
    # the file's anonymous namespace, which in a source file is right.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# Keeps the jv_* libraries that exist (folders without code yet have none) and every other item.
function(jorvane_existing out)
  set(result)
  foreach(item ${ARGN})
    if(NOT item MATCHES "^jv_" OR TARGET ${item})
      list(APPEND result ${item})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# jorvane_library(<folder> [LINKS libs...])  ->  target jv_<folder> from src/<folder>/**/*.cpp
# (a folder laid out by concern keeps its sources in subfolders; still one library)
function(jorvane_library folder)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs MATCHES "\\.cpp")
    return() # the folder has no code yet
  endif()
  jorvane_existing(links ${ARG_LINKS})
  add_library(jv_${folder} STATIC ${srcs})
  target_include_directories(jv_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(jv_${folder} PRIVATE ${JORVANE_WARNINGS} ${JORVANE_FLAGS})
  target_link_libraries(jv_${folder} PUBLIC ${links})
  jorvane_batches(jv_${folder} ${JORVANE_PCH})
endfunction()

# jorvane_test(<folder> [LINKS libs...] [DISPLAY])  ->  build/bin/test_<folder> from tests/<folder>/**/*.cpp
# (the test folders mirror src/; their shared fixtures sit at the folder's top)
function(jorvane_test folder)
  cmake_parse_arguments(ARG "DISPLAY" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs MATCHES "\\.cpp")
    return()
  endif()
  jorvane_existing(links ${ARG_LINKS})
  add_executable(test_${folder} ${srcs})
  target_compile_options(test_${folder} PRIVATE ${JORVANE_WARNINGS} ${JORVANE_FLAGS} ${JORVANE_TEST_OPTIMISATION})
  target_include_directories(test_${folder} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_${folder} PRIVATE ${links} jorvane_testmain)
  target_compile_definitions(test_${folder} PRIVATE JORVANE_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  jorvane_batches(test_${folder} <gtest/gtest.h> ${JORVANE_PCH})
  add_test(NAME ${folder} COMMAND test_${folder} --gtest_brief=1)
  set_property(TEST ${folder} PROPERTY ENVIRONMENT ${JORVANE_TEST_ENVIRONMENT})
  if(ARG_DISPLAY)
    set_property(TEST ${folder} APPEND PROPERTY ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
