// The members of the cargo contract's record types: counts per family and
// for the whole model against the contract's own figures (typed here from
// the contract's catalogue, not read back from our tables), and a round trip
// of every registered type through the writer and the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "platform/soap/registry.h"
#include "platform/soap/wire.h"
#include "services/cargo/catalogo.h"
#include "services/cargo/registro.h"
#include "services/cargo/retornos.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {
namespace {

using qk::soap::Kind;
using qk::soap::Record;
using qk::soap::RecordPtr;
using qk::soap::RecordType;
using qk::soap::Value;

bool IsArray(Kind k) {
    return k == Kind::RecordArray || k == Kind::StringArray || k == Kind::IntArray || k == Kind::EnumArray ||
           k == Kind::AnyTypeArray;
}
bool Owns(const qk::soap::Member& m) {
    return m.kind == Kind::Record || m.kind == Kind::RecordArray || m.kind == Kind::Decimal ||
           m.kind == Kind::DateTime;
}

// The record types of the cargo port type (MDFe.ValePedagio belongs to the
// sibling contracts) and its wrappers.
std::vector<const RecordType*> TiposDoModelo() {
    std::vector<const RecordType*> tipos;
    for (const EntradaTipo& e : Tipos())
        if (e.contratos & kCargas) tipos.push_back(e.tipo);
    for (const RecordType* r : Retornos()) tipos.push_back(r);
    return tipos;
}

TEST(RegistrosCargas, MembrosPorFamilia) {
    struct Linha {
        const char* familia;
        int tipos, membros;
    };
    const Linha linhas[] = {
        {"carga_integracao", 9, 323},      {"pedidos_notas_protocolos", 8, 142},
        {"consultas_carga", 13, 75},       {"cancelamentos", 6, 47},
        {"bookings", 13, 75},              {"frete_pedagio_patio", 10, 45},
        {"documentos_transporte", 10, 48}, {"locais", 7, 48},
        {"pessoas", 7, 83},                {"cadastros_raiz", 4, 92},
        {"frota", 8, 96},                  {"motoristas", 3, 46},
        {"contabil_filial_frete", 10, 50}, {"produtos", 13, 110},
        {"planejamento_carga", 23, 96},    {"navegacao", 8, 94},
        {"cte_documentos", 16, 167},       {"cte_modais", 14, 82},
        {"cte_webservice", 5, 158},        {"nfe", 5, 131},
        {"impostos_documentacao", 5, 39},
    };
    std::map<std::string, std::pair<int, int>> contado;
    for (const EntradaTipo& e : Tipos()) {
        auto& [tipos, membros] = contado[e.familia];
        ++tipos;
        membros += int(e.tipo->members.size());
    }
    int total = 0;
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.familia);
        EXPECT_EQ(contado[l.familia].first, l.tipos);
        EXPECT_EQ(contado[l.familia].second, l.membros);
        total += l.membros;
    }
    EXPECT_EQ(contado.size(), std::size(linhas));
    EXPECT_EQ(total, 2047);   // 196 record types of the cargo contract and MDFe.ValePedagio
}

TEST(RegistrosCargas, MembrosDeTiposConhecidos) {
    struct Linha {
        const RecordType* tipo;
        int membros;
    };
    const Linha linhas[] = {
        {&CargaIntegracao, 269}, {&WebService_Carga_Pedido, 88}, {&Cliente, 46},
        {&ObjetosDeValor_Empresa, 37}, {&Embarcador_CTe_CTe, 67}, {&Localidade, 9},
    };
    for (const Linha& l : linhas) EXPECT_EQ(int(l.tipo->members.size()), l.membros) << l.tipo->name;
}

