#pragma once

#include <QString>

// What a grid does with its columns as a whole. All but the first two talk to the user, and belong in a hook.
namespace obrix::ui {

class GridControl;

/// The user's layout is kept in the common folder, in an INI file named by the user's number.
void loadLayout(GridControl& grid);
void saveLayout(GridControl& grid);

/// The column chooser.
void fmgrid(GridControl& grid);
/// The menu of a column's head.
void prave_tl_header(GridControl& grid, int column);
void exportColumns(GridControl& grid);

/// A head as the name of an exported field, in small plain letters, digits and "_": "Číslo dokladu" gives
/// "cislo_dokladu", "2. pololetí" gives "_2__pololeti".
QString uprav_head(const QString& head);
/// The shorter form that the menu of a head exports under: "Poznámka k předpisu" gives "Poznamka_k_predpisu".
QString menuExportName(const QString& head);

} // namespace obrix::ui
