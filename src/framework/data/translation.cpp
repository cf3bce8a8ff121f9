/*
 * Turns Czech texts into German or English by a table compiled into the program. A caption passes
 * through preloz to tx, which strips blanks and a colon, looks the text up in lower case and
 * leaves the choice of language to jaz. The table is read at the first look-up and kept for the
 * rest of the run. A text that is not found is returned in Czech and noted in PREKLAD where that
 * table exists.
 */
#include "framework/data/translation.h"

#include "framework/data/station.h"
#include "framework/values/errors.h"
#include "framework/values/text.h"

#include <QFile>
#include <QHash>

namespace obrix::inline data {

namespace {

struct Translation {
    QString german, english;
};

/// By the Czech text in lower case.
QHash<QString, Translation> readTranslations()
{
    QFile file(":/data/translations.tsv");
    ensure(file.open(QIODevice::ReadOnly), "the translations are compiled in");
    QHash<QString, Translation> translations;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        // The columns are Czech, English and German. A missing column gives an empty text, and a
        // line that starts with # is a comment.
        const QStringList texts = line.split('\t');
        if (!line.startsWith('#'))
            translations.insert(texts[0].toLower(), {texts.value(2), texts.value(1)});
    }
    return translations;
}

// An English report counts as English whatever the language of the interface; jaz still prefers a
// German text when the interface is German.
bool speaksEnglish(const Station& station)
{
    return station.txjazyk == 2 || station.sest_en;
}

void noteMissing(const Station& station, const QString& text)
{
    // The collection is no part of the station's state, and is not worth a failure or a place in a transaction.
    auto& store = const_cast<Store&>(station.store);
    AnyTable preklad = store.table(station.searchFolders(), "PREKLAD");
    // Nothing is noted while the store is busy, for instance within a transaction of the caller.
    if (!store.isIdle() || !preklad.exists() || !preklad.hasField(u"TEXT"))
        return;
    const int place = indexOf(preklad.fields(), u"TEXT");
    const Field& field = preklad.fields()[place];
    Record record;
    for (const Field& each : preklad.fields())
        record.values.push_back(each.blank());
    // The text is fitted to the field before the comparison, so that the look-up uses the same
    // form as the stored row and a long text is not added again.
    record.values[place] = field.fitted(text);
    try {
        // The look-up and the append share one transaction, so that another station cannot add the
        // same text between them.
        preklad.transaction([&] {
            if (preklad.count({Condition(field, Condition::Test::Equal, {record.values[place]})}) == 0)
                preklad.appendRecord(record);
        });
    } catch (const std::runtime_error&) {
    }
}

} // namespace

QString jaz(const Station& station, const QString& czech, const QString& german, const QString& english)
{
    if (station.txjazyk == 1 && !german.trimmed().isEmpty())
        return german;
    return speaksEnglish(station) ? english : czech;
}

QString tx(const Station& station, const QString& czech)
{
    if (station.txjazyk != 1 && !speaksEnglish(station))
        return czech;
    QString text = czech.trimmed();
    if (text.isEmpty())
        return text;
    // A text that is only a colon keeps it as its content; otherwise nothing would be left to look
    // up.
    const QString colon = text.size() > 1 && text.endsWith(':') ? ":" : "";
    text.chop(colon.size());

    static const QHash<QString, Translation> translations = readTranslations();
    // The blank left before a removed colon is dropped for the key only: "OBDOBÍ :" is looked up
    // as "období".
    const auto found = translations.find(rtrim(text).toLower());
    if (found != translations.end())
        return jaz(station, text, found->german, found->english) + colon;
    noteMissing(station, text);
    return text + colon;
}

QString preloz(const Station& station, const QString& caption)
{
    const QString text = caption.trimmed();
    if (text.size() <= 1)
        return text;
    // The blank before a colon is removed here even when no translation is found, so "X :" becomes
    // "X:".
    return text.endsWith(':') ? tx(station, text.chopped(1).trimmed()) + ':' : tx(station, text);
}

} // namespace obrix::inline data
