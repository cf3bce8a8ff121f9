/*
 * Reads tab-separated tables from the program's Qt resources and turns each data line into a full
 * row of values in field order. The first line that is neither empty nor starts with # names the
 * columns, and the cells of later lines are checked against their fields before the row is passed
 * on. Rows go either into memory that the caller supplies or into a table.
 */
#include "framework/data/shipped.h"

#include "framework/data/dictionary.h"
#include "framework/values/errors.h"

#include <QFile>
#include <cerrno>

namespace obrix::inline data {
namespace {

QString pathOf(const QString& name)
{
    return ":/data/" + name + ".tsv";
}

bool canHold(const Field& field, const Value& text)
{
    // An empty cell is left to the field's own check, so a blank date is not refused as invalid.
    if (field.type == FieldType::Text || field.type == FieldType::Memo || text.isEmpty())
        return field.fits(text);
    if (field.type == FieldType::Date || field.type == FieldType::DateTime)
        return text.toDate().isValid();
    return Decimal::parse(text.toString()) && field.fits(text);
}

/// Gives `visit` the values of each line in the order of `fields`.
void readLines(const QString& name, const Fields& fields, const std::function<void(std::vector<Value>)>& visit)
{
    QFile file(pathOf(name));
    // Cleared first, so that a failure which sets no errno is not explained by an older one.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw FileError(file.fileName(), systemReason(errno));

    std::vector<Value> blank;
    for (const Field& field : fields)
        blank.push_back(field.blank());

    QStringList heads;
    int lineNumber = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Skipped lines count as well, so the number in an error is the line's place in the file.
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        if (heads.isEmpty()) {
            heads = cells;
            continue;
        }
        // Starting from blanks lets a file leave out columns and a line end early.
        std::vector<Value> values = blank;
        for (int column = 0; column < cells.size(); ++column) {
            const int index = indexOf(fields, heads.value(column));
            if (index < 0 || !canHold(fields[index], cells[column]))
                throw FileError(file.fileName(), QString("řádek %1, sloupec %2").arg(lineNumber).arg(column + 1));
            values[index] = fields[index].fitted(cells[column]);
        }
        visit(std::move(values));
    }
}

} // namespace

void readShipped(const QString& name, const Structure& structure, const std::function<void*()>& nextRow)
{
    readLines(name, structure.fields(), [&](const std::vector<Value>& values) {
        void* row = nextRow();
        for (int index = 0; index < std::ssize(values); ++index)
            structure.set(row, index, values[index]);
    });
}

QStringList templateTables()
{
    QStringList names;
    for (const Declaration& table : dictionary())
        if (QFile::exists(pathOf("cis/" + table.name)))
            names << table.name;
    return names;
}

void fillFromTemplate(AnyTable table)
{
    // One transaction spans the whole file, because a bad line is found only after the rows before
    // it have been appended.
    table.transaction([&] {
        readLines("cis/" + table.name().toUpper(), table.fields(),
                  [&](std::vector<Value> values) { table.appendRecord({.values = std::move(values)}); });
    });
}

} // namespace obrix::inline data
