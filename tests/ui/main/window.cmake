# The editor window: its layout, start-up, keyboard and commands end to end, and the first
# activation on screens of several sizes.
set(window_libs skillwright_mainwindow skillwright_testsupport)

skillwright_test(tst_mainwindow_layout SOURCES tst_mainwindow_layout.cpp LIBS ${window_libs})

skillwright_test(tst_mainwindow_commands
    SOURCES tst_mainwindow_commands.cpp ModalScript.cpp LIBS ${window_libs})

skillwright_test(tst_window_matches_tool
    SOURCES tst_window_matches_tool.cpp ModalScript.cpp LIBS ${window_libs})
target_compile_definitions(tst_window_matches_tool PRIVATE
    SKILLWRIGHT_SAMPLE_DIR="${PROJECT_SOURCE_DIR}/sample"
    SKILLWRIGHT_SCRIPT="$<TARGET_FILE:skillwright-script>")
add_dependencies(tst_window_matches_tool skillwright-script)

# One run per screen size, each on an offscreen screen of that size. The short screens run
# without window frames: the offscreen platform nudges a framed window with a negative top by its
# frame width, which would hide the value the program asked for.
add_executable(tst_mainwindow_screen tst_mainwindow_screen.cpp ModalScript.cpp)
target_link_libraries(tst_mainwindow_screen PRIVATE ${window_libs} Qt6::Test)
foreach(screen 640x480:true 750x600:true 751x600:true 800x400:false 800x401:false)
    string(REPLACE ":" ";" parts ${screen})
    list(GET parts 0 size)
    list(GET parts 1 frames)
    string(REPLACE "x" ";" sides ${size})
    list(GET sides 0 width)
    list(GET sides 1 height)
    set(config ${CMAKE_CURRENT_BINARY_DIR}/screen-${size}.json)
    file(WRITE ${config} "{\"windowFrameMargins\":${frames},\"screens\":[{\"name\":\"s\",\"x\":0,"
        "\"y\":0,\"width\":${width},\"height\":${height},\"logicalDpi\":96,"
        "\"logicalBaseDpi\":96,\"dpr\":1}]}\n")
    add_test(NAME tst_mainwindow_screen_${size} COMMAND tst_mainwindow_screen)
    set_tests_properties(tst_mainwindow_screen_${size} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${config}")
endforeach()

skillwright_test(tst_mainwindow_access SOURCES tst_mainwindow_access.cpp LIBS ${window_libs})

# The same names read back through a real accessibility bus on a virtual display.
add_test(NAME tst_atspi_names
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/atspi-names.sh $<TARGET_FILE:skillwright>
            ${CMAKE_CURRENT_SOURCE_DIR}/atspi_names.py)
set_tests_properties(tst_atspi_names PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# The dialogs' places once a real window manager has put its frame around them.
add_executable(tst_framed_placement tst_framed_placement.cpp)
target_link_libraries(tst_framed_placement PRIVATE ${window_libs} Qt6::Test)
add_test(NAME tst_framed_placement
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/virtual-desktop.sh --window-manager --
            $<TARGET_FILE:tst_framed_placement>)
set_tests_properties(tst_framed_placement PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
