// TBeobachteteInstanz: the panel's device instance as the module tests watch it - every device
// message of the model objects (code and fields, before it runs, so nested requests keep their
// order), every modify list handed to ModifyE2IMemoryData (copied as it was handed over), and, when
// asked, a device memory that takes only a given number of further communication objects.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "NobexHostMessages.h"
#include "TDeviceInstanzKav.h"
#include "TRessourcenManager.h"

namespace KavConfigTest {

class TBeobachteteInstanz : public KavConfig::TDeviceInstanzKav
{
public:
    struct TAnfrage
    {
        std::uint8_t bCode = 0;
        NobexBasic::TDataBasis* pObject = nullptr;
        int nHandle2 = 0;
        void* pData = nullptr;
        int nValue1 = 0;
        int nValue2 = 0;
        int nValue3 = 0;
        int nValue4 = 0;
        std::uint8_t bValue = 0;
        std::vector<NobexBasic::tagRecModifyObject> lstObjekte; // code 54: the list as it was sent
    };

    using KavConfig::TDeviceInstanzKav::TDeviceInstanzKav;

    bool UserDeviceMessage(HWND hMain, NobexBasic::tagWmUserDevice* pAnfrage) override
    {
        if (pAnfrage != nullptr)
        {
            TAnfrage& a = lstAnfragen.emplace_back();
            a.bCode = pAnfrage->bCode;
            a.pObject = pAnfrage->pObject;
            a.nHandle2 = pAnfrage->nHandle2;
            a.pData = pAnfrage->pData;
            a.nValue1 = pAnfrage->nValue1;
            a.nValue2 = pAnfrage->nValue2;
            a.nValue3 = pAnfrage->nValue3;
            a.nValue4 = pAnfrage->nValue4;
            a.bValue = pAnfrage->bValue;
            if (pAnfrage->bCode == 54 && pAnfrage->pData != nullptr)
                for (const auto& o : *static_cast<std::list<NobexBasic::tagRecModifyObject>*>(pAnfrage->pData))
                    a.lstObjekte.push_back(o);
        }
        return KavConfig::TDeviceInstanzKav::UserDeviceMessage(hMain, pAnfrage);
    }

    bool ModifyE2IMemoryData(std::list<NobexBasic::tagRecModifyE2iData>* pListe) override
    {
        if (pListe != nullptr)
            lstListen.emplace_back(pListe->begin(), pListe->end());
        return KavConfig::TDeviceInstanzKav::ModifyE2IMemoryData(pListe);
    }

    // The device's memory takes n communication objects beyond those it holds now (-1: no limit).
    void Begrenze(int nWeitere)
    {
        m_nMaxObjekte = -1;
        if (nWeitere >= 0)
            m_nMaxObjekte = GetPointerRessourcenManager()->GetNumberOfUsedObject() + nWeitere;
    }

    KavConfig::TRessourcenManager* GetPointerRessourcenManager() override
    {
        KavConfig::TRessourcenManager* p = KavConfig::TDeviceInstanzKav::GetPointerRessourcenManager();
        if (m_nMaxObjekte < 0 || p == nullptr)
            return p;
        // The panel's figures with a smaller object limit, on the same snapshot.
        m_pKnapp = std::make_unique<KavConfig::TRessourcenManager>(m_nMaxObjekte, 200, 112, 1280, 3504, 80, 80);
        m_pKnapp->SetUpdatedDmData(p->GetDaten(), MainHandle());
        return m_pKnapp.get();
    }

    // The codes received, in order.
    std::vector<int> Codes() const
    {
        std::vector<int> lst;
        for (const TAnfrage& a : lstAnfragen)
            lst.push_back(a.bCode);
        return lst;
    }

    void Vergiss()
    {
        lstAnfragen.clear();
        lstListen.clear();
    }

    std::vector<TAnfrage> lstAnfragen;
    std::vector<std::vector<NobexBasic::tagRecModifyE2iData>> lstListen;

private:
    int m_nMaxObjekte = -1;
    std::unique_ptr<KavConfig::TRessourcenManager> m_pKnapp;
};

} // namespace KavConfigTest
