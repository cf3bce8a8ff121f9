#pragma once

#include "shell/forms/base_forms.h"

namespace obrix::shell {

/// `frmtisk`: the conditions of a report, which a form binds its boxes to, and the band that prints or exports it.
struct PrintConditions {
    /// Period, code, date and two number ranges, and two choices.
    Period qobd1, qobd2;
    QString qzbo1, qzbo2;
    QDate qdat1, qdat2;
    int qsku1 = 0, qsku2 = 99, qskl1 = 0, qskl2 = 999, qvolba1 = 1, qvolba2 = 1;
    bool enabled_tisk = true, enabled_export = true;

    /// Prepares the report's data; false stops.
    std::function<bool()> qf_vyber;
    std::function<void()> qf_tisk, qf_export;
    /// Cleans up, whether or not the report was made.
    std::function<void()> qf_close;

    explicit PrintConditions(QDate today) : qdat1(today), qdat2(today) {}

    /// `tlacitka`: "Náhled a tisk sestavy.", "Export sestavy do souboru XLS." and "Konec.".
    void tlacitka(ui::Form& form) const;
};

/// `frmtisk` as a form of the manager: the conditions of a report beside the other forms. A derived form binds its
/// boxes to `conditions`, gives its hooks and places the band last; the band's "Konec." closes the form.
class PrintConditionsForm : public FrmChild {
public:
    PrintConditionsForm(FormManager& manager, Station& station, const QString& caption);

protected:
    PrintConditions conditions;
};

} // namespace obrix::shell
