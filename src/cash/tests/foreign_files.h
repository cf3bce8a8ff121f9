#pragma once

#include "framework/formats/dbf.h"

#include <QByteArray>
#include <set>

// What the tests of the imports look at in the files of other programs.
namespace obrix::cash {

/// The EXPORT mark of each record.
inline std::vector<bool> exportMarksOf(const QString& path)
{
    std::vector<bool> marks;
    const Dataset rows = formats::DbfFile(path).dataset();
    for (int row = 0; row < rows.size(); ++row)
        marks.push_back(rows.at(row, u"EXPORT").toLogical());
    return marks;
}

/// The fields of a table whose bytes differ in any record between two states of its file, as `cmp -l` would show
/// them; "header" and "size" when those differ.
inline std::set<QString> changedFields(const QByteArray& before, const QByteArray& after)
{
    if (before.size() != after.size())
        return {"size"};
    const auto word = [&](int at) { return static_cast<uchar>(before[at]) | static_cast<uchar>(before[at + 1]) << 8; };
    const int headerSize = word(8), recordSize = word(10);
    std::vector<std::pair<QString, int>> fields;
    for (int at = 32; at + 32 <= headerSize && before[at] != '\r'; at += 32)
        fields.emplace_back(QString::fromLatin1(before.mid(at, 11).constData()), static_cast<uchar>(before[at + 16]));
    std::set<QString> changed;
    for (qsizetype at = 0; at < before.size(); ++at) {
        if (before[at] == after[at])
            continue;
        if (at < headerSize) {
            changed.insert("header");
            continue;
        }
        int offset = static_cast<int>((at - headerSize) % recordSize) - 1;
        for (const auto& [name, width] : fields)
            if ((offset -= width) < 0) {
                changed.insert(name);
                break;
            }
    }
    return changed;
}

} // namespace obrix::cash
