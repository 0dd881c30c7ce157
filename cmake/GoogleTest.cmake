# GoogleTest from Debian's source package, built with the project's own compiler and
# flags, so the cross builds and the sanitizer build get a matching library.
set(LAUNCHER_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
if(NOT EXISTS "${LAUNCHER_GOOGLETEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest source not found at ${LAUNCHER_GOOGLETEST_SOURCE}; "
                        "install Debian's googletest package (make deps)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory("${LAUNCHER_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
