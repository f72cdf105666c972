#pragma once
// A plain named notification to other programs of the desktop session: a signal
// without arguments on the session bus, its name split at the last dot into the
// interface and the member, sent from the object path made of the interface.

#include <string>

// True once the bus took the signal; false without a session bus or for a name
// that is no interface-dot-member.
bool QV_PostSessionSignal(const std::string& name);