// The model of the cargo port type as a whole: 234 complex types with 2,203
// members, their option bits and kinds, and how many own what they hold.
TEST(RegistrosCargas, TotaisDoModelo) {
    std::map<int, int> bits;
    std::map<Kind, int> tipos;
    int membros = 0, donos = 0, foraDeOrdem = 0;
    const auto modelo = TiposDoModelo();
    for (const RecordType* t : modelo) {
        bool dono = false;
        for (const auto& m : t->members) {
            ++membros;
            ++bits[m.options & (qk::soap::kOptional | qk::soap::kNillable)];
            ++tipos[IsArray(m.kind) ? Kind::RecordArray : m.kind];
            dono = dono || Owns(m);
        }
        donos += dono;
        foraDeOrdem += !std::is_sorted(t->members.begin(), t->members.end(),
                                       [](const auto& a, const auto& b) { return a.name < b.name; });
    }
    EXPECT_EQ(modelo.size(), 234u);
    EXPECT_EQ(membros, 2203);
    EXPECT_EQ(bits[5], 1439);
    EXPECT_EQ(bits[1], 708);
    EXPECT_EQ(bits[4], 31);
    EXPECT_EQ(bits[0], 25);
    EXPECT_EQ(tipos[Kind::String], 1008);
    EXPECT_EQ(tipos[Kind::Int], 229);
    EXPECT_EQ(tipos[Kind::Long], 5);
    EXPECT_EQ(tipos[Kind::Boolean], 184);
    EXPECT_EQ(tipos[Kind::Double], 6);
    EXPECT_EQ(tipos[Kind::Decimal], 209);
    EXPECT_EQ(tipos[Kind::DateTime], 41);
    EXPECT_EQ(tipos[Kind::AnyType], 2);
    EXPECT_EQ(tipos[Kind::Enum], 118);
    EXPECT_EQ(tipos[Kind::Record], 284);
    EXPECT_EQ(tipos[Kind::RecordArray], 117);   // every kind of array
    EXPECT_EQ(donos, 147);
    EXPECT_EQ(foraDeOrdem, 8);                  // the booking types keep the contract's own order
}

TEST(RegistrosCargas, ValePedagioDoMdfeSoParaOsContratosIrmaos) {
    const EntradaTipo* e = TipoDe(MDFe_ValePedagio);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->contratos & kCargas);
    EXPECT_EQ(MDFe_ValePedagio.members.size(), 7u);
    RegistraCargas();
    EXPECT_NE(qk::soap::TypeRegistry::Global().FindClass(WebService_Carga_ValePedagio.ns, "ValePedagio"),
              &MDFe_ValePedagio);
}

