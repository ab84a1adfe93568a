// The rules of a material's save, delete and block, on a demo database as the
// demo user sees it.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "catalogue/material_sql.h"
#include "catalogue/regras_material.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "tests/support/talvo_fixture.h"

using namespace qk::catalogue;
using qk::Variant;
using qk::db::TQuery;

namespace qk::catalogue {
// How a refusal reads in a failed expectation.
void PrintTo(const Recusa& r, std::ostream* os) {
    *os << "[" << r.mensagem << "] caixa " << int(r.caixa) << " titulo [" << r.titulo << "] aba " << int(r.aba)
        << " campo [" << r.campo << "]";
}
} // namespace qk::catalogue

namespace {

// Opens the database as the demo user and supplies new or listed materials for the rules. A
// typical test takes a query from Lista, puts it in insert or edit, changes fields and calls a
// rule on the unposted row. Most rules answer with an optional Recusa, where an empty one means
// accepted. What was written is read back by separate SQL.
class RegrasMaterial : public qk::testing::TalvoDatabaseTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it provides the connection used below. The user and
        // company are set before any query opens, since they decide which materials are visible.
        // "DEMO" is also the name that the block history records.
        TalvoDatabaseTest::SetUp();
        conn_->Session().user = "DEMO";
        Exec("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(1.0)}});
    }

    // The list's material query for a type and situation "T".
    std::unique_ptr<TQuery> Lista(const std::string& tipo = "M") {
        auto q = std::make_unique<TQuery>();
        q->DatabaseName = "Data_Base";
        // The same statement serves materials and services, with tipo "M" or "S". Its rows are
        // editable in memory, which is what the tests rely on when they call Insert or Edit.
        q->SQL().Add(kSqlMaterial);
        q->ParamByName("TIPO_MATERIAL").SetAsString(tipo);
        q->ParamByName("SITUACAO").SetAsString("T");
        q->Open();
        return q;
    }

    // A new material that passes every check: the family's data as the
    // detail form's lookups would have copied it.
    void Preenche(qk::db::TDataSet& m, const std::string& tipo) {
        // Call this after NovoMaterial, which sets the code and the defaults; this fills in what a
        // user would enter. Nothing is posted, so a test can still spoil single fields before the
        // check.
        m.FieldByName("NOME").SetAsString("CAIXA NOVA");
        m.FieldByName("CODIGO_FAMILIA").SetAsFloat(10);
        m.FieldByName("CODIGO_GRUPO").SetAsFloat(1);
        m.FieldByName("CODIGO_UNIDADE_MEDIDA").SetAsString("UN");
        m.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(1);
        // A material needs both weights above zero. Services pass without them.
        m.FieldByName("PESO_LIQUIDO").SetAsFloat(0.4);
        m.FieldByName("PESO_BRUTO").SetAsFloat(0.5);
        // "02" is outside the types that are excused from the NCM, so a material filled here is
        // subject to that check, which the NCM set below satisfies.
        m.FieldByName("CODIGO_TIPO_EFD").SetAsString(tipo == "S" ? "09" : "02");
        m.FieldByName("CODIGO_CLASSIFICACAO_FISCAL").SetAsFloat(101);
        m.FieldByName("CODIGO_NCM").SetAsString("48191000");
    }

    // The text becomes the SET list of an update without a WHERE clause, so several settings can
    // be changed in one call, separated by commas.
    void Config(const std::string& sets) { Exec("UPDATE TALVO.CONFIG_TALVO SET " + sets); }
};

// ------------------------------------------------------------------ before the post

