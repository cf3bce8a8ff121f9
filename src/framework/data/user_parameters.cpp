/*
 * Keeps a fixed set of paired settings as text in a memo field of the user's row in UZIVATEL. The
 * caller must first set cApplication to the name of the field and logged_user to the user's
 * number. Saving and restoring both go through userRow, which checks these two and finds the row
 * and the field, and both build the names of the stored values with the same function. What is
 * missing is reported by throwing a refusal.
 */
#include "framework/data/user_parameters.h"

#include "framework/formats/variable_set.h"
#include "framework/values/errors.h"

namespace obrix::inline data {
namespace {

const QString variable = "aparametrs";

// Both numbers count from 1, so the first value of the first setting is aparametrs_1_1. Changing
// this form would make settings already saved unreadable.
QString name(int setting, int value)
{
    return variable + "_" + QString::number(setting) + "_" + QString::number(value);
}

Refusal passing(const QString& text)
{
    return Refusal(text, Refusal::Style::Passing);
}

} // namespace

Parametrs::Parametrs()
{
    aparametrs.fill({Value(false), Value(false)});
}

// Returns the user's record and the index of the memo field within it. An empty cApplication, a
// name that no field has and a field that is not a memo all give the text in missingField, which
// lets the caller name its own operation.
std::pair<Record, int> Parametrs::userRow(Station& station, const char* missingField) const
{
    if (cApplication.trimmed().isEmpty())
        throw passing(missingField);
    if (logged_user == 0)
        throw passing("Parametrs : není nastaven uživatel");
    const AnyTable users = station.store.table({station.commonFolder()}, "UZIVATEL");
    const Fields& fields = users.fields();
    int field = -1;
    // Letter case and outer blanks of the name do not matter, but the type does: a field of the
    // same name that is not a memo is passed over.
    for (int at = 0; at < std::ssize(fields); ++at)
        if (fields[at].name.compare(cApplication.trimmed(), Qt::CaseInsensitive) == 0 &&
            fields[at].type == FieldType::Memo)
            field = at;
    if (field < 0)
        throw passing(QString(missingField));
    std::optional<Record> found;
    users.forEachRecord({.condition = Condition(Field::of<int>("JM_CISLO"), Condition::Test::Equal, {logged_user})},
                        [&](const Record& record) {
                            // If several rows have the same number, the first one visited is used.
                            if (!found)
                                found = record;
                        });
    if (!found)
        throw passing("Parametrs : specifikovaný uživatel nenalezen v tabulce uživatelů");
    return {*found, field};
}

void Parametrs::save_to_mem(Station& station) const
{
    const auto [user, field] = userRow(station, "Parametrs : není uveden název pole pro uložení");
    formats::SavedValues values;
    for (int at = 0; at < size; ++at) {
        // Both values of all settings are written, including those still at false, so a saved memo
        // replaces the previous one completely.
        values[name(at + 1, 1)] = aparametrs[at].first;
        values[name(at + 1, 2)] = aparametrs[at].second;
    }
    // The row is addressed by its record number from userRow, and only the one field is set.
    station.store.table({station.commonFolder()}, "UZIVATEL")
        .set(user.recno, cApplication.trimmed().toUpper(), Value(formats::variablesText(values)));
}

void Parametrs::restore_from_memo(Station& station)
{
    const auto [user, field] = userRow(station, "Parametrs : není uveden název pole pro načtení");
    const QString memo = user.values[field].toString();
    // The reset comes after userRow, so a refusal leaves the present settings alone. It comes
    // before the test for an empty memo, so a user without saved settings does not inherit those
    // of the previous one.
    aparametrs.fill({Value(false), Value(false)});
    if (memo.trimmed().isEmpty())
        return;
    const formats::SavedValues values = formats::parseVariables(memo, "UZIVATEL." + cApplication.trimmed().toUpper());
    for (int at = 0; at < size; ++at) {
        // A value that the memo does not name stays false, so a memo with fewer settings can still
        // be read.
        if (const auto first = values.find(name(at + 1, 1)); first != values.end())
            aparametrs[at].first = first->second;
        if (const auto second = values.find(name(at + 1, 2)); second != values.end())
            aparametrs[at].second = second->second;
    }
}

} // namespace obrix::inline data
