#include "launcher/trace.h"

namespace {

bool IsControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string TraceShown(std::string_view value, std::size_t wholeLength) {
    static const char kDigits[] = "0123456789ABCDEF";
    const std::string cut = " [cut: " + std::to_string(wholeLength) + " bytes in all]";
    std::string shown;
    shown.reserve(value.size() < kTraceValueLimit ? value.size() : kTraceValueLimit);
    for (unsigned char byte : value) {
        const std::size_t width = IsControlByte(byte) ? 4 : 1;
        if (shown.size() + width > kTraceValueLimit) {
            return shown + cut;
        }
        if (width == 1) {
            shown += static_cast<char>(byte);
        } else {
            shown.append("\\x").append(1, kDigits[byte >> 4]).append(1, kDigits[byte & 0xF]);
        }
    }
    return wholeLength > value.size() ? shown + cut : shown;
}

std::string TraceShown(std::string_view value) {
    return TraceShown(value, value.size());
}

std::string TraceLine(std::string_view what) {
    return std::string(kTracePrefix).append(what);
}

std::string TraceLine(std::string_view what, std::string_view value) {
    return TraceLine(what).append(": ").append(TraceShown(value));
}

void Trace(const HostOperations& host, std::string_view what) {
    host.Trace(host.context, TraceLine(what));
}

void Trace(const HostOperations& host, std::string_view what, std::string_view value) {
    host.Trace(host.context, TraceLine(what, value));
}

void Trace(const HostOperations& host, std::string_view what, std::string_view value,
           std::size_t wholeLength) {
    host.Trace(host.context, TraceLine(what).append(": ").append(TraceShown(value, wholeLength)));
}
