# cmake -DROOT=<source tree> -P check_include_graph.cmake
#
# The vote log, the lessons, the simulated base and the fuzzers sit beside
# the windows, not above them: of ui/ they may include the view and layout
# interfaces only. Every other include of ui/ from votelog/, lesson/, sim/ or
# fuzz/ is named (file, line, header) and the check fails.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "check_include_graph: ROOT is not set")
endif()

set(folders votelog lesson sim fuzz)
set(allowed ui/window_view.h ui/window_events.h ui/desktop.h ui/window_layout.h)

set(edges 0)
set(files_read 0)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE ${ROOT}
    ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.c ${ROOT}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    math(EXPR files_read "${files_read} + 1")
    file(STRINGS ${ROOT}/${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")
        set(header ${CMAKE_MATCH_1})
        # A path into ui/, written from the root or climbing up to it.
        string(REGEX REPLACE "^(\\.\\./)+" "" rooted "${header}")
        if(rooted MATCHES "^ui/" AND NOT rooted IN_LIST allowed)
          message("${source}:${number} includes ${rooted}")
          math(EXPR edges "${edges} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(files_read EQUAL 0)
  message(FATAL_ERROR "check_include_graph: no source file found below ${ROOT}")
endif()
if(edges GREATER 0)
  message(FATAL_ERROR "${edges} include(s) from votelog/, lesson/, sim/ or fuzz/ into ui/ beyond ${allowed}")
endif()
message("no include from votelog/, lesson/, sim/ or fuzz/ into ui/ beyond the view and layout interfaces (${files_read} files read)")
