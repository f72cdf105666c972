#pragma once
// Every hook through which a lower folder calls a higher one, installed here once as
// the program starts and nowhere else. Test programs that run parts without this
// start-up install what they need themselves (the tests' own fixtures and the hooks
// their build installs, cmake/TestHooks.cmake).

#include <string>
#include <vector>

void Mivo_InstallHooks();
// The names of the hooks still empty; none once Mivo_InstallHooks has run.
std::vector<std::string> Mivo_EmptyHooks();
