/*
 * Asks the user a question and carries the answer back to the caller. Show hands the request
 * either to the answerer kept in one process-wide variable or to a newly created native box. The
 * answerer's reply goes straight into Complete, which stores it and notifies a listener. The
 * button table is worked out separately, from a flags word and the custom titles in the options.
 */
#include "toolkit/ui/CQV_MessageBoxOptions.h"

#include <cstdint>

#include "toolkit/ui/CQVNS_Error.h"

namespace {
QV_MessageBoxAnswerer s_MessageBoxAnswerer = nullptr;
}

void QV_SetMessageBoxAnswerer(QV_MessageBoxAnswerer answerer) { s_MessageBoxAnswerer = answerer; }

QV_MessageBoxAnswerer QV_GetMessageBoxAnswerer() { return s_MessageBoxAnswerer; }

CQV_MessageBoxOptions::CQV_MessageBoxOptions(void* pParent, uint64_t flags, TQV_Delegate1<void*>* pCompletion,
                                             CQV_MessageBoxOptionsCallbackData* pCallbackData)
    : m_pParent(pParent), m_Flags(flags), m_pCallbackData(pCallbackData)
{
    if (pCompletion)
        m_CompletionEvent.AddHandler(pCompletion);
}

CQV_MessageBoxOptions::~CQV_MessageBoxOptions()
{
    delete m_pNativeBox;
    m_pNativeBox = nullptr;
    m_CompletionEvent.RemoveAllHandlers();
}

bool CQV_MessageBoxOptions::Show(const char* pTitle, const char* pText)
{
    if (QV_MessageBoxAnswerer answerer = s_MessageBoxAnswerer) {
        // As with the native box, the completion runs before Show returns.
        Complete(answerer(*this, pTitle ? pTitle : "", pText ? pText : ""));
        return true;
    }
    // A repeated Show on one object first drops the box of the earlier call. The new box stays in
    // m_pNativeBox until the next Show or the destructor deletes it.
    delete m_pNativeBox;
    m_pNativeBox = new CQVNS_Error;
    m_pNativeBox->MessageBox(this, m_Flags, pTitle ? pTitle : "", pText ? pText : "");
    return true;
}

void CQV_MessageBoxOptions::Complete(uint64_t result)
{
    m_Result = result;
    if (m_pCompletion) {
        m_pCompletion(result, m_pUserValue);
    } else if (m_pCallbackData) {
        m_pCallbackData->m_Result = result;
        m_CompletionEvent.Fire(m_pCallbackData);
    } else {
        // The pointer given to the handlers here is the result code itself, not an address, so
        // they must cast it back and not dereference it.
        m_CompletionEvent.Fire(reinterpret_cast<void*>(uintptr_t(result)));
    }
}

// The bits are tested from the lowest up and the first match decides: flags 3 give the single OK
// button, while 0x100 alone gives 0 and leaves the array untouched. The caller provides room for
// three buttons.
int QV_GetMessageBoxButtons(const CQV_MessageBoxOptions& o, uint64_t flags, QV_MESSAGE_BUTTON* b)
{
    auto text = [](bool custom, const CQV_String& customText, unsigned long id) {
        return custom ? customText : CQV_String(id);
    };
    if (flags & QV_MB_OK) {
        b[0] = {CQV_String(QV_TEXT_OK), QV_RESULT_OK};
        return 1;
    }
    if (flags & QV_MB_OK_CANCEL) {
        b[0] = {text(o.m_bFirstCustom, o.m_FirstText, QV_TEXT_OK), QV_RESULT_OK};
        b[1] = {text(o.m_bSecondCustom, o.m_SecondText, QV_TEXT_CANCEL), QV_RESULT_NOT};
        return 2;
    }
    if (flags & QV_MB_RETRY_CANCEL) {
        b[0] = {CQV_String("Retry"), QV_RESULT_OK};
        b[1] = {CQV_String(QV_TEXT_CANCEL), QV_RESULT_NOT};
        return 2;
    }
    if (flags & QV_MB_NO_YES) {
        b[0] = {CQV_String(QV_TEXT_NO), QV_RESULT_NO};
        b[1] = {CQV_String(QV_TEXT_YES), QV_RESULT_OK};
        return 2;
    }
    if (flags & QV_MB_YES_CANCEL_NO) {
        b[0] = {text(o.m_bFirstCustom, o.m_FirstText, QV_TEXT_YES), QV_RESULT_OK};
        b[1] = {text(o.m_bSecondCustom, o.m_SecondText, QV_TEXT_CANCEL), QV_RESULT_NOT};
        b[2] = {text(o.m_bThirdCustom, o.m_ThirdText, QV_TEXT_NO), QV_RESULT_NO};
        return 3;
    }
    if (flags & QV_MB_SAVE_CANCEL_DONTSAVE) {
        b[0] = {CQV_String("Save"), QV_RESULT_OK};
        b[1] = {CQV_String("Cancel"), QV_RESULT_NOT};
        b[2] = {CQV_String("Don't Save"), QV_RESULT_NO};
        return 3;
    }
    if (flags & QV_MB_RETRY_IGNORE_ABORT) {
        // Ignore answers the same code as Cancel does in the other sets, and Abort the same as No.
        b[0] = {CQV_String("Retry"), QV_RESULT_OK};
        b[1] = {CQV_String("Ignore"), QV_RESULT_NOT};
        b[2] = {CQV_String("Abort"), QV_RESULT_NO};
        return 3;
    }
    return 0;
}
