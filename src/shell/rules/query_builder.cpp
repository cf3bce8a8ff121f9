#include "shell/rules/query_builder.h"

#include "framework/values/dates.h"
#include "framework/values/text.h"

#include <QHash>

namespace obrix::shell {
namespace {

/// The rows of one candidate of the result: the main table's first, then one per joined table.
using Joined = std::vector<const Record*>;
using Test = std::function<bool(const Joined&)>;

struct Slot {
    QString name;
    AnyTable table;
    const Relation* relation = nullptr;
    std::vector<Record> records;
};

/// A column of the result as a place in the joined rows.
struct Place {
    int slot = 0;
    int index = 0;
    Field field;

    const Value& of(const Joined& rows) const { return rows[slot]->values[index]; }
};

QString tablePart(const QString& qualified)
{
    return qualified.section(u'.', 0, 0).trimmed().toUpper();
}

[[noreturn]] void unknown(const QString& name)
{
    throw Refusal("Položka " + name + " v databázi není.", Refusal::Style::Stop, "Upozornění ...");
}

class Query {
public:
    Query(Store& store, const Catalogue& catalogue, const QString& main) : store_(store), catalogue_(catalogue)
    {
        if (!catalogue.table(main))
            unknown(main);
        slots_.push_back({main.trimmed().toUpper(), store.table({catalogue.folder}, main.trimmed().toUpper())});
    }

    /// Joins the table that the name's table part names, when it is not joined yet.
    int slotOf(const QString& qualified)
    {
        const QString table = tablePart(qualified);
        for (int at = 0; at < std::ssize(slots_); ++at)
            if (slots_[at].name == table)
                return at;
        const Relation* relation = relationTo(catalogue_, slots_.front().name, table);
        if (!relation || !catalogue_.table(table))
            unknown(qualified);
        slots_.push_back({table, store_.table({catalogue_.folder}, table), relation});
        return int(slots_.size()) - 1;
    }

    Place place(const QString& qualified)
    {
        const int slot = slotOf(qualified);
        const QString name = qualified.section(u'.', 1).trimmed();
        const Fields& fields = slots_[slot].table.fields();
        for (int index = 0; index < std::ssize(fields); ++index)
            if (fields[index].name.compare(name, Qt::CaseInsensitive) == 0)
                return {slot, index, fields[index]};
        unknown(qualified);
    }

    std::vector<Place> allPlaces() const
    {
        std::vector<Place> places;
        for (int slot = 0; slot < std::ssize(slots_); ++slot) {
            const Fields& fields = slots_[slot].table.fields();
            for (int index = 0; index < std::ssize(fields); ++index)
                places.push_back({slot, index, fields[index]});
        }
        return places;
    }
    QString nameOf(const Place& place) const { return slots_[place.slot].name + "." + place.field.name; }

    /// Every combination of rows that the inner joins give, in the main table's record order.
    void forEachJoined(const std::function<void(const Joined&)>& visit)
    {
        std::vector<QHash<QString, std::vector<const Record*>>> byKey(slots_.size());
        std::vector<int> mainKey(slots_.size(), -1);
        for (std::size_t at = 1; at < slots_.size(); ++at) {
            Slot& slot = slots_[at];
            slot.table.forEachRecord({}, [&](const Record& record) { slot.records.push_back(record); });
            const int key = fieldIndex(slot.table, slot.relation->relatedKey);
            mainKey[at] = fieldIndex(slots_.front().table, slot.relation->key);
            for (const Record& record : slot.records)
                byKey[at][keyText(record.values[key])].push_back(&record);
        }
        Joined rows(slots_.size());
        const std::function<void(const Record&, std::size_t)> combine = [&](const Record& main, std::size_t at) {
            if (at == slots_.size())
                return visit(rows);
            const auto found = byKey[at].constFind(keyText(main.values[mainKey[at]]));
            if (found == byKey[at].cend())
                return;
            for (const Record* related : *found) {
                rows[at] = related;
                combine(main, at + 1);
            }
        };
        slots_.front().table.forEachRecord({}, [&](const Record& main) {
            rows[0] = &main;
            combine(main, 1);
        });
    }

private:
    static QString keyText(const Value& value) { return value.toString().trimmed().toUpper(); }
    int fieldIndex(const AnyTable& table, const QString& name)
    {
        const Fields& fields = table.fields();
        for (int index = 0; index < std::ssize(fields); ++index)
            if (fields[index].name.compare(name, Qt::CaseInsensitive) == 0)
                return index;
        unknown(table.name() + "." + name);
    }

