#pragma once
// A private scratch folder per test, removed afterwards, named the way the path
// tests read best.

#include <string>

#include "tests/support/TestTempDir.h"

class PathTestDir : public mivora_test::TempDir
{
public:
    const std::string& Root() const { return path; }
    std::string operator/(const std::string& name) const { return File(name); }
};
