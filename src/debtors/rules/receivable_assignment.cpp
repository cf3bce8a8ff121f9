/*
 * Lists open customer invoices, brings the ticked ones up to date with the register, fills in
 * their debtors and exports them. The functions share one vector of rows, in which `vyber` marks
 * the ticked ones; the later steps pass over the rest. The order matters: takeStoredRemainders has
 * to run before fillDebtors, which copies the remainder into the exported amount, and fillDebtors
 * before assignmentExport, which writes the fields it fills.
 */
#include "debtors/rules/receivable_assignment.h"

#include "framework/values/projection.h"
#include "framework/values/text.h"

namespace obrix::debtors {

std::vector<AssignedReceivable> assignableReceivables(Books& books)
{
    std::vector<AssignedReceivable> rows;
    // Only a remainder above zero can be assigned, so credit notes with a negative one stay out.
    books.faktury.where(Faktury::Smefa == "O" && !Faktury::Zrufa && Faktury::Zbyfa > Decimal())
        .forEach([&](const Faktury& invoice) {
            rows.push_back({.smefa = invoice.smefa,
                            .cisfa = invoice.cisfa,
                            .casfa = invoice.casfa,
                            .zbyfa = invoice.zbyfa,
                            .zrufa = invoice.zrufa,
                            .prifa = invoice.prifa,
                            .datfa = invoice.datfa,
                            .cfmfa = invoice.cfmfa,
                            .ad1fa = invoice.ad1fa,
                            .ad2fa = invoice.ad2fa,
                            .id = invoice.id,
                            .recnfa = invoice.recno});
        });
    // Largest remainder first; equal ones keep the order in which they were read.
    std::ranges::stable_sort(rows, std::greater{}, &AssignedReceivable::zbyfa);
    return rows;
}

Decimal tickedTotal(const std::vector<AssignedReceivable>& rows)
{
    Decimal total;
    for (const AssignedReceivable& row : rows)
        if (row.vyber)
            total += row.zbyfa;
    return total;
}

ChangedReceivables takeStoredRemainders(Books& books, std::vector<AssignedReceivable>& rows)
{
    ChangedReceivables changes;
    for (AssignedReceivable& row : rows) {
        if (!row.vyber)
            continue;
        // Both the record number and the id must match, so a record that now holds another invoice
        // is not taken for this one.
        const auto stored = books.faktury.find(
            Where<Faktury>(Condition::recordNumber(Condition::Test::Equal, row.recnfa)) && Faktury::Id == row.id);
        // The same conditions as in assignableReceivables, tested on the invoice as it is now
        // stored. The two must be kept alike.
        if (!stored || stored->zrufa || stored->smefa != "O" || stored->zbyfa <= Decimal()) {
            row.vyber = false;
            // The row stays in the list without its tick and shows the present remainder; if the
            // record was not found, it keeps the old one.
            if (stored)
                row.zbyfa = stored->zbyfa;
            changes.dropped.push_back(row.cisfa);
        } else if (stored->zbyfa != row.zbyfa) {
            // The tick stays, so tickedTotal has to be reckoned again after this call.
            row.zbyfa = stored->zbyfa;
            changes.changed.push_back(row.cisfa);
        }
    }
    return changes;
}

QString changedReceivablesMessage(const ChangedReceivables& changes)
{
    const auto numbers = [](const std::vector<qint64>& symbols) {
        QStringList texts;
        for (const qint64 symbol : symbols)
            texts << QString::number(symbol);
        return texts.join(", ");
    };
    QStringList parts;
    if (changes.dropped.size() == 1)
        parts << QString("Fakturu %1 mezitím uhradil nebo smazal jiný uživatel, výběr ji už nezahrnuje.")
                     .arg(numbers(changes.dropped));
    else if (!changes.dropped.empty())
        parts << QString("Faktury %1 mezitím uhradil nebo smazal jiný uživatel, výběr je už nezahrnuje.")
                     .arg(numbers(changes.dropped));
    if (changes.changed.size() == 1)
        parts << QString("Faktuře %1 mezitím jiný uživatel změnil zbývající částku, výběr má tu nynější.")
                     .arg(numbers(changes.changed));
    else if (!changes.changed.empty())
        parts << QString("Fakturám %1 mezitím jiný uživatel změnil zbývající částky, výběr má ty nynější.")
                     .arg(numbers(changes.changed));
    // Empty text means that nothing changed. The closing sentence says that nothing was exported,
    // so a caller that shows the text must not export in the same step.
    if (parts.isEmpty())
        return {};
    return parts.join(" ") + " Nic nebylo exportováno.";
}

void fillDebtors(Books& books, std::vector<AssignedReceivable>& rows)
{
    for (AssignedReceivable& row : rows) {
        if (!row.vyber)
            continue;
        // The remainder is assigned, not the invoice's full amount: of 1000 with 400 paid, 600
        // goes out.
        row.castka = row.zbyfa;
        row.vs = row.cisfa;
        row.splatno = row.datfa;
        const auto partner = books.afm.find(Afm::Fcis == row.cfmfa);
        // Without a partner record the name comes from the invoice, and the other debtor fields
        // are left as they were.
        if (!partner) {
            row.nazev1 = row.ad1fa;
            continue;
        }
        row.ico = partner->fico;
        row.nazev1 = partner->fna1.left(30);
        row.nazev2 = partner->fna2.left(30);
        row.ulice = partner->fuli.left(20);
        row.psc = partner->fpsc;
        row.mesto = partner->fobe.left(20);
        row.banka = partner->fuct.left(23);
    }
}

Dataset assignmentExport(const std::vector<AssignedReceivable>& rows, bool byIco)
{
    // Works on a copy, so sorting for the export does not disturb the caller's list.
    std::vector<AssignedReceivable> ticked;
    std::ranges::copy_if(rows, std::back_inserter(ticked), &AssignedReceivable::vyber);
    // Groups each debtor's invoices, earliest due date first. Otherwise the rows go out in the
    // order of the list.
    if (byIco)
        std::ranges::stable_sort(ticked, {},
                                 [](const AssignedReceivable& row) { return std::pair(row.ico, row.splatno); });
    // The company number and the post code go as text: a number would lose their leading zeros (IČO 00064581, the
    // Slovak post code 01001).
    using Row = AssignedReceivable;
    return projection(Dataset::of(std::move(ticked), {{"ico", [](const Row& row) { return codeText(row.ico, 8); }},
                                                      {"psc", [](const Row& row) { return codeText(row.psc, 5); }}}),
                      {"ico", "nazev1", "nazev2", "ulice", "psc", "mesto", "banka", "castka", "vs", "splatno"});
}

} // namespace obrix::debtors
