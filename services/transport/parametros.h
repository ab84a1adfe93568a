#pragma once
// Shorthands for the operation tables of this module's port types
// (porta_*.cpp): the parameters of a .NET service (qk::soap::wcf) and those
// that name one of the service's namespaces or recur from table to table.
#include <string>

#include "platform/soap/wcf.h"
#include "services/cargo/enumeracoes.h"
#include "services/cargo/namespaces.h"
#include "services/cargo/tipos.h"

namespace qk::services::transport::parametros {

using namespace qk::soap::wcf;

inline qk::soap::Parameter Textos(std::string n) {
    return Texts(std::move(n), qk::services::cargo::NamespacesCarregados().arrays);
}
// The bytes of a file, as a stream body in the message namespace.
inline qk::soap::Parameter Fluxo(std::string n) {
    return Stream(std::move(n), qk::services::cargo::NamespacesCarregados().mensagem);
}
inline qk::soap::Parameter TipoDocumento() { return Enum("tipoDocumentoRetorno", qk::services::cargo::TipoDocumentoRetorno); }
inline qk::soap::Parameter Protocolo() { return Rec("protocolo", qk::services::cargo::WebService_Carga_Protocolos); }

} // namespace qk::services::transport::parametros
