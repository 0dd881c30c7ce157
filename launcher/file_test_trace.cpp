#include "launcher/file_test_trace.h"

#include "host/missing_file_error.h"
#include "host/system_text_insert.h"
#include "launcher/trace.h"

void TraceNotTaken(const HostOperations& host, std::string_view subject, const FileTest& test,
                   const std::string& path) {
    const std::string what(subject);
    if (test.error == 0 || MeansNothingThere(test.error)) {
        Trace(host, what + " missing", path);
        return;
    }
    std::string reason = what + " could not be tested, error " + std::to_string(test.error);
    if (!test.errorText.empty()) {
        reason += " (" + TraceShown(WithInsertFilled(test.errorText, path), host.encoding) + ")";
    }
    Trace(host, reason, path);
}
