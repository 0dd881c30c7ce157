#include "launcher/trace_line.h"

#include "rules/hex_digits.h"

std::string TraceShown(std::string_view value, const TextEncoding& encoding,
                       std::size_t wholeLength) {
    const std::string cut = " [cut: " + std::to_string(wholeLength) + " bytes in all]";
    std::string shown;
    shown.reserve(value.size() < kTraceValueLimit ? value.size() : kTraceValueLimit);
    for (std::size_t at = 0; at < value.size();) {
        const std::size_t length = CharacterLength(value, at, encoding);
        const unsigned char byte = static_cast<unsigned char>(value[at]);
        const bool control = length == 1 && (byte < 0x20 || byte == 0x7F);
        if (shown.size() + (control ? 4 : length) > kTraceValueLimit) {
            return shown + cut;
        }
        if (control) {
            shown.append("\\x").append(HexDigits(byte, 2));
        } else {
            shown.append(value.substr(at, length));
        }
        at += length;
    }
    return wholeLength > value.size() ? shown + cut : shown;
}

std::string TraceShown(std::string_view value, const TextEncoding& encoding) {
    return TraceShown(value, encoding, value.size());
}

std::string TraceLine(std::string_view what) {
    return std::string(kTracePrefix).append(what);
}

std::string TraceLine(std::string_view what, std::string_view value, const TextEncoding& encoding) {
    return TraceLine(what).append(": ").append(TraceShown(value, encoding));
}

void Trace(const HostOperations& host, std::string_view what) {
    host.Trace(host.context, TraceLine(what));
}

void Trace(const HostOperations& host, std::string_view what, std::string_view value) {
    host.Trace(host.context, TraceLine(what, value, host.encoding));
}

void Trace(const HostOperations& host, std::string_view what, std::string_view value,
           std::size_t wholeLength) {
    host.Trace(host.context,
               TraceLine(what).append(": ").append(TraceShown(value, host.encoding, wholeLength)));
}
