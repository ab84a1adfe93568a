/*
 * Describes the provider server's two port types and the records they return. Both contracts open
 * with the same seven AS_ operations from ChamadasDeProvedor and then add two of their own, so the
 * shared calls keep slots 1 to 7 and the port's own take 8 and 9. Contracts and record types are
 * function-local statics, built on first use and shared afterwards.
 */
#include "services/provider_server/contrato.h"

namespace qk::services::provider_server {
namespace {

using qk::soap::Direction;
using qk::soap::Kind;
using qk::soap::Operation;
using qk::soap::Parameter;
using qk::soap::PortContract;
using qk::soap::RecordType;

// A text parameter that carries the caller's authentication.
Parameter Credencial(std::string nome) {
    Parameter p{std::move(nome), Kind::String};
    // The kind stays text; the flag alone tells this value apart from one built with Texto.
    p.credential = true;
    return p;
}
Parameter Texto(std::string nome) { return {std::move(nome), Kind::String}; }
// Out is for counts that come back with the reply, such as ErrorCount and RecsOut.
Parameter Inteiro(std::string nome, Direction d = Direction::In) { return {std::move(nome), Kind::Int, d}; }
// A dynamically typed value: an empty one travels as nil.
Parameter Qualquer(std::string nome, Direction d = Direction::In) {
    return {std::move(nome), Kind::AnyType, d, nullptr, qk::soap::kNillable};
}
// The result accessor: its name carries no meaning in a reply, which is read by position.
Parameter Resultado(Kind kind, const RecordType* registro = nullptr) {
    // Only an array result names its items: RecordArray gets "item", while AnyType and
    // UnsignedByte get an empty name. Likewise registro is given for arrays and stays null for the
    // other kinds.
    return {"return", kind, Direction::Out, registro, qk::soap::kNillable,
            kind == Kind::RecordArray ? "item" : ""};
}

// Both port types: rpc/encoded, "utf-8", the SOAP action the namespace, "#" and the operation.
qk::soap::PortOptions Rpc(const std::string& ns) { return {.soapAction = ns + "#%operationName%"}; }

// Slots 1 to 7 of both port types.
std::vector<Operation> ChamadasDeProvedor() {
    // An InOut parameter travels both ways, so AS_GetRecords gives back Params, OwnerData and
    // RecsOut besides its result. AS_Execute has no result (nullopt); what it returns comes in
    // Params and OwnerData. Order matters: a call inserted here shifts the slots of both ports'
    // own operations.
    return {
        {"AS_ApplyUpdates",
         {Texto("ProviderName"), Qualquer("Delta"), Inteiro("MaxErrors"), Qualquer("OwnerData", Direction::InOut),
          Inteiro("ErrorCount", Direction::Out)},
         Resultado(Kind::AnyType)},
        {"AS_GetRecords",
         {Texto("ProviderName"), Inteiro("Count"), Inteiro("Options"), Texto("CommandText"),
          Qualquer("Params", Direction::InOut), Qualquer("OwnerData", Direction::InOut),
          Inteiro("RecsOut", Direction::Out)},
         Resultado(Kind::AnyType)},
        {"AS_DataRequest", {Texto("ProviderName"), Qualquer("Data")}, Resultado(Kind::AnyType)},
        {"AS_GetProviderNames", {}, Resultado(Kind::AnyType)},
        {"AS_GetParams", {Texto("ProviderName"), Qualquer("OwnerData", Direction::InOut)}, Resultado(Kind::AnyType)},
        {"AS_RowRequest",
         {Texto("ProviderName"), Qualquer("Row"), Inteiro("RequestType"), Qualquer("OwnerData", Direction::InOut)},
         Resultado(Kind::AnyType)},
        {"AS_Execute",
         {Texto("ProviderName"), Texto("CommandText"), Qualquer("Params", Direction::InOut),
          Qualquer("OwnerData", Direction::InOut)},
         std::nullopt},
    };
}

} // namespace

// Flags of 0 leave each member neither optional nor nillable. Dates are text; only nnf, codnf and
// eventos are integers. The object is static because the result of ConsultaNotasDestinadas refers
// to it by address.
const RecordType& NFeStruct() {
    static const RecordType t{kNamespaceNFe, "NFeStruct", {
        {"chave", Kind::String, 0},
        {"situacao", Kind::String, 0},
        {"serie", Kind::String, 0},
        {"dtautorizacao", Kind::String, 0},
        {"dtemissao", Kind::String, 0},
        {"dtcancelamento", Kind::String, 0},
        {"docdestinatario", Kind::String, 0},
        {"nomedestinatario", Kind::String, 0},
        {"cnpj", Kind::String, 0},
        {"nnf", Kind::Int, 0},
        {"codnf", Kind::Int, 0},
        {"xmldestinatario", Kind::String, 0},
        {"eventos", Kind::Int, 0},
        {"email", Kind::String, 0},
    }};
    return t;
}

// Each member is text, cep included, so a leading zero survives.
const RecordType& CepStruct() {
    static const RecordType t{kNamespaceCep, "CepStruct", {
        {"cod_munic", Kind::String, 0},
        {"cep", Kind::String, 0},
        {"endereco", Kind::String, 0},
        {"uf", Kind::String, 0},
        {"nome_munic", Kind::String, 0},
        {"bairro", Kind::String, 0},
    }};
    return t;
}

const PortContract& ContratoIKVB() {
    // The lambda lets the port's own operations be pushed after the shared ones before the
    // contract is made; it runs once.
    static const PortContract c = [] {
        std::vector<Operation> ops = ChamadasDeProvedor();
        // Gives back an unsigned-byte value, whereas the other three operations outside the AS_
        // group return record arrays.
        ops.push_back({"XmlArmazenado", {Texto("grupo"), Texto("chave")}, Resultado(Kind::UnsignedByte)});
        ops.push_back({"ConsultaNotasDestinadas",
                       {Texto("grupo"), Texto("cnpj"), Texto("datainicial"), Texto("datafinal"), Inteiro("limit"),
                        Texto("customwhere")},
                       Resultado(Kind::RecordArray, &NFeStruct())});
        return PortContract(kIKVB, kNamespaceIKVB, std::move(ops), Rpc(kNamespaceIKVB));
    }();
    return c;
}

const PortContract& ContratoIKVBCep() {
    static const PortContract c = [] {
        std::vector<Operation> ops = ChamadasDeProvedor();
        // Both address lookups open with the credential pHashAut and return CepStruct records.
        ops.push_back({"ConsultaCep", {Credencial("pHashAut"), Texto("cep"), Texto("pInfo")},
                       Resultado(Kind::RecordArray, &CepStruct())});
        ops.push_back({"ConsultaEndereco",
                       {Credencial("pHashAut"), Texto("endereco"), Texto("bairro"), Texto("nome_munic"), Texto("uf"),
                        Inteiro("limit"), Texto("pInfo")},
                       Resultado(Kind::RecordArray, &CepStruct())});
        return PortContract(kIKVBCep, kNamespaceIKVBCep, std::move(ops), Rpc(kNamespaceIKVBCep));
    }();
    return c;
}

// A case-sensitive prefix test, and the sole ground on which ClienteProvedor::Chama itself refuses
// a call: the seven shared names match, the four others do not. A shared call added without the
// AS_ prefix would be sent, and an offered one added with it would be refused.
bool ChamadaDeProvedor(std::string_view operacao) { return operacao.starts_with("AS_"); }

} // namespace qk::services::provider_server
