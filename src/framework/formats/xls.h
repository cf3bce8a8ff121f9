#pragma once

#include "framework/values/dataset.h"
#include "framework/values/progress.h"

#include <QStringList>

// The one spreadsheet writer: Excel 97 workbooks. A failed save throws a FileError and leaves no partial file.
namespace obrix::formats {

struct CellStyle {
    /// As a spreadsheet writes it, "#,##0.00". When empty, it follows from the value: its decimals, a date, a period.
    QString format;
    bool bold = false;
    /// In points.
    int fontSize = 10;
    QString fontName = "Arial";

    bool operator==(const CellStyle&) const = default;
};

/// A workbook that is filled cell by cell, in any order. Rows and columns count from 1.
class Workbook {
public:
    Workbook();
    ~Workbook();

    /// Starts the sheet that the following calls fill; a workbook needs no such call for its first. Rows beyond the
    /// 65,536 of a sheet continue on a further one, under a copy of the first `headRows`, which also stay in view.
    void addSheet(const QString& name, int headRows = 0);
    /// Numbers, periods, dates and times become numeric cells, and a logical "PRAVDA" or "NEPRAVDA". An empty text or
    /// date leaves the cell empty.
    void set(int row, int column, const Value& value, const CellStyle& style = {});
    /// In characters. Without it a column is as wide as its content.
    void setWidth(int column, int width);

    void save(const QString& path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

struct XlsOptions {
    /// One for each field; when empty, the names of the fields.
    QStringList heads;
    int fontSize = 10;
    /// False keeps only the date of a date and time.
    bool withTimes = true;
    /// False leaves the memo fields out.
    bool withMemos = true;
    /// Told of each row.
    Progress progress;
};

/// A list under a row of bold heads, each number in the format of its field.
void writeXls(const QString& path, const Dataset& rows, const XlsOptions& options = {});

} // namespace obrix::formats
