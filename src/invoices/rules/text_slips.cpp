/*
 * Sets slips out as plain text in a frame 72 columns wide. Each slip becomes a list of lines: a
 * head, its postings and a foot with their sums. r0faktk strings these lists together, fills short
 * slips up with empty lines and ends each page with a form feed. The widths within a line add up
 * to the frame, so a change to one needs another to make up for it.
 */
#include "invoices/rules/text_slips.h"

#include "framework/values/text.h"

namespace obrix::invoices {

using namespace posting;

namespace {

// A slip takes 11 lines and one more for each posting: with 10 postings it fills its 21, and three
// such slips take 63 of the 64.
constexpr int slipsOnPage = 3, slipLines = 21, pageLines = 64;

QString blanks(int count)
{
    return QString(count, u' ');
}

/// A great amount gives up its grouping before it breaks the frame.
QString amountText(const Decimal& amount, int width = 13)
{
    // Ungrouped, 1234567890.00 just fills the 13 columns.
    const QString grouped = amount.grouped(2);
    return padLeft(grouped.size() <= width ? grouped : amount.toString(2), width);
}

QString lineText(const Station& station, const PostingLine& line)
{
    const auto sideText = [](const Decimal& amount) { return amount.isZero() ? blanks(13) : amountText(amount); };
    const QString account = line.ucet == 0 ? QString() : accountText(station, line.ucet);
    // An account of 6 characters gets (9 - 6) / 2 = 1 blank before it and 2 after.
    return "|" + padRight(blanks((9 - static_cast<int>(account.size())) / 2) + account, 9) +
           (line.str == 0 ? blanks(3) : padLeft(line.str, 3)) + " " + sideText(line.md) + " " + sideText(line.dal) +
           "  " + padRight(line.zak.isEmpty() ? line.sparzn : line.zak, 10) + "  |       |       |";
}

QStringList headOf(const Dod& company, const Faktury& invoice)
{
    const QString currency = invoice.kursfa.isZero()
                                 ? blanks(26)
                                 : amountText(invoice.casmfa, 12) + " " + padRight(invoice.menafa, 3) + "/" +
                                       padLeft(invoice.kursfa.toString(3), 9);
    return {QString(72, u'-'),
            "| " + padRight(company.dna1, 20) + " | Vars: " + padLeft(invoice.cisfa, 10) +
                "      Faktura: " + padRight(invoice.drufa, 2) + "/" + padLeft(invoice.sbofa, 6) + "      |",
            "| " + padRight(company.dna2, 20) + " | " + padRight(invoice.ad1fa, 20) +
                "  Částka:" + amountText(invoice.casfa) + " Kč |",
            // A great currency amount takes the room it lacks from the partner's second line.
            "| " + blanks(20) + " | " + padRight(invoice.ad2fa, 46 - static_cast<int>(currency.size())) + currency +
                "|"};
}

QStringList slipText(const Station& station, const Dod& company, const Slip& slip)
{
    const QString rule = "|" + QString(70, u'-') + "|";
    QStringList text = headOf(company, slip.invoice);
    text << rule << "|   Účet   Stř.     Má dáti          Dal   Zak./sp.zn. | Zaúčt.| Schv. |" << rule;
    Decimal md, dal;
    // A slip without postings still gets one blank row.
    for (const PostingLine& line : slip.lines.empty() ? PrePosting(1) : slip.lines) {
        text << lineText(station, line);
        md += line.md;
        dal += line.dal;
    }
    // The sums start after 2 + 12 = 14 columns, right under the amounts of the postings.
    const QString sums = "| " + padRight(station.uz_jmeno, 12) + amountText(md) + " " + amountText(dal) + blanks(12) +
                         "  |  " + dateText(station.datum) + "   |";
    return text << rule << sums << rule << "| Poznámky o opravách tohoto dokladu:" + blanks(34) + "|";
}

} // namespace

QString r0faktk(Books& books, const std::vector<Slip>& slips)
{
    const Dod company = books.dod.row();
    // The empty first entry puts a line break before the first slip, like the one that follows a
    // form feed on later pages.
    QStringList text{QString()};
    qsizetype pageStart = text.size();
    for (std::size_t count = 1; count <= slips.size(); ++count) {
        const qsizetype slipStart = text.size();
        text += slipText(books.station, company, slips[count - 1]);
        if (count == slips.size() || count % slipsOnPage == 0) {
            text << "\f";
            pageStart = text.size();
        } else {
            text.resize(std::max(text.size(), std::min(slipStart + slipLines, pageStart + pageLines)));
        }
    }
    return text.join("\r\n");
}

} // namespace obrix::invoices
