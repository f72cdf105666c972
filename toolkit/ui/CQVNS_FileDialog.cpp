/*
 * Runs one modal Qt file dialog for an open, save or folder question and writes the answer into
 * the caller's result object. The three public calls differ only in the kind they pass to
 * QV_RunPanel, which configures the dialog from the settings, connects the format and preview
 * handlers, runs it and then copies the chosen paths. The helpers before it turn the program's
 * filters into Qt name filters, keep a save name's ending in step with the format, and add
 * previews to the widget dialog. Settings, accessory and result are borrowed pointers that must
 * stay valid until the call returns.
 */
#include "toolkit/ui/CQVNS_FileDialog.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

// Only the variable's presence counts, not its value: setting it to 0 also selects the widget
// dialog.
bool QV_UseQtFileDialogs()
{
    return qEnvironmentVariableIsSet("MIVORA_QT_FILE_DIALOGS");
}

namespace {

// Besides the Qt modes, the kind decides the extras: previews and more than one path belong to
// Open, the extension handling to Save.
enum class QV_PanelKind { Open, Save, Folder };

// "jpg" becomes "*.jpg"; an empty extension or "*" becomes "*", which also matches names without a
// dot.
QString QV_FilterPattern(const std::string& ext)
{
    if (ext.empty() || ext == "*")
        return QStringLiteral("*");
    return QStringLiteral("*.") + QString::fromUtf8(ext.c_str());
}

// Qt reads a filter's patterns from the text's last parentheses, so the
// visible name keeps its own text and the parentheses list what it accepts:
// "JPEG (*.jpg)" is shown as "JPEG (*.jpg *.jpeg)", in save panels too, where a
// name without an ending takes the first.
QString QV_NameFilterFor(const CQV_FileFilter::FILTER_TYPE& filter)
{
    QString name = QString::fromUtf8(filter.m_Name.c_str()).trimmed();
    // A list already in the name is cut off before the real one is added, otherwise the user would
    // see two. Only parentheses at the very end count, hence the trim before this test.
    if (name.endsWith(QLatin1Char(')'))) {
        int open = name.lastIndexOf(QLatin1Char('('));
        if (open >= 0)
            name = name.left(open).trimmed();
    }
    // One format can hold several data entries that share an extension; each pattern is listed
    // once, in first-seen order, so the first extension stays the first.
    QStringList patterns;
    for (const CQV_FileFilter::FILTER_TYPE_DATA* pData : filter.m_Data) {
        for (const std::string& ext : pData->m_Extensions) {
            QString p = QV_FilterPattern(ext);
            if (!patterns.contains(p))
                patterns << p;
        }
    }
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    // A nameless format shows its bare patterns, such as "*.jpg *.jpeg".
    if (name.isEmpty())
        return patterns.join(QLatin1Char(' '));
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// The save panel's name field takes the chosen format's extension.
void QV_SwapSaveExtension(QFileDialog& dialog, const CQV_FileFilter::FILTER_TYPE* pFilter)
{
    CQV_String first;
    if (!CQV_FileFilter::GetFirstPattern(pFilter, &first))
        return;
    QString ext = QString::fromUtf8(first.GetString());
    // "All files" has no extension to give the name.
    if (ext.isEmpty() || ext.contains(QLatin1Char('*')))
        return;
    // Qt adds this suffix to a name typed without one, so it must follow the format even when the
    // name field is empty or out of reach.
    dialog.setDefaultSuffix(ext);
    // The desktop's own dialog has no field to reach; its suffix does the work.
    auto* pEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!pEdit)
        return;
    QString name = pEdit->text();
    if (name.isEmpty())
        return;
    // With "png" chosen, "photo.jpg" becomes "photo.png" and "photo" becomes "photo.png". A dot in
    // first place is part of the name, so ".profile" becomes ".profile.png".
    int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name = name.left(dot);
    pEdit->setText(name + QLatin1Char('.') + ext);
    dialog.setDefaultSuffix(ext);
}

// The accessory's two previews at the side of Qt's own dialog, switched as the user moves
// through the files; a preview still being made is asked for again shortly.
void QV_AddAccessory(QFileDialog& dialog, CQV_FileDialogAccessory* pAccessory)
{
    // Only a dialog laid out as a grid can take the previews; with any other layout, or none, it
    // stays as it is.
    auto* layout = qobject_cast<QGridLayout*>(dialog.layout());
    if (!layout || !pAccessory)
        return;
    auto* picture = new QLabel(&dialog);
    picture->setObjectName(QStringLiteral("openPicturePreview"));
    auto* objects = new QLabel(&dialog);
    objects->setObjectName(QStringLiteral("openObjectPreview"));
    for (QLabel* label : {picture, objects}) {
        label->setFixedSize(240, 240);
        label->setAlignment(Qt::AlignCenter);
        label->hide();
    }
    // Both labels share one new column. With 3 columns the picture goes into column 3, which
    // raises the count to 4, so the count less one is column 3 again. At most one label is visible
    // at a time.
    layout->addWidget(picture, 0, layout->columnCount(), layout->rowCount(), 1);
    layout->addWidget(objects, 0, layout->columnCount() - 1, layout->rowCount(), 1);
    auto* timer = new QTimer(&dialog);
    timer->setInterval(40);
    // Copies the pointers, since it runs long after this function has returned. Labels and timer
    // are children of the dialog and end with it.
    auto show = [=]() {
        const int control = pAccessory->GetShownControl();
        picture->setVisible(control == CQV_FileDialogAccessory::kShowPicture);
        objects->setVisible(control == CQV_FileDialogAccessory::kShowObjects);
        std::string png;
        // Nothing to take yet: the timer, if running, keeps ticking and asks again 40 ms later.
        if (!pAccessory->TakeShownPng(png))
            return;
        timer->stop();
        QImage image;
        // Empty or unreadable data leaves the image null, which clears the label instead of
        // keeping the previous file's picture.
        if (!png.empty())
            image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
        QLabel* target = control == CQV_FileDialogAccessory::kShowPicture ? picture : objects;
        target->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image.scaled(
                                                          240, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    };
    QObject::connect(timer, &QTimer::timeout, &dialog, show);
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [=](const QString& path) {
        if (!pAccessory->OnSelectionChanged(CQV_Path(path.toStdString())))
            return;
        show();
        if (pAccessory->GetShownControl() != CQV_FileDialogAccessory::kShowNone)
            timer->start();
    });
}

// Answers QV_RESULT_OK only when the user accepted and at least one path came back. Until then the
// result's paths are left untouched; the selected format may change even on a cancel.
uint64_t QV_RunPanel(QV_PanelKind kind, CQV_FileDialogSettings* pSettings, CQV_FileDialogResult* pResult)
{
    if (!pSettings || !pResult)
        return QV_RESULT_NOT;
    QFileDialog dialog(QV_OwnerWindowFor(nullptr));
    // The desktop's own dialog where the platform offers one; tests may ask for
    // Qt's widget dialog, which they can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog, QV_UseQtFileDialogs());
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    const int64_t flags = pSettings->m_Flags;
    switch (kind) {
    case QV_PanelKind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((flags & QV_FILEDIALOG_MULTIPLE) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::ReadOnly, true);
        break;
    case QV_PanelKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case QV_PanelKind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }

    // Each filter adds exactly one text, in order, so a position in nameFilters is also the
    // filter's index in the settings. The handlers and m_SelectedFormat depend on this.
    const CQV_FileFilter& filters = pSettings->m_Filters;
    QStringList nameFilters;
    if ((flags & QV_FILEDIALOG_SHOW_FORMATS) && filters.GetFilterCount() > 0) {
        for (int64_t i = 0; i < filters.GetFilterCount(); ++i)
            nameFilters << QV_NameFilterFor(*filters.GetFilter(i));
        dialog.setNameFilters(nameFilters);
        dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Format:"));
        dialog.selectNameFilter(nameFilters.first());
    }
    if (!pSettings->m_Folder.GetPathString().empty())
        dialog.setDirectory(QString::fromStdString(pSettings->m_Folder.GetPathString()));
    // The previews need Qt's own widgets, so the desktop's dialog runs without them.
    if (kind == QV_PanelKind::Open && pSettings->m_pAccessory && dialog.testOption(QFileDialog::DontUseNativeDialog))
        QV_AddAccessory(dialog, pSettings->m_pAccessory);
    if (flags & QV_FILEDIALOG_SET_TITLE)
        dialog.setWindowTitle(QString::fromUtf8(pSettings->m_Title.GetString()));
    if (flags & QV_FILEDIALOG_PRESET_NAME) {
        // Only the last path component is preset: "/a/b.txt" gives "b.txt", and the folder set
        // above stays in force.
        QString name = QFileInfo(QString::fromUtf8(pSettings->m_FileName.GetString())).fileName();
        dialog.selectFile(name);
    }

    // Capturing locals by reference works because the dialog runs inside this function.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& text) {
        int64_t index = nameFilters.indexOf(text);
        if (index < 0)
            return;
        pResult->m_SelectedFormat = index;
        if (kind == QV_PanelKind::Save)
            QV_SwapSaveExtension(dialog, filters.GetFilter(index));
    });
    // The first format was selected before the handler was connected, so its extension is applied
    // here.
    if (kind == QV_PanelKind::Save && !nameFilters.isEmpty())
        QV_SwapSaveExtension(dialog, filters.GetFilter(0));

    const int answer = dialog.exec();
    // Also covers a format the user never touched, for which no signal came.
    if (!nameFilters.isEmpty() && nameFilters.indexOf(dialog.selectedNameFilter()) >= 0)
        pResult->m_SelectedFormat = nameFilters.indexOf(dialog.selectedNameFilter());
    if (answer != QDialog::Accepted)
        return QV_RESULT_NOT;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return QV_RESULT_NOT;
    pResult->m_MorePaths.clear();
    // Three files opened give the first in m_Path, two in m_MorePaths and a count of 3. Save and
    // Folder keep the first path only.
    for (int i = 0; i < chosen.size(); ++i) {
        std::string path = chosen[i].toStdString();
        if (i == 0) {
            pResult->m_PathCount = 1;
            pResult->m_Path.SetPath(path);
            pResult->m_bValid = true;
        } else if (kind == QV_PanelKind::Open) {
            pResult->m_MorePaths.emplace_back(path);
            ++pResult->m_PathCount;
        }
    }
    return QV_RESULT_OK;
}

} // namespace

uint64_t CQVNS_FileDialog::ShowOpenDialog(CQV_FileDialogSettings* pSettings, CQV_FileDialogResult* pResult)
{
    return QV_RunPanel(QV_PanelKind::Open, pSettings, pResult);
}

uint64_t CQVNS_FileDialog::ShowSaveDialog(CQV_FileDialogSettings* pSettings, CQV_FileDialogResult* pResult)
{
    return QV_RunPanel(QV_PanelKind::Save, pSettings, pResult);
}

uint64_t CQVNS_FileDialog::ShowChooseFolderDialog(CQV_FileDialogSettings* pSettings, CQV_FileDialogResult* pResult)
{
    return QV_RunPanel(QV_PanelKind::Folder, pSettings, pResult);
}
