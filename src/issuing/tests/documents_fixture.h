#pragma once

#include "issuing/tests/issuing_fixture.h"

namespace obrix::issuing {

/// The setting of the other documents: working date 20.03.2012, totals to hundredths, advances deducted and kept
/// among the unsaved invoices, every counter at 1. Tax corrections go in as "OF" of kind "B7", advances as the advance
/// type "OZ", and the euro stands at 25.140.
class DocumentsTest : public IssuingTest {
public:
    DocumentsTest()
    {
        books.station.datum = today;
        books.transaction([&] {
            books.dodf.edit([](Dodf& settings) {
                settings.dzaokrc = 2;
                settings.dodectz = settings.dulozf = true;
                settings.uctfakt = false;
                settings.dfap = settings.dfai = settings.dfaz = settings.dfac = 1;
                settings.ddrp = settings.ddri = "OF";
                settings.dddp = "B0";
                settings.dddi = "B7";
                settings.ddrz = "OZ";
                settings.dddz = "Z1";
            });
            books.drufakt.append({.drufa = "OZ", .nazfa = "Zálohové faktury", .smefa = "O", .zalohova = true});
            for (const char* kind : {"B7", "Z1", "C1", "B1"})
                if (!books.dandok.where(Dandok::Drudd == kind).exists())
                    books.dandok.append({.drudd = kind, .nazdd = QString("Doklady ") + kind, .smedd = "P"});
            if (!books.meny.where(Meny::Mena == "EUR").exists())
                books.meny.append({.mena = "EUR", .mnozst = 1});
            books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) {
                euro.mnozst = 1;
                euro.kurs = 25.14_d;
            });
            books.afm.append({.fcis = 1002, .fna1 = "Pila Dubina", .fico = 12345678});
            books.afm.append({.fcis = 2001, .fna1 = "Holzbau Österreich GmbH", .fobe = "Linz", .fzeme = "Rakousko"});
        });
    }

    /// An issued invoice in the register.
    Faktury invoice(qint64 partner, qint64 number, const Decimal& amount)
    {
        return books.faktury.append({.id = "O" + QString::number(number).rightJustified(10, u'0'),
                                     .obdfa = Period(201202),
                                     .sbofa = int(number % 1000),
                                     .drufa = "OF",
                                     .smefa = "O",
                                     .cisfa = number,
                                     .casfa = amount,
                                     .zbyfa = amount,
                                     .cfmfa = partner});
    }

    /// Another station switches whether prices include VAT and has invoice totals rounded to whole crowns, while a
    /// document worked out under the settings before waits to be stored.
    void repriceElsewhere()
    {
        test::Workstation(*this).books.dodf.edit([](Dodf& settings) {
            settings.ddphf = !settings.ddphf;
            settings.dzaokrc = 0;
        });
    }

    const QDate today{2012, 3, 20};
};

} // namespace obrix::issuing
