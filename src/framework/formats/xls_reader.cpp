#include "framework/formats/xls_reader.h"

#include "framework/values/errors.h"

#include <QDate>
#include <QFile>

#include <freexl.h>

namespace obrix::formats {

namespace {

class Handle {
public:
    explicit Handle(const QString& path)
    {
        if (freexl_open(QFile::encodeName(path).constData(), &handle_) != FREEXL_OK)
            throw FileError(path, "není sešit Excelu verze 2 až 2003.");
    }
    ~Handle() { freexl_close(handle_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

} // namespace

std::vector<std::vector<QVariant>> readFirstSheet(const QString& path, int rows, int columns)
{
    const Handle workbook(path);
    unsigned int sheets = 0;
    if (freexl_get_info(workbook.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
        freexl_select_active_worksheet(workbook.get(), 0) != FREEXL_OK)
        throw FileError(path, "nemá žádný list.");
    unsigned int height = 0;
    unsigned short width = 0;
    if (freexl_worksheet_dimensions(workbook.get(), &height, &width) != FREEXL_OK)
        throw FileError(path, "nemá čitelný list.");
    std::vector<std::vector<QVariant>> sheet;
    for (unsigned int row = 0; row < height && int(row) < rows; ++row) {
        std::vector<QVariant> cells(columns);
        for (unsigned short column = 0; column < width && column < columns; ++column) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(workbook.get(), row, column, &cell) != FREEXL_OK)
                continue;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                cells[column] = double(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cells[column] = cell.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cells[column] = QString::fromUtf8(cell.value.text_value);
                break;
            case FREEXL_CELL_DATE:
                cells[column] = QDate::fromString(QString::fromLatin1(cell.value.text_value), "yyyy-MM-dd");
                break;
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cells[column] = QDateTime::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
                break;
            default:
                break;
            }
        }
        sheet.push_back(std::move(cells));
    }
    return sheet;
}

} // namespace obrix::formats
