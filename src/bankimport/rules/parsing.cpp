#include "bankimport/rules/parsing.h"

#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace obrix::bankimport {

namespace {

/// The line, counted from 1, that holds the byte at `offset`.
int lineAt(const QByteArray& bytes, qsizetype offset)
{
    int line = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    }
    return line;
}

bool anyHigh(QByteArrayView bytes)
{
    return std::ranges::any_of(bytes, [](char c) { return uchar(c) & 0x80; });
}

/// The text of bytes in UTF-8; none when they are not.
std::optional<QString> utf8Text(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? std::nullopt : std::optional(std::move(text));
}

/// The code that the declaration of an XML file names; none when it names none, or one the readers do not know.
std::optional<Declared> declaredCode(QByteArrayView bytes)
{
    if (!bytes.startsWith("<?xml"))
        return std::nullopt;
    const qsizetype end = bytes.indexOf("?>");
    static const QRegularExpression named(R"(encoding\s*=\s*["']\s*([^"']*?)\s*["'])",
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match =
        named.match(QString::fromLatin1(end > 0 ? bytes.first(end) : QByteArrayView()));
    if (!match.hasMatch())
        return std::nullopt;
    const QString code = match.captured(1).toLower().remove(QRegularExpression("[-_ ]"));
    if (code == "iso88592" || code == "latin2")
        return Declared::Iso8859_2;
    if (code == "windows1250" || code == "cp1250" || code == "xcp1250")
        return Declared::Windows1250;
    if (code == "utf8")
        return Declared::Utf8;
    return std::nullopt;
}

} // namespace

StatementFile StatementFile::read(const QString& path, bool fixedWidth, formats::CodePage page)
{
    QByteArray bytes;
    try {
        bytes = formats::readBytes(path, statementLimit);
    } catch (const FileError&) {
        if (QFileInfo(path).size() > statementLimit)
            throw Refusal("Soubor " + path + " nelze nahrát: je větší než 64 MB.", Refusal::Style::Stop);
        throw Refusal("Nepodařilo se otevřít zadaný soubor", Refusal::Style::Stop);
    }
    return fromBytes(path, std::move(bytes), fixedWidth, page);
}

StatementFile StatementFile::fromBytes(const QString& path, QByteArray bytes, bool fixedWidth, formats::CodePage page)
{
    StatementFile file;
    file.path_ = path;
    if (bytes.size() > statementLimit)
        throw Refusal("Soubor " + path + " nelze nahrát: je větší než 64 MB.", Refusal::Style::Stop);
    // Programs of DOS end a text file with Ctrl+Z, which is no line of it: read as one, it would be a record cut short.
    if (bytes.endsWith('\x1A'))
        bytes.chop(1);
    const QString foreign = "není v kódu Windows-1250";
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        file.refuse(foreign, 1);
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        file.refuse(foreign, lineAt(bytes, nul));
    // The readers take code page 1250; a file that declares another code is read in that one. A file that names a
    // code of one byte a letter, and is not valid UTF-8 as a whole, is in it: no line of it is guessed at, for a name
    // such as "Č–12" is valid UTF-8 too. One that is valid UTF-8 throughout may have been saved so under its old
    // declaration, and is judged line by line. So is one that names UTF-8 and is not valid UTF-8 throughout: written
    // in a code of one byte a letter under a declaration it never had, its "KNÍŽKA" is valid UTF-8 too.
    const std::optional<Declared> named = declaredCode(bytes);
    std::optional<Declared> declared = named;
    if (named && (named == Declared::Utf8) != utf8Text(bytes).has_value())
        declared.reset();
    // Lines not in UTF-8 are in the code named; one that is in UTF-8 takes no other code first.
    const formats::CodePage written =
        named == Declared::Iso8859_2 ? formats::CodePage::Iso8859_2 : formats::CodePage::Windows1250;
    if (declared == Declared::Iso8859_2)
        bytes = formats::encode(formats::decode(bytes, written));
    // A file that says it is in UTF-8 is read as such; the mark is no part of its first line.
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    if (marked)
        bytes.remove(0, 3);
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (file.lines_.size() == mostStatementLines)
            file.refuse("má víc než " + QString::number(mostStatementLines) + " řádků", int(mostStatementLines) + 1);
        file.lines_.push_back(
            file.inCodePage(bytes.mid(start, i - start), marked, declared, written, fixedWidth, page));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size()) {
        if (file.lines_.size() == mostStatementLines)
            file.refuse("má víc než " + QString::number(mostStatementLines) + " řádků", int(mostStatementLines) + 1);
        file.lines_.push_back(file.inCodePage(bytes.mid(start), marked, declared, written, fixedWidth, page));
        file.endsWithBreak_ = false;
    }
    return file;
}

