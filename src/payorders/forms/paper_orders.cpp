/*
 * Prints the payments of a run as paper orders, after asking for the payer's account, bank and
 * number of copies. The payments are sorted by date and collected into a page, which is printed
 * and emptied when it is full, when the date changes and at the end. Only pages that were really
 * printed are counted, and that count decides whether the whole print succeeded.
 */
#include "payorders/forms/paper_orders.h"

#include "framework/ui/forms.h"
#include "framework/ui/printing.h"

namespace obrix::payorders {

using namespace ui;

namespace {

constexpr int pageRows = 15;

/// The payer's account, bank and copies of one print.
struct Payer {
    QString qqucet, qqbank;
    int qqpoc = 1;
};

/// `pprikt`: true for "tisk".
bool askPayer(Books& books, Payer& payer)
{
    Form form(books, "Příprava příkazů k úhradě");
    form.row("Účet:", text(payer.qqucet, 23));
    form.row("Banka:", text(payer.qqbank, 20).mask("!"));
    form.row("Kopií:", number(payer.qqpoc, 2).range(1, 99));
    form.buttons(okButton("tisk"), cancelButton("konec"));
    return form.run();
}

// Collects rows into one page at a time and counts the pages offered and printed. The payer is
// held by reference and must outlive it.
class PaperPrint {
public:
    PaperPrint(Books& books, const Payer& payer) : books_(books), payer_(payer) {}

    /// `tiprikaz`: prints the page collected so far, one order alone or a collective order of 15 rows.
    void printPage()
    {
        if (page_.empty())
            return;
        // The warning comes before each page but the first, and counts pages offered, even those
        // whose dialog the user closed.
        if (offered_++ > 0)
            oznam(books_, "P O Z O R !   Následuje tisk další strany !");
        // Whether the order is single and what it adds up to are settled before the padding. A
        // page of 7 payments then gets 8 empty rows to fill the form; a page of one is printed by
        // the other layout and not padded.
        const bool single = page_.size() == 1;
        Decimal sucas;
        for (const Uhradyo& row : page_)
            sucas += row.zbyfa;
        while (!single && std::ssize(page_) < pageRows)
            page_.emplace_back();
        const report::Values values{{"qqucet", payer_.qqucet}, {"qqbank", payer_.qqbank},
                                    {"qqpoc", payer_.qqpoc},   {"sucas", sucas},
                                    {"datum", date_},          {"dnpp", books_.dod.row().dnpp.trimmed()}};
        // The layouts print `qqpoc` copies of the page.
        // Only a page that went to the printer counts: the user may close its dialog without printing.
        if (tiskw(books_, single ? "tiprejw" : "tiprew", Dataset::of(page_), values))
            ++printed_;
        page_.clear();
    }

    /// `pprikt`: pages by payment date, at most 15 items each.
    void printAll(std::vector<Uhradyo> marked)
    {
        // A stable sort keeps payments of the same date in the order of the list.
        std::ranges::stable_sort(marked, {}, &Uhradyo::splfa);
        if (!marked.empty())
            date_ = marked.front().splfa;
        for (const Uhradyo& row : marked) {
            // With 16 payments on one date and 3 on the next, the pages hold 15, 1 and 3, and the
            // second is printed as a single order.
            if (std::ssize(page_) == pageRows || row.splfa != date_) {
                printPage();
                date_ = row.splfa;
            }
            page_.push_back(row);
        }
        // Prints the last page, which nothing in the loop has closed; with no payments the page is
        // empty and nothing is printed.
        printPage();
    }

    int printed() const { return printed_; }

private:
    Books& books_;
    const Payer& payer_;
    std::vector<Uhradyo> page_;
    QDate date_;
    int offered_ = 0, printed_ = 0;
};

} // namespace

bool printPaperOrders(Books& books, PaymentRun& run, const std::vector<Uhradyo>& payments)
{
    run.dotaz = u' ';
    const Dod company = books.dod.row();
    // Empty settings are filled from the company's own account and bank, and zero copies become
    // one. These defaults are stored before the dialog opens, so they remain even if it is left.
    const Dodf settings = books.dodf.edit([&](Dodf& row) {
        if (row.ductp.trimmed().isEmpty())
            row.ductp = company.duct;
        if (row.dbanp.trimmed().isEmpty())
            row.dbanp = company.dban;
        if (row.dpocpp == 0)
            row.dpocpp = 1;
    });
    Payer payer{settings.ductp, settings.dbanp, settings.dpocpp};
    if (!askPayer(books, payer))
        return false;
    // The answers are kept as the offer for the next print, whether or not a page is then printed.
    books.dodf.edit([&](Dodf& row) {
        row.ductp = payer.qqucet;
        row.dbanp = payer.qqbank;
        row.dpocpp = payer.qqpoc;
    });
    std::vector<Uhradyo> marked;
    for (const Uhradyo& payment : payments)
        if (payment.ano == "A")
            marked.push_back(payment);
    PaperPrint print(books, payer);
    print.printAll(marked);
    if (marked.empty()) {
        oznam(books, "Nenašel jsem žádné položky pro tisk !");
        return false;
    }
    if (print.printed() == 0)
        return false;
    run.inic = false;
    oznam(books, "Bylo vytištěno " + QString::number(print.printed()) + " stran příkazů.");
    return true;
}

} // namespace obrix::payorders