TEST_F(RegrasMaterial, ConfiguracaoERegistroDaoAMensagemEAAba) {
    using Muda = std::function<void(qk::db::TDataSet&)>;
    // Title expected on the warning boxes of this table. The refusals shown as errors have an
    // empty title.
    const std::string adv = ".:: Advertência ::.";
    struct Caso {
        const char* nome;
        std::string config;          // SET list of TALVO.CONFIG_TALVO
        std::string tipo;            // "M" or "S"
        // Changes a row that would otherwise pass, so that the expected refusal can come from this
        // change and the configuration alone.
        Muda muda;
        // Tells the check whether the detail form is on screen. A missing warehouse names the
        // stock tab and its field when it is visible, but gives Aba::Nenhuma and no field when it
        // is closed, as there is nothing to move the focus to.
        bool detalheVisivel;
        std::optional<Recusa> esperado;
    } casos[] = {
        {"valido", "", "M", [](auto&) {}, true, std::nullopt},
        {"servico valido sem pesos", "", "S",
         [](auto& m) { m.FieldByName("PESO_LIQUIDO").Clear(); m.FieldByName("PESO_BRUTO").Clear(); }, true,
         std::nullopt},
        {"layout inativo", "", "M", [](auto& m) { m.FieldByName("ID_LAYOUT_EXP").SetAsFloat(3); }, true,
         Recusa{"O Layout (3) encontra-se inativo! Por favor, verifique! ", Caixa::Erro, "", Aba::Nenhuma,
                "ID_LAYOUT_EXP"}},
        {"layout ativo", "", "M", [](auto& m) { m.FieldByName("ID_LAYOUT_EXP").SetAsFloat(1); }, true, std::nullopt},
        {"material fora da faixa", "", "M", [](auto& m) { m.FieldByName("CODIGO_MATERIAL").SetAsFloat(950000); }, true,
         Recusa{"ATENÇÃO: Não é permitido gravar este Suprimento! O Código: 950000 está fora da faixa permitida 1 a "
                "899999. Verifique nos Parâmetros de Suprimentos.", Caixa::Erro, "", Aba::Nenhuma, ""}},
        {"servico fora da faixa", "", "S", [](auto& m) { m.FieldByName("CODIGO_MATERIAL").SetAsFloat(5); }, true,
         Recusa{"ATENÇÃO: Não é permitido gravar este Serviço! O Código: 5 está fora da faixa permitida 900000 a "
                "999999. Verifique nos Parâmetros de Suprimentos.", Caixa::Erro, "", Aba::Nenhuma, ""}},
        {"faixa desligada", "FAIXA_NUMERICA_ATIVAR = 0", "M",
         [](auto& m) { m.FieldByName("CODIGO_MATERIAL").SetAsFloat(950000); }, true, std::nullopt},
        {"ultimo codigo da faixa", "", "M", [](auto& m) { m.FieldByName("CODIGO_MATERIAL").SetAsFloat(899999); },
         true, std::nullopt},
        {"grupo inativo", "", "M", [](auto& m) { m.FieldByName("CODIGO_FAMILIA").SetAsFloat(20);
                                                 // The group belongs to a family, so both codes
                                                 // change together to reach the inactive group 20/9.
                                                 m.FieldByName("CODIGO_GRUPO").SetAsFloat(9); }, true,
         Recusa{"ATENÇÃO: O grupo informado não está ativo !", Caixa::Erro, "", Aba::Nenhuma, ""}},
        {"tipo de devolucao inexistente", "", "M",
         [](auto& m) { m.FieldByName("CODIGO_TIPO_DEVOLUCAO").SetAsFloat(9); }, true,
         Recusa{"ATENÇÃO: Tipo de Devolução inexistente ou a empresa não tem permissão !", Caixa::Erro, "",
                Aba::Nenhuma, ""}},
        {"sem almoxarifado, detalhe visivel", "", "M", [](auto& m) { m.FieldByName("CODIGO_ALMOXARIFADO").Clear(); },
         true, Recusa{"É obrigatório informar o Almoxarifado Padrão!", Caixa::Advertencia, adv, Aba::Estoque,
                      "CODIGO_ALMOXARIFADO"}},
        {"sem almoxarifado, detalhe fechado", "", "M",
         [](auto& m) { m.FieldByName("CODIGO_ALMOXARIFADO").Clear(); }, false,
         Recusa{"É obrigatório informar o Almoxarifado Padrão!", Caixa::Advertencia, adv, Aba::Nenhuma, ""}},
        {"ANP de 8 posicoes", "", "M", [](auto& m) { m.FieldByName("CODIGO_PRODUTO_ANP").SetAsFloat(12345678); },
         true, Recusa{"O código de produto ANP deve ter 9 posições! Por favor, verifique!", Caixa::Erro, "",
                      Aba::Nenhuma, "CODIGO_PRODUTO_ANP"}},
        {"ANP de 9 posicoes", "", "M", [](auto& m) { m.FieldByName("CODIGO_PRODUTO_ANP").SetAsFloat(210101001); },
         true, std::nullopt},
        {"peso liquido zero", "", "M", [](auto& m) { m.FieldByName("PESO_LIQUIDO").SetAsFloat(0); }, true,
         Recusa{"O \"Peso Líquido/Peso Bruto\" do produto deve ser preenchido e maior que zero!", Caixa::Advertencia,
                adv, Aba::Geral, "PESO_LIQUIDO"}},
        {"peso bruto vazio", "", "M", [](auto& m) { m.FieldByName("PESO_BRUTO").Clear(); }, true,
         Recusa{"O \"Peso Líquido/Peso Bruto\" do produto deve ser preenchido e maior que zero!", Caixa::Advertencia,
                adv, Aba::Geral, "PESO_BRUTO"}},
        {"material sem tipo EFD", "", "M", [](auto& m) { m.FieldByName("CODIGO_TIPO_EFD").Clear(); }, true,
         Recusa{"É necessário informar o campo Tipo na Aba EFD. Por favor, verifique!", Caixa::Erro, "",
                Aba::Nenhuma, ""}},
        {"servico sem tipo EFD passa", "", "S", [](auto& m) { m.FieldByName("CODIGO_TIPO_EFD").Clear(); }, true,
         std::nullopt},
        {"NCM sempre obrigatorio", "OBRIGATORIO_NCM = 'T'", "M",
         [](auto& m) { m.FieldByName("CODIGO_NCM").Clear(); m.FieldByName("CODIGO_TIPO_EFD").SetAsString("07"); },
         true,
         Recusa{"Campo Código NCM não preenchido! É necessário informar a Classificação Fiscal na Aba Geral. Por "
                "favor, verifique!", Caixa::Erro, "", Aba::Nenhuma, ""}},
        {"NCM obrigatorio fora dos tipos 07 08 09 10 99", "OBRIGATORIO_NCM = 'O'", "M",
         [](auto& m) { m.FieldByName("CODIGO_NCM").Clear(); }, true,
         Recusa{"Para Materiais do Tipo EFD diferente de  07, 08, 09, 10 e 99, o preenchimento do Campo NCM é "
                "obrigatório! Por favor, informe a Classificação Fiscal na Aba Geral!", Caixa::Erro, "",
                Aba::Nenhuma, ""}},
        {"NCM dispensado para uso e consumo", "OBRIGATORIO_NCM = 'O'", "M",
         [](auto& m) { m.FieldByName("CODIGO_NCM").Clear(); m.FieldByName("CODIGO_TIPO_EFD").SetAsString("07"); },
         true, std::nullopt},
        {"NCM nao obrigatorio", "OBRIGATORIO_NCM = 'N'", "M", [](auto& m) { m.FieldByName("CODIGO_NCM").Clear(); },
         true, std::nullopt},
    };
    for (const auto& c : casos) {
        // Restores both settings before applying the case's own, because the updates stay in the
        // database from one case to the next. Without this, the case that turns the ranges off
        // would leave them off for all the later ones.
        Config("FAIXA_NUMERICA_ATIVAR = 1, OBRIGATORIO_NCM = 'O'");
        if (!c.config.empty()) Config(c.config);
        auto q = Lista(c.tipo);
        q->Insert();
        SinaisWebHooks sinais;
        // The order is fixed: insert, defaults, the user's data, then the case's change, so that
        // nothing overwrites the change before the check.
        NovoMaterial(*q, c.tipo == "M" ? TipoSuprimento::Material : TipoSuprimento::Servico, sinais);
        Preenche(*q, c.tipo);
        c.muda(*q);
        // Compares the whole refusal: text, box, title, tab and field. The range limits are
        // inclusive, so with 1 to 899999 the code 899999 passes and 950000 is refused. The ANP
        // code is judged by its length: 12345678 has 8 digits and fails, 210101001 has 9 and
        // passes.
        EXPECT_EQ(VerificaMaterial(*q, sinais, c.detalheVisivel), c.esperado) << c.nome;
    }
}

