cmake_minimum_required(VERSION 3.21)
# cmake -DSRC=<src folder> -P CheckLayers.cmake
# The floors of the program: each lower folder includes only the folders
# listed for it, so that nothing under the subsystems reaches up into them.
# The updater's core sits below the shell (both programs read its list);
# src/app, at the top, is the one place that wires every subsystem together;
# the updater's main.cpp is its program's top in the same way (its start
# recovers what the year end journals), so it is not held to the core's floor.
set(floors
  "platform:platform"
  "updater:platform,updater"
  "shell:platform,updater,shell")

file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
set(project_folders "")
foreach(e IN LISTS entries)
  if(IS_DIRECTORY ${SRC}/${e})
    list(APPEND project_folders ${e})
  endif()
endforeach()

set(faults "")
foreach(floor IN LISTS floors)
  string(REPLACE ":" ";" parts "${floor}")
  list(GET parts 0 folder)
  list(GET parts 1 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  file(GLOB_RECURSE files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
  list(REMOVE_ITEM files ${SRC}/updater/main.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^/>\"]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^/>\"]+)/.*" "\\1" top "${line}")
      if(top IN_LIST project_folders AND NOT top IN_LIST allowed)
        file(RELATIVE_PATH rel ${SRC} ${f})
        string(STRIP "${line}" line)
        list(JOIN allowed ", " may)
        list(APPEND faults "src/${rel}: ${line} (src/${folder} may include only ${may})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Includes that reach above their floor:\n${text}")
endif()
message(STATUS "Every floor includes only what lies below it")
