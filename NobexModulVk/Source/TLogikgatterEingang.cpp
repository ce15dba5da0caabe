/*
 * Gives a gate's input its properties through one constant descriptor handed to the shared base
 * class; the constructor itself only logs.
 */
#include "TLogikgatterEingang.h"

#include "NobexLogFkt.h"
#include "VkTexte.h"
#include "VkTypen.h"

namespace NobexModulVk {

namespace {

// Offset 1310 yields the help indexes 1311 and 1312 for grid rows 1 and 2, and bPositionImNamen
// turns "Eingang" at position 1 into "[1] Eingang".
const TAnschlussArt g_Eingang{
    .nTyp = ncKavLogikGatterEingang,
    .nQuickHelpIndexOffset = 1310,
    .nTextVerhalten = vkVerhaltenEingang,
    .nIconNormal = 54,
    .nIconInvertiert = 55,
    .bPositionImNamen = true,
    .nIdentifier = 26,
    .nTextFunktion = vkFunktionEingang,
    .Flags = {.fUebertragen = false, .fKommunikation = true, .fLesen = false, .fSchreiben = true},
};

} // namespace

TLogikgatterEingang::TLogikgatterEingang(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                         int nHandle)
    : TLogikgatterAnschluss(g_Eingang, pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TLogikgatterEingang::TLogikgatterEingang");
}

TLogikgatterEingang::~TLogikgatterEingang()
{
    LOGFKT("TLogikgatterEingang::~TLogikgatterEingang");
}

} // namespace NobexModulVk
