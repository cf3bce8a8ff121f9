#pragma once

#include "framework/ui/form.h"
#include "framework/ui/ranges.h"

namespace obrix::posting {

/// The rows of a report's condition form: a tick, and beside it the inputs that count only while it is ticked.
class ConditionRows {
public:
    explicit ConditionRows(ui::Form& form) : form_(form) {}

    /// Gives the tick. `applies` greys the tick out while the condition has no meaning.
    template <class Inputs>
    ui::Box row(const QString& caption, bool& on, const Inputs& inputs, ui::Predicate applies = {}) const
    {
        ui::Box tick = ui::check(on, caption).tabStop();
        if (applies)
            tick = tick.enabledIf(std::move(applies));
        form_.row(tick, inputs.enabledIf([&on] { return on; }));
        return tick;
    }

    /// Two bounds that keep their order, each a box that `box` makes; their names end in " od" and " do".
    template <class Range, class MakeBox>
    void range(const QString& caption, Range& bounds, const MakeBox& box) const
    {
        row(caption, bounds.on,
            ui::orderedPair(box(bounds.from).named(caption + " od"), box(bounds.to).named(caption + " do")));
    }

private:
    ui::Form& form_;
};

} // namespace obrix::posting
