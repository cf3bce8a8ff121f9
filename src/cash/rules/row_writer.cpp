#include "cash/rules/row_writer.h"

#include "cash/rules/entry_check.h"
#include "masterdata/rules/accounts.h"
#include "posting/rules/allocation.h"
#include "posting/rules/numbering.h"
#include "posting/rules/vat_balance.h"
#include "posting/rules/vat_split.h"

namespace obrix::cash {

namespace {

int Pokl::*counterOf(const Pokl& desk, bool isExpense)
{
    return desk.cispo || !isExpense ? &Pokl::cispop : &Pokl::cispov;
}

/// Sets the counter past the row's number. A number with no successor that the counter can hold ends the series: it
/// is refused, so that the counter never starts again from a number that rows already have.
void advanceCounter(Pokl& desk, bool isExpense, qint64 number)
{
    const auto counter = desk.cispo || !isExpense ? Pokl::Cispop : Pokl::Cispov;
    if (!counter.field().fits(number + 1))
        throw Refusal("Číselná řada řádků pokladny " + desk.drupo + " je vyčerpána !", Refusal::Style::Stop);
    desk.*counterOf(desk, isExpense) = static_cast<int>(number + 1);
}

} // namespace

Pokl requireDesk(Books& books, const QString& code)
{
    const auto desk = books.pokl.find(Pokl::Drupo == code);
    if (!desk)
        throw Refusal("Nenašel jsem pokladnu v souboru POKL.", Refusal::Style::Stop);
    return *desk;
}

QString currencyOf(const Pokl& desk)
{
    return desk.cizmpo ? desk.menapo.trimmed() : "Kč";
}

void requireRowsInDeskCurrency(const Pokl& desk, const QString& currency, const QString& file)
{
    if (currency != currencyOf(desk))
        throw Refusal("Soubor " + file + ": pohyby v " + currency + " nelze nahrát do pokladny " + desk.drupo +
                          ", která je vedena v " + currencyOf(desk) + ".",
                      Refusal::Style::Stop);
}

QString onlySingleDocuments(const Pokl& desk)
{
    return "Do pokladny " + desk.drupo + " vedené v " + currencyOf(desk) + " lze uložit jen jednotlivý doklad.";
}

void requireLinesInCrowns(const Pokl& desk)
{
    if (desk.cizmpo)
        throw Refusal(onlySingleDocuments(desk), Refusal::Style::Stop);
}

void requireKindAllowed(Books& books, bool isSplit)
{
    if (books.dod.row().pd_roz != isSplit)
        throw Refusal(kindNotOffered, Refusal::Style::Stop);
}

int nextRowNumber(const Pokl& desk, bool isExpense)
{
    return std::max(desk.*counterOf(desk, isExpense), 1);
}

namespace {

/// Whether a row of the desk's fiscal year holds the number in the series of the receipts or of the expenses. It is
/// looked up month by month through the index of desk, period and number, so that a desk of many rows takes no longer
/// than one of few; rows of periods past the year's last are few.
bool holdsNumber(Books& books, const Pokl& desk, bool expenses, int number)
{
    const auto holds = [&](const auto& period) {
        const auto rows = books.pokladna.where(Pokladna::Oznpo == desk.drupo && period && Pokladna::Cvupo == number &&
                                               Pokladna::Idh == "");
        // A row without any amount was numbered among the receipts.
        return desk.cispo ? rows.exists()
                          : rows.where(expenses ? Pokladna::Caspov != 0 : Pokladna::Caspov == 0).exists();
    };
    const Period first = books.dod.row().dobdu1, last = books.dod.row().dobdu2;
    if (holds(Pokladna::Obdpo > std::max(first, last)))
        return true;
    for (Period period = first; period <= last; period = period.next())
        if (holds(Pokladna::Obdpo == period) ||
            (period.month() == 12 && holds(Pokladna::Obdpo == Period(period.year(), 13))))
            return true;
    return false;
}

} // namespace

void passStoredRows(Books& books, Pokl& desk)
{
    const auto pass = [&](int& counter, bool expenses) {
        // The counter's own number is looked up through the index. Only a counter that a row of its series already
        // holds, as a backup put back or a merge leaves it, has those rows read for the highest number.
        if (!holdsNumber(books, desk, expenses, std::max(counter, 1)))
            return;
        auto rows = books.pokladna.where(Pokladna::Oznpo == desk.drupo && Pokladna::Obdpo >= books.dod.row().dobdu1 &&
                                         Pokladna::Idh == "");
        if (!desk.cispo)
            rows = rows.where(expenses ? Pokladna::Caspov != 0 : Pokladna::Caspov == 0);
        if (const auto highest = rows.max(Pokladna::Cvupo); highest && *highest >= counter)
            counter = static_cast<int>(*highest + 1);
    };
    pass(desk.cispop, false);
    if (!desk.cispo)
        pass(desk.cispov, true);
}

Pokladna asRowOf(const Pokl& desk, Pokladna document)
{
    document.oznpo = desk.drupo;
    document.anupo = desk.uctpo;
    document.strpo = desk.strpo;
    document.cizmpo = desk.cizmpo;
    document.menapo = desk.cizmpo ? desk.menapo : "Kč";
    if (!desk.cizmpo) {
        document.caspopm = document.caspop;
        document.caspovm = document.caspov;
        document.kurspo = 1;
    }
    document.zbypo = document.caspop - document.caspov;
    document.zbypom = document.caspopm - document.caspovm;
    if (document.typpo != "D")
        document.vat() = VatSplit();
    return document;
}

void followRow(Pokl& desk, const Pokladna& row)
{
    desk.zustpo = row.caspoz + row.caspop - row.caspov;
    desk.zustmpo = row.caspozm + row.caspopm - row.caspovm;
    advanceCounter(desk, !row.caspov.isZero(), row.cvupo);
}

void requireBalanceNotBelowZero(const Pokl& desk, const QString& origin)
{
    if ((desk.cizmpo ? desk.zustmpo : desk.zustpo) < 0)
        throw Refusal(origin + ": " + overdrawnDesk, Refusal::Style::Stop);
}

void requirePostingAccounts(Books& books, const Pokl& desk, const Pokladna& row, bool postsVat)
{
    const bool isReceipt = !row.caspop.isZero();
    const struct {
        const char* what;
        int account;
        Decimal amount;
    } lines[] = {{"účet pokladny", row.anupo, row.caspop - row.caspov},
                 {"účet DPH", isReceipt ? desk.ud1pop : desk.ud1pov, postsVat ? row.danpo1 : Decimal()},
                 {"účet DPH", isReceipt ? desk.ud2pop : desk.ud2pov, postsVat ? row.danpo2 : Decimal()}};
    for (const auto& [what, account, amount] : lines) {
        if (amount.isZero())
            continue;
        if (!masterdata::findAccount(books, account))
            throw Refusal("Pokladna " + desk.drupo + ": " + what + " " + QString::number(account) +
                              " není v účtovém rozvrhu.",
                          Refusal::Style::Stop);
        // Every line keeps the row's centre where its account takes centres, the VAT lines as the cash line.
        requireKnownCentre(books, account, row.strpo, "Pokladna " + desk.drupo);
    }
}

void requireKnownCentre(Books& books, int account, int centre, const QString& origin)
{
    if (!posting::keepsUnlistedCentre(books, {account, centre}))
        return;
    throw Refusal(origin + ": středisko " + QString::number(centre) + " není v číselníku středisek.",
                  Refusal::Style::Stop);
}

void requireKnownTaxKind(Books& books, const Pokladna& row, const QString& origin)
{
    if (row.typpo == "D" && !posting::isKnownTaxKind(books, row.dddpo))
        throw Refusal(origin + ": chybný druh daňového dokladu " + row.dddpo.trimmed() + ".", Refusal::Style::Stop);
}

void requireBalancedTaxDocument(Books& books, const Pokladna& row, const QString& origin)
{
    if (row.typpo == "D" && !posting::isBalancedVat(books, row.vat(), row.caspop.isZero() ? row.caspov : row.caspop))
        throw Refusal(origin + ": základy a DPH daňového dokladu neodpovídají jeho částce.", Refusal::Style::Stop);
}

void requireVatPayerFor(Books& books, const Pokladna& row, const QString& origin)
{
    if (row.typpo == "D" && !posting::isVatPayer(books))
        throw Refusal(origin + ": " + posting::notVatPayer, Refusal::Style::Stop);
}

Pokladna appendRow(Books& books, Pokladna row, const posting::PostingLocks&)
{
    row.id = posting::newDocumentId(books.pokladna, "P");
    row.uzivatel = books.station.uz_cislo;
    return books.pokladna.append(row);
}

Pokladna vstpoklp(Books& books, const Pokladna& document, const posting::PostingLocks& locks)
{
    return books.transaction([&] {
        Pokladna row;
        books.pokl.edit(requireDesk(books, document.oznpo), [&](Pokl& desk) {
            passStoredRows(books, desk);
            row = asRowOf(desk, document);
            const bool isExpense = !row.caspov.isZero();
            const int number = nextRowNumber(desk, isExpense);
            row.cvupo = number;
            row.caspoz = desk.zustpo;
            row.caspozm = desk.cizmpo ? desk.zustmpo : desk.zustpo;
            advanceCounter(desk, isExpense, number);
            desk.zustpo = row.caspoz + row.zbypo;
            desk.zustmpo = row.caspozm + row.zbypom;
            // The next document's balance before is this one's balance after.
            ensure(desk.zustpo == row.caspoz + row.caspop - row.caspov &&
                       desk.zustmpo == row.caspozm + row.caspopm - row.caspovm,
                   "the desk's balance continues from its last document");
        });
        return appendRow(books, row, locks);
    });
}

Pokladna firstRowOfRun(Books& books, const Pokladna& document, bool isExpense)
{
    return {.obdpo = document.obdpo,
            .oznpo = document.oznpo,
            .datpo = document.datpo,
            .cvupoh = nextRowNumber(
                [&] {
                    Pokl desk = requireDesk(books, document.oznpo);
                    passStoredRows(books, desk);
                    return desk;
                }(),
                isExpense),
            .naz2po = document.naz2po};
}

} // namespace obrix::cash
