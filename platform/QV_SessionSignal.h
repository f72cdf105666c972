#pragma once
// A plain named notification to other programs of the desktop session: a signal
// without arguments on the session bus, its name split at the last dot into the
// interface and the member, sent from the object path made of the interface.

#include <functional>
#include <string>

// True once the bus took the signal; false without a session bus, for a name that is
// no interface-dot-member, when the bus does not answer in time, or once `stop`
// (asked about every 20 ms while the bus is waited for) answers true. Blocks while it
// waits: call it off the user interface's thread.
bool QV_PostSessionSignal(const std::string& name, const std::function<bool()>& stop = {});
