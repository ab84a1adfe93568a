/*
 * Carries out the follow-up work of a material's save with queries of its own and, last, hands the
 * material to the webhook. The count and the default check take their answers from the tables, so
 * they see what the save has written there and not what a dataset still holds in memory. The
 * webhook step is steered by the caller's signal record, which it changes after a successful post,
 * so a repeated call with the same record posts nothing.
 */
#include "catalogue/gravacao_material.h"

#include "catalogue/webhooks_api_posts.h"
#include "frame/u_talvo.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"

namespace qk::catalogue {

namespace {

// The code travels as plain digits: 1250.0 gives "1250", without decimals or separators.
std::string TextoCodigo(double codigo) { return qk::FormatFloat("0", codigo); }

} // namespace

int ContaFornecedoresMaterial(double codigoMaterial) {
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("SELECT /*PRG# 1733*/ count(*) FROM TALVO_MAT.V_MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL = :codigo_material");
    q->ParamByName("codigo_material").SetAsFloat(codigoMaterial);
    q->Open();
    return int(q->Fields(0).AsInteger());
}

// The NOT EXISTS test lets the call be repeated: with suppliers 3 and 5 listed and 3 already on
// the material, it inserts 5 and returns 1, and the next call returns 0.
int64_t AdicionaFornecedoresFamiliaGrupo(qk::db::TDataSet& m) {
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("INSERT /*PRG# 1733*/ INTO TALVO_MAT.Material_Fornecedor (sequencial_material_fornecedor, codigo_fornecedor, codigo_material, ");
    q->SQL().Add("descricao, codigo_unidade_medida, codigo_material_fornecedor) ");
    q->SQL().Add("SELECT talvo_mat.sq_material_fornecedor.nextval, gf.codigo_fornecedor, :codigo_material, ");
    q->SQL().Add(":descricao, :codigo_unidade_medida, :codigo_material ");
    q->SQL().Add("FROM TALVO_MAT.Grupo_Fornecedor gf ");
    q->SQL().Add("WHERE gf.codigo_familia = :codigo_familia ");
    q->SQL().Add("AND gf.codigo_grupo   = :codigo_grupo ");
    q->SQL().Add("AND NOT EXISTS (select 1 from talvo_mat.material_fornecedor mf ");
    q->SQL().Add("where mf.codigo_material            = :codigo_material ");
    q->SQL().Add("and mf.codigo_fornecedor          = gf.codigo_fornecedor) ");
    q->ParamByName("codigo_familia").SetAsFloat(m.FieldByName("CODIGO_FAMILIA").AsFloat());
    q->ParamByName("codigo_grupo").SetAsFloat(m.FieldByName("CODIGO_GRUPO").AsFloat());
    q->ParamByName("descricao").SetAsString(m.FieldByName("NOME").AsString());
    q->ParamByName("codigo_unidade_medida").SetAsString(m.FieldByName("CODIGO_UNIDADE_MEDIDA").AsString());
    q->ParamByName("codigo_material").SetAsFloat(m.FieldByName("CODIGO_MATERIAL").AsFloat());
    q->ExecSQL();
    return q->RowsAffected();
}

bool TemConversaoDefault(double codigoMaterial) {
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("SELECT /*PRG# 1733*/ * FROM TALVO_MAT.Conversao_Unidade ");
    q->SQL().Add("WHERE (codigo_material = :material");
    q->SQL().Add("  AND  unidade_default = 1)");
    q->ParamByName("material").SetAsFloat(codigoMaterial);
    q->Open();
    return !q->IsEmpty();
}

void PublicaMaterial(double codigoMaterial, SinaisWebHooks& sinais) {
    if (!qk::frame::RecursoIntegracaoHabilitado(kApiWebhooks, "Produtos")) return;
    if (sinais.tipoOperacao != "I" && sinais.tipoOperacao != "U") return;
    if (sinais.enviaWebHooks != "S") return;
    std::string falha;
    try {
        TProdutos produtos;
        const std::string r = produtos.Post_Produto(TextoCodigo(codigoMaterial), sinais.tipoOperacao, "N");
        if (r == "OK") sinais.enviaWebHooks = "N";
        else falha = r;
    } catch (const qk::EAbort&) {
        // An abort passes through unchanged; the handler below would turn it into a webhook error
        // message.
        throw;
    } catch (const std::exception& e) {
        falha = e.what();
    }
    // Raised outside the try block, so that the handler above cannot catch it in turn.
    if (!falha.empty()) throw qk::Exception(kMsgErroWebHooks + falha);
}

} // namespace qk::catalogue
