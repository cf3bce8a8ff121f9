#pragma once

#include <QStringList>
#include <optional>

// The user's layouts of the foreign-language invoice forms, named "FAKTC" and the form's suffix.

namespace obrix::issuing {

/// The suffix becomes part of a file name, so it takes letters and digits only.
std::optional<QString> layoutSuffixFault(const QString& suffix);

/// Makes the user's layout `name` in `folder` when none of the `folders` has it: as a copy of the user's template
/// "faktc", or else as the standard layout. Gives the path of the layout.
QString makeForeignLayout(const QStringList& folders, const QString& folder, const QString& name);

} // namespace obrix::issuing
