#pragma once

#include <QString>

// Plain text for tractor printers.
namespace obrix::formats {

struct PrinterSetup {
    /// `cftko`: "K" Kamenický, "L" Latin 2, "N" without diacritics, "W" code page 1250.
    QString characterSet = "K";
    /// `cfptt` and `cfktt`: the control codes before and after the text, as pkody() reads them.
    QString startCodes;
    QString endCodes;
    /// `cft98`: the job as it is copied to the printer device, with a line break before each of its parts.
    bool deviceCopy = false;
};

/// The bytes of one job: the start codes, the text in the printer's character set, a form feed, the end codes.
QByteArray printerJob(const QString& text, const PrinterSetup& setup);

/// The bytes of a list of control codes, such as "27 67 24". A number above 255 is dropped.
QByteArray pkody(const QString& codes);

} // namespace obrix::formats
