#pragma once

#include "framework/report/layout_files.h"

#include <span>

namespace obrix::report {

/// A piece of a layout's YAML that knows where it was written. All that can fail here throws LayoutError.
struct LayoutNode {
    enum class Kind { Missing, Scalar, Sequence, Map };

    Kind kind = Kind::Missing;
    /// Its key in the map above.
    QString key;
    QString scalar;
    std::vector<LayoutNode> children;
    QString file;
    int line = 0;

    /// The layout of that name with all that it extends. `user` is the node that asks for it.
    static LayoutNode load(const QString& name, const Environment& environment, const LayoutNode* user = nullptr);

    explicit operator bool() const { return kind != Kind::Missing; }
    bool isScalar() const { return kind == Kind::Scalar; }
    bool isMap() const { return kind == Kind::Map; }
    /// Written as `false` or `none`.
    bool isOff() const { return isScalar() && (scalar == "false" || scalar == "none"); }

    /// A missing node when there is no such key.
    const LayoutNode& operator[](const char* name) const;
    /// The items of a sequence; any other node counts as a sequence of itself, a missing one as an empty sequence.
    std::span<const LayoutNode> items() const;
    /// Likewise, with sequences inside it unpacked: that is how a shared run of columns is inserted.
    std::vector<const LayoutNode*> flatItems() const;

    const QString& text() const;
    double number(double least, double most) const;
    /// The position of its text among the words.
    int oneOf(const QStringList& words) const;
    /// Fails unless this is a map with none but the keys in `known`, which blanks separate.
    void allowKeys(const QString& known) const;

    [[noreturn]] void fail(const QString& reason) const;
};

} // namespace obrix::report
