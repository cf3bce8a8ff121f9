#pragma once

#include "framework/data/books.h"

#include <QRandomGenerator>

namespace obrix::test {

inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

/// Every row of every table but the logical locks and those `leftOut` in its order, as a text to compare.
inline QString contentOf(Books& books, const QStringList& leftOut = {})
{
    QString content;
    QStringList tables = books.station.store.tableNames(books.folder);
    tables.removeOne("ZQ_LOCK");
    for (const QString& name : leftOut)
        tables.removeOne(name);
    for (const QString& name : tables) {
        content += u'\n' + name;
        books.station.store.table({books.folder}, name).forEachRecord({.withDeleted = true}, [&](const Record& record) {
            content += record.deleted ? "\n*" : "\n";
            for (const Value& value : record.values)
                content += value.toString() + u'|';
        });
    }
    return content;
}

/// Adds events whose attachments pack to about that many bytes.
inline void addBulk(Books& books, int packedBytes)
{
    QRandomGenerator random(1);
    books.station.store.create(books.folder, "AKCE", Akce::structure().fields());
    Table<Akce> events = books.use<Akce>("AKCE");
    books.transaction([&] {
        for (int id = packedBytes / 30'000; id > 0; --id) {
            QByteArray noise(30'000, '\0');
            std::ranges::generate(noise, [&] { return static_cast<char>(random.generate()); });
            events.append({.id = id, .priloha = noise.toBase64()});
        }
    });
}

} // namespace obrix::test
