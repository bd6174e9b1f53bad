# The GUI kit on its Windows back end (GDI+ and Win32) and the kit's tests built for Windows.
# Included from CMakeLists.txt after GoogleTest; the tests run offscreen under wine.
if(NOT TARGET vst2kit)
  add_subdirectory(${TAVO_ROOT}/kits/vst2 kits/vst2)
endif()
if(NOT TARGET vstguikit)
  add_subdirectory(${TAVO_ROOT}/kits/vstgui kits/vstgui)
endif()

if(TARGET gtest)
  add_library(tavo_gui_test_support INTERFACE)
  target_include_directories(tavo_gui_test_support INTERFACE ${TAVO_ROOT}/tests/00-support/gui)
  target_link_libraries(tavo_gui_test_support INTERFACE vstguikit gtest gtest_main tavo_warnings)

  # tavo_windows_gui_test(<name> <sources...>): one program, one ctest entry (each start of a
  # program under wine costs a fraction of a second). Snapshots go to the test's build folder.
  function(tavo_windows_gui_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE tavo_gui_test_support)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "TAVO_TEST_OUTPUT_DIR=${CMAKE_CURRENT_BINARY_DIR}"
      LABELS vstgui)
  endfunction()

  tavo_windows_gui_test(vstgui_tests
    ${TAVO_ROOT}/tests/vstgui/BaseObjectsTest.cpp
    ${TAVO_ROOT}/tests/vstgui/BufferedFrameTest.cpp
    ${TAVO_ROOT}/tests/vstgui/EventDispatchTest.cpp
    ${TAVO_ROOT}/tests/vstgui/DrawingTest.cpp
    ${TAVO_ROOT}/tests/vstgui/FontsTest.cpp
    ${TAVO_ROOT}/tests/vstgui/HeadlessRenderTest.cpp)
  # The headless back end's own answers (the repainted areas), as in the Linux build.
  target_include_directories(vstgui_tests PRIVATE ${TAVO_ROOT}/kits/vstgui/src)
  # The file selector's tests drive the Linux desktop chooser; tests/vstgui_win covers Windows'.
  tavo_windows_gui_test(vstgui_controls_tests
    ${TAVO_ROOT}/tests/vstgui_controls/ControlTest.cpp
    ${TAVO_ROOT}/tests/vstgui_controls/SliderTest.cpp
    ${TAVO_ROOT}/tests/vstgui_controls/OptionMenuTest.cpp
    ${TAVO_ROOT}/tests/vstgui_controls/TextEditTest.cpp
    ${TAVO_ROOT}/tests/vstgui_controls/DataBrowserTest.cpp
    ${TAVO_ROOT}/tests/vstgui_controls/GuiEditorTest.cpp)
  # The Windows back end's own cases; they reach into the kit's private headers.
  tavo_windows_gui_test(vstgui_win_tests
    ${TAVO_ROOT}/tests/vstgui_win/FileDialogTest.cpp
    ${TAVO_ROOT}/tests/vstgui_win/GdiplusDrawingTest.cpp
    ${TAVO_ROOT}/tests/vstgui_win/Win32FrameTest.cpp)
  target_include_directories(vstgui_win_tests PRIVATE ${TAVO_ROOT}/kits/vstgui/src)
  # The stereo waveform view, which only the Windows library holds (in FlatGUI there).
  if(TARGET FlatGUI)
    tavo_windows_gui_test(stereo_wavs_view_tests ${TAVO_ROOT}/tests/flat_keyboard_and_graphs/StereoWavsViewTest.cpp)
    target_link_libraries(stereo_wavs_view_tests PRIVATE FlatGUI)
  endif()
endif()
