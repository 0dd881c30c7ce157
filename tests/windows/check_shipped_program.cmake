# Checks a shipped launcher.exe as Windows will see it. Run with cmake -P and
#   PROGRAM  the .exe, OBJDUMP  the matching objdump, FORMAT  pei-i386 or pei-x86-64,
#   VERSION  the project version, SOURCE_DIR and BINARY_DIR  paths that must not appear.
# Fails with one line for every check that does not hold.

cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail message)
    list(APPEND failures "${message}")
endmacro()

execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()

# Machine and subsystem: a GUI program, so no console appears when a shortcut starts it.
if(NOT headers MATCHES "file format ${FORMAT}")
    fail("machine: not ${FORMAT}")
endif()
if(NOT headers MATCHES "Subsystem[\t ]+00000002[\t ]+\\(Windows GUI\\)")
    fail("subsystem: not Windows GUI")
endif()
# IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE (0x8000): a Remote Desktop Session Host
# makes no compatibility changes for it.
if(NOT headers MATCHES "DllCharacteristics[\t ]+0*[89a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]\n")
    fail("DllCharacteristics: not terminal-server aware (0x8000)")
endif()
if(NOT headers MATCHES "Time/Date[\t ]+Thu Jan  1 00:00:00 1970")
    fail("the PE header carries a time stamp")
endif()

# Imports at start: KERNEL32 and msvcrt only. USER32 is bound when a box is shown.
string(REGEX MATCHALL "DLL Name: [^\n]+" dlls "${headers}")
string(TOLOWER "${dlls}" dlls)
if(NOT dlls STREQUAL "dll name: kernel32.dll;dll name: msvcrt.dll")
    fail("imports: ${dlls} (expected kernel32.dll and msvcrt.dll only)")
endif()

# Resources: the manifest (type 24, id 1) and the version resource (type 16).
if(NOT headers MATCHES "Entry: ID: 0x000018")
    fail("resources: no manifest (type 24)")
endif()
if(NOT headers MATCHES "Entry: ID: 0x000010")
    fail("resources: no version resource (type 16)")
endif()

file(STRINGS "${PROGRAM}" ascii)
foreach(needle
        "level=\"asInvoker\""
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
        "PerMonitorV2"
        "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>"
        "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>"
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"")
    string(FIND "${ascii}" "${needle}" at)
    if(at EQUAL -1)
        fail("manifest: lacks ${needle}")
    endif()
endforeach()

# The launcher runs as the user, whatever its name or brand: one execution level, asInvoker,
# so that Windows never takes it for an installer (a name with "setup", "update" or
# "install") and asks for administrator rights to start it.
string(REGEX MATCHALL "requestedExecutionLevel level=\"[^\"]*\"" levels "${ascii}")
if(NOT levels STREQUAL "requestedExecutionLevel level=\"asInvoker\"")
    fail("manifest: execution levels ${levels} (expected asInvoker alone)")
endif()

# Version strings are UTF-16LE: look for their bytes.
file(READ "${PROGRAM}" program_hex HEX)
foreach(needle "FileVersion" "${VERSION}")
    string(HEX "${needle}" needle_hex)
    string(REGEX REPLACE "(..)" "\\100" wide_hex "${needle_hex}")
    string(FIND "${program_hex}" "${wide_hex}" at)
    if(at EQUAL -1)
        fail("version resource: lacks ${needle}")
    endif()
endforeach()

# Reproducible: nothing of the machine it was built on.
foreach(path "${SOURCE_DIR}" "${BINARY_DIR}")
    string(FIND "${ascii}" "${path}" at)
    if(NOT at EQUAL -1)
        fail("build path inside the program: ${path}")
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "${PROGRAM}:\n  ${text}")
endif()
message(STATUS "${PROGRAM}: ${FORMAT}, Windows GUI, imports kernel32 and msvcrt, manifest and version ${VERSION}")
