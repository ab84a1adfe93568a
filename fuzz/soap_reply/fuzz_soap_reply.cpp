// Replies of SOAP peers, read by the document/literal reader (first byte
// even) or the rpc/encoded reader (odd) into a contract that has every kind
// of member; the rest is the reply. Whatever comes, the reader ends with a
// record or a bounded error; a record read is written, read again and
// compared: what was read, written and read again is equal, and written
// again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/soap/encoded.h"
#include "platform/soap/wire.h"

namespace {

using namespace qk::soap;

const std::string kNs = "urn:fuzz:a";
const std::string kDerivedNs = "urn:fuzz:b";
const std::string kArrays = "urn:fuzz:arrays";

const EnumType kSituacao{kNs, "Situacao", {"Aberta", "Fechada", "Ação"}};

const RecordType kItem{kNs, "Item", {
    {"Numero", Kind::String, 0},
    {"Peso", Kind::Decimal, kOptional | kNillable},
    {"Sequencia", Kind::Int, kOptional | kNillable},
    {"Sub", Kind::Record, kOptional | kNillable, &kItem},
}};

const RecordType kBase{kNs, "Base", {
    {"Id", Kind::Long, kOptional},
    {"Nome", Kind::String, kOptional | kNillable},
}};

const RecordType kPacote{kDerivedNs, "Pacote", {
    {"Ativo", Kind::Boolean, kOptional | kNillable},
    {"Codigo", Kind::Int, kOptional},
    {"Curto", Kind::Short, kOptional},
    {"Octeto", Kind::UnsignedByte, kOptional | kNillable},
    {"Medida", Kind::Double, kOptional | kNillable},
    {"Preco", Kind::Decimal, kOptional | kNillable},
    {"Data", Kind::DateTime, kOptional | kNillable},
    {"Situacao", Kind::Enum, kOptional | kNillable, nullptr, &kSituacao},
    {"Filho", Kind::Record, kOptional | kNillable, &kItem},
    {"Itens", Kind::RecordArray, kOptional | kNillable, &kItem, nullptr, "Item", kNs},
    {"Textos", Kind::StringArray, kOptional | kNillable, nullptr, nullptr, "string", kArrays},
    {"Numeros", Kind::IntArray, kOptional | kNillable, nullptr, nullptr, "int", kArrays},
    {"Situacoes", Kind::EnumArray, kOptional | kNillable, nullptr, &kSituacao, "Situacao"},
    {"Qualquer", Kind::AnyType, kOptional | kNillable},
    {"Lista", Kind::AnyTypeArray, kOptional | kNillable, nullptr, nullptr, "anyType"},
    {"Arquivo", Kind::Bytes, kOptional | kNillable},
    {"Livre", Kind::String, kOptional | kNillable | kUnqualified},
    {"Campos", Kind::RecordArray, kOptional | kNillable | kUnbounded | kUnqualified, &kItem, nullptr, "Campos"},
    {"schema", Kind::XmlDocument, kOptional | kReference},
}, &kBase};

const RecordType kResposta{kNs, "ConsultaResponse", {
    {"ConsultaResult", Kind::Record, kOptional | kNillable, &kPacote},
    {"Status", Kind::Boolean, kOptional},
}};

// rpc/encoded: every accessor of the reply is there, by position.
const RecordType kEstrutura{"urn:fuzz:tipos", "Estrutura", {
    {"cod", Kind::String, 0},
    {"n", Kind::Int, 0},
    {"valor", Kind::Decimal, kNillable},
    {"quando", Kind::DateTime, kNillable},
    {"sub", Kind::Record, kNillable, &kEstrutura},
    {"tags", Kind::StringArray, kNillable, nullptr, nullptr, "item"},
    {"codigos", Kind::IntArray, kNillable, nullptr, nullptr, "item"},
    {"situacao", Kind::Enum, kNillable, nullptr, &kSituacao},
    {"bytes", Kind::Bytes, kNillable},
}};

const RecordType kRpcResposta{"urn:fuzz:porta", "ConsultaResponse", {
    {"return", Kind::RecordArray, kNillable, &kEstrutura, nullptr, "item"},
    {"Dados", Kind::AnyType, kNillable},
    {"Total", Kind::Int, kNillable},
    {"Texto", Kind::String, kNillable},
    {"Lista", Kind::AnyTypeArray, kNillable, nullptr, nullptr, "item"},
}};

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// An error never grows with the reply.
void CheckBounded(const SoapError& err) {
    Check(err.kind != SoapError::Kind::None);
    Check(err.text.size() <= 1200 && err.path.size() <= 500 && err.faultString.size() <= 1200);
}

RecordPtr Read(const std::string& xml, bool rpc, SoapError& err) {
    const Limits limits{.maxDepth = 32, .maxBytes = 1 << 20};
    return rpc ? ParseRpcResponse(xml, kRpcResposta, limits, err) : ParseResponse(xml, kResposta, limits, err);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool rpc = data[0] & 1;
    const std::string xml(reinterpret_cast<const char*>(data) + 1, size - 1);
    SoapError err;
    RecordPtr first = Read(xml, rpc, err);
    if (!first) {
        CheckBounded(err);
        return 0;
    }
    // A record read may still not be writable (a required member the reply
    // left out has nothing to write): that is refused, never half written.
    std::string written;
    if (auto e = rpc ? BuildRpcMessage(*first, written) : BuildRequest(*first, written)) {
        Check(e->kind == SoapError::Kind::Serialise);
        return 0;
    }
    SoapError again;
    RecordPtr second = Read(written, rpc, again);
    Check(second != nullptr);
    Check(second->Equals(*first));
    std::string rewritten;
    Check(!(rpc ? BuildRpcMessage(*second, rewritten) : BuildRequest(*second, rewritten)));
    Check(rewritten == written);
    return 0;
}