TEST_F(RegrasMaterial, ComplementosAntesDoPost) {
    auto q = Lista();
    q->Insert();
    SinaisWebHooks sinais;
    NovoMaterial(*q, TipoSuprimento::Material, sinais);
    Preenche(*q, "M");
    // Only the codes are set here. The matching internal ids are left for VerificaMaterial to look
    // up.
    q->FieldByName("CODIGO_PIS_COFINS").SetAsFloat(98);
    q->FieldByName("CODIGO_COFINS").SetAsFloat(50);
    q->FieldByName("CODIGO_TIPO_DEVOLUCAO").SetAsFloat(2);
    q->FieldByName("CODIGO_GRUPO_ICMS").SetAsFloat(2);
    // This and the next field are filled on purpose, so that finding them null afterwards proves
    // that the check cleared them.
    q->FieldByName("ANP_PERCENTUAL_MIXGN").SetAsFloat(3);
    q->FieldByName("NUMERO_RECOPI").SetAsString("X1");
    // Besides checking, this call completes the row, so everything below depends on it. An ASSERT
    // is used because the completed fields mean nothing if the material was refused.
    ASSERT_FALSE(VerificaMaterial(*q, sinais, true));
    // Codes and ids are different numbers: PIS/COFINS code 98 becomes id 2, COFINS code 50 becomes
    // id 1, and the fiscal classification 101 set by Preenche becomes id 1.
    EXPECT_EQ(q->FieldByName("ID_CLASSIF_PIS_COFINS").AsInteger(), 2);
    EXPECT_EQ(q->FieldByName("ID_CLASSIFICACAO_COFINS").AsInteger(), 1);
    EXPECT_EQ(q->FieldByName("TIPO_DEVOLUCAO_DEFAULT").AsInteger(), 2);
    EXPECT_EQ(q->FieldByName("ID_CLASSIFICACAO_FISCAL").AsInteger(), 1);
    EXPECT_EQ(q->FieldByName("SEQUENCIAL_GRUPO_ICMS").AsInteger(), 2);
    EXPECT_TRUE(q->FieldByName("ANP_PERCENTUAL_MIXGN").IsNull());   // no ANP code
    EXPECT_TRUE(q->FieldByName("NUMERO_RECOPI").IsNull());          // not immune paper
    // A new material is published as an insert.
    EXPECT_EQ(sinais.tipoOperacao, "I");
    EXPECT_EQ(sinais.enviaWebHooks, "S");
}

