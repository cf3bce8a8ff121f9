#pragma once

#include "framework/ui/box_control.h"
#include "framework/ui/item.h"
#include "framework/values/structure.h"

namespace obrix::ui {

/// The handle of an input box. Width and decimals follow from the field when the form knows the row (Form::bind).
class Box : public Handle<Box> {
public:
    explicit Box(std::shared_ptr<BoxControl> control) : Handle(std::move(control)) {}

    /// Takes width and decimals from a field: `.like(Pokl::Zustpo)`.
    template <class Row, class T>
    Box like(Column<Row, T> column) const
    {
        return like(column.field());
    }
    Box like(const Field& field) const;
    /// The width on the screen; what may be typed stays the same.
    Box chars(int count) const;
    /// The height of a memo; turns a drop-down list into an open one.
    Box lines(int count) const;

    /// Shown, but never entered.
    Box readOnly() const;
    Box readOnlyIf(Predicate holds) const;

    Box upper() const;
    /// One sign for each character from the left, the rest being free: `9` digit, `A` letter, `!` turned to upper
    /// case, `U` letter turned to upper case, `N` digit or unaccented letter, `X` anything.
    /// So `mask("!")` gives a capital first letter.
    Box mask(const QString& signs) const;
    /// Shows every character as "*".
    Box hidden() const;
    /// A memo in a font whose characters are all of one width.
    Box fixedPitch() const;
    Box zeroFilled() const;
    Box blankZero() const;
    /// Numbers with decimals are grouped by thousands, whole ones are not.
    Box grouped(bool on = true) const;
    /// Refuses a number outside these bounds.
    Box range(Decimal low, Decimal high) const;
    /// Options stand in a row when they are short, else one below the other.
    Box across(bool on = true) const;

    Box selectOnEntry(bool on) const;
    Box movesOnWhenFull(bool on) const;
    /// Takes the value at every key, not only when the box is left.
    Box live() const;
    /// The background as `colour` gives it when the box is refreshed: `ground([&] { return sum < 0 ? red : QColor();
    /// })`.
    Box ground(std::function<QColor()> colour) const;

    /// Runs when the user has changed the value: at once for a tick, a choice or a step, else before the leave hooks.
    Box onChange(Hook hook) const;

    BoxControl& box() const { return static_cast<BoxControl&>(control()); }
};

Box text(Binding value, int width = 0);
/// Several lines; from eight on it takes the spare room. Enter breaks the line, Tab leaves.
Box memo(Binding value, int lines = 4);
/// `width` counts digits, sign and decimal comma, as a field's does: mask 99999.999 is `number(rate, 9, 3)`.
Box number(Binding value);
Box number(Binding value, int width, int decimals = 0);
/// A whole number with arrows.
Box spinner(Binding value, int low, int high, int step = 1);
/// `zq_datum`. Typing overwrites from the day on; a month or year left blank is that of the working date.
Box date(Binding value);
/// `zq_heslo`: at most ten digits and unaccented letters, hidden.
Box password(Binding value);
/// The keys pass a check box by unless it is made a tabStop().
Box check(Binding value, const QString& text = {});

/// A read-only box of the kind that suits the value.
Box shown(Binding value);
/// The same for a computed value: `shown([&] { return md - dal; })`.
template <std::invocable Source>
Box shown(Source source)
{
    using T = std::remove_cvref_t<std::invoke_result_t<Source>>;
    return shown(Binding(Field::of<T>({}), [source] { return Value(source()); }));
}
/// The box that suits the type of the binding's field.
Box boxFor(Binding value);

/// One entry of a list. Without a value of its own it stands for its text when bound to a text, else for its position:
/// from 1 for a number, from 0 for an enumeration or a logical.
struct Choice {
    Choice(const char* text) : text(text) {}
    Choice(QString text) : text(std::move(text)) {}
    template <class T>
    Choice(QString text, const T& value) : text(std::move(text)), value(valueOf(value))
    {}

    QString text;
    Value value;
    /// Greys the entry out while it fails.
    Predicate enabledIf;
    /// The tool tip of a radio button.
    QString tip;
};

using Choices = std::vector<Choice>;

/// Radio buttons.
Box options(Binding value, Choices choices);
/// A drop-down list. A value that is not among the choices shows as none.
Box list(Binding value, Choices choices);
Box list(Binding value, std::function<Choices()> choices);

/// Where a period box may go. Bounds up to 100 are months of any year, greater ones are periods.
struct PeriodBounds {
    PeriodBounds(int firstMonth = 1, int lastMonth = 12) : obd_min(firstMonth), obd_max(lastMonth) {}
    /// `opening` is reached by a step down from `first`.
    PeriodBounds(Period first, Period last, Period opening = {})
        : obd_min(first.number()), obd_max(last.number()), obd_poc(opening.number())
    {}

    Period stepUp(Period period) const;
    Period stepDown(Period period) const;
    /// Whether the period may be typed.
    bool admits(Period period) const;
    Period clamped(Period period) const;

    /// The lower bound, the upper bound and the opening period (0 for none).
    int obd_min, obd_max, obd_poc = 0;
};

/// `zq_obdobi`: "2012/03", stepped by the arrows.
Box period(Binding value, PeriodBounds bounds = {});
/// `zq_2obdobi`: two period boxes that keep their order. Their bounds guide the arrows; a typed period stays as it is,
/// unless `typedWithinBounds` pulls it into them (a period shown and passed keeps its value either way).
Part periodRange(Period& from, Period& to, PeriodBounds bounds = {}, bool typedWithinBounds = false);

/// `zq_getdir`: a path with a "..." button. It names a folder, which is created on request, or with `zq_soubor` the
/// file of that name in a folder. The result is relative to the start folder.
Part pathEntry(Binding path, const QString& zq_soubor = {});
/// The shortest way from the start folder to an existing file or folder, the latter with a closing separator.
QString mincesta(const QString& startFolder, const QString& path);

} // namespace obrix::ui
