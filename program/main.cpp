// launcher.exe: a GUI-subsystem program with no window. It runs the launch sequence
// and ends with exit code 0 on every path of it.

#include "host/windows/windows_host.h"
#include "launcher/launch_sequence.h"
#include "program/entry_point.h"

int main() {
    EndProcess(RunProgram(RunLaunchSequence));
}
