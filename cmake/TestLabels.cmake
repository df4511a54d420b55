# Every test carries one or more labels and a timeout, so that `ctest -L unit` is a quick subset
# and a hung test fails instead of stalling the run:
#   unit         headless, seconds
#   window       real widgets on the offscreen platform
#   reliability  injected faults, kills, hostile input, full disks (child processes)
#   slow         takes a minute or more; comes on top of one of the labels above

# Labels a test and gives it the timeout (seconds) of its slowest label.
function(skillwright_label_test name)
    set(timeout 0)
    foreach(label ${ARGN})
        if(label STREQUAL "unit")
            set(seconds 60)
        elseif(label STREQUAL "window")
            set(seconds 120)
        elseif(label STREQUAL "reliability")
            set(seconds 300)
        elseif(label STREQUAL "slow")
            set(seconds 900)
        else()
            message(FATAL_ERROR "${name}: unknown test label '${label}'")
        endif()
        if(seconds GREATER timeout)
            set(timeout ${seconds})
        endif()
    endforeach()
    if(timeout EQUAL 0)
        message(FATAL_ERROR "${name}: a test needs a label")
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${ARGN}" TIMEOUT ${timeout})
endfunction()

# Fails the configuration when a test of this folder has no label (called with the home setup at
# the end of every CMakeLists.txt that adds tests).
function(skillwright_require_test_labels)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test ${tests})
        get_test_property(${test} LABELS labels)
        if(NOT labels)
            message(FATAL_ERROR "test ${test} has no label: call skillwright_label_test()")
        endif()
    endforeach()
endfunction()
