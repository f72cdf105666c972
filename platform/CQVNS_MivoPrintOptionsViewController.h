#pragma once
// The print panel's options page, loaded from its layout: the three print-and-cut check
// boxes, each writing its state into the options record of the panel's caller.

#include "toolkit/ui/CQVNS_Dialog_Impl.h"

class QCheckBox;
struct QV_PRINT_OPTIONS;
struct QV_PRINT_SETTINGS;

class CQVNS_MivoPrintOptionsViewController : public CQVNS_DialogViewController {
public:
    // Loads the layout; false when it cannot be found or lacks a box.
    bool Load(QWidget* pParent = nullptr);
    // The record the boxes start from and write into, and the print settings of the
    // panel; both stay the caller's.
    void InitSettings(QV_PRINT_OPTIONS* pOptions, QV_PRINT_SETTINGS* pPrintSettings);
    // Sets the boxes from the record.
    void LoadView() override;

    void OnCheckPrintOutlines(bool on);
    void OnCheckPrintRegMarks(bool on);
    void OnCheckPrintSelection(bool on);

    QCheckBox* m_checkPrintOutlines = nullptr;
    QCheckBox* m_checkPrintRegMarks = nullptr;
    QCheckBox* m_checkPrintSelection = nullptr;
    QV_PRINT_SETTINGS* m_PMPrintSettings = nullptr;
    QV_PRINT_OPTIONS* m_pMivoPrintDialog = nullptr;  // the options record of the print dialog
};
