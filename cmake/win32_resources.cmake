# The Windows programs' resources: the icon (resource 1), a version resource
# and the manifest (common controls 6, per-monitor DPI awareness, asInvoker),
# compiled into each program from one resource script template.
#
#   ombrivote_win32_resource_files(<name> ICON <file> MANIFEST <file> TEMPLATE <file>)
#     A target <name> that stands for the three files and has the icon made
#     before a program's resources are compiled. ICON may be the output of a
#     custom command of the same directory.
#
#   ombrivote_win32_resources(<target> FILES <name> DESCRIPTION <text> [FILE_NAME <file name>])
#     Gives the program <target> those resources, its version resource with
#     <text>. <file name> is the program file's name when it is not
#     <target>.exe.
include_guard(GLOBAL)

function(ombrivote_win32_resource_files name)
  cmake_parse_arguments(R "" "ICON;MANIFEST;TEMPLATE" "" ${ARGN})
  foreach(input ICON MANIFEST TEMPLATE)
    if(NOT R_${input})
      message(FATAL_ERROR "ombrivote_win32_resource_files(${name}): ${input} <file> is missing")
    endif()
  endforeach()
  add_custom_target(${name} DEPENDS ${R_ICON})
  set_target_properties(${name} PROPERTIES
    OMBRIVOTE_RC_ICON "${R_ICON}"
    OMBRIVOTE_RC_MANIFEST "${R_MANIFEST}"
    OMBRIVOTE_RC_TEMPLATE "${R_TEMPLATE}")
endfunction()

function(ombrivote_win32_resources target)
  cmake_parse_arguments(R "" "FILES;DESCRIPTION;FILE_NAME" "" ${ARGN})
  if(NOT R_FILES OR NOT TARGET ${R_FILES})
    message(FATAL_ERROR "ombrivote_win32_resources(${target}): FILES must name the target of "
                        "ombrivote_win32_resource_files")
  endif()
  if(NOT R_DESCRIPTION)
    message(FATAL_ERROR "ombrivote_win32_resources(${target}): DESCRIPTION <text> is missing")
  endif()
  if(NOT R_FILE_NAME)
    set(R_FILE_NAME "${target}.exe")
  endif()
  get_target_property(icon ${R_FILES} OMBRIVOTE_RC_ICON)
  get_target_property(manifest ${R_FILES} OMBRIVOTE_RC_MANIFEST)
  get_target_property(template ${R_FILES} OMBRIVOTE_RC_TEMPLATE)

  # The names that the template's @...@ take.
  set(OMBRIVOTE_RC_DESCRIPTION "${R_DESCRIPTION}")
  set(OMBRIVOTE_RC_FILENAME "${R_FILE_NAME}")
  set(OMBRIVOTE_RC_ICON "${icon}")
  set(OMBRIVOTE_RC_MANIFEST "${manifest}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${template} ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${icon};${manifest}")
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} ${R_FILES})
  if(MSVC)
    # The manifest is the resource's; the linker adds none of its own.
    target_link_options(${target} PRIVATE /MANIFEST:NO)
  endif()
endfunction()
