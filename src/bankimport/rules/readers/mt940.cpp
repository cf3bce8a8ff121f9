#include "bankimport/rules/readers/readers.h"

#include <algorithm>

namespace obrix::bankimport::readers {

namespace {

constexpr int MultiCash = 6, Volksbank = 14, Oberbank = 16;
const char* const unreadable = "částka položky se nedá přečíst";

/// `xsubst`: the subfield after `key`, up to the next separator, at most 128 characters, trimmed.
QByteArray subfield(const QByteArray& line, const QByteArray& key, char separator)
{
    const qsizetype at = line.indexOf(key);
    if (at < 0)
        return {};
    QByteArray value = line.mid(at + key.size(), 128);
    if (const qsizetype end = value.indexOf(separator); end >= 0)
        value.truncate(end);
    return value.trimmed();
}

/// `xucet`: the text without its leading blanks, zeros and hyphens.
QByteArray cleaned(QByteArray text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '0' || text[i] == '-'))
        ++i;
    return text.mid(i);
}

/// Oberbank's counter account: the first blank becomes "-", and the zeros right after it go.
QByteArray oberbankAccount(const QByteArray& field)
{
    QByteArray text;
    bool hyphen = false, afterHyphen = false;
    for (const char c : field.trimmed()) {
        if (c == ' ' && !hyphen) {
            hyphen = afterHyphen = true;
            text += '-';
        } else if (c == '0' && afterHyphen) {
            continue;
        } else {
            afterHyphen = false;
            text += c;
        }
    }
    return text;
}

class Reader {
public:
    Reader(const StatementFile& file, int format, const BankSetting& setting, const RateQuestion& askRate)
        : file_(file), format_(format), setting_(setting), askRate_(askRate)
    {}

    std::vector<Platbyd> read()
    {
        groupLines();
        // A file cut short without its last line break, in the lines of an item. The "-" that closes a statement
        // belongs to none.
        if (file_.mayBeCut(int(file_.lines().size()))) {
            const QByteArray last = file_.lines().back().trimmed();
            if (last.startsWith(":61:") || last.startsWith(":86:") || (!last.startsWith(':') && last != "-"))
                file_.refuse("končí uprostřed záznamu", int(file_.lines().size()));
        }
        while (next_ < lines_.size()) {
            const size_t at = next_++;
            handle(at);
        }
        return items_;
    }

private:
    struct Line {
        QByteArray text;
        int number = 0;
    };

    void groupLines()
    {
        // No field of a line lies past its 254th character, and nothing there is read.
        constexpr int limit = 254;
        for (size_t i = 0; i < file_.lines().size(); ++i) {
            const QByteArray text = file_.lines()[i].left(limit).trimmed();
            const int number = int(i) + 1;
            const bool joins = format_ == Oberbank ? !text.startsWith(':') && !lines_.empty()
                               : format_ == Volksbank
                                   ? !text.startsWith(':') && !lines_.empty() && lines_.back().text.startsWith(":86:")
                                   : false;
            if (joins)
                lines_.back().text += text;
            else
                lines_.push_back({text, number});
        }
    }

    bool startsWith(size_t at, const char* tag) const { return at < lines_.size() && lines_[at].text.startsWith(tag); }

    /// A symbol of a subfield: none unless it begins with a digit. Text may follow the digits, but more digits after a
    /// stray character refuse the line: "2012O07" read as 2012 would pay another invoice.
    qint64 symbol(const Line& line, const QByteArray& value, int digits, const QString& field) const
    {
        if (value.isEmpty() || value[0] < '0' || value[0] > '9')
            return 0;
        return separatedNumber(file_, line.number, value, digits, field);
    }
    qint64 variableSymbol(const Line& line, const QByteArray& value) const
    {
        return symbol(line, value, 10, "variabilní symbol");
    }
    qint64 specificSymbol(const Line& line, const QByteArray& value) const
    {
        return symbol(line, value, 10, "specifický symbol");
    }
    /// A constant symbol has four digits; more are refused, never cut.
    int constantSymbol(const Line& line, const QByteArray& value) const
    {
        return int(symbol(line, value, 4, "konstantní symbol"));
    }

