# Debian's hardening flags (fortified string functions, stack protector, read-only relocations
# bound at start) for everything we ship, as dpkg-buildflags gives them on the building machine:
# src/ links every library and program with skillwright_hardening. The build type keeps choosing
# optimisation and debug information; sanitizer and fuzzing builds, which bring their own checks,
# and unoptimised builds, where fortification cannot work, get an empty target.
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

add_library(skillwright_hardening INTERFACE)
set(SKILLWRIGHT_HARDENED OFF)
if(SKILLWRIGHT_HARDEN AND SKILLWRIGHT_DPKG_BUILDFLAGS AND NOT SKILLWRIGHT_SANITIZE
   AND NOT SKILLWRIGHT_FUZZ AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(SKILLWRIGHT_HARDENED ON)
    skillwright_buildflags(CPPFLAGS cppflags)
    skillwright_buildflags(CXXFLAGS cxxflags)
    skillwright_buildflags(LDFLAGS ldflags)
    target_compile_options(skillwright_hardening INTERFACE ${cppflags} ${cxxflags})
    target_link_options(skillwright_hardening INTERFACE ${ldflags})
endif()
