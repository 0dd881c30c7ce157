# Build settings of the Windows programs.

# Reproducible output: no build paths in the binaries, no PE time stamp.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build
                    -ffunction-sections -fdata-sections)
add_link_options(-Wl,--no-insert-timestamp -Wl,--gc-sections)

# A shipped program: stripped, and its unused sections dropped.
function(launcher_set_release_link_options target)
    target_link_options(${target} PRIVATE -s)
endfunction()
