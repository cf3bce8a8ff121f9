#pragma once

#include "framework/data/station.h"
#include "framework/data/tables/code_lists.table.h"

namespace obrix::masterdata {

/// The one of three texts that reports print: German with the German interface, English with the English interface or
/// an English report, else Czech. A blank translation gives the Czech text.
QString inReportLanguage(const Station& station, const QString& czech, const QString& german, const QString& english);

/// The name of an analytic account in the report's language.
QString txanazev(const Station& station, const Anucty& account);

/// The name of a synthetic account in the report's language.
QString txsnazev(const Station& station, const Syucty& account);

} // namespace obrix::masterdata
