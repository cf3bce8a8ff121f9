#pragma once

#include "shell/rules/saved_views.h"

namespace obrix::shell {

/// The rows that a view and a filter select, with the view's columns in its order.
struct QueryResult {
    /// TABLE.FIELD
    QStringList columns;
    std::vector<Field> fields;
    std::vector<std::vector<Value>> rows;
};

/// Gives the value for a filter value that begins with "?"; the prompt is that value.
using FilterPrompt = std::function<QString(const QString& prompt)>;

/// Selects the rows of a view's table, joined with the related tables that its columns or the filter's conditions
/// name, that meet the filter, in the view's sort order. Every join is inner. Names are checked against the catalogue
/// and its tables ("Položka X v databázi není."), values are read by the field's type ("Hodnota X není číslo.") and
/// never become query text. AND binds tighter than OR, brackets group.
QueryResult runView(Store& store, const Catalogue& catalogue, const Pohledy& view, const std::optional<Filtry>& filter,
                    const FilterPrompt& prompt);

/// The ID of `relation` marked used for `table`: the first relation of the main table that reaches it.
const Relation* relationTo(const Catalogue& catalogue, const QString& main, const QString& table);

} // namespace obrix::shell
