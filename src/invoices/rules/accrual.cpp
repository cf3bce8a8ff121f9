/*
 * Posts the costs of a supplier invoice against an accrual account and later takes that posting
 * back. casrozl chooses by the state alone: 1 goes to release, anything else to post, both inside
 * one transaction. The journal lines of an accrual are tied together by its code, which
 * accrualPosting writes into each of them and release searches by. Nothing here stores the new
 * state with the invoice, so the caller must keep the returned Accrual and hand it in next time.
 */
#include "invoices/rules/accrual.h"

#include "framework/values/unique_names.h"
#include "posting/rules/journal_writer.h"

namespace obrix::invoices {

namespace {

using posting::PostingLine;

/// The accrual's journal lines share everything but their accounts and amounts.
posting::Posting accrualPosting(Books& books, const Fakturyr& invoice, Period period, int state, const QString& code)
{
    // The document number depends on the period alone, so all accruals of one period share it; a
    // period number of 5 would give 9000005. They are told apart by `casrozlk`, while `casrozl`
    // says whether a line posts (1) or reverses (2).
    const Dod company = books.dod.row();
    const QString symbol = QString::number(invoice.cisfa);
    return {books,
            {.pozn = company.dpozndf ? invoice.ad1fa : invoice.ad2fa,
             .dtyp = "FD",
             .ddruh = "__",
             .dobdobi = period,
             .dintcis = 9000000 + period.number(),
             .dvars = invoice.cisfa,
             .sparzn = symbol,
             .casrozl = state,
             .casrozlk = code}};
}

/// Every line of the accrual carries the invoice's variable symbol as its pairing mark.
void addLine(posting::Posting& posting, Period period, PostingLine line)
{
    line.sparzn = posting.key().sparzn;
    posting.add(period, line);
}

/// The invoice's lines on accounts of classes 5 and 6.
std::vector<PostingLine> costLines(Books& books, const Fakturyr& invoice, const Table<Doklfr>& prePosting)
{
    std::vector<PostingLine> lines;
    const QString link = invoice.kodfa.left(8);
    prePosting.all().forEach([&](const Doklfr& line) {
        // The fraction is dropped, leaving the leading digit: if `cfktr` is 100000, account 518100
        // gives 5.
        const int accountClass = line.ucet / books.station.cfktr;
        if (line.koddo.left(8) == link && (accountClass == 5 || accountClass == 6))
            lines.push_back({.ucet = line.ucet, .str = line.str, .zak = line.zak, .md = line.md, .dal = line.dal});
    });
    return lines;
}

Accrual post(Books& books, const Fakturyr& invoice, const Table<Doklfr>& prePosting, const Accrual& accrual,
             Period period)
{
    if (!invoice.muc)
        throw Refusal("Nejprve je potřeba zadat zaúčtování", Refusal::Style::Stop);
    const std::vector<PostingLine> costs = costLines(books, invoice, prePosting);
    Decimal total;
    // Costs of 1000 on the debit side and 200 on the credit side give 800. The accrual account
    // gets 800 on credit and the cost lines go in unchanged, so both sides come to 1000. Lines
    // that cancel out are refused like no lines at all.
    for (const PostingLine& line : costs)
        total += line.md - line.dal;
    if (total.isZero())
        throw Refusal("Nejsou zaúčtovány náklady.", Refusal::Style::Stop);
    const int account = books.drufakt.find(Drufakt::Drufa == invoice.drufa).value_or(Drufakt{}).uctfar;
    if (account == 0)
        throw Refusal("Není zadán účet čas. rozlišení.", Refusal::Style::Stop);

    Accrual posted = accrual;
    // An accrual posted again after a release keeps its code, so a later release sums the old
    // lines too. They do no harm: 800, its reversal of -800 and the new 800 add up to 800.
    if (accrual.crozl == 0 || accrual.crozlk.trimmed().isEmpty())
        posted.crozlk = zqsys3();
    posting::Posting lines = accrualPosting(books, invoice, period, 1, posted.crozlk);
    addLine(lines, period, {.ucet = account, .str = invoice.strfa, .dal = total});
    for (const PostingLine& line : costs)
        addLine(lines, period, line);
    lines.commit(posting::zamkni_hkf(books, "F"));
    posted.crozl = 1;
    // The first period is kept through later postings, because release compares it with the
    // current one to choose between deleting and reversing.
    posted.crozlo = accrual.crozlo.isEmpty() ? period : accrual.crozlo;
    return posted;
}

Query<Hlaknif> accrualLines(Books& books, const QString& code)
{
    return books.hlaknif.where(Hlaknif::Dtyp == "FD" && Hlaknif::Ddruh == "__" && Hlaknif::Casrozlk == code);
}

AccrualOutcome release(Books& books, const Fakturyr& invoice, const Accrual& accrual, Period period)
{
    // The locks come before the lines are read and are still held at the commit, so the sums
    // cannot go stale in between.
    const posting::PostingLocks locks = posting::zamkni_hkf(books, "F");
    if (accrual.crozlo == period) {
        // The returned Accrual is empty: state 0 and no code, so the next posting draws a new one.
        accrualLines(books, accrual.crozlk).remove();
        return {{}, "Časové rozlišení bylo zaúčtováno v tomto období.\nBYLO  V Y M A Z Á N O ."};
    }
    // One reversing line for each combination of account, `str` and `zak`, however many lines were
    // posted on it. Combinations whose sums are zero on both sides are left out below.
    std::map<std::tuple<int, int, QString>, PostingLine> sums;
    books.hlaknif.where(Hlaknif::Casrozlk == accrual.crozlk).forEach([&](const Hlaknif& line) {
        PostingLine& sum = sums[{line.ucet, line.str, line.zak}];
        sum.ucet = line.ucet;
        sum.str = line.str;
        sum.zak = line.zak;
        sum.md += line.md;
        sum.dal += line.dal;
    });
    posting::Posting lines = accrualPosting(books, invoice, period, 2, accrual.crozlk);
    for (const auto& [key, sum] : sums)
        if (!sum.md.isZero() || !sum.dal.isZero())
            addLine(lines, period, {.ucet = sum.ucet, .str = sum.str, .zak = sum.zak, .md = -sum.md, .dal = -sum.dal});
    lines.commit(locks);
    return {{.crozl = 2, .crozlk = accrual.crozlk, .crozlo = accrual.crozlo.isEmpty() ? period : accrual.crozlo},
            "Časové rozlišení bylo zaúčtováno v dřívějším období.\nBYLO  U L O Ž E N O   S T O R N O ."};
}

} // namespace

QString accrualQuestion(const Accrual& accrual)
{
    // Uses the same test as casrozl, so the question matches what will run; states 0 and 2 both
    // ask about posting.
    return accrual.crozl == 1 ? "Odúčtovat časové rozlišení ?" : "Zaúčtovat časové rozlišení ?";
}

AccrualOutcome casrozl(Books& books, const Fakturyr& invoice, const Table<Doklfr>& prePosting, const Accrual& accrual)
{
    const Period period = books.dod.row().dobdd;
    return books.transaction([&] {
        if (accrual.crozl == 1)
            return release(books, invoice, accrual, period);
        // Posting leaves the notice empty; release fills it, since the user cannot tell beforehand
        // whether lines will be deleted or reversed.
        return AccrualOutcome{post(books, invoice, prePosting, accrual, period), {}};
    });
}

} // namespace obrix::invoices
