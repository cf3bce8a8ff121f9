#pragma once

#include "framework/values/errors.h"
#include "framework/values/structure.h"

#include <gmock/gmock.h>
#include <ostream>

// Makes failed expectations readable.

std::ostream& operator<<(std::ostream& out, const QString& text);
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
void PrintTo(QDate date, std::ostream* out);

namespace obrix::inline values {
std::ostream& operator<<(std::ostream& out, const Decimal& number);
std::ostream& operator<<(std::ostream& out, Period period);
void PrintTo(const Value& value, std::ostream* out);
} // namespace obrix::inline values

namespace obrix::test {

/// The text of the Refusal that `action` throws; "(not refused)" when it throws none.
QString refusalOf(const std::function<void()>& action);

/// A case's description as the name of a parameterised test: "a date in another month" as "ADateInAnotherMonth".
std::string testNameOf(const char* description);

/// Matches a QString that contains `part`.
MATCHER_P(HasText, part, "")
{
    return arg.contains(part);
}

} // namespace obrix::test
