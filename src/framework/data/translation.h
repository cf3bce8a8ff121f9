#pragma once

#include <QString>

// The German and English forms of Czech texts are in data/translations.tsv.
namespace obrix::inline data {

struct Station;

/// A Czech text in the language of the interface, or in English while a report is prepared so. Letter case, outer
/// blanks and a closing colon do not matter for the look-up. A text without a translation stays Czech, and is noted
/// in the table `PREKLAD` where there is one.
QString tx(const Station& station, const QString& czech);
/// Chooses by the language; a blank German text gives way to the others.
QString jaz(const Station& station, const QString& czech, const QString& german, const QString& english);
/// A caption of a form: trimmed, and translated when it is longer than one character.
QString preloz(const Station& station, const QString& caption);

} // namespace obrix::inline data
