@echo off
rem The launcher's Windows test suites, run from wherever this archive was unpacked:
rem every program is found beside this script. Each suite's result is printed as it ends,
rem then one line "N passed, N failed, N skipped" (suites); the exit code is 1 when any
rem failed. A suite that needs what this Windows lacks is skipped with one line saying
rem why, and never counted as passed.
rem   run-tests.cmd [SUITE] [RESULTS]
rem also writes the results as a JUnit XML file, RESULTS or test-results.xml beside this
rem script: one testsuite per suite, one testcase per test, with failures and skips. With
rem SUITE, one of the names the run prints, it runs that suite alone; a first argument of
rem letters, digits and hyphens that names no suite here is refused (exit code 2) with the
rem names of the suites, anything else is RESULTS.
rem Run it as the user who will use the product, not elevated. It writes nothing outside
rem this folder (and RESULTS) but the system's temporary folder, and leaves nothing behind
rem there.
rem A folder's name may hold any character: every path here is used in quotes or through a
rem for variable, never as part of a command line cmd parses, and never handed to call.
setlocal EnableExtensions DisableDelayedExpansion
set "here=%~dp0"
if not defined here (
    echo cmd cannot tell the folder this script lies in: its path is too long. Unpack the archive in a folder nearer the root of its drive.
    exit /b 2
)
set "launcher=launcher.exe"
if exist "%here%launcher64.exe" set "launcher=launcher64.exe"
if not exist "%here%%launcher%" (
    for %%h in ("%here%") do echo This folder holds no launcher.exe or launcher64.exe: %%~h
    echo Unpack the whole archive, and run the run-tests.cmd it holds.
    exit /b 2
)
rem Which suite the first argument names, if any: the list of suites walked once to find it.
set "wanted=%~1"
set "only="
set "mode=find"
if defined wanted call :suites
set "name-like=yes"
if defined wanted for /f "delims=abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-" %%c in ("%wanted%") do set "name-like="
if defined wanted if not defined only if defined name-like goto :no-such-suite
if defined only (set "results=%~2") else set "results=%~1"
if not defined results set "results=%here%test-results.xml"
rem Each suite's output and GoogleTest report are files whose names begin with work's, in
rem the temporary folder by its short form where Windows keeps one: the test programs take
rem the report's path in their ANSI code page. Files, not a folder of their own: a program
rem a suite started (under Wine, the desktop's) may hold its output open until it ends.
for %%t in ("%TEMP%") do set "work=%%~st\launcher-tests-%RANDOM%%RANDOM%-"
set passed=0
set failed=0
set skipped=0
set "too-deep=its program's path would pass the 258 characters cmd starts a program by: unpack the archive in a folder nearer the root of its drive"

set programs="--launcher=%here%%launcher%" "--probe=%here%probe_target.exe" "--crash-program=%here%e2e_crash_program.exe" "--planted-library=%here%planted_library.dll" "--launcher-default-dll-search=%here%e2e_launcher_default_dll_search.exe" "--crash-program-default-dll-search=%here%e2e_crash_program_default_dll_search.exe" "--launcher-without-default-dll-directories=%here%e2e_launcher_without_default_dll_directories.exe" "--launcher-without-utf8=%here%e2e_launcher_without_utf8.exe" "--launcher-elevation-required=%here%e2e_launcher_elevation_required.exe" "--launcher-elevation-required-default-dll-search=%here%e2e_launcher_elevation_required_default_dll_search.exe" "--launcher-elevation-required-without-default-dll-directories=%here%e2e_launcher_elevation_required_without_default_dll_directories.exe" "--probe-require-administrator=%here%probe_target_require_administrator.exe" "--probe-i386=%here%probe_target_i386.exe" "--probe-amd64=%here%probe_target_amd64.exe" "--short-form-start=%here%short_form_start.exe"

rem Under Wine, which prefers its own DLLs to those planted beside a program where Windows
rem loads a planted one unless the program keeps it out, the suites that plant them need
rem Wine told to load them, before Wine starts: a setting made here reaches no program
rem started below, as Wine hands each the setting it started with (measured).
set "prefer-planted=version,uxtheme,msimg32,dwmapi=n,b"
reg query "HKLM\Software\Wine" >nul 2>&1 && if not "%WINEDLLOVERRIDES%"=="%prefer-planted%" echo Under Wine, run it as: WINEDLLOVERRIDES=%prefer-planted% wine cmd /c run-tests.cmd

for %%h in ("%here%") do echo Testing %launcher% in %%~h
set "mode=run"
call :suites

"%here%junit_report.exe" "%results%" "%work%"
set "written=%errorlevel%"
if "%written%"=="0" for %%r in ("%results%") do echo JUnit results: %%~fr
if not "%written%"=="0" for %%r in ("%results%") do echo The JUnit file %%~r could not be written.
call :remove-work
echo %passed% passed, %failed% failed, %skipped% skipped
if %failed% gtr 0 exit /b 1
exit /b 0

rem :suites - every suite, in the order they run; what each line does depends on mode: run
rem runs the suite (only the one named, when one is), find sets only where the suite is
rem the wanted one, list prints its name.
:suites
call :program unit launcher_unit_tests.exe
call :program host-operations host_operations_tests.exe
call :program deep-paths deep_path_tests.exe
call :program dll-search-fallback dll_search_fallback_tests.exe
call :e2e launch "TypicalRunTest.*:OutcomeTest.*:CommandLineTest.*:WorkingDirectoryTest.*:LaunchSequenceTest.*:RobustnessTest.*"
call :e2e fatal-failure "FatalFailureTest.*"
call :e2e startup-information "StartupInformationTest.*"
call :e2e shortcut "ShortcutTest.*"
call :e2e machines "SixtyFourBitWindowsTest.*"
if "%launcher%"=="launcher.exe" call :e2e machines-on-32-bit-windows "ThirtyTwoBitWindowsTest.*"
call :e2e trace "TraceTest.*"
call :program trace-tool launcher_trace_tests.exe
call :e2e unicode "UnicodeTextTest.*"
call :e2e ansi-code-page "AnsiCodePageTest.*"
call :e2e long-command-lines "LongCommandLineTest.*"
call :e2e two-byte-code-page "TwoByteCodePageTest.*"
call :e2e deep-folders "DeepFolderTest.*"
call :e2e start-as-administrator "ElevatedStartTest.*"
call :e2e planted-libraries "PlantedLibraryTest.*"
exit /b

rem The first argument looks like a suite's name, and names none here.
:no-such-suite
echo This archive holds no suite named %wanted%. Its suites:
set "mode=list"
call :suites
echo Run run-tests.cmd alone for all of them, or with one of these names for that one.
exit /b 2

rem :chosen NAME - for :program and :e2e: exit code 0 when the suite NAME is to run now.
:chosen
if "%mode%"=="find" if "%~1"=="%wanted%" set "only=%~1"
if "%mode%"=="list" echo   %~1
if not "%mode%"=="run" exit /b 1
if defined only if not "%only%"=="%~1" exit /b 1
exit /b 0

rem :program NAME FILE - a test program that needs nothing named.
:program
call :chosen %~1
if errorlevel 1 exit /b
set "program=%here%%~2"
if not "%program:~0,258%"=="%program%" goto :too-deep
"%here%%~2" --gtest_brief=1 "--gtest_output=xml:%work%%~1.xml" > "%work%%~1.log" 2>&1
call :outcome %~1 %errorlevel%
exit /b

rem :e2e NAME FILTER - part of the end-to-end suite, with every program it runs named.
:e2e
call :chosen %~1
if errorlevel 1 exit /b
set "program=%here%e2e_tests.exe"
if not "%program:~0,258%"=="%program%" goto :too-deep
"%here%e2e_tests.exe" %programs% "--gtest_filter=%~2" --gtest_brief=1 "--gtest_output=xml:%work%%~1.xml" > "%work%%~1.log" 2>&1
call :outcome %~1 %errorlevel%
exit /b

rem The suite NAME (%1 of :program or :e2e) cannot start from a folder this deep.
:too-deep
> "%work%%~1.log" echo skipped: %too-deep%
call :outcome %~1 77
exit /b

rem :outcome NAME CODE - counts and prints the suite's result from its exit code: 0 passed,
rem 77 skipped (its output ends with "skipped: why"), anything else failed (its output shown).
rem The reason is printed inside the loop, where no character of it can change the command.
:outcome
>> "%work%suites.txt" echo %1 %2
set "log=%work%%1.log"
if "%2"=="0" set /a passed+=1
if "%2"=="0" echo %1: passed
if "%2"=="77" set /a skipped+=1
if "%2"=="77" for /f "usebackq tokens=1,* delims=:" %%a in ("%log%") do if "%%a"=="skipped" echo %1: skipped:%%b
if "%2"=="0" exit /b
if "%2"=="77" exit /b
set /a failed+=1
type "%log%"
echo %1: FAILED, exit code %2
exit /b

rem :remove-work - a program a suite started may still hold its output open for a moment.
:remove-work
for /l %%t in (1,1,30) do (
    del /q "%work%*" >nul 2>&1
    if not exist "%work%*" exit /b
    ping -n 2 127.0.0.1 >nul
)
for %%w in ("%work%*") do echo Could not remove %%~w
exit /b
