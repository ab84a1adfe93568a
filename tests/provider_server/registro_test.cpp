// What loading the library registers for the provider server: two modules
// of four steps each, once; the operations of both port types in slot order
// with their parameters; the two records and their arrays.
#include <gtest/gtest.h>

#include <span>

#include "platform/soap/registry.h"
#include "services/provider_server/contrato.h"
#include "services/provider_server/registro.h"

namespace qk::services::provider_server {
namespace {

using qk::soap::Direction;
using qk::soap::Kind;

std::vector<std::string> Textos(const qk::soap::ModuleRegistration& m) {
    std::vector<std::string> out;
    for (const auto& e : m.Log()) out.push_back(e.Text());
    return out;
}

TEST(RegistroProvedor, QuatroPassosPorModuloUmaVez) {
    RegistraProvedor();
    RegistraProvedor();   // a second load of the module changes nothing
    EXPECT_EQ(Textos(RegistroMDE()), (std::vector<std::string>{
        "RegisterInterface(IKVB, urn:U_KVB-IKVB, utf-8, , )",
        "RegisterDefaultSOAPAction(IKVB, urn:U_KVB-IKVB#%operationName%)",
        "RegisterXSClass(urn:U_KVB, NFeStruct)",
        "RegisterXSInfo(urn:U_KVB, NFeStructArray)",
    }));
    EXPECT_EQ(Textos(RegistroCEP()), (std::vector<std::string>{
        "RegisterInterface(IKVBCep, urn:U_KVB-IKVBCep, utf-8, , )",
        "RegisterDefaultSOAPAction(IKVBCep, urn:U_KVB-IKVBCep#%operationName%)",
        "RegisterXSClass(urn:ActionWebService, CepStruct)",
        "RegisterXSInfo(urn:ActionWebService, CepStructArray)",
    }));
    auto& types = qk::soap::TypeRegistry::Global();
    EXPECT_EQ(types.ClassRegistrations("urn:U_KVB", "NFeStruct"), 1);   // no element form
    EXPECT_EQ(types.ClassRegistrations("urn:ActionWebService", "CepStruct"), 1);
    EXPECT_EQ(types.FindClass("urn:U_KVB", "NFeStruct"), &NFeStruct());
    EXPECT_EQ(types.FindClass("urn:ActionWebService", "CepStruct"), &CepStruct());
    EXPECT_EQ(types.ArrayRegistrations("urn:U_KVB", "NFeStructArray"), 1);
    EXPECT_EQ(types.ArrayRegistrations("urn:ActionWebService", "CepStructArray"), 1);
    EXPECT_FALSE(types.FindClass("urn:U_KVB-IKVBCep", "CepStruct"));
}

TEST(RegistroProvedor, TiposDePortaRpcComAcaoPorOperacao) {
    RegistraProvedor();
    struct Caso { const char* porta; const char* operacao; const char* acao; };
    for (Caso c : {Caso{"IKVB", "XmlArmazenado", "urn:U_KVB-IKVB#XmlArmazenado"},
                   Caso{"IKVB", "AS_GetProviderNames", "urn:U_KVB-IKVB#AS_GetProviderNames"},
                   Caso{"IKVBCep", "ConsultaCep", "urn:U_KVB-IKVBCep#ConsultaCep"},
                   Caso{"IKVBCep", "ConsultaEndereco", "urn:U_KVB-IKVBCep#ConsultaEndereco"}}) {
        const qk::soap::PortType* p = qk::soap::InvokableRegistry::Global().Find(c.porta);
        ASSERT_TRUE(p) << c.porta;
        EXPECT_EQ(p->SoapAction(c.operacao), c.acao);
        EXPECT_FALSE(p->Document()) << c.porta;
        EXPECT_EQ(p->invokeOptions, 0) << c.porta;
        EXPECT_EQ(p->encoding, "utf-8");
        EXPECT_TRUE(p->methods.empty()) << "nothing registered per operation";
        EXPECT_EQ(p->binding, qk::soap::Binding::Soap);
    }
}

// Parameters of an operation as "name:direction", direction i, io or o.
std::string Assinatura(const qk::soap::Operation& op) {
    std::string out;
    for (const auto& p : op.parameters)
        out += (out.empty() ? "" : " ") + p.name + ":" +
               (p.direction == Direction::In ? "i" : p.direction == Direction::InOut ? "io" : "o");
    return out;
}

TEST(RegistroProvedor, OperacoesNaOrdemDosSlots) {
    struct Caso { int slot; const char* nome; const char* parametros; bool resultado; };
    const Caso provedor[] = {
        {1, "AS_ApplyUpdates", "ProviderName:i Delta:i MaxErrors:i OwnerData:io ErrorCount:o", true},
        {2, "AS_GetRecords", "ProviderName:i Count:i Options:i CommandText:i Params:io OwnerData:io RecsOut:o", true},
        {3, "AS_DataRequest", "ProviderName:i Data:i", true},
        {4, "AS_GetProviderNames", "", true},
        {5, "AS_GetParams", "ProviderName:i OwnerData:io", true},
        {6, "AS_RowRequest", "ProviderName:i Row:i RequestType:i OwnerData:io", true},
        {7, "AS_Execute", "ProviderName:i CommandText:i Params:io OwnerData:io", false},
    };
    const Caso ikvb[] = {
        {8, "XmlArmazenado", "grupo:i chave:i", true},
        {9, "ConsultaNotasDestinadas", "grupo:i cnpj:i datainicial:i datafinal:i limit:i customwhere:i", true},
    };
    const Caso cep[] = {
        {8, "ConsultaCep", "pHashAut:i cep:i pInfo:i", true},
        {9, "ConsultaEndereco", "pHashAut:i endereco:i bairro:i nome_munic:i uf:i limit:i pInfo:i", true},
    };
    for (const qk::soap::PortContract* c : {&ContratoIKVB(), &ContratoIKVBCep()}) {
        ASSERT_EQ(c->Operations().size(), 9u) << c->Port();
        std::vector<Caso> casos(std::begin(provedor), std::end(provedor));
        for (const Caso& k : (c == &ContratoIKVB() ? std::span<const Caso>(ikvb) : std::span<const Caso>(cep)))
            casos.push_back(k);
        for (const Caso& k : casos) {
            EXPECT_EQ(c->Slot(k.nome), k.slot) << k.nome;
            const qk::soap::Operation* op = c->Find(k.nome);
            ASSERT_TRUE(op) << k.nome;
            EXPECT_EQ(Assinatura(*op), k.parametros) << k.nome;
            EXPECT_EQ(op->result.has_value(), k.resultado) << k.nome;
        }
    }
    EXPECT_EQ(ContratoIKVB().Find("XmlArmazenado")->result->kind, Kind::UnsignedByte);
    EXPECT_EQ(ContratoIKVB().Find("ConsultaNotasDestinadas")->result->record, &NFeStruct());
    EXPECT_EQ(ContratoIKVBCep().Find("ConsultaCep")->result->record, &CepStruct());
    EXPECT_EQ(ContratoIKVB().Find("AS_ApplyUpdates")->result->kind, Kind::AnyType);
    EXPECT_EQ(ContratoIKVB().Find("ConsultaNotasDestinadas")->parameters[4].kind, Kind::Int);
    // The credential travels as a parameter of each call.
    EXPECT_TRUE(ContratoIKVBCep().CarriesCredentials("ConsultaCep"));
    EXPECT_TRUE(ContratoIKVBCep().CarriesCredentials("ConsultaEndereco"));
}

TEST(RegistroProvedor, RegistrosSemOpcoes) {
    struct Caso { const qk::soap::RecordType* tipo; const char* ns; std::vector<std::string> membros; };
    const Caso casos[] = {
        {&NFeStruct(), "urn:U_KVB",
         {"chave", "situacao", "serie", "dtautorizacao", "dtemissao", "dtcancelamento", "docdestinatario",
          "nomedestinatario", "cnpj", "nnf", "codnf", "xmldestinatario", "eventos", "email"}},
        {&CepStruct(), "urn:ActionWebService", {"cod_munic", "cep", "endereco", "uf", "nome_munic", "bairro"}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.tipo->ns, c.ns);
        ASSERT_EQ(c.tipo->members.size(), c.membros.size()) << c.tipo->name;
        for (size_t i = 0; i < c.membros.size(); ++i) {
            const auto& m = c.tipo->members[i];
            EXPECT_EQ(m.name, c.membros[i]);
            EXPECT_EQ(m.options, 0) << m.name;
            const bool inteiro = m.name == "nnf" || m.name == "codnf" || m.name == "eventos";
            EXPECT_EQ(m.kind, inteiro ? Kind::Int : Kind::String) << m.name;
        }
    }
}

} // namespace
} // namespace qk::services::provider_server
