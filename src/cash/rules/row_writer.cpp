#include "cash/rules/row_writer.h"

#include "masterdata/rules/accounts.h"
#include "posting/rules/numbering.h"
#include "posting/rules/vat_split.h"

namespace obrix::cash {

namespace {

int Pokl::*counterOf(const Pokl& desk, bool isExpense)
{
    return desk.cispo || !isExpense ? &Pokl::cispop : &Pokl::cispov;
}

} // namespace

Pokl requireDesk(Books& books, const QString& code)
{
    const auto desk = books.pokl.find(Pokl::Drupo == code);
    if (!desk)
        throw Refusal("Nenašel jsem pokladnu v souboru POKL.", Refusal::Style::Stop);
    return *desk;
}

int nextRowNumber(const Pokl& desk, bool isExpense)
{
    return std::max(desk.*counterOf(desk, isExpense), 1);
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
    desk.*counterOf(desk, !row.caspov.isZero()) = static_cast<int>(row.cvupo + 1);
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
    for (const auto& [what, account, amount] : lines)
        if (!amount.isZero() && !masterdata::findAccount(books, account))
            throw Refusal("Pokladna " + desk.drupo + ": " + what + " " + QString::number(account) +
                              " není v účtovém rozvrhu.",
                          Refusal::Style::Stop);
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
            row = asRowOf(desk, document);
            const bool isExpense = !row.caspov.isZero();
            const int number = nextRowNumber(desk, isExpense);
            row.cvupo = number;
            row.caspoz = desk.zustpo;
            row.caspozm = desk.cizmpo ? desk.zustmpo : desk.zustpo;
            desk.*counterOf(desk, isExpense) = number + 1;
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
            .cvupoh = nextRowNumber(requireDesk(books, document.oznpo), isExpense),
            .naz2po = document.naz2po};
}

} // namespace obrix::cash
