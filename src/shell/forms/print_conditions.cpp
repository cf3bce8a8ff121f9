/*
 * Builds the band of buttons that runs a report's hooks, and the form that carries its conditions.
 */
#include "shell/forms/print_conditions.h"

namespace obrix::shell {

void PrintConditions::tlacitka(ui::Form& form) const
{
    // The output is copied when the band is built, so qf_tisk and qf_export must be set before;
    // qf_vyber and qf_close are read at the click.
    const auto made = [this](const std::function<void()>& output) {
        return [this, output](ui::Key) {
            if (qf_vyber && qf_vyber() && output)
                output();
            if (qf_close)
                qf_close();
        };
    };
    form.buttons(ui::iconButton("printer", "Náhled a tisk sestavy.", made(qf_tisk)).enabledIf(enabled_tisk),
                 ui::iconButton("file-earmark-spreadsheet", "Export sestavy do souboru XLS.", made(qf_export))
                     .enabledIf(enabled_export),
                 ui::closeButton("").tip("Konec."));
}

PrintConditionsForm::PrintConditionsForm(FormManager& manager, Station& station, const QString& caption)
    : FrmChild(manager, station, caption), conditions(station.datum)
{}

} // namespace obrix::shell
