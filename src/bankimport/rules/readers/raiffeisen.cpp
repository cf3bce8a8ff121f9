/*
 * Turns each line into one row from two sources: fixed columns up to 175, then a tail of separated
 * fields from column 176. The columns give the own account, date, amount and movement; the
 * movement and the "FT" mark then decide which tail fields hold the counter account, text and
 * symbols. The counter account is built before the text, because a missing text is looked up among
 * the partners by that account.
 */
#include "bankimport/rules/readers/readers.h"

#include "framework/formats/code_page.h"

#include <map>

namespace obrix::bankimport::readers {

namespace {

constexpr char separator = 4;

/// `tab_string`: the text between the (n-1)-th and the n-th separator, when that closes within 100 characters.
QByteArray tailField(const QByteArray& tail, int n)
{
    // Starting at -1 lets field 1 begin at the first byte, as if a separator stood before it. A
    // field without a closing separator comes back empty, and so does one of 100 characters or
    // more.
    qsizetype open = -1;
    for (int i = 1; i < n; ++i) {
        open = tail.indexOf(separator, open + 1);
        if (open < 0)
            return {};
    }
    const qsizetype close = tail.indexOf(separator, open + 1);
    if (close < 0 || close - open > 100)
        return {};
    return tail.mid(open + 1, close - open - 1);
}

/// `rf_xuct`: "19-1234567-890" of twelve digits, "1234567-890" of ten.
QByteArray accountText(const QByteArray& digits)
{
    if (digits.size() > 10)
        return digits.left(digits.size() - 10) + '-' + digits.mid(digits.size() - 10, 7) + '-' + digits.right(3);
    // With fewer than three digits nothing precedes the hyphen: "12" gives "-12".
    return digits.left(std::max<qsizetype>(0, digits.size() - 3)) + '-' + digits.right(3);
}

/// `zkr_bank`: the code of a bank's abbreviation, trailing blanks aside; one not listed stays as it is.
QByteArray bankCode(const QByteArray& abbreviation)
{
    static const std::map<QByteArray, QByteArray> codes{
        {"KOMB", "0100"}, {"CEKO", "0300"}, {"ZIBA", "0400"}, {"AGBA", "0600"}, {"CNBA", "0710"}, {"CSPO", "0800"},
        {"SOGE", "1900"}, {"CMHB", "2100"}, {"BHAN", "2200"}, {"EXPA", "2400"}, {"INPA", "2500"}, {"CITI", "2600"},
        {"CABV", "2700"}, {"KOBP", "3300"}, {"UNBO", "3400"}, {"INGB", "3500"}, {"BVBE", "3800"}, {"BNDB", "4000"},
        {"CMZR", "4300"}, {"GIBA", "4400"}, {"PLBA", "4600"}, {"CRLY", "5000"}, {"INBA", "5100"}, {"ABNA", "5400"},
        {"RZBC", "5500"}, {"POBN", "5800"}, {"PMBA", "6000"}, {"ICBN", "6100"}, {"COBA", "6200"}, {"SUBACA", "6700"},
        {"VBOE", "6800"}, {"DEUT", "7910"}, {"SPWT", "7940"}, {"ARSS", "7950"}, {"CMSS", "7960"}, {"SSWT", "7970"},
        {"VSPO", "7990"}, {"DRBW", "8030"}, {"SMWR", "8040"}, {"CSST", "8060"}, {"HYPS", "8070"}, {"CEXB", "8090"},
        {"MIDL", "8150"}};
    QByteArray key = abbreviation;
    while (key.endsWith(' '))
        key.chop(1);
    const auto found = codes.find(key);
    return found == codes.end() ? abbreviation : found->second;
}

QString partnerOf(const std::vector<Afm>& partners, const QString& account)
{
    // The first partner with the account ends the search, even if its name is blank. Blank account
    // fields are passed over, so they match nothing.
    for (const Afm& partner : partners) {
        for (const QString& field : {partner.fuct, partner.fuct2, partner.fuct3}) {
            if (!field.trimmed().isEmpty() && field.trimmed() == account)
                return partner.fna1.trimmed();
        }
    }
    return {};
}

QString fromDos(const QByteArray& field)
{
    return textOf(formats::encode(formats::decode(field, formats::CodePage::Dos852)));
}

} // namespace

std::vector<ReaderRow> raiffeisen(const StatementFile& file, const std::vector<Afm>& partners)
{
    // Sorted by fcis on a copy, so that of several partners sharing an account partnerOf finds the
    // one with the lowest fcis.
    std::vector<Afm> byNumber = partners;
    std::ranges::stable_sort(byNumber, {}, &Afm::fcis);
    std::vector<ReaderRow> rows;
    for (int index = 0; index < int(file.lines().size()); ++index) {
        const QByteArray& line = file.lines()[index];
        const int n = index + 1;
        file.requireWhole(n, 176);
        ReaderRow row;
        row.kl_banka = 5500;
        const QByteArray own = bytesAt(line, 1, 35).trimmed();
        // The last ten characters are the number and what precedes them the prefix:
        // "0000191234567890" gives 19 and 1234567890.
        row.kl_predc = own.size() > 10 ? fixedNumber(file, n, own.chopped(10), 6, "předčíslí účtu") : 0;
        row.kl_nucet = fixedNumber(file, n, own.right(10), 10, "číslo účtu");
        row.kl_ucet = ucet(row.kl_predc, row.kl_nucet, row.kl_banka);
        row.mena = textOf(bytesAt(line, 36, 3), 3);
        row.c_vypisu = int(fixedNumber(file, n, bytesAt(line, 44, 5), 5, "číslo výpisu") % 1000);
        row.d_vypisu = rrrrmmdd(QString::fromLatin1(bytesAt(line, 49, 8)));
        const QByteArray movement = bytesAt(line, 73, 2);
        const bool debit = movement == "D " || movement == "RC";
        // Column 87 is left out between the two parts, so "000000001234" and "50" are read as
        // 123450 hundredths, 1234.50.
        row.castka = fixedHundredths(file, n, bytesAt(line, 75, 12) + bytesAt(line, 88, 2), 14, "částka");
        if (debit)
            row.castka = -row.castka;
        const QByteArray tail = bytesAt(line, 176, 256);
        const auto field = [&](int number) { return tailField(tail, number); };
        const bool foreign = bytesAt(line, 131, 2) == "FT";
        // A last line without its break must reach the separator that closes the last field it reads.
        const int lastField = foreign ? 28 : debit ? 16 : 15;
        // At 431 bytes the line fills all 256 columns of the tail, so separators missing there are
        // not put down to a cut.
        if (file.mayBeCut(n) && line.size() < 431 && tail.count(separator) < lastField)
            file.refuse("končí uprostřed záznamu", n);
        if (foreign) {
            row.ps_ucet = textOf(field(28), 23);
            row.text1 = (QString("převod v ") + textOf(field(4)) + " kurz " + textOf(field(3))).left(30);
        } else {
            // A debit has the bank's code in field 4 as it stands; otherwise field 3 holds an
            // abbreviation to translate.
            row.ps_ucet = textOf(
                debit ? accountText(field(9)) + '/' + field(4) : accountText(field(7)) + '/' + bankCode(field(3)), 23);
            // The text comes from the first source that has one: the tail's own field, the
            // partner's name, then a field in code page 852.
            row.text1 = textOf(field(debit ? 10 : 8));
            if (row.text1.isEmpty())
                row.text1 = partnerOf(byNumber, row.ps_ucet).left(30);
            if (row.text1.isEmpty())
                row.text1 = fromDos(field(debit ? 14 : 13));
            row.vs = separatedNumber(file, n, field(debit ? 16 : 15).trimmed(), 10, "variabilní symbol");
            row.ks = int(separatedNumber(file, n, field(6).trimmed(), 4, "konstantní symbol"));
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace obrix::bankimport::readers
