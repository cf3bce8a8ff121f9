#include "framework/values/projection.h"

#include "framework/values/errors.h"

namespace obrix::inline values {

Dataset projection(const Dataset& rows, const QStringList& names)
{
    Fields fields;
    std::vector<int> sources;
    for (const QString& name : names) {
        const int source = indexOf(rows.fields(), name.section(u'=', -1));
        ensure(source >= 0, "a projection names fields of its rows");
        sources.push_back(source);
        fields.push_back(rows.fields()[source]);
        fields.back().name = name.section(u'=', 0, 0).toUpper();
    }
    return {std::move(fields), rows.size(),
            [rows, sources](int row, int field) { return rows.at(row, sources[field]); }};
}

} // namespace obrix::inline values
