#pragma once

#include "framework/report/document.h"
#include "framework/report/expression.h"

namespace obrix::report {

/// What the names in a layout mean at the place being read.
class Names {
public:
    /// Without a document every name is accepted.
    explicit Names(const Document* document);

    /// Looks in the rows being listed, innermost first, then in the values, then in the main rows. "table.field" names
    /// the dataset. Throws Refusal for an unknown name.
    Expression find(const QString& name) const;
    /// A value that the layout itself provides; one that is there already stays.
    void provide(const QString& name, Expression value);

    /// The position of a dataset in a Scope; "rows" are the main rows. Throws Refusal for an unknown name.
    int source(const QString& name) const;
    int innermostSource() const { return listed_.empty() ? 0 : listed_.back(); }
    void enter(int source) { listed_.push_back(source); }
    void leave() { listed_.pop_back(); }

    int accountDigits() const;
    /// Stands on the first row of every dataset.
    Scope start() const;

private:
    Expression field(int source, const QString& name) const;

    bool acceptsAll_;
    QStringList sourceNames_;
    std::vector<std::shared_ptr<const Dataset>> sources_;
    std::vector<int> listed_;
    std::map<QString, Expression> values_;
};

} // namespace obrix::report
