#pragma once

#include "framework/values/dataset.h"

#include <QStringList>

// Lists as text files for other programs. `heads` has one name for each field; when it is empty, the fields' own names
// are used. A file is replaced whole or not at all, and a failure throws a FileError.
namespace obrix::formats {

/// Code page 1250 with CR LF. Texts are quoted, numbers have a decimal point, dates are "15.03.2012".
void writeCsv(const QString& path, const Dataset& rows, const QStringList& heads = {});
/// The same values between tabs, without a line of names.
void writeTabSeparated(const QString& path, const Dataset& rows);

enum class XmlSchema { None, Beside };
/// An element for each row with an element for each field, in UTF-8. The schema's file has the ending .XSD.
void writeXml(const QString& path, const Dataset& rows, const QStringList& heads = {},
              XmlSchema schema = XmlSchema::None);

/// A page with one table.
void exp_htm(const QString& path, const Dataset& rows, const QString& title, const QStringList& heads = {});

struct ExportOptions {
    QStringList heads;
    /// Of an HTML page.
    QString title;
    XmlSchema schema = XmlSchema::None;
};

/// Writes by the ending of the name: XLS, CSV, TXT, XML, HTM or HTML. False, with nothing written, for any other.
bool exportTable(const QString& path, const Dataset& rows, const ExportOptions& options = {});

} // namespace obrix::formats
