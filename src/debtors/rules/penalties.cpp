/*
 * Selects pairings by side, date and partner, and lists those whose lateness earns more than the
 * threshold. The query narrows the log and orders it by partner; the loop then drops payments that
 * were not late and penalties too small to list. penaltyOf does the rounding and is applied only
 * to rows that are kept.
 */
#include "debtors/rules/penalties.h"

#include "framework/values/dates.h"

namespace obrix::debtors {

PenaltyConditions PenaltyConditions::initial(const Station& station, const QString& side)
{
    return {.side = side, .from = QDate(station.datum.year(), 1, 1), .to = station.datum};
}

Decimal penaltyOf(int days, const Decimal& amount, const Decimal& rate)
{
    // The rate is in percent, hence the division by 100: 10,000 paid 20 days late at 0.05 gives
    // 100.00.
    return divide(amount * days * rate, 100, 2);
}

std::vector<PenaltyRow> penalties(Books& books, const PenaltyConditions& conditions)
{
    std::vector<PenaltyRow> rows;
    books.plafa
        .where(Plafa::Zsmefa == conditions.side && Plafa::Zdatum >= conditions.from && Plafa::Zdatum <= conditions.to &&
               Plafa::Zcfmfa >= conditions.firstPartner && Plafa::Zcfmfa <= conditions.lastPartner)
        .orderBy(Plafa::Zcfmfa)
        .forEach([&](const Plafa& pairing) {
            // Empty when a date is missing, so it must be tested before it is used.
            const auto days = daysBetween(pairing.zdatfa, pairing.zdatpl);
            // A payment on or before the due date earns nothing, whatever the sign of the amount: a credit note
            // refunded early would otherwise earn minus times minus.
            if (!days || *days <= 0)
                return;
            // The threshold is compared with the penalty before it is rounded to the haléř.
            if (pairing.zcasfa * *days * conditions.rate <= conditions.threshold * 100)
                return;
            // At a rate of 0.05 and a threshold of 500, an amount of 50,000 paid 20 days late
            // comes to exactly 500 and has been passed over; 21 days give 525.00 and are listed.
            const Decimal penalty = penaltyOf(*days, pairing.zcasfa, conditions.rate);
            rows.push_back({.datum = pairing.zdatum,
                            .obdobi = pairing.zobd,
                            .fa_sbornik = pairing.zsbofa,
                            .fa_druh = pairing.zdrufa,
                            .fa_odesl = pairing.zprifa,
                            .fa_splat = pairing.zdatfa,
                            .fa_vars = pairing.zcisfa,
                            .fa_castka = pairing.zcasfa,
                            .fa_naz1 = pairing.zad1fa,
                            .fa_naz2 = pairing.zad2fa,
                            .fa_part = pairing.zcfmfa,
                            .platba = pairing.zplatba,
                            .pl_ozn = pairing.zoznpl,
                            .pl_cislo = pairing.zcvupl,
                            .pl_vars = pairing.zcispl,
                            .pl_datum = pairing.zdatpl,
                            .pl_castka = pairing.zcaspl,
                            .pl_nazev = pairing.zadrpl,
                            .dny = *days,
                            .penale = penalty});
        });
    return rows;
}

} // namespace obrix::debtors
