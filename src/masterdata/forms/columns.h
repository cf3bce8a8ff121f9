#pragma once

#include "framework/ui/grid_column.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/forms/pickers.h"

// Editable grid columns for codes of the master data, with their format and the picker on a double click. The check is
// the grid's own: `centreColumn(books, &Line::str).onLeave([&](Line& line) { checkCentre(books, line.str, line.ucet);
// })`
namespace obrix::masterdata {

template <class Row>
ui::GridColumn<Row> accountColumn(Books& books, int Row::*account, const QString& head = "Účet")
{
    const ui::GridColumn<Row> column(head, account, books.station.cfpic);
    return column.zeroFilled().editable().onDoubleClick(
        [&books, account](Row& row) { pickAccount(books, row.*account); });
}

template <class Row>
ui::GridColumn<Row> centreColumn(Books& books, int Row::*centre, const QString& head = "Stř.")
{
    const ui::GridColumn<Row> column(head, centre, "999");
    return column.editable().onDoubleClick([&books, centre](Row& row) { pickCentre(books, row.*centre); });
}

template <class Row>
ui::GridColumn<Row> jobColumn(Books& books, QString Row::*job, const QString& head = "Zakázka")
{
    const ui::GridColumn<Row> column(head, job, "!!!!!!!!!!");
    return column.editable().onDoubleClick([&books, job](Row& row) { pickJob(books, row.*job); });
}

} // namespace obrix::masterdata
