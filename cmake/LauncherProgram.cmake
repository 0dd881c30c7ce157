# launcher_add_program(<target> <main source> [REPLACING <source>...]
#                      [WITHOUT_UTF8_CODE_PAGE])
#
# A program built as launcher.exe is: a GUI-subsystem program on the launcher's entry
# point (the DLL search restricted, the fatal failure report, the runtime's failure paths
# taken over), compiled without exception tables or locked statics, stripped, and with the
# launcher's manifest and version resource, branding included. launcher.exe is one; test
# programs that must start and fail the way it does are made the same way.
#
# REPLACING names sources compiled into the program whose functions stand in for the
# launcher's own of the same names, so that the linker takes nothing from the launcher's
# file that defines them (a stand-in that lacks one of that file's functions fails the
# link on duplicate definitions). Test-only variants leave one safeguard out this way, so
# that a test can show the safeguard is what stops the fault it is there for.
#
# WITHOUT_UTF8_CODE_PAGE leaves the UTF-8 code page setting out of the manifest: such a
# test-only variant runs in the system's ANSI code page, as the launcher does on a Windows
# that does not honour the setting.

# The project version as a version resource and a manifest hold it: four numbers of 16 bits
# (FILEVERSION 1,0,0,0 and 1.0.0.0 for 1.0.0), the same numbers its text gives.
if(NOT PROJECT_VERSION MATCHES "^(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)(\\.(0|[1-9][0-9]*))?$")
    message(FATAL_ERROR "The project version ${PROJECT_VERSION} cannot stand in a version resource: it must be "
                        "three or four whole numbers of 0 to 65535, without leading zeros (as 1.0.0 or 1.0.0.7).")
endif()
set(LAUNCHER_VERSION_NUMBERS "")
foreach(part MAJOR MINOR PATCH TWEAK)
    set(number "${PROJECT_VERSION_${part}}")
    if(number STREQUAL "")
        set(number 0)
    endif()
    if(number GREATER 65535)
        message(FATAL_ERROR "The project version ${PROJECT_VERSION} cannot stand in a version resource: "
                            "${number} is more than 65535, the most each of its numbers can be.")
    endif()
    list(APPEND LAUNCHER_VERSION_NUMBERS ${number})
endforeach()
list(JOIN LAUNCHER_VERSION_NUMBERS "." LAUNCHER_VERSION_QUAD)
list(JOIN LAUNCHER_VERSION_NUMBERS "," LAUNCHER_VERSION_NUMBERS)
# The name each program has in the release (OriginalFilename): the 64-bit build's launcher
# ships as launcher64.exe.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(LAUNCHER_ORIGINAL_FILENAME launcher64.exe)
else()
    set(LAUNCHER_ORIGINAL_FILENAME launcher.exe)
endif()
set(LAUNCHER_RESOURCE_TEMPLATES "${CMAKE_CURRENT_LIST_DIR}/../program/resources")
# The manifest's setting that makes every ANSI call speak UTF-8.
set(LAUNCHER_UTF8_CODE_PAGE_SETTING [=[
      <!-- Every ANSI call speaks UTF-8 (Windows 10 1903 and later): text in any script
           reaches the launcher and its target whole, with no look-alike put in its place. -->
      <activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>
]=])

function(launcher_add_program target main_source)
    cmake_parse_arguments(PARSE_ARGV 2 arg "WITHOUT_UTF8_CODE_PAGE" "" "REPLACING")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "launcher_add_program(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()

    set(LAUNCHER_CODE_PAGE_SETTING "${LAUNCHER_UTF8_CODE_PAGE_SETTING}")
    if(arg_WITHOUT_UTF8_CODE_PAGE)
        set(LAUNCHER_CODE_PAGE_SETTING "")
    endif()
    set(resources "${CMAKE_CURRENT_BINARY_DIR}/${target}-resources")
    set(LAUNCHER_MANIFEST_PATH "${resources}/launcher.manifest")
    configure_file("${LAUNCHER_RESOURCE_TEMPLATES}/launcher.manifest.in" "${LAUNCHER_MANIFEST_PATH}" @ONLY)
    configure_file("${LAUNCHER_RESOURCE_TEMPLATES}/launcher.rc.in" "${resources}/launcher.rc" @ONLY)
    # The resource compiler's dependency scan sees neither file the script names.
    set_source_files_properties("${resources}/launcher.rc" PROPERTIES
                                OBJECT_DEPENDS "${LAUNCHER_MANIFEST_PATH};${LAUNCHER_BRAND_ICON_COPY}")

    add_executable(${target} WIN32 ${main_source} ${arg_REPLACING} "${resources}/launcher.rc")
    target_link_libraries(${target} PRIVATE launcher_entry_point launcher_logic)
    launcher_set_shipped_code_options(${target})
    launcher_set_warnings(${target})
    launcher_set_release_link_options(${target})
endfunction()
