#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace obrix::ui {

/// How one column of a grid is shown.
struct ColumnPlace {
    /// From 1.
    int order = 0;
    /// In pixels.
    int width = 0;
    bool visible = true;

    bool operator==(const ColumnPlace&) const = default;
};

using ColumnLayout = std::vector<ColumnPlace>;

/// "this.Column1.ColumnOrder;1#this.Column1.Width;50#this.Column1.Visible;.T.#" and so on.
QString layoutText(const ColumnLayout& layout);
/// Changes what such a text names. Unknown columns and properties are passed over.
void applyLayoutText(ColumnLayout& layout, const QString& text);

} // namespace obrix::ui
