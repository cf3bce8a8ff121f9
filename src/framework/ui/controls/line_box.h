#pragma once

#include "framework/ui/box_control.h"

class QLineEdit;

namespace obrix::ui {

/// What the boxes with one line of typed text share.
class LineBox : public BoxControl {
public:
    using BoxControl::BoxControl;

    KeyUse keyPressed(const QKeyEvent& event) override;
    void leave(Key key) override;

protected:
    QWidget* createWidget() override;
    void show(const Value& value) override;
    void showReadOnly(bool readOnly) override;
    void showGround(const QColor& colour) override;
    void placeCursor() override;

    /// The width on the screen, in digits.
    virtual int screenChars() const = 0;
    /// Puts what is being typed into its proper form; false to refuse the last key.
    virtual bool admit(QString&) const { return true; }
    virtual bool isFull(const QString& text) const = 0;
    /// The most characters the box takes; 0 for no limit of its own.
    virtual int longest() const { return 0; }
    /// For a box of fixed places, such as "00.00.0000": digits overwrite, and the separators stay.
    virtual QString places() const { return {}; }
    /// A box with arrows gives the value one step up or down.
    virtual bool hasArrows() const { return false; }
    virtual Value stepped(const Value& value, bool) const { return value; }

    QString typed() const;
    /// The parts of a box of fixed places, without blanks.
    QStringList typedParts() const;
    /// The characters typed since the box was entered, when they were typed from its first place on and no other key
    /// moved or changed anything between them; empty otherwise.
    QString keyedFromStart() const { return keyedElsewhere_ ? QString() : keyedFromStart_; }

private:
    void step(bool up);
    void closePart();
    void startLastPart(const QString& character);
    void typeCharacter(const QString& character);
    void paste();

    void noteKey(const QString& character);

    QLineEdit* edit_ = nullptr;
    bool showing_ = false;
    QString keyedFromStart_;
    bool keyedElsewhere_ = false;
    QColor ground_;
};

/// Tells what is wrong with the input; the box keeps it, and the focus.
[[noreturn]] void refuseInput(const QString& reason);
/// Greys the background of a box that only shows, unless it has a colour of its own.
void paintReadOnly(QWidget& box, bool readOnly, const QColor& ground = {});

} // namespace obrix::ui
