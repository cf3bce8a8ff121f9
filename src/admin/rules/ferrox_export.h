#pragma once

#include "admin/rules/ferrox.table.h"
#include "framework/data/books.h"

// The postings and code lists of the company as table files for the outside accounting system Ferrox.
namespace obrix::admin {

/// `exp_ferrox.cfg` of the company folder.
struct FerroxSettings {
    QString exs_soubor;
    /// 1 item by item, 2 sums per period, account and centre.
    int exs_zpusob = 1;
    /// Runs the export at program exit.
    bool exs_auto = false;

    static FerroxSettings load(Books& books);
    void save(Books& books) const;
};

/// A journal line of either book as it is exported.
std::vector<FerroxItem> ferroxItems(Books& books);
/// The items summed per period, account and centre, in that order.
std::vector<FerroxSum> ferroxSums(const std::vector<FerroxItem>& items);

/// Refuses an empty target, and one in a data folder of this installation.
void requireFerroxTarget(Books& books, const QString& target);
/// Refuses a target that the form is given in the open company's folder or in a folder under it, besides what
/// requireFerroxTarget() refuses.
void requireFerroxChoice(Books& books, const QString& target);

/// Writes the target of the chosen mode, then SU, AU and STR beside it, each replacing its file.
void qpt_export1(Books& books, const FerroxSettings& settings);

/// The file beside the target for a code list: "SU", "AU" or "STR".
QString besideTarget(const QString& target, const QString& name);

} // namespace obrix::admin
