/*
 * Carries rows from an old table into a new one whose fields may differ in order, layout or
 * presence. RowMapping pairs the fields by name once, then converts row after row. replaceRows and
 * addMissingRows look for misfits first, collect the mapped rows in memory and write last, so a
 * Refusal from checking or mapping leaves `to` untouched.
 */
#include "novyr/rules/table_copy.h"

#include "framework/values/errors.h"

#include <set>

namespace obrix::novyr {

RowMapping::RowMapping(const AnyTable& from, const Fields& to) : table_(from.name()), to_(to)
{
    for (const Field& field : to_) {
        const int old = indexOf(from.fields(), field.name);
        from_.push_back(old);
        // The test for -1 must come first, as it keeps the index off a field that the old table
        // lacks.
        alike_.push_back(old >= 0 && from.fields()[old].sameLayout(field) && from.fields()[old].path == field.path);
    }
}

Record RowMapping::map(const Record& old) const
{
    Record mapped;
    mapped.values.reserve(to_.size());
    for (std::size_t i = 0; i < to_.size(); ++i) {
        const Field& field = to_[i];
        if (from_[i] < 0) {
            mapped.values.push_back(field.blank());
            continue;
        }
        if (alike_[i]) {
            mapped.values.push_back(old.values[from_[i]]);
            continue;
        }
        try {
            mapped.values.push_back(field.fitted(old.values[from_[i]]));
        } catch (const std::exception&) {
            // Whatever the conversion throws becomes a Refusal that names the old record, so
            // callers meet one kind of error.
            refuseMisfit(table_, {.recno = old.recno, .field = field.name});
        }
    }
    return mapped;
}

void RowMapping::check(const Structure& structure, const void* row, RecordNumber recno) const
{
    for (std::size_t i = 0; i < to_.size(); ++i) {
        const Field& field = to_[i];
        // `i` counts the new fields, in the row as in `from_` and `alike_`. Blank, alike and plain
        // text fields cannot be refused here.
        if (from_[i] < 0 || alike_[i] || (field.type != FieldType::Number && !field.path))
            continue;
        if (!field.fits(structure.get(row, int(i))))
            refuseMisfit(table_, {.recno = recno, .field = field.name});
    }
}

void refuseMisfit(const QString& table, const AnyTable::Misfit& misfit)
{
    throw Refusal("Převod nebyl proveden: soubor " + table + ", věta " + QString::number(misfit.recno) + ", položka " +
                      misfit.field + ".",
                  Refusal::Style::Stop);
}

void refuseMisfits(const AnyTable& old, const Selection& selection, const Fields& to)
{
    if (const auto misfit = old.firstMisfit(selection, to))
        refuseMisfit(old.name(), *misfit);
}

void replaceRows(const AnyTable& from, AnyTable& to)
{
    refuseMisfits(from, {}, to.fields());
    const RowMapping mapping(from, to.fields());
    // Every old row is mapped before the zap, because a misfit found later would come after the
    // new rows were gone.
    std::vector<Record> rows;
    from.forEachRecord({}, [&](const Record& old) { rows.push_back(mapping.map(old)); });
    to.zap();
    for (const Record& row : rows)
        to.appendRecord(row);
}

namespace {

QString contentOf(const Record& record)
{
    QStringList values;
    values.reserve(qsizetype(record.values.size()));
    for (const Value& value : record.values)
        values << value.toString();
    // The separator keeps neighbouring values apart: "ab", "c" and "a", "bc" would otherwise give
    // the same text.
    return values.join(u'\x1f');
}

} // namespace

void addMissingRows(const AnyTable& from, AnyTable& to, QStringView link, const std::set<QString>& leftOut)
{
    refuseMisfits(from, {}, to.fields());
    const RowMapping mapping(from, to.fields());
    const int linked = indexOf(to.fields(), link);
    const auto codeOf = [linked](const Record& record) {
        return linked < 0 ? QString() : record.values[linked].toString().trimmed();
    };
    // Filled from the rows of `to` alone, so two old rows that share a code do not shut each other
    // out.
    std::set<QString> codes, contents;
    to.forEachRecord({}, [&](const Record& own) {
        if (const QString code = codeOf(own); !code.isEmpty())
            codes.insert(code);
        else
            contents.insert(contentOf(own));
    });
    std::vector<Record> rows;
    from.forEachRecord({}, [&](const Record& old) {
        Record row = mapping.map(old);
        const QString code = codeOf(row);
        // Compared after mapping, in the new layout, as the rows of `to` are. Without a link field
        // each code is empty, so whole contents decide and `leftOut` has no effect.
        if (!(code.isEmpty() ? contents.contains(contentOf(row)) : codes.contains(code) || leftOut.contains(code)))
            rows.push_back(std::move(row));
    });
    std::vector<RecordNumber> carried;
    carried.reserve(rows.size());
    for (const Record& row : rows)
        carried.push_back(to.appendRecord(row));
    // The rows were appended last; their record numbers, in old order, tell reorder which ones to
    // bring forward.
    to.reorder(carried);
}

} // namespace obrix::novyr
