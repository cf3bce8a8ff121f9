/*
 * Composes range rows from boxes that edit the caller's variables, which therefore have to outlive
 * the form. A pair out of order is mended by moving one end instead of refusing the input.
 */
#include "framework/ui/ranges.h"

#include "framework/ui/form.h"

namespace obrix::ui {

Part orderedPair(const Box& from, const Box& to)
{
    return block([from, to](Form& form) {
        const Binding &start = from.box().binding, &end = to.box().binding;
        const auto endFollows = [&start, &end] { end.set(std::max(start.get(), end.get())); };
        const auto startFollows = [&start, &end] { start.set(std::min(start.get(), end.get())); };
        // Mends a pair that arrives reversed: with 5 April to 1 April the end becomes 5 April.
        endFollows();
        form.row(from.onChange(endFollows), "-", to.onChange(startFollows));
    });
}

Part dateRange(QDate& from, QDate& to)
{
    return orderedPair(date(from), date(to));
}

Part symbolRange(qint64& from, qint64& to)
{
    const Part pair = block([&](Form& form) { form.row(number(from, 10), "-", number(to, 10)); });
    // Waits until the pair is left, because the first digits of a longer number would look too
    // small. 20 and 10 become 20 and 20.
    return pair.onLeave([&] { to = std::max(from, to); });
}

Part optionalRange(bool& limited, const Part& range)
{
    return block([&limited, range](Form& form) {
        const Box interval = check(limited, "Interval:").tabStop();
        form.row(interval.onKey(Qt::Key_Return, [&limited] { limited = !limited; }));
        form.row(range.enabledIf([&limited] { return limited; }));
    });
}

} // namespace obrix::ui
