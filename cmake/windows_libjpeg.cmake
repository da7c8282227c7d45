# The Windows build's libjpeg: cross-built once from Debian's source package into
# build/deps/windows by scripts/build-libjpeg-windows.sh, which the configure step runs itself
# when no libjpeg for Windows is found, so that `cmake --preset windows` works from a fresh
# clone. With DUDUZIV_BUILD_LIBJPEG off it stops instead, naming the command to run.
option(DUDUZIV_BUILD_LIBJPEG "Cross-build libjpeg-turbo for Windows when it is missing" ON)

find_package(JPEG QUIET)
if(NOT JPEG_FOUND)
  set(_duduziv_script ${PROJECT_SOURCE_DIR}/scripts/build-libjpeg-windows.sh)
  set(_duduziv_rc 1)
  if(DUDUZIV_BUILD_LIBJPEG)
    message(STATUS "No libjpeg for Windows yet: running ${_duduziv_script}")
    find_program(DUDUZIV_BASH bash REQUIRED)
    execute_process(COMMAND ${DUDUZIV_BASH} ${_duduziv_script} RESULT_VARIABLE _duduziv_rc)
  endif()
  if(NOT _duduziv_rc EQUAL 0)
    message(FATAL_ERROR "The Windows build needs libjpeg-turbo cross-built for Windows, and "
                        "there is none in ${PROJECT_SOURCE_DIR}/build/deps/windows. Build it with:\n"
                        "  scripts/build-libjpeg-windows.sh\n"
                        "(it installs the packages it needs and fetches Debian's source package), "
                        "then configure again.")
  endif()
  # Forget the failed search so that the library just built is found.
  foreach(variable IN ITEMS JPEG_INCLUDE_DIR JPEG_LIBRARY JPEG_LIBRARY_RELEASE JPEG_LIBRARY_DEBUG)
    unset(${variable} CACHE)
  endforeach()
  find_package(JPEG REQUIRED)
endif()
