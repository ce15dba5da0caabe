/*
 * Describes a folder node by constant answers: no children, no drops, no global parameters. It
 * keeps no state beyond TOrdner, and its type number is what sets it apart from the level-1 folder
 * in these answers. Unlike that folder it asks for no standard name when data is matched.
 */
#include "TDisplayEbene2.h"

#include "KavDatenTypen.h"
#include "NobexLogFkt.h"

namespace NobexKav {

using namespace NobexBasic;

TDisplayEbene2::TDisplayEbene2(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TOrdner(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TDisplayEbene2::TDisplayEbene2");
}

TDisplayEbene2::~TDisplayEbene2()
{
    LOGFKT("TDisplayEbene2::~TDisplayEbene2");
}

int TDisplayEbene2::GetQuickHelpIndexOffset() const
{
    LOGFKT("TDisplayEbene2::GetQuickHelpIndexOffset");
    return 0;
}

int TDisplayEbene2::GetTyp() const
{
    LOGFKT("TDisplayEbene2::GetTyp");
    return NobexKavFkt::ncKavDisplayEbene2;
}

int TDisplayEbene2::GetIcon() const
{
    LOGFKT("TDisplayEbene2::GetIcon");
    return 32;
}

int TDisplayEbene2::ListStyle() const
{
    LOGFKT("TDisplayEbene2::ListStyle");
    return 0;
}

// AllowDrop relies on this answer, so a type accepted here would at once be accepted for dropping
// as well, while Drop would still do nothing with it.
bool TDisplayEbene2::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TDisplayEbene2::AllowChild");
    return false;
}

bool TDisplayEbene2::AllowDrop(TDataBasis* pObjekt)
{
    LOGFKT("TDisplayEbene2::AllowDrop");
    return pObjekt != nullptr && AllowChild(pObjekt->GetTyp());
}

void TDisplayEbene2::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TDisplayEbene2::Drop");
}

bool TDisplayEbene2::GlobalParameterEnabled() const
{
    LOGFKT("TDisplayEbene2::GlobalParameterEnabled");
    return false;
}

int TDisplayEbene2::WriteGlobalParameter(TDatenManager<TDatenStruktur>* /*pTabelle*/, TDatenStruktur* /*pDatensatz*/,
                                        AnsiString& /*sMeldung*/)
{
    LOGFKT("TDisplayEbene2::WriteGlobalParameter");
    return 1;
}

// Succeeds without a device request, so the result says nothing about whether a device answered.
bool TDisplayEbene2::DatenAbgleich(bool /*bParameter1*/, bool /*bParameter2*/)
{
    LOGFKT("TDisplayEbene2::DatenAbgleich");
    return true;
}

} // namespace NobexKav
