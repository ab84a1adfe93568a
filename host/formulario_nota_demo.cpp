/*
 * Keeps the incoming invoices in one query with cached updates, so that edits show in the form
 * before the database has them. The constructor puts the borrowed connection behind a database
 * name, builds the SELECT and its UPDATE and opens the query on the first row; Altera then posts
 * into the cache, Grava applies it and Cancela drops it. Atualiza closes and reopens the query, so
 * pending changes are carried across as a list and posted again. The sequence number identifies an
 * invoice throughout.
 */
#include "host/formulario_nota_demo.h"

#include "platform/db/fields.h"

namespace qk::host {
namespace {

constexpr const char* kSequencial = "SEQUENCIAL_NOTA_ENTRADA";
// The columns the form lets the user change: the ones the layouts read.
constexpr const char* kAlteraveis[] = {"CODIGO_CLIENTE", "SEQUENCIAL_TRANSPORTADORA", "ID_PROPRIEDADE_RURAL"};

} // namespace

FormularioNotaDemo::FormularioNotaDemo(db::Connection& conexao, std::optional<double> sequencial) {
    banco_.SetDatabaseName("Data_Base");
    banco_.SetHandle(&conexao);
    notas_.Name = "Q_NotasEntrada";
    notas_.Session = &sessao_;
    notas_.DatabaseName = "Data_Base";
    notas_.SQL().Add("SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.CODIGO_EMPRESA,");
    // DECODE matches NULL with NULL: company 3 without an EMPRESA row shows as "3", otherwise as
    // "3 - " and its name.
    notas_.SQL().Add("       DECODE(E.CODIGO_EMPRESA, NULL, TO_CHAR(N.CODIGO_EMPRESA),");
    notas_.SQL().Add("              N.CODIGO_EMPRESA || ' - ' || NVL(E.NOME_FANTASIA, E.RAZAO_SOCIAL)) EMPRESA,");
    notas_.SQL().Add("       F.RAZAO_SOCIAL FORNECEDOR, N.DATA_EMISSAO, N.VALOR_TOTAL,");
    notas_.SQL().Add("       DECODE(N.USO_INTERNO, NULL, 'Não', 'Sim') IMPRESSA,");
    notas_.SQL().Add("       N.CODIGO_CLIENTE, N.SEQUENCIAL_TRANSPORTADORA, N.ID_PROPRIEDADE_RURAL");
    notas_.SQL().Add("  FROM TALVO_MAT.NOTA_ENTRADA N, TALVO_MAT.FORNECEDOR F, TALVO_FIS.EMPRESA E");
    // The outer joins (+) keep an invoice in the list when its supplier or company is not found.
    notas_.SQL().Add(" WHERE F.CODIGO_FORNECEDOR(+) = N.CODIGO_FORNECEDOR");
    notas_.SQL().Add("   AND E.CODIGO_EMPRESA(+) = N.CODIGO_EMPRESA");
    if (sequencial) notas_.SQL().Add("   AND N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL");
    notas_.SQL().Add(" ORDER BY N.SEQUENCIAL_NOTA_ENTRADA");
    // The parameter exists only when the condition was added to the text above, hence the same
    // test.
    if (sequencial) notas_.ParamByName("SEQUENCIAL").SetAsFloat(*sequencial);
    atualizacao_.Name = "Upd_NotasEntrada";
    atualizacao_.ModifySQL.Add("UPDATE TALVO_MAT.NOTA_ENTRADA");
    atualizacao_.ModifySQL.Add("   SET CODIGO_CLIENTE = :CODIGO_CLIENTE,");
    atualizacao_.ModifySQL.Add("       SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA,");
    atualizacao_.ModifySQL.Add("       ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL");
    atualizacao_.ModifySQL.Add(" WHERE SEQUENCIAL_NOTA_ENTRADA = :OLD_SEQUENCIAL_NOTA_ENTRADA");
    notas_.SetCachedUpdates(true);
    notas_.SetUpdateObject(&atualizacao_);
    notas_.Open();
    notas_.First();
}

FormularioNotaDemo::~FormularioNotaDemo() {
    // Members are destroyed in reverse order of declaration, so atualizacao_ goes before notas_;
    // the query must let go of it first.
    notas_.SetUpdateObject(nullptr);
    notas_.Close();
}

double FormularioNotaDemo::IdPropriedadeRural() const {
    if (!notas_.Active() || notas_.RecNo() == 0) return 0;
    return notas_.FieldByName("ID_PROPRIEDADE_RURAL").AsFloat();
}

bool FormularioNotaDemo::Posiciona(double sequencial) {
    notas_.CheckBrowseMode();
    return notas_.Locate(kSequencial, Variant(sequencial));
}

double FormularioNotaDemo::SequencialAtual() const {
    if (!notas_.Active() || notas_.RecNo() == 0) return 0;
    return notas_.FieldByName(kSequencial).AsFloat();
}

void FormularioNotaDemo::Altera(const EscolhasFormulario& e) {
    const double valores[] = {e.cliente, e.transportadora, e.propriedade};
    notas_.Edit();
    // Zero is written like any other value; only negatives are skipped. {2, -1, -1} changes
    // CODIGO_CLIENTE alone.
    for (size_t i = 0; i < 3; ++i)
        if (valores[i] >= 0) notas_.FieldByName(kAlteraveis[i]).SetAsFloat(valores[i]);
    notas_.Post();
}

bool FormularioNotaDemo::AlteracoesPendentes() {
    if (!notas_.Active()) return false;
    // An edit not yet posted is not in the cache, so it has to be asked for separately.
    return (notas_.Editing() && notas_.Modified()) || notas_.UpdatesPending();
}

void FormularioNotaDemo::Grava() {
    notas_.CheckBrowseMode();
    if (!notas_.UpdatesPending()) return;
    // If ApplyUpdates throws, CommitUpdates is not reached and the cache keeps the changes.
    notas_.ApplyUpdates();
    notas_.CommitUpdates();
}

void FormularioNotaDemo::Cancela() {
    // The record being edited is dropped first, then the changes already posted to the cache.
    notas_.Cancel();
    notas_.CancelUpdates();
}

std::vector<AlteracaoPendente> FormularioNotaDemo::AlteracoesNaoGravadas() {
    notas_.CheckBrowseMode();
    std::vector<AlteracaoPendente> pendentes;
    if (!notas_.UpdatesPending()) return pendentes;
    const db::TBookmark onde = notas_.GetBookmark();
    notas_.DisableControls();
    for (notas_.First(); !notas_.Eof(); notas_.Next()) {
        if (notas_.UpdateStatus() == db::TUpdateStatus::usUnmodified) continue;
        AlteracaoPendente p;
        p.sequencial = notas_.FieldByName(kSequencial).AsFloat();
        for (size_t i = 0; i < 3; ++i) p.valores[i] = notas_.FieldByName(kAlteraveis[i]).Value();
        pendentes.push_back(p);
    }
    if (onde) notas_.GotoBookmark(onde);
    notas_.EnableControls();
    return pendentes;
}

void FormularioNotaDemo::Atualiza() { Atualiza(AlteracoesNaoGravadas()); }

void FormularioNotaDemo::Atualiza(const std::vector<AlteracaoPendente>& manter) {
    notas_.CheckBrowseMode();
    // Noted before Close, which loses the position; 0 means there was no current invoice.
    const double atual = SequencialAtual();
    notas_.DisableControls();
    try {
        notas_.Close();
        notas_.Open();
        for (const AlteracaoPendente& p : manter) {
            // An invoice that the new reading no longer brings is skipped, and its pending change
            // goes with it.
            if (!notas_.Locate(kSequencial, Variant(p.sequencial))) continue;
            notas_.Edit();
            for (size_t i = 0; i < 3; ++i) notas_.FieldByName(kAlteraveis[i]).SetValue(p.valores[i]);
            notas_.Post();
        }
        if (atual == 0 || !notas_.Locate(kSequencial, Variant(atual))) notas_.First();
    } catch (...) {
        // Balances DisableControls on failure too; otherwise attached controls would stay frozen.
        notas_.EnableControls();
        throw;
    }
    notas_.EnableControls();
}

} // namespace qk::host
