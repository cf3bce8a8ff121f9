#pragma once

#include "framework/report/layout.h"
#include "framework/report/layout_node.h"
#include "framework/report/names.h"

#include <QMap>

namespace obrix::report {

/// Turns the nodes of a layout into blocks and lists, looking every name up as it goes. A part whose condition can
/// never hold for this document is not read, so it may name fields that the document lacks.
class LayoutReader {
public:
    LayoutReader(const Document* document, const Environment& environment);

    Layout layout(const QString& name);

private:
    /// By the `by` of each group.
    using GroupLevels = QMap<QString, int>;

    static const QString styleKeys;
    static const QString listKeys;

    // layout_reader.cpp
    void provideValues(const LayoutNode& root);
    QString translated(const QString& text) const;
    QString caption(const LayoutNode& node) const;
    Expression text(const LayoutNode& node) const;
    Expression expression(const LayoutNode& node) const;
    /// A text when it has braces, else an expression.
    Expression value(const LayoutNode& node) const;
    /// A yes or no that no row may decide.
    bool flag(const LayoutNode& node, bool otherwise) const;
    int source(const LayoutNode& node) const;
    static Width width(const LayoutNode& node);

    // style_reader.cpp
    Styling styling(const LayoutNode& node) const;
    void addConditionalStyles(Styling& styling, const LayoutNode& when) const;

    // block_reader.cpp
    Blocks blocks(const LayoutNode& node);
    Block block(const LayoutNode& node);
    void readContent(Block& block, const LayoutNode& node);
    Blocks included(const LayoutNode& node);
    std::shared_ptr<const QImage> picture(const LayoutNode& node) const;

    // list_reader.cpp
    std::shared_ptr<const List> list(const LayoutNode& node, int source);
    void addColumns(List& list, const LayoutNode& node, const GroupLevels& groupLevels);
    ListColumn column(const LayoutNode& node, const GroupLevels& groupLevels) const;
    Group group(const LayoutNode& node, const List& list);
    std::vector<GroupLine> totals(const LayoutNode& node, const List& list, const Expression& key) const;
    std::vector<GroupLine> groupLines(const LayoutNode& node, const List& list, bool sums) const;

    const Environment& environment_;
    Names names_;
    std::map<QString, QString> words_;
    int includeDepth_ = 0;
};

} // namespace obrix::report
