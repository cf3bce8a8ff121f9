#pragma once

#include "framework/report/box.h"
#include "framework/report/scope.h"

#include <functional>

namespace obrix::report {

struct Strip;
using Strips = std::vector<Strip>;

/// A slice across the page, between two places where a page may end. Its boxes are measured from its own top.
struct Strip {
    enum class Kind {
        Content,
        Space,      ///< dropped at the top of a following page
        Fill,       ///< pushes the rest of the page to its foot
        NewPage,    ///< unless the page is still empty
        OwnNumbers, ///< a new page that is number 1
    };

    Kind kind = Kind::Content;
    Band::Role role = Band::Role::Free;
    double height = 0;
    bool keepsWithNext = false;
    Boxes boxes;
    /// Stands in for `boxes` in the rows of a list, which are formatted only when their page is painted.
    std::function<Boxes(bool firstOnPage)> makeBoxes;

    /// The column heads that have to stand somewhere above it on its page.
    std::shared_ptr<const Strip> heads;
    /// The headings of its groups, shown again when it starts a page.
    std::shared_ptr<const Strips> headings;
    /// The main row being printed, for a page's header and footer.
    Cursor cursor;

    /// Its boxes, moved down to `top`.
    Boxes boxesAt(double top, bool firstOnPage = false) const;
};

/// The strips one below the other, with the column heads that they need.
Strip merged(const Strips& strips);

/// Takes off the top of a strip as much as fits in `height`, cutting texts between lines.
Strip cutTop(Strip& strip, double height);

} // namespace obrix::report
