/*
 * Stages comma-separated statements directly as headers and payment items, without reader rows
 * between. A line starting with "1" looks up its account in the bank setting and makes it current;
 * lines starting with "2" become items of that account. Items before the first header, or under an
 * account that is not found, are left out.
 */
#include "bankimport/rules/readers/readers.h"

namespace obrix::bankimport::readers {

namespace {

/// `nacti_csv`: `count` fields split at every comma, quotes or not, each trimmed and rid of enclosing quotes.
QList<QByteArray> fieldsOf(const QByteArray& line, int count)
{
    QList<QByteArray> fields = line.split(',');
    // Missing fields become empty and surplus ones are dropped, so callers may index up to the
    // count without a check. A comma inside quotes still splits: "a,b" gives two fields, each
    // keeping its single quote.
    fields.resize(count);
    for (QByteArray& field : fields) {
        field = field.trimmed();
        if (field.size() >= 2 && field.startsWith('"') && field.endsWith('"'))
            field = field.mid(1, field.size() - 2);
    }
    return fields;
}

} // namespace

Staging citibank(const StatementFile& file, const BankSetting& setting)
{
    constexpr int limit = 254;
    Staging staging;
    const Uctyb* account = nullptr;
    for (int index = 0; index < int(file.lines().size()); ++index) {
        // The cut comes before the split, so fields beyond byte 254 read as empty.
        const QByteArray line = file.lines()[index].left(limit);
        const int n = index + 1;
        const auto whole = [&](const QByteArray& field, int digits, const QString& name) {
            return wholeNumber(file, n, field, digits, name);
        };
        if (line.startsWith('1')) {
            // Nine commas mean that fields[9], the last one read, has begun. Only a final line
            // without a line break is tested; items need fourteen for fields[14].
            if (!file.endsWithBreak() && n == int(file.lines().size()) && line.count(',') < 9)
                file.refuse("končí uprostřed záznamu", n);
            const QList<QByteArray> fields = fieldsOf(line, 15);
            const qint64 number = whole(fields[1], 10, "číslo účtu");
            // The last three digits are looked up apart: 1234567 gives 1234 and 567. A failed
            // lookup leaves the pointer null, which is what makes the items that follow be
            // skipped.
            account = accountOf(setting, 0, number / 1000, number % 1000);
            if (!account)
                continue;
            Decimal opening = amountText(file, n, fields[6], "počáteční zůstatek");
            Decimal closing = amountText(file, n, fields[8], "konečný zůstatek");
            staging.headers.push_back({.druuc = account->druuc,
                                       .nazuc = account->nazuc,
                                       .uctuc = account->uctuc,
                                       .szustuc = fields[7] == "-" ? -opening : opening,
                                       .nzustuc = fields[9] == "-" ? -closing : closing});
        } else if (line.startsWith('2') && account) {
            if (!file.endsWithBreak() && n == int(file.lines().size()) && line.count(',') < 14)
                file.refuse("končí uprostřed záznamu", n);
            const QList<QByteArray> fields = fieldsOf(line, 45);
            Platbyd item = itemOf(*account);
            item.datpl = ddmmrr(QString::fromLatin1(fields[5]));
            item.cvupl = item.datpl.isValid() ? item.datpl.dayOfYear() : 0;
            item.caspl = amountText(file, n, fields[6], "částka");
            if (fields[7] == "1")
                item.caspl = -item.caspl;
            const QByteArray& base = fields[9];
            if (whole(base, 10, "číslo protiúčtu") != 0) {
                const qint64 prefix = whole(fields[8], 6, "předčíslí protiúčtu");
                // Prefix 19, base 1234567890 and bank 2600 give "19-1234567-890/2600"; a zero
                // prefix drops its dash. The longest form is 6 + 1 + 7 + 1 + 3 + 1 + 4 = 23
                // characters. The min keeps chopped() within a base shorter than three digits.
                item.uctpl =
                    ((prefix != 0 ? QString::number(prefix) + u'-' : QString()) +
                     QString::number(whole(base.chopped(std::min<qsizetype>(3, base.size())), 10, "číslo protiúčtu")) +
                     u'-' + textOf(base.right(3), 3) + u'/' + textOf(fields[10], 4))
                        .left(23);
            }
            // Up to ten digits are accepted but only the last four are kept, so 1200000308 becomes
            // 308.
            item.konpl = int(separatedNumber(file, n, fields[11], 10, "konstantní symbol") % 10000);
            item.cispl = separatedNumber(file, n, fields[12], 10, "variabilní symbol");
            item.spepl = separatedNumber(file, n, fields[13], 10, "specifický symbol");
            item.adrpl = textOf(fields[14], 20);
            staging.items.push_back(item);
        }
    }
    return staging;
}

} // namespace obrix::bankimport::readers
