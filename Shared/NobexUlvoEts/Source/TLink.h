// TLink: a link from its owner to another model object of the device (type 903), kept by the other
// object's handle in Param4 of its record.
#pragma once

#include "TDataBasis.h"

namespace NobexUlvoEts {

class TLink : public NobexBasic::TDataBasis
{
public:
    static constexpr int ncTyp = 903;
    static constexpr int ncIcon = 73;

    TLink(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TLink() override;

    int GetLinkHandle() const;
    void SetLinkHandle(int nHandle);
    // The linked object (WM_USER_GETDATAPOINTER), null when the device has none of that handle.
    NobexBasic::TDataBasis* GetLinkObjekt() const;

    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    // Any object other than the link itself may be linked.
    bool AllowLink(NobexBasic::TDataBasis* pObjekt) override;
    bool SetLink(NobexBasic::TDataBasis* pObjekt) override;
    // Removes the link when it points to pObjekt.
    bool RemoveLink(NobexBasic::TDataBasis* pObjekt) override;
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;

private:
    int m_nLinkHandle = 0;
};

} // namespace NobexUlvoEts
