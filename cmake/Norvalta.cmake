# Helpers shared by every folder's CMakeLists.txt.

set(NORVALTA_WARNINGS -Wall -Wextra)

# Each library's files compile eight to a unit: the Qt headers, most of the
# cost of a file, are read once a unit instead of once a file. The test files
# compile one by one: many share helper names, and one unit of them broke a
# window's close. NORVALTA_UNITY=OFF compiles the libraries one by one too.
option(NORVALTA_UNITY "Compile the files of a folder in units of several" ON)
set(NORVALTA_UNITY_BATCH 8)
# Files that cannot share a unit with the files before them (a helper or a
# constant of the same name in an unnamed namespace), or whose classes hold a
# type of their unnamed namespace (inside a unit the compiler takes the file
# for a header and warns): each compiles alone. A new file that clashes so
# with another of its unit goes here.
set(NORVALTA_UNITY_ALONE
    src/assets/Form99.cpp
    src/assets/Inventario.cpp
    src/board/Form8.cpp
    src/companies/Empresas.cpp
    src/journal/Form7.cpp
    src/notes/Valor.cpp
    src/platform/opjournal.cpp
    src/platform/printer.cpp
    src/shell/Form65.cpp
    src/shell/Form71.cpp
    src/statements/plan1990/Form82.cpp
    src/statements/plan1990/LineasPasivo.cpp
    src/statements/plan1990/LineasPyG.cpp
    src/statements/sme2007/LineasPasivo.cpp
    src/statements/sme2007/LineasPyG.cpp
    src/tax/Form51.cpp
    src/templates/Form63.cpp
    src/templates/Form67.cpp
    src/templates/Form74.cpp
    src/templates/Plantillas.cpp
    src/treasury/Form89.cpp
    src/treasury/Vencimientos.cpp
)

# Groups a target's .cpp files by their place in its sorted list, so that a
# file taken out of its unit leaves the other units as they were.
function(norvalta_unity target)
  if(NOT NORVALTA_UNITY)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(files "")
  foreach(s IN LISTS srcs)
    if(s MATCHES "\\.cpp$")
      get_filename_component(s "${s}" ABSOLUTE BASE_DIR "${dir}")
      list(APPEND files "${s}")
    endif()
  endforeach()
  list(SORT files)
  set(i 0)
  foreach(s IN LISTS files)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${s}")
    if(NOT rel IN_LIST NORVALTA_UNITY_ALONE)
      math(EXPR g "${i} / ${NORVALTA_UNITY_BATCH}")
      set_source_files_properties("${s}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${target}_${g}")
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# norvalta_library(<name> [DEPS ...]) : a static library of every .cpp of this folder.
function(norvalta_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXTRA" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs} ${ARG_EXTRA})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport ${ARG_DEPS})
  target_compile_options(${name} PRIVATE ${NORVALTA_WARNINGS})
  norvalta_unity(${name})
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