QByteArray StatementFile::inCodePage(QByteArray line, bool marked, std::optional<Declared> declared,
                                     formats::CodePage written, bool fixedWidth, formats::CodePage page) const
{
    // Each line is judged by itself: a file put together from two sources may bring some lines in either code.
    if (!anyHigh(line) || (!marked && (declared == Declared::Windows1250 || declared == Declared::Iso8859_2)))
        return line;
    const std::optional<QString> text = utf8Text(line);
    if (marked && !text)
        refuse("není v kódu UTF-8, jak jeho začátek uvádí", int(lines_.size()) + 1);
    if (!text || (!marked && declared != Declared::Utf8 && !formats::meantAsUtf8(*text, page)))
        return written == formats::CodePage::Windows1250 ? line : formats::encode(formats::decode(line, written));
    // Letters of several bytes would shift the fields that stand after them, or hide the labels that find them.
    if (fixedWidth)
        refuse("není v kódu Windows-1250", int(lines_.size()) + 1);
    // Fields between separators and tags read the same in either code, once the letters are of one byte each.
    return formats::encode(*text);
}

void StatementFile::refuse(const QString& reason, int line) const
{
    QString text = "Soubor " + path_ + " nelze nahrát: " + reason;
    if (line > 0)
        text += " (řádek " + QString::number(line) + ")";
    throw Refusal(text + ".", Refusal::Style::Stop);
}

bool StatementFile::mayBeCut(int line) const
{
    return !endsWithBreak_ && line == int(lines_.size()) &&
           std::ranges::any_of(lines_.back(), [](char c) { return c != ' '; });
}

void StatementFile::requireWhole(int line, int lastPosition) const
{
    if (mayBeCut(line) && lines_.back().size() < lastPosition)
        refuse("končí uprostřed záznamu", line);
}

QByteArray bytesAt(const QByteArray& line, int from, int width)
{
    return line.mid(from - 1, width);
}

QString textOf(QByteArrayView bytes, int width)
{
    QString text = formats::decode(bytes);
    for (QChar& c : text) {
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
    }
    return text.trimmed().left(width);
}

qint64 wholeNumber(const StatementFile& file, int line, QByteArrayView bytes, int digits, const QString& field)
{
    qsizetype i = 0;
    while (i < bytes.size() && bytes[i] == ' ')
        ++i;
    bool negative = false;
    if (i < bytes.size() && (bytes[i] == '-' || bytes[i] == '+'))
        negative = bytes[i++] == '-';
    while (i < bytes.size() && bytes[i] == '0')
        ++i;
    qint64 value = 0;
    int count = 0;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
        if (++count > digits)
            file.refuse("číslo se nevejde do pole " + field, line);
        value = value * 10 + (bytes[i] - '0');
    }
    return negative ? -value : value;
}

Decimal hundredths(const StatementFile& file, int line, QByteArrayView bytes, int digits, const QString& field)
{
    return Decimal::fromScaled(wholeNumber(file, line, bytes, digits, field), 2);
}

namespace {

/// Where the number at the start of the bytes ends: past its leading blanks, its sign and its digits.
qsizetype afterLeadingNumber(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && bytes[i] == ' ')
        ++i;
    if (i < bytes.size() && (bytes[i] == '-' || bytes[i] == '+'))
        ++i;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9')
        ++i;
    return i;
}

} // namespace

qint64 fixedNumber(const StatementFile& file, int line, QByteArrayView bytes, int digits, const QString& field)
{
    const qint64 value = wholeNumber(file, line, bytes, digits, field);
    qsizetype i = afterLeadingNumber(bytes);
    while (i < bytes.size() && bytes[i] == ' ')
        ++i;
    if (i < bytes.size())
        file.refuse(field + " se nedá přečíst", line);
    return value;
}

