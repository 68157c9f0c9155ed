# Tests of the Windows build. In a cross build they run under Wine
# (CMAKE_CROSSCOMPILING_EMULATOR), all of them in one Wine prefix that the
# test `wine_prefix` makes afresh at the start of each ctest run; on Windows
# itself they run as they are.
#
#   ombrivote_add_windows_test(<name> COMMAND <target or program> [args...]
#                              [RUN_SERIAL] [ENVIRONMENT <VAR=value>...]
#                              [TIMEOUT <seconds>])
#
# A COMMAND that is a target of this build runs under the emulator, through
# tests/wine/run-in-session, which keeps the prefix's Wine server from
# holding the test's output open; any other program (a script or a Linux
# program that starts Wine itself) runs on the build machine, with the
# prefix in WINEPREFIX. TIMEOUT, when more than OMBRIVOTE_TEST_TIMEOUT is
# needed, comes with its reason.

set(OMBRIVOTE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix CACHE PATH
    "The Wine prefix in which the tests of a cross build run")

if(CMAKE_CROSSCOMPILING_EMULATOR)
  add_test(NAME wine_prefix
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-prefix ${OMBRIVOTE_WINE_PREFIX})
  # Making a prefix boots Wine afresh (wineboot), which alone can take most
  # of a minute on a loaded machine.
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 120)
  # The tests keep the prefix's Wine server up (run-in-session); it ends
  # with the run.
  set(OMBRIVOTE_WINE_SESSION ${PROJECT_SOURCE_DIR}/tests/wine/run-in-session)
  add_test(NAME wine_session_end COMMAND ${OMBRIVOTE_WINE_SESSION} --end)
  set_tests_properties(wine_session_end PROPERTIES FIXTURES_CLEANUP wine_prefix TIMEOUT ${OMBRIVOTE_TEST_TIMEOUT}
                                                   ENVIRONMENT WINEPREFIX=${OMBRIVOTE_WINE_PREFIX})

  # Every program of the build imports system DLLs only.
  find_program(OMBRIVOTE_OBJDUMP NAMES ${CMAKE_OBJDUMP} x86_64-w64-mingw32-objdump objdump)
  add_test(NAME windows_imports
           COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OMBRIVOTE_OBJDUMP} -DPROGRAMS=${CMAKE_BINARY_DIR}
                   -DSYSTEM=${OMBRIVOTE_WINE_PREFIX}/drive_c/windows/system32
                   -P ${PROJECT_SOURCE_DIR}/cmake/check_windows_imports.cmake)
  set_tests_properties(windows_imports PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT ${OMBRIVOTE_TEST_TIMEOUT})
endif()

function(ombrivote_add_windows_test name)
  cmake_parse_arguments(T "RUN_SERIAL" "TIMEOUT" "COMMAND;ENVIRONMENT" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${OMBRIVOTE_TEST_TIMEOUT})
  endif()
  list(GET T_COMMAND 0 program)
  if(CMAKE_CROSSCOMPILING_EMULATOR AND TARGET ${program})
    list(REMOVE_AT T_COMMAND 0)
    add_test(NAME ${name} COMMAND ${OMBRIVOTE_WINE_SESSION} ${CMAKE_CROSSCOMPILING_EMULATOR}
                                  $<TARGET_FILE:${program}> ${T_COMMAND})
  else()
    add_test(NAME ${name} COMMAND ${T_COMMAND})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    # Wine's own messages off; no Mono or Gecko installer.
    list(APPEND T_ENVIRONMENT
         WINEPREFIX=${OMBRIVOTE_WINE_PREFIX} WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix)
  endif()
  if(T_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  if(T_RUN_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()
