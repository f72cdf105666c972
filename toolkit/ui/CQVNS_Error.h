#pragma once
// The native message box: builds a Qt message box from the options' flags,
// runs it application-modal and reports the answer through the options.

#include <cstdint>

class CQV_MessageBoxOptions;

// The role a button of this answer plays: accept, no or reject; the platform's
// button layout orders the buttons by it.
// (A QMessageBox::ButtonRole.)
int QV_MessageButtonRole(uint64_t result);

class CQVNS_Error {
public:
    // Title as the main text, message as the informative text. Answers the result code.
    uint64_t MessageBox(CQV_MessageBoxOptions* pOptions, uint64_t flags, const char* pTitle, const char* pMessage);
};
