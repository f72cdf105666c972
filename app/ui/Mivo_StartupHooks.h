#pragma once
// Every hook through which a lower folder calls a higher one, installed in one place as
// the program starts. Some are installed again where they are first needed (the first
// cutter list or cut job, an SVG export, the application delegate's launch), for the
// test programs that run those parts without this start-up; installing twice is
// harmless.

#include <string>
#include <vector>

void Mivo_InstallHooks();
// The names of the hooks still empty; none once Mivo_InstallHooks has run.
std::vector<std::string> Mivo_EmptyHooks();
