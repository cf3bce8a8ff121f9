/*
 * Writes variables as lines of `name = value` and reads them back. Each value becomes a literal
 * whose form alone tells its kind, as no types are saved. Reading parses the whole text into a map
 * first, then compares every value found with the kind its variable holds, and sets the variables
 * only after that.
 */
#include "framework/formats/variable_set.h"

#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"

#include <QFileInfo>

namespace obrix::formats {
namespace {

// The value must not be null; line() sees to that.
QString literal(const Value& value)
{
    // The backslash has to be doubled first. Done last, it would also double the ones that the
    // other escapes bring in, and a quote would come out as \\" and end the text early.
    if (value.is<QString>())
        return u'"' +
               value.toString().replace("\\", "\\\\").replace("\"", "\\\"").replace("\n", "\\n").replace("\r", "\\r") +
               u'"';
    if (value.is<bool>())
        return value.toLogical() ? "true" : "false";
    if (value.is<Decimal>() || value.is<Period>())
        return value.toNumber().toString(value.toNumber().decimals(), u'.');
    // Texts, logicals and numbers have returned by now, so only an empty date or time is written
    // as {}, and an empty text stays "".
    if (value.isEmpty())
        return "{}";
    if (value.is<QDate>())
        return value.toDate().toString(Qt::ISODate);
    // A time read with its milliseconds is written with them.
    const QDateTime time = value.toDateTime();
    return time.toString(time.time().msec() ? Qt::ISODateWithMs : Qt::ISODate);
}

QString line(const QString& name, const Value& value)
{
    // An unset optional yields no line at all, so restoring leaves that variable as it is.
    return value.isNull() ? QString() : name + " = " + literal(value) + u'\n';
}

/// Null when the closing quote is missing. A backslash that starts no escape stands for itself, as in a typed path.
Value unquoted(QStringView literal)
{
    QString text;
    for (qsizetype at = 1; at < literal.size(); ++at) {
        // The first quote that is not escaped has to be the last character; anything behind it
        // makes the literal null.
        if (literal[at] == u'"')
            return at == literal.size() - 1 ? Value(text) : Value();
        // The position found here picks the character from the second string: n is at 2, where the
        // line end stands. In C:\data the d is not found, so the backslash is kept.
        const auto escape =
            literal[at] == u'\\' && at + 1 < literal.size() ? QStringView(u"\\\"nr").indexOf(literal[at + 1]) : -1;
        text += escape < 0 ? literal[at] : QStringView(u"\\\"\n\r")[escape];
        // Steps over the second character of an escape, so that an escaped quote is not taken for
        // the closing one.
        at += escape >= 0;
    }
    return {};
}

/// Null when it is no literal.
Value parsedLiteral(const QString& literal)
{
    if (literal.startsWith(u'"'))
        return unquoted(literal);
    if (const QString word = literal.toLower(); word == "true" || word == "false")
        return word == "true";
    // An empty date is a value, unlike the null that marks a damaged literal.
    if (literal == "{}")
        return QDate();
    if (const auto number = Decimal::parse(literal))
        return *number;
    const QDateTime time = QDateTime::fromString(literal, Qt::ISODate);
    if (!time.isValid())
        return {};
    // A bare date also parses as a time, so the T decides: 2012-03-15 gives a date.
    return literal.contains(u'T') ? Value(time) : Value(time.date());
}

bool isName(const QString& name)
{
    return !name.isEmpty() && std::ranges::all_of(name, [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

// A null held value, as of an unset optional, takes any kind. Decimals and periods count as one
// kind, since both are written as plain numbers, and so do dates and times. For `flag = 1` only
// the saved side is a number, so it does not suit.
bool suits(const Value& saved, const Value& held)
{
    const auto isNumber = [](const Value& value) { return value.is<Decimal>() || value.is<Period>(); };
    return held.isNull() || (saved.is<QString>() == held.is<QString>() && saved.is<bool>() == held.is<bool>() &&
                             isNumber(saved) == isNumber(held));
}

} // namespace

QString variablesText(const Variables& variables)
{
    QString text;
    for (const Variable& variable : variables)
        text += line(variable.name, variable.get());
    return text;
}

QString variablesText(const SavedValues& values)
{
    QString text;
    for (const auto& [name, value] : values)
        text += line(name, value);
    return text;
}

SavedValues parseVariables(QStringView text, const QString& source)
{
    SavedValues values;
    int number = 0;
    for (const QStringView each : text.split(u'\n')) {
        // Empty lines and comments count too, so the number in an error matches what an editor
        // shows.
        ++number;
        const QString entry = each.trimmed().toString();
        if (entry.isEmpty() || entry.startsWith(u'#'))
            continue;
        // Only the first equals sign divides the line; later ones belong to the value.
        const QString name = entry.section(u'=', 0, 0).trimmed().toLower();
        const Value value = parsedLiteral(entry.section(u'=', 1).trimmed());
        if (!isName(name) || value.isNull())
            throw FileError(source, "řádek " + QString::number(number) + " je poškozený.");
        // When a name occurs twice, the last line wins.
        values[name] = value;
    }
    return values;
}

void restoreVariablesFromText(QStringView text, const QString& source, const Variables& variables)
{
    const SavedValues values = parseVariables(text, source);
    // The pointers lead into `variables`, which stays unchanged during the call.
    std::vector<std::pair<const Variable*, Value>> found;
    for (const Variable& variable : variables) {
        const auto saved = values.find(variable.name.toLower());
        if (saved == values.end())
            continue;
        if (!suits(saved->second, variable.get()))
            throw FileError(source, "hodnota " + variable.name + " má nesprávný typ.");
        found.emplace_back(&variable, saved->second);
    }
    // Setting waits until every value has passed, so an exception above leaves all variables
    // untouched.
    for (const auto& [variable, value] : found)
        variable->set(value);
}

bool restoreVariables(const QString& path, const Variables& variables)
{
    if (!QFileInfo::exists(path))
        return false;
    // A set that an editor saved in code page 1250 is read as well, though saving writes UTF-8.
    restoreVariablesFromText(decodeUtf8Or1250(readBytes(path, 1 << 20)), path, variables);
    return true;
}

void saveVariables(const QString& path, const Variables& variables)
{
    // The file is replaced as a whole, so comments and undeclared names that it held are gone.
    writeBytes(path, variablesText(variables).toUtf8());
}

} // namespace obrix::formats
