# Every test runs with a home and XDG folders of its own under the build folder, so nothing a
# test (or Qt's file dialog, or a child process) writes lands in the real home. Qt's test mode
# redirects only QStandardPaths; QSettings and the dialogs still write under $HOME.
# Given at the end of the folder that added the test (CMake 3.25 sets test properties only there):
# see skillwright_label_test().
function(skillwright_give_test_own_home test)
    set(home ${CMAKE_BINARY_DIR}/test-home/${test})
    file(REMOVE_RECURSE ${home})
    file(MAKE_DIRECTORY ${home}/.config ${home}/.local/share ${home}/.local/state ${home}/.cache
         ${home}/run)
    # Qt refuses a runtime folder that others may read.
    file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
        HOME=${home}
        XDG_CONFIG_HOME=${home}/.config
        XDG_DATA_HOME=${home}/.local/share
        XDG_STATE_HOME=${home}/.local/state
        XDG_CACHE_HOME=${home}/.cache
        XDG_RUNTIME_DIR=${home}/run)
endfunction()