// Every member given a value at the edge of what it may hold. Nested records
// are filled two levels down, below that they are present but empty; arrays
// get 0, 1 or 2 items by the member's position.
class Preenchedor {
public:
    void Preenche(Record& r, int nivel) {
        const auto& layout = r.Members();
        for (size_t i = 0; i < layout.entries.size(); ++i) {
            const auto& m = *layout.entries[i].member;
            const size_t itens = (i + size_t(nivel)) % 3;
            r.Set(i, Valor(m, nivel, itens));
        }
    }

private:
    Value Valor(const qk::soap::Member& m, int nivel, size_t itens) {
        const int n = contador_++;
        switch (m.kind) {
        case Kind::String: return Texto(n);
        case Kind::Int: return n % 2 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
        case Kind::Long: return n % 2 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        case Kind::Boolean: return n % 2 == 0;
        case Kind::Double: return n % 2 ? 1.7976931348623157e308 : -4.9406564584124654e-324;
        case Kind::Short: return int16_t(n % 2 ? -32768 : 32767);
        case Kind::UnsignedByte: return uint8_t(255);
        case Kind::Decimal:
            return std::make_unique<qk::soap::Decimal>(
                *qk::soap::Decimal::Parse(n % 2 ? "-79228162514264337593543950335" : "0.0000000000000000000000000001"));
        case Kind::DateTime:
            return std::make_unique<qk::soap::DateTime>(
                *qk::soap::DateTime::Parse(n % 2 ? "9999-12-31T23:59:59.9999999-03:00" : "0001-01-01T00:00:00Z"));
        case Kind::Enum: return int32_t(n % 2 ? m.enumeration->values.size() - 1 : 0);
        case Kind::Record: {
            auto filho = std::make_unique<Record>(*m.record);
            if (nivel < 2) Preenche(*filho, nivel + 1);
            return filho;
        }
        case Kind::RecordArray: {
            std::vector<RecordPtr> v;
            for (size_t k = 0; k < itens; ++k) {
                v.push_back(std::make_unique<Record>(*m.record));
                if (nivel < 1) Preenche(*v.back(), nivel + 1);
            }
            return v;
        }
        case Kind::StringArray: {
            std::vector<std::string> v;
            for (size_t k = 0; k < itens; ++k) v.push_back(Texto(n + int(k)));
            return v;
        }
        case Kind::IntArray: return std::vector<int32_t>(itens, std::numeric_limits<int32_t>::min());
        case Kind::EnumArray: {
            std::vector<int32_t> v;
            for (size_t k = 0; k < itens; ++k) v.push_back(int32_t(k ? m.enumeration->values.size() - 1 : 0));
            return v;
        }
        case Kind::AnyType: return n % 2 ? qk::soap::Variant::Of(int32_t{-7}) : qk::soap::Variant::Of(Texto(n));
        case Kind::AnyTypeArray: {
            std::vector<qk::soap::Variant> v;
            if (itens > 0) v.push_back(qk::soap::Variant::Of(std::string("São Paulo")));
            if (itens > 1) v.push_back(qk::soap::Variant::Of(int32_t{3550308}));
            return v;
        }
        case Kind::Bytes: return qk::soap::Bytes{0, 1, 254, 255};
        }
        return {};
    }
    static std::string Texto(int n) {
        static const char* const textos[] = {
            "<Carga a=\"1\">&amp; 'aspas'</Carga>",
            "Açougue São João — coração",
            "linha um\r\nlinha dois\r\n",
            "caminhão \xF0\x9F\x9A\x9A fora do plano básico",
            "",
        };
        return textos[n % std::size(textos)];
    }
    int contador_ = 0;
};

std::string Escreve(const Record& r) { return qk::soap::BuildResponse(r); }

void IdaEVolta(const RecordType& tipo, const Record& r) {
    const std::string xml = Escreve(r);
    qk::soap::SoapError erro;
    RecordPtr lido = qk::soap::ParseResponse(xml, tipo, qk::soap::Limits{64, 64 * 1024 * 1024}, erro);
    ASSERT_TRUE(lido) << tipo.name << ": " << erro.text << " " << erro.path;
    EXPECT_TRUE(lido->Equals(r)) << tipo.name;
    const std::string denovo = Escreve(*lido);
    if (denovo != xml) {
        size_t i = 0;
        while (i < xml.size() && i < denovo.size() && xml[i] == denovo[i]) ++i;
        ADD_FAILURE() << tipo.name << " differs at " << i << ":\n" << xml.substr(i > 200 ? i - 200 : 0, 400) << "\n---\n"
                      << denovo.substr(i > 200 ? i - 200 : 0, 400);
    }
}

TEST(RegistrosCargas, CadaTipoVaiEVoltaVazioECheio) {
    RegistraCargas();
    std::vector<const RecordType*> tipos = TiposDoModelo();
    tipos.push_back(&MDFe_ValePedagio);
    for (const RecordType* t : tipos) {
        SCOPED_TRACE(t->name);
        Record vazio(*t);
        const auto obrigatorio = std::find_if(t->members.begin(), t->members.end(), [](const auto& m) {
            return m.options == 0 && (m.kind == Kind::DateTime || m.kind == Kind::Decimal || m.kind == Kind::Record);
        });
        if (obrigatorio == t->members.end()) {
            IdaEVolta(*t, vazio);
        } else {
            // A required value that was never set is not sent half-made: the writer names it.
            std::string xml;
            auto erro = qk::soap::BuildRequest(vazio, xml);
            ASSERT_TRUE(erro);
            EXPECT_NE(erro->text.find(obrigatorio->name), std::string::npos) << erro->text;
        }
        Record cheio(*t);
        Preenchedor().Preenche(cheio, 0);
        IdaEVolta(*t, cheio);
    }
}

