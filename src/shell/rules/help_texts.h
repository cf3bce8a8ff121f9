#pragma once

#include "framework/data/interaction.h"
#include "framework/data/station.h"
#include "shell/rules/help_texts.table.h"

namespace obrix::shell {

/// Shows a form's help text from ZQHELP.DBF, found in the start folder or along the search path. A station that finds
/// the file radel.cfg writes help texts: it may add a form's record and dates the record that it showed.
class HelpTexts {
public:
    /// Shows the record in the help form, which writes the user's changes into it; `caption` is its title.
    using Show = std::function<void(Table<Zqhelp>& table, Zqhelp& record, const QString& caption)>;

    HelpTexts(Station& station, Interaction& interaction, Show show);

    /// `WHelp`. A file that is no table, or is cut short, is refused by the store, which names it.
    void show(const QString& form);

private:
    std::optional<Zqhelp> find(const Table<Zqhelp>& table, const QString& form) const;

    Station& station_;
    Interaction& interaction_;
    Show show_;
};

} // namespace obrix::shell
