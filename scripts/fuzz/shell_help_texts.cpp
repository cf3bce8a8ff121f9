// The help texts of the forms, as ZQHELP.DBF with its memo file after the separator, and the form asked for after a
// second one. A reader shows the form's text, or the text it shares; an author then adds the form when it is missing
// and dates it, which takes the file into the database. Each shows a record of the file, or nothing, or is refused.
#include "station.h"

#include "shell/rules/help_texts.h"

using namespace obrix;
using shell::Zqhelp;

namespace {

QString key(const QString& form)
{
    return form.trimmed().toUpper();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<QByteArray> files = fuzz::pieces(data, size, 3);
    const QString folder = fuzz::freshFolder();
    fuzz::writeFile(folder, "ZQHELP.DBF", files[0]);
    if (files.size() > 1) {
        fuzz::writeFile(folder, "ZQHELP.FPT", files[1]);
        fuzz::writeFile(folder, "ZQHELP.DBT", files[1]);
    }
    const QString form = files.size() > 2 ? QString::fromUtf8(files[2]).left(20) : QString("FMFAKT");

    fuzz::TestStation test(folder);
    QStringList shown;
    shell::HelpTexts texts(test.station, test.interaction,
                           [&](Table<Zqhelp>&, Zqhelp& record, const QString&) { shown << key(record.formular); });
    try {
        texts.show(form);
        fuzz::require(shown.size() <= 1);
        fuzz::writeFile(folder, "radel.cfg", "");
        texts.show(form);
        // An author always ends at a record: the form's own, the one it shares, or a new one.
        fuzz::require(!shown.isEmpty());
        const AnyTable stored = test.station.store.table({folder}, "ZQHELP");
        // A file of an older layout may keep the date as another type, which the row leaves out.
        const int date = indexOf(stored.fields(), u"HDATUM");
        const bool dated = date >= 0 && stored.fields()[date].type == FieldType::Date;
        fuzz::require(std::ranges::any_of(Table<Zqhelp>(stored).rows(), [&](const Zqhelp& record) {
            return key(record.formular) == shown.back() && (!dated || record.hdatum == test.clock.now().date());
        }));
    } catch (const Refusal& error) {
        fuzz::refused(error);
    } catch (const FileError& error) {
        fuzz::refused(error);
    }
    return 0;
}
