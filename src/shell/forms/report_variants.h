#pragma once

class QWidget;
class QString;

namespace obrix::inline data {
class Books;
}

namespace obrix::shell {

class FormManager;

/// `fmreporty`: the user's variants of the standard reports, copied from them, edited in the designer, one of them the
/// main variant of its report, and saved together, beside the other forms of the manager. Gives the window, which the
/// manager registers.
QWidget* fmreporty(FormManager& manager, Books& books, const QString& caption);

} // namespace obrix::shell
