/*
 * Stores and deletes purchase requests, each found by its year and number together. A save checks
 * the service order first, then opens the transaction and replaces the row: delete, insert, and an
 * optional second write of the warehouse. Small helpers turn "no value" (a code of 0 or less, an
 * empty text) into null on the way to the parameters. Nothing is kept between calls; each one
 * builds its own queries.
 */
#include "purchase_request/gravacao.h"

#include "frame/u_talvo.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "purchase_request/utilitarios.h"

namespace qk::purchase_request {

namespace {

// Looks the database up by name at each call and throws when it is not registered, so the
// transaction is never built on a null pointer.
qk::db::TDatabase& Banco() {
    qk::db::TDatabase* db = qk::db::TSession::Default().FindDatabase(qk::frame::kDataBase);
    if (!db) throw qk::Exception(std::string("Banco de dados \"") + qk::frame::kDataBase + "\" não encontrado.");
    return *db;
}

// Codes use 0 or less for "none": 0 and -1 become null, 12 stays 12.
Variant NuloSeNaoPositivo(double v) { return v <= 0 ? Variant() : Variant(v); }
Variant Texto(const std::string& s) { return s.empty() ? Variant() : Variant(s); }

} // namespace

// A null order is bound as null, which equals no row in SQL, so it gives nullopt just like an
// unknown or closed order. GravaSolicitacao uses only whether there is a result, not the text.
std::optional<std::string> DescricaoOrdemServico(const Variant& ordem) {
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("select /*PRG #1597*/ os.descricao_ordem_servico from talvo_man.ordem_servico os");
    q->SQL().Add(" where os.sequencial_ordem_servico = :ordem");
    q->SQL().Add("   and os.data_pre_encerramento is null and os.data_encerramento is null");
    q->ParamByName("ordem").SetValue(ordem.IsNull() ? Variant() : Variant(ordem.AsInteger()));
    q->Open();
    if (q->IsEmpty()) return std::nullopt;
    return q->FieldByName("descricao_ordem_servico").AsString();
}

void GravaSolicitacao(const SolicitacaoGravada& s, bool atualizaAlmoxarifado) {
    // This flag decides three things that must agree: the service order check, the extra column
    // with its placeholder, and the binding of that parameter.
    const bool direta = s.tipo == 2;
    // A direct application without a service order passes; only an order that is named has to be
    // open. The check stands before the transaction, so a refusal has nothing to undo.
    if (direta && !s.ordemServico.IsNull() && !DescricaoOrdemServico(s.ordemServico))
        throw qk::Exception(kOrdemServicoEncerrada);
    qk::db::Transaction t(Banco(), "QK_SOLICITACAO");

    // For a new request this matches no row and does nothing; for a stored one it clears the way
    // for the insert under the same key.
    auto del = qk::frame::NovaQuery();
    del->SQL().Add("DELETE /*PRG# 2075*/ FROM TALVO_MAT.Solicitacao_Compra");
    del->SQL().Add(" WHERE Numero_Solicitacao = :numero_solicitacao");
    del->SQL().Add("   AND Ano_Solicitacao = :ano_solicitacao");
    del->ParamByName("numero_solicitacao").SetAsFloat(s.numero);
    del->ParamByName("ano_solicitacao").SetAsFloat(s.ano);
    del->ExecSQL();

    auto ins = qk::frame::NovaQuery();
    ins->SQL().Add(" insert into /*PRG# 1599*/ TALVO_MAT.SOLICITACAO_COMPRA ");
    // The column list here and the value list below run in the same order, and both get their
    // service order entry under the same condition. Changing one list without the other makes the
    // statement fail or shifts values into wrong columns.
    ins->SQL().Add(" (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, "
                   "CODIGO_OBJETO_CUSTO_ORCAMENTO, APROVADO, ");
    ins->SQL().Add(" DATA, QUANTIDADE, PREVISAO_ENTREGA, OBSERVACAO, CODIGO_FUNCIONARIO, CODIGO_UNIDADE_MEDIDA, "
                   "CODIGO_EMPRESA, USO_INTERNO, MARCA, TIPO, FORMA, PRIORIDADE, CODIGO_ALMOXARIFADO" +
                   EscolheValor(Variant(direta), Variant(", SEQUENCIAL_ORDEM_SERVICO"), Variant("")).AsString() + ") ");
    ins->SQL().Add(" Values ");
    ins->SQL().Add(" (:ANO_SOLICITACAO, :NUMERO_SOLICITACAO, :CODIGO_EMPENHO, :CODIGO_OBJETO_CUSTO, :CODIGO_MATERIAL, "
                   ":CODIGO_OBJETO_CUSTO_ORCAMENTO, :APROVADO, ");
    ins->SQL().Add(" :DATA, :QUANTIDADE, :PREVISAO_ENTREGA, :OBSERVACAO, :CODIGO_FUNCIONARIO, :CODIGO_UNIDADE_MEDIDA, "
                   ":CODIGO_EMPRESA, :USO_INTERNO, :MARCA, :TIPO, :FORMA, :PRIORIDADE, :CODIGO_ALMOXARIFADO" +
                   EscolheValor(Variant(direta), Variant(", :SEQUENCIAL_ORDEM_SERVICO"), Variant("")).AsString() +
                   ") ");
    ins->ParamByName("ANO_SOLICITACAO").SetAsFloat(s.ano);
    ins->ParamByName("NUMERO_SOLICITACAO").SetAsFloat(s.numero);
    // The type is set explicitly because the value may be null, and a null carries no type of its
    // own.
    ins->ParamByName("CODIGO_EMPENHO").SetDataType(qk::db::TFieldType::ftFloat);
    ins->ParamByName("CODIGO_EMPENHO").SetValue(NuloSeNaoPositivo(s.empenho));
    ins->ParamByName("CODIGO_OBJETO_CUSTO").SetDataType(qk::db::TFieldType::ftFloat);
    // Both cost object columns are fed from the same field: a value of 0 is stored as null here
    // and as 0 in CODIGO_OBJETO_CUSTO_ORCAMENTO.
    ins->ParamByName("CODIGO_OBJETO_CUSTO").SetValue(NuloSeNaoPositivo(s.objetoCustoOrcamento));
    ins->ParamByName("CODIGO_MATERIAL").SetAsFloat(s.material);
    ins->ParamByName("CODIGO_OBJETO_CUSTO_ORCAMENTO").SetAsFloat(s.objetoCustoOrcamento);
    ins->ParamByName("APROVADO").SetValue(Texto(s.aprovado));
    ins->ParamByName("DATA").SetAsDateTime(s.data);
    ins->ParamByName("QUANTIDADE").SetAsFloat(s.quantidade);
    if (s.previsaoEntrega.IsNull()) {
        ins->ParamByName("PREVISAO_ENTREGA").SetDataType(qk::db::TFieldType::ftDateTime);
        ins->ParamByName("PREVISAO_ENTREGA").SetValue(Variant());
    } else {
        ins->ParamByName("PREVISAO_ENTREGA").SetAsDateTime(s.previsaoEntrega.AsDateTime());
    }
    ins->ParamByName("OBSERVACAO").SetValue(Texto(s.observacao));
    ins->ParamByName("CODIGO_FUNCIONARIO").SetAsFloat(s.funcionario);
    ins->ParamByName("CODIGO_UNIDADE_MEDIDA").SetValue(Texto(s.unidade));
    ins->ParamByName("CODIGO_EMPRESA").SetAsFloat(s.empresa);
    ins->ParamByName("USO_INTERNO").SetValue(Texto(s.usoInterno));
    ins->ParamByName("MARCA").SetValue(Texto(s.marca));
    ins->ParamByName("TIPO").SetAsFloat(s.tipo);
    ins->ParamByName("FORMA").SetAsFloat(s.forma);
    ins->ParamByName("PRIORIDADE").SetAsInteger(s.prioridade ? 1 : 0);
    ins->ParamByName("CODIGO_ALMOXARIFADO").SetAsFloat(s.almoxarifado);
    // The parameter exists only when the extra placeholder was added above, so it must not be
    // asked for otherwise.
    if (direta) ins->ParamByName("SEQUENCIAL_ORDEM_SERVICO").SetValue(s.ordemServico);
    ins->ExecSQL();

    if (atualizaAlmoxarifado) {
        auto up = qk::frame::NovaQuery();
        up->SQL().Add("UPDATE /*PRG# 1599*/ TALVO_MAT.SOLICITACAO_COMPRA SET CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO");
        up->SQL().Add("WHERE ANO_SOLICITACAO = :ANO_SOLICITACAO AND NUMERO_SOLICITACAO = :NUMERO_SOLICITACAO");
        up->ParamByName("CODIGO_ALMOXARIFADO").SetAsFloat(s.almoxarifado);
        up->ParamByName("ANO_SOLICITACAO").SetAsFloat(s.ano);
        up->ParamByName("NUMERO_SOLICITACAO").SetAsFloat(s.numero);
        up->ExecSQL();
    }
    // Must stay the last step: an exception in any statement above skips it, and the delete is
    // then not kept either.
    t.Commit();
}

// Opens no transaction of its own; a year and number that are not stored delete nothing and raise
// no error.
void ExcluiSolicitacao(double ano, double numero) {
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("DELETE /*PRG# 2075*/ from TALVO_MAT.Solicitacao_Compra");
    q->SQL().Add("WHERE Numero_Solicitacao = :numero AND Ano_Solicitacao = :Ano");
    q->ParamByName("numero").SetAsFloat(numero);
    q->ParamByName("Ano").SetAsFloat(ano);
    q->ExecSQL();
}

} // namespace qk::purchase_request
