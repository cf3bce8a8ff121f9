/*
 * Builds the tree of blocks that a layout describes. block() decides from the shape and keys of a
 * node what it becomes, and readContent() fills it in, calling back into blocks() for nested rows
 * and into included() for the body of another layout. The depth of includes is counted across
 * these calls, so a layout that leads back to itself comes to an end. Pictures are looked up and
 * loaded during reading, so a broken one is reported against its node.
 */
#include "framework/report/layout_reader.h"
#include "framework/values/paths.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace obrix::report {
namespace {

using Kind = Block::Kind;

constexpr int deepestInclude = 8;

QImage imageOf(const QString& path)
{
    if (!path.endsWith(".svg", Qt::CaseInsensitive))
        return QImage(path);
    QSvgRenderer drawing(path);
    // The null image is what picture() recognises as unreadable.
    if (!drawing.isValid())
        return {};
    // The longer side becomes 1200 pixels whatever size the drawing states: 100 by 50 turns into
    // 1200 by 600.
    QImage image(drawing.defaultSize().scaled(1200, 1200, Qt::KeepAspectRatio), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before drawing on it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawing.render(&painter);
    return image;
}

/// Puts a small caption above a text, as the boxes of official forms have it.
void addLabel(Block& block, Expression label)
{
    // Replaces the whole style and carries over only a centred alignment; a right-aligned block
    // still gets its label on the left.
    const Styling small{{[](Style& style, const Scope&) {
        style = {.size = 6.5, .align = style.align == Align::Center ? Align::Center : Align::Left, .color = grey};
    }}};
    // The block keeps its own styling when it becomes the stack, so the text inside drops the
    // frame, which would otherwise be drawn twice.
    const Styling open{{[](Style& style, const Scope&) { style.frame = {}; }}};
    block.children = {{.kind = Kind::Text, .styling = small, .text = std::move(label)},
                      {.kind = Kind::Text, .styling = open, .text = block.text, .keep = true}};
    block.kind = Kind::Stack;
    block.keep = true;
}

} // namespace

Blocks LayoutReader::blocks(const LayoutNode& node)
{
    Blocks read;
    for (const LayoutNode& item : node.items())
        read.push_back(block(item));
    return read;
}

Block LayoutReader::block(const LayoutNode& node)
{
    if (node.isScalar())
        return {.kind = Kind::Text, .text = text(node), .keep = node.scalar.isEmpty()};
    if (!node.isMap())
        return {.kind = Kind::Row, .children = blocks(node)};

    // Either key makes the block a list, which changes the set of keys allowed beside it.
    const bool isList = node["table"] || node["each"];
    node.allowKeys("if width widths span height gap keep " + styleKeys + u' ' +
                   (isList ? "table each rows " + listKeys : "text label row rows space rule break picture include"));
    Block block{.condition = expression(node["if"]), .width = width(node["width"])};
    if (node["span"])
        block.span = static_cast<int>(node["span"].number(1, 99));
    // Width and span are already read, so a block that never shows still carries them. Its content
    // is not read at all, so no include or picture is loaded for it.
    if (block.condition.neverHolds())
        return block;

    for (const LayoutNode& each : node["widths"].items())
        block.widths.push_back(width(each));
    if (node["height"])
        block.height = node["height"].number(0, 1000);
    if (node["gap"])
        block.gap = node["gap"].number(0, 100);
    block.keep = flag(node["keep"], false);
    block.styling = styling(node);
    readContent(block, node);
    return block;
}

void LayoutReader::readContent(Block& block, const LayoutNode& node)
{
    const auto contents = {"text", "row", "rows", "space", "rule", "break", "picture", "include", "table"};
    // "each" is not counted, because it may stand beside "rows": "each" with "rows" counts one,
    // "table" with "rows" counts two and is refused.
    if (std::count_if(contents.begin(), contents.end(), [&](const char* key) { return bool(node[key]); }) > 1)
        node.fail("blok smí mít jen jeden z klíčů text, row, rows, space, rule, break, picture, include, table");

    // Has to come before the test for "rows", since a list may have that key too and would end up
    // as a stack.
    if (const auto& name = node["table"] ? node["table"] : node["each"]) {
        block.kind = Kind::List;
        block.list = list(node, source(name));
    } else if (node["row"]) {
        block.kind = Kind::Row;
        block.children = blocks(node["row"]);
    } else if (node["rows"] || node["include"]) {
        block.kind = Kind::Stack;
        // The check above rules out both keys at once, so their order here does not matter.
        block.children = node["rows"] ? blocks(node["rows"]) : included(node["include"]);
    } else if (node["space"].text() == "fill") {
        // Tested before the next branch, which reads the same key as a number.
        block.kind = Kind::Fill;
    } else if (node["space"]) {
        block.height = node["space"].number(0, 1000);
    } else if (node["rule"]) {
        block.kind = Kind::Rule;
    } else if (node["break"]) {
        node["break"].oneOf({"page"});
        block.kind = Kind::PageBreak;
    } else if (node["picture"]) {
        block.picture = picture(node["picture"]);
        block.kind = block.picture ? Kind::Picture : Kind::Space;
        // Without a picture the height is dropped as well, so that a missing logo leaves no gap.
        block.height = block.picture ? block.height : 0;
    } else {
        block.kind = Kind::Text;
        block.text = node["text"] ? text(node["text"]) : Expression::of("");
        // An empty text sets the flag even where the layout has switched it off.
        block.keep |= node["text"].scalar.isEmpty();
        if (node["label"])
            addLabel(block, text(node["label"]));
    }
}

Blocks LayoutReader::included(const LayoutNode& node)
{
    // Counts nesting, not the total: ten includes side by side each reach a depth of 1, while the
    // ninth inside one another fails.
    if (++includeDepth_ > deepestInclude)
        node.fail("sestava vkládá sama sebe");
    Blocks body = blocks(LayoutNode::load(node.text(), environment_, &node)["body"]);
    --includeDepth_;
    return body;
}

/// A firm need not have a logo, so a missing file is no fault; an unreadable one is.
std::shared_ptr<const QImage> LayoutReader::picture(const LayoutNode& node) const
{
    const QString name = caption(node);
    QStringList paths;
    // The order is the precedence: the folders as listed, then the built-in pictures, then the
    // name itself if it is an absolute path.
    for (const QString& folder : environment_.folders)
        paths << resolvePath(folder, name);
    paths << ":/pictures/" + name;
    if (QFileInfo(name).isAbsolute())
        paths << name;

    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        // The first file that exists decides. If it cannot be read, the search does not go on to a
        // later folder.
        auto image = std::make_shared<const QImage>(imageOf(path));
        if (image->isNull())
            node.fail(QString("obrázek \"%1\" nelze načíst").arg(path));
        return image;
    }
    return {};
}

} // namespace obrix::report
