#pragma once
// Qt side of the cutter manager: the controller keeps its outlets and the user's
// cutter list it shows; the window bridge forwards the reload to it.

#include <QPointer>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"

class CQV_MivoCutterList;
class QAbstractButton;
class QComboBox;

class CQVNS_MivoCutterManagerWindowController : public CQVNS_WindowController {
public:
    // Takes the outlets and the user's list, then lets the dialog fill the window.
    void WindowDidLoad() override;
    // The list view shows the rows of list 0 again.
    void ReloadCutterList();

    QPointer<QWidget> m_lvCutters;
    QPointer<QComboBox> m_comboCompany;
    QPointer<QComboBox> m_comboModel;
    QPointer<QAbstractButton> m_buttonAddToList;
    QPointer<QAbstractButton> m_buttonRemove;
    QPointer<QAbstractButton> m_buttonRemoveAll;
    QPointer<QAbstractButton> m_buttonDone;
    CQV_MivoCutterList* m_pCutterList = nullptr;
    int m_nReloads = 0;
};

class CQVNS_MivoCutterManagerWindowController_Impl : public CQVNS_Window_Impl {
public:
    CQVNS_MivoCutterManagerWindowController_Impl(CQV_Dialog* pDialog, CQV_MivoCutterList* pUserList)
        : CQVNS_Window_Impl(pDialog), m_pUserList(pUserList)
    {
    }
    CQVNS_MivoCutterManagerWindowController* Controller() const;
    bool ReloadCutterList();

    CQV_MivoCutterList* m_pUserList;
};
