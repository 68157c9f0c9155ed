# Builds the Windows ZIP with CPack and checks it: the programs, the README,
# the licence and the guides are in it; each program imports system DLLs
# only and stays small.
#
#   cmake -DBUILD_DIR=<build> -DOBJDUMP=<objdump> -DPROGRAMS=<a.exe;b.exe> -P check_zip.cmake

cmake_minimum_required(VERSION 3.25)

set(system_dlls ADVAPI32 COMCTL32 GDI32 HID KERNEL32 MSVCRT SETUPAPI USER32 WINMM)
set(largest_program 4000000)

set(work ${BUILD_DIR}/zip-check)
file(REMOVE_RECURSE ${work})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP -B ${work}
                WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cpack failed")
endif()
file(GLOB zip ${work}/*.zip)
list(LENGTH zip count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one ZIP, found: ${zip}")
endif()
file(ARCHIVE_EXTRACT INPUT ${zip} DESTINATION ${work}/unpacked)
file(GLOB top ${work}/unpacked/*)

foreach(file README.md LICENSE docs/getting-started.md docs/user-guide.md ${PROGRAMS})
  if(NOT EXISTS ${top}/${file})
    message(FATAL_ERROR "${file} is missing from the ZIP")
  endif()
endforeach()

foreach(program ${PROGRAMS})
  file(SIZE ${top}/${program} size)
  if(size GREATER largest_program)
    message(FATAL_ERROR "${program} is ${size} bytes")
  endif()
  execute_process(COMMAND ${OBJDUMP} -p ${top}/${program} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} failed on ${program}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  if(NOT imports)
    message(FATAL_ERROR "${program} imports nothing; not a program?")
  endif()
  foreach(import ${imports})
    string(REGEX REPLACE "DLL Name: ([^.]+)\\.[dD][lL][lL].*" "\\1" dll "${import}")
    string(TOUPPER "${dll}" dll)
    if(NOT dll IN_LIST system_dlls)
      message(FATAL_ERROR "${program} imports ${dll}.dll, which is no system DLL")
    endif()
  endforeach()
  message(STATUS "${program}: ${size} bytes, imports ${imports}")
endforeach()
