/*
 * Reads a whole table of another program into memory, gives out its values as our fields can hold
 * them, and sets marks in such a table. A reader calls ForeignTable::read first, asks column or
 * optionalColumn for positions, and passes these with each record to number or text. What cannot
 * be read, matched or written ends in a Refusal of style Stop.
 */
#include "cash/rules/foreign_table.h"

#include "framework/values/errors.h"
#include "framework/values/paths.h"

#include <QFile>
#include <QFileInfo>

namespace obrix::cash {

namespace {

[[noreturn]] void refuseWith(const QString& text)
{
    throw Refusal(text, Refusal::Style::Stop);
}

[[noreturn]] void unreadable(const QString& path)
{
    refuseWith("Soubor " + path + " nelze načíst.");
}

} // namespace

ForeignTable ForeignTable::read(const QString& path, QStringView firstField, Access access, formats::CodePage unmarked)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > largestForeignTable)
        unreadable(path);
    // The file exists by now, so ReadWrite neither creates nor truncates it. The probe closes at
    // the end of the block, before the codec opens the path.
    if (access == Access::Mark) {
        QFile probe(path);
        if (!probe.open(QIODevice::ReadWrite))
            refuseWith("Do souboru " + path + " nelze zapisovat.");
    }
    // Kept outside the first try because the second one, whose errors are reported by their own
    // text, still needs the open file.
    std::optional<formats::DbfFile> file;
    try {
        file.emplace(path, unmarked);
    } catch (const Error&) {
        // What the codec cannot read has none of the fields that its reader needs.
        refuseWith("V souboru " + path + " chybí pole " + firstField.toString() + ".");
    }
    ForeignTable table{.path = path, .fields = file->fields(), .records = {}};
    try {
        file->forEachRecord([&](const formats::DbfRecord& record) {
            if (!record.deleted)
                table.records.push_back(record);
        });
    } catch (const Error& error) {
        // A table of readable fields with a damaged record, such as a date of no day: the error names both.
        refuseWith(error.text());
    }
    return table;
}

int ForeignTable::optionalColumn(QStringView name, std::initializer_list<FieldType> types) const
{
    // Only absence gives -1: a field that is there with another type is refused, even an optional
    // one.
    const int at = indexOf(fields, name);
    if (at >= 0 && std::ranges::find(types, fields[at].type) == types.end())
        refuseWith("V souboru " + path + " chybí pole " + name.toString() + ".");
    return at;
}

int ForeignTable::column(QStringView name, std::initializer_list<FieldType> types) const
{
    const int at = optionalColumn(name, types);
    if (at < 0)
        refuseWith("V souboru " + path + " chybí pole " + name.toString() + ".");
    return at;
}

Decimal ForeignTable::number(const formats::DbfRecord& record, int column, const Field& ours) const
{
    if (column < 0)
        return {};
    const Value& value = record.values[column];
    const Decimal number = value.toNumber();
    // Nothing is rounded silently: with 2 decimals 1.005 differs from its rounding and is refused,
    // and fits refuses what is too large.
    if (number.round(ours.decimals) != number || !ours.fits(Value(number)))
        refuse(record, "pole " + fields[column].name + " má nepřípustnou hodnotu.");
    return number;
}

QString ForeignTable::text(const formats::DbfRecord& record, int column, const Field& ours) const
{
    if (column < 0)
        return {};
    // Trimming comes before the cut, so leading blanks take none of the field's width.
    return ours.fitted(Value(record.values[column].toString().trimmed())).toString();
}

void ForeignTable::refuse(const formats::DbfRecord& record, const QString& what) const
{
    refuseWith("Soubor " + path + ", věta " + QString::number(record.recno) + ": " + what);
}

QString keyOf(const Value& value)
{
    if (!value.is<Decimal>())
        return value.toString().trimmed();
    QString number = value.toNumber().toString(value.toNumber().decimals(), u'.');
    // Zeros are cut only behind a decimal point: "7.50" becomes "7.5" and "7.00" becomes "7",
    // while "100" stays whole.
    if (number.contains(u'.')) {
        while (number.endsWith(u'0'))
            number.chop(1);
        if (number.endsWith(u'.'))
            number.chop(1);
    }
    return number == "-0" ? "0" : number;
}

void mark(const QString& path, const Marks& marks, formats::CodePage unmarked)
{
    // Without marks the file is not even opened for update.
    if (marks.empty())
        return;
    try {
        formats::DbfFile file(path, unmarked, formats::DbfFile::Mode::Update);
        for (const auto& [recno, values] : marks)
            for (const auto& [field, value] : values)
                file.set(recno, field, value);
    } catch (const Error&) {
        refuseWith("Do souboru " + path + " nelze zapisovat.");
    }
}

QString fileIn(const QString& folder, const QString& name)
{
    return resolvePath(folder, name);
}

} // namespace obrix::cash
