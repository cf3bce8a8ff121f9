/*
 * Keeps the balances of the bank accounts and checks changes of their cards. The opening balance
 * comes from last year's folder, and the current one is recounted from it and the year's items.
 * For crown accounts the currency fields repeat the crown ones, so the recount ends with
 * mirrorCrowns.
 */
#include "bank/rules/accounts.h"

#include "framework/data/year_end_balances.h"
#include "masterdata/rules/previous_years.h"
#include "posting/rules/allocation.h"

namespace obrix::bank {

QString bankAccountName(Books& books, const QString& code)
{
    return books.uctyb.find(Uctyb::Druuc == code).value_or(Uctyb{}).nazuc;
}

void checkAccountChange(Books& books, const Uctyb& stored, const Uctyb& changed)
{
    const auto accounts = [](const Uctyb& account) {
        return QList{account.uctuc,  account.ud1plp, account.ud1plv, account.ud2plp, account.ud2plv,
                     account.preplp, account.preplv, account.staucm, account.staucd};
    };
    posting::refuseNewUnknownAccounts(books, accounts(stored), accounts(changed));
}

Query<Uctyb> bankAccounts(Books& books)
{
    return books.uctyb.where(Uctyb::Druuc != "").orderBy(Uctyb::Druuc);
}

void mirrorCrowns(Uctyb& account)
{
    if (account.cizmuc)
        return;
    account.menauc = "Kč";
    account.zustmuc = account.zustuc;
    account.poc_rokm = account.poc_rok;
}

void mirrorBalances(Books& books)
{
    // Each account is edited by itself, so a refusal for one does not keep the others from being
    // mirrored.
    for (const RecordNumber account : books.uctyb.where(!Uctyb::Cizmuc).recordNumbers()) {
        try {
            books.uctyb.edit(account, mirrorCrowns);
        } catch (const Refusal&) {
            // Whoever holds the account keeps its mirror up to date.
        }
    }
}

Uctyb takeOverOpeningBalance(Books& books, const Uctyb& account, const QString& lastYearFolder)
{
    const Books lastYear(books.zq, lastYearFolder, Access::ReadOnly);
    // Comes before any reading of balances, so that a folder of the wrong year is not taken for
    // the opening.
    masterdata::requireLastYear(books, lastYear);
    const auto old = lastYear.uctyb.find(Uctyb::Druuc == account.druuc);
    if (!old)
        throw Refusal("Nenašel jsem účet v minulém roce.", Refusal::Style::Stop);
    const auto newYear = bankMovementsFrom(lastYear.platby, books.dod.row().dobdu1);
    const CrownsAndCurrency opening = yearEndBalance(*old, newYear);
    // This edit leaves the current balance as it was; recountBalance brings it in line with the
    // new opening.
    return books.uctyb.edit(account, [&](Uctyb& row) {
        row.poc_rok = opening.crowns;
        row.poc_rokm = opening.currency;
    });
}

Uctyb recountBalance(Books& books, const Uctyb& account, const posting::PostingLocks&)
{
    // Reckons from the row as the edit gives it, not from `account`, which the caller may have
    // read earlier.
    return books.uctyb.edit(account, [&](Uctyb& row) {
        const Dod company = books.dod.row();
        const CrownsAndCurrency balance = accountBalance(row, books.platby, company.dobdu1, company.dobdu2);
        row.zustuc = balance.crowns;
        row.zustmuc = balance.currency;
        // Must come last, as it copies the crown balance just set: with `zustuc` 1500, a crown
        // account ends with `zustmuc` 1500 too.
        mirrorCrowns(row);
    });
}

} // namespace obrix::bank
