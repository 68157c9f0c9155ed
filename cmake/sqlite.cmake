# SQLite for the lesson files, as the target ombrivote_sqlite3: Debian's
# library on Linux; for Windows the amalgamation made from Debian's sqlite3
# source package by scripts/install-deps --windows, compiled in and linked
# statically. OMBRIVOTE_SQLITE_SOURCE names the amalgamation's folder.
include_guard(GLOBAL)

if(WIN32)
  # Where scripts/install-deps --windows puts it.
  if(DEFINED ENV{OMBRIVOTE_CACHE})
    set(sqlite_cache "$ENV{OMBRIVOTE_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(sqlite_cache "$ENV{XDG_CACHE_HOME}/ombrivote")
  else()
    set(sqlite_cache "$ENV{HOME}/.cache/ombrivote")
  endif()
  set(OMBRIVOTE_SQLITE_SOURCE "${sqlite_cache}/sqlite3-amalgamation" CACHE PATH
      "Folder holding sqlite3.c and sqlite3.h (scripts/install-deps --windows makes it)")
  unset(sqlite_cache)
  if(NOT EXISTS "${OMBRIVOTE_SQLITE_SOURCE}/sqlite3.c")
    message(FATAL_ERROR "OMBRIVOTE_SQLITE_SOURCE must name the folder of the SQLite amalgamation (sqlite3.c); "
                        "scripts/install-deps --windows makes it")
  endif()
  add_library(ombrivote_sqlite3 STATIC "${OMBRIVOTE_SQLITE_SOURCE}/sqlite3.c")
  set_source_files_properties("${OMBRIVOTE_SQLITE_SOURCE}/sqlite3.c" PROPERTIES LANGUAGE C)
  target_include_directories(ombrivote_sqlite3 SYSTEM PUBLIC "${OMBRIVOTE_SQLITE_SOURCE}")
  target_compile_definitions(ombrivote_sqlite3 PRIVATE SQLITE_DQS=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_THREADSAFE=1)
  target_compile_options(ombrivote_sqlite3 PRIVATE -w)
else()
  find_package(SQLite3 REQUIRED)
  add_library(ombrivote_sqlite3 INTERFACE)
  target_link_libraries(ombrivote_sqlite3 INTERFACE SQLite::SQLite3)
endif()
