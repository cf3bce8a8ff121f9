#pragma once

#include "framework/data/tables/system.table.h"
#include "framework/data/zq.h"

#include <functional>

namespace obrix::shell {

/// A built-in layout: its name, its title, and its place in name order as its code. `info` tells what the layout is:
/// its file, title, subtitle, page and the layout it extends.
struct StandardReport {
    int kod = 0;
    QString report, popis;
    QString info;
    /// The layout that this one extends, if any, and a subtitle that is not computed when printing.
    QString extends, subtitle;
};

/// The built-in layouts, in name order.
std::vector<StandardReport> standardReports();

/// A layout name without accents, blanks and the characters that a file name cannot bear, in capitals; `changed` when
/// something was taken out.
struct CleanName {
    QString name;
    bool changed = false;
};
CleanName cleanLayoutName(const QString& typed);

/// One position of a report in the form: the report's own at 0, its further variants after it.
struct VariantRow {
    StandardReport standard;
    int poradi = 0;
    QString ureport, upopis, uinfo;
    bool uhlavni = false;
    bool smazat = false;
};

/// The user's variants of the standard reports, kept in UREPORTY, as the form changes them before they are saved.
class ReportVariants {
public:
    ReportVariants(Zq& zq, std::vector<StandardReport> reports);

    /// In the order of code and position.
    std::vector<VariantRow> rows;

    /// Makes the row the only main variant of its report.
    void setMain(std::size_t row);
    /// A further position after the last of the row's report, as the row was but without a variant; gives its place.
    std::size_t addPosition(std::size_t row);
    void toggleDelete(std::size_t row);
    /// The path of the row's user layout, without the ending.
    QString userLayout(std::size_t row) const;
    /// Writes the standard layout as the user's; gives "Byla vytvořena sestava " + the file. Refuses an empty name and
    /// a file that exists. `layoutNamed` gives the path of the layout that printing finds by a name, or empty.
    QString copyStandard(std::size_t row, const std::function<QString(const QString&)>& layoutNamed) const;
    /// Numbers the unmarked rows of each report from 0 and writes them; the rows beyond them go.
    void save();

private:
    Table<Ureporty> table(bool creating) const;

    Zq& zq_;
};

} // namespace obrix::shell
