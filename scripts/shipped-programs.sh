# The programs a release ships, in the order the archive and SHA256SUMS list them, one a
# row: its name in the release, the build it comes from (win32 or win64), its CMake target
# there (built as <target>.exe at the top of that build), and the test bundles that carry
# it beside their suites. Sourced by the scripts that build, pack and check a release.
shipped_programs=(
    "launcher.exe         win32 launcher       win32"
    "launcher64.exe       win64 launcher       win64"
    "launcher-trace.exe   win32 launcher-trace win32"
    "launcher-trace64.exe win64 launcher-trace win64"
)
