// The encoding of the process's ANSI text, from the code page Windows runs it in: UTF-8
// where the manifest's code page setting is honoured, the system's ANSI code page
// elsewhere (Windows before 10 version 1903).

#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

TextEncoding WindowsTextEncoding() {
    return GetACP() == CP_UTF8 ? kUtf8Text : kSingleByteText;
}
