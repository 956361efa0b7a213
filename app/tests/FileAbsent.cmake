# Fails when FILE exists (a file a run must not leave behind).
if(NOT FILE)
  message(FATAL_ERROR "FileAbsent.cmake needs FILE")
endif()
if(EXISTS "${FILE}")
  message(FATAL_ERROR "${FILE} is still there")
endif()
message(STATUS "no ${FILE}")
