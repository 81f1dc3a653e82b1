# Helpers shared by the subsystem folders.

# trackferry_logic_library(<name> <sources>...): a static library of the logic
# layer. It sees src/ as include root and never Qt: a logic file that reaches
# for a Qt header fails to build.
function(trackferry_logic_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# trackferry_gui_sources(<sources>...): windows and Qt bindings of a subsystem.
function(trackferry_gui_sources)
  if(TARGET trackferry_gui)
    target_sources(trackferry_gui PRIVATE ${ARGN})
  endif()
endfunction()

# trackferry_test(<name> SOURCES <files>... LIBS <targets>... [GUI]):
# one GoogleTest executable, registered test by test with CTest.
# GUI tests run on Qt's offscreen platform, so they need no display.
function(trackferry_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  if(T_GUI AND NOT TARGET trackferry_gui)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} trackferry_test_support GTest::gtest GTest::gmock)
  set(env "TRACKFERRY_BIN_DIR=${TRACKFERRY_BIN_DIR}")
  if(T_GUI)
    # A QApplication on the offscreen platform exists for the whole run.
    target_link_libraries(${name} PRIVATE trackferry_gui trackferry_gui_test_main Qt6::Test)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${env}")
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt,
# so each subsystem's tests, fuzz targets and benchmarks stay in their own folder.
function(trackferry_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# trackferry_logic_folder(<name> [LIBS <targets>...]): a subsystem's logic
# library from every .cpp of the current folder except Qt windows, whose file
# names end in "_window.cpp" or "_dialog.cpp" or start with "main_window" or
# "qt_", and which go to the GUI library instead.
function(trackferry_logic_folder name)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(logic)
  set(windows)
  foreach(source IN LISTS sources)
    get_filename_component(file ${source} NAME)
    if(file STREQUAL "main.cpp")
      continue()  # the program's own entry point
    elseif(file MATCHES "_window\\.cpp$" OR file MATCHES "_dialog\\.cpp$" OR file MATCHES "^main_window"
           OR file MATCHES "^qt_")
      list(APPEND windows ${source})
    else()
      list(APPEND logic ${source})
    endif()
  endforeach()
  trackferry_logic_library(${name} ${logic})
  target_link_libraries(${name} PUBLIC ${F_LIBS})
  if(windows)
    trackferry_gui_sources(${windows})
  endif()
endfunction()

# trackferry_tests_in_folder([LIBS <targets>...] [DEPENDS <programs>...]): one
# test executable per *_test.cpp of the current folder; window tests (names
# ending in "_window_test.cpp" or starting with "main_window" or "qt_") run on Qt's
# offscreen platform. DEPENDS names programs the tests run, built first.
function(trackferry_tests_in_folder)
  cmake_parse_arguments(F "" "" "LIBS;DEPENDS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(test IN LISTS tests)
    get_filename_component(name ${test} NAME_WE)
    if(name MATCHES "_window_test$" OR name MATCHES "^main_window" OR name MATCHES "^qt_")
      trackferry_test(${name} SOURCES ${test} LIBS ${F_LIBS} GUI)
    else()
      trackferry_test(${name} SOURCES ${test} LIBS ${F_LIBS})
    endif()
    if(F_DEPENDS AND TARGET ${name})
      add_dependencies(${name} ${F_DEPENDS})
    endif()
  endforeach()
endfunction()
