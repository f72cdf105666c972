#pragma once
// Hands a file or web address to the desktop's opener as one argument, never
// through a shell, so no text in it can become a command.

// True when the opener was started for the target; the opener runs on its own.
bool QV_OpenWithDesktop(const char* pTarget);
// Starts a program with its arguments (argv style, null-terminated) without a shell.
bool QV_SpawnDetached(const char* const* argv);
// Runs a program with its arguments (argv style, null-terminated, looked up on PATH)
// without a shell and waits for it: its exit status, 128 + the signal that ended it,
// or -1 when it could not be started.
int QV_RunAndWait(const char* const* argv);

// The one rule for every address the program hands to the desktop: http and https
// addresses with a host, and mail addresses whose only fields are a subject and a
// body (an attach field would send a local file); scheme and field names in any
// case. Control characters are refused anywhere.
bool QV_IsLaunchableUrl(const char* pUrl);
// Opens the address with the desktop when QV_IsLaunchableUrl allows it.
bool QV_LaunchUrl(const char* pUrl);
