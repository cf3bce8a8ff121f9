#include "posting/rules/posting_locks.h"

namespace obrix::posting {

PostingLocks zamkni_hkf(Books& books, const QString& letters)
{
    // Every station locks in this order, so that two never wait for each other.
    const std::pair<QChar, AnyTable> lettered[] = {
        {u'P', books.pokladna}, {u'B', books.platby}, {u'F', books.faktury}, {u'S', books.plafa}};
    std::vector<AnyTable> tables;
    for (const auto& [letter, table] : lettered)
        if (letters.contains(letter))
            tables.push_back(table);
    tables.push_back(books.hlaknif);
    // Another station's lock is retried for seconds before it refuses; the note goes once the locks are held.
    books.station.interaction.notice("Uzamykám soubory, moment prosím");
    try {
        PostingLocks locks(books.zq.z_flock(tables));
        books.station.interaction.notice({});
        return locks;
    } catch (...) {
        books.zq.clearWait();
        throw;
    }
}

} // namespace obrix::posting
