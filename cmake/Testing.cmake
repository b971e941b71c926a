# welmor_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI | CORE] [LABELS <labels...>])
# One GoogleTest executable, each of its tests registered with CTest. GUI tests get a QApplication
# on the offscreen platform (tests/support/GuiTestMain.cpp); CORE tests a QCoreApplication, for
# code that needs the event loop but no window (tests/support/CoreTestMain.cpp). Every test's
# main() sets the test environment first (tests/support/TestEnvironment.h).
function(welmor_add_test name)
  cmake_parse_arguments(ARG "GUI;CORE" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Tests include the forms' generated ui_*.h; they are built with the forms, not here.
  set_target_properties(${name} PROPERTIES AUTOUIC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} welmor_test_support GTest::gtest GTest::gmock)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE welmor_gui_test_main)
  elseif(ARG_CORE)
    target_link_libraries(${name} PRIVATE welmor_core_test_main)
  else()
    target_link_libraries(${name} PRIVATE welmor_test_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    # A test that hangs (a dialog nobody answers) fails instead of holding the run.
    PROPERTIES TIMEOUT 300 LABELS "${ARG_LABELS}")
endfunction()
