#pragma once

#include "framework/formats/xls.h"

// The records of an Excel 97 workbook (BIFF8), as far as Workbook needs them.
namespace obrix::formats::biff {

inline constexpr int mostColumns = 256;
inline constexpr int longestText = 32767;

struct Cell {
    enum class Kind : quint8 { Empty, Number, Text };

    Kind kind = Kind::Empty;
    /// Places in the lists of the Book.
    quint16 style = 0;
    quint32 text = 0;
    /// The format knows no other kind of number.
    double number = 0;
};

struct Sheet {
    QString name;
    int headRows = 0;
    std::vector<std::vector<Cell>> rows;
    /// In characters; 0 is the usual width.
    std::vector<int> widths;
};

struct Book {
    std::vector<Sheet> sheets;
    std::vector<CellStyle> styles;
    QStringList texts;
};

/// The stream "Workbook" of the file.
QByteArray streamOf(const Book& book);

} // namespace obrix::formats::biff
