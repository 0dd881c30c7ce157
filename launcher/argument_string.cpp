#include "launcher/argument_string.h"

#include "launcher/launcher_texts.h"
#include "launcher/replace_all.h"

std::string BuildArgumentString(const HostOperations& host) {
    const int count = host.ParameterCount(host.context);
    std::string working(kCommandTemplate);
    for (int i = 1; i <= kPlaceholderCount; ++i) {
        const std::string placeholder = "%" + std::to_string(i);
        const std::string value = i <= count ? host.Parameter(host.context, i) : std::string();
        working = ReplaceAll(working, placeholder, value);
    }
    return std::string(kArgumentPrefix) + working;
}
