/*
 * Shows the progress of a running packer in a small window. progress() gives the packer a callback
 * that passes each report to zzqpck, which fills the three boxes and has redraw() process the
 * waiting events, so that the window is painted while the packing goes on.
 */
#include "admin/forms/packing_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace obrix::admin {

fm_zalp::fm_zalp(const Zq& zq)
    : QDialog(QApplication::activeWindow(), Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(zq.fmtext);
    auto* rows = new QFormLayout(this);
    auto* heading = new QLabel("Zobrazení průběhu vytváření záložních souborů:");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    rows->addRow(heading);

    const auto addBox = [&](const char* caption) {
        auto* box = new QLineEdit;
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
        rows->addRow(caption, box);
        return box;
    };
    q_fin = addBox("Zálohovaný soubor:");
    q_fout = addBox("Archivní soubor:");
    q_proc = addBox("Průběh zálohování:");
    // Keys typed meanwhile come to this window, which drops them, and are not left for the box that follows.
    setModal(true);
    show();
    redraw();
}

fm_zalp::~fm_zalp()
{
    // Those typed since the last report.
    QApplication::processEvents();
}

// The callback keeps a pointer to this window, so the window must outlive the packing that reports
// to it.
formats::PackProgress fm_zalp::progress()
{
    return [this](const formats::PackStep& step) { zzqpck(step); };
}

void fm_zalp::zzqpck(const formats::PackStep& step)
{
    // Reports within 100 ms of the last redraw are dropped to save time. The last one, with done
    // equal to total, is let through, so that the boxes do not stop short of the end.
    if (step.done < step.total && !sinceRedraw_.hasExpired(100))
        return;
    q_fin->setText(step.file);
    q_fout->setText(QFileInfo(step.volume).fileName());
    // Multiplied before the division: 50 of 200 gives 5000 / 200, which is 25 percent.
    q_proc->setText(divide(step.done * 100, step.total, 1).toString() + u'%');
    redraw();
}

void fm_zalp::redraw()
{
    QApplication::processEvents();
    sinceRedraw_.start();
}

} // namespace obrix::admin
