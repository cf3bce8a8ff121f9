/*
 * Collects posting slips and lays them out as rows for printing. One slipsOf builds them from
 * buffer rows not yet stored, after checking them, the other reads stored invoices with their
 * lines. slipRows then pads each slip to a fixed height and numbers invoices, sheets and pages
 * across the whole run.
 */
#include "invoices/rules/slips.h"

#include "invoices/rules/storing.h"

namespace obrix::invoices {

using namespace posting;

namespace {

constexpr std::size_t shortSlipRows = 11, longSlipRows = 29, secondTextRow = 4;
constexpr int slipsOnSheet = 3;

// Counts the faults of all rows before refusing, so the user sees them at once: two unknown types
// and one wrong tax sum give "Druhy FA: 2 Daně: 1". One row can add to all three counts.
void requireSound(Books& books, const std::vector<Fakturyr>& rows)
{
    int types = 0, kinds = 0, sums = 0;
    for (const Fakturyr& row : rows) {
        const TaxFaults faults = kontr_dd(books, row);
        types += !books.drufakt.find(Drufakt::Drufa == row.drufa);
        kinds += faults.unknownKind;
        sums += faults.wrongSum;
    }
    const auto counted = [](const char* caption, int count) {
        return count == 0 ? QString() : caption + QString::number(count);
    };
    if (types + kinds + sums > 0)
        throw Refusal("Nalezené chyby: " + counted("Druhy FA: ", types) + counted(" Druh DD: ", kinds) +
                      counted(" Daně: ", sums) + (books.station.cfdph ? " NELZE ULOŽIT !" : ""));
}

/// An advance invoice is never posted, so its graphic slip shows the account on which it is kept.
PrePosting shownLines(const Slip& slip)
{
    const Faktury& invoice = slip.invoice;
    if (!invoice.zalohova)
        return slip.lines;
    return {lineOn(invoice.smefa == "D" ? Side::Dal : Side::Md, {invoice.anufa}, invoice.casfa)};
}

} // namespace

bool hasGraphicSlips(const Station& station)
{
    return station.cftpf == 4;
}

std::vector<Slip> slipsOf(Books& books, const Buffer& buffer, SlipChoice choice)
{
    Query<Fakturyr> chosen = buffer.rows.all();
    // Numbered ignores the user's marks and Marked ignores missing numbers; any other choice needs
    // both a mark and a number.
    if (choice != SlipChoice::Numbered)
        chosen = chosen.where(Fakturyr::Vyber);
    if (choice != SlipChoice::Marked)
        chosen = chosen.where(Fakturyr::Sbofa != 0);
    const auto rows = chosen.rows();
    requireSound(books, rows);

    std::vector<Slip> slips;
    for (Fakturyr row : rows) {
        // The row is a copy, so clearing the foreign-currency flag for an import buffer changes
        // the slip and not the buffer.
        row.cizmfa = row.cizmfa && !buffer.isImport;
        const bool withLines = row.zucfa || hasGraphicSlips(books.station);
        slips.push_back({registerRecord(books, buffer, row), withLines ? linesOf(buffer, row) : PrePosting()});
    }
    return slips;
}

std::vector<Slip> slipsOf(Books& books, const QString& side, const SlipSelection& selection)
{
    // Register numbers start again each year, so the search keeps to the fiscal year's periods.
    const Dod company = books.dod.row();
    auto chosen =
        books.faktury.where(Faktury::Smefa == side && between(Faktury::Obdfa, company.dobdu1, company.dobdu2))
            .where(selection.isInterval ? between(Faktury::Sbofa, selection.sb1, selection.sb2)
                                        : oneOf(Faktury::Sbofa, {selection.csb1, selection.csb2, selection.csb3}));
    if (!selection.druh.isEmpty())
        chosen = chosen.where(Faktury::Drufa == selection.druh);

    std::vector<Slip> slips;
    for (const Faktury& invoice : chosen.rows()) {
        Slip& slip = slips.emplace_back(Slip{invoice});
        for (const Hlaknif& line : books.hlaknif.where(Hlaknif::Did == invoice.id).rows())
            slip.lines.push_back(convertRow<PostingLine>(line));
    }
    return slips;
}

std::vector<SlipRow> slipRows(const std::vector<Slip>& slips)
{
    std::vector<SlipRow> rows;
    SlipRow row;
    int onSheet = 0;
    for (const Slip& slip : slips) {
        PrePosting lines = shownLines(slip);
        // Ten lines are padded to 11 rows, while 11 lines already make a long slip of 29. Beyond
        // 29 nothing is cut off.
        const bool isLong = lines.size() >= shortSlipRows;
        lines.resize(std::max(lines.size(), isLong ? longSlipRows : shortSlipRows));
        // Three short slips share a sheet and the fourth opens the next. A long slip opens its own
        // and fills it at once, by counting as three, so whatever follows starts another.
        if (isLong || onSheet == slipsOnSheet) {
            ++row.list;
            onSheet = 0;
        }
        onSheet += isLong ? slipsOnSheet : 1;

        ++row.faktura;
        row.strana += isLong;
        copyFields(slip.invoice, row);
        for (std::size_t place = 0; place < lines.size(); ++place) {
            copyFields(lines[place], row);
            row.text2 = place == secondTextRow;
            rows.push_back(row);
        }
        // Raised before and after a long slip, the page number is shared with neither neighbour:
        // short, long, short get n, n + 1 and n + 2.
        row.strana += isLong;
    }
    return rows;
}

} // namespace obrix::invoices
