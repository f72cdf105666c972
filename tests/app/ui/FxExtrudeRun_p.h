#pragma once
// Runs the extrude window as the workspace's 'mO3d' does; the step acts on it once it
// is shown and no body is being built (a build lets the progress window's event loop
// run, in which the step must not start).

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/ui/effects/CQV_MivoFxDialogs.h"
#include "app/ui/effects/CQV_MivoFxExtrude.h"
#include "tests/app/ui/FxDialogFixture_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace mivora_test {

inline int64_t RunExtrudeDialog(FxDialogFixture& f, std::function<void(QWidget*, CQV_MivoFxExtrudeDialog*)> step)
{
    int kind = 0;
    auto* dialog = static_cast<CQV_MivoFxExtrudeDialog*>(Mivo_NewEffectDialog(&f.workspace, QV_FourCC("mO3d"), &kind));
    if (!dialog)
        return -100;
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [dialog, step, poll] {
        if (dialog->IsBuilding()) {
            QTimer::singleShot(20, *poll);
            return;
        }
        QPointer<QWidget> w = dialog->GetDialogImpl() ? dialog->GetDialogImpl()->GetWidget() : nullptr;
        step(w, dialog);
        if (w && w->isVisible())
            dialog->OnCommand(QV_FourCC("not!"), nullptr);
        *poll = nullptr;
    };
    QTimer::singleShot(0, *poll);
    const int64_t answer =
        dialog->DoModal(QV_GetAppInstance(), "CQVNS_MivoFxExtrudeWindowController", nullptr, 2920, nullptr);
    QV_DeleteDialog(dialog);
    return answer;
}

} // namespace mivora_test
