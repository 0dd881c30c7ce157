// launcher.exe: a GUI-subsystem program with no window. It runs the launch sequence
// and ends with exit code 0 on every path of it.

#include "host/windows/process_end.h"
#include "launcher/entry_point.h"
#include "launcher/launch_sequence.h"

int main() {
    EndProcess(RunProgram(RunLaunchSequence));
}
