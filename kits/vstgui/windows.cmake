# The GUI kit's Windows back end: GDI+ drawing (flat API, mingw-w64's headers), a Win32
# child window, the common file dialog. Included from CMakeLists.txt when building for Windows.
add_library(vstguikit STATIC ${VSTGUIKIT_SOURCES}
  src/gdiplus/gdiplusbitmap.cpp
  src/gdiplus/gdiplusdevice.cpp
  src/gdiplus/gdiplusfont.cpp
  src/win32/widestring.cpp
  src/win32/win32fileselector.cpp
  src/win32/win32frame.cpp
  src/win32/win32platformframe.cpp)
target_compile_definitions(vstguikit PRIVATE UNICODE _UNICODE)
target_link_libraries(vstguikit PUBLIC vst2kit gdiplus gdi32 comdlg32 user32 PRIVATE utf16kit tavo_warnings)
