#include "payorders/rules/files/accounts.h"

#include "framework/values/text.h"

namespace obrix::payorders::files {

namespace {

qint64 valueOf(QStringView text)
{
    return leadingNumber(text);
}

bool allDigits(QStringView text)
{
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

/// Prefix and number of what stands before the bank, split at its first hyphen.
void split(Account& account, QStringView rest)
{
    const auto hyphen = rest.indexOf(u'-');
    account.prefix = valueOf(rest.left(hyphen));
    account.number = valueOf(rest.mid(hyphen + 1));
    account.read = allDigits(rest.left(hyphen)) && allDigits(rest.mid(hyphen + 1));
}

} // namespace

QString Account::text() const
{
    return prefix == 0 ? QString::number(number) : QString::number(prefix) + u'-' + QString::number(number);
}

Account ucet(const QString& account)
{
    const QString text = account.trimmed();
    Account result;
    if (text.size() <= 9 || text[text.size() - 5] != u'/')
        return result;
    result.bank = static_cast<int>(valueOf(text.right(4)));
    const bool grouped = text[text.size() - 9] == u'-';
    const QString rest =
        grouped ? text.left(text.size() - 9) + text.mid(text.size() - 8, 3) : text.left(text.size() - 5);
    if (rest.contains(u'-')) {
        split(result, rest);
    } else if (rest.size() > 10) {
        result.prefix = valueOf(rest) / 10'000'000'000LL;
        result.number = valueOf(rest) % 10'000'000'000LL;
        result.read = allDigits(rest);
    } else {
        result.number = valueOf(rest);
        result.read = allDigits(rest);
    }
    // An item holds six digits of the prefix and ten of the number; more would be read as another account.
    result.read = result.read && allDigits(text.right(4)) && result.number != 0 && result.number < 10'000'000'000LL &&
                  result.prefix < 1'000'000;
    return result;
}

Account gucet(const QString& account)
{
    QString text = account.trimmed();
    if (text.size() >= 9 && text[text.size() - 9] == u'-')
        text.remove(text.size() - 9, 1);
    Account result;
    result.bank = static_cast<int>(valueOf(text.right(4)));
    const bool slashed = text.size() > 5 && text[text.size() - 5] == u'/' && allDigits(text.right(4));
    const QString rest = text.left(std::max<qsizetype>(0, text.size() - 5));
    if (rest.contains(u'-')) {
        split(result, rest);
    } else {
        result.number = valueOf(rest);
        result.read = allDigits(rest);
    }
    // The record has room for ten digits of the number and six of the prefix.
    result.read =
        result.read && slashed && result.number != 0 && result.number < 10'000'000'000LL && result.prefix < 1'000'000;
    return result;
}

QString gucetField(const QString& account)
{
    const Account read = gucet(account);
    return padLeft(read.prefix, 6) + padLeft(read.number, 10) + zeroFilled(read.bank, 4);
}

Account xucet(const QString& account)
{
    QString text = account.trimmed();
    Account result;
    bool bankRead = true;
    if (const auto slash = text.indexOf(u'/'); slash >= 0) {
        const QString bank = text.mid(slash + 1, 4);
        result.bank = static_cast<int>(valueOf(bank));
        bankRead = allDigits(bank);
        text = text.left(slash);
    }
    if (text.size() >= 4 && text[text.size() - 4] == u'-')
        text.remove(text.size() - 4, 1);
    if (text.contains(u'-')) {
        split(result, text);
    } else if (text.size() > 10) {
        result.prefix = valueOf(text.left(text.size() - 10));
        result.number = valueOf(text.right(10));
        result.read = allDigits(text);
    } else {
        result.number = valueOf(text);
        result.read = allDigits(text);
    }
    result.read =
        result.read && bankRead && result.number != 0 && result.number < 10'000'000'000LL && result.prefix < 1'000'000;
    return result;
}

QString ucet_cm(const QString& account)
{
    // An international number is often kept in groups of four, as it is printed; the bank reads it without blanks.
    QString text = account.simplified().remove(u' ');
    // A domestic account may be kept with its bank's code, which the payee's bank code of the message names already:
    // within the number it would make another account. A slash in any other account is a part of its number.
    if (const auto slash = text.indexOf(u'/'); slash > 0 && text.size() == slash + 5 && allDigits(text.last(4)) &&
                                               allDigits(QString(text.first(slash)).remove(u'-')) &&
                                               text.count(u'-') <= 1 && text.front() != u'-')
        text.truncate(slash);
    if (const auto hyphen = text.indexOf(u'-'); hyphen >= 0)
        return padLeft(text.left(hyphen), 6, u'0') + padLeft(text.mid(hyphen + 1).left(10), 10, u'0');
    // An international number begins with its country's letters and is written as it is, however short: a zero in
    // front would make it another account.
    if (text.size() > 16 || (!text.isEmpty() && text.front().isLetter()))
        return text;
    return padLeft(text, 16, u'0');
}

QString ucet_cm(qint64 account)
{
    return zeroFilled(account, 16);
}

} // namespace obrix::payorders::files
