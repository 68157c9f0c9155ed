# Builds the Windows Installer package from a Windows build: the files the
# ZIP holds (the build's install rules, programs stripped), listed by
# wixl-heat, with ombrivote.wxs around them, made by wixl.
#
#   cmake -DBUILD_DIR=<build> -DVERSION=<major.minor.patch> -DOUTPUT=<file.msi>
#         -DWXS=<ombrivote.wxs> -DICON=<ombrivote.ico> -DWIXL=<wixl> -DWIXL_HEAT=<wixl-heat>
#         -P make_msi.cmake
#
# Works in a folder beside OUTPUT, made afresh. wixl takes the sources'
# paths relative to that folder.
cmake_minimum_required(VERSION 3.25)

foreach(variable BUILD_DIR VERSION OUTPUT WXS ICON WIXL WIXL_HEAT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_msi.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "an MSI's version is major.minor.patch, not ${VERSION}")
endif()

cmake_path(ABSOLUTE_PATH OUTPUT NORMALIZE)
cmake_path(GET OUTPUT PARENT_PATH folder)
cmake_path(GET OUTPUT STEM LAST_ONLY name)
set(work ${folder}/${name}-msi)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${work}/stage --strip
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "installing the build into ${work}/stage failed")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${work} ${work}/stage/*)
if(NOT files)
  message(FATAL_ERROR "the build installs no files: is ${BUILD_DIR} a Windows build?")
endif()
list(SORT files)
list(JOIN files "\n" listing)
file(WRITE ${work}/files.txt "${listing}\n")
execute_process(COMMAND ${WIXL_HEAT} --prefix stage/ --directory-ref INSTALLDIR --component-group OmbrivoteFiles
                        --var var.Stage --win64
                INPUT_FILE ${work}/files.txt OUTPUT_FILE ${work}/files.wxs RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "wixl-heat failed")
endif()

file(COPY_FILE ${WXS} ${work}/ombrivote.wxs)
file(COPY_FILE ${ICON} ${work}/ombrivote.ico)
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${WIXL} --arch x64 -D Version=${VERSION} -D Stage=stage -D Win64=yes -D Icon=ombrivote.ico
                        -o ${OUTPUT} ombrivote.wxs files.wxs
                WORKING_DIRECTORY ${work} RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed OR NOT EXISTS ${OUTPUT})
  message(FATAL_ERROR "wixl failed:\n${said}")
endif()
