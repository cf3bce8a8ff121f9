#pragma once

#include "framework/ui/context.h"
#include "framework/ui/grid/row_source.h"

#include <array>

namespace obrix::ui {

/// One thing that a filter can test.
struct FilterDefinition {
    /// "=", "<>", ... as the dialog offers them.
    QStringList operators() const;
    /// A number or a date.
    bool hasRange() const;

    QString caption;
    RowField source;
    QString picture;
    /// What is offered when the field is chosen.
    Value from, to;
};

/// One line of the filter's dialog. The numbers count from 1, as the lists of the dialog do.
struct FilterLine {
    enum Join { End = 1, And, Or };
    /// "je mezi" for numbers and dates, "obsahuje" for texts.
    static constexpr int seventhOperator = 7;

    /// 1 is the entry that sets no condition, 2 the first definition.
    int field = 1;
    int op = 1;
    Value lower, upper;
    /// How the next line is joined to this one.
    int join = End;
};

using FilterLines = std::array<FilterLine, 3>;

/// A predicate tree, with the two texts that describe it. It starts as the one that every row passes.
struct RowPredicate {
    RowTest test = [](const void*) { return true; };
    /// No value when the store cannot evaluate it.
    std::optional<Condition> condition = Condition();
    QString podm = ".T.";
    QString podmp = "Vše";
};

/// What one line tests by itself, whatever its join.
RowPredicate filterClause(const FilterDefinition& definition, const FilterLine& line);
/// `a` and `b` joined by FilterLine::And or FilterLine::Or.
RowPredicate joinedPredicates(const RowPredicate& a, int join, const RowPredicate& b);

/// The part of a Filter that does not depend on the kind of row.
struct FilterState {
    /// Null for the entry that sets no condition.
    FilterDefinition* definitionOf(const FilterLine& line);
    /// Builds `predicate` from the lines.
    void build(bool negated);
    /// Shows the dialog, and builds unless it is cancelled.
    bool ask(Context context);

    std::vector<FilterDefinition> definitions;
    FilterLines lines;
    RowPredicate predicate;
};

} // namespace obrix::ui
