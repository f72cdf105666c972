#pragma once
// The native view of the workspace area: draws as a plain view does.

#include <QWidget>

class CQVNS_MivoWorkspaceView : public QWidget {
public:
    explicit CQVNS_MivoWorkspaceView(QWidget* pParent = nullptr);
    ~CQVNS_MivoWorkspaceView() override;
};
