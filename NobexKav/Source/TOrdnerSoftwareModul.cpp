/*
 * Defines a second folder node without children, with its own type and icon: its child check also
 * settles whether a drop is accepted, and it has no global parameters to pass on.
 */
#include "TOrdnerSoftwareModul.h"

#include "KavDatenTypen.h"
#include "NobexLogFkt.h"

namespace NobexKav {

using namespace NobexBasic;

TOrdnerSoftwareModul::TOrdnerSoftwareModul(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TOrdner(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TOrdnerSoftwareModul::TOrdnerSoftwareModul");
}

TOrdnerSoftwareModul::~TOrdnerSoftwareModul()
{
    LOGFKT("TOrdnerSoftwareModul::~TOrdnerSoftwareModul");
}

int TOrdnerSoftwareModul::GetQuickHelpIndexOffset() const
{
    LOGFKT("TOrdnerSoftwareModul::GetQuickHelpIndexOffset");
    return 0;
}

int TOrdnerSoftwareModul::GetTyp() const
{
    LOGFKT("TOrdnerSoftwareModul::GetTyp");
    return NobexKavFkt::ncKavOrdnerSoftwareModul;
}

int TOrdnerSoftwareModul::GetIcon() const
{
    LOGFKT("TOrdnerSoftwareModul::GetIcon");
    return 68;
}

int TOrdnerSoftwareModul::ListStyle() const
{
    LOGFKT("TOrdnerSoftwareModul::ListStyle");
    return 0;
}

bool TOrdnerSoftwareModul::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TOrdnerSoftwareModul::AllowChild");
    return false;
}

// A null object is refused before its type is read. Otherwise the answer is that of AllowChild,
// currently false for any type, so the two cannot disagree about what may lie below the folder.
bool TOrdnerSoftwareModul::AllowDrop(TDataBasis* pObjekt)
{
    LOGFKT("TOrdnerSoftwareModul::AllowDrop");
    return pObjekt != nullptr && AllowChild(pObjekt->GetTyp());
}

void TOrdnerSoftwareModul::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TOrdnerSoftwareModul::Drop");
}

bool TOrdnerSoftwareModul::GlobalParameterEnabled() const
{
    LOGFKT("TOrdnerSoftwareModul::GlobalParameterEnabled");
    return false;
}

// Nothing is copied and the message keeps its old text; the constant 1 is returned whatever the
// arguments are. This matches GlobalParameterEnabled, which returns false.
int TOrdnerSoftwareModul::WriteGlobalParameter(TDatenManager<TDatenStruktur>* /*pTabelle*/, TDatenStruktur* /*pDatensatz*/,
                                              AnsiString& /*sMeldung*/)
{
    LOGFKT("TOrdnerSoftwareModul::WriteGlobalParameter");
    return 1;
}

} // namespace NobexKav
