#pragma once
// Puts a set of finished temporary files (the tiles of one export) in place of their
// targets as one: a target that is there already is copied aside first, so that when
// one temporary cannot take its name, the targets already replaced get their old bytes
// back, those the set added go, and no part of the set is left.

#include <cstddef>
#include <string>
#include <vector>

// Consumes every temporary (put in place or removed). True when all took their names;
// otherwise *pFailed is the index of the target that did not, and every target is as it
// was before the call.
bool QV_CommitFileSet(const std::vector<std::string>& temps, const std::vector<std::string>& targets,
                      size_t* pFailed);
