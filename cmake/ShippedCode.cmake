# launcher_set_shipped_code_options(<target>)
#
# For every target whose code ends up in a shipped Windows program. One thread runs the
# whole program, so its function-local statics need no lock: the lock would link the
# threads library, which sets itself up at every process start. Nothing in it throws or
# catches: the runtime's failures end in the fatal failure report
# (host/windows/runtime_failure_hooks.cpp), so it is built without exception tables, and
# the exception machinery (the unwinder with its own use of threads) stays out of it.
# Native builds (the unit tests, sanitizers, fuzzers) keep the compiler's defaults.
function(launcher_set_shipped_code_options target)
    if(WIN32)
        target_compile_options(${target} PRIVATE -fno-threadsafe-statics -fno-exceptions)
    endif()
endfunction()
