/*
 * Stages one item, with a header of its account, for each line whose account is among the firm's;
 * other lines are skipped. The fields come from fixed columns, and the statement number from the
 * typed one or the month. A foreign item takes its rate from the currency list, where a missing
 * currency only adds a message but a negative rate stops the whole reading.
 */
#include "bankimport/rules/readers/readers.h"

#include "framework/formats/code_page.h"

namespace obrix::bankimport::readers {

namespace {

/// The characters of a field untrimmed, control characters as blanks.
QString asItStands(const QByteArray& bytes)
{
    QString text = formats::decode(bytes);
    // Blanks replace control characters one for one, so the length stays the same.
    for (QChar& c : text)
        if (c.unicode() < 32)
            c = u' ';
    return text;
}

} // namespace

Staging rsa(const StatementFile& file, const BankSetting& setting, int typedNumber, QStringList& messages)
{
    constexpr int limit = 1024;
    Staging staging;
    for (int index = 0; index < int(file.lines().size()); ++index) {
        const QByteArray line = file.lines()[index].left(limit);
        const int n = index + 1;
        file.requireWhole(n, 277);
        const auto whole = [&](int from, int width, const QString& field) {
            return fixedNumber(file, n, bytesAt(line, from, width), width, field);
        };
        // The prefix is given as 0, so an account of the firm that has a prefix is not found.
        const Uctyb* account = accountOf(setting, 0, whole(1, 7, "číslo účtu"), whole(8, 3, "číslo účtu"));
        if (!account)
            continue;
        staging.headers.push_back({.druuc = account->druuc, .nazuc = account->nazuc, .uctuc = account->uctuc});
        Platbyd item = itemOf(*account);
        item.datpl = dottedDate(QString::fromLatin1(bytesAt(line, 61, 10)));
        // Without a typed number, an item dated 15 March gets 3, and one without a valid date 0.
        item.cvupl = typedNumber != 0 ? typedNumber : item.datpl.isValid() ? item.datpl.month() : 0;
        item.unnumbered = true;
        item.caspl = amountText(file, n, bytesAt(line, 82, 20).trimmed(), "částka");
        const QByteArray direction = bytesAt(line, 103, 2);
        const bool reversed = bytesAt(line, 105, 1) == "S";
        // "S" swaps the direction: a reversed "DT" stays positive and a reversed "CR" turns
        // negative.
        if ((direction == "DT" && !reversed) || (direction == "CR" && reversed))
            item.caspl = -item.caspl;
        item.cispl = whole(237, 10, "variabilní symbol");
        // With no symbol in its own columns, the first ten digits of the text from 248 serve: "VS
        // 2024/0017" gives 20240017, and a text without digits 0.
        if (item.cispl == 0) {
            QByteArray digits;
            for (const char c : bytesAt(line, 248, 30).trimmed())
                if (c >= '0' && c <= '9' && digits.size() < 10)
                    digits += c;
            item.cispl = digits.toLongLong();
        }
        // An account of 18 characters and the slash leave room for only four characters of the
        // bank field.
        item.uctpl = (textOf(bytesAt(line, 108, 18), 23) + u'/' + asItStands(bytesAt(line, 190, 8))).left(23);
        item.adrpl = textOf(bytesAt(line, 154, 20), 20);
        item.konpl = int(whole(226, 4, "konstantní symbol"));
        item.menapl = textOf(bytesAt(line, 19, 3), 3);
        if (item.menapl.isEmpty() || item.menapl == "CZK") {
            item.kurspl = 1;
        } else {
            item.cizmpl = true;
            item.kurspl = 1;
            item.listed_rate = true;
            const auto listed = std::ranges::find_if(setting.currencies, [&](const Meny& currency) {
                return currency.mena.trimmed().toUpper() == item.menapl.toUpper();
            });
            // The list may have been written before it refused a negative rate, which would turn the item's sign.
            if (listed != setting.currencies.end() && listed->kurs < 0)
                throw Refusal("Kurs měny " + item.menapl + " v číselníku měn je záporný !");
            // A currency not found keeps the rate 1 set above.
            if (listed != setting.currencies.end())
                item.kurspl = listed->kurs;
            else
                messages << "Nenašel jsem měnu " + item.menapl;
        }
        staging.items.push_back(item);
    }
    return staging;
}

} // namespace obrix::bankimport::readers
