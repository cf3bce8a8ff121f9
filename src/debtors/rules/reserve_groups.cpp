/*
 * Sorts customer invoices into reserve groups by insolvency, amount, court action and time overdue
 * as of a chosen date. reserveGroups() reads the invoices, gives each the first group whose test
 * it passes, then drops the groups that the choice leaves out and orders the rest. reserveRows()
 * turns that result into a dataset with group names from vrat_blok(), and reserveExport() selects
 * and renames its columns.
 */
#include "debtors/rules/reserve_groups.h"

#include "framework/values/projection.h"
#include "posting/rules/invoice_lists.h"

#include <map>

namespace obrix::debtors {

namespace {

constexpr int mostMonths = 240;

/// The group of a sued invoice by its months overdue.
int suedGroup(int months)
{
    // A limit belongs to the higher group: 12 months give 41, 11 give 40.
    return months >= 36 ? 45 : months >= 30 ? 44 : months >= 24 ? 43 : months >= 18 ? 42 : months >= 12 ? 41 : 40;
}

bool wanted(const ReserveChoice& choice, int type)
{
    switch (type) {
    case NotEligible:
        return choice.notEligible;
    case Insolvency:
        return choice.insolvency;
    case Small:
        return choice.small;
    case UpTo200k:
        return choice.upTo200k;
    // The sued groups 40 to 45 share one switch.
    default:
        return choice.sued;
    }
}

} // namespace

QString vrat_blok(int type)
{
    switch (type) {
    case 0:
        return "Nesplňující";
    case 10:
        return "Insolv. řízení (§ 8)";
    case 20:
        return "Malé do 30 tis. (§ 8c)";
    case 30:
        return "Do 200 tis. (§ 8a odst. 1) ";
    case 40:
        return "Žalované 6-12 měs.";
    case 41:
        return "Žalované 12-18 měs.";
    case 42:
        return "Žalované 18-24 měs.";
    case 43:
        return "Žalované 24-30 měs.";
    case 44:
        return "Žalované 30-36 měs.";
    case 45:
        return "Žalované nad 36 měs.";
    default:
        return "TYP: " + QString::number(type).rightJustified(2);
    }
}

// Counts whole months by stepping back from `asOf`, by years and then by single months, while the
// date reached is not before `due`. From 31 December 2023 to 15 August 2022 it takes one year and
// four months, the last ending on 30 August, so 16; due on 31 August 2022 gives 15. A due date
// after `asOf` gives 0.
int mesice_po(const QDate& due, const QDate& asOf)
{
    if (!due.isValid() || !asOf.isValid())
        return 0;
    int months = 0, step = 12;
    QDate reached = asOf;
    while (true) {
        // QDate moves to the month's last day when it is shorter, and the day lost stays lost.
        const QDate back = reached.addMonths(-step);
        if (back < due) {
            if (step == 1)
                break;
            step = 1;
            continue;
        }
        months += step;
        reached = back;
        if (months > mostMonths)
            return mostMonths;
    }
    return months;
}

ReserveChoice ReserveChoice::initial(Books& books)
{
    return {.asOf = books.dod.row().dobdu2.lastDay()};
}

std::vector<ReserveInvoice> reserveGroups(Books& books, const ReserveChoice& choice)
{
    const QDate asOf = choice.asOf;
    std::map<QString, Blokypoh> blocks;
    // When codes coincide after trimming, the first block read wins.
    for (const Blokypoh& block : books.blokypoh.all().rows())
        blocks.try_emplace(block.drubl.trimmed(), block);
    const auto blockOf = [&](const QString& code) -> const Blokypoh* {
        const auto found = blocks.find(code.trimmed());
        return found == blocks.end() ? nullptr : &found->second;
    };

    std::vector<ReserveInvoice> rows;
    std::map<qint64, Decimal> debtorTotals;
    books.faktury
        .where(Faktury::Smefa == "O" && !Faktury::Zalohova && !Faktury::Zrufa && Faktury::Datfa > QDate(1994, 12, 31))
        .forEach([&](const Faktury& invoice) {
            rows.push_back({.invoice = invoice, .mesice_po = mesice_po(invoice.datfa, asOf)});
            // Totals take original amounts, paid or not, and must be complete before any invoice
            // is tested against them.
            debtorTotals[invoice.cfmfa] += invoice.casfa;
        });

    const QDate yearBack = asOf.addMonths(-12), halfYearBack = asOf.addMonths(-6);
    for (ReserveInvoice& row : rows) {
        Faktury& invoice = row.invoice;
        const Blokypoh* block = blockOf(invoice.blok);
        if (!invoice.blok.trimmed().isEmpty() && block && block->konkurz) {
            row.konkurz = true;
            row.typ_bloku = Insolvency;
        } else if (invoice.datfa < yearBack && invoice.casfa <= 30000 && debtorTotals[invoice.cfmfa] <= 30000) {
            row.typ_bloku = Small;
        } else if ((invoice.u_soudu || (block && block->u_soudu)) && invoice.datfa < halfYearBack) {
            // The blank code is looked up too, so a blank block marked sued makes every invoice without one sued.
            invoice.u_soudu = true;
            row.typ_bloku = suedGroup(row.mesice_po);
        } else if (invoice.casfa <= 200000 && invoice.datfa < halfYearBack) {
            row.typ_bloku = UpTo200k;
        }
    }
    // Filtering comes after grouping, so deselected invoices still count in their debtor's total.
    std::erase_if(rows, [&](const ReserveInvoice& row) { return !wanted(choice, row.typ_bloku); });
    // Invoices of equal group and due date keep the order in which they were read.
    std::ranges::stable_sort(rows, {},
                             [](const ReserveInvoice& row) { return std::pair(row.typ_bloku, row.invoice.datfa); });
    return rows;
}

Dataset reserveRows(const std::vector<ReserveInvoice>& rows)
{
    using Row = ReserveInvoice;
    return posting::withInvoice<Row>(
        rows,
        {{"konkurz", &Row::konkurz},
         {"typ_bloku", &Row::typ_bloku},
         {"mesice_po", &Row::mesice_po},
         {"naz_bloku", [](const Row& row) { return vrat_blok(row.typ_bloku); }},
         {"sbornik", [](const Row& row) { return row.invoice.drufa.trimmed() + QString::number(row.invoice.sbofa); }}});
}

Dataset reserveExport(const std::vector<ReserveInvoice>& rows)
{
    // The names typ_bloku, naz_bloku, mesice_po and sbornik are columns made by reserveRows(), so
    // a renaming there must be repeated here.
    return projection(reserveRows(rows), {"typ_bloku", "naz_bloku", "mesice_po", "blok", "sbornik", "var_symb=cisfa",
                                          "d_vystaveni=prifa", "d_splatn=datfa", "kc_puvodne=casfa", "kc_kuhrade=zbyfa",
                                          "c_odber=cfmfa", "popis1=ad1fa", "popis2=ad2fa"});
}

} // namespace obrix::debtors
