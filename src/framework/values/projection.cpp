/*
 * Both functions build a Dataset from changed fields, the old row count and a function that
 * fetches a cell from the source rows. That function captures the rows by value, so it does not
 * depend on the caller's reference.
 */
#include "framework/values/projection.h"

#include "framework/values/errors.h"
#include "framework/values/text.h"

namespace obrix::inline values {

Dataset projection(const Dataset& rows, const QStringList& names)
{
    Fields fields;
    std::vector<int> sources;
    for (const QString& name : names) {
        // The part after the last "=" is looked up and the part before the first becomes the new
        // name; without "=" both are the whole name.
        const int source = indexOf(rows.fields(), name.section(u'=', -1));
        ensure(source >= 0, "a projection names fields of its rows");
        sources.push_back(source);
        fields.push_back(rows.fields()[source]);
        fields.back().name = name.section(u'=', 0, 0).toUpper();
    }
    return {std::move(fields), rows.size(),
            [rows, sources](int row, int field) { return rows.at(row, sources[field]); }};
}

Dataset withCodeText(const Dataset& rows, const QString& name, int digits)
{
    const int code = indexOf(rows.fields(), name);
    // A period is a number too, but is left alone like a number with decimals.
    if (code < 0 || rows.fields()[code].type != FieldType::Number || rows.fields()[code].decimals != 0 ||
        rows.fields()[code].period)
        return rows;
    Fields fields = rows.fields();
    fields[code] = {fields[code].name, FieldType::Text, digits};
    return {std::move(fields), rows.size(), [rows, code, digits](int row, int field) {
                if (field != code)
                    return rows.at(row, field);
                return Value(codeText(rows.at(row, field).toNumber().toInteger(), digits));
            }};
}

} // namespace obrix::inline values
