#include "debtors/rules/receivable_assignment.h"

#include "framework/values/projection.h"

namespace obrix::debtors {

std::vector<AssignedReceivable> assignableReceivables(Books& books)
{
    std::vector<AssignedReceivable> rows;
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
                            .ad2fa = invoice.ad2fa});
        });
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

void fillDebtors(Books& books, std::vector<AssignedReceivable>& rows)
{
    for (AssignedReceivable& row : rows) {
        if (!row.vyber)
            continue;
        row.castka = row.zbyfa;
        row.vs = row.cisfa;
        row.splatno = row.datfa;
        const auto partner = books.afm.find(Afm::Fcis == row.cfmfa);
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
    std::vector<AssignedReceivable> ticked;
    std::ranges::copy_if(rows, std::back_inserter(ticked), &AssignedReceivable::vyber);
    if (byIco)
        std::ranges::stable_sort(ticked, {},
                                 [](const AssignedReceivable& row) { return std::pair(row.ico, row.splatno); });
    return withCodeText(projection(Dataset::of(std::move(ticked)), {"ico", "nazev1", "nazev2", "ulice", "psc", "mesto",
                                                                    "banka", "castka", "vs", "splatno"}),
                        "ico", 8);
}

} // namespace obrix::debtors