    void handle(size_t at)
    {
        const Line& line = lines_[at];
        const QByteArray& text = line.text;
        if (text.startsWith(":25:")) {
            const qint64 number = wholeNumber(file_, line.number, text.mid(9, 10), 10, "číslo účtu");
            account_ = nullptr;
            for (const Uctyb& account : setting_.accounts) {
                if (account.ucetb1 == 0 && account.ucetb2 == number / 1000 && account.ucetb3 == number % 1000) {
                    account_ = &account;
                    break;
                }
            }
        } else if (text.startsWith(":21:") && format_ == Volksbank) {
            statement_ = int(wholeNumber(file_, line.number, text.mid(4, 5), 5, "číslo výpisu"));
        } else if (text.startsWith(":28C:") && format_ != Volksbank && (account_ || format_ == Oberbank)) {
            statement_ = int(wholeNumber(file_, line.number, text.mid(5, 5), 5, "číslo výpisu"));
        } else if (text.size() >= 5 && text.startsWith(":60") && std::isalpha(uchar(text[3])) && text[4] == ':' &&
                   account_) {
            openingBalance(text);
        } else if (text.startsWith(":61:") && account_) {
            item(at);
        }
    }

    void openingBalance(const QByteArray& text)
    {
        const QString currency = textOf(text.mid(12, 3), 3).toUpper();
        foreign_ = currency != "CZK";
        if (!foreign_)
            return;
        currency_ = currency;
        for (const Meny& listed : setting_.currencies) {
            if (listed.mena.trimmed().toUpper() == currency)
                rate_ = listed.kurs;
        }
        rate_ = askRate_(currency_, lastDate_, rate_);
    }

    /// The signed amount after the mark. A line of a known account whose amount cannot be read is refused: dropping
    /// it would lose the payment without a word.
    Decimal amountOf(const Line& line, const QByteArray& rest) const
    {
        qsizetype start = 0;
        int sign = 0;
        if (format_ == Oberbank) {
            // Every amount of the bank's items has its decimal comma: an item without one is no statement of a
            // zero amount, and is refused rather than dropped.
            sign = rest.startsWith('D') ? -1 : 1;
            start = 2;
            qsizetype digits = start;
            while (digits < rest.size() && std::isdigit(uchar(rest[digits])))
                ++digits;
            // A comma later in the item's text is none of its amount's.
            if (digits == rest.size() || rest[digits] != ',')
                file_.refuse(unreadable, line.number);
        } else {
            if (rest.startsWith("RD") || rest.startsWith("RC")) {
                sign = rest[1] == 'D' ? 1 : -1;
                start = 2;
            } else if (rest.startsWith('C') || rest.startsWith('D')) {
                sign = rest[0] == 'C' ? 1 : -1;
                start = 1;
            } else {
                file_.refuse(unreadable, line.number);
            }
            // The letter of the funds code that may stand between the mark and the amount.
            if (start < rest.size() && std::isalpha(uchar(rest[start])))
                ++start;
            if (start >= rest.size() || !std::isdigit(uchar(rest[start])))
                file_.refuse(unreadable, line.number);
        }
        qsizetype end = start;
        while (end < rest.size() && std::isdigit(uchar(rest[end])))
            ++end;
        if (end - start > 12)
            file_.refuse("číslo se nevejde do pole částka", line.number);
        if (end < rest.size() && rest[end] == ',') {
            ++end;
            while (end < rest.size() && std::isdigit(uchar(rest[end])) && end - start < 16)
                ++end;
        }
        const Decimal amount = val(QString::fromLatin1(rest.mid(start, end - start)));
        return sign < 0 ? -amount : amount;
    }