TEST_F(RegrasMaterial, DefaultsDeUmNovoMaterialEDeUmNovoServico) {
    for (auto tipo : {TipoSuprimento::Material, TipoSuprimento::Servico}) {
        const bool material = tipo == TipoSuprimento::Material;
        auto q = Lista(LetraTipo(tipo));
        q->Insert();
        // Starts from the signals of an earlier insert, so that the "N" expected below shows that
        // NovoMaterial resets them and does not merely leave an initial value.
        SinaisWebHooks sinais{"I", "S"};
        NovoMaterial(*q, tipo, sinais);
        EXPECT_EQ(sinais.enviaWebHooks, "N");
        // Each type gets the next code of its own range: 1006 within 1 to 899999 for materials,
        // 900003 within 900000 to 999999 for services.
        EXPECT_EQ(q->FieldByName("CODIGO_MATERIAL").AsInteger(), material ? 1006 : 900003);
        EXPECT_EQ(q->FieldByName("TIPO_MATERIAL").AsString(), LetraTipo(tipo));
        // The two types differ in direct application, which is 1 for services, and in the bar code
        // standard, which is empty for them. The defaults that follow are the same for both.
        EXPECT_EQ(q->FieldByName("APLICACAO_DIRETA").AsInteger(), material ? 0 : 1);
        EXPECT_EQ(q->FieldByName("PADRAO_CODIGO_BARRA").AsString(), material ? "UI" : "");
        EXPECT_EQ(q->FieldByName("PERIODO_UTILIZACAO").AsString(), "C");
        EXPECT_EQ(q->FieldByName("FORMA_COMPRA").AsString(), "PC");
        EXPECT_EQ(q->FieldByName("MINIMO_PARTICIPANTE").AsInteger(), 3);
        EXPECT_EQ(q->FieldByName("LOTE_ECONOMICO").AsInteger(), 1);
        EXPECT_EQ(q->FieldByName("TIPO_VALIDACAO_DURABILIDADE").AsString(), "M");
        EXPECT_EQ(q->FieldByName("PAPEL_IMUNE").AsString(), "0");
        // Drops the unposted row, so the next pass works on the same stored data.
        q->Cancel();
    }
}

TEST_F(RegrasMaterial, SinaisDoWebHookSoQuandoUmCampoPublicadoMuda) {
    // An edit is published when a watched field of a material changes. A remark is not watched,
    // and a service is not published even when its name changes.
    struct Caso {
        const char* campo;
        Variant valor;
        std::string tipo;
        bool envia;
    } casos[] = {
        {"OBSERVACAO", Variant("SO A OBSERVACAO"), "M", false},
        {"CODIGO_UNIDADE_MEDIDA", Variant("CX"), "M", true},
        {"NOME", Variant("CAIXA PAPELAO ONDULADO 40X30X25"), "M", true},
        {"CODIGO_ALMOXARIFADO", Variant(2.0), "M", true},
        {"NOME", Variant("OUTRO SERVICO"), "S", false},
    };
    for (const auto& c : casos) {
        auto q = Lista(c.tipo);
        // Stops if the row is missing, because Edit would otherwise change whichever row happened
        // to be current.
        ASSERT_TRUE(q->Locate("CODIGO_MATERIAL", Variant(c.tipo == "M" ? 1001.0 : 900001.0)));
        q->Edit();
        // The new value must differ from the stored one, since the signal depends on a change and
        // not on the field merely being assigned.
        q->FieldByName(c.campo).SetValue(c.valor);
        SinaisWebHooks sinais;
        auto r = VerificaMaterial(*q, sinais, true);
        // The message is read through r only when the assertion fails, that is, when r holds a
        // refusal, so an empty optional is not dereferenced.
        ASSERT_FALSE(r) << c.campo << " " << r->mensagem;
        // The two signals move together: "S" with "U" for an edit to publish, "N" with "N"
        // otherwise.
        EXPECT_EQ(sinais.enviaWebHooks, c.envia ? "S" : "N") << c.campo;
        EXPECT_EQ(sinais.tipoOperacao, c.envia ? "U" : "N") << c.campo;
        q->Cancel();
    }
}

