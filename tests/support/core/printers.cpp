/*
 * Gives GoogleTest readable text for Qt's and the program's own values, and helps tests with case
 * names and refusals. The printers for Qt's types stand in the global namespace, where those types
 * live, because the lookup by argument type finds them there.
 */
#include "support/core/printers.h"

#include "framework/values/dates.h"

std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << testing::PrintToString(bytes.toStdString());
}

void PrintTo(QDate date, std::ostream* out)
{
    *out << obrix::dateText(date);
}

namespace obrix::inline values {

std::ostream& operator<<(std::ostream& out, const Decimal& number)
{
    return out << number.toString().toStdString();
}

std::ostream& operator<<(std::ostream& out, Period period)
{
    return out << period.number();
}

void PrintTo(const Value& value, std::ostream* out)
{
    *out << value.toString().toStdString();
}

} // namespace obrix::inline values

namespace obrix::test {

std::string testNameOf(const char* description)
{
    std::string name;
    bool startsWord = true;
    // Anything but a letter or digit is dropped and makes the next one a capital: "paid 2 days
    // late" gives "Paid2DaysLate".
    for (const char* c = description; *c; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            startsWord = true;
            continue;
        }
        name += startsWord ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        startsWord = false;
    }
    return name;
}

QString refusalOf(const std::function<void()>& action)
{
    // Only a Refusal is caught; any other exception goes on to the test.
    try {
        action();
    } catch (const Refusal& refusal) {
        return refusal.text();
    }
    return "(not refused)";
}

} // namespace obrix::test
