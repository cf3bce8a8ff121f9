#pragma once

#include "framework/report/layout.h"
#include "framework/report/strip.h"
#include "framework/values/progress.h"

namespace obrix::report {

struct Page {
    struct Placed {
        Strip strip;
        double top;
    };

    std::shared_ptr<const Layout> layout;
    /// For its header and footer.
    Scope scope;
    std::vector<Placed> strips;

    Sheet sheet() const;
};

/// Adds the pages of one document, with all its copies.
void paginate(const std::shared_ptr<const Layout>& layout, const Progress& progress, std::vector<Page>& pages);

} // namespace obrix::report
