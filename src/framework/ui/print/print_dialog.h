#pragma once

namespace obrix::ui {

class PrintJob;

/// The print dialog: prints, previews and exports a report as often as the user wants.
void fm_tiskw(const PrintJob& job);

} // namespace obrix::ui
