#pragma once
// Runs a dialog modally while steps act on its window, one step per turn of the
// modal run; steps left when the run ends never run.
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace mivora_test {

struct ModalScript {
    CQV_Dialog* dialog = nullptr;
    std::vector<std::function<void(QWidget*)>> steps;
    size_t next = 0;
};

inline void ModalScriptRunNext(std::shared_ptr<ModalScript> s)
{
    if (!s->dialog || s->next >= s->steps.size())
        return;
    const size_t i = s->next++;
    s->steps[i](s->dialog->GetDialogImpl() ? s->dialog->GetDialogImpl()->GetWidget() : nullptr);
    QTimer::singleShot(0, [s] { ModalScriptRunNext(s); });
}

inline int64_t RunModalScript(CQV_Dialog& dialog, const char* controller, int64_t dialogNumber,
                              std::vector<std::function<void(QWidget*)>> steps)
{
    auto s = std::make_shared<ModalScript>();
    s->dialog = &dialog;
    s->steps = std::move(steps);
    QTimer::singleShot(0, [s] { ModalScriptRunNext(s); });
    const int64_t code = dialog.DoModal(QV_GetAppInstance(), controller, nullptr, dialogNumber, nullptr);
    s->dialog = nullptr;
    return code;
}

}  // namespace mivora_test
