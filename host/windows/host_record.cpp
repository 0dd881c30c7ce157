// The record of host operations that call Windows.

#include "host/windows/windows_host.h"

namespace {

int ParameterCount(void*) {
    return WindowsParameterCount();
}

std::string Parameter(void*, int index) {
    return WindowsParameter(index);
}

std::string CurrentDirectory(void*) {
    return WindowsCurrentDirectory();
}

FileTest RegularFileExists(void*, const std::string& path) {
    return WindowsRegularFileExists(path);
}

bool ImageRunnable(void*, const std::string& path) {
    return WindowsImageRunnable(path);
}

std::string EnvironmentValue(void*, const std::string& name) {
    return WindowsEnvironmentValue(name);
}

RunReport RunAndWait(void*, const std::string& path, const std::string& arguments) {
    return WindowsRunAndWait(path, arguments);
}

void ShowMessageBox(void*, const std::string& text, const std::string& caption, unsigned style) {
    ShowWindowsMessageBox(text.c_str(), caption.c_str(), style);
}

}  // namespace

HostOperations WindowsHostOperations() {
    return HostOperations{nullptr,          ParameterCount,    Parameter,
                          CurrentDirectory, RegularFileExists, ImageRunnable,
                          EnvironmentValue, RunAndWait,        ShowMessageBox,
                          WindowsTrace,
                          WindowsTextEncoding()};
}