TEST_F(RegrasMaterial, OsSuprimentosDeDemonstracaoPassamNasVerificacoes) {
    int vistos = 0;
    for (const char* tipo : {"M", "S"}) {
        auto q = Lista(tipo);
        // Each row is put in edit because the check may fill in fields, and cancelled afterwards
        // so that nothing is stored.
        for (q->First(); !q->Eof(); q->Next()) {
            q->Edit();
            SinaisWebHooks sinais;
            auto r = VerificaMaterial(*q, sinais, true);
            EXPECT_FALSE(r) << q->FieldByName("CODIGO_MATERIAL").AsString() << " " << r->mensagem;
            // This check is needed as well: VerificaMaterial lets a service without an EFD type
            // through, and VerificaTipoEfd does not.
            EXPECT_FALSE(VerificaTipoEfd(*q)) << q->FieldByName("CODIGO_MATERIAL").AsString();
            q->Cancel();
            ++vistos;
        }
    }
    // Also guards the loop itself, which would pass without checking anything if the lists came
    // back empty.
    EXPECT_EQ(vistos, 6);   // the chemicals are not the demo user's
}

// ------------------------------------------------------------------ code ranges

TEST_F(RegrasMaterial, CodigoPropostoComFaixaLigadaDesligadaEVazia) {
    // The first four cases propose from the ranges and the last two from the sequence. Those last
    // two depend on their order, because each call uses up a number: 2000 for the material, then
    // 2001 for the service, both from the same sequence.
    struct Caso {
        const char* nome;
        std::string config;
        TipoSuprimento tipo;
        double esperado;
    } casos[] = {
        {"faixa ligada, materiais", "FAIXA_NUMERICA_ATIVAR = 1", TipoSuprimento::Material, 1006},
        {"faixa ligada, servicos", "FAIXA_NUMERICA_ATIVAR = 1", TipoSuprimento::Servico, 900003},
        {"faixa de servicos vazia", "FAIXA_NUMERICA_ATIVAR = 1, FAIXA_NUMERICA_SERVICO_INI = 500000, "
                                    "FAIXA_NUMERICA_SERVICO_FIM = 599999", TipoSuprimento::Servico, 500000},
        {"faixa de materiais vazia", "FAIXA_NUMERICA_ATIVAR = 1, FAIXA_NUMERICA_SUPRIMENTO_INI = 10000",
         TipoSuprimento::Material, 10000},
        {"faixa desligada: a sequencia", "FAIXA_NUMERICA_ATIVAR = 0", TipoSuprimento::Material, 2000},
        {"faixa desligada: a sequencia segue", "FAIXA_NUMERICA_ATIVAR = 0", TipoSuprimento::Servico, 2001},
    };
    for (const auto& c : casos) {
        // Puts both ranges back to their full width before each case narrows or moves one. The
        // on/off switch is not reset here, so every case has to set it itself.
        Config("FAIXA_NUMERICA_SUPRIMENTO_INI = 1, FAIXA_NUMERICA_SUPRIMENTO_FIM = 899999, "
               "FAIXA_NUMERICA_SERVICO_INI = 900000, FAIXA_NUMERICA_SERVICO_FIM = 999999");
        Config(c.config);
        // With ranges on, the proposal follows the codes in use within the range, or is its first
        // number if none is in use: 500000 for services from 500000 to 599999, and 10000 when the
        // material range starts there.
        EXPECT_EQ(ProximoCodigoMaterial(c.tipo), c.esperado) << c.nome;
    }
}

TEST_F(RegrasMaterial, DuasSessoesComOMesmoCodigoProposto) {
    // A second connection to the same database under another user plays the competing session.
    auto outra = Open();
    outra->Session().user = "TALVO";
    // The code is merely proposed, not reserved, so two sessions can hold the same one until one
    // of them inserts it.
    const double codigo = ProximoCodigoMaterial(TipoSuprimento::Material);
    auto insere = [&](qk::db::Connection& c) {
        c.Execute(kSqlInsereMaterial, {{"CODIGO_MATERIAL", Variant(codigo)}, {"NOME", Variant("DUPLO")},
                                       {"TIPO_MATERIAL", Variant("M")}});
    };
    insere(*outra);   // the other session stored it first
    std::string erro;
    try {
        // The key is already taken, so this insert has to fail with a database error. The error
        // text is kept, because the next step translates it.
        insere(*conn_);
    } catch (const qk::EDatabaseError& e) {
        erro = e.what();
    }
    // Stops here if the second insert went through, as there would be no text to translate.
    ASSERT_FALSE(erro.empty());
    // Feeds the raw database error to the server's own translation function and expects the
    // sentence meant for the user.
    EXPECT_EQ(Scalar("select talvo.pkg_erro.mensagem_erro(:1) from dual", {{"1", Variant(erro)}}).AsString(),
              "Registro já cadastrado! Já existe um registro com esta identificação.");
    EXPECT_EQ(Scalar("select count(*) from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = :1",
                     {{"1", Variant(codigo)}}).AsInteger(), 1);
}

