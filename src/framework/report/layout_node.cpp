/*
 * Reads a layout's YAML into a tree of nodes that remember their file and line, so that a later
 * fault can be reported where it was written. Loading finds the file or its draft, converts it
 * with limits on depth and size, and then merges in the layouts it extends, nearest first. The
 * accessors check a node's form as it is read and throw through fail(), which adds the place.
 */
#include "framework/report/layout_node.h"

#include <yaml-cpp/yaml.h>

namespace obrix::report {
namespace {

using Kind = LayoutNode::Kind;

/// An alias can contain itself.
constexpr int deepestNesting = 40;
/// Aliases let a few hundred bytes stand for billions of nodes. The largest built-in layout has under a thousand.
constexpr qsizetype mostNodes = 50'000;

/// Turns the YAML of one file into nodes, counting them.
struct Conversion {
    QString file;
    // Counts a node again each time an alias brings it in, so the limit applies to the expanded
    // tree.
    qsizetype nodes = 0;
};

LayoutNode converted(const YAML::Node& yaml, Conversion& conversion, int depth);

void addEntries(LayoutNode& map, const YAML::Node& yaml, Conversion& conversion, int depth)
{
    for (const auto& entry : yaml) {
        LayoutNode child = converted(entry.second, conversion, depth + 1);
        child.key = QString::fromStdString(entry.first.Scalar());
        // A scalar is reported at the line of its key; a map or a sequence keeps the line where
        // its own content starts.
        if (child.isScalar())
            child.line = entry.first.Mark().line + 1;
        // The child is not in the map yet, so a hit here is an earlier entry with the same key.
        if (map[child.key.toUtf8().constData()])
            child.fail(QString("klíč \"%1\" je uveden dvakrát").arg(child.key));
        map.children.push_back(std::move(child));
    }

    // YAML's merge key brings in the entries that the map does not have itself.
    const LayoutNode merged = map["<<"];
    // The merged node had to be copied first, since a reference into the children would not
    // survive this erasure.
    std::erase_if(map.children, [](const LayoutNode& child) { return child.key == "<<"; });
    if (merged && !merged.isMap())
        merged.fail("zde má být zápis {klíč: hodnota}");
    // With a: 1 beside a merged {a: 2, b: 3}, the map ends up with a: 1 and b: 3.
    for (const LayoutNode& child : merged.children)
        if (!map[child.key.toUtf8().constData()])
            map.children.push_back(child);
}

LayoutNode converted(const YAML::Node& yaml, Conversion& conversion, int depth)
{
    // The parser counts lines from 0, messages from 1.
    LayoutNode node{.kind = Kind::Scalar, .file = conversion.file, .line = yaml.Mark().line + 1};
    // Both limits are checked before the children are visited, which is what ends an alias that
    // contains itself.
    if (depth > deepestNesting)
        node.fail("příliš hluboké vnoření");
    if (++conversion.nodes > mostNodes)
        node.fail(QString("sestava má i s rozvinutými odkazy (*) více než %1 položek").arg(mostNodes));

    if (yaml.IsMap() && yaml.size() == 1 && yaml.begin()->second.IsNull() && yaml.Style() == YAML::EmitterStyle::Flow) {
        // To YAML an unquoted {field} is a map.
        node.scalar = u'{' + QString::fromStdString(yaml.begin()->first.Scalar()) + u'}';
    } else if (yaml.IsMap()) {
        // The kind must be set before addEntries(), whose lookups find nothing in a node that is
        // not a map.
        node.kind = Kind::Map;
        addEntries(node, yaml, conversion, depth);
    } else if (yaml.IsSequence()) {
        node.kind = Kind::Sequence;
        for (const auto& item : yaml)
            node.children.push_back(converted(item, conversion, depth + 1));
    } else {
        // A key with nothing after it lands here too: it becomes a scalar with empty text, which
        // is present and not missing.
        node.scalar = QString::fromStdString(yaml.Scalar());
        // To YAML an unquoted !condition is a tag.
        if (yaml.Tag().size() > 1 && yaml.Tag().front() == '!')
            node.scalar.prepend(QString::fromStdString(yaml.Tag()) + u' ');
    }
    return node;
}

LayoutNode parsed(const QString& path, const Environment& environment)
{
    // A draft wins over the file on disk, which is then not read at all.
    const auto draft = environment.drafts.find(path);
    const QString text = draft != environment.drafts.end() ? draft->second : layoutText(path);
    try {
        Conversion conversion{path};
        LayoutNode root = converted(YAML::Load(text.toStdString()), conversion, 0);
        if (!root.isMap())
            root.fail("sestava musí být zapsána jako \"klíč: hodnota\"");
        return root;
    } catch (const YAML::Exception& fault) {
        throw LayoutError(path, fault.mark.line + 1, "chybný zápis YAML: " + QString::fromStdString(fault.msg));
    }
}

/// Own keys replace the base's, except that the entries of `values` and `words` add up.
void inherit(LayoutNode& own, const LayoutNode& base)
{
    // Inherited nodes keep their own file and line, so a fault in one names the base. Apart from
    // the two keys that add up, a map is replaced whole: an own `header` drops all of the base's.
    for (const LayoutNode& inherited : base.children) {
        const auto same = std::find_if(own.children.begin(), own.children.end(),
                                       [&](const LayoutNode& child) { return child.key == inherited.key; });
        if (same == own.children.end())
            own.children.push_back(inherited);
        else if (same->isMap() && (same->key == "values" || same->key == "words"))
            inherit(*same, inherited);
    }
}

// `above` holds the paths of the layouts that led here through `extends`. It is passed by value,
// so each step adds its path to its own copy.
LayoutNode loaded(const QString& name, const Environment& environment, const LayoutNode* user, QStringList above)
{
    QString path = findLayout(name, environment.folders);
    // A user's file may extend the built-in layout that it replaces.
    if (above.contains(path))
        path = findLayout(name);
    // A path that is still in the chain after the fallback to the built-in layout means a circle.
    if (path.isEmpty() || above.contains(path)) {
        if (user)
            user->fail(QString("sestava \"%1\" nebyla nalezena nebo rozšiřuje sama sebe").arg(name));
        throw LayoutError(name, 0, "sestava nebyla nalezena");
    }

    LayoutNode root = parsed(path, environment);
    // The base arrives with its own bases already merged. `base` refers into the children of
    // `root`, so loading must finish before inherit() adds to them.
    if (const LayoutNode& base = root["extends"])
        inherit(root, loaded(base.text(), environment, &base, above << path));
    return root;
}

} // namespace

LayoutNode LayoutNode::load(const QString& name, const Environment& environment, const LayoutNode* user)
{
    return loaded(name, environment, user, {});
}

const LayoutNode& LayoutNode::operator[](const char* name) const
{
    // One shared empty node stands for every miss, so lookups can be chained without a test at
    // each step.
    static const LayoutNode missing;
    const QString wanted(name);
    for (const LayoutNode& child : children)
        if (isMap() && child.key == wanted)
            return child;
    return missing;
}

std::span<const LayoutNode> LayoutNode::items() const
{
    if (kind == Kind::Sequence)
        return children;
    // The span points at this node itself, which must outlive it. A node written as `none` or
    // `false` gives no items.
    return {this, *this && !isOff() ? 1U : 0U};
}

std::vector<const LayoutNode*> LayoutNode::flatItems() const
{
    std::vector<const LayoutNode*> flat;
    for (const LayoutNode& item : items()) {
        // [a, [b, c]] gives a, b, c. The pointers lead into this tree and hold only while it is
        // unchanged.
        const auto inner = item.kind == Kind::Sequence ? item.flatItems() : std::vector{&item};
        flat.insert(flat.end(), inner.begin(), inner.end());
    }
    return flat;
}

const QString& LayoutNode::text() const
{
    // A missing node passes and gives an empty text, so optional keys can be read without a test.
    if (*this && !isScalar())
        fail("zde má být text; obsahuje-li závorky, čárku nebo dvojtečku, patří do uvozovek");
    return scalar;
}

double LayoutNode::number(double least, double most) const
{
    bool valid = false;
    const double value = text().toDouble(&valid);
    // Written as a negated range so that "nan", which parses as a number but compares false with
    // everything, is refused.
    if (!valid || !(value >= least && value <= most))
        fail(QString("zde má být číslo od %1 do %2").arg(least).arg(most));
    return value;
}

int LayoutNode::oneOf(const QStringList& words) const
{
    const auto position = static_cast<int>(words.indexOf(text()));
    if (position < 0)
        fail(QString("\"%1\" není žádná z možností: %2").arg(scalar, words.join(", ")));
    return position;
}

void LayoutNode::allowKeys(const QString& known) const
{
    if (!isMap())
        fail("zde má být zápis {klíč: hodnota}");
    const auto keys = QStringView(known).split(u' ');
    for (const LayoutNode& child : children)
        if (!keys.contains(child.key))
            child.fail(QString("neznámý klíč \"%1\"").arg(child.key));
}

void LayoutNode::fail(const QString& reason) const
{
    throw LayoutError(file, line, reason);
}

} // namespace obrix::report
