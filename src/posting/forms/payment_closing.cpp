/*
 * Closes a period of the cash or the bank book after asking the user. A company flag for the book
 * decides the way: without it a yes/no question closes the whole book for accounting, with it a
 * dialog chooses between closing for entry and for accounting, and gives the codes. Both closings
 * run through attemptClosing(), which turns a failure into a final refusal, so the message of
 * success is not reached then.
 */
#include "posting/forms/payment_closing.h"

#include "framework/ui/messages.h"
#include "posting/forms/closing_form.h"
#include "posting/rules/payment_closing.h"

namespace obrix::posting {

using namespace ui;

namespace {

/// "%1" stands for the month closed, the code of a desk or account, or a row's number.
struct Wording {
    QString question;
    bool proposesYes;
    // `declined` answers a "no" to the question, `cancelled` leaving the dialog.
    QString declined, cancelled, progress, unknown, entryClosed;
};

// The values are given by position, so they must follow the order of the fields; two exchanged
// strings would still compile.
Wording wordingOf(Book book)
{
    if (book == Book::Cash)
        return {"Uzavřít všechny pokladny za období %1 ?",    true,          "Uzávěrka pokladen nebyla provedena.",
                "Uzávěrka pokladen nebyla provedena.",        "Pokladna %1", "Neznámá pokladna %1.",
                "Byla uzavřena období pro pořízení pokladen."};
    return {"Přejete si uzavřít BANK.ÚČTY za období %1 ?", false,      "Uzávěrka bank.účtů nebyla provedena.",
            "Uzávěrka bankovních účtů nebyla provedena.",  "Banka %1", "Neznámá banka %1.",
            "Byla uzavřena období pro pořízení bank."};
}

/// The user first hears what stood in the way, and then that nothing was closed.
void attemptClosing(Books& books, const std::function<void()>& closing)
{
    if (!books.zq.attempt(closing))
        throw Refusal("Uzávěrka nebyla provedena.", Refusal::Style::Stop);
}

void closeForEntry(Books& books, Book book, const QStringList& codes)
{
    const Wording words = wordingOf(book);
    // Declared outside the function passed on, so that the codes can be reported after the closing
    // has ended. Unknown codes are told one by one, and the general message still follows.
    QStringList unknown;
    attemptClosing(books, [&] { unknown = closeEntryPeriods(books, book, codes); });
    for (const QString& code : unknown)
        stop(books, words.unknown.arg(code));
    oznam(books, words.entryClosed);
}

void closeForAccounting(Books& books, Book book, Period month, const ClosedCodes& codes)
{
    // Stands before attemptClosing(), so anything it throws goes to the caller without the added
    // "nebyla provedena".
    if (book == Book::Cash)
        requireSplitDocuments(books, codes);
    attemptClosing(books, [&] {
        const QString progress = wordingOf(book).progress;
        // Lives inside the attempt, so the progress window is gone before the outcome is told.
        ProgressWindow window(books, "Uzávěrka");
        closePayments(books, book, month, codes,
                      [&](const Payment& payment) { window.setText(progress.arg(payment.number)); });
    });
    oznam(books, book == Book::Cash ? "Uzávěrka proběhla."
                                    : "Uzávěrka proběhla a bylo nastaveno období " + month.next().toString() + " !");
}

} // namespace

void runPaymentClosing(Books& books, Book book)
{
    const Wording words = wordingOf(book);
    const Dod company = books.dod.row();
    // Read once, before anything is asked, so the month in the question is the month that is
    // closed.
    const Period month = openPeriodOf(book)(company);

    if (!(book == Book::Cash ? company.dobdjp : company.dobdjb)) {
        if (!jistota(books, words.question.arg(month.toString()), words.proposesYes))
            return oznam(books, words.declined);
        // Empty codes stand for the whole book here, as the question names no single desk or
        // account.
        return closeForAccounting(books, book, month, {});
    }

    const auto choice = askClosing(books, book, month);
    if (!choice)
        oznam(books, words.cancelled);
    else if (choice->isForEntry)
        closeForEntry(books, book, choice->codes);
    else
        closeForAccounting(books, book, month, choice->codes);
}

} // namespace obrix::posting