// ------------------------------------------------------------------ what the statements write

TEST_F(RegrasMaterial, InsercaoEAlteracaoGravamAsMesmasColunas) {
    // Collects the parameter names that the query finds in a statement, without opening it. A set
    // ignores order and repetition. The key is removed because the statements name it differently:
    // CODIGO_MATERIAL in the insert, OLD_CODIGO_MATERIAL in the update.
    auto nomes = [](const char* sql, const char* chave) {
        TQuery q;
        q.DatabaseName = "Data_Base";
        q.SQL().Add(sql);
        std::set<std::string> out;
        for (int i = 0; i < q.Params().Count(); ++i) out.insert(q.Params()[i].Name());
        out.erase(chave);
        return out;
    };
    const auto insere = nomes(kSqlInsereMaterial, "CODIGO_MATERIAL");
    const auto altera = nomes(kSqlAlteraMaterial, "OLD_CODIGO_MATERIAL");
    // A column added to one statement must be added to the other and to kColunasGravadasMaterial,
    // or this comparison or the next one fails.
    EXPECT_EQ(insere, altera);
    std::set<std::string> lista;
    // The column list has no stored length; it ends at a null pointer, which must stay its last
    // entry.
    for (const char* const* c = kColunasGravadasMaterial; *c; ++c) lista.insert(*c);
    EXPECT_EQ(insere, lista);

    // The values the insert used to drop, and the one the modify used to drop, reach the row.
    Exec(kSqlInsereMaterial, {{"CODIGO_MATERIAL", Variant(5000.0)}, {"NOME", Variant("NOVO")},
                              {"ABC", Variant("A")}, {"QUANTIDADE_SERVICO", Variant(5.0)},
                              {"TIPO_SERVICO", Variant("X")}, {"ID_CODIGO_ATIVIDADE", Variant(7.0)},
                              {"LOTE_ECONOMICO", Variant(12.0)}});
    // The first five parts are the values passed in. The last two were not passed: the type comes
    // out as "M" and the lead time as 0.
    EXPECT_EQ(Scalar("select ABC || '/' || QUANTIDADE_SERVICO || '/' || TIPO_SERVICO || '/' || ID_CODIGO_ATIVIDADE "
                     "|| '/' || LOTE_ECONOMICO || '/' || TIPO_MATERIAL || '/' || LEAD_TIME "
                     "from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 5000").AsString(),
              "A/5/X/7/12/M/0");
    // The row is found by OLD_CODIGO_MATERIAL. LOTE_ECONOMICO goes from 12 to 20, which shows that
    // the update writes it.
    Exec(kSqlAlteraMaterial, {{"OLD_CODIGO_MATERIAL", Variant(5000.0)}, {"NOME", Variant("NOVO")},
                              {"TIPO_MATERIAL", Variant("M")}, {"LOTE_ECONOMICO", Variant(20.0)}});
    EXPECT_EQ(Scalar("select LOTE_ECONOMICO from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 5000").AsInteger(), 20);
    // Nothing gave it a situation: it is unblocked and stays in the list.
    EXPECT_EQ(Scalar("select SITUACAO from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 5000").AsString(), "D");
}

// ------------------------------------------------------------------ after the post

