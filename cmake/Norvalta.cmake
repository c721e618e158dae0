# Helpers shared by every folder's CMakeLists.txt.

set(NORVALTA_WARNINGS -Wall -Wextra)

# norvalta_library(<name> [DEPS ...]) : a static library of every .cpp of this folder.
function(norvalta_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXTRA" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs} ${ARG_EXTRA})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport ${ARG_DEPS})
  target_compile_options(${name} PRIVATE ${NORVALTA_WARNINGS})
endfunction()

# norvalta_tests(<folder under tests/> <libraries...>) : one test program per folder.
function(norvalta_tests folder)
  string(REPLACE "/" "_" tname "${folder}")
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/tests/${folder}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${tname}_tests ${srcs})
  target_link_libraries(${tname}_tests PRIVATE testsupport ${ARGN} platform GTest::gtest)
  target_compile_options(${tname}_tests PRIVATE ${NORVALTA_WARNINGS})
  gtest_discover_tests(${tname}_tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()
