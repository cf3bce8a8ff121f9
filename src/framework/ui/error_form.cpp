#include "framework/ui/error_form.h"

#include "framework/data/zq.h"
#include "framework/platform/mail.h"
#include "framework/ui/forms.h"

namespace obrix::ui {

namespace {

void mailReport(Context context, const QStringList& lines)
{
    const Station& station = context.zq.station;
    try {
        platform::handOverMail(
            {.to = station.nast_eml_prg->trimmed(),
             .subject = "Ohlášení chyby v programu OBRIX",
             .text = "Program OBRIX9\r\nVerze programu: " + station.zq_verze + "\r\n" + lines.join("\r\n") + "\r\n"});
    } catch (const Error& error) {
        stop(context, error.text());
    }
}

} // namespace

bool showErrorForm(Context context, const ErrorReport& report)
{
    const Station& station = context.zq.station;
    const QStringList lines = {"Číslo chyby: " + QString::number(report.number),
                               "Popis chyby: " + report.message.trimmed(), "Program: " + report.program.trimmed()};

    Form form(context, context.zq.fmtext);
    // A failure may come while the program's window is not in front, and must not wait unseen behind another.
    form.staysOnTop();
    form.row(label("Ve vykonávání programu nastal chybový stav !", TextStyle::Alert));
    for (const QString& line : lines)
        form.row(paragraph(line));
    form.row(label("Informujte správce programu !", TextStyle::Bold));
    if (station.nast_eml_chyby && station.nast_eml_prg)
        form.row(button("Odeslat chybové hlášení programátorovi: " + station.nast_eml_prg->trimmed(),
                        [&] { mailReport(context, lines); })
                     .icon("envelope")
                     .tip("Připraví e-mail s chybovým hlášením"));
    const Button goOn = cancelButton(" POKRAČOVAT").icon("play");
    form.buttons(goOn, okButton("UKONČIT PROGRAM").icon("power"));
    goOn.focus();
    try {
        return !form.run();
    } catch (const ProgramEnd&) {
        // The application quits: the failed action is given up, and the program leaves by its orderly exit.
        return true;
    }
}

} // namespace obrix::ui
