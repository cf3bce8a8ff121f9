/*
 * Sets up input boxes by chained calls and picks the kind of box for a binding. The setters write
 * into the control behind the handle, so copies of a handle share their settings, and BoxControl
 * and its widgets act on them later. shown() removes the binding's setter and then mostly relies
 * on boxFor(), which goes by the field's type.
 */
#include "framework/ui/boxes.h"

namespace obrix::ui {

Box Box::like(const Field& field) const
{
    // Replaces the whole field, not just width and decimals; the binding still reads and writes
    // the same variable.
    return set(box().binding.field, field);
}

Box Box::chars(int count) const
{
    return set(box().format.chars, count);
}

Box Box::lines(int count) const
{
    return set(box().format.lines, count);
}

Box Box::readOnly() const
{
    return readOnlyIf([] { return true; });
}

Box Box::readOnlyIf(Predicate holds) const
{
    // Conditions add up: the box is read-only as soon as one of them holds, so a later call cannot
    // lift an earlier readOnly().
    return add(box().readOnlyIf, std::move(holds));
}

Box Box::upper() const
{
    return set(box().format.upper, true);
}

Box Box::mask(const QString& signs) const
{
    return set(box().format.mask, signs);
}

Box Box::hidden() const
{
    return set(box().format.password, true);
}

Box Box::fixedPitch() const
{
    return set(box().format.fixedPitch, true);
}

Box Box::zeroFilled() const
{
    return set(box().format.zeroFilled, true);
}

Box Box::blankZero() const
{
    return set(box().format.blankZero, true);
}

Box Box::grouped(bool on) const
{
    // The setting is optional, so false is a choice of its own and differs from never calling
    // this.
    return set(box().format.grouped, on);
}

Box Box::range(Decimal low, Decimal high) const
{
    box().format.low = low;
    return set(box().format.high, high);
}

Box Box::across(bool on) const
{
    return set(box().format.across, on);
}

Box Box::selectOnEntry(bool on) const
{
    return set(box().format.selectOnEntry, on);
}

Box Box::movesOnWhenFull(bool on) const
{
    return set(box().format.movesOnWhenFull, on);
}

Box Box::live() const
{
    return set(box().format.live, true);
}

Box Box::ground(std::function<QColor()> colour) const
{
    return set(box().ground, std::move(colour));
}

Box Box::onChange(Hook hook) const
{
    return add(box().onChange, std::move(hook));
}

Box shown(Binding value)
{
    // BoxControl::isReadOnly() holds for a binding without a setter, whichever box is made from
    // it.
    value.set = {};
    // A period such as 2012/03 fills seven characters as plain text.
    return value.field.period ? text(std::move(value)).chars(7) : boxFor(std::move(value));
}

Box boxFor(Binding value)
{
    switch (value.field.type) {
    case FieldType::Number:
        // Bounds up to 100 count as months of any year, so 0 to 99 does not tie the period to
        // certain years.
        return value.field.period ? period(std::move(value), {0, 99}) : number(std::move(value));
    case FieldType::Date:
        return date(std::move(value));
    case FieldType::DateTime:
        // Stays read-only even when the binding has a setter.
        return text(std::move(value)).chars(19).readOnly();
    case FieldType::Logical:
        return check(std::move(value));
    case FieldType::Memo:
        return memo(std::move(value));
    case FieldType::Text:
        break;
    }
    return text(std::move(value));
}

} // namespace obrix::ui
