#pragma once

#include "framework/values/value.h"

#include <functional>
#include <map>
#include <vector>

namespace obrix::formats {

/// A variable under its name in a saved set: `{"cftko", settings.cftko}`. It is a text, number, period, date, time or
/// logical, or a std::optional of one, which is saved only while it has a value.
struct Variable {
    template <class T>
    Variable(QString name, T& variable)
        : name(std::move(name)), get([&variable] { return Value(variable); }),
          set([&variable](const Value& value) { variable = value.to<T>(); })
    {}
    template <class T>
    Variable(QString name, std::optional<T>& variable)
        : name(std::move(name)), get([&variable] { return variable ? Value(*variable) : Value(); }),
          set([&variable](const Value& value) { variable = value.to<T>(); })
    {}

    QString name;
    std::function<Value()> get;
    std::function<void(const Value&)> set;
};

using Variables = std::vector<Variable>;
/// The content of a saved set, by names in small letters.
using SavedValues = std::map<QString, Value>;

/// A saved set is UTF-8 text that a person can edit, one `name = value` to a line:
///
///     # a comment
///     cftdd = "Kancelář \"A\""      \\, \", \n and \r are the only escapes
///     pocet_kopii = 2
///     cft98 = false
///     datum = 2012-03-15            also 2012-03-15T10:04:00, and {} for the empty date
QString variablesText(const Variables& variables);
QString variablesText(const SavedValues& values);
/// Throws a FileError that names `source` and the line when the text is damaged.
SavedValues parseVariables(QStringView text, const QString& source);

/// Sets the variables that the text names. The others keep their values, and undeclared names are ignored. A damaged
/// text, or a value of another type than its variable, throws a FileError that names `source` and sets none.
void restoreVariablesFromText(QStringView text, const QString& source, const Variables& variables);
/// The same from a file. False when there is no such file.
bool restoreVariables(const QString& path, const Variables& variables);
void saveVariables(const QString& path, const Variables& variables);

} // namespace obrix::formats