    Store& store_;
    const Catalogue& catalogue_;
    std::vector<Slot> slots_;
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

/// One comparison of a condition line, its values already answered.
Test comparison(const Place& place, const ConditionLine& line)
{
    const QChar type = typeLetter(place.field.type);
    const int relation = validRelation(line.relation, type);
    switch (place.field.type) {
    case FieldType::Logical:
        return [=](const Joined& rows) { return place.of(rows).toLogical() == (relation == 1); };
    case FieldType::Number: {
        const Decimal low = number(line.value1), high = relation == 7 ? number(line.value2) : Decimal(0);
        if (relation == 7)
            return [=](const Joined& rows) {
                const Decimal value = place.of(rows).toNumber();
                return value >= low && value <= high;
            };
        return [=](const Joined& rows) { return holds(sign(place.of(rows).toNumber() <=> low), relation); };
    }
    case FieldType::Date:
    case FieldType::DateTime: {
        const auto dateOf = [place](const Joined& rows) {
            const Value& value = place.of(rows);
            return place.field.type == FieldType::DateTime ? value.toDateTime().date() : value.toDate();
        };
        const auto compare = [](QDate a, QDate b) {
            const qint64 x = a.isValid() ? a.toJulianDay() : 0, y = b.isValid() ? b.toJulianDay() : 0;
            return x < y ? -1 : x > y ? 1 : 0;
        };
        const QDate low = parseDate(line.value1.trimmed()), high = parseDate(line.value2.trimmed());
        if (relation == 7)
            return [=](const Joined& rows) {
                const QDate date = dateOf(rows);
                return compare(date, low) >= 0 && compare(date, high) <= 0;
            };
        return [=](const Joined& rows) { return holds(compare(dateOf(rows), low), relation); };
    }
    case FieldType::Text:
    case FieldType::Memo: {
        const QString value = line.value1.trimmed().toUpper();
        if (relation == 7)
            return [=](const Joined& rows) { return place.of(rows).toString().toUpper().contains(value); };
        return [=](const Joined& rows) {
            const QString field = place.of(rows).toString().trimmed().toUpper();
            return holds(relation <= 2 ? (field == value ? 0 : 1) : czechCompare(field, value), relation);
        };
    }
    }
    return [](const Joined&) { return true; };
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
                result = [orJoin, a = result, b = disjunction()](const Joined& rows) {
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
            result = [a = result, b = conjunction()](const Joined& rows) { return a(rows) || b(rows); };
        return result;
    }
    Test conjunction()
    {
        Test result = primary();
        while (next(Token::And))
            result = [a = result, b = primary()](const Joined& rows) { return a(rows) && b(rows); };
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
        return [](const Joined&) { return true; };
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
    for (ConditionLine& line : lines) {
        for (QString* value : {&line.value1, &line.value2})
            if (value->startsWith(u'?'))
                *value = prompt(*value);
        tests.push_back(comparison(query.place(line.field), line));
    }
    const Test test = lines.empty() ? Test([](const Joined&) { return true; }) : Grouping(lines, tests).parse();
    if (columns.empty())
        columns = query.allPlaces();

    QueryResult result;
    for (const Place& place : columns) {
        result.columns << query.nameOf(place);
        result.fields.push_back(place.field);
    }
    std::vector<std::vector<Value>> keys;
    query.forEachJoined([&](const Joined& rows) {
        if (!test(rows))
            return;
        std::vector<Value>& row = result.rows.emplace_back();
        for (const Place& place : columns)
            row.push_back(place.of(rows));
        std::vector<Value>& key = keys.emplace_back();
        for (const Place& place : order)
            key.push_back(place.of(rows));
    });
    if (!order.empty()) {
        std::vector<std::size_t> positions(result.rows.size());
        std::iota(positions.begin(), positions.end(), 0);
        const auto before = [&](std::size_t a, std::size_t b) {
            for (std::size_t at = 0; at < order.size(); ++at) {
                const Value &x = keys[a][at], &y = keys[b][at];
                const int compared =
                    x.is<QString>() && y.is<QString>() ? czechCompare(x.toString(), y.toString()) : sign(x <=> y);
                if (compared != 0)
                    return compared < 0;
            }
            return false;
        };
        std::stable_sort(positions.begin(), positions.end(), before);
        std::vector<std::vector<Value>> sorted;
        sorted.reserve(positions.size());
        for (const std::size_t at : positions)
            sorted.push_back(std::move(result.rows[at]));
        result.rows = std::move(sorted);
    }
    return result;
}

} // namespace obrix::shell
