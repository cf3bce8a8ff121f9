/*
 * Shows a form's help text by giving the help rules a callback that builds the window, so those
 * rules decide which record appears and this code only how.
 */
#include "shell/forms/help_texts.h"

#include "framework/data/zq.h"
#include "framework/ui/forms.h"
#include "shell/rules/help_texts.h"

namespace obrix::shell {

void whelp(ui::Context context, const QString& form)
{
    Station& station = context.zq.station;
    HelpTexts texts(station, station.interaction, [&](Table<Zqhelp>& table, Zqhelp& record, const QString& caption) {
        ui::Form help(context, caption);
        // Ties the form to the record and its table, so that the memo below edits the record
        // itself.
        help.writeThrough(table, record);
        help.row(ui::memo(record.popis, 16));
        help.buttons(ui::closeButton("Zpět"));
        help.run();
    });
    texts.show(form);
}

} // namespace obrix::shell