TEST_F(RegrasMaterial, DepoisDoPost) {
    // A service without EFD type fails right after the post.
    auto s = Lista("S");
    ASSERT_TRUE(s->Locate("CODIGO_MATERIAL", Variant(900001.0)));
    s->Edit();
    s->FieldByName("CODIGO_TIPO_EFD").Clear();
    // The general check accepts this same service, so this is the rule that catches it. The
    // refusal names the fiscal tab and the field to fill in.
    EXPECT_EQ(VerificaTipoEfd(*s), (Recusa{"O campo \"TIPO\" da aba EFD precisa ser informado, verifique !",
                                           Caixa::Mensagem, "", Aba::Fiscal, "CODIGO_TIPO_EFD"}));
    // Leaves the edit without storing the cleared type.
    s->Cancel();

    // The billed stretch film passes its new name to its product; the box (not billed) has none to change.
    const std::string nome(70, 'F');
    // Both materials get the same treatment; what differs is that 1002 has a product and 1001 has
    // none.
    for (double codigo : {1002.0, 1001.0}) {
        auto q = Lista();
        ASSERT_TRUE(q->Locate("CODIGO_MATERIAL", Variant(codigo)));
        q->Edit();
        q->FieldByName("NOME").SetAsString(nome);
        // Reads the new name from the row while it is still being edited and writes to the product
        // table directly. The Cancel that follows discards the material's edit but not the
        // product's new name.
        SincronizaProdutos(*q);
        q->Cancel();
    }
    // The name is 70 characters long on purpose: DESCRICAO takes all 70, while
    // DESCRICAO_FATURAMENTO is cut to its first 60.
    EXPECT_EQ(Scalar("select DESCRICAO from TALVO_VEN.PRODUTO where CODIGO_MATERIAL = 1002").AsString(), nome);
    EXPECT_EQ(Scalar("select DESCRICAO_FATURAMENTO from TALVO_VEN.PRODUTO where CODIGO_MATERIAL = 1002").AsString(),
              nome.substr(0, 60));
    // Still a single product, so synchronising 1001 did not create one.
    EXPECT_EQ(Scalar("select count(*) from TALVO_VEN.PRODUTO").AsInteger(), 1);

    // The stock row of a new default warehouse, once.
    auto q = Lista();
    ASSERT_TRUE(q->Locate("CODIGO_MATERIAL", Variant(1002.0)));
    q->Edit();
    q->FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(2);
    // True means that a stock row was created. The second call finds that row and returns false,
    // so repeating a save adds no duplicate.
    EXPECT_TRUE(GaranteEstoqueAlmoxarifadoPadrao(*q));
    EXPECT_FALSE(GaranteEstoqueAlmoxarifadoPadrao(*q));
    // The three columns are joined without a separator: unit "RL", XYZ "X" and identification "1".
    EXPECT_EQ(Scalar("select CODIGO_UNIDADE_MEDIDA || XYZ || CODIGO_IDENTIFICACAO from TALVO_MAT.ESTOQUE "
                     "where CODIGO_MATERIAL = 1002 and CODIGO_ALMOXARIFADO = 2").AsString(), "RLX1");
}

// ------------------------------------------------------------------ delete

TEST_F(RegrasMaterial, ExclusaoLevaOEstoqueOuNadaSai) {
    // Opened by the test because ExcluiEstoqueMaterial leaves the transaction to its caller; the
    // Rollback below has to undo all of its work.
    conn_->StartTransaction();
    // A refusal must leave the stock as it was, which the count of 1 on the next line confirms.
    EXPECT_EQ(ExcluiEstoqueMaterial(1001), (Recusa{"Este material não pode ser excluído! O estoque dele tem "
                                                   "movimentações.", Caixa::Erro, "", Aba::Nenhuma, ""}));
    EXPECT_EQ(Scalar("select count(*) from TALVO_MAT.ESTOQUE where CODIGO_MATERIAL = 1001").AsInteger(), 1);
    // An empty result means that the stock was removed. Only then is the material itself deleted,
    // in the same transaction.
    EXPECT_FALSE(ExcluiEstoqueMaterial(1002));
    Exec(kSqlExcluiMaterial, {{"OLD_CODIGO_MATERIAL", Variant(1002.0)}});
    EXPECT_EQ(Scalar("select count(*) from TALVO_MAT.ESTOQUE where CODIGO_MATERIAL = 1002").AsInteger(), 0);
    // All of it belongs to the delete's transaction.
    conn_->Rollback();
    // After the rollback both the stock row and the material are back, so neither delete was
    // committed on its own.
    EXPECT_EQ(Scalar("select count(*) from TALVO_MAT.ESTOQUE where CODIGO_MATERIAL = 1002").AsInteger(), 1);
    EXPECT_EQ(Scalar("select count(*) from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 1002").AsInteger(), 1);
}

// ------------------------------------------------------------------ blocking

TEST_F(RegrasMaterial, BloqueioEscreveUmaLinhaEASituacaoSegue) {
    // The two lambdas query the database at each call, so every check sees what the last block or
    // unblock stored.
    auto historico = [&] {
        return Scalar("select count(*) from TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL where CODIGO_MATERIAL = 1001")
            .AsInteger();
    };
    auto situacao = [&] {
        return Scalar("select SITUACAO from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 1001").AsString();
    };
    ASSERT_EQ(situacao(), "D");
    // TipoMotivo gives the kind of reason that the next action needs, which is the opposite of the
    // current situation: an unblocked material ("D") needs a blocking reason ("B"), and a blocked
    // one needs "D".
    EXPECT_EQ(TipoMotivo(situacao()), "B");
    // The call receives the current situation and derives the action from it, so it must be read
    // fresh. Passing "D" blocks, and passing "B" unblocks.
    EXPECT_FALSE(BloqueiaMaterial(1001, "M", situacao(), 1));
    EXPECT_EQ(historico(), 1);
    // The test writes only through BloqueiaMaterial, so the new situation comes with the history
    // row.
    EXPECT_EQ(situacao(), "B");
    // The history keeps the reason's text, the kind of action and the session user that SetUp
    // chose.
    EXPECT_EQ(Scalar("select MOTIVO || '/' || TIPO || '/' || USUARIO from TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL "
                     "where CODIGO_MATERIAL = 1001").AsString(), "MATERIAL FORA DE LINHA/B/DEMO");
    EXPECT_EQ(TipoMotivo(situacao()), "D");
    EXPECT_FALSE(BloqueiaMaterial(1001, "M", situacao(), 4));
    EXPECT_EQ(historico(), 2);
    EXPECT_EQ(situacao(), "D");
}

