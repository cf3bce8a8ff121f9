#pragma once

namespace obrix::inline data {
class Books;
}

namespace obrix::novyr {

/// The new year's import and export settings in an editable list; each edit is stored at once.
void correctImportSettings(Books& fresh);

} // namespace obrix::novyr
