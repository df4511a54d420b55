#The editor window : its layout, start - up, keyboard and commands end to end, and the first
#activation on screens of several sizes.
set(window_libs skillwright_mainwindow skillwright_testsupport)

    skillwright_test(tst_mainwindow_layout SOURCES tst_mainwindow_layout.cpp LIBS ${window_libs})

        skillwright_test(tst_mainwindow_commands SOURCES
                             tst_mainwindow_commands.cpp ModalScript.cpp LIBS ${window_libs})
