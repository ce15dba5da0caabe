// EEts2Datenbank, EEts2Einstellungen: failures of the stand-in (project database; settings and profile).
#pragma once

#include "Exception.h"

namespace Ets2
{

// The project database: file, schema, statement, or a value out of range.
class EEts2Datenbank : public Exception
{
public:
    using Exception::Exception;
};

// A change the project database cannot take because nothing can be written there: the disk is full,
// or the file is read-only. Its message is an EEts2Datenbank's.
class EEts2NichtSchreibbar : public EEts2Datenbank
{
public:
    using EEts2Datenbank::EEts2Datenbank;
};

// A setting of the stand-in (folders, module name, version) or a command-line argument.
class EEts2Einstellungen : public Exception
{
public:
    using Exception::Exception;
};

} // namespace Ets2