qint64 separatedNumber(const StatementFile& file, int line, QByteArrayView bytes, int digits, const QString& field)
{
    const qint64 value = wholeNumber(file, line, bytes, digits, field);
    const qsizetype i = afterLeadingNumber(bytes);
    if (std::ranges::any_of(bytes.sliced(i), [](char c) { return c >= '0' && c <= '9'; }))
        file.refuse(field + " se nedá přečíst", line);
    return value;
}

Decimal fixedHundredths(const StatementFile& file, int line, QByteArrayView bytes, int digits, const QString& field)
{
    return Decimal::fromScaled(fixedNumber(file, line, bytes, digits, field), 2);
}

Decimal amountText(const StatementFile& file, int line, const QByteArray& text, const QString& field)
{
    // `val` stops where the number does. A minus behind it ("150,00-"), a second separator ("1.234,50") or a stray
    // character inside it ("28O,80") would leave a debit read as a credit, or the amount short: such a number is
    // refused.
    QString plain = formats::decode(text);
    plain.remove(u' ').replace(u'.', u',');
    static const QRegularExpression number(R"(^[-+]?[0-9]*(,[0-9]*)?)");
    const QStringView rest = QStringView(plain).sliced(number.match(plain).capturedLength());
    // A currency code may follow the number; a digit after it means a stray character has cut the number short.
    if (rest.startsWith(u'-') || rest.startsWith(u',') ||
        std::ranges::any_of(rest, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        file.refuse(field + " se nedá přečíst", line);
    bool fits = true;
    const Decimal amount = val(formats::decode(text), &fits);
    if (!fits || amount.abs().toInteger() >= 1'000'000'000'000)
        file.refuse("číslo se nevejde do pole " + field, line);
    return amount;
}

QString ucet(qint64 prefix, qint64 base, int bank)
{
    if (prefix == 0 && base == 0)
        return {};
    QString text = prefix != 0 ? QString::number(prefix) + u'-' : QString();
    text += QString::number(base / 1000) + u'-' + QString::number(base % 1000).rightJustified(3, u'0');
    return text + u'/' + QString::number(bank).rightJustified(4, u'0');
}

Decimal val(QString text, bool* fits)
{
    text.remove(u' ').replace(u'.', u',');
    qsizetype i = 0;
    QString number;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        number += text[i++];
    bool point = false;
    int whole = 0, decimals = 0;
    for (; i < text.size(); ++i) {
        if (text[i].isDigit() && text[i].unicode() < 128) {
            if (point && ++decimals > 6)
                continue;
            whole += !point && (whole > 0 || text[i] != u'0');
            number += text[i];
        } else if (text[i] == u',' && !point) {
            point = true;
            number += u',';
        } else {
            break;
        }
    }
    if (fits)
        *fits = whole <= 15;
    if (whole > 15)
        return {};
    if (number.endsWith(u','))
        number.chop(1);
    return Decimal::parse(number).value_or(Decimal());
}

namespace {

/// The number that the digits of `text` write, blanks around them aside; -1 when it holds anything else, such as a
/// sign, which makes no date.
int digitsOf(QStringView text)
{
    text = text.trimmed();
    int number = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c.unicode() - u'0');
    }
    return text.isEmpty() ? -1 : number;
}

} // namespace

QDate dateOf(QStringView year, QStringView month, QStringView day, int century)
{
    const int y = digitsOf(year), m = digitsOf(month), d = digitsOf(day);
    if (y < 0 || m < 0 || d < 0)
        return {};
    return QDate(century + y, m, d);
}

QDate rrrrmmdd(QStringView text)
{
    if (text.size() == 8)
        return dateOf(text.mid(0, 4), text.mid(4, 2), text.mid(6, 2));
    if (text.size() == 10)
        return dateOf(text.mid(0, 4), text.mid(5, 2), text.mid(8, 2));
    return {};
}

QDate ddmmrr(QStringView text)
{
    if (text.size() == 6)
        return dateOf(text.mid(4, 2), text.mid(2, 2), text.mid(0, 2), 2000);
    if (text.size() == 8)
        return dateOf(text.mid(4, 4), text.mid(2, 2), text.mid(0, 2));
    return {};
}

QDate dottedDate(QStringView text)
{
    if (text.size() != 10 || text[2] != u'.' || text[5] != u'.')
        return {};
    return dateOf(text.mid(6, 4), text.mid(3, 2), text.mid(0, 2));
}

} // namespace obrix::bankimport
