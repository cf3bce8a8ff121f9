/*
 * Lays out receipts as plain text in fixed columns, with the frame drawn in characters. Frame
 * supplies the head and foot; between them r0pokld() puts the kind of document and its posting,
 * while r0poklh() and r0pokls() put a table of their lines. The three differ in where the line
 * break stands: r0pokld() puts it first, the vouchers last, and receiptBatch() relies on the
 * former. Column widths are literal numbers that add up to `width`, so a change to one piece has
 * to be made up in another piece of the same line.
 */
#include "cash/rules/text_receipt.h"

#include "framework/values/amount_in_words.h"
#include "framework/values/text.h"
#include "masterdata/rules/accounts.h"

namespace obrix::cash {

using posting::PostingLine;
using posting::PrePosting;

namespace {

// The rules are drawn from this number, but the text lines reach 72 by their own literals, so
// changing it alone would break the frame.
constexpr int width = 72;
constexpr char lineBreak[] = "\r\n";

// The two boxes at the right edge in which the posting is signed.
constexpr char signatureHeads[] = "| Zaúčtoval | Schválil |";
// These two strings and signatureDate() are 24 characters wide alike, which besideSignatures()
// counts on.
constexpr char signatureRoom[] = "|           |          |";

QString signatureDate(const Station& station)
{
    return u'|' + padRight(dateText(station.datum), 10) + " |          |";
}

// The bar and the text fill 48 columns and the signature boxes the other 24, which makes 72.
QString besideSignatures(const QString& text, const QString& signatures)
{
    return padRight(u'|' + text, 48) + signatures;
}

QString blanks(int count)
{
    return {count, u' '};
}

QString dashes(int count)
{
    return {count, u'-'};
}

QString innerRule()
{
    return u'|' + dashes(width - 2) + u'|';
}

QString amountText(const Decimal& amount, int columns = 13)
{
    return padLeft(amount.grouped(), columns);
}

/// The lines that all three kinds of receipt have.
class Frame {
public:
    // The frame refers to the station and the document instead of copying them, so the books and
    // the receipt must outlive it. The heading is worked out once here and kept by value.
    Frame(Books& books, const Receipt& receipt)
        : station_(books.station), document_(receipt.document), heading_(ReceiptHeading::of(books, receipt))
    {}

    const ReceiptHeading& heading() const { return heading_; }

    // The pieces shared with voucherHead() have different lengths, and the filler after them
    // closes the line. For example, desk() takes 58 columns and date() 14, while street() takes 23
    // and is followed by a bar, 47 dashes and a bar: 72 both times.
    QStringList ordinaryHead() const
    {
        const QString text =
            QString("%1 %2 %3")
                .arg(QString::number(document_.cfmpo), document_.nazpo.trimmed(), document_.naz2po.trimmed());
        return {rule(),
                title() + padLeft(heading_.number, 6) + " |  Ze dne:   |",
                desk() + date(),
                street() + u'|' + dashes(47) + u'|',
                town() + blanks(27) + u'|',
                rule(),
                "| Popis: " + padRight(text, 61) + " |",
                amount({}),
                words(),
                innerRule()};
    }

    /// `role` names the person whom the description holds.
    QStringList voucherHead(const QString& role, const QString& columnHeads) const
    {
        // The number gets 19 columns here against 6 in ordinaryHead(), so the date box moves down
        // to the street and town lines.
        return {rule(),
                title() + u' ' + padRight(heading_.number, 19) + u'|',
                desk() + dashes(13) + u'|',
                street() + dashes(35) + "|  Ze dne:   |",
                town() + blanks(14) + date(),
                rule(),
                amount(u' ' + role + u' ' + document_.naz2po.left(20)),
                words(),
                innerRule(),
                columnHeads,
                innerRule()};
    }

