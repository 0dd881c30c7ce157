# launcher_set_shipped_code_options(<target>)
#
# For every target whose code ends up in a shipped Windows program. One thread runs the
# whole program, so its function-local statics need no lock: the lock would link the
# threads library, which sets itself up at every process start. Nothing in it throws or
# catches: the runtime's failures end in the fatal failure report
# (host/windows/runtime_failure_hooks.cpp), so it is built without exception tables, and
# the exception machinery (the unwinder with its own use of threads) stays out of it.
#
# The programs are optimised for size across files at their link (launcher_add_program):
# the objects carry the compiler's intermediate form beside their code, so the test
# programs that link the same libraries without that step still get ordinary code. The
# 32-bit code leaves out its unwind tables, which only an exception thrown through it
# would read; x86 Windows finds its exception handlers on the stack, not in tables. On
# x86-64 the tables are Windows' own way through every frame to the fatal failure
# report's filter, and stay.
# Native builds (the unit tests, sanitizers, fuzzers) keep the compiler's defaults.
function(launcher_set_shipped_code_options target)
    if(WIN32)
        target_compile_options(${target} PRIVATE -fno-threadsafe-statics -fno-exceptions
                                                 ${LAUNCHER_SHIPPED_SIZE_OPTIONS})
    endif()
endfunction()

if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(LAUNCHER_SHIPPED_SIZE_OPTIONS -flto -ffat-lto-objects -fno-asynchronous-unwind-tables)
elseif(WIN32)
    set(LAUNCHER_SHIPPED_SIZE_OPTIONS -flto -ffat-lto-objects)
endif()
