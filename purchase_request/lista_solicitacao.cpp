/*
 * Keeps the request lines in an in-memory dataset and converts between its rows and
 * LinhaSolicitacao values. The constructor only prepares the query; Limpa opens it, and Acrescenta
 * does so by itself when it is still closed. Reading a line, rewriting it and removing it all work
 * through the dataset's current record, so each of them moves that shared position. Escreve and
 * operator[] are mirror images: a field added to one has to be added to the other or it is lost on
 * a round trip.
 */
#include "purchase_request/lista_solicitacao.h"

#include <QString>

#include "frame/u_talvo.h"

namespace qk::purchase_request {

namespace {

// The list's fields as the request table has them; dates are day counts.
const char* const kModelo[] = {
    "SELECT /*PRG# 2075*/ 0.0 ANO_SOLICITACAO, 0.0 NUMERO_SOLICITACAO, 0.0 CODIGO_EMPENHO,",
    "       0.0 CODIGO_OBJETO_CUSTO, 0.0 CODIGO_OBJETO_CUSTO_ORCAMENTO, 0.0 ANO_PROCESSO_COMPRA, 0.0 NUMERO_PROCESSO,",
    "       0.0 PREVISAO_ENTREGA, 0.0 DATA, 0.0 CODIGO_EMPRESA, ' ' OBSERVACAO, ' ' CODIGO_UNIDADE_MEDIDA,",
    "       0.0 CODIGO_FUNCIONARIO, 0.0 CODIGO_MATERIAL, ' ' NOME, 0.0 ESTOQUE_ATUAL, 0.0 MEDIA_CONSUMO,",
    "       0.0 SUGESTAO_COMPRA, 0.0 QUANTIDADE, ' ' APROVADO, ' ' AUTORIZANTE, ' ' MARCA, 0.0 CODIGO_USUARIO,",
    "       0.0 CODIGO_ANTIGO, 0.0 TIPO, 0.0 FORMA, 0.0 PRIORIDADE, ' ' USO_INTERNO, 0.0 CODIGO_ALMOXARIFADO,",
    "       0.0 SEQUENCIAL_ORDEM_SERVICO, ' ' DESCRICAO_ORDEM_SERVICO",
    "  FROM DUAL",
};

// Keeps null apart from 0: a missing code clears the field instead of storing a zero. Le is the
// reverse.
void Poe(qk::db::TDataSet& q, const char* campo, const Variant& v) {
    if (v.IsNull())
        q.FieldByName(campo).Clear();
    else
        q.FieldByName(campo).SetAsFloat(v.AsFloat());
}
Variant Le(qk::db::TDataSet& q, const char* campo) {
    auto& f = q.FieldByName(campo);
    return f.IsNull() ? Variant() : Variant(f.AsFloat());
}

} // namespace

// The cut is made on a QString, not on the UTF-8 bytes: "ã" takes two bytes but counts as one
// character, so an accented letter is not split in half.
std::string CortaNome(const std::string& nome) {
    return QString::fromStdString(nome).left(kTamanhoNome).toStdString();
}

ListaSolicitacao::ListaSolicitacao() {
    Q_Solicitacao_Compra.Name = "Q_Solicitacao_Compra";
    Q_Solicitacao_Compra.DatabaseName = qk::frame::kDataBase;
    for (const char* l : kModelo) Q_Solicitacao_Compra.SQL().Add(l);
    Q_Solicitacao_Compra.SetCachedUpdates(true);
}

// The count is read once and the first row is deleted that many times: with 3 lines the loop runs
// for n = 3, 2, 1. Just after opening, the row it removes is the template's.
void ListaSolicitacao::Limpa() {
    auto& q = Q_Solicitacao_Compra;
    if (!q.Active()) q.Open();
    for (int n = q.RecordCount(); n > 0; --n) {
        q.First();
        q.Delete();
    }
}

void ListaSolicitacao::Cancela() {
    if (!Q_Solicitacao_Compra.Active()) return;
    Q_Solicitacao_Compra.CancelUpdates();
    // Undoing the cached changes also undoes the cached delete of the template row, so the list
    // has to be emptied again.
    Limpa();
}

// A closed list counts as empty, so the size can be asked before the first Limpa.
size_t ListaSolicitacao::size() {
    return Q_Solicitacao_Compra.Active() ? size_t(Q_Solicitacao_Compra.RecordCount()) : 0;
}

LinhaSolicitacao ListaSolicitacao::operator[](size_t i) {
    auto& q = Q_Solicitacao_Compra;
    // Record numbers start at 1: index 0 is record 1. The index is not checked here; the caller
    // keeps it below size().
    q.SetRecNo(int(i) + 1);
    LinhaSolicitacao l;
    auto n = [&](const char* campo) { return q.FieldByName(campo).AsFloat(); };
    auto t = [&](const char* campo) { return q.FieldByName(campo).AsString(); };
    l.ano = n("ANO_SOLICITACAO");
    l.numero = n("NUMERO_SOLICITACAO");
    l.empresa = n("CODIGO_EMPRESA");
    l.material = n("CODIGO_MATERIAL");
    l.nome = t("NOME");
    l.unidade = t("CODIGO_UNIDADE_MEDIDA");
    l.funcionario = n("CODIGO_FUNCIONARIO");
    l.quantidade = n("QUANTIDADE");
    l.almoxarifado = n("CODIGO_ALMOXARIFADO");
    l.tipo = int(n("TIPO"));
    l.forma = int(n("FORMA"));
    l.prioridade = int(n("PRIORIDADE"));
    l.aprovado = t("APROVADO");
    l.marca = t("MARCA");
    l.observacao = t("OBSERVACAO");
    l.usoInterno = t("USO_INTERNO");
    l.empenho = Le(q, "CODIGO_EMPENHO");
    // The line's cost object travels in the ORCAMENTO column; CODIGO_OBJETO_CUSTO of the template
    // is neither read nor written here.
    l.objetoCusto = Le(q, "CODIGO_OBJETO_CUSTO_ORCAMENTO");
    l.ordemServico = Le(q, "SEQUENCIAL_ORDEM_SERVICO");
    const Variant previsao = Le(q, "PREVISAO_ENTREGA");
    // The field holds a day count, so it is turned back into a date value; a null stays null and
    // does not become day 0.
    l.previsaoEntrega = previsao.IsNull() ? Variant() : Variant::FromDateTime(previsao.AsFloat());
    l.data = n("DATA");
    l.estoqueAtual = n("ESTOQUE_ATUAL");
    l.mediaConsumo = n("MEDIA_CONSUMO");
    l.sugestaoCompra = n("SUGESTAO_COMPRA");
    return l;
}

// Fills the current record only. The caller must have put the dataset in append or edit state
// before and must post afterwards.
void ListaSolicitacao::Escreve(const LinhaSolicitacao& l) {
    auto& q = Q_Solicitacao_Compra;
    auto n = [&](const char* campo, double v) { q.FieldByName(campo).SetAsFloat(v); };
    auto t = [&](const char* campo, const std::string& v) { q.FieldByName(campo).SetAsString(v); };
    n("ANO_SOLICITACAO", l.ano);
    n("NUMERO_SOLICITACAO", l.numero);
    n("CODIGO_EMPRESA", l.empresa);
    n("CODIGO_MATERIAL", l.material);
    t("NOME", CortaNome(l.nome));
    t("CODIGO_UNIDADE_MEDIDA", l.unidade);
    n("CODIGO_FUNCIONARIO", l.funcionario);
    n("QUANTIDADE", l.quantidade);
    n("CODIGO_ALMOXARIFADO", l.almoxarifado);
    n("TIPO", l.tipo);
    n("FORMA", l.forma);
    n("PRIORIDADE", l.prioridade);
    t("APROVADO", l.aprovado);
    t("MARCA", l.marca);
    t("OBSERVACAO", l.observacao);
    t("USO_INTERNO", l.usoInterno);
    Poe(q, "CODIGO_EMPENHO", l.empenho);
    Poe(q, "CODIGO_OBJETO_CUSTO_ORCAMENTO", l.objetoCusto);
    Poe(q, "SEQUENCIAL_ORDEM_SERVICO", l.ordemServico);
    Poe(q, "PREVISAO_ENTREGA", l.previsaoEntrega.IsNull() ? Variant() : Variant(l.previsaoEntrega.AsDateTime()));
    n("DATA", l.data);
    n("ESTOQUE_ATUAL", l.estoqueAtual);
    n("MEDIA_CONSUMO", l.mediaConsumo);
    n("SUGESTAO_COMPRA", l.sugestaoCompra);
}

size_t ListaSolicitacao::Acrescenta(const LinhaSolicitacao& linha) {
    if (!Q_Solicitacao_Compra.Active()) Limpa();
    Q_Solicitacao_Compra.Append();
    Escreve(linha);
    Q_Solicitacao_Compra.Post();
    // After Post the new row is the current record; record 3 gives index 2.
    return size_t(Q_Solicitacao_Compra.RecNo() - 1);
}

void ListaSolicitacao::Regrava(size_t i, const LinhaSolicitacao& linha) {
    Q_Solicitacao_Compra.SetRecNo(int(i) + 1);
    Q_Solicitacao_Compra.Edit();
    Escreve(linha);
    Q_Solicitacao_Compra.Post();
}

// The lines behind the removed one move up: after removing index 1 of three, the former index 2 is
// index 1, so indexes held by the caller are out of date.
void ListaSolicitacao::Remove(size_t i) {
    Q_Solicitacao_Compra.SetRecNo(int(i) + 1);
    Q_Solicitacao_Compra.Delete();
    if (!Q_Solicitacao_Compra.IsEmpty()) Q_Solicitacao_Compra.First();
}

} // namespace qk::purchase_request
