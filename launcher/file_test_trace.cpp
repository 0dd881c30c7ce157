#include "launcher/file_test_trace.h"

#include "launcher/trace_line.h"
#include "rules/missing_file_error.h"
#include "rules/system_text_insert.h"

void TraceNotTaken(const HostOperations& host, std::string_view missing,
                   std::string_view notTested, const FileTest& test, const std::string& path) {
    if (test.error == 0 || MeansNothingThere(test.error)) {
        Trace(host, missing, path);
        return;
    }
    std::string reason = std::string(notTested) + ", error " + std::to_string(test.error);
    if (!test.errorText.empty()) {
        reason += " (" + TraceShown(WithInsertFilled(test.errorText, path), host.encoding) + ")";
    }
    Trace(host, reason, path);
}
