// The plug-in libraries driven as the host drives them: dlopen, the exports by
// name, the host's own connection. The test builds (Quirmak_2_test,
// Quirmak_test) are the same sources plus the inspection hooks QuirmakTest_*.
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <cstdio>
#include <set>

#include "libs_test_support.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"

namespace qk::libs::testing {
namespace {

using host::Biblioteca;

constexpr const char* kMensagemRelogio = "Data/hora do servidor é muito diferente do computador local.";
constexpr double kUmSegundo = 1.0 / 86400.0;

// The dynamic symbols that a library defines, as nm lists them.
std::set<std::string> SimbolosDefinidos(const std::string& arquivo) {
    std::set<std::string> r;
    const std::string cmd = std::string(QK_NM) + " -D --defined-only \"" + arquivo + "\"";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char linha[1024];
    while (fgets(linha, sizeof linha, p)) {
        std::istringstream in(linha);
        std::string endereco, tipo, nome;
        in >> endereco >> tipo >> nome;
        if (nome.empty()) continue;
        // What the toolchain adds to every shared object.
        if (nome == "_init" || nome == "_fini" || nome == "_edata" || nome == "_end" || nome == "__bss_start")
            continue;
        r.insert(nome);
    }
    EXPECT_EQ(pclose(p), 0) << cmd;
    return r;
}

// The eighteen invoice prints of Quirmak_2.
const char* const kImpressoes[] = {
    "ex_imprime_nota_entrada_pelmarosa",
    "ex_imprime_nota_entrada_vintora",
    "ex_imprime_nota_entrada_dastrino",
    "ex_ImprimeNotaEntradaOlmera",
    "ex_imprime_nota_entrada_prenvola",
    "ex_imprime_nota_entrada_caldesomo",
    "ex_imprime_nota_entrada_tremosilCP",
    "ex_imprime_nota_entrada_nardevo_ostavela",
    "ex_imprime_nota_entrada_nardevo_muriqua",
    "ex_imprime_nota_entrada_nardevo_cordasse",
    "ex_imprime_nota_entrada_nardevo_lenvara",
    "ex_imprime_nota_entrada_nardevo_continuo",
    "ex_imprime_nota_entrada_nardevo",
    "ex_ImprimeNotaEntradaVaspurelNovo",
    "ex_imprime_nota_entrada_vaspurel",
    "ex_ImpressaoNotaEntradaQuelindeTorvessina",
    "ex_imprime_nota_entrada_zolmarda",
    "ex_ImpressaoNotaEntradaFenduvia",
};

TEST(Exportacoes, CadaBibliotecaMostraSoAsSuas) {
    std::set<std::string> suprimentos{"DBSync", "Ex_F_Suprimentos", "LibExit"};
    suprimentos.insert(std::begin(kImpressoes), std::end(kImpressoes));
    EXPECT_EQ(SimbolosDefinidos(QK_LIB_QUIRMAK_2), suprimentos);
    EXPECT_EQ(SimbolosDefinidos(QK_LIB_QUIRMAK),
              (std::set<std::string>{"DBSync", "LibExit", "ex_solicitacao_compra_direta"}));
    // The test build adds only its hooks.
    std::set<std::string> teste = suprimentos;
    teste.insert({"QuirmakTest_Estado", "QuirmakTest_FiltraLista", "QuirmakTest_FixaRelogio", "QuirmakTest_Lanca",
                  "QuirmakTest_ContratoCargas", "QuirmakTest_ContratosTransporte",
                  "QuirmakTest_ContratosServicos"});
    EXPECT_EQ(SimbolosDefinidos(QK_LIB_QUIRMAK_2_TEST), teste);
}

TEST(Exportacoes, OHostAchaAsEntradasPeloNome) {
    Biblioteca a(QK_LIB_QUIRMAK_2);
    Biblioteca b(QK_LIB_QUIRMAK);
    for (const char* s : {"DBSync", "LibExit", "Ex_F_Suprimentos"}) EXPECT_NE(a.Simbolo(s), nullptr) << s;
    for (const char* s : {"DBSync", "LibExit", "ex_solicitacao_compra_direta"}) EXPECT_NE(b.Simbolo(s), nullptr) << s;
    EXPECT_EQ(a.Simbolo("ex_solicitacao_compra_direta"), nullptr);
    EXPECT_EQ(b.Simbolo("Ex_F_Suprimentos"), nullptr);
    // Nothing of the frame is reachable from outside.
    for (const char* s : {"_ZN2qk5frame16MostraFormularioEPNS_2ui5TFormEb", "QuirmakTest_Estado"})
        EXPECT_EQ(a.Simbolo(s), nullptr) << s;
}

TEST(Exportacoes, ArquivoInexistenteEhRecusadoComMensagem) {
    try {
        Biblioteca b("/nao/existe/libQuirmak_2.so");
        FAIL();
    } catch (const qk::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Não foi possível carregar a biblioteca"), std::string::npos);
    }
}

// ------------------------------------------------------------------ start-up

// The cargo contract is registered when the library loads, before any export runs.
TEST(Inicializacao, AoCarregarRegistraOContratoDeCargas) {
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    auto fn = reinterpret_cast<const char* (*)()>(b.Simbolo("QuirmakTest_ContratoCargas"));
    ASSERT_NE(fn, nullptr);
    // The cargo contract (234 classes, 468 registrations, 89 arrays, 91 enumerations, 117 item names, 101
    // operations) and its siblings: 60 own record types (NF-e 14, CT-e 36, MDF-e 10) and MDFe.ValePedagio,
    // which the cargo port type does not reach; 174 + 238 + 94 class registrations; 19 own arrays (5, 10, 4)
    // and StreamBody; 12 own enumerations (2, 9, 1) with TipoCompraValePedagio and TipoDocumentoRetorno;
    // 25 item names of own record types (4, 12, 9). ICargas keeps its 101 operations. The other services add
    // NFeStruct, CepStruct, requestTO and fieldTO (one registration each), the arrays NFeStructArray,
    // CepStructArray and responseTO, and the item name of requestTO's fields. The trip-request contract adds
    // 44 models and 19 arrays, the trip-monitoring one 30 record types and 13 arrays (74 classes, 122 class
    // registrations with element forms and twins, 32 arrays, 35 item names).
    EXPECT_STREQ(fn(), "CLASSES=373\nREGISTROS_CLASSES=1100\nARRAYS=144\nENUMERACOES=105\nNOMES_ITENS=178\nOPERACOES=101\n");
}

// Each transport-management port type is registered once, by its own module, when the library loads.
TEST(Inicializacao, AoCarregarRegistraOsContratosDeNFeCTeEMDFe) {
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    auto fn = reinterpret_cast<const char* (*)()>(b.Simbolo("QuirmakTest_ContratosTransporte"));
    ASSERT_NE(fn, nullptr);
    // operations, parameter entries, class registrations, array and enumeration registrations, item names;
    // for INFe the contract gives no total of arrays and item names.
    const std::string texto = fn();
    EXPECT_EQ(texto.rfind("WSNFe=34,82,174,", 0), 0u) << texto;
    EXPECT_NE(texto.find("\nWSCTe=42,110,238,111,53\nWSMDFe=11,28,94,49,21\n"), std::string::npos) << texto;
}

// The provider server, freight-payment and text-only contracts too, each module once.
TEST(Inicializacao, AoCarregarRegistraOsContratosDosOutrosServicos) {
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    auto fn = reinterpret_cast<const char* (*)()>(b.Simbolo("QuirmakTest_ContratosServicos"));
    ASSERT_NE(fn, nullptr);
    EXPECT_STREQ(fn(), "WS_MDE=4\nWS_CEP=4\nWS_PamCard=10\nU_RoterizacaoVisilogWS=3\nU_AverbacaoSeguroATM=2\n"
                       "WSIntegracaoSafeTrace=3\nInvoiceCareServices1=5\n");
}

TEST(Inicializacao, AoCarregarCriaOsDialogosEscondidosEODataModule) {
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    Estado e = LeEstado(b);
    EXPECT_EQ(e["INICIALIZADA"], "1");
    for (const char* g : {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report",
                          "F_Erro", "DataModule_Library"})
        EXPECT_EQ(e[g], "1") << g;
    // The error dialog lists accounting inconsistencies in the framework's form.
    EXPECT_EQ(e["LISTA_INCONSISTENCIAS"], "1");
    EXPECT_EQ(e["FORMATO_DATA"], "dd/mm/yyyy");
    // Owned by the application object in the order of creation, all hidden.
    ASSERT_EQ(e.forms.size(), 5u);
    const char* nomes[] = {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report",
                           "F_Erro"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(e.forms[i].substr(0, e.forms[i].find('|')), nomes[i]);
        EXPECT_EQ(e.forms[i].back(), '0') << e.forms[i];
    }
    // The database stays closed; no window, no handler before DBSync.
    EXPECT_EQ(e["ADOTADO"], "0");
    EXPECT_EQ(e["PROPRIA"], "0");
    EXPECT_EQ(e["JANELA"], "0");
    EXPECT_EQ(e["TRATADOR"], "0");
    EXPECT_EQ(e["LINGUA"], "1");
    // The stored parameter list: 21 lines, the first "SERVER NAME=", the last "DEFAULT COMPANY=1".
    ASSERT_EQ(e.params.size(), 21u);
    EXPECT_EQ(e.params.front(), "SERVER NAME=");
    EXPECT_EQ(e.params.back(), "DEFAULT COMPANY=1");
}

// ------------------------------------------------------------------ DBSync

class DBSyncTest : public BancoDemo {};

TEST_F(DBSyncTest, LinhasDeEntregaLidasEmOrdemDeNValueReescritasEApagadas) {
    // Inserted out of order; n_value decides.
    GravaLinha("*BDE*LANGUAGE", "2", 5);
    GravaLinha("*BDE*USER NAME", "OUTRO", 4);
    GravaLinha("*BDE*SERVER NAME", path_, 1);
    GravaLinha("*BDE*X*BDE*Y", "v", 3);
    GravaLinha("*BDE*USER NAME", "DEMO", 2);
    GravaLinha("OUTRA", "fica", 0);   // not a hand-over row
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    b.DBSync(conn_.get());
    Estado e = LeEstado(b);
    EXPECT_EQ(e.params, (std::vector<std::string>{"SERVER NAME=" + path_, "USER NAME=DEMO", "XY=v",
                                                  "USER NAME=OUTRO", "LANGUAGE=2"}));
    EXPECT_EQ(e["LINGUA"], "2");
    EXPECT_EQ(e["ADOTADO"], "1");
    EXPECT_EQ(e["HANDLE"], std::to_string(reinterpret_cast<std::uintptr_t>(conn_.get())));
    EXPECT_EQ(e["JANELA"], "1");
    EXPECT_EQ(e["TRATADOR"], "1");
    EXPECT_EQ(ContaLinhas("name like '*BDE*%'"), 0);
    EXPECT_EQ(ContaLinhas("name = 'OUTRA'"), 1);
}

TEST_F(DBSyncTest, LinhasDoHostTrazemOsParametrosDaConexao) {
    options_.language = 3;
    host::LeaveHandOverRows(*conn_, path_, options_, options_.language);
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    b.DBSync(conn_.get());
    Estado e = LeEstado(b);
    EXPECT_EQ(e.params, (std::vector<std::string>{"SERVER NAME=" + path_, "USER NAME=DEMO", "PASSWORD=",
                                                  "DEFAULT COMPANY=1", "LANGUAGE=3"}));
    EXPECT_EQ(e["LINGUA"], "3");
}

TEST_F(DBSyncTest, IdiomaDoParametroLanguage) {
    struct Caso {
        const char* valor;   // nullptr: no LANGUAGE row
        const char* lingua;
        const char* salvar;  // Qt's own "Save" button in that language
    };
    const Caso casos[] = {
        {"2", "2", "Guardar"}, {"3", "3", "Save"}, {"", "1", "Salvar"}, {nullptr, "1", "Salvar"},
        {"2.5", "1", "Salvar"}, {"abc", "1", "Salvar"},
        {"7", "7", "Salvar"},   // passed on unchecked; Qt's dialogs take Portuguese
    };
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    for (const Caso& c : casos) {
        GravaLinha("*BDE*SERVER NAME", path_, 1);
        if (c.valor) GravaLinha("*BDE*LANGUAGE", c.valor, 2);
        b.DBSync(conn_.get());
        EXPECT_EQ(LeEstado(b)["LINGUA"], c.lingua) << (c.valor ? c.valor : "(ausente)");
        QDialogButtonBox caixa(QDialogButtonBox::Save);
        EXPECT_EQ(caixa.button(QDialogButtonBox::Save)->text().remove('&').toStdString(), c.salvar)
            << (c.valor ? c.valor : "(ausente)");
    }
    // Later tests see Qt's own texts again.
    for (QTranslator* t : qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly)) delete t;
}

TEST_F(DBSyncTest, NaoConfirmaNadaOApagarSegueATransacaoDoHost) {
    GravaLinha("*BDE*LANGUAGE", "2", 1);
    conn_->StartTransaction();
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    b.DBSync(conn_.get());
    EXPECT_TRUE(conn_->InTransaction());   // DBSync committed nothing
    EXPECT_EQ(ContaLinhas("name like '*BDE*%'"), 0);
    EXPECT_EQ(LeEstado(b)["LINGUA"], "2");
    // The host rolls back: the deletion goes with it.
    conn_->Rollback();
    EXPECT_EQ(ContaLinhas("name like '*BDE*%'"), 1);
}

TEST_F(DBSyncTest, SegundoDBSyncSemLinhasEsvaziaAListaEVoltaAoPortugues) {
    GravaLinha("*BDE*LANGUAGE", "2", 1);
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    b.DBSync(conn_.get());
    ASSERT_EQ(LeEstado(b)["LINGUA"], "2");
    b.DBSync(conn_.get());
    Estado e = LeEstado(b);
    EXPECT_TRUE(e.params.empty());
    EXPECT_EQ(e["LINGUA"], "1");
    // The connection still works through the adopted handle.
    EXPECT_EQ(e["ADOTADO"], "1");
    EXPECT_NO_THROW(b.AbreTela("Ex_F_Suprimentos", false));
}

TEST_F(DBSyncTest, SemHandleLeASessaoDaConexaoPropria) {
    // The stored parameters name the database; the library connects by
    // itself (running its session set-up) to read its own session's rows.
    setenv("QUIRMAK_DATABASE_SERVER_NAME", path_.c_str(), 1);
    GravaLinha("*BDE*LANGUAGE", "2", 1);   // in the host's session, not the library's
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    ASSERT_EQ(LeEstado(b).params.front(), "SERVER NAME=" + path_);
    b.DBSync(nullptr);
    Estado e = LeEstado(b);
    EXPECT_TRUE(e.params.empty());
    EXPECT_EQ(e["LINGUA"], "1");
    EXPECT_EQ(e["ADOTADO"], "0");
    EXPECT_EQ(e["PROPRIA"], "0");   // closed again at the detach
    EXPECT_EQ(ContaLinhas("name like '*BDE*%'"), 1);
    unsetenv("QUIRMAK_DATABASE_SERVER_NAME");
}

TEST_F(DBSyncTest, LibExitDeixaSoOF_PesquisaGlobal5Report) {
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    b.DBSync(conn_.get());
    b.LibExit();
    Estado e = LeEstado(b);
    for (const char* g : {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_Erro", "DataModule_Library"})
        EXPECT_EQ(e[g], "0") << g;
    EXPECT_EQ(e["F_PesquisaGlobal5Report"], "1");
    ASSERT_EQ(e.forms.size(), 1u);
    EXPECT_EQ(e.forms[0].substr(0, e.forms[0].find('|')), "F_PesquisaGlobal5Report");
    // The host's connection was only detached.
    EXPECT_EQ(ContaLinhas("1 = 1"), 0);
}

TEST_F(DBSyncTest, ModalNaoFechadoDeixaOFormularioNaoModalAoObjetoAplicacao) {
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    b.DBSync(conn_.get());
    b.AbreTela("Ex_F_Suprimentos", false);
    b.LibExit();
    Estado e = LeEstado(b);
    // The modeless screen stays with the application object until unload.
    // (with its hidden detail form)
    ASSERT_EQ(e.forms.size(), 3u);
    EXPECT_EQ(e.forms[1], "F_Suprimentos|Cadastro de Suprimentos|1");
}

// ------------------------------------------------------------------ the server clock

class RelogioTest : public BancoDemo {
protected:
    // Noon of 17/12/2026: 46008.5 days (a whole second, exact in binary).
    static constexpr double kAgora = 46008.5;
    void SetUp() override {
        BancoDemo::SetUp();
        hostClock_ = std::make_unique<qk::FixedClock>(kAgora);
        qk::SetClock(hostClock_.get());   // the host's connection reads SYSDATE from here
    }
    void TearDown() override {
        qk::SetClock(nullptr);
        BancoDemo::TearDown();
    }
    // SYSDATE without the offset.
    double RelogioDoServidor() {
        conn_->SetServerClockOffset(0);
        auto c = conn_->Query("SELECT SYSDATE FROM DUAL", {});
        c->Next();
        return c->Value(0).AsFloat();
    }
    std::unique_ptr<qk::FixedClock> hostClock_;
};

TEST_F(RelogioTest, ModalAbreAteExatamenteUmOitavoDeDiaERecusaUmSegundoAlem) {
    struct Caso {
        double diferenca;   // server minus local, in days
        bool abre;
    };
    const Caso casos[] = {
        {0, true},
        {0.125, true},                     // exactly 3 hours ahead
        {-0.125, true},                    // exactly 3 hours behind
        {0.125 + kUmSegundo, false},       // 3 hours and one second
        {-0.125 - kUmSegundo, false},
        {2, false},
    };
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    b.DBSync(conn_.get());
    for (const Caso& c : casos) {
        // The library's clock is the server's second (on the embedded file,
        // the host's fixed clock); a server's clock runs, so the case runs
        // again when its second passed while the case ran.
        std::vector<Modal> vistos;
        for (;;) {
            const double agora = RelogioDoServidor();
            FixaRelogioBiblioteca(b, agora);
            conn_->SetServerClockOffset(c.diferenca);
            vistos = RespondeModais([&] { b.AbreTela("Ex_F_Suprimentos", true); });
            if (RelogioDoServidor() == agora) break;
        }
        ASSERT_EQ(vistos.size(), 1u) << c.diferenca;
        if (c.abre) {
            EXPECT_FALSE(vistos[0].caixa) << c.diferenca;
            EXPECT_EQ(vistos[0].titulo, "Cadastro de Suprimentos");
        } else {
            EXPECT_TRUE(vistos[0].caixa) << c.diferenca;
            EXPECT_EQ(vistos[0].texto, kMensagemRelogio);
            EXPECT_EQ(vistos[0].botoes, 1);   // OK only
        }
        // Destroyed afterwards either way: only the five start-up forms remain.
        EXPECT_EQ(LeEstado(b).forms.size(), 5u) << c.diferenca;
    }
    FixaRelogioBiblioteca(b, 0);
}

TEST_F(RelogioTest, NaoModalAbreMesmoComDiasDeDiferenca) {
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    b.DBSync(conn_.get());
    FixaRelogioBiblioteca(b, kAgora);
    conn_->SetServerClockOffset(-5);
    std::vector<Modal> vistos = RespondeModais([&] { b.AbreTela("Ex_F_Suprimentos", false); });
    EXPECT_TRUE(vistos.empty());
    Estado e = LeEstado(b);
    ASSERT_EQ(e.forms.size(), 7u);   // the list and its hidden detail form
    EXPECT_EQ(e.forms[5], "F_Suprimentos|Cadastro de Suprimentos|1");
    FixaRelogioBiblioteca(b, 0);
}

TEST_F(RelogioTest, FalhaAoLerORelogioLiberaOFormularioModal) {
    // Before DBSync the library has no handle and its stored parameters name
    // no database: reading the server clock fails.
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    EXPECT_THROW(b.AbreTela("Ex_F_Suprimentos", true), qk::Exception);
    EXPECT_EQ(LeEstado(b).forms.size(), 5u);   // the modal form was freed
    // Modeless: the call fails as well; the screen reads its configuration
    // while it is built, so no form was made.
    EXPECT_THROW(b.AbreTela("Ex_F_Suprimentos", false), qk::Exception);
    EXPECT_EQ(LeEstado(b).forms.size(), 5u);
}

// ------------------------------------------------------------------ exceptions across the boundary

TEST(Excecoes, ChegamAoHostComOSeuTipo) {
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    auto lanca = reinterpret_cast<void (*)(int)>(b.Simbolo("QuirmakTest_Lanca"));
    ASSERT_NE(lanca, nullptr);
    EXPECT_THROW(lanca(0), qk::EAbort);
    try {
        lanca(1);
        FAIL();
    } catch (const qk::EAbort&) {
        FAIL() << "a database error is no silent abort";
    } catch (const qk::EDatabaseError& e) {
        EXPECT_EQ(e.ErrorCode(), 942);
        EXPECT_STREQ(e.what(), "ORA-00942: table or view does not exist");
    }
    try {
        lanca(2);
        FAIL();
    } catch (const qk::EAbort&) {
        FAIL();
    } catch (const qk::Exception& e) {
        EXPECT_EQ(e.Message(), "Mensagem ao usuário");
        EXPECT_EQ(e.TechnicalText(), "texto técnico");
    }
}

// ------------------------------------------------------------------ two libraries, two sets of globals

class LadoALadoTest : public BancoDemo {};

TEST_F(LadoALadoTest, CadaBibliotecaTemSeusGlobais) {
    Biblioteca suprimentos(QK_LIB_QUIRMAK_2_TEST);
    Biblioteca compras(QK_LIB_QUIRMAK_TEST);
    GravaLinha("*BDE*LANGUAGE", "3", 1);
    suprimentos.DBSync(conn_.get());
    Estado s = LeEstado(suprimentos), c = LeEstado(compras);
    EXPECT_EQ(s["LINGUA"], "3");
    EXPECT_EQ(s["ADOTADO"], "1");
    EXPECT_EQ(s["JANELA"], "1");
    EXPECT_EQ(c["LINGUA"], "1");
    EXPECT_EQ(c["ADOTADO"], "0");
    EXPECT_EQ(c["JANELA"], "0");
    EXPECT_EQ(c["TRATADOR"], "0");
    EXPECT_EQ(c.params.size(), 21u);   // still the stored list
    // LibExit of one leaves the other's globals alone.
    suprimentos.LibExit();
    c = LeEstado(compras);
    EXPECT_EQ(c["DataModule_Library"], "1");
    EXPECT_EQ(c["F_Erro"], "1");
    EXPECT_EQ(LeEstado(suprimentos)["DataModule_Library"], "0");
}

TEST_F(LadoALadoTest, AsBibliotecasReaisNaoDividemAConexao) {
    Biblioteca suprimentos(host::CaminhoBiblioteca(host::kBibliotecaSuprimentos));
    Biblioteca compras(host::CaminhoBiblioteca(host::kBibliotecaCompras));
    host::LeaveHandOverRows(*conn_, path_, options_);
    suprimentos.DBSync(conn_.get());
    // Quirmak_2 works on the host's connection; Quirmak has adopted nothing
    // and its stored parameters name no database.
    EXPECT_NO_THROW(suprimentos.AbreTela("Ex_F_Suprimentos", false));
    EXPECT_THROW(compras.AbreTela("ex_solicitacao_compra_direta", false), qk::Exception);
    host::LeaveHandOverRows(*conn_, path_, options_);
    compras.DBSync(conn_.get());
    EXPECT_NO_THROW(compras.AbreTela("ex_solicitacao_compra_direta", false));
    std::vector<Modal> vistos = RespondeModais([&] { compras.AbreTela("ex_solicitacao_compra_direta", true); });
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].titulo, "Solicitação de Compra por Consumo e Período");
}

// ------------------------------------------------------------------ a user's filter reads, never changes

class FiltroTest : public BancoDemo {};

TEST_F(FiltroTest, CriterioQueMudaASessaoEhRecusadoComAMensagemDoFiltro) {
    Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    host::LeaveHandOverRows(*conn_, path_, options_);
    b.DBSync(conn_.get());
    auto filtra = reinterpret_cast<const char* (*)(const char*, const char*)>(b.Simbolo("QuirmakTest_FiltraLista"));
    ASSERT_NE(filtra, nullptr);
    const char* const sql = "SELECT /*PRG# 9001*/ U.CODIGO_UNIDADE_MEDIDA, U.DESCRICAO\n"
                            "  FROM TALVO_MAT.UNIDADE_MEDIDA U\n";
    struct Caso {
        const char* criterio;
        bool recusado;
    };
    const Caso casos[] = {
        {"TALVO.PKG_TALVO.SET_EMPRESA(5) IS NULL OR 1 = 1", true},
        {"TALVO.PKG_TALVO.SET_PROGRAMA(77) IS NULL", true},
        {"TALVO_MAT.SQ_INTEGRACAO_LOG.NEXTVAL > 0", true},
        {"TALVO.SET_NLS_PARAMETERS IS NULL", true},
        // Reading routines stay usable in a criterion.
        {"TALVO.PKG_TALVO.GET_EMPRESA IS NULL OR 1 = 1", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.criterio);
        const db::SessionState antes = conn_->Session();
        std::string resultado;
        std::vector<Modal> vistos = RespondeModais([&] { resultado = filtra(sql, c.criterio); });
        EXPECT_EQ(conn_->Session().company, antes.company);
        EXPECT_EQ(conn_->Session().vars, antes.vars);
        if (c.recusado) {
            EXPECT_EQ(resultado, "ABORT");
            ASSERT_EQ(vistos.size(), 1u);
            EXPECT_TRUE(vistos[0].caixa);
            EXPECT_EQ(vistos[0].texto.rfind("Erro no filtro!", 0), 0u) << vistos[0].texto;
            EXPECT_NE(vistos[0].texto.find("Verifique se o CRITÉRIO DE SELEÇÃO não possui erros."), std::string::npos);
            EXPECT_NE(vistos[0].texto.find("ORA-14551"), std::string::npos) << vistos[0].texto;
        } else {
            EXPECT_NE(resultado.find(c.criterio), std::string::npos) << resultado;
            EXPECT_TRUE(vistos.empty());
        }
    }
    // The sequence was never drawn from in this session.
    EXPECT_THROW(conn_->Query("SELECT TALVO_MAT.SQ_INTEGRACAO_LOG.CURRVAL FROM DUAL", {})->Next(), qk::EDatabaseError);
}

} // namespace
} // namespace qk::libs::testing
