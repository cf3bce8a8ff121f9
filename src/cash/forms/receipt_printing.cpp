/*
 * Prints a receipt as text or with a layout. The type of its lines decides which layout and which
 * text function belong to it, and the text one is used only when the receipt's form asks for it.
 */
#include "cash/forms/receipt_printing.h"

#include "cash/rules/text_receipt.h"
#include "framework/ui/printing.h"

namespace obrix::cash {

namespace {

/// The two ways to print one kind of receipt.
struct Style {
    QString layout;
    // Stays null for Doklpr lines, which sends them to their layout even in the Text form.
    QString (*text)(Books&, const Receipt&) = nullptr;
};

Style styleOf(const Books& books, const Receipt& receipt)
{
    const bool withCopy = receipt.form == ReceiptForm::A4WithCopy;
    if (std::holds_alternative<std::vector<Doklpr>>(receipt.lines))
        return {withCopy ? "r0poklrw" : "r0poklr5"};
    if (std::holds_alternative<std::vector<Doklph>>(receipt.lines))
        return {"r0poklhw", r0poklh};
    if (std::holds_alternative<std::vector<Doklps>>(receipt.lines))
        return {"r0poklsw", r0pokls};
    const QString usersOwn = withCopy ? "pokld4" : "pokld5";
    // An existing layout of the user's own wins: pokld4 over r0pokldw with a copy, pokld5 over
    // r0pokld5 without.
    return {ui::layoutExists(books, usersOwn) ? usersOwn : withCopy ? "r0pokldw" : "r0pokld5", r0pokld};
}

} // namespace

void printReceipt(Books& books, const Receipt& receipt, Printing printing)
{
    const Style style = styleOf(books, receipt);
    if (receipt.form == ReceiptForm::Text && style.text)
        return ui::printText(books, style.text(books, receipt), books.station.cftdd, ui::PageLength::Shortened);
    ui::tiskw(books, (printing == Printing::AtOnce ? "!" : "") + style.layout, headingRows(books, receipt), {},
              {{"radky", lineRows(books.station, receipt)}});
}

} // namespace obrix::cash
