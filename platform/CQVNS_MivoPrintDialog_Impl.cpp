/*
 * Answers a print request either from a prepared answer held in one process-wide slot or, while
 * that slot is empty, from a print panel object made on first need and reused by later runs.
 */
#include "platform/CQVNS_MivoPrintDialog_Impl.h"

#include <memory>

#include "platform/CQVNS_MivoPrintDialog.h"

namespace {
std::unique_ptr<QV_PRINT_PANEL_ANSWER> g_pPrintPanelAnswer;

// Applies a three-state option: -1 leaves the caller's value, 0 writes false, 1 writes true.
void TakeOption(int answer, bool* pOption)
{
    if (answer >= 0)
        *pOption = answer != 0;
}

} // namespace

void PMRelease(PMPrintSettings hSettings) { delete hSettings; }

void QV_SetPrintPanelAnswer(const QV_PRINT_PANEL_ANSWER* pAnswer)
{
    g_pPrintPanelAnswer.reset(pAnswer ? new QV_PRINT_PANEL_ANSWER(*pAnswer) : nullptr);
}

bool CQVNS_MivoPrintDialog_Impl::DoPrinterDialog(QV_PRINT_SETTINGS* pSettings, QV_PAGE_FORMAT* pFormat,
                                                 QV_PRINT_OPTIONS* pOptions)
{
    if (!pSettings || !pFormat || !pOptions)
        return false;
    // The prepared answer is tested before the panel is made, so a scripted run creates no dialog
    // object. A refusal writes nothing, and a confirmed answer leaves the page format as it was.
    if (g_pPrintPanelAnswer) {
        const QV_PRINT_PANEL_ANSWER& answer = *g_pPrintPanelAnswer;
        if (!answer.confirm)
            return false;
        *pSettings = answer.settings;
        TakeOption(answer.outlines, &pOptions->outlines);
        TakeOption(answer.regMarks, &pOptions->regMarks);
        TakeOption(answer.selection, &pOptions->selection);
        return true;
    }
    if (!m_pDialog)
        m_pDialog = new CQVNS_MivoPrintDialog;
    return m_pDialog->DoPrinterDialog(pSettings, pFormat, pOptions);
}

CQVNS_MivoPrintDialog_Impl::~CQVNS_MivoPrintDialog_Impl()
{
    delete m_pDialog;
}
