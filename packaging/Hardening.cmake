# Debian's hardening flags (fortified string functions, stack protector, read-only relocations
# bound at start) for everything we ship, as dpkg-buildflags gives them on the building machine.
# The build type keeps choosing optimisation and debug information; sanitizer and fuzzing builds,
# which bring their own checks, and unoptimised builds, where fortification cannot work, go
# without.
option(SKILLWRIGHT_HARDEN "Build the programs with the hardening flags of dpkg-buildflags" ON)
find_program(SKILLWRIGHT_DPKG_BUILDFLAGS dpkg-buildflags)

function(skillwright_buildflags kind out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${SKILLWRIGHT_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

function(skillwright_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        skillwright_targets_below(${subdir} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

set(SKILLWRIGHT_HARDENED OFF)
if(SKILLWRIGHT_HARDEN AND SKILLWRIGHT_DPKG_BUILDFLAGS AND NOT SKILLWRIGHT_SANITIZE
   AND NOT SKILLWRIGHT_FUZZ AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(SKILLWRIGHT_HARDENED ON)
    skillwright_buildflags(CPPFLAGS cppflags)
    skillwright_buildflags(CXXFLAGS cxxflags)
    skillwright_buildflags(LDFLAGS ldflags)
    skillwright_targets_below(${PROJECT_SOURCE_DIR}/src shipped)
    foreach(target ${shipped})
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            target_compile_options(${target} PRIVATE ${cppflags} ${cxxflags})
        endif()
        if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
            target_link_options(${target} PRIVATE ${ldflags})
        endif()
    endforeach()
endif()
