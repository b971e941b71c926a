# welmor_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI] [LABELS <labels...>])
# One GoogleTest executable, each of its tests registered with CTest. GUI tests get a QApplication
# on the offscreen platform (tests/support/GuiTestMain.cpp).
# CUPS_SERVER names a socket that does not exist, so that no test asks a real print server (one
# that accepts and never answers would hold Qt's printer queries for ever); tests that print to
# a queue start their own server (tests/support/CupsServer.h), which overrides it.
function(welmor_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Tests include the forms' generated ui_*.h; they are built with the forms, not here.
  set_target_properties(${name} PROPERTIES AUTOUIC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} welmor_test_support GTest::gtest GTest::gmock)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE welmor_gui_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;WELMOR_SOURCE_DIR=${PROJECT_SOURCE_DIR};WELMOR_BUILD_DIR=${PROJECT_BINARY_DIR};CUPS_SERVER=/nonexistent/welmor-no-print-server.sock"
               LABELS "${ARG_LABELS}")
endfunction()
