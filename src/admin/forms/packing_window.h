#pragma once

#include "framework/data/zq.h"
#include "framework/formats/cab.h"

#include <QDialog>
#include <QElapsedTimer>

class QLineEdit;

namespace obrix::admin {

/// Shows what is being packed, for as long as it lives. The user cannot close it, and what he types meanwhile is lost.
class fm_zalp : public QDialog {
public:
    explicit fm_zalp(const Zq& zq);
    ~fm_zalp() override;

    /// What to give the packer.
    formats::PackProgress progress();
    void reject() override {}

private:
    /// Takes one report of the packer.
    void zzqpck(const formats::PackStep& step);
    void redraw();

    /// The file being packed, the volume being written and the part done.
    QLineEdit *q_fin, *q_fout, *q_proc;
    QElapsedTimer sinceRedraw_;
};

} // namespace obrix::admin
