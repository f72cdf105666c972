#pragma once
// The tile layout of a page, built and edited by the tiling command.

class CQV_MivoTileLayout {
public:
    virtual ~CQV_MivoTileLayout() = default;
};
