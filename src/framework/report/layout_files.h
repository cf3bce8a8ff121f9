#pragma once

#include "framework/values/errors.h"

#include <QStringList>
#include <functional>
#include <map>

namespace obrix::report {

/// Where layouts and pictures come from, and the language of their captions.
struct Environment {
    /// Searched in this order for a user's `<name>.yaml`, before the built-in layouts; also for pictures.
    QStringList folders;
    /// Gives a caption in the report's language, or unchanged. Data never passes through it. May be empty.
    std::function<QString(const QString&)> translate;
    /// Texts that stand in for files, by the path that findLayout() gives: what the designer has not saved yet.
    std::map<QString, QString> drafts;
};

/// A layout is missing or wrong. The text reads "file, řádek 12: reason".
class LayoutError : public Refusal {
public:
    LayoutError(const QString& file, int line, const QString& reason);

    const QString& file() const { return file_; }
    /// From 1; 0 when the fault has no line.
    int line() const { return line_; }
    const QString& reason() const { return reason_; }

private:
    QString file_;
    int line_;
    QString reason_;
};

/// The path of the layout of that name in any letter case: a user's file in one of the folders, else the built-in one
/// (":/layouts/..."), else empty.
QString findLayout(const QString& name, const QStringList& folders = {});

/// The text of a layout file. Throws LayoutError.
QString layoutText(const QString& path);

} // namespace obrix::report
