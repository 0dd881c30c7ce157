#pragma once
// A DLL's function looked up by name instead of imported: a Windows that lacks it still
// starts the program, and a DLL bound only when needed is not loaded at start.

#include "host/windows/windows_api.h"

// Null when `module` is null or has no function of that name.
template <typename Function>
Function FunctionByName(HMODULE module, const char* name) {
    if (module == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A function of KERNEL32, which every process has loaded.
template <typename Function>
Function KernelFunction(const char* name) {
    return FunctionByName<Function>(GetModuleHandleA("kernel32.dll"), name);
}
