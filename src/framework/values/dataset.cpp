/*
 * Serves rows of named fields through a single function that gives the value for a row and a field
 * number. The constructors differ in where that function comes from, and copies of a dataset share
 * it through a pointer.
 */
#include "framework/values/dataset.h"

#include "framework/values/errors.h"

#include <numeric>

namespace obrix::inline values {

Dataset::Dataset(Fields fields, int size, Cell cell)
    : fields_(std::move(fields)), size_(size), cell_(std::make_shared<Cell>(std::move(cell)))
{}

// The lambda owns the rows; each must hold its values in the order of `fields`.
Dataset::Dataset(Fields fields, std::vector<std::vector<Value>> rows)
    : fields_(std::move(fields)), size_(static_cast<int>(rows.size())),
      cell_(std::make_shared<Cell>([rows = std::move(rows)](int row, int field) { return rows[row][field]; }))
{}

/// `cell` counts the declared fields first and the derived ones after them.
Dataset::Dataset(Fields declared, const Fields& derived, int size, Cell cell)
    : fields_(std::move(declared)), size_(size)
{
    // Maps a visible field to the number that `cell` expects. With A, B declared and B, C derived,
    // the fields are A, B, C and the sources 0, 2, 3.
    std::vector<int> sources(fields_.size());
    std::iota(sources.begin(), sources.end(), 0);
    int source = static_cast<int>(sources.size());
    for (const Field& field : derived) {
        if (const int same = indexOf(fields_, field.name); same >= 0) {
            fields_[same] = field;
            sources[same] = source++;
        } else {
            fields_.push_back(field);
            sources.push_back(source++);
        }
    }
    cell_ = std::make_shared<Cell>(
        [sources, cell = std::move(cell)](int row, int field) { return cell(row, sources[field]); });
}

Value Dataset::at(int row, QStringView name) const
{
    const int field = indexOf(fields_, name);
    if (field < 0)
        throw Error("Neznámé pole " + name.toString() + ".");
    return at(row, field);
}

} // namespace obrix::inline values
