# Build helpers: one library per folder under src/, one test program per folder under tests/.

set(JORVANE_WARNINGS -Wall -Wextra)
# Floating-point exceptions stay masked and infinities travel as values: never fast-math.
set(JORVANE_FLAGS -fno-fast-math -fno-finite-math-only)
if(JORVANE_FUZZ)
  # Instrument the libraries too, so that libFuzzer sees their coverage.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(JORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The tests' environment: the leaks that libraries keep for the life of the process (fonts,
  # collator) are not reported, as in the fuzz runs.
  set(JORVANE_TEST_ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/fuzz/lsan.supp")
endif()

set(JORVANE_PCH <QString> <QByteArray> <QList> <vector> <string> <cmath> <cstdint> <memory>)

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
  target_precompile_headers(jv_${folder} PRIVATE ${JORVANE_PCH})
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
  target_compile_options(test_${folder} PRIVATE ${JORVANE_WARNINGS} ${JORVANE_FLAGS})
  target_include_directories(test_${folder} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_${folder} PRIVATE ${links} jorvane_testmain)
  target_compile_definitions(test_${folder} PRIVATE JORVANE_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  target_precompile_headers(test_${folder} PRIVATE <gtest/gtest.h> ${JORVANE_PCH})
  add_test(NAME ${folder} COMMAND test_${folder} --gtest_brief=1)
  set_property(TEST ${folder} PROPERTY ENVIRONMENT ${JORVANE_TEST_ENVIRONMENT})
  if(ARG_DISPLAY)
    set_property(TEST ${folder} APPEND PROPERTY ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
