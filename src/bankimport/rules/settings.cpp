/*
 * Holds the fixed lists of statement formats and tests file names against their masks. A format is
 * a number counted from 1 that picks an entry by position, so the captions, the masks and
 * `formatCount` must change together.
 */
#include "bankimport/rules/settings.h"

#include <QRegularExpression>

namespace obrix::bankimport {

const QStringList& formatCaptions()
{
    // Position decides the format: the first caption belongs to format 1, so an entry put in the
    // middle would renumber all those after it.
    static const QStringList captions{"KB - kompatibilní médium (GPC)",
                                      "ČSOB - HomeBanking (GPC)",
                                      "Česká spořitelna - HomeBanking (DAT)",
                                      "ReifeisenBank - Gemini (ACE)",
                                      "Citibank (CSV)",
                                      "ČSOB - MultiCash (STA)",
                                      "KB - formát BEST",
                                      "Živnostenská banka (RSA)",
                                      "Interbanka - Gemini (ACE)",
                                      "Česká spořitelna (CSV)",
                                      "CitiDirect (DSK)",
                                      "ČSOB - soubor XML",
                                      "PPL -  souhnná platba dobírek (TXT)",
                                      "Volks Bank (STA)",
                                      "Česká pošta - platba dobírek",
                                      "Oberbank (STA)"};
    return captions;
}

QStringList fileMasks(int format)
{
    static const QStringList masks{"*.GPC", "*.GPC", "*.DAT", "*.ACE", "*.CSV", "*.STA", "*.KMO", "*.RSA",
                                   "*.ACE", "*.CSV", "*.DSK", "*.XML", "*.TXT", "*.STA", "*.*",   "*.STA"};
    // Guards the lookup below, where format 0 or 17 would reach outside the list.
    if (format < 1 || format > formatCount)
        return {};
    // The one format with two masks, so it is answered before the list, which holds one mask each.
    if (format == 7)
        return {"*.KMO", "*.OKM"};
    return {masks[format - 1]};
}

bool matchesMask(const QString& name, const QString& mask)
{
    if (mask == "*.*")
        return true;
    // The converted pattern covers the whole name: "*.STA" matches "a.sta" but not "a.sta.bak".
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(mask),
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

} // namespace obrix::bankimport
