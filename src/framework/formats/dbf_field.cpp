/*
 * Translates single DBF fields between their bytes in a record and a Value. A DbfField comes
 * either from a descriptor in an existing header (described) or from a field that a new table is
 * to hold (storing); after that its type letter, offset and size steer decoded and encoded. A null
 * Value stands for damaged bytes, while blank ones give an empty or zero value, so the two must
 * stay apart. isReadable has to hold before decoded is called, because the decoding relies on the
 * sizes it checks.
 */
#include "framework/formats/dbf_field.h"

#include "framework/formats/bytes.h"
#include "framework/values/errors.h"

#include <bit>
#include <cmath>

namespace obrix::formats {
namespace {

constexpr int widestText = 254;
constexpr int widestNumber = 20;
constexpr int mostDecimals = 18;
constexpr int currencyDecimals = 4;

QByteArrayView withoutFilling(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\0'))
        bytes.chop(1);
    return bytes;
}

// The negated comparison also turns away NaN, which a plain "at least 1e18" would let through.
Value fromFloating(double number, int decimals)
{
    if (!(std::abs(number) < 1e18))
        return {};
    const auto exact = Decimal::parse(QString::number(number, 'f', decimals));
    return exact ? Value(*exact) : Value();
}

Value numberOf(QByteArrayView bytes, int decimals)
{
    QString digits = QString::fromLatin1(withoutFilling(bytes)).trimmed();
    // A number left blank counts as zero, not as damage.
    if (digits.isEmpty() || digits == u"." || digits == u"-")
        return Decimal::fromScaled(0, decimals);
    if (digits.contains(u'E', Qt::CaseInsensitive)) {
        bool valid = false;
        const double number = digits.toDouble(&valid);
        return valid ? fromFloating(number, decimals) : Value();
    }
    // Puts in the zero that some numbers lack before their point: ".5" becomes "0.5", and "-.5"
    // becomes "-0.5" because the minus moves the place by one.
    if (const qsizetype sign = digits.startsWith(u'-'); digits.indexOf(u'.') == sign)
        digits.insert(sign, u'0');
    // The one character over the widest field leaves room for the zero put in above.
    const auto number = digits.size() <= widestNumber + 1 ? Decimal::parse(digits) : std::nullopt;
    return number ? Value(number->round(decimals)) : Value();
}

Value dateOf(QByteArrayView bytes)
{
    // Blanks and "00000000" both mean that no date was filled in.
    if (std::ranges::none_of(bytes, [](char c) { return c >= '1' && c <= '9'; }))
        return QDate();
    // 20240131 is split into 2024, 1 and 31. Text that is no number gives 0, which is no valid
    // date and so ends as null.
    const int number = bytes.toInt();
    const QDate date(number / 10000, number / 100 % 100, number % 100);
    return date.isValid() ? Value(date) : Value();
}

Value timeOf(QByteArrayView bytes)
{
    // The bytes are a Julian day and the milliseconds since midnight, four bytes each. Eight
    // blanks have to be caught first, as they would otherwise read as a day number.
    if (withoutFilling(bytes).isEmpty() || littleEndianAt<qint32>(bytes, 0) == 0)
        return QDateTime();
    const QDate date = QDate::fromJulianDay(littleEndianAt<qint32>(bytes, 0));
    // Other writers leave the time a millisecond short of its second.
    const qint64 seconds = (littleEndianAt<quint32>(bytes, 4) + 500LL) / 1000;
    if (seconds > 86400)
        return {};
    // Midnight rounded up is the next day, which must still be one of the years that a date holds.
    const QDate day = date.addDays(seconds / 86400);
    if (day.year() < 1 || day.year() > 9999)
        return {};
    // 86399999 ms round to 86400 seconds: the day has moved on by one above, and addSecs wraps the
    // time round to 0:00.
    return QDateTime(day, QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

} // namespace

// The offset comes from the caller, who adds up the sizes, and not from the descriptor. A letter
// unknown here passes as text until isReadable turns it down.
DbfField DbfField::described(QByteArrayView descriptor, int offset, CodePage page)
{
    DbfField stored{.type = descriptor[11], .offset = offset, .size = littleEndianAt<quint8>(descriptor, 16)};
    const int decimals = littleEndianAt<quint8>(descriptor, 17);
    const QString name = decode(descriptor.first(qstrnlen(descriptor.data(), 11)), page).trimmed().toUpper();
    switch (stored.type) {
    case 'N':
    case 'F':
        stored.field = {name, FieldType::Number, stored.size, decimals};
        break;
    case 'I':
        // Eleven places hold the longest 32-bit number, -2147483648.
        stored.field = {name, FieldType::Number, 11};
        break;
    case 'Y':
        stored.field = {name, FieldType::Number, widestNumber, currencyDecimals};
        break;
    case 'B':
        stored.field = {name, FieldType::Number, widestNumber, decimals > 0 ? decimals : currencyDecimals};
        break;
    case 'M':
        stored.field = {name, FieldType::Memo, 4};
        break;
    case 'D':
    case 'T':
    case 'L':
        stored.field = {name, FieldType(stored.type), stored.size};
        break;
    default:
        stored.field = {name, FieldType::Text, stored.size};
    }
    return stored;
}

// The steps build on each other: a text of width 300 first becomes a memo, and only then does the
// step for fixed sizes give it its 4 bytes.
DbfField DbfField::storing(Field field, int offset)
{
    if (field.type == FieldType::Text && (field.width == 0 || field.width > widestText))
        field.type = FieldType::Memo;
    if (field.type == FieldType::Number && (field.width == 0 || field.width > widestNumber))
        field.width = field.period ? 6 : widestNumber;
    if (field.type != FieldType::Text && field.type != FieldType::Number)
        field.width = field.type == FieldType::Logical ? 1 : field.type == FieldType::Memo ? 4 : 8;
    // Ten characters leave the closing zero its place among the 11 bytes of the name.
    field.name = field.name.left(10).toUpper();
    return {field, static_cast<char>(field.type), offset, field.width};
}

// The parts add up to descriptorSize: 11 + 1 + 4 + 1 + 1 + 14 = 32.
QByteArray DbfField::descriptor() const
{
    return Bytes()
        .raw(encode(field.name).leftJustified(11, '\0'))
        .u8(type)
        .u32(offset)
        .u8(size)
        .u8(field.decimals)
        .zeros(14);
}

bool DbfField::isReadable() const
{
    switch (type) {
    case 'C':
        return size > 0;
    case 'N':
    case 'F':
        return size > 0 && field.decimals <= mostDecimals;
    case 'L':
        return size == 1;
    case 'I':
        return size == 4;
    // The block number of a memo is either a 4-byte integer or ten digits of text.
    case 'M':
        return size == 4 || size == 10;
    default:
        return QByteArrayView("DTYB").contains(type) && size == 8 && field.decimals <= mostDecimals;
    }
}

Value DbfField::decoded(QByteArrayView bytes, CodePage page) const
{
    switch (type) {
    case 'C':
        return decode(withoutFilling(bytes), page);
    case 'D':
        return dateOf(bytes);
    case 'T':
        return timeOf(bytes);
    case 'L':
        // Anything else, a blank included, is false and not damage.
        return QByteArrayView("TtYy").contains(bytes.front());
    case 'I':
        return littleEndianAt<qint32>(bytes, 0);
    case 'Y':
        return Decimal::fromScaled(littleEndianAt<qint64>(bytes, 0), currencyDecimals);
    case 'B':
        return fromFloating(std::bit_cast<double>(littleEndianAt<quint64>(bytes, 0)), field.decimals);
    // Four blanks mean no memo. The last byte is looked at as well because block 32 is stored as a
    // blank and three zeros, which withoutFilling would also strip to nothing.
    case 'M':
        if (size == 4)
            return withoutFilling(bytes).isEmpty() && bytes.back() == ' ' ? 0 : littleEndianAt<qint32>(bytes, 0);
        return numberOf(bytes, 0);
    default:
        return numberOf(bytes, field.decimals);
    }
}

// The result has to be exactly `size` bytes long, since it is written over the field's place in
// the record. What does not fit is refused before anything reaches the file.
QByteArray DbfField::encoded(const Value& given, CodePage page) const
{
    const Value value = field.fitted(given);
    switch (type) {
    case 'C':
        // The padding does not cut, so the text must be short enough by now. As encode gives one
        // byte for each character, a width in characters holds for bytes too.
        return encode(value.toString(), page).leftJustified(size);
    case 'D':
        // An empty date gives an empty string and so eight blanks, which dateOf reads back as
        // empty.
        return value.toDate().toString(u"yyyyMMdd").toLatin1().leftJustified(size, ' ', true);
    case 'T':
        if (value.isEmpty())
            return Bytes().zeros(size);
        return Bytes().u32(value.toDate().toJulianDay()).u32(value.toDateTime().time().msecsSinceStartOfDay());
    case 'L':
        return value.toLogical() ? "T" : "F";
    case 'I':
        if (const qint64 whole = value.toNumber().toInteger(); std::in_range<qint32>(whole))
            return Bytes().u32(whole);
        throw Refusal("Hodnota " + value.toString() + " se nevejde do pole " + field.name + ".");
    case 'Y':
        // Stored as whole ten-thousandths: 12.5 becomes 125000.
        return Bytes().u64(value.toNumber().toScaled(currencyDecimals));
    case 'B':
        return Bytes().u64(std::bit_cast<qint64>(value.toNumber().toString(field.decimals, u'.').toDouble()));
    default:
        ensure(type != 'M', "a memo is not written into its record");
        QByteArray digits = value.toNumber().toString(field.decimals, u'.').toLatin1();
        if (digits.size() > size)
            digits.replace("0.", ".");
        // A number cut to the width would read back as another one.
        if (digits.size() > size)
            throw Refusal("Hodnota " + value.toString() + " se nevejde do pole " + field.name + ".");
        return digits.rightJustified(size, ' ');
    }
}

} // namespace obrix::formats
