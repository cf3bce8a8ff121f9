/*
 * Builds a Layout from the node tree of a named layout. The values and captions of the layout are
 * registered first, because every later text and expression is parsed against those names; then
 * come paper and style, and at last the blocks in the order in which they are printed. Whatever
 * concerns the whole document, such as the title or the number of copies, is evaluated here once
 * with the start scope, while other expressions are kept for printing.
 */
#include "framework/report/layout_reader.h"

#include <QRegularExpression>

namespace obrix::report {
namespace {

constexpr int mostCopies = 99;

/// Gives a refusal of the names or of the expression parser the node's place.
template <class Read>
auto at(const LayoutNode& node, Read read)
{
    // Read outside the try: a LayoutError is itself a Refusal, and caught here it would be wrapped
    // again with its file and line twice in the message.
    const QString& text = node.text();
    try {
        return read(text);
    } catch (const Refusal& refusal) {
        node.fail(refusal.text());
    }
}

QSizeF paperOf(const LayoutNode& node)
{
    static const std::map<QString, QSizeF> named{
        {"a3", {297, 420}}, {"a4", {210, 297}}, {"a5", {148, 210}}, {"a6", {105, 148}}};

    // A missing `page` gives no words and so leaves A4.
    QSizeF paper = named.at("a4");
    const QStringList words = node.text().toLower().split(u' ', Qt::SkipEmptyParts);
    for (const QString& word : words) {
        // "100x150" gives 100 by 150 mm. A word without an x, such as "a4" or "100", has a height
        // of 0 and fails the test for 30.
        const QSizeF measured(word.section(u'x', 0, 0).toInt(), word.section(u'x', 1).toInt());
        if (named.contains(word))
            paper = named.at(word);
        else if (measured.width() >= 30 && measured.height() >= 30)
            paper = measured;
        else if (word != "landscape" && word != "portrait")
            node.fail(QString("neznámý papír \"%1\"").arg(word));
    }
    // Turned after all words are read, so "landscape a5" and "a5 landscape" both give 210 by 148.
    return words.contains("landscape") ? paper.transposed() : paper;
}

QMarginsF marginsOf(const LayoutNode& node, QSizeF paper)
{
    const auto items = node.items();
    if (items.size() != 1 && items.size() != 4)
        node.fail("okraje jsou jedno číslo, nebo [levý, horní, pravý, dolní]");
    const auto side = [&](std::size_t index, double extent) {
        // The remainder lets a single number serve all four sides. A margin may take up to a third
        // of its extent, 70 mm of a width of 210, so some room for content is left.
        return items[index % items.size()].number(0, extent / 3);
    };
    return {side(0, paper.width()), side(1, paper.height()), side(2, paper.width()), side(3, paper.height())};
}

void append(Blocks& blocks, Blocks more)
{
    std::move(more.begin(), more.end(), std::back_inserter(blocks));
}

} // namespace

Layout readLayout(const QString& name, const Document* document, const Environment& environment)
{
    return LayoutReader(document, environment).layout(name);
}

LayoutReader::LayoutReader(const Document* document, const Environment& environment)
    : environment_(environment), names_(document)
{}

Layout LayoutReader::layout(const QString& name)
{
    const LayoutNode root = LayoutNode::load(name, environment_);
    root.allowKeys("extends define values words title subtitle page margins copies twice header footer before body "
                   "after size mono grid format " +
                   listKeys);
    // Must come before anything that parses a text, as that may use these names and words.
    provideValues(root);

    Layout layout{.start = names_.start()};
    layout.title = root["title"] ? text(root["title"]).text(layout.start) : name;
    layout.paper = paperOf(root["page"]);
    if (root["margins"])
        layout.margins = marginsOf(root["margins"], layout.paper);
    layout.style = styling(root).applied({}, layout.start);
    // The grid is meant for the list, not for the heading.
    layout.style.grid = false;
    layout.twice = flag(root["twice"], false);
    // The clamp comes before the doubling for `twice`, so 3 copies become 6 and the count can
    // reach 198.
    if (root["copies"])
        layout.copies = std::clamp(value(root["copies"])(layout.start).to<int>(), 1, mostCopies);
    if (layout.twice)
        layout.copies *= 2;

    // Only a layout with a title falls back to the standard page. A header written as `none` is
    // still present, so it keeps the standard one out.
    const LayoutNode standard = root["title"] ? LayoutNode::load("standard_page", environment_) : LayoutNode();
    layout.header = blocks((root["header"] ? root : standard)["header"]);
    layout.footer = blocks((root["footer"] ? root : standard)["footer"]);

    layout.body = blocks(root["before"]);
    append(layout.body, blocks(root["body"]));
    // Any of these keys at the top level makes the layout itself a list. Its block carries the
    // top-level styling again, which can bring back the grid taken from the layout's style.
    if (root["columns"] || root["groups"] || root["detail"])
        layout.body.push_back({.kind = Block::Kind::List, .styling = styling(root), .list = list(root, 0)});
    append(layout.body, blocks(root["after"]));
    return layout;
}

void LayoutReader::provideValues(const LayoutNode& root)
{
    // The words come first, because the values below are translated with them.
    for (const LayoutNode& word : root["words"].children)
        words_[word.key] = word.text();
    // Each value is parsed before it is provided, so it can use the ones above it.
    for (const LayoutNode& entry : root["values"].children) {
        // A number or a truth value keeps its type; anything else is a text, so "a + b" is not
        // computed but "{a + b}" is.
        const bool literal = entry.text() == "true" || entry.text() == "false" || Decimal::parse(entry.text());
        names_.provide(entry.key, literal ? expression(entry) : text(entry));
    }
    // Both names are provided even when absent, so that a text may use them in any layout.
    for (const char* name : {"title", "subtitle"})
        names_.provide(name, root[name] ? text(root[name]) : Expression::of(""));
}

QString LayoutReader::translated(const QString& text) const
{
    const auto lookUp = [&](const QString& words) {
        // The layout's own words go before the report's dictionary.
        if (const auto own = words_.find(words); own != words_.end())
            return own->second;
        return environment_.translate ? environment_.translate(words) : words;
    };
    // "Jednotlivé pohyby     Období:" is two captions set apart by a wide gap; each may be known alone.
    const auto lookUpRun = [&](const QString& words) {
        // An unchanged result counts as not found, and the parts are then tried one by one.
        if (const QString whole = lookUp(words); whole != words)
            return whole;
        static const QRegularExpression wideGap(R"(\s{2,})");
        QString result;
        qsizetype from = 0;
        for (const QRegularExpressionMatch& gap : wideGap.globalMatch(words)) {
            result += lookUp(words.mid(from, gap.capturedStart() - from)) + gap.captured();
            from = gap.capturedEnd();
        }
        // Still at 0 means that no wide gap was found.
        return from == 0 ? words : result + lookUp(words.mid(from));
    };
    if (!text.contains(u'{'))
        return lookUpRun(text);
    if (const QString whole = lookUp(text); whole != text)
        return whole;

    // "Třída {tr} celkem" is not in a dictionary as a whole, but the words around its fields may be.
    QString result;
    for (const QString& piece : text.split(u'}')) {
        // Splitting "Třída {tr} celkem" at the closing brace gives "Třída {tr" and " celkem". Only
        // what stands before an opening brace is looked up, and the blanks around it stay.
        const QString words = piece.section(u'{', 0, 0).trimmed();
        result +=
            words.isEmpty() ? piece : QString(piece).replace(piece.indexOf(words), words.size(), lookUpRun(words));
        result += u'}';
    }
    // There is one piece more than there were closing braces, so the last brace added is surplus.
    return result.chopped(1);
}

QString LayoutReader::caption(const LayoutNode& node) const
{
    return text(node).text(names_.start());
}

Expression LayoutReader::text(const LayoutNode& node) const
{
    // An empty expression counts as a condition that holds and as a text that is blank.
    if (!node)
        return {};
    return at(node,
              [&](const QString& words) { return parseText(words.isEmpty() ? words : translated(words), names_); });
}

Expression LayoutReader::expression(const LayoutNode& node) const
{
    if (!node)
        return {};
    // Not translated, unlike text(). Braces around the whole are accepted, so "{a}" and "a" both
    // work.
    return at(node, [&](const QString& words) {
        return words.startsWith(u'{') ? parseText(words, names_) : parseExpression(words, names_);
    });
}

Expression LayoutReader::value(const LayoutNode& node) const
{
    // Without braces the words are computed: "2" gives a number, not a caption.
    return node.text().contains(u'{') || node.text().isEmpty() ? text(node) : expression(node);
}

bool LayoutReader::flag(const LayoutNode& node, bool otherwise) const
{
    // `false` and `none` are settled before parsing, since `none` would otherwise be taken for a
    // name.
    return node ? !node.isOff() && expression(node).holds(names_.start()) : otherwise;
}

int LayoutReader::source(const LayoutNode& node) const
{
    return at(node, [&](const QString& name) { return names_.source(name); });
}

Width LayoutReader::width(const LayoutNode& node)
{
    if (!node || node.text() == "auto" || node.text() == "*")
        return {};
    if (!node.text().endsWith(u'%'))
        return {.millimetres = node.number(0, 1000)};
    // Chopped on a copy, which keeps the file and line for a fault: "25%" becomes 25, or 50 mm
    // within 200.
    LayoutNode share = node;
    share.scalar.chop(1);
    return {.percent = share.number(0, 100)};
}

} // namespace obrix::report
