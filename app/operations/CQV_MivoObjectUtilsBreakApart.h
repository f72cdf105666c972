#pragma once
// Splits compound objects: every sub-path of every breakable object under the added
// objects becomes a shape of its own.

#include <vector>

#include "app/operations/CQV_MivoObjectUtilsBase.h"

class CQV_MivoObjectUtilsBreakApart : public CQV_MivoObjectUtilsBase {
public:
    struct Node {
        std::vector<CQV_MivoObject*> objects;
        std::vector<Node*> children;  // owned
        ~Node();
    };

    void* m_pContext = nullptr;
    Node* m_pTree = nullptr;  // owned

    CQV_MivoObjectUtilsBreakApart() = default;
    ~CQV_MivoObjectUtilsBreakApart() override;

    // Null context: the pieces of each added object go into a new top-level layer
    // folder; otherwise each object is broken in place.
    bool Run(void* context);
    bool BreakIntoLayers();
    // A new layer folder with the pieces of the one added object, or null.
    CQV_MivoObject* BreakSingle();
    // A new group folder (the caller's) with one shape per sub-path of the one added
    // object's leaves, with their attributes; the object is left as it was. Null
    // unless exactly one object was added.
    CQV_MivoObject* BreakIntoFolder();
    void BreakObject(CQV_MivoObject* object, CQV_MivoObject* folder);
    void BreakInPlace(CQV_MivoObject* object, CQV_MivoObject* target);
    void BreakText(CQV_MivoObject* text, CQV_MivoObject* target);

private:
    static void CopyPieces(CQV_MivoObject* object, CQV_MivoObject* folder);
    // The pieces of a childless object's sub-paths, named "<name> (n)", appended to folder.
    static int64_t AddPieces(CQV_MivoObject* object, CQV_MivoObject* folder, const CQV_MivoObject* attributes);
};
