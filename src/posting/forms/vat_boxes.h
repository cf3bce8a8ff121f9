#pragma once

#include "framework/ui/boxes.h"
#include "posting/rules/vat_correction.h"

// What the forms of tax documents are made of.
namespace obrix::posting {

ui::Box baseBox(Decimal& base);
ui::Box vatBox(Decimal& vat);
/// "20%"
QString percentText(int rate);
/// "A1 - Nákup tuzemsko", standing for its code.
ui::Choice kindChoice(const Dandok& kind);

/// The list of the kinds of both directions. A choice sets `direction`; an empty `kind` becomes the first of the list,
/// and one that has left the list since stays among the choices with the direction it came with.
ui::Box anyKindBox(Books& books, QString& kind, QString& direction);

/// The amounts of a tax document that has no total: leaving a base computes its VAT, which may then be typed over.
ui::Part basesAndVat(Books& books, Decimal& base0, Decimal& base1, Decimal& vat1, Decimal& base2, Decimal& vat2);

/// The choice of the return with its period box. `ownPeriod` is the text of the first option. Where the choice stands
/// out of the tab order, `accessKey` gives it a caption that Alt with the letter reaches.
ui::Part returnAssignmentBoxes(ReturnAssignment& assignment, const QString& ownPeriod,
                               Qt::Key accessKey = Qt::Key_unknown);

} // namespace obrix::posting
