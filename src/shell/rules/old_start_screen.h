#pragma once

#include "framework/data/books.h"

namespace obrix::shell {

/// The start screen of the older text-style interface: the settings of the company loaded, and the texts that the main
/// window paints on its background, one a line.
struct OldStartScreen {
    struct Line {
        QString text;
        /// Beside it, on the right, as the open periods of the invoice books are.
        QString beside;
        bool bold = false;
        /// Two points larger than the rest.
        bool larger = false;
        bool red = false;
    };

    QString title;
    std::array<int, 3> colour{192, 192, 192};
    std::vector<Line> lines;
    /// What the user is told: the structure repair that the company record needs.
    QStringList notices;
};

/// `sobrixp`: loads the company settings, a record without a fiscal year getting 2008, and gives the screen. Without a
/// company record twenty question marks stand for its name.
OldStartScreen sobrixp(Books& books);

} // namespace obrix::shell
