/*
 * Gathers one row per type and kind of document, with the first and last number, the count of
 * documents and the count of posted lines. Three queries over cash, bank and invoice documents
 * fill a map first, then the journal's line counts are added to the same keys, and the internal
 * documents get one row of their own. The map supplies the Czech order of kinds, and a last sort
 * puts the types in the order of the report.
 */
#include "books/rules/statistics.h"

#include "framework/store/sql.h"
#include "framework/values/text.h"
#include "posting/rules/turnover.h"

#include <map>

namespace obrix::books {

QString kindTitle(const QString& typ)
{
    static const std::map<QString, QString> titles{{"AP", "Pokladny"},
                                                   {"AB", "Bankovní účty"},
                                                   {"FD", "Dodavatelské faktury"},
                                                   {"FO", "Odběratelské faktury"},
                                                   {"ID", "Interní doklady"}};
    const auto title = titles.find(typ);
    return title == titles.end() ? "???" : title->second;
}

std::vector<InfoRow> documentStatistics(Books& books, Period from, Period to)
{
    // Desks, accounts and types in Czech order: "ČS" before "D1", "CH" after "HA".
    std::map<std::tuple<QString, QString>, InfoRow, CzechTupleLess> rows;
    const auto add = [&](const QString& typ, const SqlRow& row, const QString& name) {
        const QString druh = row.text(0);
        rows[std::tuple(typ, druh)] = {.typ = typ,
                                       .druh = druh,
                                       .nazev = name,
                                       .cod = row.integer(1),
                                       .cdo = row.integer(2),
                                       .pocet = row.integer(3)};
    };
    Sql("SELECT OZNPO, min(CVUPO), max(CVUPO), count(*) FROM rows GROUP BY OZNPO")
        .with("rows", books.pokladna.where(between(Pokladna::Obdpo, from, to)))
        .forEach([&](const SqlRow& row) {
            add("AP", row, books.pokl.find(Pokl::Drupo == row.text(0)).value_or(Pokl{}).nazpo);
        });
    // Dividing by 1000 drops the last three digits, so the numbers 2001 and 2002 both count as 2
    // in the range while count(*) still counts two documents.
    Sql("SELECT BANPL, min(CVUPL) / 1000, max(CVUPL) / 1000, count(*) FROM rows GROUP BY BANPL")
        .with("rows", books.platby.where(between(Platby::Obdpl, from, to)))
        .forEach([&](const SqlRow& row) {
            add("AB", row, books.uctyb.find(Uctyb::Druuc == row.text(0)).value_or(Uctyb{}).nazuc);
        });
    // Issued and received invoices may share a kind such as 01, so the direction is part of the
    // group and, after the F, of the type.
    Sql("SELECT DRUFA, min(SBOFA), max(SBOFA), count(*), SMEFA FROM rows GROUP BY SMEFA, DRUFA")
        .with("rows", books.faktury.where(between(Faktury::Obdfa, from, to)))
        .forEach([&](const SqlRow& row) {
            add("F" + row.text(4), row, books.drufakt.find(Drufakt::Drufa == row.text(0)).value_or(Drufakt{}).nazfa);
        });
    for (posting::LinesOfKind& kind : posting::journalLinesByKind(books, from, to)) {
        const QString typ = kind.typ.startsWith('P') ? "AP" : kind.typ.startsWith('B') ? "AB" : kind.typ;
        // An existing row keeps its document numbers. Lines whose kind has no document in the
        // range still get a row, with a count of documents of zero.
        InfoRow& row =
            rows.try_emplace(std::tuple(typ, kind.druh), InfoRow{.typ = typ, .druh = kind.druh}).first->second;
        row.pocetu += kind.lines;
    }
    const posting::LedgerDocuments internal = posting::ledgerDocuments(books, from, to);
    rows[std::tuple(QString("ID"), QString())] = {.typ = "ID",
                                                  .nazev = "Interní doklady",
                                                  .cod = internal.first,
                                                  .cdo = internal.last,
                                                  .pocet = internal.documents,
                                                  .pocetu = internal.lines};

    // Bank accounts, cash desks, received and issued invoices, internal documents, then the rest.
    const auto order = [](const QString& typ) {
        const QStringList known{"AB", "AP", "FD", "FO", "ID"};
        return known.contains(typ) ? known.indexOf(typ) : known.size();
    };
    std::vector<InfoRow> result;
    result.reserve(rows.size());
    for (auto& [key, row] : rows)
        result.push_back(std::move(row));
    // The sort has to be stable: it compares types alone, so the rows of one type keep the Czech
    // order of kinds in which the map gave them. Types outside the known five share the last rank.
    std::ranges::stable_sort(result, {}, [&](const InfoRow& row) { return order(row.typ); });
    return result;
}

} // namespace obrix::books
