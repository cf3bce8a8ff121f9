// A saved view with a filter over 100,000 journal lines of 10,000 accounts, against the same query written as SQL, in
// one run. The figure is the ratio of the two times; both keep the rows that they find, and must find the same.
#include "framework/store/sql.h"
#include "shell/rules/query_builder.h"
#include "support/books/company.h"
#include "support/core/measure.h"

#include <QCoreApplication>

#include <random>

using namespace obrix;
using namespace obrix::test;

// The busy books are built once in a transaction, then the two ways of asking are timed over the
// same tables. A result above 1 means that the saved view took longer than the select.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The first argument replaces the number of lines, and the accounts follow as a tenth of it.
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100'000, accounts = lines / 10;
    Company company;
    Books& books = company.books;
    // A fixed seed gives the same accounts and amounts in every run, so figures of different runs
    // rest on equal data.
    std::mt19937 random(2012);
    books.transaction([&] {
        books.anucty.zap();
        books.kniha.zap();
        for (int account = 0; account < accounts; ++account)
            books.anucty.append({.aucet = 100000 + account, .anazev = "Účet " + QString::number(account)});
        // Accounts are drawn from the numbers appended above, so the join finds a partner for
        // every line. Amounts run from 0.00 to 999.99 (12345 becomes 123.45), so about half of
        // them fall between 100 and 600.
        for (int line = 0; line < lines; ++line)
            books.kniha.append({.doklad = line,
                                .ucet = 100000 + static_cast<int>(random() % accounts),
                                .md = Decimal::fromScaled(static_cast<qint64>(random() % 100'000), 2)});
    });

    const shell::Catalogue catalogue{
        books.folder, {{"KNIHA", "Deník"}, {"ANUCTY", "Účty"}}, {{"KNIHA", "UCET", "ANUCTY", "AUCET"}}};
    // The amount has to stay the first chosen field, because the sum below reads row[0].
    const shell::Pohledy view{.tabulka = "KNIHA", .vyber = "KNIHA.MD\rANUCTY.ANAZEV\r", .tridit = "KNIHA.MD\r"};
    // Both conditions must keep step with the WHERE of the select below: the amount from 100 up to
    // the value asked for as "?Do", and an account name that contains 7.
    const shell::Filtry filter{
        .tabulka = "KNIHA",
        .filtr = shell::writeConditions({{.field = "KNIHA.MD", .relation = 7, .value1 = "100", .value2 = "?Do"},
                                         {.join = "AND", .field = "ANUCTY.ANAZEV", .relation = 7, .value1 = "7"}})};
    std::size_t viewed = 0, selected = 0;
    Decimal viewedSum, selectedSum;
    const double viewSeconds = secondsOf(
        [&] {
            // The callback answers the question "?Do" with 600, the upper bound that the select
            // binds directly.
            const auto result = shell::runView(books.station.store, catalogue, view, filter,
                                               [](const QString&) { return QString("600"); });
            viewed = result.rows.size();
            viewedSum = Decimal();
            for (const auto& row : result.rows)
                viewedSum += row[0].toNumber();
        },
        3);
    const double selectSeconds = secondsOf(
        [&] {
            // Count and sum start afresh inside the lambda, as they would otherwise add up over
            // repeated runs of it.
            selected = 0;
            selectedSum = Decimal();
            std::vector<std::pair<Decimal, QString>> rows;
            Sql("SELECT k.MD, a.ANAZEV FROM lines k JOIN accounts a ON a.AUCET = k.UCET "
                "WHERE k.MD BETWEEN ? AND ? AND instr(upper(a.ANAZEV), ?) > 0 ORDER BY k.MD, k.recno")
                .with("lines", books.kniha.all())
                .with("accounts", books.anucty.all())
                .bind(Kniha::Md, 100.00_d)
                .bind(Kniha::Md, 600.00_d)
                .bind(QString("7"))
                .forEach([&](const SqlRow& row) {
                    rows.emplace_back(row.get(0, Kniha::Md), row.text(1));
                    ++selected;
                    selectedSum += rows.back().first;
                });
        },
        3);
    // Equal counts alone could hide different rows, so the sums are compared too. An empty result
    // also fails, since it would compare no work at all.
    if (viewed != selected || viewedSum != selectedSum || viewed == 0) {
        std::fprintf(stderr, "the view found %zu rows, the select %zu\n", viewed, selected);
        return 1;
    }
    printFigure("saved_view_vs_select", viewSeconds / selectSeconds);
    return 0;
}
