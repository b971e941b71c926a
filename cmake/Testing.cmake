# welmor_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI | CORE] [LABELS <labels...>])
# One GoogleTest executable, each of its tests registered with CTest. GUI tests get a QApplication
# on the offscreen platform (tests/support/GuiTestMain.cpp); CORE tests a QCoreApplication, for
# code that needs the event loop but no window (tests/support/CoreTestMain.cpp).
function(welmor_add_test name)
  cmake_parse_arguments(ARG "GUI;CORE" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} welmor_test_support GTest::gtest GTest::gmock)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE welmor_gui_test_main)
  elseif(ARG_CORE)
    target_link_libraries(${name} PRIVATE welmor_core_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    # One variable only: gtest_discover_tests passes a list of several on as separate properties.
    # The source and build directories come from tests/support (WELMOR_SOURCE_DIR overrides).
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               LABELS "${ARG_LABELS}")
endfunction()
