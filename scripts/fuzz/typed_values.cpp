// Numbers, dates and periods as a user types them, or as a text file brings them.
#include "harness.h"

#include "framework/values/dates.h"
#include "framework/values/value.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));

    // What is accepted prints as a text that reads back to the same value.
    if (const auto number = Decimal::parse(text)) {
        fuzz::require(Decimal::parse(number->toString()) == number);
        fuzz::require(Decimal::parse(number->toString(number->decimals(), u'.')) == number);
    }
    if (const QDate date = parseDate(text); date.isValid())
        fuzz::require(parseDate(dateText(date)) == date);

    const Value value(text);
    try {
        (void)value.toNumber();
        // Two decimals more may not fit.
        (void)value.toNumber().grouped();
        (void)value.toDate();
        (void)value.toDateTime();
        (void)value.toLogical();
        (void)value.isEmpty();
        (void)alltstr(value);
        (void)alltstr(Value(value.toNumber()));
        (void)value.toPeriod().toString();
    } catch (const Error& error) {
        // A number too large for what it is converted to, or for the decimals it is shown with.
        fuzz::refused(error);
    }
    return 0;
}
