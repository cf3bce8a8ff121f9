/*
 * Builds the German menu bar in the same nested form as menueng(). Each command key here also
 * occurs in the English menu, so both languages start the same commands and only the prompts
 * differ; a key renamed in one has to be renamed in the other. The English pad for cash, bank and
 * invoices has no counterpart here.
 */
#include "shell/rules/menu.h"

namespace obrix::shell {

// clang-format off
Menu menudeu()
{
    // Only ENDE needs hotKey(), as its prompt marks no letter. NUMMERNS&CHEIBE marks the C inside
    // the word, the letter that the English DATABASES pad gets through hotKey(). The spaces and
    // asterisks at the end of some prompts are part of the text, and text() takes off only the
    // mark.
    return {
        popup("ENDE", {
            bar("Enderung der &Firmen", "nastfmp").offered(Offered::WithCompanyList),
            bar("Enderung des &Benutzer", "zmenuziv"),
            separator(),
            bar("&Programmabschluß", "fkkk"),
        }).hotKey('K').hint("Ukončení práce programu"),
        popup("&AUFSTELUNGEN", {
            bar("&Hauptbuch      *", "t0hkniha"),
            bar("&Rohbilanz        *", "t0predv"),
            popup("&Kontobewegungen", {
                bar("&Konto", "t0pohyb"),
                bar("&Betrag", "t1pohyb"),
            }),
            separator(),
            popup("&Erträge und Kosten  *", {
                bar("&Firma", "t0hosp"),
                bar("&Stellen", "t1hosp"),
                bar("&Aufträge", "t0zak"),
            }),
            bar("&Gewinn- und Verlustrechnung", "vysled"),
            bar("&Bilanz", "rozvah"),
            bar("&Cash Flow", "cflow"),
            separator(),
            bar("&Diagramme    *", "grafy"),
            bar("&Exporte - XLS", "exporty"),
        }),
        popup("NUMMERNS&CHEIBE", {
            bar("&Sammelkonten", "psuct"),
            bar("&Hilfkonten", "pauct"),
            bar("S&tellen", "pstr").offered(Offered::WithCentres),
            bar("&Aufträge", "pzak").offered(Offered::WithJobs),
            separator(),
            bar("&Rechnungen", "pvysl"),
            separator(),
            bar("&Firma", "pdod"),
        }),
        popup("&VERWALTUNG", {
            bar("&Enderung der Losung", "zhesla"),
            bar("&Zutrittgebühr", "pravap"),
            separator(),
            bar("&Aufbewahren auf die Disketten", "quloz"),
            bar("&Erneuern aus der Disketten", "qobnov"),
            bar("&Reindex", "reindex"),
            bar("&Strukturverbesserung", "opravaw"),
            separator(),
            bar("&Milieu", "prostrw"),
            bar("&Installation", "qinstalw"),
            bar("&Drucker", "pinstt"),
        }),
    };
}
// clang-format on

} // namespace obrix::shell
