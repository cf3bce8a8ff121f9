#pragma once

#include <QString>

namespace obrix::inline values {

/// The absolute path that `path` means when seen from `folder`. Both separators are accepted. Each name takes the
/// letter case of the file or folder that is there; a name that nothing matches stays as it was written.
QString resolvePath(const QString& folder, const QString& path = {});

/// `path` as seen from `folder` when it lies inside it, else `path` itself.
QString relativePath(const QString& folder, const QString& path);

/// True for a name that cannot lead out of its folder: no separator, drive, ".." or control character.
bool isBareFileName(const QString& name);

/// A path as this system writes it, whichever separators it was written with: for showing a path that the settings
/// keep with backslashes.
QString nativePath(const QString& path);

/// A folder as the settings keep it: trimmed, and ending in a separator unless it is empty.
QString withFinalSeparator(QString folder);

} // namespace obrix::inline values
