# Read by CPack once for each generator: the installer is named apart from the zip.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "Duduziv-${CPACK_PACKAGE_VERSION}-setup")
endif()
