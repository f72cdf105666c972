#pragma once
// Where a test folder's fixtures live. Resolved at run time by one small object
// file, so that the test objects themselves carry no clone-specific path and
// the compiler cache serves them across clones.

const char* MivoraTestPath(const char* pszRelative);

#define MIVORA_TEST_DATA MivoraTestPath(MIVORA_TEST_FOLDER "/data")
#define MIVORA_SOURCE_DIR MivoraTestPath("")
