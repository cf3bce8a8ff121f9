#include "bankimport/rules/readers/readers.h"

namespace obrix::bankimport::readers {

namespace {

struct Account {
    qint64 prefix = 0, base = 0;
};

/// A 16-digit account field. The KB form keeps the base number in the bank's own order of digits (`int_format`).
Account accountOf(const StatementFile& file, int line, const QByteArray& field, int format)
{
    const QByteArray digits = field.leftJustified(16, ' ');
    if (format == 2) {
        return {fixedNumber(file, line, digits.mid(0, 6), 6, "předčíslí účtu"),
                fixedNumber(file, line, digits.mid(6, 10), 10, "číslo účtu")};
    }
    QByteArray base;
    for (const int position : {5, 6, 7, 8, 9, 4, 10, 2, 3, 1})
        base += digits[position - 1];
    return {fixedNumber(file, line, digits.mid(10, 6), 6, "předčíslí účtu"),
            fixedNumber(file, line, base, 10, "číslo účtu")};
}

constexpr int recordLength = 128;

/// Both records are 128 bytes. A header's fields end at byte 114 and blank filler follows; producers drop the filler
/// or pad the line with blanks, so a header is taken when it is the whole record or when its last non-blank byte is
/// the 114th. An item's read fields end with its text at byte 117, and the currency and value date that we do not read
/// fill the rest; producers drop those too, so an item is taken when it is the whole record, when it is 117 bytes or
/// its last non-blank byte is the 117th, or when blanks pad it past the value date. Any other length means the fields
/// stand at shifted places.
void requireLength(const StatementFile& file, int line, const QByteArray& record, int lastField, const QString& what)
{
    qsizetype used = record.size();
    while (used > 0 && record[used - 1] == ' ')
        --used;
    if (record.size() == recordLength || used == recordLength || record.size() == lastField || used == lastField)
        return;
    file.refuse(QString("%1 má %2 znaků místo %3").arg(what).arg(record.size()).arg(recordLength), line);
}

} // namespace

std::vector<ReaderRow> gpc(const StatementFile& file, int format)
{
    const int ownBank = format == 1 ? 100 : 300;
    std::vector<ReaderRow> rows;
    int number = 0;
    QDate date;
    for (int index = 0; index < int(file.lines().size()); ++index) {
        const QByteArray& line = file.lines()[index];
        const int n = index + 1;
        const QByteArray type = line.left(3);
        if (type != "074" && type != "075")
            continue;
        if (type == "074") {
            file.requireWhole(n, 114);
            requireLength(file, n, line, 114, "hlavička výpisu");
        } else {
            file.requireWhole(n, 117);
            requireLength(file, n, line, 117, "položka výpisu");
        }
        ReaderRow row;
        const Account own = accountOf(file, n, bytesAt(line, 4, 16), format);
        row.kl_predc = own.prefix;
        row.kl_nucet = own.base;
        row.kl_banka = ownBank;
        if (type == "074") {
            row.hlavicka = true;
            row.kl_nazev = textOf(bytesAt(line, 20, 20));
            row.pocatek = fixedHundredths(file, n, bytesAt(line, 46, 14), 14, "počáteční zůstatek");
            if (bytesAt(line, 60, 1) == "-")
                row.pocatek = -row.pocatek;
            row.konec = fixedHundredths(file, n, bytesAt(line, 61, 14), 14, "konečný zůstatek");
            if (bytesAt(line, 75, 1) == "-")
                row.konec = -row.konec;
            number = int(fixedNumber(file, n, bytesAt(line, 106, 3), 3, "číslo výpisu"));
            date = ddmmrr(QString::fromLatin1(bytesAt(line, 109, 6)));
            row.c_vypisu = number;
            row.d_vypisu = date;
        } else {
            row.kl_ucet = ucet(own.prefix, own.base, ownBank);
            const Account counter = accountOf(file, n, bytesAt(line, 20, 16), format);
            row.ps_predc = counter.prefix;
            row.ps_nucet = counter.base;
            row.ps_banka = int(fixedNumber(file, n, bytesAt(line, 74, 4), 4, "kód banky"));
            row.ps_ucet = ucet(counter.prefix, counter.base, row.ps_banka);
            const Decimal amount = fixedHundredths(file, n, bytesAt(line, 49, 12), 12, "částka");
            const QByteArray code = bytesAt(line, 61, 1);
            row.castka = code == "1" || code == "5" ? -amount : code == "2" || code == "4" ? amount : Decimal();
            row.storno = code == "4" || code == "5";
            row.vs = fixedNumber(file, n, bytesAt(line, 62, 10), 10, "variabilní symbol");
            row.ks = int(fixedNumber(file, n, bytesAt(line, 78, 4), 4, "konstantní symbol"));
            row.ss = fixedNumber(file, n, bytesAt(line, 82, 10), 10, "specifický symbol");
            row.text1 = textOf(bytesAt(line, 98, 20));
            row.c_vypisu = number;
            row.d_vypisu = date;
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace obrix::bankimport::readers
