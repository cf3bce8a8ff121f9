#pragma once

#include "framework/report/report.h"

#include <limits>
#include <optional>

class QPagedPaintDevice;

// Progress counts pages here. A Refusal thrown by its receiver cancels the work and passes on to the caller.
namespace obrix::report {

/// Pages beyond the report's last are left out.
struct PageRange {
    int first = 1;
    int last = std::numeric_limits<int>::max();
};

/// The pages in the order of printing: each copy is a whole pass over the range (3, 4, 3, 4).
std::vector<int> pagesToPrint(const Report& report, PageRange range = {}, int copies = 1);

/// Prints as one job on a QPrinter or QPdfWriter, whose paper it sets. A cancelled job is aborted. Throws Refusal when
/// the range holds no page or the device fails.
void print(const Report& report, QPagedPaintDevice& device, PageRange range = {}, int copies = 1,
           const Progress& progress = {});

enum class FileFormat { Pdf, Html, Rtf };

/// By the file's ending: PDF; HTM or HTML; DOC or RTF.
std::optional<FileFormat> formatOfFile(const QString& path);

/// The content of an exported file. Throws Refusal when the range holds no page.
QByteArray exported(const Report& report, FileFormat format, PageRange range = {}, const Progress& progress = {});

/// Writes the whole file, or throws FileError and leaves what was there.
void exportFile(const Report& report, const QString& path, FileFormat format, PageRange range = {},
                const Progress& progress = {});

} // namespace obrix::report
