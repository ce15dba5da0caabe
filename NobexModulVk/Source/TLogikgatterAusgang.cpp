/*
 * Gives a gate's output its properties through one constant descriptor handed to the shared base
 * class, so a difference from the inputs is a different value here, not different code.
 */
#include "TLogikgatterAusgang.h"

#include "NobexLogFkt.h"
#include "VkTexte.h"
#include "VkTypen.h"

namespace NobexModulVk {

namespace {

// Offset 1315 yields the help indexes 1316 and 1317 for grid rows 1 and 2.
const TAnschlussArt g_Ausgang{
    .nTyp = ncKavLogikGatterAusgang,
    .nQuickHelpIndexOffset = 1315,
    .nTextVerhalten = vkVerhaltenAusgang,
    .nIconNormal = 56,
    .nIconInvertiert = 57,
    .bPositionImNamen = false,
    .nIdentifier = 27,
    .nTextFunktion = vkFunktionAusgang,
    .Flags = {.fUebertragen = true, .fKommunikation = true, .fLesen = true, .fSchreiben = true},
};

} // namespace

TLogikgatterAusgang::TLogikgatterAusgang(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                         int nHandle)
    : TLogikgatterAnschluss(g_Ausgang, pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TLogikgatterAusgang::TLogikgatterAusgang");
}

TLogikgatterAusgang::~TLogikgatterAusgang()
{
    LOGFKT("TLogikgatterAusgang::~TLogikgatterAusgang");
}

} // namespace NobexModulVk
