# Checks that every program (.exe, .com) of a Windows build imports system DLLs only:
# each DLL that an .exe names must stand in the Windows system folder of
# the Wine prefix (so a MinGW runtime DLL left dynamic fails). And that each
# starts on Windows 7 SP1: none imports a DLL or a call that came later
# (those the programs use where the system has them are looked up at run
# time), or Windows would refuse to start it.
#   cmake -DOBJDUMP=<objdump> -DPROGRAMS=<folder> -DSYSTEM=<system32> -P check_windows_imports.cmake
cmake_minimum_required(VERSION 3.25)  # links are not followed while globbing
file(GLOB system_files RELATIVE ${SYSTEM} ${SYSTEM}/*)
string(TOLOWER "${system_files}" system_files)
# The build's own folders only: the Wine prefix holds Wine's programs, and
# a link from it to the root of the machine; the ZIP's copies of the
# programs (zip-check, and _CPack_Packages of a cpack run) come and go while
# the windows_zip test makes them, and so do the MSI's (ombrivote-<version>-msi,
# and msi-test with its Wine prefix, while the windows_msi test runs).
file(GLOB folders LIST_DIRECTORIES true ${PROGRAMS}/*)
list(FILTER folders EXCLUDE REGEX "/(wine-prefix|wine-rig|googletest|CMakeFiles|zip-check|_CPack_Packages|msi-test|ombrivote-[0-9.]+-msi)$")
set(programs "")
foreach(folder ${folders})
  if(IS_DIRECTORY ${folder})
    file(GLOB_RECURSE found ${folder}/*.exe ${folder}/*.com)
    list(APPEND programs ${found})
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "no programs under ${PROGRAMS}")
endif()
# DLLs that Windows 7 SP1 lacks, and calls of later systems that a program
# or a runtime library could name.
set(late_dlls shcore.dll ucrtbase.dll)
set(late_dll_prefix "api-ms-win-")
set(late_calls
  # Windows 10 version 1607 and later: DPI per monitor and thread.
  GetDpiForWindow GetDpiForSystem AdjustWindowRectExForDpi GetSystemMetricsForDpi SystemParametersInfoForDpi
  SetThreadDpiAwarenessContext GetThreadDpiAwarenessContext SetProcessDpiAwarenessContext
  EnableNonClientDpiScaling SetThreadDescription
  # Windows 8 and 8.1.
  GetSystemTimePreciseAsFileTime CreateFile2 WaitOnAddress WakeByAddressSingle WakeByAddressAll
  GetCurrentThreadStackLimits GetDpiForMonitor SetProcessDpiAwareness)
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
    string(FIND "${dll}" "${late_dll_prefix}" at)
    if(dll IN_LIST late_dlls OR at EQUAL 0)
      list(APPEND faults "${program} imports ${dll}, which Windows 7 SP1 lacks")
    endif()
  endforeach()
  # An imported call's line: its hint, then its name.
  foreach(call ${late_calls})
    if(dump MATCHES "[0-9][ \t]+${call}\r?\n")
      list(APPEND faults "${program} imports ${call}, which Windows 7 SP1 lacks")
    endif()
  endforeach()
endforeach()
list(LENGTH programs count)
if(faults)
  string(REPLACE ";" "\n" faults "${faults}")
  message(FATAL_ERROR "${faults}")
endif()
message(STATUS "${count} programs import system DLLs only, and nothing that Windows 7 SP1 lacks")
