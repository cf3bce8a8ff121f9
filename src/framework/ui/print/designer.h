#pragma once

#include <QString>

namespace obrix::ui {

class PrintJob;

/// The report designer: the text of a layout beside the job's pages, which follow the typing. A built-in layout is
/// saved as a user's file in the start folder.
void design(const PrintJob& job, const QString& layout);

} // namespace obrix::ui
