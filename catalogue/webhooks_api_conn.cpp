/*
 * Sends one JSON message per call to an integration API and records the outcome in the log tables.
 * Constructing a client picks its database connection: the one kept with the library's session
 * when that is free, otherwise a private one. RequestJson then reads the API's address, sends the
 * message, checks the reply and calls GravaLog, which maps the service back to a resource, settles
 * earlier pending rows and inserts a new one. A database error inside NaConexao sets a flag that
 * the destructor reads to decide whether the shared connection may be used again.
 */
#include "catalogue/webhooks_api_conn.h"

#include <QFile>
#include <QString>
#include <vector>

#include "frame/data_module.h"
#include "frame/settings.h"
#include "frame/u_talvo.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace qk::catalogue {

using qk::db::ParamValues;

namespace {

// An empty text gives '\0', which matches no case, so the three switches below take their default
// for it. The comparison is case-sensitive: "i" also lands in the default.
char Letra(const std::string& s) { return s.empty() ? '\0' : s[0]; }

double SettingNumber(const std::string& key, double padrao) {
    bool ok = false;
    const double v = QString::fromStdString(qk::frame::Setting(key)).trimmed().toDouble(&ok);
    // A missing, malformed, zero or negative setting yields the default, so a timeout or size
    // limit cannot be switched off by writing 0.
    return ok && v > 0 ? v : padrao;
}

bool SettingTrue(const std::string& key) {
    const QString v = QString::fromStdString(qk::frame::Setting(key)).trimmed().toLower();
    return v == "1" || v == "true" || v == "yes" || v == "sim";
}

qk::http::Options OpcoesDasConfiguracoes() {
    qk::http::Options o;
    // The factor is applied before the cast, so fractions of a second survive: "2.5" becomes 2500
    // ms.
    o.connectTimeoutMs = int(SettingNumber("webhook/connect_timeout", 10) * 1000);
    o.totalTimeoutMs = int(SettingNumber("webhook/timeout", 30) * 1000);
    o.maxReplyBytes = int64_t(SettingNumber("webhook/max_reply_bytes", 8 * 1024 * 1024));
    o.allowPlainCredentials = SettingTrue("webhook/allow_plain_http");
    if (const std::string ca = qk::frame::Setting("webhook/ca_file"); !ca.empty())
        o.caCertificates = QSslCertificate::fromPath(QString::fromStdString(ca), QSsl::Pem);
    return o;
}

// The library's "Data_Base", or nullptr.
qk::db::TDatabase* BancoDaBiblioteca() {
    // The data module may not exist yet; the database is then looked up by name in the default
    // session.
    if (qk::frame::DataModule_Library) return &qk::frame::DataModule_Library->Database1;
    return qk::db::TSession::Default().FindDatabase(qk::frame::kDataBase);
}

// The client's connection, opened with the "SERVER NAME", "USER NAME",
// "PASSWORD" and "DEFAULT COMPANY" of `parametrosBanco`, with the role enabled
// and the company set.
std::unique_ptr<qk::db::Connection> AbreConexao(const qk::db::TStringList& parametrosBanco) {
    std::vector<std::string> params;
    for (const char* nome : {"SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY"})
        params.push_back(std::string(nome) + "=" + parametrosBanco.Values(nome));
    auto conexao = qk::db::OpenConnection(params, parametrosBanco.Values("PASSWORD"));
    double empresa = 1;
    // An empty or non-numeric company falls back to 1; it is assigned again so that the result
    // does not depend on what the failed parse left behind.
    if (!qk::TryStrToFloat(parametrosBanco.Values("DEFAULT COMPANY"), empresa)) empresa = 1;
    // The role password is a setting; the statement is never logged.
    conexao->Execute("SET ROLE TALVO_USER IDENTIFIED BY " + qk::frame::Setting("database/role_password"), {});
    conexao->Execute("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(empresa)}});
    return conexao;
}

// The constructor casts whatever is stored under this key to ConexaoDaSessao without a check, so
// nothing of another type may be stored under it.
constexpr const char* kChaveDaSessao = "webhook/conexao";

// The failure of a call, carrying the text that the caller sees.
struct Falha : qk::Exception {
    using qk::Exception::Exception;
};

// The body wins when it holds more than blanks; otherwise the text is the status line, such as
// "503 Service Unavailable", or just "503" when there is no reason phrase.
std::string TextoDoErroHttp(const qk::http::Response& r) {
    if (!qk::Trim(r.body).empty()) return r.body;
    return std::to_string(r.status) + (r.reason.empty() ? "" : " " + r.reason);
}

} // namespace

std::string RetornaMetodo(const std::string& operacao) {
    switch (Letra(operacao)) {
    case 'I': return "POST";
    case 'U': return "PUT";
    case 'D': return "DELETE";
    default: return "";
    }
}

// GravaLog stores this text and also compares it when looking for earlier pending rows. Changing a
// word here would leave rows written with the old word unmatched.
std::string IdentificadorLog(const std::string& letra) {
    switch (Letra(letra)) {
    case 'I': return "INCLUSÃO";
    case 'U': return "ALTERAÇÃO";
    case 'G': return "CONSULTA";
    case 'D': return "EXCLUSÃO";
    default: return "PATCH";
    }
}

std::string RetornaOperacao(const std::string& operacao) {
    switch (Letra(operacao)) {
    case 'D': return "delete";
    case 'I': return "insert";
    default: return "update";
    }
}

// The last member goes into resolve_integracao: 1 keeps the log row pending, 0 settles it. A 201
// gives 0, while 404 and 503 give 1 with different texts. 10061 is not an HTTP status: RequestJson
// passes it for a refused connection.
ClasseStatus ClassificaStatus(int status) {
    if (status >= 200 && status <= 299) return {"Integração Concluida", "Integração OK", 0};
    if (status >= 300 && status <= 414) return {"Integração Pendente (Cliente)", "Integração com pendências", 1};
    if (status >= 500 && status <= 511) return {"Integração Pendente (Servidor)", "Integração com pendências", 1};
    if (status == 10061) return {"Conexão Recusada (Servidor não está online)", "Não Houve Integração", 1};
    return {"ERRO DESCONHECIDO", "Integração com pendências", 1};
}

// The keys include status and message, the two that a service reply must carry, so callers can
// read both alike. The errorCode is fixed and does not follow the real HTTP status.
std::string RetornaJsonErro(const std::string& texto) {
    ordered_json j;
    j["errorCode"] = "404";
    j["status"] = "Erro";
    j["message"] = texto;
    return j.dump();
}

// The connection kept for the session of "Data_Base" (TDatabase::SessionItem).
struct TConexao::ConexaoDaSessao {
    // Null before the first use and again after a client that met a database error; the next
    // client that borrows the slot opens it.
    std::unique_ptr<qk::db::Connection> conexao;
    // True from the constructor of the client that borrowed the connection until its destructor.
    bool emUso = false;
};

TConexao::TConexao() : opcoesHttp_(OpcoesDasConfiguracoes()) {
    qk::db::TDatabase* banco = BancoDaBiblioteca();
    // Without an open library database there is no session to keep a connection for, so the client
    // owns its own. A null database means connecting with an empty parameter list.
    if (!banco || !banco->Connected()) {
        propria_ = AbreConexao(banco ? banco->Params() : qk::db::TStringList());
        conexao_ = propria_.get();
        return;
    }
    auto sessao = std::static_pointer_cast<ConexaoDaSessao>(banco->SessionItem(kChaveDaSessao));
    if (!sessao) {
        sessao = std::make_shared<ConexaoDaSessao>();
        banco->SetSessionItem(kChaveDaSessao, sessao);
    }
    if (sessao->emUso) {   // another client is at work with it
        propria_ = AbreConexao(banco->Params());
        conexao_ = propria_.get();
        return;
    }
    // The connection is opened before emUso is set. If opening raises, the destructor never runs,
    // and a flag set earlier would stay true and keep later clients off the shared slot.
    if (!sessao->conexao) sessao->conexao = AbreConexao(banco->Params());
    sessao->emUso = true;
    // Holding the shared pointer keeps the connection alive for this client even if the database
    // drops its session item meanwhile; conexao_ merely points into it.
    sessao_ = std::move(sessao);
    conexao_ = sessao_->conexao.get();
}

// Members are initialised in the order the class declares them, so propria_ must stay declared
// before conexao_, which takes its pointer.
TConexao::TConexao(const qk::db::TStringList& parametrosBanco)
    : propria_(AbreConexao(parametrosBanco)), conexao_(propria_.get()), opcoesHttp_(OpcoesDasConfiguracoes()) {}

TConexao::~TConexao() {
    // A private connection needs no handling here, as propria_ closes it. Only a borrowed one has
    // to be released.
    if (!sessao_) return;
    sessao_->emUso = false;
    // Dropping the connection but keeping the session item makes the next client open a fresh one
    // in the same slot.
    if (falhou_) sessao_->conexao.reset();
}

template <class Uso>
auto TConexao::NaConexao(Uso uso) {
    try {
        return uso();
    } catch (const qk::EDatabaseError&) {
        // Only the flag is set; the connection stays in place for the rest of this client's life,
        // so RequestJson can still try to log the failure. Exceptions of other types pass without
        // marking it.
        falhou_ = true;
        throw;
    }
}

bool TConexao::RecursoHabilitado(const std::string& ANomeApi, const std::string& ANomeRecurso) {
    return qk::frame::RecursoIntegracaoHabilitado(ANomeApi, ANomeRecurso);
}

// The API name matches anywhere in the stored name, ignoring case, and only APIs with an address
// count. If several rows match, the first one is used.
std::string TConexao::RetornaNomeServico(const std::string& ANomeApi, const std::string& ANomeRecurso) {
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("select ir.stored_procedure as Servico ");
    q->SQL().Add(" from talvo_mat.integracao_api     ia ");
    q->SQL().Add(" ,    talvo_mat.integracao_recurso ir ");
    q->SQL().Add("where upper(ir.nome_recurso) = upper(:NomeRecurso) ");
    q->SQL().Add("  and ir.id_integracao_api   = ia.id_integracao_api ");
    q->SQL().Add("  and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%') ");
    q->SQL().Add("  and ia.url                 is not null ");
    q->ParamByName("nomeApi").SetAsString(ANomeApi);
    q->ParamByName("NomeRecurso").SetAsString(ANomeRecurso);
    q->Open();
    // With no matching row the resource name itself serves as the service name, and so becomes the
    // last part of the request address.
    if (q->IsEmpty()) return ANomeRecurso;
    return q->FieldByName("SERVICO").AsString();
}

// Reverses RetornaNomeServico so that the log can find the resource row. The fallbacks fit
// together: a resource without a row travels as its own name, and comes back here unchanged.
std::string TConexao::RetornaNomeRecurso(const std::string& nomeApi, const std::string& servico) {
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("select ir.nome_recurso as Recurso ");
    q->SQL().Add(" from talvo_mat.integracao_api     ia ");
    q->SQL().Add(" ,    talvo_mat.integracao_recurso ir ");
    q->SQL().Add("where upper(ir.stored_procedure) = upper(:NomeServico) ");
    q->SQL().Add("  and ir.id_integracao_api   = ia.id_integracao_api ");
    q->SQL().Add("  and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%') ");
    q->SQL().Add("  and ia.url                 is not null ");
    q->ParamByName("nomeApi").SetAsString(nomeApi);
    q->ParamByName("NomeServico").SetAsString(servico);
    q->Open();
    if (q->IsEmpty()) return servico;
    return q->FieldByName("RECURSO").AsString();
}

void TConexao::GravaLog(const std::string& servico, const std::string& letraLog, int status,
                        const std::string& chave, const std::string& jsonEnvio, const std::string& retorno,
                        const std::string& nomeApi, const std::optional<std::string>& mensagem) {
    NaConexao([&] { GravaLogNaConexao(servico, letraLog, status, chave, jsonEnvio, retorno, nomeApi, mensagem); });
}

void TConexao::GravaLogNaConexao(const std::string& servico, const std::string& letraLog, int status,
                                 const std::string& chave, const std::string& jsonEnvio, const std::string& retorno,
                                 const std::string& nomeApi, const std::optional<std::string>& mensagem) {
    const std::string identificador = IdentificadorLog(letraLog);
    const ClasseStatus classe = ClassificaStatus(status);
    // A message given by the caller replaces the reply in mensagem_retorno; json_retorno receives
    // the reply either way.
    const std::string texto = mensagem ? *mensagem : retorno;

    const std::string recurso = RetornaNomeRecurso(nomeApi, servico);
    int64_t idRecurso = 0;
    {
        auto cur = conexao_->Query(
            "select id_integracao_recurso from talvo_mat.integracao_recurso "
            "where upper(nome_recurso) = upper(:nome_recurso) "
            "and upper(stored_procedure) like ('%'||upper(:stored_procedure)||'%') and rownum <= 1",
            {{"nome_recurso", Variant(recurso)}, {"stored_procedure", Variant(UpperCase(servico))}});
        // Leaving here, before the sequence is drawn, means that an unknown resource uses up no
        // log number.
        if (!cur->Next()) return;
        idRecurso = cur->Value(0).AsInteger();
    }
    // The number is needed before the insert: the search below takes only smaller ids, and the
    // rows it finds are made to point to this one.
    const int64_t id = int64_t(qk::frame::ProximoSequencial("talvo_mat.sq_integracao_log"));

    // The ids are collected first, so the cursor is gone before the updates change the rows it
    // selected.
    std::vector<int64_t> anteriores;
    {
        auto cur = conexao_->Query(
            "select id_integracao_log from talvo_mat.integracao_log "
            "where id_integracao_recurso = :id_integracao_recurso and id_integracao_log < :id_integracao_log "
            "and identificador = :identificador and resolve_integracao = 1 and chave = :chave",
            {{"id_integracao_recurso", Variant(idRecurso)},
             {"id_integracao_log", Variant(id)},
             {"identificador", Variant(identificador)},
             {"chave", Variant(chave)}});
        while (cur->Next()) anteriores.push_back(cur->Value(0).AsInteger());
    }
    // Each earlier pending row with the same resource, operation and key is handed over to the new
    // one. If update 50 of key 1001 failed and the retry is logged as 57, row 50 gets
    // id_resolve_integracao 57 and resolve_integracao 0. That happens even when 57 fails too, so
    // only the latest attempt stays pending.
    for (int64_t anterior : anteriores)
        conexao_->Execute("update talvo_mat.integracao_log set id_resolve_integracao = :novo, resolve_integracao = 0 "
                          "where id_integracao_log = :id",
                          {{"novo", Variant(id)}, {"id", Variant(anterior)}});
    // The server's clock stamps the row, whatever the workstation's clock says.
    conexao_->Execute(
        "insert into talvo_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log, "
        "identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao) "
        "values (:id, :recurso, SYSDATE, :identificador, :chave, :situacao, :envio, :retorno, :mensagem, :resolve)",
        {{"id", Variant(id)},
         {"recurso", Variant(idRecurso)},
         {"identificador", Variant(identificador)},
         {"chave", Variant(chave)},
         {"situacao", Variant(classe.situacao)},
         {"envio", Variant(jsonEnvio)},
         {"retorno", Variant(retorno)},
         {"mensagem", Variant(texto)},
         {"resolve", Variant(classe.resolveIntegracao)}});
    // The pointer and last message follow every call, so that a success after
    // failures shows the resource as integrated again.
    conexao_->Execute("update talvo_mat.integracao_recurso set ponteiro_integracao = SYSDATE, "
                      "ultima_mensagem = :mensagem where id_integracao_recurso = :recurso",
                      {{"mensagem", Variant(classe.ultimaMensagem)}, {"recurso", Variant(idRecurso)}});
}

std::string TConexao::RequestJson(const std::string& ANomeApi, const std::string& AOperacao,
                                  const std::string& AServico, const std::string& Aid_integracao,
                                  const ordered_json& AJson, int& AStatusCode, const std::string& AMetodoLog,
                                  const std::string& AJsonRetorno) {
    // Serialised once, so the text in the log is exactly the body that was sent. A failure here
    // lies outside the try and is not logged.
    const std::string enviado = AJson.dump();
    // Set only when a reply lacks the expected words; it carries the raw reply to the catch block,
    // which logs it instead of a generated error.
    std::optional<std::string> foraDoPadrao;
    try {
        std::string url, usuario, senha;
        NaConexao([&] {
            auto cur = conexao_->Query(
                "select id_integracao_api, nome, url, trim(usuario) as usuario, trim(senha) as senha "
                "from talvo_mat.integracao_api where UPPER(nome) = :nome_api",
                {{"nome_api", Variant(UpperCase(ANomeApi))}});
            if (cur->Next()) {
                url = cur->Value(2).AsString();
                usuario = cur->Value(3).AsString();
                senha = cur->Value(4).AsString();
            }
        });
        // The address is joined with "/" below, so one trailing slash is removed: "api/" and "api"
        // give the same request.
        if (url.size() >= 1 && url.back() == '/') url.pop_back();
        // This exit writes no log row and leaves AStatusCode as the caller set it. The text
        // differs from "OK", so a caller that compares with it sees a failure.
        if (url.empty()) return RetornaJsonErro("URL API não informado.");

        std::string resposta;
        int status = 0;
        // AOperacao chooses only the HTTP method; the label in the log comes from AMetodoLog, and
        // the two may differ.
        const std::string metodo = RetornaMetodo(AOperacao);
        if (!metodo.empty()) {
            qk::http::HttpClient cliente(opcoesHttp_);
            const qk::http::Response r = cliente.Send({.method = metodo,
                                                       .url = url + "/" + AServico,
                                                       .headers = {{"Content-Type", "application/json"},
                                                                   {"Content-Encoding", "UTF-8"},
                                                                   {"Accept", kWebhookAccept},
                                                                   {"User-Agent", kWebhookUserAgent}},
                                                       .body = enviado,
                                                       .basicAuth = true,
                                                       .user = usuario,
                                                       .password = senha});
            // An HTTP error status is returned as text, not thrown, so the catch block does not
            // log it a second time.
            if (r.failure == qk::http::Failure::HttpStatus) {
                AStatusCode = r.status;
                const std::string resultado = r.status == 403 && qk::Trim(r.body).empty()
                                                  ? RetornaJsonErro("403 : Permissão negada")
                                                  : TextoDoErroHttp(r);
                GravaLog(AServico, AMetodoLog, r.status, Aid_integracao, enviado, "", ANomeApi);
                return resultado;
            }
            // Failures without an HTTP status go to the catch block, which examines this text to
            // choose the logged status.
            if (r.failure != qk::http::Failure::None) throw Falha(r.errorText);
            status = r.status;
            AStatusCode = status;
            resposta = r.body;
        }
        // The length 10 covers the eight letters and both quotes. Only the first occurrence is
        // renamed, and it must happen before the next check, which looks for "message".
        if (const size_t at = resposta.find("\"mensagem\""); at != std::string::npos)
            resposta.replace(at, 10, "\"message\"");
        // This is a plain text search, so the words may stand anywhere, even nested or inside a
        // value; the key is therefore tested again after parsing. With no HTTP method the reply is
        // empty and fails here.
        if (resposta.find("status") == std::string::npos || resposta.find("message") == std::string::npos) {
            foraDoPadrao = resposta;
            throw Falha(kJsonForaDoPadrao);
        }
        // Logged before the reply's own status is read. With AJsonRetorno "N", a 200 whose status
        // is not "OK" therefore leaves two rows: this one settled, then a pending 404 from the
        // catch block.
        GravaLog(AServico, AMetodoLog, status, Aid_integracao, enviado, resposta, ANomeApi);
        if (AJsonRetorno != "N") return resposta;
        ordered_json j;
        try {
            j = ordered_json::parse(resposta);
        } catch (const std::exception&) {
            throw Falha("Resposta do WebHooks não é um JSON válido.");
        }
        if (!j.is_object()) throw Falha("Resposta do WebHooks não é um objeto JSON.");
        if (!j.contains("status")) return resposta;
        if (j["status"] == "OK") return "OK";
        const ordered_json& m = j.contains("message") ? j["message"] : ordered_json();
        // A message that is not a string is passed on as its JSON text; a missing one becomes
        // "null".
        throw Falha(m.is_string() ? m.get<std::string>() : m.dump());
    } catch (const std::exception& e) {
        const std::string texto = e.what();
        const std::string resultado = foraDoPadrao ? *foraDoPadrao : RetornaJsonErro(texto);
        const std::string aparado = qk::Trim(texto);
        // Looks for the code at characters 15 to 19, as in "Socket Error # 10061", where 15
        // characters precede it; hence the minimum length of 20. Any other failure is logged as
        // 404.
        const int status = aparado.size() >= 20 && aparado.substr(15, 5) == "10061" ? 10061 : 404;
        GravaLog(AServico, AMetodoLog, status, Aid_integracao, enviado, resultado, ANomeApi,
                 foraDoPadrao ? std::optional<std::string>(texto) : std::nullopt);
        // The original exception goes on to the caller after logging. AStatusCode is not changed
        // here, so it can still hold 200 when the reply's content was refused.
        throw;
    }
}

} // namespace qk::catalogue
