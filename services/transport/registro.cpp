/*
 * Turns each port contract into registry calls on a module of its own. RegistraTransporte gives
 * each module a callback that runs RegistraPorta with the contract and its ordered own types; that
 * registers the port, then the ordered types, then the rest that TypesReached returns. Cargo
 * records take the cargo contract's element form, while the others take one from the
 * FormasProprias store, which all three modules and ElementoProprio share.
 */
#include "services/transport/registro.h"

#include <set>

#include "platform/soap/element_forms.h"
#include "platform/soap/wcf.h"
#include "services/cargo/catalogo.h"
#include "services/cargo/registro.h"
#include "services/cargo/retornos.h"
#include "services/transport/portas.h"

namespace qk::services::transport {
namespace {

using qk::soap::RecordType;

qk::soap::ElementForms& FormasProprias() {
    static qk::soap::ElementForms formas(qk::soap::ElementForms::Shape::Derived);
    return formas;
}

// Whether a record type is one of the cargo contract's (a shared type of the service).
bool Compartilhado(const RecordType& t) {
    if (qk::services::cargo::TipoDe(t)) return true;
    // Compares addresses, not names, so a transport record that merely shares a cargo wrapper's
    // name does not count as shared.
    for (const RecordType* r : qk::services::cargo::Retornos())
        if (r == &t) return true;
    return false;
}

void RegistraPorta(const qk::soap::PortContract& porta, std::span<const TipoProprio> ordem,
                   qk::soap::ModuleRegistration& r) {
    qk::soap::RegisterPort(porta, r);
    // These sets last for one call: a type repeated within a port type is registered once, at its
    // first place, yet a type used by two port types is registered in both modules.
    std::set<const RecordType*> registros;
    std::set<qk::soap::wcf::Reach::Array> arrays;
    std::set<const qk::soap::EnumType*> enumeracoes;
    auto registro = [&](const RecordType* t) {
        if (registros.insert(t).second)
            r.RegisterRecordType(*t, Compartilhado(*t) ? &qk::services::cargo::Elemento(*t) : &FormasProprias().Of(*t));
    };
    auto array = [&](const qk::soap::wcf::Reach::Array& a) {
        if (arrays.insert(a).second) r.RegisterXSInfoArray(a.ns, a.name);
    };
    auto enumeracao = [&](const qk::soap::EnumType* e) {
        if (enumeracoes.insert(e).second) r.RegisterXSInfo(e, e->ns, e->name);
    };
    // Must run before the TypesReached loops, since the first insertion fixes a type's place.
    for (const TipoProprio& t : ordem) {
        if (t.registro) registro(t.registro);
        if (t.enumeracao) enumeracao(t.enumeracao);
        if (t.array) array({qk::services::cargo::DataContract(t.clrArray), t.array});
    }
    const qk::soap::wcf::Reach alcance = qk::soap::wcf::TypesReached(porta);
    for (const RecordType* t : alcance.records) registro(t);
    for (const auto& a : alcance.arrays) array(a);
    for (const qk::soap::EnumType* e : alcance.enumerations) enumeracao(e);
}

} // namespace

qk::soap::ModuleRegistration& ModuloNFe() {
    static qk::soap::ModuleRegistration m("WSNFe");
    return m;
}

qk::soap::ModuleRegistration& ModuloCTe() {
    static qk::soap::ModuleRegistration m("WSCTe");
    return m;
}

qk::soap::ModuleRegistration& ModuloMDFe() {
    static qk::soap::ModuleRegistration m("WSMDFe");
    return m;
}

void RegistraTransporte() {
    ModuloNFe().Initialize([](qk::soap::ModuleRegistration& r) { RegistraPorta(PortaNFe(), OrdemNFe(), r); });
    ModuloCTe().Initialize([](qk::soap::ModuleRegistration& r) { RegistraPorta(PortaCTe(), OrdemCTe(), r); });
    ModuloMDFe().Initialize([](qk::soap::ModuleRegistration& r) { RegistraPorta(PortaMDFe(), OrdemMDFe(), r); });
}

const RecordType* ElementoProprio(const RecordType& tipo) { return FormasProprias().Find(tipo); }

} // namespace qk::services::transport
