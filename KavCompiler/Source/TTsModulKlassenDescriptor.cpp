// TTsModulKlassenDescriptor: the builders are complete types here, for their deletion.
#include "TTsModulKlassenDescriptor.h"

#include "TAllgemeineParameter.h"
#include "TTastenFunktionen.h"

namespace KavCompiler {

TTsModulKlassenDescriptor::TTsModulKlassenDescriptor() = default;
TTsModulKlassenDescriptor::~TTsModulKlassenDescriptor() = default;
TTsModulKlassenDescriptor::TTsModulKlassenDescriptor(TTsModulKlassenDescriptor&&) noexcept = default;
TTsModulKlassenDescriptor& TTsModulKlassenDescriptor::operator=(TTsModulKlassenDescriptor&&) noexcept = default;

} // namespace KavCompiler
