/*
 * Creates two small related tables in a store for tests, fills them, and returns the catalogue
 * that gives their captions and the relation between them.
 */
#pragma once

#include "framework/store/store.h"
#include "shell/rules/saved_views.h"

namespace obrix::shell {

/// In `folder`: partners 1 "Alfa" and 2 "O'Neil" with change stamps, and their documents (partner, amount) (1, 50.00),
/// (1, 150.00), (2, 300.00) and (9, 500.00), related by PARTNER.
inline Catalogue partnersAndDocuments(Store& store, const QString& folder)
{
    const Field id{.name = "ID", .type = FieldType::Number, .width = 10};
    store.create(folder, "PARTNERI",
                 {id,
                  {.name = "NAZEV", .width = 30},
                  {.name = "DATAKT", .type = FieldType::DateTime},
                  {.name = "UZIVAKT", .type = FieldType::Number, .width = 5}},
                 {});
    store.create(folder, "DOKLADY",
                 {id,
                  {.name = "PARTNER", .type = FieldType::Number, .width = 10},
                  {.name = "CASTKA", .type = FieldType::Number, .width = 14, .decimals = 2}},
                 {});
    AnyTable partners = store.table({folder}, "PARTNERI");
    // Two values for four fields: the stamps DATAKT and UZIVAKT are not filled in.
    partners.appendRecord({.values = {Decimal(1), QString("Alfa")}});
    partners.appendRecord({.values = {Decimal(2), QString("O'Neil")}});
    AnyTable documents = store.table({folder}, "DOKLADY");
    int number = 0;
    // The documents get the IDs 1 to 4. Partner 1 has two of them, and partner 9 is missing from
    // PARTNERI, so the fourth document has no partner to be joined with.
    for (const auto& [partner, amount] : {std::pair(1, 50.00_d), {1, 150.00_d}, {2, 300.00_d}, {9, 500.00_d}})
        documents.appendRecord({.values = {Decimal(++number), Decimal(partner), amount}});
    // The relation leads from DOKLADY.PARTNER to PARTNERI.ID.
    return {folder, {{"PARTNERI", "Partneři"}, {"DOKLADY", "Doklady"}}, {{"DOKLADY", "PARTNER", "PARTNERI", "ID"}}};
}

} // namespace obrix::shell
