#include "host/windows/program_path_form.h"

#include "host/windows/short_form_names_file.h"
#include "host/windows/wide_path.h"
#include "host/windows/windows_host.h"
#include "rules/program_path_form.h"

namespace {

// The short form's bytes, or none when none fits: the file has no short form shorter
// than the limit (its volume keeps no short names, or its folders' names are short
// already), or one that the process's code page cannot write exactly.
std::optional<std::string> FittingShortForm(const std::wstring& shortPath) {
    return ShortFormFits(shortPath.size()) ? AnsiOf(shortPath) : std::nullopt;
}

void Tried(RunReport& report, DWORD error) {
    report.error = error;
    report.started = error == 0;
}

}  // namespace

RunReport StartInFittingForm(const std::string& path, StartCall start, void* context,
                             LeadsOnRule leadsOn) {
    RunReport report;
    const std::optional<std::wstring> wide = WideOf(path);
    // Bytes that are no text of the code page go over as they are: no other form of
    // them exists.
    if (!wide || FirstStartForm(wide->size()) == PathForm::AsGiven) {
        Tried(report, start(context, path, nullptr));
        return report;
    }
    report.pathLength = wide->size();
    const std::string directory = WindowsCurrentDirectory(nullptr);
    Tried(report, start(context, path, directory.c_str()));
    if (report.started ||
        NextStartForm(PathForm::Whole, report.error, leadsOn) != PathForm::Short) {
        return report;
    }
    // A file that cannot be found has no short form; the whole path's error stands.
    const std::wstring shortPath = ShortPathOf(*wide);
    if (shortPath.empty()) {
        return report;
    }
    report.wholePathError = report.error;
    report.wholePathErrorText = SystemErrorText(report.error);
    const std::optional<std::string> shortForm = FittingShortForm(shortPath);
    if (!shortForm) {
        report.pathTooLong = true;
        return report;
    }
    report.shortForm = *shortForm;
    // Never a sibling: the short form must lead back to the very file that was tested.
    if (!ShortFormNamesFile(shortPath, *wide)) {
        report.shortFormNamesAnother = report.pathTooLong = true;
        return report;
    }
    Tried(report, start(context, *shortForm, directory.c_str()));
    // The file is there (its short form was just read), yet this Windows refuses the
    // short form too, as a 32-bit process under Wine does for a program whose whole path
    // is too long: it takes neither form.
    report.pathTooLong = !report.started && leadsOn(report.error);
    return report;
}
