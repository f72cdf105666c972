#pragma once
// A question or notice for the user: the buttons and style chosen by a flags
// word, and the answer handed back as a four-character result code.

#include <cstdint>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_Control.h"

class CQVNS_Error;

// Result codes.
constexpr uint64_t QV_RESULT_OK = QV_FourCC("ok  ");
constexpr uint64_t QV_RESULT_NOT = QV_FourCC("not!");
constexpr uint64_t QV_RESULT_NO = QV_FourCC("No!!");

// Button sets, style and keys of the flags word.
enum : uint64_t {
    QV_MB_OK = 1,
    QV_MB_OK_CANCEL = 2,
    QV_MB_RETRY_CANCEL = 4,
    QV_MB_NO_YES = 8,
    QV_MB_YES_CANCEL_NO = 0x10,
    QV_MB_SAVE_CANCEL_DONTSAVE = 0x20,
    QV_MB_RETRY_IGNORE_ABORT = 0x40,
    QV_MB_CRITICAL = 0x100,
    QV_MB_WARNING = 0x200,
    QV_MB_INFORMATIONAL = 0x400,
    QV_MB_ESCAPE_FIRST = 0x2000,
};

// Text ids of the standard button titles.
enum : unsigned long {
    QV_TEXT_YES = 10024,
    QV_TEXT_NO = 10025,
    QV_TEXT_OK = 10026,
    QV_TEXT_CANCEL = 10027,
};

class CQV_MessageBoxOptionsCallbackData {
public:
    CQV_MessageBoxOptionsCallbackData(void* pUser, int64_t a, int64_t b) : m_pUser(pUser), m_Values{a, b} {}

    uint64_t m_Result = 0;
    void* m_pUser = nullptr;
    int64_t m_Values[2];
};

typedef void (*QV_MessageBoxCompletion)(uint64_t result, void* pUser);

class CQV_MessageBoxOptions {
public:
    CQV_MessageBoxOptions(void* pParent, uint64_t flags, TQV_Delegate1<void*>* pCompletion,
                          CQV_MessageBoxOptionsCallbackData* pCallbackData);
    CQV_MessageBoxOptions(const CQV_MessageBoxOptions&) = delete;
    CQV_MessageBoxOptions& operator=(const CQV_MessageBoxOptions&) = delete;
    ~CQV_MessageBoxOptions();

    // Creates the native box and runs it (application-modal) with the title and
    // the finished text; answers after the user did.
    bool Show(const char* pTitle, const char* pText);
    // Stores the answer and tells exactly one listener: the completion
    // function, else the callback data and the event, else the event.
    void Complete(uint64_t result);

    QV_MessageBoxCompletion m_pCompletion = nullptr;
    void* m_pUserValue = nullptr;
    uint64_t m_Result = 0;
    void* m_pParent = nullptr;
    uint64_t m_Flags = 0;
    bool m_bFirstCustom = false;
    bool m_bThirdCustom = false;
    bool m_bSecondCustom = false;
    CQV_String m_FirstText;
    CQV_String m_ThirdText;
    CQV_String m_SecondText;
    CQVNS_Error* m_pNativeBox = nullptr;
    CQV_MessageBoxOptionsCallbackData* m_pCallbackData = nullptr;
    TQV_Event<void*> m_CompletionEvent;
};

// Answers a box in place of the user (tests, scripted runs): given the request,
// its title and its finished text, it answers the result code of a button.
using QV_MessageBoxAnswerer = uint64_t (*)(const CQV_MessageBoxOptions& options, const char* pTitle,
                                           const char* pText);
// While an answerer is set, every Show asks it instead of opening a native box;
// null restores the native boxes. Process-wide, main thread only.
void QV_SetMessageBoxAnswerer(QV_MessageBoxAnswerer answerer);
QV_MessageBoxAnswerer QV_GetMessageBoxAnswerer();

// One button of a box: its title and the result it answers.
struct QV_MESSAGE_BUTTON {
    CQV_String text;
    uint64_t result = 0;
};

// The buttons the flags choose, in the order they are added (the first is the
// default); none for a flags word without a button bit.
int QV_GetMessageBoxButtons(const CQV_MessageBoxOptions& options, uint64_t flags, QV_MESSAGE_BUTTON* pButtons);
