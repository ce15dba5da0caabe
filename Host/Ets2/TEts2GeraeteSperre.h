// TEts2GeraeteSperre: the devices a request of send names, locked in the project database while the
// program works on them.
//
// Two stand-ins on one database must not edit one device at once through two programs: each would
// save its own state and one change would be lost although both answered 1. So send takes the
// devices' locks before it starts the program (another live holder: refused, naming it) and gives
// them back when the program has ended. A request that is one unit on its target device (a create,
// copy, import, edit, unlink, or a reconstruction into the device) also keeps in its target's
// lock the state that puts the target back (MerkeStand): should the stand-in die before the request
// ended, the next start of a stand-in on the database puts the device back (Aufraeumen), and a lock
// whose holder is gone is taken over after the same; a file that the request laid into the work
// folder (an import's copy) and the group addresses it made go with it. A lock whose put-back failed
// keeps its state (the holder gives it up as a gone holder's): the next start tries again.
//
// Commands that change a device outside a request (link-object) take its lock for that moment
// too: a device that a program has open is refused to them, as to another request.
//
// A holder is this process: pid, start time (from /proc, so that a pid used again is not taken for
// it) and host. A lock of another host is never taken for gone. A process that has ended holds
// nothing, also while its parent has not reaped it yet (a zombie: a send killed under a shell or a
// program that has not waited for it yet).
//
// A holder whose put-back and whose giving back of the locks both failed when its request ended
// (nothing could be written: a full disk) leaves word of it beside the default socket
// ("kav-ets2-<pid>-<start>.given-up"), where nothing of the project needs room: the start that puts
// the device back later says that that request could not put it back when it ended, not that its
// stand-in ended before it did.
#pragma once

#include "TEts2Datenbank.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ets2
{

// A device open in another program: what send says, refusing the request.
class EEts2GeraetBelegt : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TEts2GeraeteSperre
{
public:
    // Told of a device put back by the state kept in a gone holder's lock, after it was said.
    using TFnZurueck = std::function<void(const RecGeraetSperre&)>;

    // Takes the locks of vDevices (none: nothing to lock) for the request sAnfrage, the program's
    // work folder sOrdner ("": none). Throws EEts2GeraetBelegt when another live holder has one;
    // what puts a gone holder's device back is said on err (and told fnZurueck).
    TEts2GeraeteSperre(TEts2Datenbank& db, std::vector<std::int32_t> vDevices, const TSystemPathArg& sOrdner,
                       const AnsiString& sAnfrage, std::ostream& err, const TFnZurueck& fnZurueck = {});
    // Gives the locks back.
    ~TEts2GeraeteSperre();
    // Throws EEts2GeraetBelegt, as the constructor does, when a live holder has one of vDevices;
    // takes nothing. For a refusal before anything is waited for.
    static void PruefeFrei(TEts2Datenbank& db, const std::vector<std::int32_t>& vDevices);
    TEts2GeraeteSperre(const TEts2GeraeteSperre&) = delete;
    TEts2GeraeteSperre& operator=(const TEts2GeraeteSperre&) = delete;

    // At a start on the database: the devices of gone holders put back (and their requests' files
    // removed), each named on err (and told fnZurueck); a put-back that failed is named too, and one
    // that failed because nothing can be written (a full disk) as MeldeAusstehende names it.
    static void Aufraeumen(TEts2Datenbank& db, std::ostream& err, const TFnZurueck& fnZurueck = {});
    // At a start that cannot write the database (sWarum, UTF-8: "the project folder '/p' is
    // read-only", a full disk's message): each device whose put-back is pending is named, with what
    // that means: the request's changes were not kept, and the device is put back when the project
    // can be written.
    static void MeldeAusstehende(TEts2Datenbank& db, std::ostream& err, const std::string& sWarum);
    // The locks whose put-back is pending (a gone holder's, with the state that puts its device back),
    // by device.
    static std::map<std::int32_t, RecGeraetSperre> Ausstehende(TEts2Datenbank& db);
    // This process as a holder.
    static RecGeraetSperre Ich();
    // Whether the lock's holder is gone: ended (a zombie too), or its pid now another process's.
    static bool Verwaist(const RecGeraetSperre& Sperre);
    // Whether the lock's request is an edit (edit, edit-object), whose changes are saved or not.
    static bool Bearbeitung(const RecGeraetSperre& Sperre);

private:
    static void Melde(const std::vector<RecGeraetSperre>& vHergestellt, std::ostream& err, const TFnZurueck& fnZurueck);

    TEts2Datenbank& m_db;
    std::vector<std::int32_t> m_vDevices;
    RecGeraetSperre m_Ich;
    std::ostream& m_err;
};

} // namespace Ets2
