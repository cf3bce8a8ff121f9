/*
 * Guards the corrections of stored documents: the user's right is checked, the warning confirmed,
 * and then the choice is logged.
 */
#include "framework/ui/corrections.h"

#include "framework/data/books.h"
#include "framework/ui/messages.h"

namespace obrix::ui {

bool zakon(Context context)
{
    return warnAndAsk(context,
                      "POZOR !!!\n"
                      "Některé zde provedené opravy mohou být proti ustanovením Zákona o účetnictví.\n"
                      "Některé opravy mohou pokazit některé návaznosti v účetnictví.\n"
                      "Za všechny provedené opravy nesete plnou zodpovědnost.\n"
                      "Nezamomeňte po opravách vytisknout všechny sestavy, na kterých se změny promítnou.\n"
                      "Jste si jisti, že víte co děláte ?",
                      true);
}

bool allowCorrections(Books& books, QChar area, const QString& inBook, const QString& program)
{
    // The right comes first, so a user without it never sees the warning. Either refusal returns
    // before the log entry is written.
    if (!pristup(books, area, 'O') || !zakon(books))
        return false;
    // Logged before the caller learns that it may go on.
    books.zq.chyba("Zvoleny OPRAVY v " + inBook + ". Uživatel: " + books.station.uz_jmeno, program);
    return true;
}

} // namespace obrix::ui
