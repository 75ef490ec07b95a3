# Adds every direct sub-folder of the current source folder that has a CMakeLists.txt,
# in name order, so that a new module only has to bring its own CMakeLists.txt.
# PLOVANTIX_SKIP_DIRS (a list of paths from the project root) leaves folders out of a build.
set(PLOVANTIX_SKIP_DIRS "" CACHE STRING "Folders (relative to the project root) to leave out of the build")
function(plovantix_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${child})
    if(rel IN_LIST PLOVANTIX_SKIP_DIRS)
      continue()
    endif()
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# plovantix_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l])
# One GoogleTest executable whose cases are registered one by one with CTest; its main fails a test
# that logs an error it does not declare (tests/platform/testing/ExpectErrors.h).
function(plovantix_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} plovantix_test_main plovantix_warnings)
  target_compile_definitions(${T_NAME} PRIVATE
    PLOVANTIX_TEST_CONTENT="${PLOVANTIX_CONTENT_DIR}"
    PLOVANTIX_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
endfunction()
