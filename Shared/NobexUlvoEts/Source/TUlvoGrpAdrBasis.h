// TUlvoGrpAdrBasis: base of the group-address nodes (main, middle and sub groups of the ETS2 project,
// internal groups of the device) as the device instance keeps them.
//
// The ETS2 nodes wrap one group object of the ETS extension library, which the device instance's
// group reader owns; a node never deletes it. The ETS2 nodes are not entered in the device's handle
// map and have no record (the device instance makes them with handle 1); internal groups are
// ordinary model objects with a record. Objects are dropped on sub groups and internal groups to
// link them; the drop only sends the request to the host, which does the linking.
#pragma once

#include <cstdint>
#include <list>

#include "RecObjektData.h"
#include "TDataBasis.h"

namespace NobexUlvoEts {

class TUlvoGrpAdrBasis : public NobexBasic::TDataBasis
{
public:
    static constexpr std::uint16_t ncKeineAdresse = 0xFFFF;

    TUlvoGrpAdrBasis(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TUlvoGrpAdrBasis() override;

    // The ETS2 id of the wrapped group (0 without one); an internal group's handle.
    virtual int GetEtsId() const = 0;
    // The group's own number: a main group's (0 to 15), a middle group's (0 to 7), a sub group's within
    // its middle group (address & 0xFF), an internal group's; 0xFFFF when no ETS2 group is wrapped.
    virtual std::uint16_t GetGrpAddr() const = 0;
    // The full 16-bit address word: a sub group's address, an internal group's number | 0x8000;
    // 0xFFFF where there is none. lId 0 asks for the node's own group.
    virtual std::uint16_t GetKomplettGrpAdr(long lId) const;
    // The printed address ("int/" + number of an internal group); "" where there is none.
    virtual AnsiString GetKomplettGrpAdrString(long lId) const;

    // The node shows the objects linked to it in the list view, no grid.
    int ListStyle() const override;

protected:
    // Asks the host for the rows of the objects linked to this group (data-transport code nCode) and
    // lists them in the list view.
    void FillObjektListe(TListView* pListView, int nCode);
};

} // namespace NobexUlvoEts
