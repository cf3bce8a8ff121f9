// A saved view and filter, as another station or an older program may have stored them: the view's columns, then its
// sort columns, then the filter's condition lines, parted by the separator. They are run over a few documents joined
// with their partners. Any names and values are refused by name or select rows; the conditions that are narrowed in
// SQL select exactly the rows that the same conditions select when they are only tested.
#include "station.h"

#include "shell/rules/query_builder.h"

using namespace obrix;

namespace {

/// Documents (number, partner, amount, date, paid, note, never) and partners (number, name, last change).
shell::Catalogue makeBooks(Store& store, const QString& folder)
{
    const Field id{.name = "ID", .type = FieldType::Number, .width = 10};
    store.create(folder, "PARTNERI",
                 {id, {.name = "NAZEV", .width = 30}, {.name = "DATAKT", .type = FieldType::DateTime}}, {});
    store.create(folder, "DOKLADY",
                 {id,
                  {.name = "PARTNER", .type = FieldType::Number, .width = 10},
                  {.name = "CASTKA", .type = FieldType::Number, .width = 14, .decimals = 2},
                  {.name = "DATUM", .type = FieldType::Date},
                  {.name = "ZAPLACENO", .type = FieldType::Logical},
                  {.name = "POZN", .type = FieldType::Memo},
                  {.name = "NIKDY", .type = FieldType::Logical}},
                 {});
    AnyTable partners = store.table({folder}, "PARTNERI");
    partners.appendRecord({.values = {Decimal(1), QString("Alfa"), QDateTime(QDate(2012, 1, 2), QTime(8, 0))}});
    partners.appendRecord({.values = {Decimal(2), QString("Čížek a syn")}});
    AnyTable documents = store.table({folder}, "DOKLADY");
    const std::vector<std::vector<Value>> rows{
        {Decimal(1), Decimal(1), Decimal::fromScaled(5000, 2), QDate(2012, 3, 1), true, QString("Záloha"), false},
        {Decimal(2), Decimal(1), Decimal::fromScaled(-15050, 2), QDate(), false, QString(), false},
        {Decimal(3), Decimal(2), Decimal::fromScaled(30000, 2), QDate(2012, 2, 29), false, QString("ŠKODA"), false},
        {Decimal(4), Decimal(9), Decimal(0), QDate(2011, 12, 31), true, QString("dobropis"), false}};
    for (const auto& values : rows)
        documents.appendRecord({.values = values});
    return {folder, {{"PARTNERI", "Partneři"}, {"DOKLADY", "Doklady"}}, {{"DOKLADY", "PARTNER", "PARTNERI", "ID"}}};
}

struct ViewedBooks {
    ViewedBooks() : catalogue(makeBooks(store, folder.path())) { store.skipDiskSyncInTemporaryFolders(); }

    QTemporaryDir folder;
    Store store;
    shell::Catalogue catalogue;
};

bool hasOr(const QString& memo)
{
    return std::ranges::any_of(shell::readConditions(memo),
                               [](const shell::ConditionLine& line) { return line.join == "OR"; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ViewedBooks books;
    const std::vector<QByteArray> memos = fuzz::pieces(data, size, 3);
    const auto memo = [&](std::size_t at) { return at < memos.size() ? QString::fromUtf8(memos[at]) : QString(); };
    const shell::Pohledy view{.tabulka = "DOKLADY", .vyber = memo(0), .tridit = memo(1)};
    shell::Filtry filter{.tabulka = "DOKLADY", .filtr = memo(2)};
    const auto answer = [](const QString& prompt) { return prompt.mid(1); };

    std::optional<shell::QueryResult> result;
    try {
        result = shell::runView(books.store, books.catalogue, view, filter, answer);
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    fuzz::require(result->columns.size() == result->fields.size() && result->rows.size() <= 4);
    for (const auto& row : result->rows)
        fuzz::require(row.size() == result->columns.size());

    // A last condition that no document meets, joined by OR, leaves the rows as they were, but has them all tested.
    if (shell::readConditions(filter.filtr).empty() || hasOr(filter.filtr))
        return 0;
    filter.filtr += u'\r' + shell::writeConditions({{.join = "OR", .field = "DOKLADY.NIKDY", .relation = 1}});
    const shell::QueryResult tested = shell::runView(books.store, books.catalogue, view, filter, answer);
    fuzz::require(tested.columns == result->columns);
    fuzz::require(tested.rows.size() == result->rows.size());
    for (std::size_t row = 0; row < tested.rows.size(); ++row)
        for (std::size_t column = 0; column < tested.columns.size(); ++column)
            fuzz::require(tested.rows[row][column].toString() == result->rows[row][column].toString());
    return 0;
}
