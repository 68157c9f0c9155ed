# Builds the Windows ZIP with CPack and checks it: the programs, the README,
# the licence, the change log and the guides are in it, and each program
# stays small. (That the programs import system DLLs only is the
# windows_imports test's.)
#
#   cmake -DBUILD_DIR=<build> -DPROGRAMS=<a.exe;b.exe> -P check_zip.cmake
cmake_minimum_required(VERSION 3.25)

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

foreach(file README.md LICENSE CHANGELOG.md docs/getting-started.md docs/user-guide.md docs/demo-roster.csv ${PROGRAMS})
  if(NOT EXISTS ${top}/${file})
    message(FATAL_ERROR "${file} is missing from the ZIP")
  endif()
endforeach()

foreach(program ${PROGRAMS})
  file(SIZE ${top}/${program} size)
  if(size GREATER largest_program)
    message(FATAL_ERROR "${program} is ${size} bytes")
  endif()
  message(STATUS "${program}: ${size} bytes")
endforeach()
