# Helpers shared by the folder CMakeLists files.

find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)

# External libraries every folder may use, as system headers.
add_library(vo_deps INTERFACE)
set(VO_PKG_MODULES guile-3.0 pangoft2 freetype2 fontconfig glib-2.0)
foreach(mod IN LISTS VO_PKG_MODULES)
  string(MAKE_C_IDENTIFIER ${mod} var)
  pkg_check_modules(PKG_${var} IMPORTED_TARGET ${mod})
  if(PKG_${var}_FOUND)
    target_link_libraries(vo_deps INTERFACE PkgConfig::PKG_${var})
  endif()
endforeach()

set_property(GLOBAL PROPERTY VO_FOLDER_LIBS "")

# vo_folder(NAME): a static library of the folder's *.cc files.  Folder
# libraries do not link each other; whoever links the whole takes every
# folder library whole-archive (static initialisers register primitives).
function(vo_folder name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc
    ${CMAKE_CURRENT_SOURCE_DIR}/*.hh)
  add_library(vo_${name} STATIC ${srcs} ${ARGN})
  target_link_libraries(vo_${name} PUBLIC vo_deps)
  set_property(GLOBAL APPEND PROPERTY VO_FOLDER_LIBS vo_${name})
endfunction()

# Link TARGET whole-archive against the folder libraries FOLDERS (or all
# folder libraries when none are named).
function(vo_link_folders target)
  set(folders ${ARGN})
  if(NOT folders)
    get_property(libs GLOBAL PROPERTY VO_FOLDER_LIBS)
  else()
    set(libs "")
    foreach(f IN LISTS folders)
      list(APPEND libs vo_${f})
    endforeach()
  endif()
  foreach(lib IN LISTS libs)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
  target_link_libraries(${target} PRIVATE vo_deps)
endfunction()

# The one shared library, exporting only the entry.
function(vo_add_shared_library)
  set(stub ${CMAKE_BINARY_DIR}/vorantel-so.cc)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// The shared library is the folder libraries, whole.\n")
  endif()
  add_library(vorantel SHARED ${stub})
  vo_link_folders(vorantel)
  set_target_properties(vorantel PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()

# vo_probe_scores(PREFIX): every score of the test folder, engraved by the
# ./engrave wrapper and checked against its own "%% log:" lines, as test
# PREFIX.NAME and once more as PREFIX.NAME.gc-torture with a full collection
# before every time step of its probes (VO_PROBE_GC).
function(vo_probe_scores prefix)
  file(GLOB scores CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.vo)
  foreach(score IN LISTS scores)
    get_filename_component(name ${score} NAME_WE)
    foreach(variant IN ITEMS "" .gc-torture)
      add_test(NAME ${prefix}.${name}${variant}
        COMMAND ${CMAKE_SOURCE_DIR}/tests/engrave/check-engrave
                ${CMAKE_SOURCE_DIR}/engrave ${score})
    endforeach()
    set_tests_properties(${prefix}.${name} PROPERTIES
      ENVIRONMENT "VORANTEL_BUILD_DIR=${CMAKE_BINARY_DIR}")
    set_tests_properties(${prefix}.${name}.gc-torture PROPERTIES
      ENVIRONMENT "VORANTEL_BUILD_DIR=${CMAKE_BINARY_DIR};VO_PROBE_GC=1")
  endforeach()
endfunction()

# vo_test(NAME FOLDERS f1 f2 ... [SOURCES ...]): one GoogleTest binary of
# the test folder's *.cc files, linked whole-archive against the named
# folder libraries.
function(vo_test name)
  cmake_parse_arguments(A "" "" "FOLDERS;SOURCES;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  add_executable(${name} ${srcs} ${A_SOURCES})
  vo_link_folders(${name} ${A_FOLDERS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${A_LIBS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VORANTEL_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