    QStringList foot() const
    {
        // The station's user is the one who received the money on a receipt and the one who paid
        // it out on an expense; the other name is left blank to be filled in by hand. The two
        // fields take 20 and 16 columns in either order, so the line keeps its length.
        const QString user = padRight(station_.uz_jmeno, 20), other = blanks(16);
        return {innerRule(),
                "|Dne " + padRight(dateText(station_.datum), 10) + " | Přijal: " + (heading_.isReceipt ? user : other) +
                    "| Vydal: " + (heading_.isReceipt ? other : user) + u'|',
                dashes(width)};
    }

private:
    // A receipt is ruled with plus signs and an expense with minus signs, which tells the two
    // apart at a glance.
    QString rule() const { return {width, heading_.isReceipt ? u'+' : u'-'}; }
    QString title() const
    {
        return "| " + padRight(heading_.company.dna1, 30) +
               (heading_.isReceipt ? " | Příjmový doklad:" : " | Výdajový doklad:");
    }
    QString desk() const
    {
        return "| " + padRight(heading_.company.dna2, 30) + " | " + padRight(document_.oznpo, 2) + u' ' +
               padRight(heading_.deskName, 20);
    }
    QString date() const { return "| " + padRight(dateText(document_.datpo), 10) + " |"; }
    QString street() const { return "| " + padRight(heading_.company.duli, 20) + u' '; }
    QString town() const
    {
        return "| " + padRight(heading_.company.dobe, 20) + " | DIČ: " + padRight(heading_.company.ddic, 14);
    }
    QString amount(const QString& before) const
    {
        // An amount wider than its column takes the blanks before it, so that the frame stays closed.
        const QString amount = amountText(heading_.amount, 12);
        // Text and amount share 61 columns. An amount of 14 characters, two over its column, cuts
        // the text from 49 to 47.
        return u'|' + padRight(before, 49 - int(amount.size() - 12)) + "Částka: " + amount + " |";
    }
    // Asterisks fill the field behind the words, so no blank is left there to write in. The last
    // argument makes Qt cut longer words at 61 characters, which keeps the right bar in its place.
    QString words() const { return "| Slovy: " + cslovy(heading_.amount).leftJustified(61, u'*', true) + " |"; }

