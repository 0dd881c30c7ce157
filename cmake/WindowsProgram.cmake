# Build settings of the Windows programs.

# Reproducible output: no build paths in the binaries, no PE time stamp.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build
                    -ffunction-sections -fdata-sections)
add_link_options(-Wl,--no-insert-timestamp -Wl,--gc-sections)
# Every other program links the shipped code's ordinary objects (cmake/ShippedCode.cmake):
# the 32-bit linker, handed their intermediate form beside the test programs' own
# objects, finds the same inline functions defined twice.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_link_options(-fno-use-linker-plugin)
endif()

# A shipped program: optimised for size across its files (cmake/ShippedCode.cmake), stripped,
# and its unused sections dropped. Terminal-server aware, as Windows' own linker makes every
# program: without the flag a Remote Desktop Session Host takes it for a program older than
# terminal servers and maps a Windows folder, INI files and registry of its own for it.
function(launcher_set_release_link_options target)
    target_link_options(${target} PRIVATE -s -fuse-linker-plugin -Wl,--tsaware
                        ${LAUNCHER_SHIPPED_SIZE_OPTIONS})
endfunction()
