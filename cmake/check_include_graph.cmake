# cmake -DROOT=<source tree> -P check_include_graph.cmake
#
# The layers as a table: for each folder of the program, the folders that
# its files may include from, and single headers of other folders that it
# may include beside them. Calls run downward:
#
#   link -> protocol -> program -> console -> roster -> lesson -> classroom
#        -> ui -> ui/qt, ui/win32
#
# with the simulated base (sim) beside program, the vote log (votelog) on
# console and roster, and app on top. The vote log, the lessons, the
# simulated base and the fuzzers sit beside the windows, not above them: of
# ui/ they include the view and layout interfaces only. ui/ itself has no
# toolkit: no Qt header and no <windows.h>, which only its bindings
# (ui/qt, ui/win32) include.
#
# Every include outside the table is named (file, line, header) and the
# check fails. Headers of the system and of libraries, and includes that
# name no folder of the tree, are not checked; tests/, bench/ and
# packaging/ may include anything.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "check_include_graph: ROOT is not set")
endif()

# The view and layout interfaces of ui/, which the layers beside the
# windows may include.
set(ui_interfaces ui/framework/window_view.h ui/framework/window_events.h ui/framework/desktop.h ui/framework/window_layout.h)

# clang-format off
set(folders link protocol program sim console roster votelog lesson classroom ui ui/qt ui/win32 app fuzz)
set(may_include_link      link)
set(may_include_protocol  link protocol)
set(may_include_program   link protocol program)
set(may_include_sim       link protocol program sim)
set(may_include_console   link protocol program console)
set(may_include_roster    protocol program console roster)
set(may_include_votelog   link protocol program sim console roster votelog)
set(headers_of_votelog    ${ui_interfaces})
set(may_include_lesson    link protocol program roster lesson)
set(headers_of_lesson     ${ui_interfaces})
# --help lists the teacher's window's keys, a table of data.
set(may_include_classroom link protocol program sim console roster lesson classroom)
set(headers_of_classroom  ui/lesson/lesson_window_keys.h)
# The windows word what classroom/ answers (the export formats, a lesson's
# problems) and run its lessons; the virtual base's window shows the
# simulated base.
set(may_include_ui        link protocol program sim console roster lesson classroom ui)
set(may_include_ui/qt     link protocol program sim console roster lesson classroom ui ui/qt)
set(may_include_ui/win32  link protocol program sim console roster lesson classroom ui ui/win32)
set(may_include_app       link protocol program sim console roster votelog lesson classroom ui ui/qt ui/win32 app)
set(may_include_fuzz      link protocol program console roster votelog lesson classroom fuzz tests)
set(headers_of_fuzz       ${ui_interfaces})
# clang-format on

# The folder of a path inside the tree: ui/qt and ui/win32 are folders of
# their own, ui/'s other sub-folders count as ui, every other path counts by
# its first part; nothing for a path outside the table.
function(folder_of path out)
  set(folder "")
  if(path MATCHES "^ui/(qt|win32)/")
    set(folder ui/${CMAKE_MATCH_1})
  elseif(path MATCHES "^ui/")
    set(folder ui)
  elseif(path MATCHES "^([^/]+)/")
    set(folder ${CMAKE_MATCH_1})
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

set(known ${folders} tests bench packaging)
set(edges 0)
set(files_read 0)
foreach(folder IN LISTS folders)
  if(folder STREQUAL "ui")
    # ui/ and its sub-folders, without its bindings' folders.
    file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/ui/*.h ${ROOT}/ui/*.hpp ${ROOT}/ui/*.c ${ROOT}/ui/*.cpp)
    list(FILTER sources EXCLUDE REGEX "^ui/(qt|win32)/")
  else()
    file(GLOB_RECURSE sources RELATIVE ${ROOT}
      ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.c ${ROOT}/${folder}/*.cpp)
  endif()
  foreach(source IN LISTS sources)
    math(EXPR files_read "${files_read} + 1")
    file(STRINGS ${ROOT}/${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)[\">]")
        continue()
      endif()
      set(bracket "${CMAKE_MATCH_1}")
      set(header "${CMAKE_MATCH_2}")
      if(folder STREQUAL "ui" AND bracket STREQUAL "<" AND (header MATCHES "^Q" OR header MATCHES "^[Ww]indows\\.h$"))
        message("${source}:${number} includes the toolkit's <${header}>")
        math(EXPR edges "${edges} + 1")
        continue()
      endif()
      # A path of the tree, written from the root or climbing up to it.
      string(REGEX REPLACE "^(\\.\\./)+" "" rooted "${header}")
      folder_of("${rooted}" target)
      if(NOT target IN_LIST known)
        continue()
      endif()
      if(target IN_LIST may_include_${folder} OR rooted IN_LIST headers_of_${folder})
        continue()
      endif()
      message("${source}:${number} includes ${rooted}, and ${folder}/ may not include from ${target}/")
      math(EXPR edges "${edges} + 1")
    endforeach()
  endforeach()
endforeach()

if(files_read EQUAL 0)
  message(FATAL_ERROR "check_include_graph: no source file found below ${ROOT}")
endif()
if(edges GREATER 0)
  message(FATAL_ERROR "${edges} include(s) against the layers of cmake/check_include_graph.cmake")
endif()
message("every include follows the layers (${files_read} files read)")
