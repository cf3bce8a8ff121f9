#pragma once

#include <QStringList>

// The bank imports of `NASTIMP` (`TYPIMP` 2) and the sixteen statement formats they name.
namespace obrix::bankimport {

constexpr int bankImport = 2;
constexpr int formatCount = 16;

/// The captions of the format choice, for `DRUHIMP` 1 to 16.
const QStringList& formatCaptions();
/// The file masks of a format, in the order their files are listed; none outside 1 to 16.
QStringList fileMasks(int format);
/// True when a mask matches a file name: letter case is ignored, and "*.*" also matches a name without a dot.
bool matchesMask(const QString& name, const QString& mask);

} // namespace obrix::bankimport
