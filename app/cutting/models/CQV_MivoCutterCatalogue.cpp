/*
 * Gives a cutter list one new object for each built-in model class, unless the bundle code rules
 * that out. The code sits in one variable for the whole process, written by Mivo_SetBundleCode and
 * read by Mivo_AddDefaultCutters when it is called. It therefore has to be set before the list is
 * filled: a later change neither adds cutters to a filled list nor takes any out.
 */
#include "app/cutting/models/CQV_MivoCutterCatalogue.h"

#include "app/cutting/models/CQV_MivoCutter_BossKut.h"
#include "app/cutting/models/CQV_MivoCutter_PlotterGeneric.h"
#include "app/cutting/models/CQV_MivoCutter_SilverBullet.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/models/CQV_MivoCutter_Gcc.h"
#include "app/cutting/models/CQV_MivoCutter_Katana.h"
#include "app/cutting/models/CQV_MivoCutter_Redsail.h"
#include "app/cutting/models/CQV_MivoCutter_Roland.h"
#include "app/cutting/models/CQV_MivoCutter_Asc365.h"
#include "app/cutting/models/CQV_MivoCutter_GerCutter.h"
#include "app/cutting/models/CQV_MivoCutter_MasterVinylCutter.h"
#include "app/cutting/models/CQV_MivoCutter_Rabbit.h"
#include "app/cutting/models/CQV_MivoCutter_Ramtin.h"
#include "app/cutting/models/CQV_MivoCutter_Rheinstern.h"
#include "app/cutting/models/CQV_MivoCutter_Seiki.h"
#include "app/cutting/models/CQV_MivoCutter_VinylExpress.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/models/CQV_MivoCutter_SilhouetteTwoTool.h"
#include "app/cutting/models/CQV_MivoCutter_BlackCat.h"
#include "app/cutting/models/CQV_MivoCutter_GccICraft.h"
#include "app/cutting/models/CQV_MivoCutter_Xyron.h"
#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"
#include "app/cutting/models/CQV_MivoCutter_Pazzles.h"
#include "app/cutting/models/CQV_MivoCutter_PazzlesMighty.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/models/CQV_MivoCutter_FoisonKoala.h"
#include "app/cutting/models/CQV_MivoCutter_Janome.h"
#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "app/cutting/models/CQV_MivoCutter_MyDigiDi.h"
#include "app/cutting/models/CQV_MivoCutter_Hesket.h"

namespace {

// Returns a reference, so the same function serves to read and to write the code. The static
// starts from a constant, so it already holds 0 before other start-up code runs and can be set
// from there.
int64_t& BundleCode()
{
    static int64_t s_Code = 0;
    return s_Code;
}

} // namespace

// Takes any number without checking it; only the filling below gives certain values a meaning.
void Mivo_SetBundleCode(int64_t code) { BundleCode() = code; }

void Mivo_AddDefaultCutters(CQV_MivoCutterList* list)
{
    if (!list)
        return;
    // With one of these codes the list is left as it came, not emptied. Any other value goes on to
    // the full set: 0, which holds when no code was ever set, and also 3 or 5.
    const int64_t code = BundleCode();
    if (code == 1 || code == 2 || code == 4)
        return;
    // The list receives the only pointer to each new object; nothing here keeps or deletes one.
    // There is no check for models already present, so a second call on the same list hands it a
    // second set of objects. A new built-in model needs its header above and a line here.
    list->InsertSorted(new CQV_MivoCutter_SilverBullet());
    list->InsertSorted(new CQV_MivoCutter_BossKut());
    list->InsertSorted(new CQV_MivoCutter_PlotterGeneric());
    list->InsertSorted(new CQV_MivoCutter_Dovrel());
    list->InsertSorted(new CQV_MivoCutter_DovrelKarto2());
    list->InsertSorted(new CQV_MivoCutter_Gcc());
    list->InsertSorted(new CQV_MivoCutter_Roland());
    list->InsertSorted(new CQV_MivoCutter_Redsail());
    list->InsertSorted(new CQV_MivoCutter_Katana());
    list->InsertSorted(new CQV_MivoCutter_GerCutter());
    list->InsertSorted(new CQV_MivoCutter_Rabbit());
    list->InsertSorted(new CQV_MivoCutter_Asc365());
    list->InsertSorted(new CQV_MivoCutter_VinylExpress());
    list->InsertSorted(new CQV_MivoCutter_Seiki());
    list->InsertSorted(new CQV_MivoCutter_Ramtin());
    list->InsertSorted(new CQV_MivoCutter_MasterVinylCutter());
    list->InsertSorted(new CQV_MivoCutter_Rheinstern());
    list->InsertSorted(new CQV_MivoCutter_Silhouette());
    // This class and the next three have no header named after them among the includes, so an
    // include that seems to match no line here may still be needed.
    list->InsertSorted(new CQV_MivoCutter_SilhouettePortrait());
    list->InsertSorted(new CQV_MivoCutter_SilhouetteCameo());
    list->InsertSorted(new CQV_MivoCutter_SilhouetteCameo3());
    list->InsertSorted(new CQV_MivoCutter_SilhouetteCurio());
    list->InsertSorted(new CQV_MivoCutter_Graphtec());
    list->InsertSorted(new CQV_MivoCutter_Xyron());
    list->InsertSorted(new CQV_MivoCutter_BlackCat());
    list->InsertSorted(new CQV_MivoCutter_GccICraft());
    list->InsertSorted(new CQV_MivoCutter_PazzlesMighty());
    list->InsertSorted(new CQV_MivoCutter_Pazzles());
    list->InsertSorted(new CQV_MivoCutter_PazzlesVue());
    list->InsertSorted(new CQV_MivoCutter_KnkForce());
    list->InsertSorted(new CQV_MivoCutter_Foison());
    list->InsertSorted(new CQV_MivoCutter_Knk());
    list->InsertSorted(new CQV_MivoCutter_FoisonKoala());
    // A class of its own beside the Foison Koala above, so both are handed to the list.
    list->InsertSorted(new CQV_MivoCutter_DovrelKoala());
    list->InsertSorted(new CQV_MivoCutter_MyDigiDi());
    list->InsertSorted(new CQV_MivoCutter_Janome());
    list->InsertSorted(new CQV_MivoCutter_DovrelKarto2Zagg());
    list->InsertSorted(new CQV_MivoCutter_Hesket());
}
