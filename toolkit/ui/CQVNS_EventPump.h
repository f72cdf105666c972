#pragma once
// Lets a waiting step on the main thread keep the user interface's events flowing.

// Serves pending events for at most the given time; false without an application object.
bool CQVNS_ProcessPendingEvents(int nMaxMs);
