# Fails when PROGRAM is larger than LIMIT bytes. Run with cmake -P. The shipped launcher
# stays small by keeping the C++ runtime's exception machinery, its demangler and a
# second string implementation out (host/windows/runtime_failure_hooks.cpp); a change
# that brings them back shows up here as some hundred KiB.
cmake_minimum_required(VERSION 3.25)
file(SIZE "${PROGRAM}" size)
if(size GREATER LIMIT)
    message(FATAL_ERROR "${PROGRAM}: ${size} bytes, more than the limit of ${LIMIT}")
endif()
message(STATUS "${PROGRAM}: ${size} bytes (limit ${LIMIT})")
