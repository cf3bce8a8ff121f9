#include "bank/rules/deferred_items.h"

#include "posting/rules/deferred_posting.h"
#include "posting/rules/numbering.h"
#include "posting/rules/vat_balance.h"

namespace obrix::bank {

using namespace posting;

namespace {

bool isSortingLetter(const QString& letter)
{
    return letter.size() == 1 && QStringLiteral("XODZ").contains(letter);
}

} // namespace

Query<Platby> unpostedItems(Books& books, const QString& filter)
{
    const Query<Platby> items = books.platby.where(!Platby::Zrupl);
    if (filter == ">0")
        return items.where(Platby::Caspl > 0);
    if (filter == "<0")
        return items.where(Platby::Caspl < 0);
    if (filter == "-")
        return items.where(Platby::Saldo == "");
    return isSortingLetter(filter) ? items.where(Platby::Saldo == filter) : items;
}

Platby retype(Books& books, const Platby& item, const QString& type)
{
    return books.platby.editExisting(item, [&](Platby& stored) {
        stored.typpl = stored.cddpl != 0 ? "D" : type;
        if (!QStringList{"", "U", "F", "D"}.contains(stored.typpl))
            throw Refusal({}, Refusal::Style::Silent);
    });
}

bool hasSplit(const VatSplit& split)
{
    return !(split.base0.isZero() && split.base1.isZero() && split.base2.isZero() && split.vat1.isZero() &&
             split.vat2.isZero() && split.rest.isZero());
}

Platby takeLearnedRule(Books& books, const Platby& item, const Predkb& rule)
{
    return books.platby.edit(item, [&](Platby& stored) {
        stored.cfmpl = rule.cfmpl;
        // A rule of any amount without a split posts the item without VAT, as it posts every other; one with a split
        // gives it to the item only when it still makes up the item's amount.
        const bool splitsItem = rule.typpl == "D" && isBalancedVat(books, rule.vat(), stored.caspl.abs());
        stored.typpl = rule.typpl == "D" && (splitsItem || !rule.caspl.isZero() || hasSplit(rule.vat())) ? "D" : "U";
        if (stored.typpl == "D") {
            stored.vat() = rule.vat();
            // The VAT return takes the split as the item keeps it: it must make up the item's amount.
            if (!splitsItem)
                throw Refusal(unbalancedVat, Refusal::Style::Passing);
        }
    });
}

Platby setSortingLetter(Books& books, const Platby& item, const QString& letter)
{
    return books.platby.editExisting(item,
                                     [&](Platby& stored) { stored.saldo = isSortingLetter(letter) ? letter : ""; });
}

Dataset unpostedReport(Books& books, const Query<Platby>& items, UnpostedLayout layout)
{
    const bool byAccount = layout == UnpostedLayout::ByAccount;
    std::vector<Platby> rows = byAccount ? items.rows() : items.orderBy(Platby::Banpl, Platby::Obdpl).rows();
    if (byAccount)
        sortByKonto(rows);
    QHash<QString, QString> names;
    for (const Uctyb& account : books.uctyb.rows())
        names[account.druuc] = account.nazuc;

    const auto konto = [&station = books.station](const Platby& row) {
        return printedKonto(station, Payment::of(row));
    };
    // A crown item is in crowns, also where a statement file left its currency fields empty.
    return Dataset::of(std::move(rows),
                       {{"recn", &Platby::recno},
                        {"konto", konto},
                        {"vypis", [](const Platby& row) { return statementLineText(row.cvupl); }},
                        {"banka", [names](const Platby& row) { return names[row.banpl]; }},
                        {"mena", [](const Platby& row) { return row.cizmpl ? row.menapl : QString("Kč"); }},
                        {"kurs", [](const Platby& row) { return row.cizmpl ? row.kurspl : Decimal(1); }}});
}

} // namespace obrix::bank
