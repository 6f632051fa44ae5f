# The layout of the sources, read as text (run by the test "layout"):
#   cmake -DROOT=<source folder> -DFOLDERS=<folders of src/, lower layers first, comma-separated>
#         -P cmake/CheckLayout.cmake
# Each rule below prints one line per fault it finds; the check fails when any rule found one.
# The rules on includes look at every include written between quotes, in src/ and tests/; a
# leading "../" (an include relative to the file) counts as the folder it reaches from src/ or
# tests/. A rule on the folders themselves goes in its own section at the end.
cmake_minimum_required(VERSION 3.20)

if(NOT ROOT OR NOT FOLDERS)
  message(FATAL_ERROR "layout: ROOT and FOLDERS must be given")
endif()
string(REPLACE "," ";" folders "${FOLDERS}")
set(faults 0)

# ---- Rule 1: the 2D and 3D graph windows stand side by side; neither includes the other
# (in src/ and in tests/).
function(rule_windows_side_by_side area folder file include_folder include)
  if((folder STREQUAL "graph2d" AND include_folder STREQUAL "graph3d")
     OR (folder STREQUAL "graph3d" AND include_folder STREQUAL "graph2d"))
    message("layout: ${file} includes \"${include}\": graph2d and graph3d never include each other")
    math(EXPR n "${faults} + 1")
    set(faults ${n} PARENT_SCOPE)
  endif()
endfunction()

# ---- Rule 2: a folder of src/ includes only folders listed before it (the link order).
function(rule_lower_layers_only area folder file include_folder include)
  if(NOT area STREQUAL "src")
    return()
  endif()
  list(FIND folders "${folder}" at)
  list(FIND folders "${include_folder}" included_at)
  if(at GREATER_EQUAL 0 AND included_at GREATER at)
    message("layout: ${file} includes \"${include}\": ${include_folder} comes after ${folder} in the link order")
    math(EXPR n "${faults} + 1")
    set(faults ${n} PARENT_SCOPE)
  endif()
endfunction()

set(include_rules rule_windows_side_by_side rule_lower_layers_only)

set(checked 0)
foreach(area src tests)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${area}/*.h ${ROOT}/${area}/*.cpp)
  foreach(file ${files})
    math(EXPR checked "${checked} + 1")
    # The folder of src/ or tests/ the file is in.
    string(REGEX MATCH "^${area}/([^/]+)/" _ "${file}")
    set(folder "${CMAKE_MATCH_1}")
    if(folder STREQUAL "")
      continue()
    endif()
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      set(include "${CMAKE_MATCH_1}")
      string(REGEX REPLACE "^(\\.\\./)+" "" reached "${include}")
      if(NOT reached MATCHES "^([^/]+)/")
        continue()
      endif()
      set(include_folder "${CMAKE_MATCH_1}")
      foreach(rule ${include_rules})
        cmake_language(CALL ${rule} ${area} ${folder} ${file} ${include_folder} ${include})
      endforeach()
    endforeach()
  endforeach()
endforeach()

# ---- Rules on the folders themselves go here.

if(faults GREATER 0)
  message(FATAL_ERROR "layout: ${faults} fault(s) in ${checked} files")
endif()
message("layout: ${checked} files checked")
