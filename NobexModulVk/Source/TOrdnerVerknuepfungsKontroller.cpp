/*
 * Specialises the general folder for the gates' container. Construction goes to TOrdner unchanged,
 * and only two virtual answers, the record type and the icon, set it apart.
 */
#include "TOrdnerVerknuepfungsKontroller.h"

#include "NobexLogFkt.h"
#include "VkTypen.h"

namespace NobexModulVk {

TOrdnerVerknuepfungsKontroller::TOrdnerVerknuepfungsKontroller(void* pMainHandle, int nSystemHandle,
                                                               int nParentHandle, AnsiString sName, int nHandle)
    : TOrdner(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TOrdnerVerknuepfungsKontroller::TOrdnerVerknuepfungsKontroller");
}

TOrdnerVerknuepfungsKontroller::~TOrdnerVerknuepfungsKontroller()
{
    LOGFKT("TOrdnerVerknuepfungsKontroller::~TOrdnerVerknuepfungsKontroller");
}

int TOrdnerVerknuepfungsKontroller::GetTyp() const
{
    LOGFKT("TOrdnerVerknuepfungsKontroller::GetTyp");
    return ncKavVerknuepfungsKontroller;
}

// Fixed, unlike a gate's icon, which follows its kind (50 to 52).
int TOrdnerVerknuepfungsKontroller::GetIcon() const
{
    LOGFKT("TOrdnerVerknuepfungsKontroller::GetIcon");
    return 49;
}

} // namespace NobexModulVk
