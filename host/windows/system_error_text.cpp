// The system's text for a Windows error code, as one line. FormatMessageA writes into
// storage of this function's own (no buffer that the system allocates, whose failure
// would go unseen); a text that does not fit, or a code without text, gives the empty
// text.

#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

std::string SystemErrorText(unsigned long code) {
    char text[1024];
    // The width mask joins a text of several lines into one; the insert marks ("%1")
    // stay as they are, since nothing is there to fill them in.
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                        FORMAT_MESSAGE_MAX_WIDTH_MASK;
    DWORD length = FormatMessageA(flags, nullptr, code, 0, text, sizeof(text), nullptr);
    while (length > 0 && static_cast<unsigned char>(text[length - 1]) <= ' ') {
        --length;
    }
    return std::string(text, length);
}
