#pragma once
// The native message box: builds a Qt message box from the options' flags,
// runs it application-modal and reports the answer through the options.

#include <cstdint>

class CQV_MessageBoxOptions;

class CQVNS_Error {
public:
    // Title as the main text, message as the informative text. Answers the result code.
    uint64_t MessageBox(CQV_MessageBoxOptions* pOptions, uint64_t flags, const char* pTitle, const char* pMessage);
};
