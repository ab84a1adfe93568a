/*
 * Applies the rules that tie a request line's account (empenho) and cost object together.
 * Functions named Sai... check one value and fill in its description; VerificaGravacao runs the
 * checks again before a save, and PreSelecionaEmpenho proposes an account. They change the
 * LinhaVerba and Verba they are given and return a Resultado with messages and a stop flag, so a
 * rule that fails is reported, not thrown. Much depends on planoContasUnificado: with 1, accounts
 * are matched against the chart of accounts, the company and the material's group.
 * Verba.verificaEmpenho carries state between calls, telling SaiEmpenho whether to look the
 * account up.
 */
#include "purchase_request/regras_verba.h"

#include <memory>

#include "frame/u_talvo.h"
#include "platform/db/query.h"
#include "purchase_request/utilitarios.h"

namespace qk::purchase_request {

using qk::db::TQuery;
using qk::frame::NovaQuery;

namespace {

// An accounting account `c` in the scope of :CODIGO_EMPRESA without sub-accounts.
constexpr const char* kContaValida =
    "   AND (c.codigo_empresa = :CODIGO_EMPRESA"
    "        OR c.codigo_empresa IN (SELECT f.codigo_empresa FROM talvo_fis.filial f"
    "                                 WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA))"
    "   AND talvo_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) = 0";

// Returns the query already open. The text is added before the values are bound, because the
// parameters come from the statement; each name given must occur in it.
std::unique_ptr<TQuery> Abre(std::initializer_list<std::string> linhas,
                             std::initializer_list<std::pair<const char*, Variant>> parametros) {
    auto q = NovaQuery();
    for (const std::string& l : linhas) q->SQL().Add(l);
    for (const auto& [nome, valor] : parametros) q->ParamByName(nome).SetValue(valor);
    q->Open();
    return q;
}

// A number 0 is not empty here, only null and empty text are. An account of 0 therefore passes the
// early returns and is looked up like any other code.
bool Vazio(const Variant& v) { return v.IsNull() || (v.type() == Variant::Type::Text && v.AsString().empty()); }
double Numero(const Variant& v) { return v.IsNull() ? 0 : v.AsFloat(); }
// Codes are bound as whole numbers.
Variant Inteiro(const Variant& v) { return Vazio(v) ? Variant() : Variant(v.AsInteger()); }

Mensagem Erro(std::string t) { return {std::move(t), Caixa::Erro}; }
Mensagem Aviso(std::string t) { return {std::move(t), Caixa::Advertencia}; }

// Messages keep their order, and a stop raised by either side stays raised.
void Junta(Resultado& a, Resultado&& b) {
    for (auto& m : b.mensagens) a.mensagens.push_back(std::move(m));
    a.interrompe = a.interrompe || b.interrompe;
}

// The description of a budget account or cost object; empty for none.
std::string Descricao(const char* tabela, const char* chave, const Variant& codigo) {
    // Avoids a lookup for no code; a row without a description also gives an empty text.
    if (Vazio(codigo)) return {};
    const Variant d = qk::frame::RetornaCampo(tabela, "DESCRICAO", chave, "", Variant(codigo.AsInteger()));
    return d.IsNull() ? std::string() : d.AsString();
}

// The family and group of the line's material.
std::pair<double, double> FamiliaGrupo(double material) {
    auto q = Abre({"SELECT /*PRG #1597*/ codigo_familia, codigo_grupo FROM TALVO_MAT.Material",
                   " WHERE codigo_material = :material"},
                  {{"material", Variant(material)}});
    return {Numero(q->FieldByName("codigo_familia").Value()), Numero(q->FieldByName("codigo_grupo").Value())};
}

// With filtra, asks whether the line's account is among those the group may use; without it, lists
// them all. An empty result of the first form means the account is not allowed.
std::unique_ptr<TQuery> ContasDoGrupo(const LinhaVerba& linha, const MaterialAtual& material, bool filtra) {
    auto q = NovaQuery();
    std::vector<std::string> sql = SqlContasDoGrupo();
    // Relies on the account condition being the last element of SqlContasDoGrupo. Blanking it also
    // removes :CODIGO_EMPENHO, which is why that parameter is bound only when filtering.
    if (!filtra) sql.back().clear();
    for (const std::string& l : sql) q->SQL().Add(l);
    q->ParamByName("CODIGO_EMPRESA").SetValue(Variant(linha.empresa));
    q->ParamByName("FAMILIA").SetValue(Variant(material.familia));
    q->ParamByName("GRUPO").SetValue(Variant(material.grupo));
    if (filtra) q->ParamByName("CODIGO_EMPENHO").SetValue(Inteiro(linha.empenho));
    q->Open();
    return q;
}

} // namespace

// Builds the list of accounts allowed for a material group as two halves that exclude each other.
// If the group has a configured account valid for the company, only such accounts come back,
// marked '1'; if it has none, every valid active account does, marked '0'. SaiEmpenho reads that
// mark to choose its message. Callers replace or blank the last element, so the :CODIGO_EMPENHO
// condition must stay last.
std::vector<std::string> SqlContasDoGrupo(bool palavra) {
    // An account may be configured in either of two tables; UNION merges them and drops
    // duplicates. The text is used twice, so both halves work from the same set.
    const std::string configuradas =
        "       SELECT g.codigo_empenho FROM talvo_mat.grupo_objeto_empenho g"
        "        WHERE g.codigo_familia = :FAMILIA AND g.codigo_grupo = :GRUPO"
        "       UNION"
        "       SELECT g.codigo_empenho FROM talvo_mat.grupo g"
        "        WHERE g.codigo_familia = :FAMILIA AND g.codigo_grupo = :GRUPO AND g.codigo_empenho IS NOT NULL";
    // kContaValida refers to the alias c. Inside NOT EXISTS that is the inner c, so the configured
    // accounts are tested there and not the row of the outer query. The word filter goes into the
    // '0' half only; configured accounts are listed whatever word is searched.
    return {
        "SELECT /*PRG# 1599*/ * FROM (",
        " SELECT e.descricao \"DESCRIÇÃO\", e.codigo_empenho \"CÓDIGO\", '0' mensagem",
        "   FROM talvo_ger.empenho e, talvo_fis.conta_contabil c",
        "  WHERE e.ativo = 1 AND e.tipo_empenho_financeiro = 1 AND c.conta = e.codigo_empenho",
        palavra ? "    AND e.descricao LIKE :WordSearch" : "",
        kContaValida,
        "    AND NOT EXISTS (SELECT 1 FROM talvo_fis.conta_contabil c",
        "                     WHERE c.conta IN (" + configuradas + ")",
        kContaValida + std::string(")"),
        " UNION",
        " SELECT e.descricao \"DESCRIÇÃO\", e.codigo_empenho \"CÓDIGO\", '1' mensagem",
        "   FROM talvo_ger.empenho e, talvo_fis.conta_contabil c",
        "  WHERE c.conta = e.codigo_empenho",
        "    AND e.codigo_empenho IN (" + configuradas + ")",
        kContaValida,
        ")",
        "WHERE \"CÓDIGO\" = :CODIGO_EMPENHO",
    };
}

// Only prepares the statement: the query is left closed, and :WordSearch is left for the caller to
// bind before opening.
void PreparaPesquisaObjetoCusto(qk::db::TQuery& q, const LinhaVerba& linha, const Verba& verba) {
    ContaContabil c;
    if (verba.planoContasUnificado == 1) c = LeContaContabil(linha.empenho, linha.empresa);
    // The list is narrowed to the account's own cost objects only when there is a choice among
    // them. With 3 linked objects the extra condition is added; with 0 or 1 it is not, and the
    // user's whole list is offered.
    const bool porConta = verba.planoContasUnificado == 1 && c.possuiObjetoCusto > 1;
    q.Close();
    q.SQL().Clear();
    q.SQL().Add("SELECT DISTINCT /*PRG# 1599*/ o.descricao \"Descrição\", o.codigo_objeto_custo \"Objeto de Custo\"");
    q.SQL().Add("  FROM talvo_ger.objeto_custo o");
    q.SQL().Add(" WHERE o.ativo = 1 AND o.descricao LIKE :WordSearch");
    // The user sees the cost objects assigned to them as an employee, plus the one on their own
    // employee record.
    q.SQL().Add("   AND (o.codigo_objeto_custo IN (SELECT ocf.codigo_objeto_custo");
    q.SQL().Add("          FROM talvo_ger.objeto_custo_funcionario ocf, talvo_rh.funcionario f");
    q.SQL().Add("         WHERE ocf.codigo_funcionario = f.codigo_funcionario AND f.username = :USUARIO)");
    q.SQL().Add("        OR o.codigo_objeto_custo IN (SELECT f.codigo_objeto_custo FROM talvo_rh.funcionario f");
    q.SQL().Add("                                      WHERE f.username = :USUARIO))");
    if (porConta)
        q.SQL().Add("   AND o.codigo_objeto_custo IN (SELECT x.codigo_objeto_custo FROM talvo_fis.conta_contabil_objeto_custo x"
                    " WHERE x.codigo_conta_contabil = :CONTA)");
    q.SQL().Add(" ORDER BY 1");
    q.ParamByName("USUARIO").SetAsString(UsuarioBanco());
    // :CONTA exists only if the condition above was added, so both depend on the same flag.
    if (porConta) q.ParamByName("CONTA").SetValue(c.codigoContaContabil);
}

// Prepares the account search without opening it; here too :WordSearch is left for the caller.
void PreparaPesquisaEmpenho(qk::db::TQuery& q, const LinhaVerba& linha, const Verba& verba,
                            const MaterialAtual& material) {
    q.Close();
    q.SQL().Clear();
    if (verba.planoContasUnificado == 1) {
        std::vector<std::string> sql = SqlContasDoGrupo(true);
        // The last element, the condition on one account, gives way to the sort order. A search
        // wants all the allowed accounts, and :CODIGO_EMPENHO disappears with it.
        sql.back() = " ORDER BY 1";
        for (const std::string& l : sql) q.SQL().Add(l);
        q.ParamByName("CODIGO_EMPRESA").SetAsFloat(linha.empresa);
        q.ParamByName("FAMILIA").SetAsFloat(material.familia);
        q.ParamByName("GRUPO").SetAsFloat(material.grupo);
    } else {
        q.SQL().Add("SELECT /*PRG# 1599*/ e.descricao \"DESCRIÇÃO\", e.codigo_empenho \"CÓDIGO\"");
        q.SQL().Add("  FROM talvo_ger.empenho e");
        q.SQL().Add(" WHERE e.ativo = 1 AND e.tipo_empenho_financeiro = 1 AND e.descricao LIKE :WordSearch");
        q.SQL().Add(" ORDER BY 1");
    }
}

// Finds the chart row for an account in the company itself or in a company that has it as a
// branch. If several match, the lowest codigo_conta_contabil wins through the sort. The cost
// object is filled only when exactly one is linked: one link gives its code, while 0 or 3 links
// give null. A null account matches nothing.
ContaContabil LeContaContabil(const Variant& empenho, double empresa) {
    auto q = Abre({"SELECT /*PRG# 1599*/ e.codigo_empenho, c.possui_centro_custo,",
                   "       (SELECT COUNT(*) FROM talvo_fis.conta_contabil_objeto_custo x",
                   "         WHERE x.codigo_conta_contabil = c.codigo_conta_contabil) possui_objeto_custo,",
                   "       (SELECT CASE WHEN COUNT(*) = 1 THEN MAX(x.codigo_objeto_custo) END",
                   "          FROM talvo_fis.conta_contabil_objeto_custo x",
                   "         WHERE x.codigo_conta_contabil = c.codigo_conta_contabil) codigo_objeto_custo,",
                   "       c.codigo_conta_contabil, c.conta",
                   "  FROM talvo_ger.empenho e, talvo_fis.conta_contabil c",
                   " WHERE e.codigo_empenho = :codigo_empenho AND e.codigo_empenho = c.conta",
                   "   AND (c.codigo_empresa = :codigo_empresa",
                   "        OR c.codigo_empresa IN (SELECT f.codigo_empresa FROM talvo_fis.filial f",
                   "                                 WHERE f.codigo_empresa_filial = :codigo_empresa))",
                   " ORDER BY c.codigo_conta_contabil"},
                  {{"codigo_empenho", Inteiro(empenho)}, {"codigo_empresa", Variant(empresa)}});
    ContaContabil c;
    // Callers get the struct as constructed, with existe not set by this function, instead of an
    // error.
    if (q->IsEmpty()) return c;
    c.existe = true;
    c.possuiCentroCusto = int(Numero(q->FieldByName("possui_centro_custo").Value()));
    c.possuiObjetoCusto = int(Numero(q->FieldByName("possui_objeto_custo").Value()));
    c.objetoCusto = q->FieldByName("codigo_objeto_custo").Value();
    c.codigoContaContabil = q->FieldByName("codigo_conta_contabil").Value();
    c.conta = q->FieldByName("conta").Value();
    if (!c.objetoCusto.IsNull())
        c.descricao = qk::frame::RetornaCampo("TALVO_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO", "",
                                              Variant(c.objetoCusto.AsInteger())).AsString();
    return c;
}

std::string RotuloEmpenho(int plano) { return plano == 1 ? "Conta Contábil" : "Empenho"; }

// The box is hidden in one case out of four: unified plan together with a stock request.
// VerificaGravacao replaces the account and cost object of stock requests where it finds
// configured ones.
bool CaixaVerbaVisivel(int plano, TipoSolicitacao tipo) { return plano != 1 || tipo != TipoSolicitacao::Estoque; }

bool PodeAlterarEmpenho() {
    auto q = Abre({"SELECT /*PRG# 1599*/ f.alterar_empenho_solicit_compra \"Altera_Empenho\"",
                   "  FROM talvo_rh.funcionario f",
                   "  WHERE UPPER(f.Username) = UPPER(:username) "},
                  {{"username", Variant(UsuarioBanco())}});
    // An unknown user, a null and any value other than 1 all mean no permission. The name is
    // compared in upper case on both sides.
    return !q->IsEmpty() && Numero(q->FieldByName("Altera_Empenho").Value()) == 1;
}

// Decides who fills the cost object. With possuiCentroCusto 1 and one linked object, that object
// is written and the field locked; with 1 and three objects, the field is unlocked and its value
// kept; with 0, the value is cleared and the field locked. It overwrites the line, so it has to
// run before code that relies on the cost object.
void VerificaContaContabil(LinhaVerba& linha, Verba& verba) {
    const ContaContabil c = LeContaContabil(linha.empenho, linha.empresa);
    if (c.possuiCentroCusto == 1 && c.possuiObjetoCusto == 1) {
        linha.objetoCusto = c.objetoCusto;
        verba.descricaoObjeto = c.descricao;
        verba.objetoCustoLiberado = false;
    } else if (c.possuiCentroCusto != 0) {
        verba.objetoCustoLiberado = true;
    } else {
        linha.objetoCusto = Variant();
        verba.descricaoObjeto.clear();
        verba.objetoCustoLiberado = false;
    }
}

Resultado SaiObjetoCusto(LinhaVerba& linha, Verba& verba) {
    Resultado r;
    // Set even when the cost object is blank, so the next SaiEmpenho looks the account up again.
    verba.verificaEmpenho = true;
    if (Vazio(linha.objetoCusto)) return r;
    auto q = Abre({"SELECT /*PRG# 1599*/ Codigo_Objeto_Custo, descricao FROM TALVO_GER.Objeto_Custo",
                   "WHERE Codigo_Objeto_Custo = :objeto"},
                  {{"objeto", Inteiro(linha.objetoCusto)}});
    if (!q->IsEmpty()) {
        verba.descricaoObjeto = q->FieldByName("descricao").AsString();
    } else {
        // Does not stop by itself. The query for ativo below finds no row for the same code
        // either, so an unknown cost object yields both messages and the stop.
        r.mensagens.push_back(Erro("Objeto de Custo Inexistente !"));
        verba.descricaoObjeto.clear();
    }
    auto a = Abre({"SELECT /*PRG# 1599*/ ativo from TALVO_ger.objeto_custo",
                   "where codigo_objeto_custo = :codigo_objeto_custo "},
                  {{"codigo_objeto_custo", Inteiro(linha.objetoCusto)}});
    if (a->IsEmpty() || Numero(a->FieldByName("ativo").Value()) == 0) {
        r.mensagens.push_back(Aviso("Objeto de Custo não esta Ativo!!"));
        r.interrompe = true;
    }
    return r;
}

// Checks the account in stages and returns at the first one that stops: existence, active flag,
// then either the cost object configured for the group (plan 0) or the group's allowed accounts
// (direct application). A blank account is accepted without any check.
Resultado SaiEmpenho(LinhaVerba& linha, Verba& verba, const MaterialAtual& material) {
    Resultado r;
    if (Vazio(linha.empenho)) return r;
    const bool unificado = verba.planoContasUnificado == 1;
    // The lookup that detects an unknown account and refreshes its description is done only when
    // the flag asks for it. The active check further down runs regardless.
    if (verba.verificaEmpenho) {
        if (unificado) VerificaContaContabil(linha, verba);
        auto q = Abre({"SELECT /*PRG# 1599*/ Codigo_Empenho, descricao FROM TALVO_GER.Empenho",
                       "WHERE Codigo_Empenho = :empenho"},
                      {{"empenho", Inteiro(linha.empenho)}});
        if (q->IsEmpty()) {
            r.mensagens.push_back(Erro(verba.planoContasUnificado != 0 ? "Conta contábil inexistente !"
                                                                       : "Empenho Inexistente !"));
            verba.descricaoEmpenho.clear();
            r.interrompe = true;
            return r;
        }
        verba.descricaoEmpenho = q->FieldByName("descricao").AsString();
    }
    if (unificado) VerificaContaContabil(linha, verba);
    auto a = Abre({" Select /*PRG# 1599*/ ativo from talvo_ger.empenho ",
                   "  Where codigo_empenho = :codigo_empenho "},
                  {{"codigo_empenho", Inteiro(linha.empenho)}});
    // No row is let through here, since existence is the matter of the lookup above. A null ativo
    // counts as 0, so it is treated as deactivated.
    if (!a->IsEmpty() && Numero(a->FieldByName("ativo").Value()) == 0) {
        r.mensagens.push_back(Aviso("Empenho Desativado!!"));
        r.interrompe = true;
        return r;
    }
    // Under plan 0 the group may dictate a cost object for this account. It then replaces the one
    // on the line and goes through SaiObjetoCusto, so an inactive configured object stops this
    // check as well. That call also sets verificaEmpenho.
    if (verba.planoContasUnificado == 0) {
        const auto [familia, grupo] = FamiliaGrupo(linha.material);
        auto q = Abre({"SELECT /*PRG #1599*/ CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO FROM TALVO_MAT.GRUPO_OBJETO_EMPENHO",
                       " WHERE CODIGO_FAMILIA = :familia AND CODIGO_GRUPO = :grupo AND CODIGO_EMPENHO = :empenho"},
                      {{"familia", Variant(familia)}, {"grupo", Variant(grupo)}, {"empenho", Inteiro(linha.empenho)}});
        if (!q->IsEmpty() && !q->FieldByName("CODIGO_OBJETO_CUSTO").IsNull()) {
            linha.objetoCusto = q->FieldByName("CODIGO_OBJETO_CUSTO").Value();
            Junta(r, SaiObjetoCusto(linha, verba));
        }
        return r;
    }
    // The group's account list binds direct applications only; other types are done at this point.
    if (linha.tipo != TipoSolicitacao::AplicacaoDireta) return r;
    if (!ContasDoGrupo(linha, material, true)->IsEmpty()) return r;
    // The account is already refused; the unfiltered list is read just to say why. No rows means
    // no account is available at all, '1' means the group has its own accounts and this is not one
    // of them, and '0' means the account is not valid for the company.
    auto todas = ContasDoGrupo(linha, material, false);
    if (todas->IsEmpty())
        r.mensagens.push_back(Aviso("Código conta contábil informado não existe"));
    else if (todas->FieldByName("mensagem").AsString() == "1")
        r.mensagens.push_back(Aviso("Conta contábil inválida para o material informado (Material: " + linha.nome +
                                    ")." + "\r" +
                                    "Só serão permitidas o uso das contas contábeis configuradas na aba \"Consumo\" "
                                    "do cadastro do grupo deste material(Grupo: " +
                                    material.nomeGrupo + ")."));
    else
        r.mensagens.push_back(Aviso("Conta contábil inválida para esta empresa"));
    // Only the description is blanked; the refused code stays on the line.
    verba.descricaoEmpenho.clear();
    r.interrompe = true;
    return r;
}

// Proposes an account for the current material and runs it through SaiEmpenho as if it had been
// typed. A request that is not for stock gets one only when GRUPO_OBJETO_EMPENHO has no row for
// the group and exactly one account is allowed; two or more leave the choice to the user.
Resultado PreSelecionaEmpenho(LinhaVerba& linha, Verba& verba, const MaterialAtual& material) {
    auto n = Abre({"SELECT /*PRG# 1599*/ COUNT(*) CONTADOR FROM TALVO_MAT.GRUPO_OBJETO_EMPENHO",
                   " WHERE CODIGO_FAMILIA = :familia AND CODIGO_GRUPO = :grupo"},
                  {{"familia", Variant(material.familia)}, {"grupo", Variant(material.grupo)}});
    const bool estoque = linha.tipo == TipoSolicitacao::Estoque;
    if (Numero(n->FieldByName("CONTADOR").Value()) != 0 && !estoque) return {};
    auto q = ContasDoGrupo(linha, material, false);
    if (!estoque && q->RecordCount() != 1) return {};
    q->First();
    // Only a stock request can get here with no rows, and it then receives 0, the value for no
    // account. Being a number and not null, 0 still goes through SaiEmpenho.
    linha.empenho = q->IsEmpty() ? Variant(0.0) : Variant(q->FieldByName("CÓDIGO").AsFloat());
    return SaiEmpenho(linha, verba, material);
}

// Runs the rules in order and returns at the first stop: the account itself, then with the unified
// plan the cost object and the account's standing in the chart. Last, a stock request has its
// values replaced. It may change the line even when it succeeds, so the caller must store the line
// as it stands afterwards.
Resultado VerificaGravacao(LinhaVerba& linha, Verba& verba, const MaterialAtual& material, bool caixaVisivel) {
    Resultado r;
    if (!Vazio(linha.empenho)) {
        // The account's existence is checked at every save, not only after
        // the cost object was left; 0 stands for no account.
        const bool antes = verba.verificaEmpenho;
        if (linha.empenho.AsFloat() > 0) verba.verificaEmpenho = true;
        Junta(r, SaiEmpenho(linha, verba, material));
        // Puts back the flag as it was, including any change made inside SaiEmpenho through
        // SaiObjetoCusto, so a save does not alter how the fields behave later.
        verba.verificaEmpenho = antes;
        if (r.interrompe) return r;
    }
    if (verba.planoContasUnificado == 1 && caixaVisivel) {
        // May fill or clear the cost object, so it runs before that object is tested below.
        VerificaContaContabil(linha, verba);
        const ContaContabil c = LeContaContabil(linha.empenho, linha.empresa);
        // Once an account has linked cost objects, the line must name one of them and it must be
        // active. A blank cost object is bound as null, matches no row and is refused too.
        if (c.possuiObjetoCusto >= 1) {
            auto q = Abre({"SELECT /*PRG #2073*/ o.codigo_objeto_custo",
                           "  FROM talvo_ger.objeto_custo o, talvo_fis.conta_contabil_objeto_custo x",
                           " WHERE o.codigo_objeto_custo = :objeto AND o.ativo = 1",
                           "   AND x.codigo_objeto_custo = o.codigo_objeto_custo",
                           "   AND x.codigo_conta_contabil = :conta"},
                          {{"objeto", Inteiro(linha.objetoCusto)}, {"conta", c.codigoContaContabil}});
            if (q->IsEmpty()) {
                r.mensagens.push_back(Erro("Objeto de Custo não permitido para esta Conta Contábil! Verificar "
                                           "Tabela de Rateio! "));
                r.interrompe = true;
                return r;
            }
        }
        if (c.possuiCentroCusto == 0 && !linha.objetoCusto.IsNull()) linha.objetoCusto = Variant();
        // Null skips this test, but 0 does not: it is looked up like a real code. The account must
        // be active, of tipo_empenho_financeiro 1, within the company's scope and without
        // sub-accounts.
        if (!linha.empenho.IsNull()) {
            auto q = Abre({"SELECT /*PRG #2073*/ e.codigo_empenho",
                           "  FROM talvo_ger.empenho e, talvo_fis.conta_contabil c",
                           " WHERE e.codigo_empenho = :CODIGO_EMPENHO AND e.ativo = 1",
                           "   AND e.tipo_empenho_financeiro = 1 AND c.conta = e.codigo_empenho",
                           kContaValida},
                          {{"CODIGO_EMPENHO", Inteiro(linha.empenho)}, {"CODIGO_EMPRESA", Variant(linha.empresa)}});
            if (q->IsEmpty()) {
                r.mensagens.push_back(Erro("Conta Contábil inválida, não pertencente á empresa ou não visível no "
                                           "Módulo Financeiro! É necessário configurá-la no cadastro de Plano de "
                                           "Contas! "));
                r.interrompe = true;
                return r;
            }
        }
    }
    // Stock requests take their account from the material's group and their cost object from the
    // warehouse, overriding what was on the line. This comes after the checks, so a stop above
    // leaves the line without these replacements.
    if (linha.tipo == TipoSolicitacao::Estoque) {
        // The two halves cannot both answer for one configuration row: the first needs
        // utiliza_grupo_contas to be 0 or null, the second needs 1. The first takes the group's
        // single account, the second the group's stock account for the company or one that has it
        // as a branch.
        auto q = Abre({" SELECT /*PRG# 2073*/ cc.conta codigo_conta_contabil ",
                       "   FROM talvo_mat.material m, talvo_mat.grupo g, talvo_fis.conta_contabil cc, talvo.config_talvo t",
                       "  WHERE m.codigo_material = :material AND NVL(t.utiliza_grupo_contas, 0) = 0",
                       "    AND g.codigo_familia = m.codigo_familia AND g.codigo_grupo = m.codigo_grupo",
                       "    AND cc.codigo_conta_contabil = g.conta_contabil",
                       " UNION ALL",
                       " SELECT cc.conta codigo_conta_contabil",
                       "   FROM talvo_mat.material m, talvo_mat.grupo_conta_contabil gc, talvo_fis.conta_contabil cc,"
                       " talvo.config_talvo t",
                       "  WHERE m.codigo_material = :material AND t.utiliza_grupo_contas = 1",
                       "    AND gc.codigo_familia = m.codigo_familia AND gc.codigo_grupo = m.codigo_grupo",
                       "    AND (gc.codigo_empresa = :empresa OR gc.codigo_empresa IN (SELECT f.codigo_empresa",
                       "         FROM talvo_fis.filial f WHERE f.codigo_empresa_filial = :empresa))",
                       "    AND cc.codigo_conta_contabil = gc.conta_estoque"},
                      {{"material", Variant(linha.material)}, {"empresa", Variant(linha.empresa)}});
        // The labels beside the edits name what is written, not what was there before.
        if (!q->IsEmpty()) {
            // Without a configured account the line keeps the one it had.
            linha.empenho = q->FieldByName("codigo_conta_contabil").Value();
            verba.descricaoEmpenho = Descricao("TALVO_GER.EMPENHO", "CODIGO_EMPENHO", linha.empenho);
        }
        auto a = Abre({" SELECT /*PRG# 2073*/ codigo_objeto_custo ",
                       "   FROM talvo_mat.v_almoxarifado WHERE codigo_almoxarifado = :almoxarifado"},
                      {{"almoxarifado", Variant(linha.almoxarifado)}});
        if (!a->IsEmpty()) {
            // The warehouse's value is taken even when it is null; the line then has no cost
            // object and the description becomes empty.
            linha.objetoCusto = a->FieldByName("codigo_objeto_custo").Value();
            verba.descricaoObjeto = Descricao("TALVO_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO", linha.objetoCusto);
        }
    }
    return r;
}

} // namespace qk::purchase_request
