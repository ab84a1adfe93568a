/*
 * Registers the cargo contract in one pass over the port type and the type catalogues, pairing
 * each record type with an element record from one shared store.
 */
#include "services/cargo/registro.h"

#include "platform/soap/element_forms.h"
#include "platform/soap/operations.h"
#include "services/cargo/catalogo.h"
#include "services/cargo/icargas.h"
#include "services/cargo/retornos.h"

namespace qk::services::cargo {
namespace {

// One store for the process, so registration and later Elemento calls share the same element
// records.
qk::soap::ElementForms& Formas() {
    static qk::soap::ElementForms formas(qk::soap::ElementForms::Shape::Copy);
    return formas;
}

} // namespace

qk::soap::ModuleRegistration& ModuloWSCargas() {
    static qk::soap::ModuleRegistration modulo("WSCargas");
    return modulo;
}

void RegistraCargas() {
    ModuloWSCargas().Initialize([](qk::soap::ModuleRegistration& r) {
        qk::soap::RegisterPort(ICargas(), r);
        // contratos is a bit mask: a type that also belongs to other contracts passes as long as
        // its kCargas bit is set. Replies and arrays below are taken unfiltered.
        for (const EntradaTipo& t : Tipos())
            if (t.contratos & kCargas) r.RegisterRecordType(*t.tipo, &Elemento(*t.tipo));
        for (const qk::soap::RecordType* t : Retornos()) r.RegisterRecordType(*t, &Elemento(*t));
        for (const EntradaArray& a : Arrays()) r.RegisterXSInfoArray(a.Namespace(), a.nome);
        for (const EntradaEnumeracao& e : Enumeracoes())
            if (e.contratos & kCargas) r.RegisterXSInfo(e.tipo, e.tipo->ns, e.tipo->name);
    });
}

const qk::soap::RecordType& Elemento(const qk::soap::RecordType& tipo) { return Formas().Of(tipo); }
const qk::soap::RecordType* ElementoDe(const qk::soap::RecordType& tipo) { return Formas().Find(tipo); }

} // namespace qk::services::cargo
