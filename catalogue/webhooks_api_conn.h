#pragma once
// TConexao: the webhook client. It sends one JSON message to an integration
// API (address and credentials in TALVO_MAT.INTEGRACAO_API) and records every
// call in TALVO_MAT.INTEGRACAO_LOG through a database connection of its own,
// whose writes commit at once: the log survives the rollback of the save
// that caused the post. One client lives for one post.
//
// The library's client (made without parameters) keeps its connection for
// the session of "Data_Base": the first post opens it (and enables the role),
// later posts use it again, and it closes when "Data_Base" closes, detaches
// or adopts another connection; after a database error it is opened afresh
// by the next post. A client made while another one uses it opens one of its
// own, as does a client made from a parameter list.
//
//   TConexao conexao;                    // connects like "Data_Base", enables the role
//   if (conexao.RecursoHabilitado("VelmorinWebhooks", "Produtos")) {
//       int status = 0;
//       std::string r = conexao.RequestJson("VelmorinWebhooks", "I", servico, "1001", envelope,
//                                           status, "U", "N");   // "OK" or raises
//   }
//
// Settings (frame/settings.h): webhook/connect_timeout and webhook/timeout in
// seconds (10 and 30), webhook/max_reply_bytes (8 MiB), webhook/allow_plain_http
// (credentials over http to a host other than loopback), webhook/ca_file
// (PEM certificates trusted besides the system's).
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/db/connection.h"
#include "platform/db/strings.h"
#include "platform/http/http_client.h"

namespace qk::catalogue {

using ordered_json = nlohmann::ordered_json;

inline constexpr const char* kWebhookAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
inline constexpr const char* kWebhookUserAgent = "Mozilla/3.0 (compatible; Indy Library)";
inline constexpr const char* kJsonForaDoPadrao =
    "Atenção Json fora do padrão esperado pelo Velmorin ERP! Campos esperados: status e message, por favor "
    "verifique!";

// By the first character of the operation letter: "POST" (I), "PUT" (U),
// "DELETE" (D), "" (nothing is sent).
std::string RetornaMetodo(const std::string& operacao);
// "INCLUSÃO", "ALTERAÇÃO", "CONSULTA", "EXCLUSÃO" or "PATCH".
std::string IdentificadorLog(const std::string& letra);
// "delete", "insert" or "update".
std::string RetornaOperacao(const std::string& operacao);

struct ClasseStatus {
    std::string situacao;
    std::string ultimaMensagem;
    int resolveIntegracao = 1;
    bool operator==(const ClasseStatus&) const = default;
};
ClasseStatus ClassificaStatus(int status);

// {"errorCode":"404","status":"Erro","message":texto} as text.
std::string RetornaJsonErro(const std::string& texto);

class TConexao {
public:
    // Connects with the "SERVER NAME", "USER NAME", "PASSWORD" and "DEFAULT
    // COMPANY" of the library's "Data_Base" and enables the role; raises when
    // it cannot.
    TConexao();
    explicit TConexao(const qk::db::TStringList& parametrosBanco);
    ~TConexao();
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    std::string RequestJson(const std::string& ANomeApi, const std::string& AOperacao, const std::string& AServico,
                            const std::string& Aid_integracao, const ordered_json& AJson, int& AStatusCode,
                            const std::string& AMetodoLog, const std::string& AJsonRetorno);
    bool RecursoHabilitado(const std::string& ANomeApi, const std::string& ANomeRecurso);
    std::string RetornaNomeServico(const std::string& ANomeApi, const std::string& ANomeRecurso);

    // Records one call (nothing when the service has no resource row).
    void GravaLog(const std::string& servico, const std::string& letraLog, int status, const std::string& chave,
                  const std::string& jsonEnvio, const std::string& retorno, const std::string& nomeApi,
                  const std::optional<std::string>& mensagem = std::nullopt);

    // The client's own connection.
    qk::db::Connection& Conexao() { return *conexao_; }
    const qk::http::Options& OpcoesHttp() const { return opcoesHttp_; }

    struct ConexaoDaSessao;

private:
    std::string RetornaNomeRecurso(const std::string& nomeApi, const std::string& servico);
    void GravaLogNaConexao(const std::string& servico, const std::string& letraLog, int status,
                           const std::string& chave, const std::string& jsonEnvio, const std::string& retorno,
                           const std::string& nomeApi, const std::optional<std::string>& mensagem);
    // Runs `uso` on the client's connection; a database error marks the connection as not to be used again.
    template <class Uso> auto NaConexao(Uso uso);

    std::unique_ptr<qk::db::Connection> propria_;   // a connection of this client alone
    std::shared_ptr<ConexaoDaSessao> sessao_;       // or the one kept for the session
    qk::db::Connection* conexao_ = nullptr;
    bool falhou_ = false;
    qk::http::Options opcoesHttp_;
};

} // namespace qk::catalogue
