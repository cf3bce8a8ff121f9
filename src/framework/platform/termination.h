#pragma once

namespace obrix::platform {

/// From now on, a request from outside to end the program (SIGTERM when the desktop session ends, SIGHUP, SIGINT) ends
/// every wait for the user as a quit of the application does: each open form and box gives up as if cancelled, and
/// the program leaves by its orderly exit, which frees the station's locks and its place in the registry. Without it
/// the signal would kill the program on the spot. Called once, after the application has been made.
void quitOnTermination();

/// Whether such a request has come since quitOnTermination(). Work that waits for no event, and so would not notice the
/// quit, asks it where it can stop whole.
bool terminationRequested();

} // namespace obrix::platform
