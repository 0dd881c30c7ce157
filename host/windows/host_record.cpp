// The record of host operations that call Windows: each operation is the Windows layer's
// own function, and none uses the context.

#include "host/windows/windows_host.h"

HostOperations WindowsHostOperations() {
    return HostOperations{nullptr,
                          WindowsParameterCount,
                          WindowsParameter,
                          WindowsCurrentDirectory,
                          WindowsCurrentDirectoryLacking,
                          WindowsRegularFileExists,
                          WindowsImageRunnable,
                          WindowsEnvironmentValue,
                          WindowsRunAndWait,
                          WindowsRunElevatedAndWait,
                          WindowsShowMessageBox,
                          WindowsTrace,
                          WindowsTextEncoding()};
}
