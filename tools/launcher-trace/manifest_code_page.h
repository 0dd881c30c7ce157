#pragma once
// Whether a program's application manifest asks Windows to run it in the UTF-8 code
// page: its activeCodePage setting reads "UTF-8" (in any letter case, blanks around it
// allowed). The tool reads the launcher's manifest with it to know which code page the
// launcher writes its trace in; whether this Windows honours the setting is another
// question, which the tool's windows/ half answers. Pure function: no platform call.

#include <string_view>

// `manifest`, the manifest's XML as the program's resource holds it (UTF-8). A setting
// inside a comment does not count, nor any other value ("Legacy", a locale's name).
bool ManifestAsksForUtf8(std::string_view manifest);