// A chain of records that the contract lets nest in itself: `links` levels
// below the top, alternating between the types given, each hung on the member
// named beside its type (a record member, or an array member with one item).
RecordPtr Corrente(const std::vector<std::pair<const RecordType*, const char*>>& elos, int links) {
    RecordPtr fundo;
    for (int k = links; k >= 0; --k) {
        const auto& [tipo, membro] = elos[size_t(k) % elos.size()];
        auto r = std::make_unique<Record>(*tipo);
        if (r->Members().Find("CodigoIntegracao") >= 0) r->Set("CodigoIntegracao", "n" + std::to_string(k));
        if (fundo) {
            if (r->Members().entries[size_t(r->Members().Find(membro))].member->kind == Kind::RecordArray) {
                std::vector<RecordPtr> itens;
                itens.push_back(std::move(fundo));
                r->Set(membro, std::move(itens));
            } else {
                r->Set(membro, std::move(fundo));
            }
        }
        fundo = std::move(r);
    }
    return fundo;
}

// The reader takes a reply whose envelope, body and top record are levels
// 1 to 3 and whose records nest down to level 64; one record more is refused,
// naming the limit, and nothing is left half-built.
TEST(RegistrosCargas, TiposRecursivosAninhamAteOLimiteDoLeitor) {
    RegistraCargas();
    struct Caso {
        const char* nome;
        std::vector<std::pair<const RecordType*, const char*>> elos;
    };
    const Caso casos[] = {
        {"Fronteira do outro lado", {{&Fronteira, "FronteiraOutroLado"}}},
        {"reboques de reboques", {{&Embarcador_Frota_Veiculo, "Reboques"}}},
        {"pessoa, conta, portador", {{&Pessoa, "DadosBancarios"}, {&DadosBancarios, "PortadorConta"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const RecordType& topo = *c.elos[0].first;
        RecordPtr noLimite = Corrente(c.elos, 61);    // top at level 3, deepest at 64
        IdaEVolta(topo, *noLimite);
        RecordPtr alem = Corrente(c.elos, 62);        // deepest at 65
        qk::soap::SoapError erro;
        EXPECT_FALSE(qk::soap::ParseResponse(Escreve(*alem), topo, qk::soap::Limits{64, 64 * 1024 * 1024}, erro));
        EXPECT_EQ(erro.kind, qk::soap::SoapError::Kind::Contract);
        EXPECT_NE(erro.text.find("aninhamento além de 64 níveis"), std::string::npos) << erro.text;
        EXPECT_EQ(erro.path.rfind("Envelope/Body/" + topo.name + "/" + c.elos[0].second, 0), 0u) << erro.path;
    }
}

// A text's carriage returns, markup and the character outside the basic
// plane come back as they went, inside a nested record and an array item.
TEST(RegistrosCargas, TextosDificeisNoFundoDaArvore) {
    RegistraCargas();
    Record carga(CargaIntegracao);
    auto remetente = std::make_unique<Record>(Pessoa);
    auto endereco = std::make_unique<Record>(Endereco);
    const std::string texto = "Rua \"A\" & <B>\r\nn\xC2\xBA 5 \xF0\x9F\x90\x84";
    endereco->Set("Logradouro", texto);
    remetente->Set("Endereco", std::move(endereco));
    carga.Set("Remetente", std::move(remetente));
    carga.Set("Lacres", std::vector<std::string>{texto, ""});

    const std::string xml = Escreve(carga);
    qk::soap::SoapError erro;
    RecordPtr lido = qk::soap::ParseResponse(xml, CargaIntegracao, qk::soap::Limits{}, erro);
    ASSERT_TRUE(lido) << erro.text;
    EXPECT_EQ(lido->Child("Remetente")->Child("Endereco")->Text("Logradouro"), texto);
    EXPECT_EQ(std::get<std::vector<std::string>>(lido->Get("Lacres")),
              (std::vector<std::string>{texto, ""}));
}

} // namespace
} // namespace qk::services::cargo
