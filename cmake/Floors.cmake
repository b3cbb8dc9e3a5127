# The rooms of the program and the floors they stand on:
#
#   app  <-  midi, model  <-  device  <-  library  <-  ui
#   app  <-  midi  <-  sim   (the simulated synthesizer stands apart)
#
# Each room is a static library of its own. Its only include root for the
# program's code is a directory of the build tree, include/<room>/, holding
# links to the rooms it may use and to nothing else: an include that runs back
# up a floor names a file that is not there, and the build fails. The rooms
# link in floor order; a test executable that links a low room alone (the
# app, midi and model tests) fails to link when that room calls into a
# higher one.
set(TESSARAN_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# Where each room's sources live.
set(TESSARAN_ROOM_DIR_app ${CMAKE_SOURCE_DIR}/src/app)
set(TESSARAN_ROOM_DIR_midi ${CMAKE_SOURCE_DIR}/src/midi)
set(TESSARAN_ROOM_DIR_model ${CMAKE_SOURCE_DIR}/src/model)
set(TESSARAN_ROOM_DIR_device ${CMAKE_SOURCE_DIR}/src/device)
set(TESSARAN_ROOM_DIR_library ${CMAKE_SOURCE_DIR}/src/library)
set(TESSARAN_ROOM_DIR_ui ${CMAKE_SOURCE_DIR}/src/ui)
set(TESSARAN_ROOM_DIR_resources ${CMAKE_SOURCE_DIR}/src/resources)
set(TESSARAN_ROOM_DIR_sim ${CMAKE_SOURCE_DIR}/sim)

# Makes include/<root>/ hold a link to each of the rooms given, and removes
# links to rooms no longer listed.
function(tessaran_include_root root)
  set(dir ${TESSARAN_INCLUDE_ROOTS}/${root})
  file(MAKE_DIRECTORY ${dir})
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  foreach(entry ${present})
    if(NOT entry IN_LIST ARGN)
      # A link only: REMOVE unlinks it and never descends into the room.
      file(REMOVE ${dir}/${entry})
    endif()
  endforeach()
  foreach(room ${ARGN})
    if(NOT DEFINED TESSARAN_ROOM_DIR_${room})
      message(FATAL_ERROR "tessaran_include_root: no room named ${room}")
    endif()
    file(CREATE_LINK ${TESSARAN_ROOM_DIR_${room}} ${dir}/${room} SYMBOLIC)
  endforeach()
endfunction()

# tessaran_room(<target> <room> [SEES <rooms>] [FLOOR <room libraries>]
#               SOURCES <globs> [EXCLUDE <regex>])
# A static library built from the room's sources, compiled with include/<room>/
# (the room itself and the rooms it SEES) and linked to the room libraries of
# the floors below it.
function(tessaran_room target room)
  cmake_parse_arguments(R "" "EXCLUDE" "SEES;FLOOR;SOURCES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${R_SOURCES})
  if(R_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${R_EXCLUDE}")
  endif()
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  tessaran_include_root(${room} ${room} ${R_SEES})
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${TESSARAN_INCLUDE_ROOTS}/${room})
  target_compile_options(${target} PRIVATE ${TESSARAN_WARNINGS})
  target_compile_definitions(${target} PUBLIC
    TESSARAN_VERSION="v2.0.1"
    TESSARAN_SUPPORT_ADDRESS="${TESSARAN_SUPPORT_ADDRESS}")
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  # PRIVATE: a static library still passes the floors below on to the link
  # line, in order, but not their include roots to the rooms above, so each
  # room compiles with its own root alone.
  target_link_libraries(${target} PRIVATE ${R_FLOOR})
endfunction()

# Proves, as a test, that the rooms cannot see above their floor: each row
# preprocesses an include of a room above with a room's include root and
# passes only when the compiler reports that very file missing.
function(tessaran_floor_probes)
  set(probes
    "app midi/Midi_Link.h"
    "app model/Param.h"
    "midi model/Param.h"
    "midi device/PXK.h"
    "model midi/Midi_Link.h"
    "model device/PXK.h"
    "device library/Sqlite_Db.h"
    "device ui/Editor_UI.h"
    "library ui/Editor_UI.h"
    "sim model/Param.h"
    "sim device/PXK.h")
  set(dir ${CMAKE_BINARY_DIR}/floor_probes)
  file(MAKE_DIRECTORY ${dir})
  foreach(row ${probes})
    separate_arguments(row UNIX_COMMAND "${row}")
    list(GET row 0 room)
    list(GET row 1 header)
    string(MAKE_C_IDENTIFIER "${room}_cannot_include_${header}" name)
    file(WRITE ${dir}/${name}.cpp "#include \"${header}\"\n")
    string(REPLACE "." "\\." pattern "${header}")
    add_test(NAME floors.${name}
             COMMAND ${CMAKE_CXX_COMPILER} -E -I${TESSARAN_INCLUDE_ROOTS}/${room} ${dir}/${name}.cpp
             WORKING_DIRECTORY ${dir})
    # gcc: "X: No such file or directory"; clang: "'X' file not found".
    set_tests_properties(floors.${name} PROPERTIES
      LABELS floors
      PASS_REGULAR_EXPRESSION "${pattern}: No such file or directory|'${pattern}' file not found")
  endforeach()
endfunction()
