/*
 * Gives the fixed answers of a folder node that takes no children, no drops and no global
 * parameters. Construction passes straight through to TOrdner, and the class adds no state of its
 * own. Apart from logging, only DatenAbgleich starts any work, and it leaves that to
 * FrageStandardName.
 */
#include "TDisplayEbene1.h"

#include "KavDatenTypen.h"
#include "NobexLogFkt.h"

namespace NobexKav {

using namespace NobexBasic;

TDisplayEbene1::TDisplayEbene1(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TOrdner(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TDisplayEbene1::TDisplayEbene1");
}

TDisplayEbene1::~TDisplayEbene1()
{
    LOGFKT("TDisplayEbene1::~TDisplayEbene1");
}

int TDisplayEbene1::GetQuickHelpIndexOffset() const
{
    LOGFKT("TDisplayEbene1::GetQuickHelpIndexOffset");
    return 0;
}

int TDisplayEbene1::GetTyp() const
{
    LOGFKT("TDisplayEbene1::GetTyp");
    return NobexKavFkt::ncKavDisplayEbene1;
}

int TDisplayEbene1::GetIcon() const
{
    LOGFKT("TDisplayEbene1::GetIcon");
    return 32;
}

int TDisplayEbene1::ListStyle() const
{
    LOGFKT("TDisplayEbene1::ListStyle");
    return 0;
}

bool TDisplayEbene1::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TDisplayEbene1::AllowChild");
    return false;
}

// The null test comes first because GetTyp is called on the object. The decision itself lies with
// AllowChild, so a type allowed there is accepted here too; Drop, which has an empty body, would
// then need code to take the object in.
bool TDisplayEbene1::AllowDrop(TDataBasis* pObjekt)
{
    LOGFKT("TDisplayEbene1::AllowDrop");
    return pObjekt != nullptr && AllowChild(pObjekt->GetTyp());
}

void TDisplayEbene1::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TDisplayEbene1::Drop");
}

bool TDisplayEbene1::GlobalParameterEnabled() const
{
    LOGFKT("TDisplayEbene1::GlobalParameterEnabled");
    return false;
}

int TDisplayEbene1::WriteGlobalParameter(TDatenManager<TDatenStruktur>* /*pTabelle*/, TDatenStruktur* /*pDatensatz*/,
                                        AnsiString& /*sMeldung*/)
{
    LOGFKT("TDisplayEbene1::WriteGlobalParameter");
    return 1;
}

// Neither flag influences the call; the result of FrageStandardName goes back to the caller
// unchanged.
bool TDisplayEbene1::DatenAbgleich(bool /*bParameter1*/, bool /*bParameter2*/)
{
    LOGFKT("TDisplayEbene1::DatenAbgleich");
    return FrageStandardName();
}

} // namespace NobexKav
