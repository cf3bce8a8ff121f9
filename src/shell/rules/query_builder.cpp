#include "shell/rules/query_builder.h"

#include "framework/values/dates.h"
#include "framework/values/text.h"

#include "framework/store/sql.h"

namespace obrix::shell {
namespace {

/// The columns that the statement reads: the view's, the filter's and the sort's.
using Row = std::vector<Value>;
using Test = std::function<bool(const Row&)>;

/// A column of the statement.
struct Place {
    int column = 0;
    Field field;

    const Value& of(const Row& row) const { return row[column]; }
};

QString tablePart(const QString& qualified)
{
    return qualified.section(u'.', 0, 0).trimmed().toUpper();
}

[[noreturn]] void unknown(const QString& name)
{
    throw Refusal("Položka " + name + " v databázi není.", Refusal::Style::Stop, "Upozornění ...");
}

/// The names under which the statement sees its tables: literals, as the store wants them.
constexpr std::array<const char*, 8> sourceNames{"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7"};

/// A field's name as an SQL identifier. Another program's table may give its fields any name, quotes too.
QString quoted(const QString& name)
{
    return '"' + QString(name).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + '"';
}

int fieldIndex(const AnyTable& table, const QString& name)
{
    const Fields& fields = table.fields();
    for (int index = 0; index < std::ssize(fields); ++index)
        if (fields[index].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return index;
    unknown(table.name() + "." + name.trimmed());
}

/// The tables that a view and a filter name, joined, and the columns read from them. Every name in it was found in
/// the catalogue and in its table's fields.
class Query {
public:
    Query(Store& store, const Catalogue& catalogue, const QString& main) : store_(store), catalogue_(catalogue)
    {
        if (!catalogue.table(main))
            unknown(main);
        slots_.push_back({main.trimmed().toUpper(), store.table({catalogue.folder}, main.trimmed().toUpper())});
    }

    Place place(const QString& qualified)
    {
        const int slot = slotOf(qualified);
        const AnyTable& table = slots_[slot].table;
        const Field& field = table.fields()[fieldIndex(table, qualified.section(u'.', 1))];
        for (int at = 0; at < std::ssize(columns_); ++at)
            if (columns_[at].first == slot && columns_[at].second.name == field.name)
                return {at, field};
        columns_.push_back({slot, field});
        return {int(columns_.size()) - 1, field};
    }

    std::vector<Place> allPlaces()
    {
        std::vector<Place> places;
        for (std::size_t slot = 0; slot < slots_.size(); ++slot)
            for (const Field& field : slots_[slot].table.fields())
                places.push_back(place(slots_[slot].name + "." + field.name));
        return places;
    }

    QString nameOf(const Place& place) const
    {
        return slots_[columns_[place.column].first].name + "." + place.field.name;
    }
    QString sqlOf(const Place& place) const
    {
        return QString(sourceNames[columns_[place.column].first]) + "." + quoted(place.field.name);
    }

    /// Reads the columns of every combination of rows that the inner joins give, in record order, where `where`
    /// holds; its `?` take `values`.
    void forEach(const QString& where, const std::vector<std::pair<Field, Value>>& values,
                 const std::vector<Place>& sort, const std::function<void(Row&)>& visit) const
    {
        QStringList columns;
        for (const auto& [slot, field] : columns_)
            columns << QString(sourceNames[slot]) + "." + quoted(field.name);
        QString text = "SELECT " + (columns.isEmpty() ? QString("1") : columns.join(", ")) + " FROM t0";
        QStringList order;
        for (const Place& place : sort) {
            const FieldType type = place.field.type;
            order << sqlOf(place) + (type == FieldType::Text || type == FieldType::Memo ? " COLLATE czech" : "");
        }
        order << "t0.recno";
        for (std::size_t slot = 1; slot < slots_.size(); ++slot) {
            const Slot& joined = slots_[slot];
            const QString name = sourceNames[slot];
            text += " JOIN " + name + " ON " + name + "." + quoted(keyOf(joined.table, joined.relation->relatedKey)) +
                    " = t0." + quoted(keyOf(slots_.front().table, joined.relation->key));
            order << name + ".recno";
        }
        if (!where.isEmpty())
            text += " WHERE " + where;
        text += " ORDER BY " + order.join(", ");

        Sql sql = Sql::ofCheckedNames(text);
        for (std::size_t slot = 0; slot < slots_.size(); ++slot)
            sql.with(sourceNames[slot], slots_[slot].table);
        for (const auto& [field, value] : values)
            sql.bindAs(field, value);
        Row row(columns_.size());
        sql.forEach([&](const SqlRow& read) {
            for (std::size_t at = 0; at < columns_.size(); ++at)
                row[at] = read.value(int(at), columns_[at].second);
            visit(row);
        });
    }

private:
    struct Slot {
        QString name;
        AnyTable table;
        const Relation* relation = nullptr;
    };

    /// Joins the table that the name's table part names, when it is not joined yet.
    int slotOf(const QString& qualified)
    {
        const QString table = tablePart(qualified);
        for (int at = 0; at < std::ssize(slots_); ++at)
            if (slots_[at].name == table)
                return at;
        const Relation* relation = relationTo(catalogue_, slots_.front().name, table);
        if (!relation || !catalogue_.table(table) || slots_.size() == sourceNames.size())
            unknown(qualified);
        slots_.push_back({table, store_.table({catalogue_.folder}, table), relation});
        return int(slots_.size()) - 1;
    }
    static QString keyOf(const AnyTable& table, const QString& name)
    {
        return table.fields()[fieldIndex(table, name)].name;
    }

    Store& store_;
    const Catalogue& catalogue_;
    std::vector<Slot> slots_;
    std::vector<std::pair<int, Field>> columns_;
};

bool holds(int order, int relation)
{
    switch (relation) {
    case 1:
        return order == 0;
    case 2:
        return order != 0;
    case 3:
        return order < 0;
    case 4:
        return order <= 0;
    case 5:
        return order >= 0;
    default:
        return order > 0;
    }
}

int sign(std::weak_ordering order)
{
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

Decimal number(const QString& value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return Decimal(0);
    const auto read = Decimal::parse(QString(text).replace(u',', u'.'));
    if (!read)
        throw Refusal("Hodnota " + text + " není číslo.", Refusal::Style::Stop, "Upozornění ...");
    return *read;
}

/// A date that cannot be read would compare as no date, and so pass or fail every row.
QDate readDate(const QString& value)
{
    const QString text = value.trimmed();
    const QDate read = parseDate(text);
    if (!read.isValid() && !text.isEmpty())
        throw Refusal("Hodnota " + text + " není datum.", Refusal::Style::Stop, "Upozornění ...");
    return read;
}

/// One comparison of a condition line, its values already answered.
Test comparison(const Place& place, const ConditionLine& line)
{
    const QChar type = typeLetter(place.field.type);
    const int relation = validRelation(line.relation, type);
    switch (place.field.type) {
    case FieldType::Logical:
        return [=](const Row& rows) { return place.of(rows).toLogical() == (relation == 1); };
    case FieldType::Number: {
        const Decimal low = number(line.value1), high = relation == 7 ? number(line.value2) : Decimal(0);
        if (relation == 7)
            return [=](const Row& rows) {
                const Decimal value = place.of(rows).toNumber();
                return value >= low && value <= high;
            };
        return [=](const Row& rows) { return holds(sign(place.of(rows).toNumber() <=> low), relation); };
    }
    case FieldType::Date:
    case FieldType::DateTime: {
        const auto dateOf = [place](const Row& rows) {
            const Value& value = place.of(rows);
            return place.field.type == FieldType::DateTime ? value.toDateTime().date() : value.toDate();
        };
        const auto compare = [](QDate a, QDate b) {
            const qint64 x = a.isValid() ? a.toJulianDay() : 0, y = b.isValid() ? b.toJulianDay() : 0;
            return x < y ? -1 : x > y ? 1 : 0;
        };
        const QDate low = readDate(line.value1), high = relation == 7 ? readDate(line.value2) : QDate();
        if (relation == 7)
            return [=](const Row& rows) {
                const QDate date = dateOf(rows);
                return compare(date, low) >= 0 && compare(date, high) <= 0;
            };
        return [=](const Row& rows) { return holds(compare(dateOf(rows), low), relation); };
    }
    case FieldType::Text:
    case FieldType::Memo: {
        const QString value = line.value1.trimmed().toUpper();
        if (relation == 7)
            return [=](const Row& rows) { return place.of(rows).toString().toUpper().contains(value); };
        return [=](const Row& rows) {
            const QString field = place.of(rows).toString().trimmed().toUpper();
            return holds(relation <= 2 ? (field == value ? 0 : 1) : czechCompare(field, value), relation);
        };
    }
    }
    return [](const Row&) { return true; };
}

/// The same comparison as SQL with its values bound: numbers, dates, logicals and texts. `exact` is left true where it
/// means exactly the same as the test, and set false where it only narrows what the test then decides.
std::optional<QString> sqlTerm(const QString& column, const Place& place, const ConditionLine& line,
                               std::vector<std::pair<Field, Value>>& values, bool& exact)
{
    const int relation = validRelation(line.relation, typeLetter(place.field.type));
    Value low, high;
    switch (place.field.type) {
    case FieldType::Logical:
        values.push_back({place.field, Value(relation == 1)});
        return column + " = ?";
    case FieldType::Number:
        low = number(line.value1);
        high = relation == 7 ? Value(number(line.value2)) : low;
        break;
    case FieldType::Date:
        low = readDate(line.value1);
        high = relation == 7 ? Value(readDate(line.value2)) : low;
        break;
    case FieldType::Text:
    case FieldType::Memo: {
        if (relation != 1 && relation != 7)
            return std::nullopt;
        // The capitals of SQL are those of the 26 letters alone, where the test's turn "ß" into "SS" and "ı" into
        // "I": contains_upper() writes them as the test does. A text equal to the value, trimmed, holds it.
        values.push_back({Field::of<QString>({}), Value(line.value1.trimmed().toUpper())});
        exact = exact && relation == 7;
        return "contains_upper(" + column + ", ?)";
    }
    default:
        return std::nullopt;
    }
    // A field's values are bound rounded to its decimals, so a value with more of them is left to the test.
    for (const Value& value : {low, high})
        if (!place.field.fits(value) ||
            (place.field.type == FieldType::Number && value.toNumber().round(place.field.decimals) != value.toNumber()))
            return std::nullopt;
    values.push_back({place.field, low});
    if (relation == 7) {
        values.push_back({place.field, high});
        return column + " BETWEEN ? AND ?";
    }
    static const std::array signs{" = ?", " <> ?", " < ?", " <= ?", " >= ?", " > ?"};
    return column + signs[relation - 1];
}

/// Turns the lines into one test: brackets group, AND binds tighter than OR. A stored filter with brackets that do not
/// pair is read as far as it makes sense.
class Grouping {
public:
    Grouping(const std::vector<ConditionLine>& lines, const std::vector<Test>& tests)
    {
        for (std::size_t at = 0; at < lines.size(); ++at) {
            if (at > 0)
                tokens_.push_back({lines[at].join == "OR" ? Token::Or : Token::And});
            if (lines[at].opens)
                tokens_.push_back({Token::Open});
            tokens_.push_back({Token::Term, tests[at]});
            if (lines[at].closes)
                tokens_.push_back({Token::Close});
        }
    }

    Test parse()
    {
        Test result = disjunction();
        // Only a closing bracket that opens nothing stops the reading early: it is passed over.
        while (next(Token::Close))
            if (at_ < tokens_.size()) {
                const bool orJoin = tokens_[at_++].kind == Token::Or;
                result = [orJoin, a = result, b = disjunction()](const Row& rows) {
                    return orJoin ? a(rows) || b(rows) : a(rows) && b(rows);
                };
            }
        return result;
    }

private:
    struct Token {
        enum Kind { Term, And, Or, Open, Close } kind;
        Test test;
    };

    bool next(Token::Kind kind)
    {
        if (at_ < tokens_.size() && tokens_[at_].kind == kind) {
            ++at_;
            return true;
        }
        return false;
    }
    Test disjunction()
    {
        Test result = conjunction();
        while (next(Token::Or))
            result = [a = result, b = conjunction()](const Row& rows) { return a(rows) || b(rows); };
        return result;
    }
    Test conjunction()
    {
        Test result = primary();
        while (next(Token::And))
            result = [a = result, b = primary()](const Row& rows) { return a(rows) && b(rows); };
        return result;
    }
    Test primary()
    {
        if (next(Token::Open)) {
            Test inner = disjunction();
            next(Token::Close);
            return inner;
        }
        if (at_ < tokens_.size() && tokens_[at_].kind == Token::Term) {
            return tokens_[at_++].test;
        }
        return [](const Row&) { return true; };
    }

    std::vector<Token> tokens_;
    std::size_t at_ = 0;
};

} // namespace

const Relation* relationTo(const Catalogue& catalogue, const QString& main, const QString& table)
{
    for (const Relation& relation : catalogue.relations)
        if (relation.table.compare(main.trimmed(), Qt::CaseInsensitive) == 0 &&
            relation.related.compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            return &relation;
    return nullptr;
}

QueryResult runView(Store& store, const Catalogue& catalogue, const Pohledy& view, const std::optional<Filtry>& filter,
                    const FilterPrompt& prompt)
{
    Query query(store, catalogue, view.tabulka);
    std::vector<Place> columns;
    for (const QString& name : memoLines(view.vyber))
        columns.push_back(query.place(name));
    std::vector<Place> order;
    for (const QString& name : memoLines(view.tridit))
        order.push_back(query.place(name));

    std::vector<ConditionLine> lines = filter ? readConditions(filter->filtr) : std::vector<ConditionLine>{};
    std::vector<Test> tests;
    std::vector<Place> places;
    for (ConditionLine& line : lines) {
        for (QString* value : {&line.value1, &line.value2})
            if (value->startsWith(u'?'))
                *value = prompt(*value);
        places.push_back(query.place(line.field));
        tests.push_back(comparison(places.back(), line));
    }
    const Test test = lines.empty() ? Test([](const Row&) { return true; }) : Grouping(lines, tests).parse();
    if (columns.empty())
        columns = query.allPlaces();

    // When the lines are all joined by AND, each that SQL states narrows what is read; the test decides the rest, and
    // all of it unless every line is stated exactly.
    QStringList where;
    std::vector<std::pair<Field, Value>> values;
    bool stated = true;
    if (std::ranges::none_of(lines, [](const ConditionLine& line) { return line.join == "OR"; }))
        for (std::size_t at = 0; at < lines.size(); ++at)
            if (const auto term = sqlTerm(query.sqlOf(places[at]), places[at], lines[at], values, stated))
                where << *term;
            else
                stated = false;
    else
        stated = lines.empty();

    QueryResult result;
    for (const Place& place : columns) {
        result.columns << query.nameOf(place);
        result.fields.push_back(place.field);
    }
    // The view's own columns are read first, so the result's row is usually the front of what was read.
    bool leading = true;
    for (std::size_t at = 0; at < columns.size(); ++at)
        leading = leading && columns[at].column == int(at);
    query.forEach(where.join(" AND "), values, order, [&](Row& rows) {
        if (!stated && !test(rows))
            return;
        std::vector<Value>& row = result.rows.emplace_back();
        if (leading) {
            row.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.begin() + columns.size()));
            return;
        }
        row.reserve(columns.size());
        for (const Place& place : columns)
            row.push_back(place.of(rows));
    });
    return result;
}

} // namespace obrix::shell
