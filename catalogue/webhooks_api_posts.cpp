/*
 * Publishes one material or family by reading its current row and wrapping it in a JSON envelope
 * for the webhook client. Each public post supplies a description with names, a not-found text and
 * a function that writes the query; Posta does the rest. It connects, checks that the resource is
 * enabled, runs the query, builds the envelope and sends it. Once the client exists and the
 * resource check has passed, failures come back as text instead of exceptions.
 */
#include "catalogue/webhooks_api_posts.h"

#include <QString>
#include <cmath>
#include <functional>
#include <limits>

#include "frame/data_module.h"
#include "frame/u_talvo.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace qk::catalogue {

namespace {

// A number as JSON writes it: whole numbers without a decimal part.
ordered_json Numero(double v) {
    // Below 9.0e15 a double holds every whole number exactly, so the cast loses nothing: 1001.0 is
    // written as 1001, while 2.5 stays a decimal. The finite test also keeps NaN and infinity away
    // from the cast.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.0e15) return int64_t(v);
    return v;
}

// The code text as a number whatever the regional settings: digits with an
// optional "." or "," as decimal separator; anything else is 0.
double NumeroDoCodigo(const std::string& codigo) {
    QString t = QString::fromStdString(qk::Trim(codigo));
    // "12,5" becomes 12.5. A thousands separator is not understood: "1.234,5" turns into
    // "1.234.5", which does not parse and gives 0.
    t.replace(',', '.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// Decides how EnvelopeWebhook writes a column; a field type not listed here goes out as text, and
// its null as "".
bool Numerica(qk::db::TFieldType t) {
    using qk::db::TFieldType;
    return t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftFloat ||
           t == TFieldType::ftBCD;
}

struct Documento {
    const char* documento;
    const char* recurso;
    const char* naoEncontrado;
    // Adds the SQL to an empty query. The code must be its first parameter, because Posta fills it
    // by position.
    std::function<void(qk::db::TQuery&)> monta;
};

std::string Posta(const Documento& d, const std::string& codigo, const std::string& AOperacao,
                  const std::string& AJsonRetorno) {
    TConexao conexao;   // a failure to connect leaves the post as an exception
    // A disabled resource counts as success, so the caller's save goes on without a post.
    if (!conexao.RecursoHabilitado(kApiWebhooks, d.recurso)) return "OK";
    try {
        auto q = qk::frame::NovaQuery();
        d.monta(*q);
        q->Close();
        q->Params().Items(0).SetAsFloat(NumeroDoCodigo(codigo));
        q->Open();
        // The row must still be readable at this point, for a deletion too: a post made after the
        // row was removed ends here with the not-found text.
        if (q->IsEmpty()) throw qk::Exception(d.naoEncontrado);
        const std::string operacao = RetornaOperacao(AOperacao);
        const std::string servico = conexao.RetornaNomeServico(kApiWebhooks, d.recurso);
        const ordered_json envelope = EnvelopeWebhook(d.documento, operacao, codigo, *q);
        int status = 0;
        // The message is always sent with "I", hence as a POST. The real operation travels inside
        // the envelope and, as AOperacao, into the log.
        return conexao.RequestJson(kApiWebhooks, "I", servico, codigo, envelope, status, AOperacao, AJsonRetorno);
    } catch (const std::exception& e) {
        // RequestJson has already logged what it throws; an earlier failure, such as a missing
        // row, is known only through this text.
        return e.what();
    }
}

} // namespace

ordered_json EnvelopeWebhook(const std::string& documento, const std::string& operacao, const std::string& codigo,
                             qk::db::TDataSet& payload) {
    ordered_json envelope;
    envelope["documento"] = documento;
    envelope["operacao"] = operacao;
    envelope["id_integracao"] = Numero(NumeroDoCodigo(codigo));
    // Created explicitly as an array, so a payload without rows gives [] and not null.
    ordered_json dados = ordered_json::array();
    // Starts from the first row wherever the caller left the cursor, and leaves it at the end.
    for (payload.First(); !payload.Eof(); payload.Next()) {
        ordered_json linha = ordered_json::object();
        for (int i = 0; i < payload.FieldCount(); ++i) {
            const qk::db::TField& f = payload.Fields(i);
            // Keys are lower-cased, so two columns whose names differ only in case would share one
            // key, and the later would win.
            const std::string nome = qk::LowerCase(f.FieldName());
            if (Numerica(f.DataType()))
                linha[nome] = f.IsNull() ? ordered_json(0) : Numero(f.AsFloat());
            else
                linha[nome] = f.IsNull() ? std::string() : f.AsString();
        }
        dados.push_back(std::move(linha));
    }
    envelope["dados"] = std::move(dados);
    return envelope;
}

std::string TProdutos::Post_Produto(const std::string& AId_Produto, const std::string& AOperacao,
                                    const std::string& AJsonRetorno) {
    // Built once, on the first call, and shared by later ones; the function must therefore keep no
    // state of a particular post.
    static const Documento produtos{
        "Produtos", "Produtos", "Produto não foi encontrado, Verifique.", [](qk::db::TQuery& q) {
            q.SQL().Add("select material.codigo_material as \"codigo_produto\", material.nome as \"nome\", "
                        "material.tipo_material as \"tipo\", material.codigo_unidade_medida as "
                        "\"codigo_unidade_medida\", material.codigo_almoxarifado as \"codigo_almoxarifado\", "
                        "material.codigo_familia as \"codigo_familia\", material.codigo_grupo as \"codigo_grupo\"");
            q.SQL().Add("from talvo_mat.material material");
            q.SQL().Add("where material.codigo_material = :codigo_material");
        }};
    return Posta(produtos, AId_Produto, AOperacao, AJsonRetorno);
}

std::string TFamilia::Post_Familia(const std::string& Aid_Familia, const std::string& AOperacao,
                                   const std::string& AJsonRetorno) {
    static const Documento familia{
        "Familia", "Familia", "Familia não foi encontrada, Verifique.", [](qk::db::TQuery& q) {
            auto* db = qk::frame::DataModule_Library
                           ? &qk::frame::DataModule_Library->Database1
                           : qk::db::TSession::Default().FindDatabase(qk::frame::kDataBase);
            // The client can open a private connection even when the library's database is closed,
            // so this is tested separately. Posta calls the function inside its try, and the
            // caller receives the message as text.
            if (!db || !db->Connected()) throw qk::Exception("Data Base Não Conectado");
            q.SQL().Add("select familia.codigo_familia as \"codigo_familia\", familia.nome as \"descricao\"");
            q.SQL().Add("from talvo_mat.familia familia");
            q.SQL().Add("where familia.codigo_familia = :codigo_familia");
        }};
    return Posta(familia, Aid_Familia, AOperacao, AJsonRetorno);
}

} // namespace qk::catalogue
