/*
 * Defines a folder node that takes no children: it supplies a fixed type, icon and list style to
 * the tree, refuses drops through its child check, and stays out of the global parameter transfer.
 */
#include "TOrdnerHardwareModul.h"

#include "KavDatenTypen.h"
#include "NobexLogFkt.h"

namespace NobexKav {

using namespace NobexBasic;

TOrdnerHardwareModul::TOrdnerHardwareModul(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TOrdner(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TOrdnerHardwareModul::TOrdnerHardwareModul");
}

TOrdnerHardwareModul::~TOrdnerHardwareModul()
{
    LOGFKT("TOrdnerHardwareModul::~TOrdnerHardwareModul");
}

int TOrdnerHardwareModul::GetQuickHelpIndexOffset() const
{
    LOGFKT("TOrdnerHardwareModul::GetQuickHelpIndexOffset");
    return 0;
}

int TOrdnerHardwareModul::GetTyp() const
{
    LOGFKT("TOrdnerHardwareModul::GetTyp");
    return NobexKavFkt::ncKavOrdnerHardwareModul;
}

int TOrdnerHardwareModul::GetIcon() const
{
    LOGFKT("TOrdnerHardwareModul::GetIcon");
    return 69;
}

int TOrdnerHardwareModul::ListStyle() const
{
    LOGFKT("TOrdnerHardwareModul::ListStyle");
    return 0;
}

bool TOrdnerHardwareModul::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TOrdnerHardwareModul::AllowChild");
    return false;
}

// The null test comes first because the type is read through the pointer. AllowChild then decides,
// so a type permitted there would also become droppable, and Drop, which is empty, would need a
// body.
bool TOrdnerHardwareModul::AllowDrop(TDataBasis* pObjekt)
{
    LOGFKT("TOrdnerHardwareModul::AllowDrop");
    return pObjekt != nullptr && AllowChild(pObjekt->GetTyp());
}

void TOrdnerHardwareModul::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TOrdnerHardwareModul::Drop");
}

bool TOrdnerHardwareModul::GlobalParameterEnabled() const
{
    LOGFKT("TOrdnerHardwareModul::GlobalParameterEnabled");
    return false;
}

// Leaves the record and the message text untouched, in keeping with GlobalParameterEnabled
// returning false. The arguments are not read, so null pointers are harmless here.
int TOrdnerHardwareModul::WriteGlobalParameter(TDatenManager<TDatenStruktur>* /*pTabelle*/, TDatenStruktur* /*pDatensatz*/,
                                              AnsiString& /*sMeldung*/)
{
    LOGFKT("TOrdnerHardwareModul::WriteGlobalParameter");
    return 1;
}

} // namespace NobexKav
