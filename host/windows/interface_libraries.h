#pragma once
// The DLLs that USER32, the common controls and the shell load by their bare names and
// that are not KnownDLLs (those Windows takes from System32 whatever the search). The
// search restricted at start does not reach every such load (under Wine, uxtheme and the
// shell load theirs by the search the process started with; a Windows 7 without the
// update has no restriction to set), so a DLL of such a name planted beside the launcher
// or in its current directory could run inside it.

// Loads them from System32 (dll_search.h), so that every later load of these names finds
// them loaded. Called before USER32 is bound for a box, and before the shell is bound for
// a start as administrator.
void LoadInterfaceLibrariesAhead();
