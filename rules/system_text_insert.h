#pragma once
// The system's text for an error, with its insert filled: some texts name the file they
// are about with the insert "%1" ("%1 is not a valid Win32 application."), which the
// system leaves in when it is asked for the text alone. Pure rule over bytes.

#include <string>
#include <string_view>

// `text` with each "%1" that no further digit follows replaced by `value`; every other
// byte, any other insert ("%2", "%12") included, unchanged. `value` is not searched again.
std::string WithInsertFilled(std::string_view text, std::string_view value);
