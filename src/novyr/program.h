#pragma once

namespace obrix::inline data {
struct Station;
}

namespace obrix::novyr {

/// Readies the station where the program was started: PRAC and CIS below it, Czech, no user, no event recording.
void startUp(Station& station);

/// The whole program: the options, the questions, then the run.
void runTransfer(Station& station);

} // namespace obrix::novyr
