#pragma once

#include "framework/report/report.h"

namespace obrix::report {

/// One self-contained file in UTF-8, with a section for each page.
QByteArray htmlOf(const Report& report, const std::vector<int>& pages, const Progress& progress);

/// Rich Text Format, with a section for each page.
QByteArray rtfOf(const Report& report, const std::vector<int>& pages, const Progress& progress);

} // namespace obrix::report
