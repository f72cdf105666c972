#pragma once
// Hooks are what a lower folder needs of a higher one at run time; the higher folders
// install them all at start-up (Mivo_InstallHooks, app/ui/Mivo_StartupHooks.h).

// Notes in the log that the named hook was called before it was installed. Once per
// hook and process: a test that runs without the hook would otherwise flood the log.
void Mivo_HookEmpty(const char* pName);
// For tests: the next empty call of each hook is noted again.
void Mivo_ResetHookLog();
