#pragma once
// TProdutos and TFamilia: the posts that publish a changed material or family
// to the webhook service, inside the caller's transaction (the record is read
// on "Data_Base", so the post sees what is about to be committed). Each post
// makes its client (TConexao), whose connection the session keeps for the
// next post (webhooks_api_conn.h). The result is "OK" on
// success, otherwise the failure's text; the caller fails with it.
//
//   TProdutos produtos;
//   if (const std::string r = produtos.Post_Produto("1001", "U", "N"); r != "OK") throw …;
#include <string>

#include "catalogue/webhooks_api_conn.h"
#include "platform/db/dataset.h"

namespace qk::catalogue {

inline constexpr const char* kApiWebhooks = "VelmorinWebhooks";

// The envelope of a post: documento, operacao, id_integracao (the code as a
// JSON number, "." as decimal separator) and dados (one object per row of
// `payload`, a query already open; numbers as JSON numbers, an empty value
// as 0 or "").
ordered_json EnvelopeWebhook(const std::string& documento, const std::string& operacao, const std::string& codigo,
                             qk::db::TDataSet& payload);

class TProdutos {
public:
    std::string Post_Produto(const std::string& AId_Produto, const std::string& AOperacao,
                             const std::string& AJsonRetorno);
};

class TFamilia {
public:
    std::string Post_Familia(const std::string& Aid_Familia, const std::string& AOperacao,
                             const std::string& AJsonRetorno);
};

} // namespace qk::catalogue
