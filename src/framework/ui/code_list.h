#pragma once

#include "framework/ui/grid.h"
#include "framework/ui/grid/code_table.h"

namespace obrix::ui {

/// `zq_cis`: the window in which a code list is kept. It is a Grid with the buttons that find or insert, delete, print
/// and edit a code. The first column is the key: a field, by which the rows are ordered and which is never edited.
/// The other columns are edited in place, unless there is a detail form or `editable(false)` is called.
template <class Row>
class CodeList : public Grid<Row> {
public:
    CodeList(Context context, QString caption, const Query<Row>& query)
        : Grid<Row>(query), context_(context),
          caption_(std::move(caption)), codes_{this->any(), query.table(), query.selection(), Row::structure(),
                                               RowType::of<Row>()}
    {
        this->editable();
    }
    CodeList(Context context, QString caption, const Table<Row>& table)
        : CodeList(context, std::move(caption), table.all())
    {}

    /// `cform`: the detail form. It gets the row as just read under its record lock, and stores it itself.
    void onEdit(std::function<void(Row&)> form) { codes_.detailForm = untyped(std::move(form)); }
    /// `ctisk`: what "opis" does. Without it the button is greyed out.
    void onPrint(std::function<void()> print) { codes_.print = std::move(print); }

    /// `spusti`: shows the window until it is closed.
    void run() { codes_.edit(context_, caption_); }

private:
    Context context_;
    QString caption_;
    CodeTable codes_;
};

/// Completes a code to the 13 characters of EAN-13, the last being the check digit. Empty when its value is 0.
QString k_ean13(const QString& code);

} // namespace obrix::ui
