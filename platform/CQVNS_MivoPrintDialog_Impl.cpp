#include "platform/CQVNS_MivoPrintDialog_Impl.h"

#include <memory>

#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/CQV_Printer.h"
#include "platform/QV_PageFormatQt_p.h"

namespace {
std::unique_ptr<QV_PRINT_PANEL_ANSWER> g_pPrintPanelAnswer;

void TakeOption(int answer, bool* pOption)
{
    if (answer >= 0)
        *pOption = answer != 0;
}

// The options page: each box writes its state straight into the options record.
QWidget* MakeOptionsPage(QV_PRINT_OPTIONS* pOptions)
{
    auto* page = new QWidget;
    page->setObjectName("printOptions");
    page->setWindowTitle(QObject::tr("Print and Cut"));
    auto* layout = new QVBoxLayout(page);
    const struct {
        const char* name;
        const char* text;
        bool* value;
    } boxes[] = {{"checkPrintOutlines", "Print outlines", &pOptions->outlines},
                 {"checkPrintRegMarks", "Print registration marks", &pOptions->regMarks},
                 {"checkPrintSelection", "Print selection", &pOptions->selection}};
    for (const auto& b : boxes) {
        auto* box = new QCheckBox(QObject::tr(b.text), page);
        box->setObjectName(b.name);
        box->setChecked(*b.value);
        bool* value = b.value;
        QObject::connect(box, &QCheckBox::toggled, [value](bool on) { *value = on; });
        layout->addWidget(box);
    }
    layout->addStretch(1);
    return page;
}
} // namespace

void QV_SetPrintPanelAnswer(const QV_PRINT_PANEL_ANSWER* pAnswer)
{
    g_pPrintPanelAnswer.reset(pAnswer ? new QV_PRINT_PANEL_ANSWER(*pAnswer) : nullptr);
}

bool CQVNS_MivoPrintDialog_Impl::DoPrinterDialog(QV_PRINT_SETTINGS* pSettings, QV_PAGE_FORMAT* pFormat,
                                                 QV_PRINT_OPTIONS* pOptions)
{
    if (!pSettings || !pFormat || !pOptions)
        return false;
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
    if (!QV_HaveGuiApplication())
        return false;
    const QPrinterInfo info = pFormat->printerName.empty()
                                  ? QPrinterInfo::defaultPrinter()
                                  : QPrinterInfo::printerInfo(QString::fromStdString(pFormat->printerName));
    QPrinter printer(info, QPrinter::HighResolution);
    QV_PageFormatToPrinter(*pFormat, printer);
    printer.setFromTo(1, 1);
    // The boxes edit a copy: a cancelled panel leaves the caller's options as they were.
    QV_PRINT_OPTIONS chosen = *pOptions;
    QPrintDialog dialog(&printer);
    dialog.setMinMax(1, 1);
    dialog.setOptionTabs({MakeOptionsPage(&chosen)});
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *pOptions = chosen;
    QV_PageFormatFromPrinter(printer, pFormat);
    pSettings->pdfPath = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName().toStdString()
                                                                       : std::string();
    pSettings->printerName = pSettings->pdfPath.empty() ? printer.printerName().toStdString() : std::string();
    // A dialog without a range prints all pages: here the one page.
    const bool range = printer.printRange() == QPrinter::PageRange;
    pSettings->firstPage = range ? printer.fromPage() : 1;
    pSettings->lastPage = range ? printer.toPage() : 1;
    return true;
}
