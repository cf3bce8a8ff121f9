/*
 * Finds the help record of a form, follows a reference to another form's record, and passes it to
 * the show_ callback. The presence of radel.cfg switches on authoring, which allows a missing
 * record to be added and dates the one shown.
 */
#include "shell/rules/help_texts.h"

#include <QFileInfo>

namespace obrix::shell {
namespace {

// Applied to both sides of the comparison and to new records, so blanks around a form's name and
// its letter case do not matter.
QString key(const QString& form)
{
    return form.trimmed().toUpper();
}

} // namespace

HelpTexts::HelpTexts(Station& station, Interaction& interaction, Show show)
    : station_(station), interaction_(interaction), show_(std::move(show))
{}

std::optional<Zqhelp> HelpTexts::find(const Table<Zqhelp>& table, const QString& form) const
{
    for (const Zqhelp& record : table.rows())
        if (key(record.formular) == key(form))
            return record;
    return std::nullopt;
}

void HelpTexts::show(const QString& form)
{
    const QString file = station_.findFile("ZQHELP.DBF");
    if (file.isEmpty()) {
        interaction_.tell({}, "Program nenašel soubor ZQHELP.DBF", Interaction::Icon::Information);
        return;
    }
    Table<Zqhelp> table(station_.store.table({QFileInfo(file).absolutePath()}, "ZQHELP"));
    const bool authoring = !station_.findFile("radel.cfg").isEmpty();
    QString name = form;
    std::optional<Zqhelp> record = find(table, name);
    // A record marked `duplik` borrows the text of the form named in `formularp`. Only one such
    // step is taken, so references cannot run in a circle.
    if (record && record->duplik) {
        name = record->formularp;
        record = find(table, name);
    }
    if (!record) {
        if (!authoring || !interaction_.ask({}, "Zavést nápovědu pro " + name, true)) {
            interaction_.tell({}, "Nápověda k formuláři není k dispozici ", Interaction::Icon::Information);
            return;
        }
        record = table.append({.formular = key(name)});
    }
    // The date is written after the callback returns, whether or not the text was changed.
    show_(table, *record, authoring ? name : QString("Nápověda programu ZQ-OBRIX"));
    if (authoring)
        table.edit(record->recno, [&](Zqhelp& row) { row.hdatum = station_.clock.today(); });
}

} // namespace obrix::shell
