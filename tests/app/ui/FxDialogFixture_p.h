#pragma once
// A mat, a workspace and one page with a selection, on which the effect dialogs run
// modally under the offscreen platform; a step of the test acts on the window once
// the modal run has started.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cairo.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/effects/CQV_MivoFxDialog.h"
#include "app/ui/effects/CQV_MivoFxDialogs.h"
#include "tests/app/ui/MatTestFixture_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace mivora_test {

struct FxDialogFixture : MatFixture {
    explicit FxDialogFixture(long width = 800, long height = 600) : MatFixture(width, height)
    {
        QV_TestQtApp();
        QV_LoadDefaultStringBundle();
        Mivo_InstallEffectDialogs();
        m_AutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        doc->m_UndoManager.SetLimit(50);
    }
    ~FxDialogFixture()
    {
        ClearPreviews();
        g_MivoUndoAutoSave = m_AutoSave;
    }

    CQV_MivoPage* Page() const { return workspace.GetCurrentPage(); }

    // The page as the project file writes it.
    std::string PageText() const
    {
        std::unique_ptr<CQV_MivoUndoFormat> format(Mivo_NewUndoFormatV5(doc));
        CQV_XmlWriterMemory writer;
        CQV_FileWriterSettings settings;
        settings.bWriteDeclaration = false;
        writer.Open(settings);
        format->WritePage(Page(), writer);
        writer.Close();
        return std::string(reinterpret_cast<const char*>(writer.m_pBuffer), size_t(writer.GetLength()));
    }

    // The mat's view as an image (a copy).
    QImage MatImage()
    {
        mat->UpdateView(QV_MAT_UPDATE_MAT | QV_MAT_UPDATE_NO_FRAME);
        cairo_surface_t* s = mat->GetViewSurface();
        if (!s)
            return QImage();
        cairo_surface_flush(s);
        QImage view(cairo_image_surface_get_data(s), cairo_image_surface_get_width(s),
                    cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s), QImage::Format_RGB32);
        return view.copy();
    }

    int64_t Steps() const { return doc->m_UndoManager.GetActionCount(); }
    size_t Previews() const { return mat->GetPreviewList(2).size(); }
    void ClearPreviews() { mat->ClearPreviewObjects(true); }

    CQV_MivoObject* SelectSquare(double x, double y, double w, double h)
    {
        CQV_MivoObject* s = Square(x, y, w, h);
        Page()->m_Selection.Add(s, false, false);
        return s;
    }

    // Runs the command's dialog; the step acts on its window (and dialog) once shown.
    int64_t Run(uint64_t command, std::function<void(QWidget*, CQV_MivoFxDialog*)> step)
    {
        int kind = 0;
        CQV_Dialog* dialog = Mivo_NewEffectDialog(&workspace, command, &kind);
        if (!dialog)
            return -100;
        auto* fx = static_cast<CQV_MivoFxDialog*>(dialog);
        QTimer::singleShot(0, [fx, step] {
            QPointer<QWidget> w = fx->GetDialogImpl() ? fx->GetDialogImpl()->GetWidget() : nullptr;
            step(w, fx);
            // A step that left the window open ends it, so the test cannot hang.
            if (w && w->isVisible())
                fx->OnCommand(QV_FourCC("not!"), nullptr);
        });
        return workspace.RunFxDialog(dialog, kind);
    }

    static void Click(QWidget* w, const char* name)
    {
        if (auto* b = w ? w->findChild<QPushButton*>(name) : nullptr)
            b->click();
    }
    static void Type(QWidget* w, const char* name, const char* text)
    {
        if (auto* e = w ? w->findChild<QLineEdit*>(name) : nullptr) {
            e->setText(QString::fromUtf8(text));
            Q_EMIT e->editingFinished();
        }
    }
    static std::string Text(QWidget* w, const char* name)
    {
        auto* e = w ? w->findChild<QLineEdit*>(name) : nullptr;
        return e ? e->text().toStdString() : std::string("<none>");
    }

    // Nodes of the tree (and its descendants) that are not numbers.
    static int BadNodes(const CQV_MivoObject* o)
    {
        int n = 0;
        for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths())
            for (const CQV_MivoPoint* p : sp->m_Points)
                if (!std::isfinite(p->x) || !std::isfinite(p->y))
                    ++n;
        for (const CQV_MivoObject* c : o->m_Children)
            n += BadNodes(c);
        return n;
    }
    int BadNodesOnPageAndMat() const
    {
        int n = BadNodes(Page()->m_pRoot);
        for (const CQV_MivoObject* o : mat->GetPreviewList(2))
            n += BadNodes(o);
        return n;
    }

    Mivo_UndoAutoSaveFn m_AutoSave = nullptr;
};

} // namespace mivora_test
