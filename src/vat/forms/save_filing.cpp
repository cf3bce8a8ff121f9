/*
 * Writes a finished filing to a file the user picks, and supplies the button that the return form
 * uses to start this.
 */
#include "vat/forms/save_filing.h"

#include "framework/formats/files.h"
#include "framework/ui/messages.h"

#include <QDir>

namespace obrix::vat {

using namespace ui;

void saveFiling(Books& books, const QString& prefix, const QByteArray& content)
{
    // Hyphens divide the time because Windows allows no colon in a file name.
    const QString name = prefix + books.station.clock.now().toString("yyyyMMdd-HH-mm-ss") + ".XML";
    const QString folder = books.station.path("EXPORT");
    // mkpath also succeeds if the folder exists. If it can't be made, the bare name is proposed.
    const auto file = pickNewFile(books, {.title = "Název souboru",
                                          .start = QDir().mkpath(folder) ? QDir(folder).filePath(name) : name,
                                          .types = {"XML"},
                                          .asksToReplace = false});
    // A cancelled choice ends in a refusal, so neither the write nor the message of success is
    // reached.
    if (!file)
        throw Refusal("Soubor nebyl vytvořen.", Refusal::Style::Stop);
    refusingFileErrors([&] { formats::writeBytes(*file, content); });
    plainText(books, "Byl vytvořen soubor " + QDir::toNativeSeparators(*file) + '.');
}

Button filingButton(Hook action)
{
    return button("vytvořit soubor XML", std::move(action)).icon("filetype-xml").tip("Vytvoří XML soubor pro odeslání");
}

} // namespace obrix::vat
