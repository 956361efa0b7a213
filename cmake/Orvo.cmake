# Helpers shared by every library folder.
#
#   orvo_library(<name> [DEPS <targets>...] [PUBLIC_DEPS <targets>...] [TEST_DEPS <targets>...])
#
# Builds one library from the .cpp files of the current folder and its subfolders (tests/ and folders
# with their own CMakeLists.txt excluded),
# and, when a tests/ folder holds .cpp files, one GoogleTest executable <name>_tests registered with
# CTest. Libraries are shared so that the type registrations placed next to each type run when the
# library is loaded, whatever the executable references. With ORVO_STATIC_LIBS (the release preset) they
# are static archives linked whole into each executable, for the same reason: an executable then binds
# its own code at link time instead of looking up thousands of symbols across libraries at start-up.

set(ORVO_WARNINGS -Wall -Wextra -Wpedantic -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports std::string concatenation at -O3 as overlapping memcpy (a known false positive).
  list(APPEND ORVO_WARNINGS -Wno-restrict)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Clang (the fuzz build) flags typeid(*pointer), the way the engine names a component's dynamic type.
  list(APPEND ORVO_WARNINGS -Wno-potentially-evaluated-expression)
endif()

function(orvo_warnings target)
  target_compile_options(${target} PRIVATE ${ORVO_WARNINGS})
endfunction()

function(orvo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "(^|/)(tests|bench)/")
  # A subfolder with its own CMakeLists.txt is a library of its own.
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(folder IN LISTS nested)
    get_filename_component(folder "${folder}" DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
  endforeach()
  if(sources)
    if(ORVO_STATIC_LIBS)
      add_library(${name} STATIC ${sources})
      # Every object of the archive, referenced or not, so that its registrations run.
      target_link_options(${name} INTERFACE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${name}> -Wl,--no-whole-archive")
    else()
      add_library(${name} SHARED ${sources})
      # Nothing reads <name>_EXPORTS; without it a shared and a static build compile the same objects.
      set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    orvo_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()

  if(ORVO_TESTS)
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
    if(test_sources)
      add_executable(${name}_tests ${test_sources})
      target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} engine_testing GTest::gtest GTest::gmock orvo_test_main)
      target_compile_definitions(${name}_tests PRIVATE ORVO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
                                                       ORVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                       ORVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
      orvo_warnings(${name}_tests)
      gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                           PROPERTIES TIMEOUT 300)
    endif()
  endif()
endfunction()
