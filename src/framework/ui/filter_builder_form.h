#pragma once

#include "framework/ui/context.h"
#include "framework/ui/filter_builder.h"

namespace obrix::ui {

/// What the filter builder was closed with: the condition to run, and the name of the filter.
struct BuiltFilter {
    RowPredicate predicate;
    QString nazev_f;
};

/// The filter builder: rows of column, operator and values over the caller's columns, and the caller's favourites.
/// `fixed` holds besides whatever is built; `current` is what closing without a run gives. No value when the
/// favourites' table is missing and the user does not want it made.
std::optional<BuiltFilter> filtr(Context context, const std::optional<RowPredicate>& fixed, const QString& mark,
                                 const QString& title, const std::vector<FilterDefinition>& columns,
                                 const RowPredicate& current = {});

} // namespace obrix::ui
