# Checks that every program of a Windows build imports system DLLs only:
# each DLL that an .exe names must stand in the Windows system folder of
# the Wine prefix (so a MinGW runtime DLL left dynamic fails).
#   cmake -DOBJDUMP=<objdump> -DPROGRAMS=<folder> -DSYSTEM=<system32> -P check_windows_imports.cmake
cmake_minimum_required(VERSION 3.25)  # links are not followed while globbing
file(GLOB system_files RELATIVE ${SYSTEM} ${SYSTEM}/*)
string(TOLOWER "${system_files}" system_files)
# The build's own folders only: the Wine prefix holds Wine's programs, and
# a link from it to the root of the machine; the ZIP's copies of the
# programs (zip-check, and _CPack_Packages of a cpack run) come and go while
# the windows_zip test makes them.
file(GLOB folders LIST_DIRECTORIES true ${PROGRAMS}/*)
list(FILTER folders EXCLUDE REGEX "/(wine-prefix|wine-rig|googletest|CMakeFiles|zip-check|_CPack_Packages)$")
set(programs "")
foreach(folder ${folders})
  if(IS_DIRECTORY ${folder})
    file(GLOB_RECURSE found ${folder}/*.exe)
    list(APPEND programs ${found})
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "no programs under ${PROGRAMS}")
endif()
set(faults "")
foreach(program ${programs})
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed)
    list(APPEND faults "${program}: objdump failed")
    continue()
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  foreach(import ${imports})
    string(REGEX REPLACE "DLL Name: " "" dll "${import}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST system_files)
      list(APPEND faults "${program} imports ${dll}, not a system DLL")
    endif()
  endforeach()
endforeach()
list(LENGTH programs count)
if(faults)
  string(REPLACE ";" "\n" faults "${faults}")
  message(FATAL_ERROR "${faults}")
endif()
message(STATUS "${count} programs import system DLLs only")
