# The layout check run on a small tree written for it (run by the test "layout_fixture"):
#   cmake -DWORK=<scratch folder> -P cmake/CheckLayoutFixture.cmake
# The tree holds one fault of each form an include can take, in each kind of file, and files
# that break no rule though a reading of the text alone would blame them. The check must fail,
# name every fault, and name nothing else.
cmake_minimum_required(VERSION 3.20)

if(NOT WORK)
  message(FATAL_ERROR "layout fixture: WORK must be given")
endif()
set(tree "${WORK}/tree")
file(REMOVE_RECURSE "${tree}")

function(plant file text)
  file(WRITE "${tree}/${file}" "${text}\n")
endfunction()

# Headers the includes reach.
plant(src/common/base.h "#pragma once")
plant(src/graph2d/plot/plot.h "#pragma once")
plant(src/graph3d/scene/scene.h "#pragma once")
plant(tests/graph3d/scenefixture.h "#pragma once")
# A folder of graph2d that happens to be called graph3d: what it holds is graph2d's.
plant(src/graph2d/graph3d/bridge.h "#pragma once")

# Faults, as "file|include as written|what the check says of it".
set(faults
    "src/graph2d/plot/angle.cpp|<graph3d/scene/scene.h>|graph2d and graph3d never include each other"
    "src/graph2d/plot/parent.cc|\"../../graph3d/scene/scene.h\"|graph2d and graph3d never include each other"
    "src/graph2d/plot/header.hpp|\"graph3d/scene/scene.h\"|graph2d and graph3d never include each other"
    "src/graph2d/plot/inline.inl|  #  include <graph3d/scene/scene.h>|graph2d and graph3d never include each other"
    "src/graph2d/plot/other.hxx|\"graph3d/scene/missing.h\"|graph2d and graph3d never include each other"
    "src/graph2d/plot/batch.cxx|\"graph3d/scene/scene.h\"|graph2d and graph3d never include each other"
    "tests/graph2d/plot/up.cpp|\"../../../src/graph3d/scene/scene.h\"|graph2d and graph3d never include each other"
    "tests/graph2d/fixture.h|\"../graph3d/scenefixture.h\"|graph2d and graph3d never include each other"
    "tests/graph2d/angle.cpp|<graph3d/scene/scene.h>|graph2d and graph3d never include each other"
    "src/common/late.cpp|<graph2d/plot/plot.h>|graph2d comes after common in the link order"
    "src/common/up.hh|\"../graph2d/plot/plot.h\"|graph2d comes after common in the link order")
set(planted 0)
foreach(fault IN LISTS faults)
  string(REPLACE "|" ";" parts "${fault}")
  list(GET parts 0 file)
  list(GET parts 1 include)
  if(include MATCHES "^ ")
    plant("${file}" "${include}")
    string(REGEX REPLACE "^.*include " "" include "${include}")
  else()
    plant("${file}" "#include ${include}")
  endif()
  math(EXPR planted "${planted} + 1")
endforeach()
# Sound: a standard header, a header of the folder itself, one of a lower folder, the folder
# named graph3d inside graph2d reached from beside it, and a test of the 3D window that uses
# its own fixture.
plant(src/graph2d/plot/sound.cpp
      "#include <vector>\n#include \"plot.h\"\n#include <common/base.h>\n#include \"../graph3d/bridge.h\"")
plant(tests/graph3d/sound.cpp "#include \"scenefixture.h\"\n#include \"graph3d/scene/scene.h\"")
# Five sources of their own in one folder, more than the four allowed below (graph2d/plot holds
# four too, with its other files).
foreach(name one two three four five)
  plant(src/common/many/${name}.cc "")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DFOLDERS=common,graph3d,graph2d -DMOST_SOURCES=4
                        -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayout.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(wrong 0)
if(result EQUAL 0)
  message("layout fixture: the check passed a tree with faults")
  set(wrong 1)
endif()
foreach(fault IN LISTS faults)
  string(REPLACE "|" ";" parts "${fault}")
  list(GET parts 0 file)
  list(GET parts 1 include)
  list(GET parts 2 rule)
  string(REGEX REPLACE "^.*include " "" include "${include}")
  string(FIND "${out}" "layout: ${file} includes ${include}: ${rule}\n" at)
  if(at LESS 0)
    message("layout fixture: not reported: ${file} includes ${include}")
    math(EXPR wrong "${wrong} + 1")
  endif()
endforeach()
string(FIND "${out}" "layout: src/common/many holds 5 sources" at)
if(at LESS 0)
  message("layout fixture: not reported: src/common/many holds 5 sources")
  math(EXPR wrong "${wrong} + 1")
endif()
foreach(file src/graph2d/plot/sound.cpp tests/graph3d/sound.cpp)
  string(FIND "${out}" "${file}" at)
  if(at GREATER_EQUAL 0)
    message("layout fixture: a sound file reported: ${file}")
    math(EXPR wrong "${wrong} + 1")
  endif()
endforeach()
math(EXPR expected "${planted} + 1")
if(NOT out MATCHES "layout: ${expected} fault\\(s\\)")
  message("layout fixture: expected ${expected} faults")
  math(EXPR wrong "${wrong} + 1")
endif()
if(wrong GREATER 0)
  message(FATAL_ERROR "layout fixture: ${wrong} wrong; the check said:\n${out}")
endif()
message("layout fixture: ${expected} faults reported, nothing else")
