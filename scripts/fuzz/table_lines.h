#pragma once

// Tables of a data folder described by lines of text, for the harnesses whose readers take another installation's
// books: a line is a row of a table, its name and then FIELD=value items, parted by tabs. A line that begins with "#"
// lays the table out anew instead, as an older year may have it: "#NAME", then NAME:TYPE:WIDTH:DECIMALS items.

#include "harness.h"

#include "framework/store/store.h"
#include "framework/values/dates.h"

#include <QRegularExpression>

namespace obrix::fuzz {

/// The value that `text` gives a field, or none when the field cannot hold it.
inline std::optional<Value> valueOf(const Field& field, const QString& text)
{
    Value value;
    switch (field.type) {
    case FieldType::Number: {
        const auto number = Decimal::parse(text.isEmpty() ? QString("0") : QString(text).replace(u',', u'.'));
        if (!number)
            return std::nullopt;
        value = *number;
        break;
    }
    case FieldType::Date:
        value = parseDate(text);
        break;
    case FieldType::DateTime:
        value = QDateTime(parseDate(text), QTime(12, 0));
        break;
    case FieldType::Logical:
        value = text.startsWith(u'T') || text.startsWith(u'A') || text == "1";
        break;
    default:
        value = text;
    }
    if (!field.fits(value))
        return std::nullopt;
    return value;
}

/// A field of a layout line, such as "CASTKA:N:16:2"; none for one that no table could have.
inline std::optional<Field> fieldOf(const QString& item)
{
    const QStringList parts = item.split(u':');
    if (parts.size() != 4 || parts[1].size() != 1 || !QStringLiteral("CNDTLM").contains(parts[1]))
        return std::nullopt;
    Field field{.name = parts[0].trimmed().toUpper(),
                .type = FieldType(parts[1].front().toLatin1()),
                .width = parts[2].toInt(),
                .decimals = parts[3].toInt()};
    static const QRegularExpression name("^[A-Z][A-Z0-9_]{0,9}$");
    const int widest = field.type == FieldType::Text ? 254 : field.type == FieldType::Number ? 20 : 0;
    if (!name.match(field.name).hasMatch() || field.width < 0 || field.width > widest || field.decimals < 0 ||
        field.decimals > std::max(0, std::min(field.width - 2, 6)))
        return std::nullopt;
    if (field.type != FieldType::Text && field.type != FieldType::Number)
        field.width = field.decimals = 0;
    else if (field.width == 0)
        return std::nullopt;
    return field;
}

/// Adds the rows, and lays out anew the tables, that the lines describe; only the tables in `names` are touched.
inline void applyLines(Store& store, const QString& folder, const QStringList& names, const QString& text)
{
    for (const QString& line : text.split(QRegularExpression("[\r\n]"))) {
        const QStringList items = line.split(u'\t');
        const bool layout = line.startsWith(u'#');
        const QString name = items.front().mid(layout ? 1 : 0).trimmed().toUpper();
        if (!names.contains(name))
            continue;
        if (layout) {
            Fields fields;
            for (const QString& item : items.mid(1))
                if (const auto field = fieldOf(item); field && indexOf(fields, field->name) < 0)
                    fields.push_back(*field);
            if (!fields.empty())
                store.replace(folder, name, fields, {}, [](const RecordVisitor&) {});
            continue;
        }
        AnyTable table = store.table({folder}, name);
        if (!table.exists())
            continue;
        const Fields& fields = table.fields();
        Record record;
        for (const Field& field : fields)
            record.values.push_back(*valueOf(field, {}));
        bool fits = true;
        for (const QString& item : items.mid(1)) {
            const int at = indexOf(fields, item.section(u'=', 0, 0).trimmed());
            const auto value = at < 0 ? std::nullopt : valueOf(fields[at], item.section(u'=', 1));
            if (!value) {
                fits = false;
                break;
            }
            record.values[at] = *value;
        }
        if (fits)
            table.appendRecord(record);
    }
}

/// Every table of the folder that `names` lists, row by row, as text.
inline QStringList tableContents(Store& store, const QString& folder, const QStringList& names)
{
    QStringList seen;
    for (const QString& name : names) {
        const AnyTable table = store.table({folder}, name);
        if (!table.exists())
            continue;
        seen << name;
        table.forEachRecord({.withDeleted = true}, [&](const Record& record) {
            QStringList values{record.deleted ? "*" : " "};
            for (const Value& value : record.values)
                values << value.toString();
            seen << values.join(u'|');
        });
    }
    return seen;
}

} // namespace obrix::fuzz