    const Station& station_;
    const Pokladna& document_;
    ReceiptHeading heading_;
};

// How much of the signature boxes is drawn here depends on what follows. An "F" document gets no
// posting block from r0pokld(), so its three lines hold the boxes whole. A "U" document gets just
// their heads, and postingBlock() goes on with the date. A "D" document needs the full width for
// its VAT table, so postingBlock() draws its heads too.
QStringList kindLines(const Station& station, const Pokladna& document, const QString& taxKindName)
{
    const QString symbol = padLeft(document.cispo, 10);
    if (document.typpo == "F")
        return {besideSignatures(" Platba faktury var.s.: " + symbol, signatureHeads),
                besideSignatures({}, signatureDate(station)), besideSignatures({}, signatureRoom)};
    if (document.typpo == "U")
        return {besideSignatures(" Univerzální doklad:", signatureHeads)};
    if (document.typpo != "D")
        return {};
    // The amount columns widen to the widest of their amounts, and the text on the left gives them the room.
    int bases = 13, vats = 13;
    for (const Decimal& base : {document.caspo0, document.caspo1, document.caspo2})
        bases = std::max(bases, int(base.grouped().size()));
    for (const Decimal& vat : {document.danpo1, document.danpo2})
        vats = std::max(vats, int(vat.grouped().size()));
    // What the columns gain over 13 is taken from the text. A base of 15 characters with VAT
    // amounts of up to 13 leaves 34 columns on the left instead of 36.
    const int left = 36 - (bases - 13) - (vats - 13);
    const auto rate = [&](const QString& before, int percent, const Decimal& base, const Decimal& vat) {
        return padRight(before, left) + "|  " + padLeft(percent, 2) + "%:" + amountText(base, bases) + u' ' +
               amountText(vat, vats) + " |";
    };
    // The blanks after the VAT heading are the VAT width less 5, which brings the closing bar
    // under that of the rate lines: 7 + 8 columns here equal 1 + 13 + 1 there.
    return {padRight("| Daňový doklad:", left) + "| Osv.:" + amountText(document.caspo0, bases) +
                "   DPH:" + blanks(vats - 5) + u'|',
            rate("| Číslo: " + symbol, station.cfsd1, document.caspo1, document.danpo1),
            rate("| " + padRight(document.dddpo, 2) + u' ' + taxKindName.left(20), station.cfsd2, document.caspo2,
                 document.danpo2)};
}

QString postingText(const Station& station, const PostingLine& line)
{
    const QString account = masterdata::accountText(station, line.ucet);
    // The account is centred in eight columns: one of three characters gets (8 - 3) / 2 = 2 blanks
    // before it. A centre of 0 stands for none and is left blank, not printed as 0.
    return u' ' + padRight(blanks((8 - int(account.size())) / 2) + account, 10) +
           (line.str == 0 ? blanks(3) : padLeft(line.str, 3)) + blanks(3) + amountText(line.md) + blanks(2) +
           amountText(line.dal);
}

QStringList postingBlock(const Station& station, const Pokladna& document, const PrePosting& postings)
{
    // The other kinds have had the heads of the signatures on their kind line.
    QStringList signatures{signatureDate(station)};
    if (document.typpo == "D")
        signatures.push_front(signatureHeads);

    // The heads of the columns count as the first text, so a size of 1 below means that no posting
    // had an amount.
    QStringList texts{"   Účet    Stř.      Má dáti           Dal"};
    for (const PostingLine& line : postings)
        if (posting::hasAmount(line))
            texts.push_back(postingText(station, line));
    if (texts.size() == 1) {
        texts = {" Odložené účtování"};
        // Empty rows are added as room for posting by hand: a "D" document, with two signature
        // rows, gets 10 rows in all, the others 9.
        texts.resize(signatures.size() + 8);
    }

    QStringList lines{innerRule()};
    // Rows past the last signature row fall back to empty boxes. There are at least two texts by
    // now, so the heads and the date of a "D" document are both printed.
    for (qsizetype i = 0; i < texts.size(); ++i)
        lines.push_back(besideSignatures(texts[i], signatures.value(i, signatureRoom)));
    return lines;
}

/// The VAT rates of an item in its column of four characters.
QString sazba_dph(const Station& station, const Decimal& vat1, const Decimal& vat2)
{
    // The percent sign is added when exactly one of the two VAT amounts is non-zero; with both or
    // neither it is left out.
    return padRight(ratesText(station, vat1, vat2, u',') + (vat1.isZero() != vat2.isZero() ? "%" : ""), 4);
}

} // namespace

QString r0pokld(Books& books, const Receipt& receipt)
{
    const Frame frame(books, receipt);
    QStringList lines = frame.ordinaryHead() + kindLines(books.station, receipt.document, frame.heading().taxKindName);
    // An "F" document is not asked for its postings. For the other kinds `receipt.lines` must hold
    // a PrePosting, or std::get throws.
    if (receipt.document.typpo != "F")
        lines += postingBlock(books.station, receipt.document, std::get<PrePosting>(receipt.lines));
    return lineBreak + (lines + frame.foot()).join(lineBreak);
}

// `receipt.lines` must hold the Doklph lines, or std::get throws. An amount wider than 13 takes
// its extra columns from the customer's name: 15 characters leave the name 18 columns of its 20.
QString r0poklh(Books& books, const Receipt& receipt)
{
    const Frame frame(books, receipt);
    QStringList lines =
        frame.voucherHead("Řidič:", "| Č.dokl. | Var.symb. | Odběratel" + blanks(23) + "|  Částka v Kč |");
    for (const Doklph& line : std::get<std::vector<Doklph>>(receipt.lines)) {
        const QString paid = amountText(line.uhrada);
        lines.push_back("| " + padLeft(line.cvupo, 7) + " |" + padLeft(line.cisfa, 10) + " | " +
                        padLeft(line.cfmfa, 10) + u' ' + padRight(line.ad1fa, 20 - int(paid.size() - 13)) + " |" +
                        paid + " |");
    }
    return (lines + frame.foot()).join(lineBreak) + lineBreak;
}

// `receipt.lines` must hold the Doklps items. The amounts are printed without grouping, in 12 and
// 10 columns, and both take what they need beyond that from the description: an amount of 13
// characters and a VAT of 11 leave it 17 columns instead of 19.
QString r0pokls(Books& books, const Receipt& receipt)
{
    const Frame frame(books, receipt);
    QStringList lines =
        frame.voucherHead("Prac.:", "| Č.dokl.| Popis" + blanks(13) + "| Účet    | Částka v Kč | DPH |  DPH v Kč |");
    for (const Doklps& item : std::get<std::vector<Doklps>>(receipt.lines)) {
        const QString centre = item.sstred == 0 ? QString() : u'/' + QString::number(item.sstred);
        const QString amount = padLeft(item.scastv.toString(2), 12),
                      vat = padLeft((item.sdan1 + item.sdan2).toString(2), 10);
        lines.push_back("| " + padLeft(item.cvupo, 7) + u'|' +
                        padRight(item.snaz, 19 - int(amount.size() - 12) - int(vat.size() - 10)) + u'|' +
                        padRight(QString::number(item.sucet) + centre, 9) + u'|' + amount + " | " +
                        sazba_dph(books.station, item.sdan1, item.sdan2) + u'|' + vat + " |");
    }
    return (lines + frame.foot()).join(lineBreak) + lineBreak;
}

QString receiptBatch(Books& books, const std::vector<Receipt>& receipts)
{
    QString text;
    for (std::size_t count = 1; count <= receipts.size(); ++count) {
        text += r0pokld(books, receipts[count - 1]);
        // A page ends after each third receipt and after the last one. Four receipts give two form
        // feeds, and three give one, since both conditions meet on the same receipt. The line
        // break comes first because r0pokld() ends without one. No receipts give an empty text,
        // without a form feed.
        if (count % 3 == 0 || count == receipts.size())
            text += lineBreak + QString(u'\f');
    }
    return text;
}

} // namespace obrix::cash
