#pragma once
// The mat control the workspace dialog holds: the mat with nothing added.

#include "app/ui/canvas/CQV_MivoControlMatUI.h"

class CQV_MivoControlMat : public CQV_MivoControlMatUI {
public:
    explicit CQV_MivoControlMat(CQV_MivoWorkspaceHost* workspace);
    ~CQV_MivoControlMat() override;
};
