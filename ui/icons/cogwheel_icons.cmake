# The program's icon in the forms the platforms take, drawn at build time by
# make_cogwheels_icon.py. The generator runs on the build machine, also in a
# cross build, so it needs only Python 3 there.
#
#   ombrivote_cogwheel_ico(<output>)         32 x 32, 16-colour Windows icon
#   ombrivote_cogwheel_png(<size> <output>)  <size> x <size> PNG
#   ombrivote_cogwheel_svg(<output>)         scalable SVG
#
# A relative <output> lies in the current binary directory. Each function
# adds the command that writes the file; list the file among a target's
# sources (or in a custom target's DEPENDS) in the same directory so that it
# is built.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(OMBRIVOTE_COGWHEEL_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/make_cogwheels_icon.py)

function(ombrivote_cogwheel_file output description)
  cmake_path(ABSOLUTE_PATH output BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  cmake_path(GET output PARENT_PATH folder)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND Python3::Interpreter ${OMBRIVOTE_COGWHEEL_GENERATOR} ${ARGN} ${output}
    DEPENDS ${OMBRIVOTE_COGWHEEL_GENERATOR}
    COMMENT "Drawing the icon: ${description}"
    VERBATIM)
endfunction()

function(ombrivote_cogwheel_ico output)
  ombrivote_cogwheel_file(${output} "Windows icon" --ico)
endfunction()

function(ombrivote_cogwheel_png size output)
  ombrivote_cogwheel_file(${output} "${size} x ${size} PNG" --png ${size})
endfunction()

function(ombrivote_cogwheel_svg output)
  ombrivote_cogwheel_file(${output} "SVG" --svg)
endfunction()
