// The record rules of the supplies list's material query and its block command.
#include "catalogue/regras_material.h"

#include <cmath>
#include <vector>

#include "frame/u_talvo.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/query.h"

namespace qk::catalogue {

using qk::db::TDataSet;
using qk::db::TDataSetState;
using qk::db::TField;
using qk::frame::NovaQuery;

namespace {

constexpr const char* kAdvertencia = ".:: Advertência ::.";

// Builds the refusal the rules return; callers pass only what differs from a plain error box
// without title, tab or field. In the functions returning std::optional<Recusa>, an engaged value
// stops the operation and std::nullopt lets it go on.
Recusa Falha(std::string mensagem, Caixa caixa = Caixa::Erro, std::string titulo = "", Aba aba = Aba::Nenhuma,
             std::string campo = "") {
    return Recusa{std::move(mensagem), caixa, std::move(titulo), aba, std::move(campo)};
}

// A field holding an empty string counts as missing, just like a null one.
bool Vazio(const TField& f) { return f.IsNull() || f.AsString().empty(); }

// Drops the fraction toward zero: 1999.7 becomes 1999 and -1.5 becomes -1. The value must fit in
// int64_t, since the cast is undefined outside that range.
int64_t Inteiro(double v) { return static_cast<int64_t>(std::trunc(v)); }
std::string Texto(int64_t v) { return std::to_string(v); }

// A field's old value as text: every old value of a new record is empty.
std::string Antigo(const TField& f) {
    // Answered before OldValue is read, so on a new record each filled field compares as changed.
    if (f.DataSet()->State() == TDataSetState::dsInsert) return std::string();
    Variant v = f.OldValue();
    return v.IsNull() ? std::string() : v.AsString();
}
// Null turns into an empty string here as in Antigo, so going from null to empty text is not seen
// as a change.
std::string Atual(const TField& f) { return f.IsNull() ? std::string() : f.Value().AsString(); }
// Compares the two texts, not the typed values. It relies on the dataset still holding its old
// values, so callers must run before these are replaced by the current ones.
bool Mudou(const TField& f) { return Atual(f) != Antigo(f); }

// First column of the statement's first row, Null without a row.
Variant Primeiro(qk::db::TQuery& q) {
    q.Open();
    // A Null result has two possible causes, no row or a row whose first column is Null; callers
    // cannot tell them apart.
    if (q.IsEmpty()) return Variant();
    return q.Fields(0).Value();
}

// The id of the classification row with the code, or Null.
Variant IdPorCodigo(const std::string& sql1, const std::string& sql2, const std::string& sql3, const char* param,
                    const Variant& codigo) {
    // The three texts are the select, from and where lines, and `param` is the bind name used in
    // the last one. A Null code matches no row, because SQL equality with Null is not true, so
    // emptying the code also empties the id stored from it.
    auto q = NovaQuery();
    q->SQL().Add(sql1);
    q->SQL().Add(sql2);
    q->SQL().Add(sql3);
    q->ParamByName(param).SetValue(codigo);
    return Primeiro(*q);
}

// Shared by the save and unblock checks, which differ only in how the message starts. Both limits
// belong to the range: with 1000 to 1999, code 1999 passes and 2000 is refused with "2000 está
// fora da faixa permitida 1000 a 1999".
std::optional<Recusa> VerificaFaixa(double codigo, const std::string& tipoMaterial, const char* inicioMaterial,
                                    const char* inicioServico) {
    if (!FaixaNumericaAtiva()) return std::nullopt;
    // Types other than M and S have no range of their own and pass; "P", which SincronizaProdutos
    // knows, is one of them.
    if (tipoMaterial != "M" && tipoMaterial != "S") return std::nullopt;
    const FaixasNumericas f = LeFaixasNumericas();
    const bool material = tipoMaterial == "M";
    const int64_t ini = material ? f.suprimentoIni : f.servicoIni;
    const int64_t fim = material ? f.suprimentoFim : f.servicoFim;
    // Truncated before the comparison, so the number tested is the same one shown in the message.
    const int64_t c = Inteiro(codigo);
    if (c >= ini && c <= fim) return std::nullopt;
    Recusa r;
    r.mensagem = std::string(material ? inicioMaterial : inicioServico) + Texto(c) + " está fora da faixa permitida " +
                 Texto(ini) + " a " + Texto(fim) + ". Verifique nos Parâmetros de Suprimentos.";
    return r;
}

} // namespace

// Gives the letter stored in tipo_material, which the later rules compare against; any value but
// Material yields "S".
std::string LetraTipo(TipoSuprimento tipo) { return tipo == TipoSuprimento::Material ? "M" : "S"; }

// ---------------------------------------------------------------- code ranges

bool FaixaNumericaAtiva() {
    // A missing setting counts as off, and so does any number other than exactly 1. While it is
    // off, codes come from the sequence and VerificaFaixa lets every code through.
    Variant v = qk::frame::RetornaConfiguracao("FAIXA_NUMERICA_ATIVAR");
    return !v.IsNull() && v.AsFloat() == 1;
}

// The fields are read by position, so the order of the four selected columns must match the
// assignments below.
FaixasNumericas LeFaixasNumericas() {
    auto q = NovaQuery();
    q->SQL().Add("select c.FAIXA_NUMERICA_SUPRIMENTO_INI ");
    q->SQL().Add("     , c.FAIXA_NUMERICA_SUPRIMENTO_FIM ");
    q->SQL().Add("     , c.FAIXA_NUMERICA_SERVICO_INI ");
    q->SQL().Add("     , c.FAIXA_NUMERICA_SERVICO_FIM ");
    q->SQL().Add("  from TALVO.CONFIG_TALVO c ");
    q->Open();
    FaixasNumericas f;
    // Without a configuration row the caller gets a FaixasNumericas as its own defaults build it.
    if (q->IsEmpty()) return f;
    f.suprimentoIni = Inteiro(q->Fields(0).AsFloat());
    f.suprimentoFim = Inteiro(q->Fields(1).AsFloat());
    f.servicoIni = Inteiro(q->Fields(2).AsFloat());
    f.servicoFim = Inteiro(q->Fields(3).AsFloat());
    return f;
}

// With ranges off the code comes from a database sequence. With ranges on it is the highest code
// in the type's range plus one: in 1000 to 1999 with 1500 as the highest, the result is 1501, and
// gaps below 1500 are not filled. When 1999 is already taken the result is 2000, which
// VerificaFaixaGravacao then refuses at the save.
double ProximoCodigoMaterial(TipoSuprimento tipo) {
    if (!FaixaNumericaAtiva()) return qk::frame::ProximoSequencial("TALVO_MAT.SQ_CODIGO_MATERIAL");
    const bool material = tipo == TipoSuprimento::Material;
    auto q = NovaQuery();
    q->SQL().Add(" select max(p.CODIGO_MATERIAL)+1 as CODIGO_MATERIAL from TALVO_MAT.V_MATERIAL p ");
    if (material) {
        // Both limits are needed so that codes outside the range do not raise the maximum: a
        // material numbered 5000 must not push a 1000 to 1999 range up to 5001.
        q->SQL().Add("  where p.CODIGO_MATERIAL <= (select a.FAIXA_NUMERICA_SUPRIMENTO_FIM from talvo.config_talvo a) ");
        q->SQL().Add("    and p.CODIGO_MATERIAL >= (select a.FAIXA_NUMERICA_SUPRIMENTO_INI from talvo.config_talvo a) ");
    } else {
        q->SQL().Add("  where p.CODIGO_MATERIAL <= (select a.FAIXA_NUMERICA_SERVICO_FIM from talvo.config_talvo a) ");
        q->SQL().Add("    and p.CODIGO_MATERIAL >= (select a.FAIXA_NUMERICA_SERVICO_INI from talvo.config_talvo a) ");
    }
    Variant v = Primeiro(*q);
    // MAX over no rows still returns one row, holding Null, so an empty range is recognised by the
    // value and not by the absence of a row.
    if (!v.IsNull()) return double(Inteiro(v.AsFloat()));
    // An empty range starts at its first code.
    const FaixasNumericas f = LeFaixasNumericas();
    return double(material ? f.suprimentoIni : f.servicoIni);
}

// Step 2 of VerificaMaterial uses this one; BloqueiaMaterial uses the unblock variant below, and
// only when the material is currently blocked.
std::optional<Recusa> VerificaFaixaGravacao(double codigo, const std::string& tipoMaterial) {
    return VerificaFaixa(codigo, tipoMaterial, "ATENÇÃO: Não é permitido gravar este Suprimento! O Código: ",
                         "ATENÇÃO: Não é permitido gravar este Serviço! O Código: ");
}

std::optional<Recusa> VerificaFaixaDesbloqueio(double codigo, const std::string& tipoMaterial) {
    return VerificaFaixa(codigo, tipoMaterial, "Atenção: Não é permitido desbloquear este Material! O Código: ",
                         "Atenção: Não é permitido desbloquear este Serviço! O Código: ");
}

// ---------------------------------------------------------------- the record rules

void NovoMaterial(TDataSet& m, TipoSuprimento tipo, SinaisWebHooks& sinais) {
    const bool material = tipo == TipoSuprimento::Material;
    // The code is chosen when the record is created, not when it is saved, so VerificaMaterial
    // checks it against the range again. This function only fills fields and never posts; the
    // dataset must already accept edits.
    m.FieldByName("CODIGO_MATERIAL").SetAsFloat(ProximoCodigoMaterial(tipo));
    m.FieldByName("periodo_utilizacao").SetAsString("C");
    m.FieldByName("xyz").SetAsString("X");
    m.FieldByName("tipo_material").SetAsString(LetraTipo(tipo));
    // A service starts with direct application on, a material with it off.
    m.FieldByName("aplicacao_direta").SetAsInteger(material ? 0 : 1);
    m.FieldByName("permitir_alteracao_Compra").SetAsString("N");
    m.FieldByName("forma_compra").SetAsString("PC");
    m.FieldByName("minimo_participante").SetAsInteger(3);
    for (const char* f : {"estoque_minimo", "estoque_maximo", "preco_vista", "preco_prazo", "preco_atacado",
                          "custo_mercado"})
        m.FieldByName(f).SetAsFloat(0);
    m.FieldByName("utiliza_lote_validade").SetAsString("N");
    m.FieldByName("durabilidade_epi").SetAsInteger(0);
    m.FieldByName("tipo_validacao_durabilidade").SetAsString("M");
    m.FieldByName("lote_economico").SetAsInteger(1);
    for (const char* f : {"HABILITA_FATURAMENTO", "DESTACA_IPI_BASE_CALCULO_ICMS", "PAPEL_IMUNE"})
        m.FieldByName(f).SetAsInteger(0);
    // For a service the bar code standard is left as it was.
    if (material) m.FieldByName("padrao_codigo_barra").SetAsString("UI");
    // Every new record starts without a webhook notice; step 14 of VerificaMaterial is what raises
    // the flag to "S".
    sinais.enviaWebHooks = "N";
}

// Runs before the post, with the record still editable, and returns the first refusal found. Steps
// 3 to 8 write ids into the record as they go, so a later refusal leaves them filled in; the next
// attempt resolves them again from the codes.
std::optional<Recusa> VerificaMaterial(TDataSet& m, SinaisWebHooks& sinais, bool detalheVisivel) {
    // 1. The label layout must be active.
    TField& layout = m.FieldByName("ID_LAYOUT_EXP");
    // The layout is optional: an empty one skips the lookup, and only a result of 0 refuses.
    if (!Vazio(layout) && qk::frame::LayoutExportacaoAtivo(layout.AsFloat()) == 0)
        return Falha("O Layout (" + layout.AsString() + ") encontra-se inativo! Por favor, verifique! ", Caixa::Erro,
                      "", Aba::Nenhuma, "ID_LAYOUT_EXP");

    // 2. The code must lie in its type's range.
    const std::string tipo = m.FieldByName("TIPO_MATERIAL").AsString();
    if (auto r = VerificaFaixaGravacao(m.FieldByName("CODIGO_MATERIAL").AsFloat(), tipo)) return r;

    // 3, 4. PIS/COFINS and COFINS classifications.
    m.FieldByName("id_classif_pis_cofins")
        .SetValue(IdPorCodigo("Select /*PRG# 1731*/ id_classificacao_pis_cofins ",
                              "  from talvo_fis.classificacao_pis_cofins",
                              " where codigo_pis_cofins = :cod_pis_cofins", "cod_pis_cofins",
                              m.FieldByName("codigo_pis_cofins").Value()));
    // The id always follows the code. An unregistered code stores Null and the checks go on, for
    // this lookup, the PIS/COFINS one above and the fiscal classification in step 7, whereas step
    // 6 refuses an unknown code.
    m.FieldByName("id_classificacao_cofins")
        .SetValue(IdPorCodigo("Select /*PRG# 1731*/ id_classificacao_cofins ", "  from talvo_fis.classificacao_cofins",
                              " where codigo = :cod_cofins", "cod_cofins", m.FieldByName("codigo_cofins").Value()));

    // 5. The group must be active.
    {
        auto q = NovaQuery();
        q->SQL().Add("select /*PRG# 1731*/ ativo from talvo_mat.grupo g  ");
        q->SQL().Add(" where codigo_familia = :familia ");
        q->SQL().Add("   and codigo_grupo   = :grupo ");
        q->ParamByName("familia").SetValue(m.FieldByName("codigo_familia").Value());
        q->ParamByName("grupo").SetValue(m.FieldByName("codigo_grupo").Value());
        q->Open();
        // A family and group pair with no row passes; only a group that is found with ativo at 0
        // refuses.
        if (!q->IsEmpty() && q->FieldByName("ativo").AsInteger() == 0)
            return Falha("ATENÇÃO: O grupo informado não está ativo !");
    }

    // 6. The return type of the session's company.
    TField& devolucao = m.FieldByName("codigo_tipo_devolucao");
    // An emptied code must also clear the id, or the record would keep the return type of the
    // previous code.
    if (Vazio(devolucao)) {
        m.FieldByName("TIPO_DEVOLUCAO_DEFAULT").Clear();
    } else {
        auto q = NovaQuery();
        q->SQL().Add("SELECT /*PRG# 1731*/ id_tipo_devolucao FROM talvo_mat.tipo_devolucao");
        q->SQL().Add(" WHERE codigo_empresa        = :EMPRESA ");
        q->SQL().Add("   AND codigo_tipo_devolucao = :CODIGO ");
        // The search is limited to the session's company, so a code registered only for another
        // company is refused as nonexistent.
        q->ParamByName("EMPRESA").SetValue(qk::frame::RetornaEmpresa());
        q->ParamByName("CODIGO").SetValue(devolucao.Value());
        q->Open();
        if (q->IsEmpty()) return Falha("ATENÇÃO: Tipo de Devolução inexistente ou a empresa não tem permissão !");
        m.FieldByName("TIPO_DEVOLUCAO_DEFAULT").SetValue(q->Fields(0).Value());
    }

    // 7. The fiscal classification.
    m.FieldByName("id_classificacao_fiscal")
        .SetValue(IdPorCodigo("Select /*PRG# 1731*/ id_classificacao_fiscal ", "  from talvo_fis.classificacao_fiscal",
                              " where codigo_classificacao = :cod_classificacao", "cod_classificacao",
                              m.FieldByName("codigo_classificacao_fiscal").Value()));

    // 8. The ICMS group.
    TField& grupoIcms = m.FieldByName("codigo_grupo_icms");
    // Same rule as the return type: no code, no stored key. The key is looked up afresh from the
    // code on each check.
    if (Vazio(grupoIcms))
        m.FieldByName("SEQUENCIAL_GRUPO_ICMS").Clear();
    else
        m.FieldByName("SEQUENCIAL_GRUPO_ICMS")
            .SetValue(qk::frame::RetornaCampo("TALVO_VEN.Grupo_Icms", "sequencial_grupo_icms", "Codigo_Grupo_Icms", "",
                                              Variant(grupoIcms.AsString())));

    // 9. The default warehouse.
    if (Vazio(m.FieldByName("CODIGO_ALMOXARIFADO")))
        return Falha("É obrigatório informar o Almoxarifado Padrão!", Caixa::Advertencia, kAdvertencia,
                      detalheVisivel ? Aba::Estoque : Aba::Nenhuma, detalheVisivel ? "CODIGO_ALMOXARIFADO" : "");

    // 10. The ANP code has 9 characters as stored.
    TField& anp = m.FieldByName("CODIGO_PRODUTO_ANP");
    // Tests for null and not with Vazio, so an empty but non-null text has length 0 and is
    // refused. The length counts characters, not bytes, and nothing is trimmed: "123456789"
    // passes, while the same code with a trailing space has 10 and does not.
    if (!anp.IsNull()) {
        if (qk::Utf8Length(anp.AsString()) != 9)
            return Falha("O código de produto ANP deve ter 9 posições! Por favor, verifique!", Caixa::Erro, "",
                          Aba::Nenhuma, "CODIGO_PRODUTO_ANP");
    } else {
        // The percentage and description belong to the ANP code and must not outlive it.
        m.FieldByName("ANP_PERCENTUAL_MIXGN").Clear();
        m.FieldByName("DESCRICAO_PRODUTO_ANP").Clear();
    }

    // 11. RECOPI only for immune paper.
    if (m.FieldByName("PAPEL_IMUNE").AsInteger() == 0) m.FieldByName("NUMERO_RECOPI").Clear();

    // 12. Weights of anything but a service.
    if (tipo != "S") {
        const double liquido = m.FieldByName("PESO_LIQUIDO").AsFloat();
        const double bruto = m.FieldByName("PESO_BRUTO").AsFloat();
        const bool semLiquido = m.FieldByName("PESO_LIQUIDO").IsNull() || liquido <= 0;
        const bool semBruto = m.FieldByName("PESO_BRUTO").IsNull() || bruto <= 0;
        // Both weights are required: a net weight of 2.5 with a gross weight of 0 is refused just
        // as when both are missing.
        if (semLiquido || semBruto) {
            Recusa r = Falha("O \"Peso Líquido/Peso Bruto\" do produto deve ser preenchido e maior que zero!",
                             Caixa::Advertencia, kAdvertencia);
            // A tab and field are named only while the detail form is visible; otherwise the
            // refusal carries just its message. The net weight is tested first, so with both at 0
            // the focus goes to PESO_LIQUIDO, and with 2.5 net and 0 gross to PESO_BRUTO.
            if (detalheVisivel) {
                r.aba = Aba::Geral;
                r.campo = liquido <= 0 ? "PESO_LIQUIDO" : bruto <= 0 ? "PESO_BRUTO" : "";
            }
            return r;
        }
    }

    // 13. EFD type and NCM of a material.
    if (tipo == "M") {
        const std::string efd = Atual(m.FieldByName("CODIGO_TIPO_EFD"));
        if (efd.empty()) return Falha("É necessário informar o campo Tipo na Aba EFD. Por favor, verifique!");
        const Variant obrigatorio = qk::frame::RetornaConfiguracao("OBRIGATORIO_NCM");
        // Without the setting the text is empty, matches neither "T" nor "O", and the NCM stays
        // optional.
        const std::string ncmObrigatorio = obrigatorio.IsNull() ? std::string() : obrigatorio.AsString();
        const bool semNcm = Atual(m.FieldByName("CODIGO_NCM")).empty();
        if (ncmObrigatorio == "T" && semNcm)
            return Falha("Campo Código NCM não preenchido! É necessário informar a Classificação Fiscal na Aba "
                          "Geral. Por favor, verifique!");
        // "T" demands the NCM for every EFD type, "O" only outside the five listed ones: with an
        // empty NCM, "07" passes and "01" is refused. The codes are compared as text, so the
        // leading zero matters.
        if (ncmObrigatorio == "O" && semNcm && efd != "07" && efd != "08" && efd != "09" && efd != "10" &&
            efd != "99")
            return Falha("Para Materiais do Tipo EFD diferente de  07, 08, 09, 10 e 99, o preenchimento do Campo NCM "
                          "é obrigatório! Por favor, informe a Classificação Fiscal na Aba Geral!");
    }

    // 14. A material whose published data changed goes to the webhook service.
    if (tipo != "S") {
        // Comes last so that a refused record never changes the signals. One changed field is
        // enough, and the fields after it are not compared.
        bool mudou = false;
        for (const char* f : {"NOME", "CODIGO_FAMILIA", "CODIGO_GRUPO", "CODIGO_ALMOXARIFADO", "CODIGO_UNIDADE_MEDIDA",
                              "TIPO_MATERIAL"})
            mudou = mudou || Mudou(m.FieldByName(f));
        if (mudou) {
            // Inserting and updating are told apart by the dataset state, which is why this must
            // run before the post. When nothing changed, both signals keep the values they had.
            sinais.tipoOperacao = m.State() == TDataSetState::dsInsert ? "I" : "U";
            sinais.enviaWebHooks = "S";
        }
    }
    return std::nullopt;
}

std::optional<Recusa> VerificaTipoEfd(TDataSet& m) {
    // Applies to whatever type the record has, while step 13 of VerificaMaterial asks only of type
    // M. This refusal also points to the tab and field to fill in.
    if (!Atual(m.FieldByName("CODIGO_TIPO_EFD")).empty()) return std::nullopt;
    return Falha("O campo \"TIPO\" da aba EFD precisa ser informado, verifique !", Caixa::Mensagem, "", Aba::Fiscal,
                  "CODIGO_TIPO_EFD");
}

// Copies the material's data to all products carrying its code, but only when the name changed: a
// new PESO_BRUTO alone sends nothing from here. Since it compares with the old name, it must run
// while the dataset still holds that value.
void SincronizaProdutos(TDataSet& m) {
    const std::string tipo = m.FieldByName("TIPO_MATERIAL").AsString();
    // Type P always counts as billed, type M only with billing switched on; services never reach
    // the update.
    const bool faturado = tipo == "P" || (tipo == "M" && m.FieldByName("HABILITA_FATURAMENTO").AsInteger() == 1);
    if (!faturado || !Mudou(m.FieldByName("NOME"))) return;

    // Each name serves as product column, bind parameter and material field at once, so an entry
    // added here must exist under the same name on both sides.
    const char* colunas[] = {"CODIGO_IDENTIFICACAO", "CODIGO_MARCA", "CODIGO_FAMILIA", "CODIGO_UNIDADE_MEDIDA",
                             "CODIGO_ALMOXARIFADO", "PESO_LIQUIDO", "PESO_BRUTO", "ID_TIPO_ITEM_EFD",
                             "CODIGO_EX_IPI", "CODIGO_LST", "ALIQUOTA_ICMS_INTERNO", "CODIGO_PRODUTO_ANP",
                             "DESCRICAO_PRODUTO_ANP", "ANP_PERCENTUAL_MIXGN", "ID_CLASSIFICACAO_FISCAL",
                             "FORMA_COMPRA"};
    // These two ids are copied only when positive. Otherwise the column stays out of the UPDATE
    // and the products keep their own value.
    const bool genero = m.FieldByName("ID_GENERO_ITEM").AsFloat() > 0;
    const bool classificacao = m.FieldByName("ID_CLASSIFICACAO_ITEM_NFE").AsFloat() > 0;
    // :NOME appears twice but is bound once by name; the billing description takes only its first
    // 60 characters.
    std::vector<std::string> atribuicoes = {"DESCRICAO = :NOME", "DESCRICAO_FATURAMENTO = SUBSTR(:NOME, 1, 60)"};
    for (const char* c : colunas) atribuicoes.push_back(std::string(c) + " = :" + c);
    if (genero) atribuicoes.push_back("ID_GENERO_ITEM = :ID_GENERO_ITEM");
    if (classificacao) atribuicoes.push_back("ID_CLASSIFICACAO_ITEM_NFE = :ID_CLASSIFICACAO_ITEM_NFE");

    auto q = NovaQuery();
    q->SQL().Add("UPDATE /*PRG# 1731*/ TALVO_VEN.PRODUTO");
    // Writes one assignment per line, with SET before the first and a comma after each but the
    // last, so the optional ids can be present or not without breaking the statement.
    for (size_t i = 0; i < atribuicoes.size(); ++i)
        q->SQL().Add(std::string(i == 0 ? "   SET " : "       ") + atribuicoes[i] +
                     (i + 1 < atribuicoes.size() ? "," : ""));
    q->SQL().Add(" WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL");

    auto liga = [&](const char* nome) {
        TField& f = m.FieldByName(nome);
        // The field's class decides the bind type, not its content. A null number is sent as 0 and
        // a null text as an empty string, so an empty numeric field of the material becomes 0 in
        // the products.
        const bool numero = dynamic_cast<const qk::db::TNumericField*>(&f) != nullptr;
        if (numero)
            q->ParamByName(nome).SetAsFloat(f.IsNull() ? 0.0 : f.AsFloat());
        else
            q->ParamByName(nome).SetAsString(f.IsNull() ? std::string() : f.AsString());
    };
    liga("NOME");
    for (const char* c : colunas) liga(c);
    // Must use the same conditions as the assignments above, because the parameter exists in the
    // statement only when its column was added.
    if (genero) liga("ID_GENERO_ITEM");
    if (classificacao) liga("ID_CLASSIFICACAO_ITEM_NFE");
    q->ParamByName("CODIGO_MATERIAL").SetAsFloat(m.FieldByName("CODIGO_MATERIAL").AsFloat());
    q->ExecSQL();
}

// Returns true only when it created the stock row. False means either that there is no default
// warehouse or that the row already exists, which is then left untouched.
bool GaranteEstoqueAlmoxarifadoPadrao(TDataSet& m) {
    if (Vazio(m.FieldByName("CODIGO_ALMOXARIFADO"))) return false;
    auto q = NovaQuery();
    q->SQL().Add("Select /*PRG# 1731*/ *");
    q->SQL().Add("  from talvo_mat.estoque");
    q->SQL().Add("  where codigo_material     = :codigo_material");
    q->SQL().Add("    and codigo_almoxarifado = :codigo_almoxarifado");
    q->ParamByName("codigo_material").SetAsFloat(m.FieldByName("CODIGO_MATERIAL").AsFloat());
    q->ParamByName("codigo_almoxarifado").SetAsFloat(m.FieldByName("CODIGO_ALMOXARIFADO").AsFloat());
    q->Open();
    if (!q->IsEmpty()) return false;

    auto ins = NovaQuery();
    ins->SQL().Add("INSERT /*PRG# 1731*/ INTO TALVO_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, "
                   "CODIGO_UNIDADE_MEDIDA, CODIGO_IDENTIFICACAO, XYZ)");
    ins->SQL().Add("VALUES (:CODIGO_MATERIAL, :CODIGO_ALMOXARIFADO, :CODIGO_UNIDADE_MEDIDA, :CODIGO_IDENTIFICACAO, :XYZ)");
    // SetValue passes the fields as they are, so nulls stay null here, unlike in
    // SincronizaProdutos. The list must name every parameter of the VALUES line.
    for (const char* c : {"CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "CODIGO_UNIDADE_MEDIDA", "CODIGO_IDENTIFICACAO", "XYZ"})
        ins->ParamByName(c).SetValue(m.FieldByName(c).Value());
    ins->ExecSQL();
    return true;
}

// Any movement of the material, in whatever warehouse, refuses before anything is deleted. Without
// movements its stock rows in all warehouses go, and having none is not an error.
std::optional<Recusa> ExcluiEstoqueMaterial(double codigoMaterial) {
    auto q = NovaQuery();
    q->SQL().Add("select /*PRG# 1731*/ 1 from Talvo_mat.conta_corrente_estoque");
    q->SQL().Add("where codigo_material = :material");
    q->ParamByName("material").SetAsFloat(codigoMaterial);
    q->Open();
    if (!q->IsEmpty()) return Falha("Este material não pode ser excluído! O estoque dele tem movimentações.");
    auto del = NovaQuery();
    del->SQL().Add("DELETE /*PRG# 1731*/ FROM TALVO_MAT.ESTOQUE WHERE CODIGO_MATERIAL = :material");
    del->ParamByName("material").SetAsFloat(codigoMaterial);
    del->ExecSQL();
    return std::nullopt;
}

// ---------------------------------------------------------------- blocking

std::string TipoMotivo(const std::string& situacao) { return situacao != "B" ? "B" : "D"; }

// Reason 0 means none was chosen and passes with an empty description. The description is cleared
// first, so a refusal never leaves the text of an earlier reason behind.
std::optional<Recusa> ValidaMotivo(double idMotivo, const std::string& tipoMotivo, std::string& descricao) {
    descricao.clear();
    if (idMotivo == 0) return std::nullopt;
    // The type is joined into the filter text below instead of being bound, so only these two
    // letters may get through. A wrong one comes from the calling code and not from the user,
    // hence an exception and not a refusal.
    if (tipoMotivo != "B" && tipoMotivo != "D") throw qk::Exception("Tipo de motivo inválido: " + tipoMotivo);
    // The reason must be active and of the requested type: an active "D" reason is reported as not
    // found when a "B" one is asked for.
    Variant v = qk::frame::RetornaCampo("TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL", "DESCRICAO", "ID_MOTIVO_BLOQUEIO_MATERIAL",
                                        "ATIVO = 1 AND TIPO = '" + tipoMotivo + "'", Variant(idMotivo));
    if (v.IsNull()) return Falha("Atenção! Motivo não localizado. Por favor verifique!", Caixa::Advertencia);
    descricao = v.AsString();
    return std::nullopt;
}

// `situacao` is the state before the command: "B" means the material is being unblocked, and only
// then is its code checked against the range. Blocking is allowed for any code.
std::optional<Recusa> BloqueiaMaterial(double codigoMaterial, const std::string& tipoMaterial,
                                       const std::string& situacao, double idMotivo) {
    if (situacao == "B")
        if (auto r = VerificaFaixaDesbloqueio(codigoMaterial, tipoMaterial)) return r;
    auto q = NovaQuery();
    // The history row is built from the reason's own row, so its text and type are copied as they
    // stand now, and the date and user come from the database. An id without a reason row makes
    // the SELECT empty and inserts nothing. TIPO follows the reason and not `situacao`, so the
    // caller must pass a reason of the type TipoMotivo gives.
    q->SQL().Add("INSERT INTO TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, CODIGO_MATERIAL, "
                 "DATA, MOTIVO, TIPO, USUARIO, ID_MOTIVO_BLOQUEIO_MATERIAL)");
    q->SQL().Add("SELECT TALVO_MAT.SQ_HISTORICO_BLOQUEIO_MATERIAL.NEXTVAL, :CODIGO_MATERIAL, SYSDATE, M.DESCRICAO, "
                 "M.TIPO, USER, M.ID_MOTIVO_BLOQUEIO_MATERIAL");
    q->SQL().Add("  FROM TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL M");
    q->SQL().Add(" WHERE M.ID_MOTIVO_BLOQUEIO_MATERIAL = :ID_MOTIVO_BLOQUEIO_MATERIAL");
    q->ParamByName("CODIGO_MATERIAL").SetAsFloat(codigoMaterial);
    q->ParamByName("ID_MOTIVO_BLOQUEIO_MATERIAL").SetAsFloat(idMotivo);
    q->ExecSQL();
    return std::nullopt;
}

} // namespace qk::catalogue
