#include "launcher/argument_string.h"

#include <array>

#include "launcher/fill_placeholders.h"
#include "launcher/launcher_texts.h"

std::optional<std::string> BuildArgumentString(const HostOperations& host) {
    const int count = host.ParameterCount(host.context);
    std::array<std::string, kPlaceholderCount> parameters;
    RoundValues values;
    for (int i = 1; i <= kPlaceholderCount; ++i) {
        if (i <= count) {
            parameters[i - 1] = host.Parameter(host.context, i);
        }
        values[i - 1] = parameters[i - 1];
    }
    std::optional<std::string> arguments = FillPlaceholders(
        kCommandTemplate, values, kLongestArgumentString - kArgumentPrefix.size());
    if (arguments) {
        arguments->insert(0, kArgumentPrefix);
    }
    return arguments;
}
