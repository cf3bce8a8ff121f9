#pragma once

namespace obrix::ui {

class PrintJob;

/// The print dialog: prints, previews and exports a report as often as the user wants. True when the report went to
/// a printer or into a file at least once; a preview alone is not that.
bool fm_tiskw(const PrintJob& job);

} // namespace obrix::ui
