/*
 * Posts a small set of balanced documents whose accounts, centres, jobs and partners differ enough
 * for reports to tell them apart. `postSampleYear` changes the company record first, then writes
 * the opening balances, the journal and one internal document in a single transaction. `post`
 * spreads one prepared line over several accounts, so the fields that tie the lines to their
 * document are written once. The remaining functions are separate helpers for ledger lines, a
 * shifted fiscal year and exported workbooks.
 */
#include "support/books/sample_year.h"

#include "support/books/documents.h"

namespace obrix::test {

namespace {

struct Posting {
    int ucet;
    /// Negative on the credit side.
    int amount;
    int str = 0;
    const char* zak = "";
};

// `line` is a copy that serves as a pattern, with its account, amounts, centre and job overwritten
// for each row. A posting of -30000 on 60200 becomes MD 0 and DAL 30000.
template <class Line>
void post(Table<Line>& table, Line line, std::initializer_list<Posting> postings)
{
    for (const Posting& posting : postings) {
        line.ucet = posting.ucet;
        line.md = std::max(posting.amount, 0);
        line.dal = std::max(-posting.amount, 0);
        line.str = posting.str;
        line.zak = posting.zak;
        table.append(line);
    }
}

// Stores the invoice and returns the pattern of its journal lines, linked by the stored id and
// number. `addInvoice` assigns that number, so the order of the calls decides it: the issued ones
// here get 1, 2 and 3.
Hlaknif invoiceLine(Books& books, const QString& side, Period period, int partner)
{
    const Faktury invoice = addInvoice(books, {.drufa = "01", .smefa = side});
    books.faktury.edit(invoice, [&](Faktury& row) {
        row.obdfa = period;
        row.prifa = period.firstDay().addDays(9);
        row.cfmfa = partner;
    });
    return {.dat = period.lastDay(),
            .obdobi = period,
            .pozn = "Faktura",
            .dtyp = "F" + side,
            .ddruh = "01",
            .dobdobi = period,
            .dintcis = invoice.sbofa,
            .did = invoice.id};
}

void postJournal(Books& books)
{
    const Period january(201201), february(201202), march(201203);
    // Kept in a variable because the receipt below names this invoice's id in `sid`.
    const Hlaknif first = invoiceLine(books, "O", january, 11);
    post(books.hlaknif, first, {{31100, 36000}, {60200, -30000, 101, "AB001"}, {34300, -6000}});
    post(books.hlaknif, invoiceLine(books, "D", february, 22),
         {{51800, 10400, 102, "AB002"}, {34300, 2080}, {32100, -12480}});

    // Appended directly rather than through `addBankItem`, so no row for "KB" is looked up in
    // `uctyb` and no bank balance moves.
    Platby receipt;
    receipt.id = "B1";
    receipt.datpl = QDate(2012, 2, 20);
    receipt.obdpl = february;
    receipt.banpl = "KB";
    receipt.cvupl = 2001;
    books.platby.append(receipt);
    post(books.hlaknif,
         {.dat = february.lastDay(),
          .obdobi = february,
          .pozn = "Úhrada",
          .dtyp = "BP",
          .ddruh = "KB",
          .dintcis = 2001,
          .did = receipt.id,
          .styp = "FO",
          .sid = first.did},
         {{22100, 36000}, {31100, -36000}});

    post(books.hlaknif, invoiceLine(books, "O", march, 33),
         {{31100, 14880}, {60200, -12400, 201, "CD001"}, {34300, -2480}});
    Hlaknif exported = invoiceLine(books, "O", march, 33);
    exported.export_ = true;
    post(books.hlaknif, exported, {{31100, 999}, {60200, -999, 101}});
}

} // namespace

void postSampleYear(Workstation& workstation)
{
    workstation.configure([](Dod& company) {
        company.dstr = company.dzak = true;
        company.dobdu = Period(201203);
    });
    Books& books = workstation.books;
    books.transaction([&] {
        // Added only when the chart lacks it, so the account does not appear twice.
        if (!books.anucty.find(Anucty::Aucet == 34300))
            books.anucty.append({.aucet = 34300, .anazev = "Daň z přidané hodnoty"});
        // Period 0 of the year holds the opening balances: 120000 + 50000 on debit equals 20000 +
        // 150000 on credit.
        post(books.kniha, {.zust = true, .obdobi = Period(201200)},
             {{2200, 120000}, {22100, 50000}, {8200, -20000}, {41100, -150000}});
        postJournal(books);
        books.idoklady.append({.id = "K1", .doklad = 1, .dat = QDate(2012, 3, 31), .datuskut = QDate(2012, 3, 30)});
        post(books.kniha, {.ddruh = "OD", .did = "K1", .doklad = 1, .obdobi = Period(201203), .pozn = "Odpisy"},
             {{55100, 2500, 101}, {8200, -2500}});
    });
}

// Both lines carry the same amount on opposite sides, so each call balances. Document 0 marks them
// as opening lines through `zust`.
void postToLedger(Books& books, Period period, int debit, int credit, const Decimal& amount, qint64 document)
{
    books.kniha.append({.zust = document == 0, .doklad = document, .obdobi = period, .ucet = debit, .md = amount});
    books.kniha.append({.zust = document == 0, .doklad = document, .obdobi = period, .ucet = credit, .dal = amount});
}

QStringList rowsOfWorkbook(const QString& path)
{
    // Numeric cells arrive as floats, and `%.15g` prints 1000.0 as 1000 and hides the rounding
    // noise of binary fractions.
    const QString script = R"(
import sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
for row in range(sheet.nrows):
    print('|'.join('%.15g' % cell if isinstance(cell, float) else cell for cell in sheet.row_values(row)))
)";
    return runPython(script, {path}).split('\n', Qt::SkipEmptyParts);
}

// Changes just the record it is given; run it inside `Workstation::configure` so that the
// station's variables follow.
void setYearFromJuly(Dod& company, const QString& lastYear)
{
    company.dcknihas = lastYear;
    company.dobds1 = Period(201107);
    company.dobds2 = Period(201206);
    company.dobdu1 = Period(201207);
    company.dobdu2 = Period(201306);
    company.dobdu = Period(201302);
}

} // namespace obrix::test
