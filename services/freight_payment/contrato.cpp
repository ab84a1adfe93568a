/*
 * Describes the service's single operation as data for the SOAP layer. Each descriptor is a
 * function-local static built on first use, and building one pulls in those it needs: the contract
 * asks for requestTO, which asks for fieldTO, and all of them ask for the namespace. The first use
 * therefore fixes the namespace for the process, so the settings must be readable by then.
 */
#include "services/freight_payment/contrato.h"

#include "frame/settings.h"

namespace qk::services::freight_payment {
namespace {

using qk::soap::Direction;
using qk::soap::Kind;
using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::kUnbounded;
using qk::soap::kUnqualified;
using qk::soap::Parameter;
using qk::soap::RecordType;

} // namespace

std::string LeNamespacePagamento(const qk::soap::SettingReader& setting) {
    return setting("soap/freight_payment_namespace", "http://pagamentofrete.quirmak.local");
}

const std::string& NamespacePagamento() {
    static const std::string ns = LeNamespacePagamento(
        [](const std::string& key, const std::string& def) { return qk::frame::Setting(key, def); });
    return ns;
}

// One static object, because the array member of requestTO and the contract's return both refer to
// it by address.
const RecordType& FieldTO() {
    static const RecordType t{NamespacePagamento(), "fieldTO", {
        {"key", Kind::String, kOptional | kUnqualified},
        {"value", Kind::String, kOptional | kUnqualified},
    }};
    return t;
}

// Must stay a single static object, since ClientePagamentoFrete::Executa recognises a valid
// argument by this address.
const RecordType& RequestTO() {
    // Made after fieldTO, whose address its array member keeps.
    static const RecordType t{NamespacePagamento(), "requestTO", {
        {"context", Kind::String, kOptional | kUnqualified},
        {"fields", Kind::RecordArray, kOptional | kUnbounded | kNillable | kUnqualified, &FieldTO(), nullptr, "fields"},
    }};
    return t;
}

const qk::soap::PortContract& ContratoWSTransacional() {
    // A Java-hosted service: no encoding, an empty SOAP action, its one operation registered.
    static const qk::soap::PortContract c(
        kWSTransacional, NamespacePagamento(),
        {{"execute",
          {Parameter{"arg0", Kind::Record, Direction::In, &RequestTO(), kUnqualified}},
          Parameter{"return", Kind::RecordArray, Direction::Out, &FieldTO(), kOptional | kUnqualified, "fields"}}},
        {.encoding = "", .soapAction = "", .document = true, .registersOperations = true});
    return c;
}

} // namespace qk::services::freight_payment
