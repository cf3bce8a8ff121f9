/*
 * Turns the lines of a filter into one predicate whose parts must agree: a test run on a row, an
 * optional condition for the store, the expression text `podm` and the text for the reader
 * `podmp`. A clause is made for each line by the kind of its field, then `joined` and `negation`
 * combine the clauses. One clause without a store condition leaves the whole without one, and the
 * row test then carries the filter alone. Operators are numbered from 1, in the order of
 * `FilterDefinition::operators`.
 */
#include "framework/ui/grid/filter_state.h"

#include "framework/values/text.h"

namespace obrix::ui {
namespace {

using Test = Condition::Test;
// In the order of the signs in `operators` and of the results in `holds`. Moving one means moving
// all three, and `atMost` and `atLeast` in `clause` too.
constexpr std::array comparisons{Test::Equal,       Test::NotEqual, Test::Less,
                                 Test::LessOrEqual, Test::Greater,  Test::GreaterOrEqual};

// `op` must be from 1 to 6, as the index is not checked; callers deal with the seventh operator
// first. Operator 4, "<=", gives true for a smaller and for an equal value.
bool holds(std::weak_ordering order, int op)
{
    const bool less = order < 0, equal = order == 0;
    return std::array{equal, !equal, less, less || equal, !less && !equal, !less}[op - 1];
}

/// A number as wide as its picture, with a decimal point; a date as it is usually written.
QString readable(const FilterDefinition& definition, const Value& value)
{
    const Field& field = definition.source.field;
    const QString& picture = definition.picture;
    if (field.type != FieldType::Number)
        return value.toString();
    if (field.period || picture.contains(u'/'))
        return padLeft(value.toPeriod().toString(), 7);
    const auto point = picture.indexOf(u'.');
    // The picture "999.99" has its point at 3, so there are 6 - 3 - 1 = 2 decimals, and 12.5 is
    // shown as " 12.50", padded to the picture's six signs.
    const int decimals = picture.isEmpty() ? field.decimals : point < 0 ? 0 : int(picture.size() - point - 1);
    return padLeft(value.toNumber().toString(decimals, u'.'), static_cast<int>(picture.size()));
}

QString literal(const Value& value)
{
    // A number gets two decimals here whatever its picture says, so 12.5 becomes 12.50.
    return value.is<QDate>() ? "{" + value.toString() + "}" : value.toNumber().toString(2, u'.');
}

QString expression(const FilterDefinition& definition)
{
    return definition.source.isDeclared() ? definition.source.field.name.toLower() : definition.caption;
}

std::optional<Condition> inStore(const FilterDefinition& definition, Test test, const Value& value)
{
    // A date with time is left to the row test, because `comparison` looks at its day alone.
    if (!definition.source.isDeclared() || definition.source.field.type == FieldType::DateTime)
        return std::nullopt;
    return Condition(definition.source.field, test, {value});
}

RowPredicate negation(const RowPredicate& a, const QString& word)
{
    return {[test = a.test](const void* row) { return !test(row); },
            a.condition ? std::optional(!*a.condition) : std::nullopt, "!(" + a.podm + ")", word + a.podmp};
}

RowPredicate joined(const RowPredicate& a, int join, const RowPredicate& b)
{
    const bool both = join == FilterLine::And;
    std::optional<Condition> condition;
    // Half a condition would not do: with "or", the store would hold back rows that only the other
    // side lets through.
    if (a.condition && b.condition)
        condition = both ? *a.condition && *b.condition : *a.condition || *b.condition;
    // No brackets are put round the texts here, so `build` adds them before it joins a third
    // clause.
    return {[both, a = a.test, b = b.test](const void* row) { return both ? a(row) && b(row) : a(row) || b(row); },
            condition, a.podm + (both ? " and " : " or ") + b.podm,
            a.podmp + (both ? " A ZÁROVEŇ " : " NEBO ") + b.podmp};
}

RowPredicate logicalClause(const FilterDefinition& definition, int op)
{
    const RowPredicate yes{[get = definition.source.get](const void* row) { return get(row).toLogical(); },
                           inStore(definition, Test::Equal, true), expression(definition), definition.caption};
    // Operator 1 is "ano"; the other one, "ne", is its negation in all parts.
    return op == 1 ? yes : negation(yes, "NENÍ ");
}

RowPredicate textClause(const FilterDefinition& definition, const FilterLine& line)
{
    // Upper case on both sides makes the test ignore case: "praha" finds "Praha 1" with the
    // seventh operator. The reader's text keeps what was typed.
    const QString typed = line.lower.toString().trimmed(), upper = typed.toUpper();
    const RowValue get = definition.source.get;
    if (line.op == FilterLine::seventhOperator)
        return {[=](const void* row) { return get(row).toString().toUpper().contains(upper); },
                inStore(definition, Test::ContainsAnyCase, typed),
                "'" + upper + "' $ upper(" + expression(definition) + ")", definition.caption + " obsahuje " + typed};
    const QString sign = definition.operators()[line.op - 1];
    // The six comparisons of texts have no store condition, so a filter with one of them in it is
    // tested row by row.
    return {[=, op = line.op](const void* row) { return holds(Value(get(row).toString().toUpper()) <=> upper, op); },
            std::nullopt, expression(definition) + sign + "'" + upper + "'", definition.caption + sign + typed};
}

RowPredicate comparison(const FilterDefinition& definition, int op, const Value& typed, bool trimmed)
{
    const bool isNumber = definition.source.field.type == FieldType::Number;
    // For anything but a number, both sides are cut down to the date, so a row from 14:30 on the
    // day of the bound counts as equal.
    const Value bound = isNumber ? Value(typed.toNumber()) : Value(typed.toDate());
    const QString sign = definition.operators()[op - 1], shown = readable(definition, bound);
    return {[=, get = definition.source.get](const void* row) {
                return holds(isNumber ? get(row) <=> bound : Value(get(row).toDate()) <=> bound, op);
            },
            inStore(definition, comparisons[op - 1], bound), expression(definition) + sign + literal(bound),
            definition.caption + sign + (trimmed ? shown.trimmed() : shown)};
}

RowPredicate clause(const FilterDefinition& definition, const FilterLine& line, bool isThird)
{
    if (definition.source.field.type == FieldType::Logical)
        return logicalClause(definition, line.op);
    if (!definition.hasRange())
        return textClause(definition, line);
    if (line.op != FilterLine::seventhOperator)
        return comparison(definition, line.op, line.lower, isThird);

    constexpr int atMost = 4, atLeast = 6;
    // Both ends belong to the range, and a lower bound above the upper one matches no row. The
    // test and the store condition of this pair stay; only its two texts are replaced below.
    RowPredicate range = joined(comparison(definition, atLeast, line.lower, false), FilterLine::And,
                                comparison(definition, atMost, line.upper, false));
    range.podm = "between(" + expression(definition) + "," + literal(line.lower) + "," + literal(line.upper) + ")";
    range.podmp =
        readable(definition, line.lower) + "<=" + definition.caption + "<=" + readable(definition, line.upper);
    return range;
}

} // namespace

RowPredicate filterClause(const FilterDefinition& definition, const FilterLine& line)
{
    return clause(definition, line, false);
}

RowPredicate joinedPredicates(const RowPredicate& a, int join, const RowPredicate& b)
{
    return joined(a, join, b);
}

// Decides the meaning of the seventh operator, the boxes the dialog offers and the kind of clause
// made, so the three stay in step.
bool FilterDefinition::hasRange() const
{
    const FieldType type = source.field.type;
    return type == FieldType::Number || type == FieldType::Date || type == FieldType::DateTime;
}

QStringList FilterDefinition::operators() const
{
    if (source.field.type == FieldType::Logical)
        return {"ano", "ne"};
    return {"=", "<>", "<", "<=", ">", ">=", hasRange() ? "je mezi" : "obsahuje"};
}

// Field 1 means that none is chosen, so field 3 gives `definitions[1]`. The pointer goes stale if
// the vector grows.
FilterDefinition* FilterState::definitionOf(const FilterLine& line)
{
    return line.field > 1 ? &definitions[line.field - 2] : nullptr;
}

void FilterState::build(bool negated)
{
    predicate = {};
    // Ends at the first line without a field, as the dialog does, so a field left over in a hidden
    // later line has no effect.
    for (int at = 0; at < std::ssize(lines) && definitionOf(lines[at]); ++at) {
        const RowPredicate next = clause(*definitionOf(lines[at]), lines[at], at == 2);
        if (at == 2) {
            predicate.podm = "(" + predicate.podm + ")";
            predicate.podmp = "( " + predicate.podmp + " )";
        }
        // A line's `join` ties it to the next one, hence `at - 1`. Lines are taken from left to
        // right: a or b and c means (a or b) and c.
        predicate = at == 0 ? next : joined(predicate, lines[at - 1].join, next);
        if (lines[at].join == FilterLine::End)
            break;
    }
    // Comes after the loop, so that it turns round the joined whole and not just the last line.
    if (negated)
        predicate = negation(predicate, "NENÍ: ");
}

} // namespace obrix::ui
