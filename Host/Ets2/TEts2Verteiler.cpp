/*
 * Turns a function code and its raw byte block into a call on the database, the progress meter or
 * the bus interface, and packs the result into an answer. Dispatch is the entry and the exception
 * barrier; DispatchChecked decodes the block and handles the call, passing record reads on to
 * DalRead and bus calls to BusCall. An answer is a bare acknowledgement, an accepted reply block
 * (with an error text beside it where something failed), or a refusal. Failures inside a handled
 * operation mostly travel as a result value in a normal reply, while a block that cannot be
 * decoded or an unknown code ends as a refusal.
 */
#include "TEts2Verteiler.h"

#include "Ets2Protocol.h"
#include "TEts2BusInterface.h"
#include "TEts2Datenbank.h"
#include "TEts2Fortschritt.h"

#include <exception>
#include <functional>

namespace Ets2
{

namespace P = EtsBridge;

namespace
{

// For calls that have no result to send back: accepted is set, but neither a reply block nor an
// error text.
RecEts2Antwort Acknowledge()
{
    RecEts2Antwort a;
    a.bAccepted = true;
    return a;
}

// An error text here does not withdraw the acceptance: the caller still gets its block, holding
// the failure value, and sError travels beside it. Both arguments are taken by value and moved on,
// so a large memory block is not copied again.
RecEts2Antwort Reply(std::vector<std::uint8_t> block, AnsiString sError = AnsiString())
{
    RecEts2Antwort a;
    a.bAccepted = true;
    a.bReply = true;
    a.reply = std::move(block);
    a.sError = std::move(sError);
    return a;
}

// bAccepted is not set here, which is what separates a refusal from a reply that carries an error
// text.
RecEts2Antwort Refuse(const AnsiString& sError)
{
    RecEts2Antwort a;
    a.sError = sError;
    return a;
}

// The result is narrowed to 16 bits, so values passed in have to lie between -32768 and 32767 to
// arrive unchanged.
std::vector<std::uint8_t> CoReturn(int nResult)
{
    P::BLOCK_CO_RETURN b;
    b.nReturn = static_cast<std::int16_t>(nResult);
    return b.Encode();
}

// Same narrowing as CoReturn, but in the block that the bus calls answer with; the two block types
// are not interchangeable.
std::vector<std::uint8_t> EibReturn(int nResult)
{
    P::BLOCK_EIB_RETURN b;
    b.nResult = static_cast<std::int16_t>(nResult);
    return b.Encode();
}

// Runs a database change; a failure of the database gives the call's failure value.
RecEts2Antwort Change(const std::function<int()>& fn, int nFailure, const char* pszWhat)
{
    // Callers decode their block before they come here, so only the database work runs inside this
    // try. A bad block therefore throws past Change and is refused by Dispatch, while a failed
    // change is still answered.
    try
    {
        return Reply(CoReturn(fn()));
    }
    catch (const std::exception& e)
    {
        // The exception text is UTF-8 and is converted before it is joined to the Windows-1252
        // message.
        return Reply(CoReturn(nFailure), AnsiString(pszWhat) + ": " + Utf8ToAnsi(e.what()));
    }
}

// The four filters keep their order, lFilter1 landing at index 0; what they select depends on the
// read that gets them.
RecDalFilter Filter(const P::BLOCK_DAL_REQUEST& q)
{
    RecDalFilter f;
    f.nId = q.lId;
    f.aFilter = {q.lFilter1, q.lFilter2, q.lFilter3, q.lFilter4};
    return f;
}

// Reply of a read: the record when one was delivered, zeros otherwise (also where a record's own
// default is not 0, as the sub group's free size code -1).
template <class TRecord>
std::vector<std::uint8_t> DalReply(int nResult, const TRecord& rec)
{
    // Without a delivered record, rec is not looked at. The block still has its full length, two
    // bytes for the result at offset 0 and kSize bytes for the record, so both outcomes have the
    // same layout.
    if (nResult != P::DAL_OK)
    {
        P::TBlockWriter w(2 + TRecord::kSize, TRecord::kReplyName);
        w.SetI16(0, static_cast<std::int16_t>(nResult));
        return w.Take();
    }
    return P::EncodeDalReply(nResult, rec);
}

} // namespace

// m_dal is built on the same database object as m_db, so reads and changes go to one database.
TEts2Verteiler::TEts2Verteiler(TEts2Datenbank& db, const RecEts2Einstellungen& settings, TEts2Fortschritt& meter,
                               TEts2BusInterface& bus)
    : m_db(db), m_settings(settings), m_meter(meter), m_bus(bus), m_dal(db)
{
}

// Only the reading side is reset; open meters, the bus interface and the database are left as they
// are.
void TEts2Verteiler::ResetClient()
{
    m_dal.Reset();
}

// Converts exceptions derived from std::exception into a refusal that names the function, so a
// failed decode or a throwing bus or read call becomes an answer instead of leaving this method.
RecEts2Antwort TEts2Verteiler::Dispatch(unsigned int nFkt, const void* pData, std::size_t nSize)
{
    // Calls without arguments may come with a null pointer. They are given a valid address and
    // size 0, whatever nSize said, so the block readers further down see an empty block and not a
    // null one.
    static const std::uint8_t bNone = 0;
    if (pData == nullptr)
    {
        pData = &bNone;
        nSize = 0;
    }
    try
    {
        return DispatchChecked(nFkt, pData, nSize);
    }
    catch (const std::exception& e)
    {
        return Refuse(P::FktName(nFkt) + ": " + Utf8ToAnsi(e.what()));
    }
}

RecEts2Antwort TEts2Verteiler::DispatchChecked(unsigned int nFkt, const void* pData, std::size_t nSize)
{
    // sBlock has to be declared before r and live as long as it does; a temporary name would be
    // gone after its own statement.
    const AnsiString sBlock = P::FktName(nFkt); // the reader keeps only the pointer
    const P::TBlockReader r(pData, nSize, sBlock.c_str());
    switch (nFkt)
    {
    // Answered from the settings alone: the request block is not decoded, so its content does not
    // matter.
    case P::FKT_GetEtsInfo:
    {
        P::tagETSINFO info;
        info.dwEtsVersion = m_settings.dwVersion;
        info.sEtsWorkDir = m_settings.sWorkFolder;
        info.sModulName = m_settings.sModulName;
        info.sDllWorkDir = m_settings.sPluginFolder;
        info.dwVersionMS = m_settings.VersionMS();
        info.dwVersionLS = m_settings.VersionLS();
        return Reply(P::BLOCK_ETSINFO::Encode(info));
    }

    case P::FKT_ClBlobWrite:
    {
        const P::BLOCK_BLOB b = P::BLOCK_BLOB::Decode(r);
        // A setting of 0 switches this refusal off. The test comes before WriteBlob, so nothing is
        // stored for the refused device.
        if (m_settings.nBlobWriteRefused != 0 && b.lDeviceId == m_settings.nBlobWriteRefused)
            return Refuse("FKT_ClBlobWrite: blob writes of device " + AnsiString(static_cast<int>(b.lDeviceId))
                          + " are refused (--refuse-blob-write)");
        if (!m_db.WriteBlob(b.lDeviceId, b.Data))
            return Refuse("FKT_ClBlobWrite: no device with id " + AnsiString(static_cast<int>(b.lDeviceId)));
        return Acknowledge();
    }
    case P::FKT_ClBlobRead:
    {
        const P::BLOCK_DEVICE_ID q = P::BLOCK_DEVICE_ID::Decode(r);
        P::BLOCK_BLOB b;
        // Set before the read, because the normal reply and the shortened one both carry this id.
        b.lDeviceId = q.lDeviceId;
        // An unknown device is answered at once with a reply shorter than a blob's head (its id
        // alone), which the link reports as its failure; without an acknowledgement the program would
        // wait out the link's time-out.
        if (!m_db.ReadBlob(q.lDeviceId, b.Data))
        {
            std::vector<std::uint8_t> kurz = b.Encode();
            kurz.resize(4);
            return Reply(std::move(kurz), "FKT_ClBlobRead: no device with id " + AnsiString(static_cast<int>(q.lDeviceId)));
        }
        return Reply(b.Encode());
    }

    // These codes share one request layout. DalRead gets the raw block and decodes it with a
    // reader of its own. A read added to this list also needs its own case there, since DalRead's
    // default answers as a sub group.
    case P::FKT_DalGetProjectData:
    case P::FKT_DalGetAreaData:
    case P::FKT_DalGetLineData:
    case P::FKT_DalGetDeviceData:
    case P::FKT_DalGetDeviceObjectData:
    case P::FKT_DalGetDeviceParamData:
    case P::FKT_DalGetParameterData:
    case P::FKT_DalGetCommunicationObjectData:
    case P::FKT_DalGetSubgroupToObjectData:
    case P::FKT_DalGetMaingroupData:
    case P::FKT_DalGetMiddlegroupData:
    case P::FKT_DalGetSubgroupData:
        return DalRead(nFkt, pData, nSize);

    case P::FKT_CoSetDeviceParameterValueLong:
    {
        const auto q = P::BLOCK_CO_SETPARAM::Decode(r);
        // The database's own int goes through as the result; 0 stands in only when the call
        // throws.
        return Change([&] { return m_db.SetDeviceParameterValue(q.lDeviceParamId, q.lValue); }, 0,
                      "FKT_CoSetDeviceParameterValueLong");
    }
    case P::FKT_CoLinkObjectToSubGroup:
    {
        const auto q = P::BLOCK_CO_LINK::Decode(r);
        // The one change whose failure value is -1 and not 0, so callers have to test this result
        // differently from the others.
        return Change([&] { return m_db.LinkObjectToSubGroup(q.lDeviceObjectId, q.lSubGroupId, q.nPosition); }, -1,
                      "FKT_CoLinkObjectToSubGroup");
    }
    case P::FKT_CoUnlinkObjectFromSubGroup:
    {
        const auto q = P::BLOCK_CO_UNLINK::Decode(r);
        // False and an exception both arrive as 0; only the error text, set in the second case,
        // tells them apart.
        return Change([&] { return m_db.UnlinkObjectFromSubGroup(q.lDeviceObjectId, q.lSubGroupId) ? 1 : 0; }, 0,
                      "FKT_CoUnlinkObjectFromSubGroup");
    }
    case P::FKT_CoCreateGroupAddress:
    {
        const auto q = P::BLOCK_CO_CREATEGROUPADDRESS::Decode(r);
        P::BLOCK_CO_SUBGROUP b;
        // Change does not fit here because the answer is a sub group id in its own block and not a
        // 16-bit result. b is declared outside the try so that the handler can answer with the
        // same block.
        try
        {
            b.lSubGroupId = m_db.GetOrCreateGroupAddressOfDevice(q.lDeviceId, q.nMain, q.nMiddle, q.nSub, q.sName);
            return Reply(b.Encode());
        }
        catch (const std::exception& e)
        {
            // Only the numbers go through printf, giving for example "FKT_CoCreateGroupAddress
            // 1/2/3 for device 7 refused: ". The exception text is appended afterwards, so a
            // percent sign in it is not read as a format.
            AnsiString s;
            s.printf("FKT_CoCreateGroupAddress %d/%d/%d for device %d refused: ", q.nMain, q.nMiddle, q.nSub,
                     static_cast<int>(q.lDeviceId));
            // Id 0 is the failure value, set explicitly so that it does not hang on the block's
            // default.
            b.lSubGroupId = 0;
            return Reply(b.Encode(), s + Utf8ToAnsi(e.what()));
        }
    }
    case P::FKT_CoSetDeviceObjectName:
    {
        const auto q = P::BLOCK_CO_TEXT::Decode(r);
        // The name is the third text of the block; the meter's caption and text calls use the
        // first text of the same block type.
        return Change([&] { return m_db.SetDeviceObjectName(q.lId, q.Texts[2]) ? 1 : 0; }, 0,
                      "FKT_CoSetDeviceObjectName");
    }

    case P::FKT_CoMeterDlgOpen:
    {
        const auto q = P::BLOCK_CO_METER_OPEN::Decode(r);
        P::BLOCK_CO_METER b;
        // The meter handle travels as a signed 32-bit number, and the other meter calls cast it
        // back to unsigned. A handle of 4294967295 would go out as -1 and come back as 4294967295.
        b.lMeter = static_cast<std::int32_t>(m_meter.Open(static_cast<std::intptr_t>(q.dwParent), q.lKind));
        return Reply(b.Encode());
    }
    case P::FKT_CoMeterDlgClose:
    {
        const auto q = P::BLOCK_CO_METER_CALL::Decode(r);
        return Reply(CoReturn(m_meter.Close(static_cast<std::uint32_t>(q.lMeter)) ? 1 : 0));
    }
    case P::FKT_CoMeterSetPosition:
    {
        const auto q = P::BLOCK_CO_METER_CALL::Decode(r);
        return Reply(CoReturn(m_meter.SetPosition(static_cast<std::uint32_t>(q.lMeter), q.lValue) ? 1 : 0));
    }
    case P::FKT_CoMeterGetAbortFlag:
    {
        const auto q = P::BLOCK_CO_METER_CALL::Decode(r);
        // 1 reports an abort, 0 none; the caller has to ask, as nothing is sent to it on its own.
        return Reply(CoReturn(m_meter.GetAbort(static_cast<std::uint32_t>(q.lMeter)) ? 1 : 0));
    }
    case P::FKT_CoMeterSetCaption:
    {
        const auto q = P::BLOCK_CO_TEXT::Decode(r);
        return Reply(CoReturn(m_meter.SetCaption(static_cast<std::uint32_t>(q.lId), q.Texts[0]) ? 1 : 0));
    }
    case P::FKT_CoMeterSetText:
    {
        const auto q = P::BLOCK_CO_TEXT::Decode(r);
        return Reply(CoReturn(m_meter.SetText(static_cast<std::uint32_t>(q.lId), q.wValue, q.Texts[0]) ? 1 : 0));
    }

    case P::FKT_SqlSetDeviceObjectCommFlag:
    case P::FKT_SqlSetDeviceObjectReadFlag:
    case P::FKT_SqlSetDeviceObjectWriteFlag:
    case P::FKT_SqlSetDeviceObjectTransFlag:
    case P::FKT_SqlSetDeviceObjectUpdateFlag:
    {
        using F = TEts2Datenbank::TEnumFlag;
        // The block holds only an id and a value, so the function code alone says which flag is
        // meant. Update is the fall-through: a further code added to the case labels without a
        // branch here would change the update flag.
        const F eFlag = nFkt == P::FKT_SqlSetDeviceObjectCommFlag    ? F::Comm
                        : nFkt == P::FKT_SqlSetDeviceObjectReadFlag  ? F::Read
                        : nFkt == P::FKT_SqlSetDeviceObjectWriteFlag ? F::Write
                        : nFkt == P::FKT_SqlSetDeviceObjectTransFlag ? F::Trans
                                                                     : F::Update;
        const auto q = P::BLOCK_SQL_FLAG::Decode(r);
        return Change([&] { return m_db.SetDeviceObjectFlag(q.lId, eFlag, q.bValue); }, 0, "FKT_SqlSetDeviceObject...Flag");
    }
    case P::FKT_SqlSetSubGroupToObjectSendFlag:
    {
        const auto q = P::BLOCK_SQL_FLAG::Decode(r);
        return Change([&] { return m_db.SetSubGroupToObjectSendFlag(q.lId, q.bValue); }, 0,
                      "FKT_SqlSetSubGroupToObjectSendFlag");
    }

    // As with the reads, BusCall decodes the block itself, and its default stands for
    // FKT_EibDbDoDownload2; a code added here needs a case there too.
    case P::FKT_EibExecuteProcedure:
    case P::FKT_EibDbDoDownload2:
    case P::FKT_EibGetRomMask:
    case P::FKT_EibSetAddress:
    case P::FKT_EibStartComm:
    case P::FKT_EibStopComm:
    case P::FKT_EibResetEibBcu:
    case P::FKT_EibWriteMemBlock:
    case P::FKT_EibReadMemBlock:
    case P::FKT_EibWriteUserMemBlock:
    case P::FKT_EibReadUserMemBlock:
        return BusCall(nFkt, pData, nSize);

    default:
        return Refuse("unknown function code " + AnsiString(static_cast<int>(nFkt)));
    }
}

// Each case reads into a record of the database layer and copies it field by field into the
// block's record. The copy is made whatever rc says, because DalReply ignores d unless rc is
// DAL_OK. Exceptions are not caught here, so a failing read ends as a refusal, unlike a failing
// change.
RecEts2Antwort TEts2Verteiler::DalRead(unsigned int nFkt, const void* pData, std::size_t nSize)
{
    const AnsiString sBlock = P::FktName(nFkt); // the reader keeps only the pointer
    const P::TBlockReader r(pData, nSize, sBlock.c_str());
    const P::BLOCK_DAL_REQUEST q = P::BLOCK_DAL_REQUEST::Decode(r);
    const RecDalFilter f = Filter(q);
    const int nMode = q.wMode;
    switch (nFkt)
    {
    case P::FKT_DalGetProjectData:
    {
        RecProject rec;
        const int rc = m_dal.GetProject(nMode, f, rec);
        P::DAL_PROJECT d;
        d.lProjectId = rec.nId;
        d.sProjectName = rec.sName;
        return Reply(DalReply(rc, d));
    }
    case P::FKT_DalGetAreaData:
    {
        RecArea rec;
        const int rc = m_dal.GetArea(nMode, f, rec);
        P::DAL_AREA d;
        d.lAreaId = rec.nId;
        d.lProjectId = rec.nProjectId;
        d.sName = rec.sName;
        d.wAreaNumber = static_cast<WORD>(rec.nNumber);
        return Reply(DalReply(rc, d));
    }
    case P::FKT_DalGetLineData:
    {
        RecLine rec;
        const int rc = m_dal.GetLine(nMode, f, rec);
        P::DAL_LINE d;
        d.lLineId = rec.nId;
        d.lAreaId = rec.nAreaId;
        d.sName = rec.sName;
        d.wLineNumber = static_cast<WORD>(rec.nNumber);
        return Reply(DalReply(rc, d));
    }
    case P::FKT_DalGetDeviceData:
    {
        RecDevice rec;
        const int rc = m_dal.GetDevice(nMode, f, rec);
        P::DAL_DEVICE d;
        d.lDeviceId = rec.nId;
        d.lLineId = rec.nLineId;
        d.lProjectId = rec.nProjectId;
        d.lProductId = rec.nProductId;
        // This is the device's stored number as it stands; area and line numbers are not combined
        // into it here.
        d.dwDeviceAddress = static_cast<DWORD>(rec.nNumber);
        d.sDescription = rec.sDescription;
        d.sName = rec.sName;
        return Reply(DalReply(rc, d));
    }
    case P::FKT_DalGetDeviceObjectData:
    {
        RecDeviceObject rec;
        const int rc = m_dal.GetDeviceObject(nMode, f, rec);
        P::DAL_DEVICE_OBJECT d;
        d.lDeviceId = rec.nDeviceId;
        d.wReadFlag = static_cast<WORD>(rec.nReadFlag);
        d.wWriteFlag = static_cast<WORD>(rec.nWriteFlag);
        d.wCommFlag = static_cast<WORD>(rec.nCommFlag);
        d.wTransFlag = static_cast<WORD>(rec.nTransFlag);
        d.sGroupAddress3 = rec.sGrpAdr3;
        d.lDeviceObjectId = rec.nId;
        d.lCommObjectId = rec.nCommObjectId;
        d.wObjectNumber = static_cast<WORD>(rec.nNumber);
        // Narrowed to an unsigned 16-bit field, so a code of -1 would arrive as 65535, whereas the
        // sub group's size code below goes into lSizeCode without a cast.
        d.wSizeCode = static_cast<WORD>(rec.nSizeCode);
        d.sGroupAddress2 = rec.sGrpAdr2;
        d.wUpdateFlag = static_cast<WORD>(rec.nUpdateFlag);
        return Reply(DalReply(rc, d));
    }
    case P::FKT_DalGetDeviceParamData:
    {
        RecDeviceParam rec;
        const int rc = m_dal.GetDeviceParam(nMode, f, rec);
        P::DAL_DEVICE_PARAM d;
        d.lDeviceId = rec.nDeviceId;
        d.lDeviceParamId = rec.nId;
        d.lParameterId = rec.nParameterId;
        d.lValue = rec.nValue;
        return Reply(DalReply(rc, d));
    }
    case P::FKT_DalGetParameterData:
    {
        RecParameter rec;
        const int rc = m_dal.GetParameter(nMode, f, rec);
        P::DAL_PARAMETER d;
        d.lParameterId = rec.nId;
        d.sName = rec.sName;
        return Reply(DalReply(rc, d));
    }
    case P::FKT_DalGetCommunicationObjectData:
    {
        RecCommObject rec;
        const int rc = m_dal.GetCommObject(nMode, f, rec);
        P::DAL_COMM_OBJECT d;
        d.sObjectName = rec.sName;
        d.sFunctionText = rec.sFunction;
        d.lParamValue = rec.nParameterValue;
        d.lCommObjectId = rec.nId;
        d.lParameterRef = rec.nParameterId;
        return Reply(DalReply(rc, d));
    }
    case P::FKT_DalGetSubgroupToObjectData:
    {
        RecSubToObject rec;
        const int rc = m_dal.GetSubToObject(nMode, f, rec);
        P::DAL_SUB_TO_OBJECT d;
        d.lLinkId = rec.nId;
        d.lSubGroupId = rec.nSubGroupId;
        d.lDeviceObjectId = rec.nDeviceObjectId;
        d.nSendFlag = rec.bSending ? 1 : 0;
        return Reply(DalReply(rc, d));
    }
    case P::FKT_DalGetMaingroupData:
    {
        RecMainGroup rec;
        const int rc = m_dal.GetMainGroup(nMode, f, rec);
        P::DAL_MAINGROUP d;
        d.lMainGroupId = rec.nId;
        d.lProjectId = rec.nProjectId;
        d.sName = rec.sName;
        d.lMainGroupNumber = rec.nNumber;
        return Reply(DalReply(rc, d));
    }
    case P::FKT_DalGetMiddlegroupData:
    {
        RecMiddleGroup rec;
        const int rc = m_dal.GetMiddleGroup(nMode, f, rec);
        P::DAL_MIDDLEGROUP d;
        d.lMiddleGroupId = rec.nId;
        d.lMainGroupId = rec.nMainGroupId;
        d.sName = rec.sName;
        d.lMiddleGroupNumber = rec.nNumber;
        return Reply(DalReply(rc, d));
    }
    // Reached for the sub group code only as long as the case list in DispatchChecked and the
    // cases above stay in step.
    default: // FKT_DalGetSubgroupData
    {
        RecSubGroup rec;
        const int rc = m_dal.GetSubGroup(nMode, f, rec);
        P::DAL_SUBGROUP d;
        d.lMiddleGroupId = rec.nMiddleGroupId;
        d.lSubGroupId = rec.nId;
        d.sName = rec.sName;
        d.lSubGroupNumber = rec.nNumber;
        d.lSizeCode = rec.nSizeCode;
        return Reply(DalReply(rc, d));
    }
    }
}

// What the bus interface returns, failure codes included, goes back as nResult in an accepted
// reply. Requests with an impossible range are answered the same way with nLibBadRequest, before
// the bus is touched.
RecEts2Antwort TEts2Verteiler::BusCall(unsigned int nFkt, const void* pData, std::size_t nSize)
{
    const AnsiString sBlock = P::FktName(nFkt); // the reader keeps only the pointer
    const P::TBlockReader r(pData, nSize, sBlock.c_str());
    switch (nFkt)
    {
    case P::FKT_EibStartComm:
        return Reply(EibReturn(m_bus.StartComm()));
    case P::FKT_EibStopComm:
        return Reply(EibReturn(m_bus.StopComm()));
    case P::FKT_EibSetAddress:
    {
        const auto q = P::BLOCK_EIB_ARGS::Decode(r, false);
        // The decoded values are wider than the bus interface's parameters; only their low 16 bits
        // are passed on.
        return Reply(EibReturn(m_bus.SetAddress(static_cast<std::uint16_t>(q.dwValue1), static_cast<std::uint16_t>(q.dwValue2))));
    }
    case P::FKT_EibResetEibBcu:
    {
        const auto q = P::BLOCK_EIB_ARGS::Decode(r, false);
        return Reply(EibReturn(m_bus.ResetBcu(static_cast<std::uint16_t>(q.dwValue1))));
    }
    case P::FKT_EibGetRomMask:
    {
        // The values are not needed. The call stays so that a block Decode rejects by throwing is
        // refused before the bus is asked.
        P::BLOCK_EIB_ARGS::Decode(r, false);
        P::BLOCK_EIBGETROMMASK b;
        // Starts at 0, so the reply holds a defined mask even if a failing GetRomMask leaves it
        // alone.
        std::uint16_t wMask = 0;
        b.nResult = m_bus.GetRomMask(wMask);
        b.wMaskVersion = wMask;
        return Reply(b.Encode());
    }
    case P::FKT_EibReadMemBlock:
    {
        const auto q = P::BLOCK_EIB_ARGS::Decode(r, false);
        P::BLOCK_EIB_READMEMBLOCK b;
        b.wBufferStart = static_cast<WORD>(q.dwValue1);
        b.wMemStart = static_cast<WORD>(q.dwValue2);
        b.wMemEnd = static_cast<WORD>(q.dwValue3);
        // Both ends belong to the range, so equal ends mean one byte. No size limit is needed
        // here: 16-bit addresses cap the range at 65536 bytes.
        if (b.wMemEnd < b.wMemStart)
        {
            b.nResult = nLibBadRequest;
            return Reply(b.Encode(), "FKT_EibReadMemBlock: end below start");
        }
        b.nResult = m_bus.ReadMemBlock(b.wMemStart, b.wMemEnd, b.Data);
        // For 0x0100 to 0x010F this gives 15 + 1 = 16 bytes. Calculated as size_t, since the whole
        // range 0 to 0xFFFF gives 65536, which a WORD could not hold.
        const std::size_t n = static_cast<std::size_t>(b.wMemEnd) - b.wMemStart + 1;
        // A success with a different byte count would make the data disagree with the addresses in
        // the same reply, so it is turned into a failure without data.
        if (b.nResult == 0 && b.Data.size() != n)
        {
            b.nResult = nLibBadRequest;
            b.Data.clear();
            return Reply(b.Encode(), "FKT_EibReadMemBlock: the bus interface gave the wrong number of bytes");
        }
        // Bytes that a failed read may have left behind are not sent.
        if (b.nResult != 0)
            b.Data.clear();
        return Reply(b.Encode());
    }
    case P::FKT_EibReadUserMemBlock:
    {
        const auto q = P::BLOCK_EIB_ARGS::Decode(r, true);
        P::BLOCK_EIB_READUSERMEMBLOCK b;
        b.dwImageBase = q.dwValue1;
        b.dwMemStart = q.dwValue2;
        b.dwMemEnd = q.dwValue3;
        // The order matters: the subtraction is unsigned, and the first test keeps it from
        // wrapping (end 5, start 10 would give 4294967291). The second uses >= because the byte
        // count is the difference plus one: a difference of nMaxTransfer - 1 is exactly
        // nMaxTransfer bytes and still allowed. Comparing the difference also avoids adding 1 to a
        // full 32-bit range, which would wrap to 0.
        if (b.dwMemEnd < b.dwMemStart || b.dwMemEnd - b.dwMemStart >= nMaxTransfer)
        {
            b.nResult = nLibBadRequest;
            return Reply(b.Encode(), "FKT_EibReadUserMemBlock: range end below start or too large");
        }
        b.nResult = m_bus.ReadUserMemBlock(b.dwMemStart, b.dwMemEnd, b.Data);
        const std::size_t n = static_cast<std::size_t>(b.dwMemEnd) - b.dwMemStart + 1;
        if (b.nResult == 0 && b.Data.size() != n)
        {
            b.nResult = nLibBadRequest;
            b.Data.clear();
            return Reply(b.Encode(), "FKT_EibReadUserMemBlock: the bus interface gave the wrong number of bytes");
        }
        if (b.nResult != 0)
            b.Data.clear();
        return Reply(b.Encode());
    }
    case P::FKT_EibWriteMemBlock:
    case P::FKT_EibWriteUserMemBlock:
    {
        // Chooses both how the block is decoded and which bus method gets it; the two have to
        // agree.
        const bool bWide = nFkt == P::FKT_EibWriteUserMemBlock;
        const auto q = P::BLOCK_EIB_WRITEMEM::Decode(r, bWide);
        // Same inclusive range test as for FKT_EibReadUserMemBlock, applied to both widths before
        // anything is written.
        if (q.dwMemEnd < q.dwMemStart || q.dwMemEnd - q.dwMemStart >= nMaxTransfer)
            return Reply(EibReturn(nLibBadRequest), P::FktName(nFkt) + ": range end below start or too large");
        if (bWide)
            return Reply(EibReturn(m_bus.WriteUserMemBlock(q.dwMemStart, q.dwMemEnd, q.Data, q.Mask)));
        return Reply(EibReturn(m_bus.WriteMemBlock(static_cast<std::uint16_t>(q.dwMemStart),
                                                   static_cast<std::uint16_t>(q.dwMemEnd), q.Data, q.Mask)));
    }
    case P::FKT_EibExecuteProcedure:
    {
        const auto q = P::BLOCK_EIB_EXECUTEPROCEDURE::Decode(r);
        // The records are joined in their order into one run of bytes without separators, so the
        // receiver has to split it by the fixed record length.
        std::vector<std::uint8_t> procedure;
        for (const P::EIB_PROCEDURE& rec : q.Procedure)
            procedure.insert(procedure.end(), rec.abRecord.begin(), rec.abRecord.end());
        std::vector<RecEts2Segment> segments;
        for (const P::TEibProcedureSegment& s : q.Segments)
            segments.push_back({s.wKind, s.wWord1, s.wWord2, s.dwStart, s.dwEnd, s.Data, s.Mask});
        return Reply(EibReturn(m_bus.ExecuteProcedure(q.wWndSupport, q.wPa, q.wLocal != 0, procedure, segments)));
    }
    default: // FKT_EibDbDoDownload2
    {
        const auto q = P::BLOCK_CDI_DOWNLOAD2::Decode(r);
        // The new physical address goes before the old one; both are plain numbers, so an exchange
        // would not be noticed by the compiler.
        return Reply(EibReturn(m_bus.DbDoDownload2(q.wWndSupport, q.lDeviceId, q.wNewPhysAddr, q.wOldPhysAddr,
                                                   q.Prog.abData, q.wMode)));
    }
    }
}

} // namespace Ets2
