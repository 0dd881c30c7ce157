#pragma once
// The processes running now, as Task Manager lists them: each one's id, its parent's id
// and its program file's name.

#include <string>
#include <vector>

#include "host/windows/windows_api.h"

struct RunningProcess {
    DWORD id = 0;
    DWORD parent = 0;
    std::wstring name;  // the program file's name, without its folder
};

// Empty when Windows gives no list.
std::vector<RunningProcess> RunningProcesses();
