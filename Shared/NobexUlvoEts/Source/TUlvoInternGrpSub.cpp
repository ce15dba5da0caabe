/*
 * Keeps a numbered group inside the device, with its address forms, its drop handling and its
 * record. The plain number is what the object stores; the intern bit is added when the address or
 * the record is asked for and removed again on loading. Constructor and InitFromDB both keep that
 * bit out of m_wNummer, the first by throwing, the second by masking. Since there is no ETS2 group
 * behind it, the object handle serves as id in link requests.
 */
#include "TUlvoInternGrpSub.h"

#include "E_UlvoEts.h"
#include "NobexLogFkt.h"
#include "TGruppenAdresse.h"

namespace NobexUlvoEts {

using namespace NobexBasic;

namespace {

// Runs in the initialiser list, so a bad number throws before the object is complete: 32767
// passes, 32768 throws. Number 0 passes too, which loading relies on.
std::uint16_t GepruefteNummer(unsigned short wNummer)
{
    if (wNummer & TGruppenAdresse::nInternBit)
        throw E_UlvoEts(E_UlvoEts::ncInternGruppeZuGross, "max. internal GroupAddress: 32767");
    return wNummer;
}

} // namespace

TUlvoInternGrpSub::TUlvoInternGrpSub(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                     unsigned short wNummer, int nHandle)
    : TUlvoGrpAdrBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle),
      m_wNummer(GepruefteNummer(wNummer))
{
    LOGFKT("TUlvoInternGrpSub::TUlvoInternGrpSub");
}

TUlvoInternGrpSub::~TUlvoInternGrpSub()
{
    LOGFKT("TUlvoInternGrpSub::~TUlvoInternGrpSub");
}

int TUlvoInternGrpSub::GetGroupTyp() const
{
    LOGFKT("TUlvoInternGrpSub::GetGroupTyp");
    return m_nGroupTyp;
}

void TUlvoInternGrpSub::SetGroupTyp(int nTyp)
{
    LOGFKT("TUlvoInternGrpSub::SetGroupTyp");
    m_nGroupTyp = nTyp;
}

int TUlvoInternGrpSub::GetTyp() const
{
    LOGFKT("TUlvoInternGrpSub::GetTyp");
    return ncTyp;
}

int TUlvoInternGrpSub::GetIcon() const
{
    LOGFKT("TUlvoInternGrpSub::GetIcon");
    // Code 0 belongs to 1-bit objects and counts as occupied; only -1 shows the free icon.
    return m_nGroupTyp < 0 ? ncIcon : ncIconBelegt;
}

int TUlvoInternGrpSub::GetEtsId() const
{
    LOGFKT("TUlvoInternGrpSub::GetEtsId");
    return GetHandle();
}

std::uint16_t TUlvoInternGrpSub::GetGrpAddr() const
{
    LOGFKT("TUlvoInternGrpSub::GetGrpAddr");
    return m_wNummer;
}

std::uint16_t TUlvoInternGrpSub::GetKomplettGrpAdr(long /*lId*/) const
{
    LOGFKT("TUlvoInternGrpSub::GetKomplettGrpAdr");
    // The bit keeps internal addresses apart from those of sub groups: 4097 (0x1001) becomes
    // 0x9001.
    return static_cast<std::uint16_t>(m_wNummer | TGruppenAdresse::nInternBit);
}

AnsiString TUlvoInternGrpSub::GetKomplettGrpAdrString(long /*lId*/) const
{
    LOGFKT("TUlvoInternGrpSub::GetKomplettGrpAdrString");
    return TGruppenAdresse::InternText(m_wNummer);
}

bool TUlvoInternGrpSub::AllowDrop(TDataBasis* pObjekt)
{
    LOGFKT("TUlvoInternGrpSub::AllowDrop");
    return pObjekt && (pObjekt->GetTyp() == 806 || pObjekt->GetTyp() == 807);
}

void TUlvoInternGrpSub::Drop(TDataBasis* pObjekt)
{
    LOGFKT("TUlvoInternGrpSub::Drop");
    if (!AllowDrop(pObjekt) || pObjekt == this)
        return;
    // Sent before the icon update is posted, so the link request reaches the host first; the
    // object must live until the posted message is handled.
    SendToHost(WM_USER_LINKTOINTERNGROUP, static_cast<WPARAM>(GetHandle()), pObjekt->GetHandle());
    PostToHost(WM_USER_UPDATEICON, reinterpret_cast<WPARAM>(pObjekt), 0);
}

void TUlvoInternGrpSub::BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen,
                                        int nSpalte, int nZeile)
{
    LOGFKT("TUlvoInternGrpSub::BuildInfoWindow");
    TUlvoGrpAdrBasis::BuildInfoWindow(pGrid, nullptr, bErsteZeileAnhaengen, nSpalte, nZeile);
    FillObjektListe(pListView, ncCodeObjektDaten);
}

void TUlvoInternGrpSub::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TUlvoInternGrpSub::Write");
    TUlvoGrpAdrBasis::Write(rDatensatz);
    // Set after the base has written, so these two fields hold this class's values whatever the
    // base puts there.
    rDatensatz.Param10 = m_wNummer | TGruppenAdresse::nInternBit;
    rDatensatz.Param11 = m_nGroupTyp;
}

void TUlvoInternGrpSub::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TUlvoInternGrpSub::InitFromDB");
    TUlvoGrpAdrBasis::InitFromDB(rDatensatz);
    // Masking gives back the plain number: 0x9001 becomes 4097.
    int nNummer = rDatensatz.Param10 & TGruppenAdresse::nMaxIntern;
    // A record with 0 or only the intern bit in Param10 falls back to the position id, so Param1 =
    // 12 gives group 12. A Param1 outside 1 to nMaxIntern is ignored and the number stays 0.
    if (nNummer == 0 && rDatensatz.Param1 > 0 && rDatensatz.Param1 <= TGruppenAdresse::nMaxIntern)
        nNummer = rDatensatz.Param1;
    m_wNummer = static_cast<std::uint16_t>(nNummer);
    // A size type outside -1 to 15 is loaded as free, so the icon and later readers never see an
    // unknown code.
    m_nGroupTyp = (rDatensatz.Param11 >= -1 && rDatensatz.Param11 <= 15) ? rDatensatz.Param11 : -1;
}

} // namespace NobexUlvoEts
