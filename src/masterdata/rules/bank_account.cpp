/*
 * Checks the digits of a bank account number and, when there is one, of its prefix.
 */
#include "masterdata/rules/bank_account.h"

namespace obrix::masterdata {
namespace {

/// The digits weigh 1, 2, 4, 8 and so on from the right.
bool dividesByEleven(QStringView digits)
{
    // Doubling before each digit yields the weights, and reducing at once keeps long numbers from
    // overflowing. For "19": 1, then 1 * 2 + 9 = 11, remainder 0.
    int remainder = 0;
    for (const QChar digit : digits)
        remainder = (remainder * 2 + (digit >= u'0' && digit <= u'9' ? digit.digitValue() : 0)) % 11;
    return remainder == 0;
}

} // namespace

bool kucet(const QString& account)
{
    const QString text = account.trimmed();
    // Ten characters leave at least five before the slash, so the index below stays in range.
    if (text.size() < 10 || text[text.size() - 5] != u'/')
        return false;

    QString number = text.chopped(5);
    // This must precede the search for the prefix: "123456-789" becomes "123456789" and is checked
    // as one number.
    if (number[number.size() - 4] == u'-')
        number.remove(number.size() - 4, 1);
    const auto hyphen = number.indexOf(u'-');
    if (hyphen < 0)
        return dividesByEleven(number);
    return dividesByEleven(number.left(hyphen).trimmed()) && dividesByEleven(number.mid(hyphen + 1).trimmed());
}

} // namespace obrix::masterdata
