#pragma once

namespace obrix::inline data {
class Books;
}

namespace obrix::masterdata {

/// Edits the data folders of the earlier fiscal years, and stores them in `DCROKY` of the company record.
void mrcesty(Books& books);

} // namespace obrix::masterdata
