/*
 * Finds the posting mismatches of a book and prints them in the layout given by the caller.
 */
#include "posting/forms/posting_check_report.h"

#include "framework/ui/messages.h"
#include "framework/ui/printing.h"
#include "posting/rules/posting_check.h"

namespace obrix::posting {

void printPostingCheck(Books& books, Book book, const QString& layout)
{
    // Called on the spot, so the progress window closes before printing starts.
    auto rows = [&] {
        ui::ProgressWindow window(books, "Kontrola zaúčtování");
        return postingMismatches(books, book, window.progress());
    }();
    ui::tiskw(books, layout, Dataset::of(std::move(rows)));
}

} // namespace obrix::posting
