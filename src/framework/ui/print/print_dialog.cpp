/*
 * Lets the user choose a printer or a file, a layout variant, the copies and the pages, and then
 * acts on the choice. The form's fields edit the members directly, and the buttons read them when
 * pressed. Printing, export and preview leave the work to the job, which paginates anew each time.
 * The form can serve several actions before it closes, and the result tells whether one of them
 * printed or exported.
 */
#include "framework/ui/print/print_dialog.h"

#include "framework/data/books.h"
#include "framework/data/logs.h"
#include "framework/formats/variable_set.h"
#include "framework/ui/forms.h"
#include "framework/ui/mail_form.h"
#include "framework/ui/print/designer.h"
#include "framework/ui/print/preview.h"
#include "framework/ui/print/print_job.h"
#include "framework/ui/print/printers.h"

#include <QFileInfo>

namespace obrix::ui {
namespace {

const char* const lastPrinterFile = "tiskw.cfg";
constexpr int longestSubject = 40;

class PrintDialog {
public:
    explicit PrintDialog(const PrintJob& job)
        : job_(job), books_(job.books()), station_(books_.station), printers_(printersOf(station_).names()),
          variants_(job.variants())
    {
        // indexOf() gives -1 for a printer that is not installed, which ends up as the first one.
        // Index 2 becomes destination 3.
        destination_ = std::max<int>(printers_.indexOf(proposedPrinter()), 0) + 1;
        // Without a main variant, variant_ stays 1, the standard layout.
        if (const auto main = std::ranges::find_if(variants_, &Variant::main); main != variants_.end())
            variant_ = static_cast<int>(main - variants_.begin()) + 1;
        // Clamped to the limits of the spinner below.
        copies_ = std::clamp(station_.pocet_kopii.value_or(1), 1, 999);
    }

    bool run()
    {
        // A station without a printer gets no dialog, not even for an export.
        if (printers_.isEmpty()) {
            waitNotice(books_, "Není nainstalována žádná tiskárna");
            return false;
        }
        Form form(books_, "Tisk sestavy");
        form.row("Tisk na tiskárnu:", list(destination_, destinations()).wide().tip("Nastavit výchozí tiskárnu"));
        // With the standard layout alone there is nothing to choose, and variant_ stays 1.
        if (variants_.size() > 1)
            form.row("Sestava:", list(variant_, variantChoices()).wide(), editButton());
        form.row("Kopie:", spinner(copies_, 1, 999).tip("Nastavit počet kopií sestavy"));
        const QString rangeTip = "Nastavit první a poslední stránku pro tisk";
        form.row("Stránky od - do:", spinner(pages_.first, 1, 9999).tip(rangeTip), "-",
                 spinner(pages_.last, 1, 9999).tip(rangeTip));

        const auto print = button("Tisk", [this] { send(); }).icon("printer").tip("Vytisknout sestavu na tiskárně");
        form.buttons(print,
                     button("Náhled", [this] { preview(books_, layout(), job_.paginate(layout())); })
                         .icon("zoom-in")
                         .tip("Zobrazit sestavu na obrazovce"),
                     cancelButton("Konec").tip("Vrátit se do předcházející nabídky"));
        if (station_.tiskw_tisk.value_or(false))
            print.focus();
        form.run();
        return went_;
    }

private:
    const QString& layout() const { return variants_.at(variant_ - 1).layout; }

    // The order carries meaning, since send() works from the position: printers first, in the
    // order of printers_, then the export. The leading space is for display only, as names are
    // taken from printers_.
    Choices destinations() const
    {
        Choices choices;
        for (const QString& printer : printers_)
            choices.emplace_back(' ' + printer);
        if (station_.rights.pr_pdf)
            choices.emplace_back(" Export do souboru");
        return choices;
    }

    Choices variantChoices() const
    {
        Choices choices;
        for (const Variant& variant : variants_)
            choices.emplace_back(variant.caption);
        return choices;
    }

    Button editButton()
    {
        // Variant 1 is the standard layout, which cannot be edited from here.
        return iconButton("pencil", "Editace vybrané uživatelské sestavy.", [this] { design(job_, layout()); })
            .enabledIf([this] { return variant_ > 1; });
    }

    /// The memory of the last printer is a convenience, whose loss must not keep anybody from printing.
    void orLog(const std::function<void()>& action) const
    {
        try {
            action();
        } catch (const FileError& error) {
            // Only file errors end here; any other exception passes through.
            logError(station_, {ErrorNumber::file, loggedText(error), "tiskw"});
        }
    }

    QString proposedPrinter() const
    {
        const Printers& printers = printersOf(station_);
        // The system's default stands unless the file supplies another name, and a printer set in
        // zvol_tiskarnu overrides both. The result is empty when the chosen name is not installed.
        QString name = printers.defaultName();
        orLog([&] { formats::restoreVariables(station_.path(lastPrinterFile), {{"cftwt", name}}); });
        return printers.find(station_.zvol_tiskarnu.value_or(name));
    }

    void send()
    {
        // A reversed range shrinks to its first page: 5 - 2 becomes 5 - 5.
        pages_.last = std::max(pages_.first, pages_.last);
        // With 3 printers the export is destination 4. Were the right missing, value() would give
        // an empty name, which the job takes as the default printer.
        if (destination_ > printers_.size() && station_.rights.pr_pdf)
            exportAndMail();
        else
            printOn(printers_.value(destination_ - 1));
    }

    void printOn(QString printer) const
    {
        // A printer prescribed by zvol_tiskarnu is not remembered, as it was not the user's
        // choice. Saving comes before printing, so the choice is kept even if the print fails.
        if (!printer.isEmpty() && !station_.zvol_tiskarnu)
            orLog([&] { formats::saveVariables(station_.path(lastPrinterFile), {{"cftwt", printer}}); });
        job_.print(layout(), printer, pages_, copies_);
        went_ = true;
    }

    void exportAndMail() const
    {
        // No path means that no file was picked, and went_ keeps its value.
        const auto path = pickNewFile(books_, {"Vyberte soubor", "EXPORT", {"PDF", "HTM", "DOC"}});
        if (!path)
            return;
        job_.exportTo(layout(), *path, pages_);
        // Set before the mail form, so the export counts whatever becomes of the mail.
        went_ = true;
        // The cut applies to the subject and the text; the attachment keeps the full path.
        const QString name = QFileInfo(*path).fileName().left(longestSubject);
        fm_mail(books_, {.subject = name, .text = "V příloze je připojený soubor: " + name, .attachments = {*path}});
    }

    const PrintJob& job_;
    // Initialised in the order of declaration: station_ needs books_, and printers_ needs
    // station_.
    Books& books_;
    Station& station_;
    const QStringList printers_;
    const std::vector<Variant> variants_;
    /// Both count from 1; the destination after the last printer is the export.
    int destination_ = 1, variant_ = 1;
    int copies_ = 1;
    report::PageRange pages_{1, 999};
    /// Whether a print or an export was made: a failed one throws before it is set.
    mutable bool went_ = false;
};

} // namespace

bool fm_tiskw(const PrintJob& job)
{
    return PrintDialog(job).run();
}

} // namespace obrix::ui
