/*
 * Lets the user choose stored documents and prints their receipts again. The form edits one
 * ReprintChoice in place, and its print control passes that choice to tiskni, which finds the
 * documents, builds each receipt and parts them by form.
 */
#include "cash/forms/reprint_form.h"

#include "cash/forms/receipt_printing.h"
#include "cash/rules/reprint.h"
#include "cash/rules/text_receipt.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/ranges.h"

namespace obrix::cash {

using namespace ui;

namespace {

/// Each layout goes through the print dialog; the text receipts follow as one job.
void tiskni(Books& books, const ReprintChoice& choice)
{
    const std::vector<Pokladna> documents = documentsToReprint(books, choice);
    // Refused before the notice goes up, so an empty choice leaves none standing.
    if (documents.empty())
        throw Refusal("Žádný doklad neodpovídá specifikaci");
    std::vector<Receipt> asText;
    notice(books, "Moment, prosím ...");
    for (const Pokladna& document : documents) {
        Receipt receipt = receiptOf(books, document);
        if (receipt.form == ReceiptForm::Text)
            asText.push_back(std::move(receipt));
        else
            printReceipt(books, receipt, Printing::ByDialog);
    }
    if (!asText.empty())
        printText(books, receiptBatch(books, asText), books.station.cftdd);
    books.zq.clearWait();
}

} // namespace

void showReprint(Books& books)
{
    ReprintChoice choice;
    // The number boxes are open only for a list and the pair below only for an interval, so just
    // one of the two can be filled at a time.
    const auto listed = [&](qint64& row) { return number(row, 6).enabledIf([&] { return !choice.byInterval; }); };
    // References into the choice, so the boxes write straight into its numbers.
    auto& [first, second, third] = choice.numbers;

    Form form(books, "Opis pokladních dokladů");
    form.row("Pokladna:", text(choice.desk, 2).upper());
    form.row("Pohyby:", options(choice.direction, {"Vše", "Příjmy", "Výdaje"}).across());
    form.row("Výběr:", options(choice.byInterval, {"Seznam", "Interval"}).across());
    form.row("Čísla dokladů:", listed(first), ",", listed(second), ",", listed(third));
    form.row("", orderedPair(number(choice.from, 6).named("Od"), number(choice.to, 6).named("Do")).enabledIf([&] {
        return choice.byInterval;
    }));
    form.row(cnt_tisk([&] { tiskni(books, choice); }));
    form.run();
}

} // namespace obrix::cash
