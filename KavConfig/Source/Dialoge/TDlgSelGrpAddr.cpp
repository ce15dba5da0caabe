#include "TDlgSelGrpAddr.h"

#include <algorithm>

#include "Exception.h"
#include "MessageBox.h"
#include "SysUtils.h"
#include "TEtsGruppenAdressen.h"
#include "TStringList.h"
#include "TUlvoGrpAdrSub.h"
#include "TUlvoInternGrpSub.h"
#include "TUserDialog.h"

namespace KavConfig {

using namespace NobexUlvoEts;

AnsiString TDlgSelGrpAddr::RAdr::Schluessel() const { return (bIntern ? "I:" : "E:") + IntToStr(lId); }

TDlgSelGrpAddr::TDlgSelGrpAddr(void* pOwner, TEtsGruppenAdressen* pEtsGrpAdr, const TFormVerw::MGrpAdr* pMapGrpAdr,
                               std::vector<TObjektBasis::RecGrpAdrId>* pGrpAdrId, TObjektBasis* pObjekt, int nStufen,
                               const std::list<TUlvoInternGrpSub*>* pInterne, std::vector<int>* pInternGrp)
    : m_pOwner(pOwner), m_pEtsGrpAdr(pEtsGrpAdr), m_pMapGrpAdr(pMapGrpAdr), m_pGrpAdrId(pGrpAdrId),
      m_pObjekt(pObjekt), m_nStufen(nStufen), m_pInterne(pInterne), m_pInternGrp(pInternGrp)
{
    if (m_pGrpAdrId == nullptr || m_pInternGrp == nullptr)
        throw Exception("TDlgSelGrpAddr: no link lists");
    MakeAdrList();
}

void TDlgSelGrpAddr::MakeAdrList()
{
    if (m_pObjekt == nullptr || m_pEtsGrpAdr == nullptr || m_pMapGrpAdr == nullptr)
        return;
    // An address fits the object when it is free or of the object's size.
    const int nTyp = static_cast<signed char>(m_pObjekt->GetObjektTyp());
    const auto Passt = [nTyp](int nGruppe) { return nGruppe == -1 || nGruppe == nTyp - 1; };
    for (const auto& [nId, pKnoten] : *m_pMapGrpAdr)
    {
        auto* pSub = dynamic_cast<TUlvoGrpAdrSub*>(pKnoten.get());
        if (pSub == nullptr || !Passt(pSub->GetSubAdrTyp()))
            continue;
        RAdr a;
        a.lId = pSub->GetEtsId();
        a.sName = pSub->GetName(false);
        a.sAdresse = m_pEtsGrpAdr->GrpAddrString(a.lId);
        a.wAdresse = pSub->GetKomplettGrpAdr(0);
        a.bZugewiesen = std::any_of(m_pGrpAdrId->begin(), m_pGrpAdrId->end(),
                                    [&a](const TObjektBasis::RecGrpAdrId& l) { return l.id == a.lId; });
        m_lstAdr.push_back(a);
    }
    if (m_pInterne != nullptr)
        for (TUlvoInternGrpSub* pGruppe : *m_pInterne)
        {
            if (pGruppe == nullptr || !Passt(pGruppe->GetGroupTyp()))
                continue;
            RAdr a;
            a.lId = pGruppe->GetEtsId();
            a.sName = pGruppe->GetName(false);
            a.sAdresse = pGruppe->GetKomplettGrpAdrString(0);
            a.wAdresse = pGruppe->GetKomplettGrpAdr(0);
            a.bIntern = true;
            a.bZugewiesen = std::find(m_pInternGrp->begin(), m_pInternGrp->end(), static_cast<int>(a.lId)) !=
                            m_pInternGrp->end();
            m_lstAdr.push_back(a);
        }
}

int TDlgSelGrpAddr::ShowModal()
{
    // Both lists start sorted by address.
    std::vector<const RAdr*> lstSortiert;
    for (const RAdr& a : m_lstAdr)
        lstSortiert.push_back(&a);
    std::stable_sort(lstSortiert.begin(), lstSortiert.end(),
                     [](const RAdr* a, const RAdr* b) { return a->wAdresse < b->wAdresse; });
    TStringList Auswahl, Zugewiesen;
    for (const RAdr* a : lstSortiert)
    {
        Auswahl.Add(a->Schluessel() + ";" + a->sAdresse + ";" + a->sName);
        if (a->bZugewiesen)
            Zugewiesen.Add(a->Schluessel());
    }
    const int nLimit = m_pObjekt ? std::max(0, m_pObjekt->GetNumberSelectableGrpAdr()) : 0;

    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = pszDialogName;
    Anfrage.sCaption = "Gruppenadressen";
    Anfrage.hOwner = static_cast<HWND>(nullptr);
    Anfrage.SetField("Auswahl", Auswahl.Text());
    Anfrage.SetField("Zugewiesen", Zugewiesen.Text());
    Anfrage.SetField("Limit", IntToStr(nLimit));
    Anfrage.SetField("Stufen", IntToStr(m_nStufen));
    if (UserDialogs().Show(Anfrage) != mrOk)
        return mrAbort;

    // The choice is taken over only when every line names an entry and the limit holds.
    std::vector<TObjektBasis::RecGrpAdrId> lstGrpAdr;
    std::vector<int> lstIntern;
    TStringList Zeilen;
    Zeilen.SetText(Anfrage.Field("Zugewiesen"));
    int nAnzahl = 0;
    for (int i = 0; i < Zeilen.Count(); ++i)
    {
        const AnsiString sZeile = Zeilen.Strings[i].Trim();
        if (sZeile.IsEmpty())
            continue;
        const auto it = std::find_if(m_lstAdr.begin(), m_lstAdr.end(), [&sZeile](const RAdr& a) { return a.Schluessel() == sZeile; });
        if (it == m_lstAdr.end())
        {
            MessageBox(nullptr, Ansi("Gruppenadresse nicht wählbar: ") + sZeile, AnsiString("Gruppenadressen"),
                       MB_OK | MB_ICONWARNING);
            return mrAbort;
        }
        if (it->bIntern)
            lstIntern.push_back(static_cast<int>(it->lId));
        else
            lstGrpAdr.push_back(TObjektBasis::RecGrpAdrId{it->lId, 0});
        ++nAnzahl;
    }
    if (nLimit > 0 && nAnzahl > nLimit)
    {
        MessageBox(nullptr, AnsiString("Die maximale Anzahl an zuweisbaren\nGruppenadressen ist erreicht!"),
                   AnsiString("Achtung"), MB_OK | MB_ICONSTOP);
        return mrAbort;
    }
    *m_pGrpAdrId = std::move(lstGrpAdr);
    *m_pInternGrp = std::move(lstIntern);
    return mrOk;
}

} // namespace KavConfig