    void item(size_t at)
    {
        const Line& line = lines_[at];
        const QByteArray body = line.text.mid(4);
        Platbyd item;
        const QString day = QString::fromLatin1(body.left(6));
        item.datpl = dateOf(QStringView(day).mid(0, 2), QStringView(day).mid(2, 2), QStringView(day).mid(4, 2), 2000);
        // The rate of a later statement is asked with the date of the item read last, whether it is staged or not.
        lastDate_ = item.datpl;
        // The value date, then the entry date when four digits follow it.
        qsizetype digits = std::min<qsizetype>(6, body.size());
        if (const QByteArray entry = body.mid(digits, 4);
            entry.size() == 4 && std::ranges::all_of(entry, [](char c) { return std::isdigit(uchar(c)); }))
            digits += 4;
        const QByteArray rest = body.mid(digits);
        item.caspl = amountOf(line, rest);
        if (item.caspl.isZero())
            return;
        QByteArray counter, text;
        if (format_ == Oberbank) {
            const qsizetype comma = body.indexOf(',');
            text = body.mid(comma + 7, 20);
        }
        if (format_ == MultiCash && next_ < lines_.size() && !startsWith(next_, ":86:") && !startsWith(next_, ":"))
            ++next_; // the line after an item that is neither information nor a record of its own
        if (startsWith(next_, ":86:")) {
            const Line& information = lines_[next_++];
            const QByteArray rest86 = information.text.mid(4);
            if (format_ == MultiCash) {
                counter = subfield(rest86, "?20", '?');
                text = subfield(rest86, "?00", '?');
                if (next_ < lines_.size() && lines_[next_].text.startsWith('?')) {
                    const Line& symbols = lines_[next_++];
                    item.cispl = variableSymbol(symbols, subfield(symbols.text, "?21VS:", '?'));
                    item.spepl = specificSymbol(symbols, subfield(symbols.text, "?22SS:", '?'));
                    item.konpl = constantSymbol(symbols, subfield(symbols.text, "?23KS:", '?'));
                }
            } else if (format_ == Volksbank) {
                counter = subfield(rest86, "?31", '?');
                if (const QByteArray bank = subfield(rest86, "?30", '?'); !bank.isEmpty())
                    counter += '/' + bank;
                text = subfield(rest86, "?32", '?');
                if (text.isEmpty())
                    text = subfield(rest86, "?20", '?');
                item.cispl = variableSymbol(information, subfield(rest86, "?22VS", '?'));
                item.spepl = specificSymbol(information, subfield(rest86, "?23SS", '?'));
                item.konpl = constantSymbol(information, subfield(rest86, "?21KS", '?'));
            } else {
                counter = oberbankAccount(subfield(rest86, "~31", '~'));
                if (const QByteArray bank = subfield(rest86, "~30", '~').mid(3, 4); !bank.trimmed().isEmpty())
                    counter += '/' + bank;
                text = subfield(rest86, "~32", '~');
                item.cispl = variableSymbol(information, subfield(rest86, "~22VARIABLE SYMBOL:", '~'));
                if (item.cispl == 0)
                    item.cispl = variableSymbol(information, subfield(rest86, "~21VARIABLE SYMBOL:", '~'));
                item.spepl = specificSymbol(information, subfield(rest86, "~21SPECIFIC SYMBOL:", '~'));
                item.konpl = constantSymbol(information, subfield(rest86, "~20KONSTANT SYMBOL:", '~'));
            }
        }
        item.cvupl = statement_;
        item.adrpl = textOf(text, 20);
        item.uctpl = textOf(cleaned(counter), 23);
        item.anupl = account_->uctuc;
        item.strpl = account_->struc;
        item.banpl = account_->druuc;
        if (foreign_) {
            item.cizmpl = true;
            item.menapl = currency_;
            item.kurspl = rate_;
        }
        items_.push_back(item);
    }

    const StatementFile& file_;
    const int format_;
    const BankSetting& setting_;
    const RateQuestion& askRate_;
    std::vector<Line> lines_;
    size_t next_ = 0;
    const Uctyb* account_ = nullptr;
    int statement_ = 0;
    bool foreign_ = false;
    QString currency_ = "CZK";
    Decimal rate_ = 1;
    QDate lastDate_;
    std::vector<Platbyd> items_;
};

} // namespace

std::vector<Platbyd> mt940(const StatementFile& file, int format, const BankSetting& setting,
                           const RateQuestion& askRate)
{
    return Reader(file, format, setting, askRate).read();
}

} // namespace obrix::bankimport::readers
