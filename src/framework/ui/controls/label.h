#pragma once

#include "framework/ui/item.h"

namespace obrix::ui {

class Label : public Control {
public:
    Label(TextSource source, TextStyle style, bool isCaption = false)
        : source_(std::move(source)), style_(style), isCaption_(isCaption)
    {}

    /// Whether the label starts a column although it is not the first of its row.
    bool isCaption() const { return isCaption_ || source_().trimmed().endsWith(':'); }
    bool isPlain() const { return style_ == TextStyle::Plain || style_ == TextStyle::Bold; }
    QString text() const override;
    void refresh() override;
    /// Underlines the letter that a control without words of its own, as a check box, takes from this caption.
    void showLetter(Qt::Key letter);
    Qt::Key shownLetter() const { return shownLetter_; }

protected:
    QWidget* createWidget() override;

private:
    /// Its own access key, or else the letter it shows for the control it names.
    Qt::Key underlined() const { return traits.accessKey != Qt::Key_unknown ? traits.accessKey : shownLetter_; }

    TextSource source_;
    TextStyle style_;
    bool isCaption_;
    Qt::Key shownLetter_ = Qt::Key_unknown;
};

/// Empty room that takes the spare width of a row.
class Gap : public Control {
public:
    Gap() { traits.wide = true; }

protected:
    QWidget* createWidget() override;
};

} // namespace obrix::ui
