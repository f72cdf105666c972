/*
 * Connects the check boxes of a loaded layout to an options record that belongs to the caller.
 * Load has to succeed first, then InitSettings supplies the record and fills the boxes from it.
 * From then on each toggle writes straight into that record.
 */
#include "platform/CQVNS_MivoPrintOptionsViewController.h"

#include <string>

#include <QCheckBox>

#include "platform/CQVNS_MivoPrintDialog_Impl.h"

bool CQVNS_MivoPrintOptionsViewController::Load(QWidget* pParent)
{
    m_ClassName = "CQVNS_MivoPrintOptionsViewController";
    std::string path;
    if (!QV_FindEnglishNib(m_ClassName.c_str(), &path) || !LoadNib(path, pParent) || !m_pView)
        return false;
    m_checkPrintOutlines = m_pView->findChild<QCheckBox*>("m_checkPrintOutlines");
    m_checkPrintRegMarks = m_pView->findChild<QCheckBox*>("m_checkPrintRegMarks");
    m_checkPrintSelection = m_pView->findChild<QCheckBox*>("m_checkPrintSelection");
    // The boxes are looked up by object name, so renaming one in the layout makes Load fail here,
    // before any signal is connected.
    if (!m_checkPrintOutlines || !m_checkPrintRegMarks || !m_checkPrintSelection)
        return false;
    QObject::connect(m_checkPrintOutlines, &QCheckBox::toggled, [this](bool on) { OnCheckPrintOutlines(on); });
    QObject::connect(m_checkPrintRegMarks, &QCheckBox::toggled, [this](bool on) { OnCheckPrintRegMarks(on); });
    QObject::connect(m_checkPrintSelection, &QCheckBox::toggled, [this](bool on) { OnCheckPrintSelection(on); });
    return true;
}

// Both pointers are kept, not copied, so the records must stay alive as long as the boxes can be
// toggled.
void CQVNS_MivoPrintOptionsViewController::InitSettings(QV_PRINT_OPTIONS* pOptions, QV_PRINT_SETTINGS* pPrintSettings)
{
    m_pMivoPrintDialog = pOptions;
    m_PMPrintSettings = pPrintSettings;
    LoadView();
}

void CQVNS_MivoPrintOptionsViewController::LoadView()
{
    if (!m_pMivoPrintDialog || !m_checkPrintOutlines)
        return;
    // setChecked emits toggled when a state changes, and the handlers write into this same record.
    // The copy keeps the values being read apart from those writes.
    const QV_PRINT_OPTIONS start = *m_pMivoPrintDialog;
    m_checkPrintOutlines->setChecked(start.outlines);
    m_checkPrintRegMarks->setChecked(start.regMarks);
    m_checkPrintSelection->setChecked(start.selection);
}

void CQVNS_MivoPrintOptionsViewController::OnCheckPrintOutlines(bool on)
{
    if (m_pMivoPrintDialog)
        m_pMivoPrintDialog->outlines = on;
}

void CQVNS_MivoPrintOptionsViewController::OnCheckPrintRegMarks(bool on)
{
    if (m_pMivoPrintDialog)
        m_pMivoPrintDialog->regMarks = on;
}

void CQVNS_MivoPrintOptionsViewController::OnCheckPrintSelection(bool on)
{
    if (m_pMivoPrintDialog)
        m_pMivoPrintDialog->selection = on;
}
