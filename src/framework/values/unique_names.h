#pragma once

#include <QString>

namespace obrix::inline values {

/// Ten characters, an underscore and nine capitals or digits, made of the time and of chance. A document's ID is its
/// kind letter and such a name, and it has to differ from those that other installations draw at the same moment.
QString uniqueName();

/// Eight characters of a unique name: the code that ties an unsaved document to its lines.
QString zqsys3();

} // namespace obrix::inline values
