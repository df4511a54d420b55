# Every test carries one or more labels and a timeout, so that `ctest -L unit` is a quick subset
# and a hung test fails instead of stalling the run:
#   unit         headless, seconds
#   window       real widgets on the offscreen platform
#   reliability  injected faults, kills, hostile input, full disks (child processes)
#   slow         takes a minute or more; comes on top of one of the labels above
#   fuzz         a libFuzzer target on its seed corpus (only in the fuzzing build, scripts/fuzz)
#
# A test added with skillwright_test() has its label; one added with add_test() is given its
# labels with skillwright_label_test(). The first label in a folder schedules, for the end of that
# folder, the check that no test of it lacks a label and the homes of all its tests
# (TestHome.cmake): by then every property the folder sets on its tests is in place.

function(skillwright_label_timeout label out)
    if(label STREQUAL "unit")
        set(${out} 60 PARENT_SCOPE)
    elseif(label STREQUAL "window")
        set(${out} 120 PARENT_SCOPE)
    elseif(label STREQUAL "reliability")
        set(${out} 300 PARENT_SCOPE)
    elseif(label STREQUAL "slow" OR label STREQUAL "fuzz")
        set(${out} 900 PARENT_SCOPE)
    else()
        message(FATAL_ERROR "unknown test label '${label}'")
    endif()
endfunction()

# Labels a test and gives it the timeout (seconds) of its slowest label.
function(skillwright_label_test name)
    set(timeout 0)
    foreach(label ${ARGN})
        skillwright_label_timeout(${label} seconds)
        if(seconds GREATER timeout)
            set(timeout ${seconds})
        endif()
    endforeach()
    if(timeout EQUAL 0)
        message(FATAL_ERROR "${name}: a test needs a label")
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${ARGN}" TIMEOUT ${timeout})
    get_property(scheduled DIRECTORY PROPERTY SKILLWRIGHT_TESTS_FINISHED)
    if(NOT scheduled)
        set_property(DIRECTORY PROPERTY SKILLWRIGHT_TESTS_FINISHED TRUE)
        cmake_language(DEFER CALL skillwright_finish_folder_tests)
    endif()
endfunction()

function(skillwright_finish_folder_tests)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test ${tests})
        get_test_property(${test} LABELS labels)
        if(NOT labels)
            message(FATAL_ERROR "test ${test} has no label: call skillwright_label_test()")
        endif()
        skillwright_give_test_own_home(${test})
    endforeach()
endfunction()
