/*
 * Hands the workspace host to its base and adds no behaviour.
 */
#include "app/ui/canvas/CQV_MivoControlMat.h"

CQV_MivoControlMat::CQV_MivoControlMat(CQV_MivoWorkspaceHost* workspace) : CQV_MivoControlMatUI(workspace) {}

CQV_MivoControlMat::~CQV_MivoControlMat() = default;
