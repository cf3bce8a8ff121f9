/*
 * Supplies the parts that the cards of a cash desk and a bank account have in common: form rows
 * for accounts and periods, the currency box, the question about the opening balance and the locks
 * for a recount. The rows and the box work directly on the caller's variables, which must
 * therefore outlive the form. Refusals are thrown, so a caller that gets a value back may go on.
 */
#include "posting/forms/register_card.h"

#include "masterdata/forms/boxes.h"
#include "masterdata/forms/pickers.h"

namespace obrix::posting {

using namespace ui;

void postingAccountRows(Books& books, Form& form, AccountPair reducedVat, AccountPair standardVat, AccountPair counter,
                        AccountPair interim)
{
    const auto row = [&](const QString& caption, AccountPair accounts) {
        form.row(caption, masterdata::aucet(books, accounts.receipts), masterdata::aucet(books, accounts.payments));
    };
    form.table([&] {
        form.row("", "Příjem (DAL):", "Výdej (MD):");
        // The rate is padded to two characters, so 5 takes as much room as 15.
        row(QString("DPH %1 %:").arg(books.station.cfsd1, 2), reducedVat);
        row(QString("DPH %1 %:").arg(books.station.cfsd2, 2), standardVat);
        row("Protiúčet:", counter);
        row("Neident.pl.:", interim);
    });
}

void periodRows(Books& books, Form& form, Book book, Period& accounting, Period& entry, Period earliestToStepFrom)
{
    const Dod company = books.dod.row();
    const bool isCash = book == Book::Cash;
    const bool perUnit = isCash ? company.dobdjp : company.dobdjb;
    // A separate entry period needs both settings: the company must keep periods per desk or
    // account, and let entry run ahead of accounting.
    const bool entryAhead = perUnit && (isCash ? company.dpokl_por : company.dbank_por);
    const int firstMonth = books.station.urok1.month();
    // With a fiscal year from January, a desk in 2012/03 can step back to 2012/02 and 2012/01 and
    // then stops. A bank account is held only by `earliestToStepFrom`.
    const auto stepBack = [=, &accounting] {
        // A desk never goes back from the first month of a fiscal year into the year before.
        if (accounting >= earliestToStepFrom &&
            (!isCash || (accounting.isCalendarMonth() && accounting.month() != firstMonth)))
            accounting = accounting.previous();
    };
    // Only ever moves entry back: with accounting at 2012/03, an entry period of 2012/05 becomes
    // 2012/03, while 2012/02 stays.
    const auto resetEntry = [&] { entry = std::min(entry, accounting); };
    form.row("Období:", shown(accounting).enabledIf(perUnit),
             button("-", stepBack).tip("Vrátit období o měsíc").enabledIf(perUnit));
    form.row("Pořizování:", shown(entry).enabledIf(entryAhead),
             button("-", resetEntry).tip("Vrátit pořizování do účetního období").enabledIf(entryAhead));
}

Box currencyBox(Books& books, Book book, QString& currency, const QString& question)
{
    const auto pick = [&books, &currency] {
        if (const auto picked = masterdata::hledmeny(books))
            currency = picked->mena;
    };
    const Box box = text(currency, 3).upper().named("Měna");
    // `qqmena` lives inside the handler and holds the last code accepted from the list, at first
    // the one the card opened with. A code equal to it raises no question; when the user declines
    // a change, it is put back and the focus returns to the box.
    const auto check = [=, &books, &currency, &control = box.box(), qqmena = currency]() mutable {
        if (currency != qqmena && !jistota(books, question)) {
            currency = qqmena;
            Item(control.shared_from_this()).focus();
        } else if (books.meny.find(Meny::Mena == currency)) {
            qqmena = currency;
        } else if (book == Book::Cash) {
            pick();
        } else {
            throw Refusal("Dvakrát klikněte pro výběr", Refusal::Style::Passing);
        }
    };
    return box.onLeave(check).onDoubleClick(pick);
}

std::optional<QString> askOpeningBalanceSource(Books& books, const QString& no, const QString& cancel)
{
    const QString question = "Nastavit jako počáteční stav zůstatek z minulého roku ?\n\n"
                             "Ano - použije se stav z minulého roku\n";
    // Only a plain yes goes on to the folder of last year, which the company's settings must name.
    // No means a typed balance, and cancelling ends the caller's operation through the refusal.
    const Answer answer = askOrCancel(books, question + no + '\n' + cancel, Answer::Yes);
    if (answer == Answer::Cancel)
        throw Refusal("Stav zůstal beze změny.");
    if (answer == Answer::No)
        return std::nullopt;
    const QString folder = books.dod.row().dcknihas.trimmed();
    if (folder.isEmpty())
        throw Refusal("Není zadaná cesta k minulému roku.", Refusal::Style::Stop);
    return books.station.path(folder);
}

PostingLocks lockForRecount(Books& books, Book book)
{
    try {
        return zamkni_hkf(books, letterOf(book));
    } catch (const Refusal& refusal) {
        // The user first sees why the locks were refused; the second refusal then stops the
        // caller, so nothing is computed without them.
        books.zq.show(refusal);
        throw Refusal("Přepočet nebyl proveden.", Refusal::Style::Stop);
    }
}

} // namespace obrix::posting
