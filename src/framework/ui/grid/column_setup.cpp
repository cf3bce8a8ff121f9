/*
 * Builds the box that formats and edits a column's cells out of the column's field and picture.
 * The field is narrowed first, then the box is bound to the value and given its mask or digit
 * grouping.
 */
#include "framework/ui/grid/column_setup.h"

#include "framework/ui/grid/grid_control.h"

namespace obrix::ui {
namespace {

Field narrowed(Field field, const QString& picture)
{
    if (picture.isEmpty())
        return field;
    if (field.type == FieldType::Text) {
        field.width = static_cast<int>(picture.size());
    } else if (field.type == FieldType::Number) {
        const auto point = picture.indexOf(u'.');
        field.period = field.period || picture.contains(u'/');
        field.decimals = point < 0 ? 0 : static_cast<int>(picture.size() - point - 1);
        // "999 999.99" has eight nines and a point, so the width is 9 and the decimals are 2; the
        // space is not counted.
        field.width = static_cast<int>(picture.count(u'9')) + (point >= 0);
    }
    return field;
}

} // namespace

Box pictureBox(Field field, const QString& picture, Value& value)
{
    if (field.type == FieldType::Memo) {
        field.type = FieldType::Text;
        field.width = 0;
    }
    field = narrowed(std::move(field), picture);
    // Both lambdas refer to `value`, which must therefore outlive the box.
    const Binding binding(
        field, [&value] { return value; }, [&value](const Value& typed) { value = typed; });
    const Box box = boxFor(binding);
    if (field.type == FieldType::Text && picture.count(u'X') < picture.size())
        box.mask(picture);
    if (field.type == FieldType::Number && picture.trimmed().contains(u' '))
        box.grouped();
    return box;
}

// `box` is made from `source`, `picture` and `typed`, so it must stay declared after all three.
ColumnSetup::ColumnSetup(QString head, RowField source, QString picture)
    : head(std::move(head)), source(std::move(source)), picture(std::move(picture)),
      box(pictureBox(this->source.field, this->picture, typed))
{}

QString ColumnSetup::text(const void* row) const
{
    return box.box().display(source.get(row));
}

void ColumnSetup::focus()
{
    if (grid)
        grid->focusCell(*this);
}

} // namespace obrix::ui
