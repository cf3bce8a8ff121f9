/*
 * Asks for a range of periods, a kind of return and an output, then runs that output, as often as
 * the user likes. tiskni picks the path: the two returns and the three document lists get their
 * rows from collect, which also tells the user what was left out. The EC sales list and the
 * reverse-charge statement take just the range and go to their own forms, so the chosen kind has
 * no effect on them.
 */
#include "vat/forms/vat_dialog.h"

#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/values/text.h"
#include "vat/forms/ec_sales_form.h"
#include "vat/forms/return_form.h"
#include "vat/forms/statement_form.h"

namespace obrix::vat {

using namespace ui;

namespace {

/// `volxx`
enum class Output { Return17, Documents, Summary, EcSalesList, Return16, OffReturn, ReverseCharge };

// The dialog binds its boxes straight to these fields. Its list of outputs is matched to Output by
// position, so a new output needs its text at the same place in danes.
struct Request {
    TaxPeriod range;
    Output output = Output::Return17;
    ReturnKind kind = ReturnKind::Regular;
};

void warnOfOtherReturns(Books& books, std::map<QString, int> counts)
{
    QStringList lines{"Některé doklady jsou zařazeny do jiného zdaňovacího období",
                      "nebo do dodatečného daňového přiznání",
                      "a nebudou tedy zahrnuty do tohoto daňového přiznání:", ""};
    // The map holds counts by source letter, and a source without an entry is listed with 0.
    // Reading through [] adds such entries, which is why the counts come in as a copy.
    for (const auto& [source, text] : {std::pair{"P", "Pokladní doklady: "},
                                       {"B", "Doklady v bance: "},
                                       {"D", "Dodavatelské faktury: "},
                                       {"O", "Odběratelské faktury: "},
                                       {"J", "Jiné daňové doklady: "}})
        lines << text + QString::number(counts[source]);
    warn(books, lines.join('\n'), books.zq.fmtext);
}

/// Collects the rows of an output, and tells the user what is not among them.
std::vector<Dane> collect(Books& books, const Request& request)
{
    const Collection collection = doklady(books, request.range, request.kind);
    // This warning comes before the choice of rows, so the list of documents off the return gives
    // it, too.
    if (!collection.claimedElsewhere.empty())
        warnOfOtherReturns(books, collection.claimedElsewhere);
    // Leaves before the count below, which would announce the very kind of document that this list
    // shows.
    if (request.output == Output::OffReturn)
        return collection.offReturn;
    if (collection.keptOff > 0)
        oznam(books, "Počet daňových dokladů mimo přiznání je: " + padLeft(collection.keptOff, 10) + '.');
    return collection.onReturn;
}

/// Prints a list of the documents, or their summary.
void prehled(Books& books, const Request& request, const QString& layout)
{
    // Must outlive the print call, since the nazdd column looks up names in it.
    const Kinds kinds(books);
    const auto list = documentList(kinds, collect(books, request));
    // An empty list gives a notice and no report.
    if (list.empty())
        return notice(books, "Není zadána žádná položka");
    // Summary condenses the same list by summaryOf, while the other outputs print it document by
    // document. dp_druh counts from 1 in the report, so the first kind is passed as 1.
    tiskw(books, layout,
          Dataset::of(request.output == Output::Summary ? summaryOf(list) : list,
                      {{"nazdd", [&](const Dane& row) { return kinds.nameOf(row.drd); }}}),
          {{"obdobi", request.range.toString()}, {"dp_druh", static_cast<int>(request.kind) + 1}});
}

void makeReturn(Books& books, const Request& request, const ReturnSheet& sheet)
{
    // computeReturn puts the kinds it does not know into unknownKinds. They are reported one by
    // one ahead of showReturn.
    TaxReturn made = computeReturn(books, sheet, collect(books, request), request.range, request.kind);
    for (const QString& kind : made.unknownKinds)
        stop(books, "Chybný druh daňového dokladu " + kind);
    showReturn(books, made);
}

/// Runs the chosen output.
void tiskni(Books& books, const Request& request)
{
    // Has no default, so a compiler that checks enum switches can point out an output without a
    // case.
    switch (request.output) {
    case Output::Return17:
        return makeReturn(books, request, sheet17());
    case Output::Documents:
        return prehled(books, request, "r0danew");
    case Output::Summary:
        return prehled(books, request, "r1danew");
    case Output::EcSalesList:
        return hlas_eu(books, request.range);
    case Output::Return16:
        return makeReturn(books, request, sheet16());
    case Output::OffReturn:
        return prehled(books, request, "r0d_mimo");
    case Output::ReverseCharge:
        return fmpdp_res(books, pdp_zaz(books, request.range));
    }
}

} // namespace

void danes(Books& books)
{
    // A copy of the company row, which gives the starting period and the coefficient shown
    // read-only below.
    Dod company = books.dod.row();
    Request request{{company.dobd, company.dobd}};

    // Kept in a variable because the print callback needs this box again to set the focus.
    const Box outputs = options(request.output, {"Přiznání - vzor 17 (2011-2012)", "Doklady", "Souhrny",
                                                 "Souhrnné hlášení", "Přiznání - vzor 16 (2010)",
                                                 "Doklady mimo přiznání", "Přehledy k přenes. daň. povinnosti"});

    Form form(books, "Období pro výběr daňových dokladů");
    form.row("Období (RRRR/MM):", periodRange(request.range.from, request.range.to));
    form.beside([&] {
        form.group("Tvar sestavy:", [&] { form.row(outputs); });
        form.group("Přiznání:", [&] {
            form.row(options(request.kind, {"Řádné", "Opravné", "Dodatečné"}).across(false));
        });
    });
    form.section([&] { form.row("Nastavený zálohový koeficient:", number(company.dph_kz, 7, 2).readOnly()); });
    form.row(cnt_tisk([&] {
        tiskni(books, request);
        // Back from the statement, the keys start at the choice of output.
        if (request.output == Output::ReverseCharge)
            outputs.focus();
    }));
    form.run();
}

} // namespace obrix::vat
