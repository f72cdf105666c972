#pragma once
// Hands a file or web address to the desktop's opener as one argument, never
// through a shell, so no text in it can become a command.

// True when the opener was started for the target; the opener runs on its own.
bool QV_OpenWithDesktop(const char* pTarget);
// Starts a program with its arguments (argv style, null-terminated) without a shell.
bool QV_SpawnDetached(const char* const* argv);
