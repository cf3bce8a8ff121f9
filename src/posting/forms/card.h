#pragma once

#include "framework/ui/forms.h"
#include "framework/ui/position.h"
#include "posting/rules/pairing_list.h"
#include "posting/rules/vat_split.h"

namespace obrix::posting {

/// What the three cards of cards.h share: the list of pairings with its buttons, the VAT split and the paging.
class Card {
public:
    enum class Of { Payment, Invoice };

    /// `document` is what the card's boxes show; it follows the list and the undoing of a pairing. Without a list the
    /// card is read-only.
    template <class Row>
    Card(Books& books, const QString& title, Table<Row> table, Row& document, const ui::Position<Row>* list)
        : form(books, title), books_(books), of_(std::same_as<Row, Faktury> ? Of::Invoice : Of::Payment),
          reread_([table, &document]() -> std::optional<QString> {
              const auto stored = document.id.isEmpty() ? document : table.find(Row::Id == document.id);
              document = stored.value_or(document);
              return stored ? std::optional(stored->id) : std::nullopt;
          })
    {
        form.bind(document);
        if (list)
            move_ = [list, &document](ui::Move to) {
                list->move(to);
                document = list->current().value_or(document);
            };
    }

    void vatGroup(const QString& kindCaption, const std::function<VatSplit()>& split);
    /// Adds the pairings and the buttons, and shows the card unless its document is gone.
    void run(const ui::Predicate& mayUnpair = [] { return true; });
    /// The IDs of the documents of this card whose pairings were undone, in the order undone.
    const QStringList& undone() const { return undone_; }

    ui::Form form;

private:
    /// False when the document is gone.
    bool load();
    void reload();
    void pairingRow(const ui::Predicate& mayUnpair);
    std::optional<PairingEntry> chosenPairing() const;
    void showOtherDocument(const PairingEntry& entry) const;

    Books& books_;
    Of of_;
    /// Gives the ID of the document, unless that is gone.
    std::function<std::optional<QString>()> reread_;
    std::function<void(ui::Move)> move_;
    std::vector<PairingEntry> pairings_;
    int chosen_ = 1;
    QStringList undone_;
};

/// A read-only amount, as wide as all others on the cards.
ui::Box cardAmount(std::function<Decimal()> amount);
ui::Box cardAmount(const Decimal& member);
ui::Box cardAmount(Decimal&&) = delete;

} // namespace obrix::posting