TEST_F(RegrasMaterial, DesbloqueioForaDaFaixaERecusado) {
    // Raises just the lower limits, so that existing codes fall below them: 1003 is under 2000 and
    // 900002 is under 950000. The upper limits stay at 899999 and 999999, as the expected messages
    // show.
    Config("FAIXA_NUMERICA_SUPRIMENTO_INI = 2000, FAIXA_NUMERICA_SERVICO_INI = 950000");
    auto linhas = [&] { return Scalar("select count(*) from TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL").AsInteger(); };
    // Taken as a baseline because the demo data may already hold history rows; the checks below
    // compare differences, not totals.
    const int64_t antes = linhas();
    struct Caso {
        double codigo;
        std::string tipo, situacao;
        double motivo;
        std::optional<Recusa> esperado;
    } casos[] = {
        {1003, "M", "B", 4,
         Recusa{"Atenção: Não é permitido desbloquear este Material! O Código: 1003 está fora da faixa permitida "
                "2000 a 899999. Verifique nos Parâmetros de Suprimentos.", Caixa::Erro, "", Aba::Nenhuma, ""}},
        {900002, "S", "B", 4,
         Recusa{"Atenção: Não é permitido desbloquear este Serviço! O Código: 900002 está fora da faixa permitida "
                "950000 a 999999. Verifique nos Parâmetros de Suprimentos.", Caixa::Erro, "", Aba::Nenhuma, ""}},
    };
    // Both rows are passed as blocked ("B"), so each call is an attempt to unblock. The limits and
    // the wording, Material or Serviço, follow the type.
    for (const auto& c : casos) EXPECT_EQ(BloqueiaMaterial(c.codigo, c.tipo, c.situacao, c.motivo), c.esperado);
    // A refused unblock leaves no trace: no history row is written and the material stays blocked.
    EXPECT_EQ(linhas(), antes);
    EXPECT_EQ(Scalar("select SITUACAO from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 1003").AsString(), "B");
    // Blocking outside the range is not refused.
    EXPECT_FALSE(BloqueiaMaterial(1001, "M", "D", 1));
    EXPECT_EQ(linhas(), antes + 1);
    // With the ranges off an unblock is never refused.
    Config("FAIXA_NUMERICA_ATIVAR = 0");
    // The same call that was refused above now succeeds, because only the switch has changed; the
    // limits still exclude 1003.
    EXPECT_FALSE(BloqueiaMaterial(1003, "M", "B", 4));
    EXPECT_EQ(Scalar("select SITUACAO from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 1003").AsString(), "D");
}

TEST_F(RegrasMaterial, MotivoDoBloqueio) {
    const Recusa naoLocalizado{"Atenção! Motivo não localizado. Por favor verifique!", Caixa::Advertencia, "",
                               Aba::Nenhuma, ""};
    // A reason must exist, be active and be of the requested kind. Reason 4 is valid for "D" and
    // refused for "B". Code 0 means that no reason was entered yet and is accepted with an empty
    // description.
    struct Caso {
        double motivo;
        std::string tipo;
        std::optional<Recusa> esperado;
        std::string descricao;
    } casos[] = {
        {0, "B", std::nullopt, ""},
        {1, "B", std::nullopt, "MATERIAL FORA DE LINHA"},
        {4, "D", std::nullopt, "MATERIAL VOLTOU A SER COMPRADO"},
        {4, "B", naoLocalizado, ""},   // an unblocking reason for a block
        {3, "B", naoLocalizado, ""},   // inactive
        {99, "D", naoLocalizado, ""},
    };
    for (const auto& c : casos) {
        // Starts with a value that no case expects, so the comparison proves that the function
        // always writes the description and empties it when it refuses.
        std::string descricao = "x";
        EXPECT_EQ(ValidaMotivo(c.motivo, c.tipo, descricao), c.esperado) << c.motivo;
        EXPECT_EQ(descricao, c.descricao) << c.motivo;
    }
}

} // namespace
