#pragma once

// A station for the harnesses whose readers look for their files along a station's folders or store what they read.

#include "harness.h"

#include "framework/data/station.h"

#include <memory>

namespace obrix::fuzz {

/// A person at the station who answers every question with `answer` and reads nothing.
struct QuietInteraction : Interaction {
    bool answer = true;

    void tell(const QString&, const QString&, Icon) override {}
    bool ask(const QString&, const QString&, bool) override { return answer; }
    void notice(const QString&) override {}
    void status(const QString&) override {}
    bool showError(const ErrorReport&) override { return true; }
    QString translate(const QString& text) const override { return text; }
};

/// The time at every station of the harnesses.
struct FixedClock : Clock {
    QDateTime now() const override { return {QDate(2012, 3, 15), QTime(10, 0)}; }
};

/// A station started in `folder`, made anew for each input so that no database stays open across inputs.
struct TestStation {
    explicit TestStation(const QString& folder) : station(clock, interaction, "FUZZ", folder)
    {
        station.store.skipDiskSyncInTemporaryFolders();
    }

    FixedClock clock;
    QuietInteraction interaction;
    Station station;
};

} // namespace obrix::fuzz
